#include "Dzwiek.h"

#include "EngineUnit.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QSoundEffect>
#include <QUrl>

#ifndef KALMIRO_FOLDER_DANYCH
#define KALMIRO_FOLDER_DANYCH "/usr/local/share/kalmiro"
#endif

namespace Dzwiek {

std::function<void(const QString&)> Automat;

namespace {

QSoundEffect* efekt = nullptr;
std::function<void(const QString&)> ostatniZglaszajacy;
QSet<QString> zgloszone;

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

QSoundEffect* Efekt()
{
    if (!efekt) {
        efekt = new QSoundEffect(QCoreApplication::instance());
        // Loading and decoding happen in the background; a bad file shows
        // up here, after Graj has long returned.
        QObject::connect(efekt, &QSoundEffect::statusChanged, efekt, [] {
            if (efekt->status() == QSoundEffect::Error)
                ZglosRaz(efekt->source().toLocalFile());
        });
    }
    return efekt;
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
            if (efekt)
                efekt->stop();
            ZglosRaz(plik);
            return;
        }
        QSoundEffect* e = Efekt();
        e->stop();
        const QUrl url = QUrl::fromLocalFile(QFileInfo(plik).absoluteFilePath());
        if (e->source() == url && e->status() == QSoundEffect::Error)
            e->setSource(QUrl());  // the file may have been mended since: load it again
        if (e->source() != url)
            e->setSource(url);
        e->play();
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
