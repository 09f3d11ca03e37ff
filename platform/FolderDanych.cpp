// SPDX-License-Identifier: GPL-3.0-or-later
// The data file among the user's other programs: its path, changes from outside.
#include "FolderDanych.h"

#include "EngineUnit.h"
#include "Platforma.h"

#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTimer>

std::string UstalPlikDanych()
{
    const std::string folder = PodajFolderSpecjalny(CSIDL_APPDATA) + "/Kalmiro";
    PlikDanych = folder + "/dane.dat";
    // The data home may be missing on a fresh account, so the whole path;
    // what is made is the user's alone.
    UtworzFolderPrywatny(QString::fromStdString(folder));
    return PlikDanychWUzyciu();
}

namespace {

// The file a path names once its links are followed.
QString ZaDowiazaniami(const QString& sciezka)
{
    QString w = sciezka;
    for (int i = 0; i < 40; ++i) {
        const QFileInfo f(w);
        if (!f.isSymLink())
            break;
        w = f.symLinkTarget();
    }
    return w;
}

}  // namespace

ObserwatorPliku::ObserwatorPliku(const std::string& plik, std::function<void()> zmiana, QObject* rodzic)
    : QObject(rodzic), plik_(QFileInfo(QString::fromStdString(plik)).absoluteFilePath()), zmiana_(std::move(zmiana)),
      obserwator_(new QFileSystemWatcher(this)), cisza_(new QTimer(this))
{
    // A sync tool writes a temporary file and renames it; an editor may
    // write in a few pieces: the file is looked at once they are done.
    cisza_->setSingleShot(true);
    cisza_->setInterval(300);
    connect(cisza_, &QTimer::timeout, this, [this] {
        Obserwuj();
        if (zmiana_)
            zmiana_();
    });
    auto poZmianie = [this] { cisza_->start(); };
    connect(obserwator_, &QFileSystemWatcher::fileChanged, this, poZmianie);
    connect(obserwator_, &QFileSystemWatcher::directoryChanged, this, poZmianie);
    Obserwuj();
}

void ObserwatorPliku::Obserwuj()
{
    // A file replaced by a rename is no longer watched, and a link made
    // anew may point elsewhere: the paths are settled again every time.
    const QString cel = ZaDowiazaniami(plik_);
    QSet<QString> sciezki{QFileInfo(plik_).absolutePath(), QFileInfo(cel).absolutePath()};
    if (QFileInfo::exists(cel))
        sciezki << cel;
    const QStringList pliki = obserwator_->files(), foldery = obserwator_->directories();
    for (const QString& s : pliki + foldery)
        if (!sciezki.contains(s))
            obserwator_->removePath(s);
    for (const QString& s : sciezki)
        if (!pliki.contains(s) && !foldery.contains(s))
            obserwator_->addPath(s);
}
