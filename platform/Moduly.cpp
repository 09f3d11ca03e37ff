// SPDX-License-Identifier: GPL-3.0-or-later
// Finding and loading the program's own plugins.
#include "Moduly.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPluginLoader>

#ifndef KALMIRO_MODULY_WZGLEDNIE
#define KALMIRO_MODULY_WZGLEDNIE "../lib/kalmiro"
#endif

namespace Moduly {

QStringList Zastepcze;

QStringList Foldery(const QString& folderProgramu)
{
    QStringList foldery;
    if (!folderProgramu.isEmpty()) {
        foldery << folderProgramu;
        foldery << QDir::cleanPath(QDir(folderProgramu).filePath(QStringLiteral(KALMIRO_MODULY_WZGLEDNIE)));
    }
#ifdef KALMIRO_FOLDER_MODULOW
    foldery << QStringLiteral(KALMIRO_FOLDER_MODULOW);
#endif
    foldery.removeDuplicates();
    return foldery;
}

namespace {

QStringList Szukane()
{
    if (!Zastepcze.isEmpty())
        return Zastepcze;
    return Foldery(QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QString());
}

}  // namespace

QString Program(const QString& plik)
{
    for (const QString& folder : Szukane()) {
        const QFileInfo p(QDir(folder).filePath(plik));
        if (p.isAbsolute() && p.isFile() && p.isExecutable())
            return p.filePath();
    }
    return QString();
}

QObject* LadujObiekt(const QString& plik, const char* iid, QString* sciezka)
{
    for (const QString& folder : Szukane()) {
        const QString p = QDir(folder).filePath(plik);
        // A relative name would let the loader search its own path list.
        if (!QDir::isAbsolutePath(p) || !QFileInfo(p).isFile())
            continue;
        // The loader going out of scope leaves the plugin loaded; it is
        // never unloaded, as unload() would pull it from under every user.
        QPluginLoader modul(p);
        QObject* obiekt = modul.instance();
        if (obiekt && obiekt->qt_metacast(iid)) {
            if (sciezka)
                *sciezka = p;
            return obiekt;
        }
    }
    return nullptr;
}

}  // namespace Moduly
