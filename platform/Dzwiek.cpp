// SPDX-License-Identifier: GPL-3.0-or-later
#include "Dzwiek.h"

#include "EngineUnit.h"
#include "Moduly.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QSet>

#ifndef KALMIRO_FOLDER_DANYCH
#define KALMIRO_FOLDER_DANYCH "/usr/local/share/kalmiro"
#endif

namespace Dzwiek {

std::function<void(const QString&)> Automat;

namespace {

std::function<void(const QString&)> ostatniZglaszajacy;
QSet<QString> zgloszone;

using Graj_t = void (*)(const char*, void (*)(const char*));
using Zatrzymaj_t = void (*)();
Graj_t grajModul = nullptr;
Zatrzymaj_t zatrzymajModul = nullptr;

void ZglosRaz(const QString& plik)
{
    if (zgloszone.contains(plik))
        return;
    zgloszone.insert(plik);
    try {
        if (ostatniZglaszajacy)
            ostatniZglaszajacy(QStringLiteral("Nie można odtworzyć dźwięku: ") + plik);
    } catch (...) {
    }
}

void ZglosZModulu(const char* plik)
{
    ZglosRaz(QString::fromUtf8(plik));
}

// Tried again on every sound until it loads: a missing module costs a few
// file checks, and the program goes on without sound.
bool Modul()
{
    if (grajModul)
        return true;
    QLibrary* m = Moduly::Laduj(QStringLiteral("libkalmiro_dzwiek.so"), {"kalmiro_graj", "kalmiro_zatrzymaj"});
    if (!m)
        return false;
    zatrzymajModul = reinterpret_cast<Zatrzymaj_t>(m->resolve("kalmiro_zatrzymaj"));
    grajModul = reinterpret_cast<Graj_t>(m->resolve("kalmiro_graj"));
    return true;
}

}  // namespace

void Graj(const QString& plik, const std::function<void(const QString&)>& zglos)
{
    try {
        if (Automat) {
            Automat(plik);
            return;
        }
        ostatniZglaszajacy = zglos;
        if (!QFileInfo(plik).isFile()) {
            if (zatrzymajModul)
                zatrzymajModul();
            ZglosRaz(plik);
            return;
        }
        if (!Modul()) {
            ZglosRaz(plik);
            return;
        }
        grajModul(QFileInfo(plik).absoluteFilePath().toUtf8().constData(), ZglosZModulu);
    } catch (...) {
        // The reminder goes on without sound.
    }
}

QString DomyslnyPlik()
{
    const QString nazwa = QStringLiteral("Blubup.wav");
    QString folder = QString::fromStdString(FolderProgramu);
    if (folder.isEmpty() && QCoreApplication::instance())
        folder = QCoreApplication::applicationDirPath();
    const QString obok = QDir(folder).filePath(nazwa);
    if (QFileInfo(obok).isFile())
        return obok;
    // Installed under any prefix (bin/ and share/ side by side), then the
    // folder the build was configured to install to.
    const QString wzgledny = QDir(folder).filePath(QStringLiteral("../share/kalmiro/") + nazwa);
    if (QFileInfo(wzgledny).isFile())
        return QDir::cleanPath(wzgledny);
    const QString zainstalowany = QDir(QStringLiteral(KALMIRO_FOLDER_DANYCH)).filePath(nazwa);
    if (QFileInfo(zainstalowany).isFile())
        return zainstalowany;
    return obok;
}

}  // namespace Dzwiek
