// SPDX-License-Identifier: GPL-3.0-or-later
// The data file among the user's other programs: its path, its owner, its lock's holder, changes from outside.
#include "FolderDanych.h"

#include "Dialogi.h"
#include "EngineUnit.h"
#include "Platforma.h"
#include "PlikPrywatny.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QSet>
#include <QStringList>
#include <QTimer>

#include <cstdio>

#ifdef Q_OS_UNIX
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#endif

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

// The file a path names once its links are followed, as the save finds it.
QString ZaDowiazaniami(const QString& sciezka)
{
    return QString::fromStdU16String(::ZaDowiazaniami(Sciezka(sciezka.toStdString())).lexically_normal().u16string());
}

#ifdef Q_OS_UNIX

QString NazwaUzytkownika(uid_t u)
{
    if (const passwd* p = getpwuid(u))
        return QString::fromLocal8Bit(p->pw_name);
    return QString::number(u);
}

// Debian gives every user a group of their own: writing for it is writing
// for the user alone, as long as nobody else is in it.
bool GrupaTylkoUzytkownika(gid_t g)
{
    const uid_t ja = geteuid();
    const passwd* p = getpwuid(ja);
    const QByteArray mojaNazwa = p ? QByteArray(p->pw_name) : QByteArray();
    const group* gr = getgrgid(g);
    if (!gr)
        return false;
    for (char** m = gr->gr_mem; m && *m; ++m)
        if (mojaNazwa != *m)
            return false;
    // Users whose own group it is are in it too, without being listed.
    bool tylkoJa = true;
    setpwent();
    while (const passwd* u = getpwent()) {
        if (u->pw_gid == g && u->pw_uid != ja) {
            tylkoJa = false;
            break;
        }
    }
    endpwent();
    return tylkoJa;
}

enum class Rodzaj { Plik, Folder, Nadrzedny };

// What is wrong with one file or folder (its links followed), or empty. The
// folder above the data folder may be root's, or open to all with the
// sticky bit (as /tmp is): nobody else can then take our folder away.
QString Problem(const QString& sciezka, Rodzaj rodzaj)
{
    struct stat st {};
    if (::stat(QFile::encodeName(sciezka).constData(), &st) != 0)
        return {};
    QString co;
    switch (rodzaj) {
    case Rodzaj::Plik:
        co = QStringLiteral("Plik danych %1").arg(sciezka);
        break;
    case Rodzaj::Folder:
        co = QStringLiteral("Folder danych %1").arg(sciezka);
        break;
    case Rodzaj::Nadrzedny:
        co = QStringLiteral("Folder %1, w którym leży folder danych,").arg(sciezka);
        break;
    }
    const bool nadrzedny = rodzaj == Rodzaj::Nadrzedny;
    if (st.st_uid != geteuid() && !(nadrzedny && st.st_uid == 0))
        return co + QStringLiteral(" należy do innego użytkownika (%1).").arg(NazwaUzytkownika(st.st_uid));
    if (nadrzedny && (st.st_mode & S_ISVTX))
        return {};
    const QString prawa = QString::number(st.st_mode & 07777, 8).rightJustified(4, QLatin1Char('0'));
    if (st.st_mode & S_IWOTH)
        return co + QStringLiteral(" może zmieniać każdy użytkownik (prawa %1).").arg(prawa);
    if ((st.st_mode & S_IWGRP) && !GrupaTylkoUzytkownika(st.st_gid)) {
        const group* g = getgrgid(st.st_gid);
        const QString grupa = g ? QString::fromLocal8Bit(g->gr_name) : QString::number(st.st_gid);
        return co + QStringLiteral(" mogą zmieniać inni użytkownicy z grupy „%1” (prawa %2).").arg(grupa, prawa);
    }
    return {};
}

#endif

}  // namespace

QString ProblemZDostepem(const std::string& plik)
{
#ifdef Q_OS_UNIX
    const QString p = QFileInfo(QString::fromStdString(plik)).absoluteFilePath();
    const QString folder = QFileInfo(p).absolutePath();
    const QString cel = ZaDowiazaniami(p);
    QStringList problemy;
    // The folder above: whoever may write there can put a folder of their
    // own in place of ours.
    const QString wyzej = QFileInfo(folder).absolutePath();
    auto dodaj = [&problemy](const QString& problem) {
        if (!problem.isEmpty() && !problemy.contains(problem))
            problemy << problem;
    };
    dodaj(Problem(folder, Rodzaj::Folder));
    if (wyzej != folder)
        dodaj(Problem(wyzej, Rodzaj::Nadrzedny));
    // Through a link, the target and the folder our saves are written in.
    const QString folderCelu = QFileInfo(cel).absolutePath();
    if (QFileInfo(folderCelu).canonicalFilePath() != QFileInfo(folder).canonicalFilePath())
        dodaj(Problem(folderCelu, Rodzaj::Folder));
    dodaj(Problem(cel, Rodzaj::Plik));
    if (problemy.isEmpty())
        return {};
    return QStringLiteral("Kalmiro nie uruchomi się na tych danych, bo mógłby je zmienić lub podmienić inny "
                          "użytkownik:\n\n") +
           problemy.join(QLatin1Char('\n')) +
           QStringLiteral("\n\nFolder danych i plik danych muszą należeć do Ciebie i nikt inny nie może mieć prawa "
                          "zapisu do nich. Popraw właściciela lub prawa (na przykład: chmod go-w) i uruchom program "
                          "ponownie.");
#else
    (void)plik;
    return {};
#endif
}

QString ObcyTrzymajacyBlokade(int fd)
{
#ifdef Q_OS_UNIX
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return {};
    const uid_t ja = geteuid();
#ifdef Q_OS_LINUX
    // "1: FLOCK  ADVISORY  WRITE 1234 fe:00:10994056 0 EOF": the holder's
    // process and the file as device and inode; a request waiting for a
    // lock has "->" after the number.
    QFile locks(QStringLiteral("/proc/locks"));
    if (locks.open(QIODevice::ReadOnly)) {
        for (const QByteArray& linia : locks.readAll().split('\n')) {
            const QList<QByteArray> pola = linia.simplified().split(' ');
            if (pola.size() < 6 || pola[1] != "FLOCK")
                continue;
            const QList<QByteArray> plik = pola[5].split(':');
            bool ok[3] = {};
            if (plik.size() != 3 || plik[0].toUInt(&ok[0], 16) != major(st.st_dev) ||
                plik[1].toUInt(&ok[1], 16) != minor(st.st_dev) || plik[2].toULongLong(&ok[2]) != st.st_ino || !ok[0] ||
                !ok[1] || !ok[2])
                continue;
            const QByteArray pid = pola[4];
            QFile stan(QStringLiteral("/proc/%1/status").arg(QString::fromLatin1(pid)));
            // A process the system hides from us is another user's.
            if (!stan.open(QIODevice::ReadOnly))
                return QStringLiteral("proces %1 innego użytkownika").arg(QString::fromLatin1(pid));
            for (const QByteArray& s : stan.readAll().split('\n')) {
                if (!s.startsWith("Uid:"))
                    continue;
                const QList<QByteArray> uid = s.mid(4).simplified().split(' ');
                const uid_t efektywny = uid.size() > 1 ? uid_t(uid[1].toUInt()) : ja;
                if (efektywny == ja)
                    return {};
                return QStringLiteral("użytkownik %1, proces %2")
                    .arg(NazwaUzytkownika(efektywny), QString::fromLatin1(pid));
            }
            return {};
        }
    }
#endif
    // Where the holder cannot be seen: a lock file of another user's.
    if (st.st_uid != ja)
        return QStringLiteral("użytkownik %1").arg(NazwaUzytkownika(st.st_uid));
    return {};
#else
    (void)fd;
    return {};
#endif
}

QString OpisObcejBlokady(const std::string& plik, const QString& kto)
{
    return QStringLiteral("Plik danych %1 jest zablokowany przez program innego użytkownika (%2).\n\n"
                          "To nie jest druga kopia Kalmiro uruchomiona przez Ciebie, dlatego Kalmiro nie uruchomi "
                          "się na tym pliku.")
        .arg(QString::fromStdString(plik), kto);
}

int OdmowaStartu(const QString& powod)
{
    std::fprintf(stderr, "kalmiro: %s\n", powod.toLocal8Bit().constData());
    Dialogi::Blad(nullptr, powod);
    return 1;
}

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
