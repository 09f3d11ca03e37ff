// SPDX-License-Identifier: GPL-3.0-or-later
#include "Moduly.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>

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

QLibrary* Laduj(const QString& plik, const QList<const char*>& funkcje)
{
    QStringList foldery = Zastepcze;
    if (foldery.isEmpty())
        foldery = Foldery(QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QString());
    for (const QString& folder : foldery) {
        const QString sciezka = QDir(folder).filePath(plik);
        // A relative name would let the loader search its own path list.
        if (!QDir::isAbsolutePath(sciezka) || !QFileInfo(sciezka).isFile())
            continue;
        auto* modul = new QLibrary(sciezka);
        bool pelny = modul->load();
        for (const char* f : funkcje)
            pelny = pelny && modul->resolve(f);
        if (pelny)
            return modul;
        // Not unloaded: unload() closes the file even when another QLibrary
        // still uses it.
        delete modul;
    }
    return nullptr;
}

}  // namespace Moduly
