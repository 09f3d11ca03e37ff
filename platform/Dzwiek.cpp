// SPDX-License-Identifier: GPL-3.0-or-later
// The reminder sound, handed to the sound module, and where the default one lies.
#include "Dzwiek.h"

#include "EngineUnit.h"
#include "Moduly.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSet>

#ifndef KALMIRO_FOLDER_DANYCH
#define KALMIRO_FOLDER_DANYCH "/usr/local/share/kalmiro"
#endif

namespace Dzwiek {

std::function<void(const QString&)> Automat;

namespace {

std::function<void(const QString&)> ostatniZglaszajacy;
QSet<QString> zgloszone;

ModulDzwieku* modul = nullptr;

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

// Tried again on every sound until it loads: a missing module costs a few
// file checks, and the program goes on without sound.
bool Modul()
{
    if (!modul)
        modul = Moduly::Laduj<ModulDzwieku>(QStringLiteral("libkalmiro_dzwiek.so"));
    return modul;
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
        // A sound that cannot be played gives way to the default one.
        const QFileInfo domyslny(DomyslnyPlik());
        const QString zapasowy = domyslny.isFile() && domyslny.absoluteFilePath() != QFileInfo(plik).absoluteFilePath()
                                     ? domyslny.absoluteFilePath()
                                     : QString();
        if (!QFileInfo(plik).isFile()) {
            ZglosRaz(plik);
            if (zapasowy.isEmpty()) {
                if (modul)
                    modul->Zatrzymaj();
                return;
            }
            if (Modul())
                modul->Graj(zapasowy, QString(), ZglosRaz);
            return;
        }
        if (!Modul()) {
            ZglosRaz(plik);
            return;
        }
        modul->Graj(QFileInfo(plik).absoluteFilePath(), zapasowy, ZglosRaz);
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
