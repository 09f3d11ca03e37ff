// SPDX-License-Identifier: GPL-3.0-or-later
// The data file among the user's other programs, on a real X desktop (Xvfb and openbox) the test
// starts itself: a newer file from a sync tool or an editor is read and shown, never written over;
// a link stays a link; data another user can change, or whose lock they hold, is not run on.
#include "edytor_pomoc.h"
#include "serwery_pomoc.h"

#include <QFileInfo>
#include <QLabel>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>

#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString X(const QString& polecenie)
{
    return QString::fromStdString(Wyjscie(polecenie.toStdString()));
}

QByteArray TekstPliku(const std::vector<Zadanie>& zadania, const std::vector<std::string>& notatki)
{
    return QByteArray::fromStdString(TekstDanych(zadania, notatki));
}

// Made for the user alone, whatever the umask.
void Prywatne(const QStringList& sciezki)
{
    for (const QString& s : sciezki)
        QVERIFY(::chmod(QFile::encodeName(s).constData(), QFileInfo(s).isDir() ? 0700 : 0600) == 0);
}

void NowyPlik(const QString& plik, const QByteArray& tekst)
{
    QFile f(plik);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(tekst), tekst.size());
}

// As a sync tool brings a file: written beside it under a name of its own,
// then renamed over it.
void PrzeniesNaMiejsce(const QString& plik, const QByteArray& tekst)
{
    const QString tymczasowy = QFileInfo(plik).path() + QStringLiteral("/.syncthing.dane.dat.tmp");
    NowyPlik(tymczasowy, tekst);
    QVERIFY(::rename(QFile::encodeName(tymczasowy).constData(), QFile::encodeName(plik).constData()) == 0);
}

// As a text editor saves: the same file truncated and written anew.
void ZapiszWMiejscu(const QString& plik, const QByteArray& tekst)
{
    QFile f(plik);
    QVERIFY(f.open(QIODevice::ReadWrite | QIODevice::Truncate));
    QCOMPARE(f.write(tekst), tekst.size());
}

// The tasks and notes a data file holds, read as a start reads them.
StanPliku StanZPliku(const QString& plik)
{
    const std::string przed = PlikDanych;
    PlikDanych = plik.toStdString();
    StanPliku s;
    try {
        s = CzytajStanPliku();
    } catch (const std::exception&) {
    }
    PlikDanych = przed;
    return s;
}

const Zadanie* Znajdz(const std::vector<Zadanie>& l, const std::string& temat)
{
    for (const Zadanie& z : l)
        if (z.Temat == temat)
            return &z;
    return nullptr;
}

bool Zajety(const QString& blokada)
{
    const int fd = ::open(QFile::encodeName(blokada).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool zajety = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
    ::close(fd);
    return zajety;
}

// Whether the process watches the folder (an inotify watch on its inode):
// the sign that the start is done and changes are looked for.
bool Obserwuje(qint64 pid, const QString& folder)
{
    struct stat st {};
    if (::stat(QFile::encodeName(folder).constData(), &st) != 0)
        return false;
    const QByteArray wezel = "ino:" + QByteArray::number(qulonglong(st.st_ino), 16) + ' ';
    const QString fd = QStringLiteral("/proc/%1/fdinfo").arg(pid);
    for (const QString& n : QDir(fd).entryList(QDir::Files)) {
        QFile f(fd + QLatin1Char('/') + n);
        if (f.open(QIODevice::ReadOnly) && f.readAll().contains(wezel))
            return true;
    }
    return false;
}

// Visible windows of a process.
QStringList Okna(qint64 pid)
{
    return X(QStringLiteral("xdotool search --onlyvisible --pid %1").arg(pid)).split('\n', Qt::SkipEmptyParts);
}

void Zakoncz(QProcess& p)
{
    if (p.state() == QProcess::NotRunning)
        return;
    p.terminate();
    if (!p.waitForFinished(10000)) {
        p.kill();
        p.waitForFinished(10000);
    }
}

// The program itself, on this desktop, with the data home `dane`.
void Uruchom(QProcess& p, const QString& katalog, const QString& dane)
{
    QDir().mkpath(katalog + QStringLiteral("/runtime"));
    QFile::setPermissions(katalog + QStringLiteral("/runtime"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    auto env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), katalog + QStringLiteral("/runtime"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), dane);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), katalog + QStringLiteral("/config"));
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(KALMIRO_EXE), {});
    QVERIFY(p.waitForStarted(10000));
}

bool Jestem(uid_t u)
{
    return geteuid() == u;
}

}  // namespace

class TestZewnetrzne : public QObject {
    Q_OBJECT

private slots:
    // While the program runs, another program brings a newer data file: it
    // is read and its task reminded, and the program's next save keeps
    // everything it brought. Through a linked file or folder, the same; the
    // link stays a link.
    void nowszyPlikZInnegoProgramu_data()
    {
        QTest::addColumn<QString>("sposob");
        QTest::newRow("a sync tool renames it into place") << "rename";
        QTest::newRow("a text editor rewrites it in place") << "editor";
        QTest::newRow("the data file is a link into a synced folder") << "file link";
        QTest::newRow("the data folder is a link") << "folder link";
    }
    void nowszyPlikZInnegoProgramu()
    {
        QFETCH(QString, sposob);
        QTemporaryDir katalog;
        const QString k = katalog.path();
        const QString dane = k + QStringLiteral("/data");
        QString folder = dane + QStringLiteral("/Kalmiro");
        const QString link = folder + QStringLiteral("/dane.dat");
        QString plik = link;
        if (sposob == QLatin1String("file link")) {
            QVERIFY(QDir().mkpath(folder));
            QVERIFY(QDir().mkpath(k + QStringLiteral("/Sync")));
            plik = k + QStringLiteral("/Sync/dane.dat");
            QVERIFY(::symlink("../../Sync/dane.dat", QFile::encodeName(link).constData()) == 0);
        } else if (sposob == QLatin1String("folder link")) {
            QVERIFY(QDir().mkpath(dane));
            QVERIFY(QDir().mkpath(k + QStringLiteral("/Sync/Kalmiro")));
            QVERIFY(::symlink("../Sync/Kalmiro", QFile::encodeName(folder).constData()) == 0);
        } else {
            QVERIFY(QDir().mkpath(folder));
        }
        const TDateTime teraz = Teraz();
        const Zadanie jutro = Zad("Jutro", DodajDni(SamaData(teraz), 1) + 9.0 / 24);
        NowyPlik(plik, TekstPliku({jutro}, {"stara notatka"}));
        Prywatne({dane, folder, plik});
        if (sposob.endsWith(QLatin1String("link")))
            Prywatne({k + QStringLiteral("/Sync"), QFileInfo(plik).path()});

        QProcess program;
        Uruchom(program, k, dane);
        QVERIFY(CzekajNa([&] { return Zajety(link + QStringLiteral(".lock")) && !Okna(program.processId()).isEmpty(); },
                         60000));
        // Once it looks for changes (a program that never does is given a while).
        CzekajNa([&] { return Obserwuje(program.processId(), folder); }, 20000);

        // From the other computer: a task due a minute ago and a note.
        const Zadanie nowe = Zad("Z drugiego komputera", DodajMinuty(teraz, -1));
        const QByteArray nowszy = TekstPliku({nowe, jutro}, {"stara notatka", "nowa notatka"});
        if (sposob == QLatin1String("editor"))
            ZapiszWMiejscu(plik, nowszy);
        else
            PrzeniesNaMiejsce(plik, nowszy);

        // Its reminder comes, and the save that marks it keeps all of it.
        QTRY_VERIFY_WITH_TIMEOUT(Okna(program.processId()).size() >= 2, 60000);
        StanPliku stan;
        QTRY_VERIFY_WITH_TIMEOUT(
            (stan = StanZPliku(plik), Znajdz(stan.zadania, nowe.Temat) && Znajdz(stan.zadania, nowe.Temat)->Pokazane),
            30000);
        QCOMPARE(Tematy(stan.zadania), (QStringList{"Z drugiego komputera", "Jutro"}));
        QCOMPARE(stan.notatki, (std::vector<std::string>{"stara notatka", "nowa notatka"}));
        QCOMPARE(program.state(), QProcess::Running);
        if (sposob.endsWith(QLatin1String("link")))
            QVERIFY(QFileInfo(sposob == QLatin1String("file link") ? link : folder).isSymLink());
        Zakoncz(program);
    }

    // Data another user could change is not run on: the start says which
    // folder or file and what is wrong, in a box and on standard error, and
    // ends without touching the file. Safe set-ups start as usual.
    void cudzeDane_data()
    {
        QTest::addColumn<QString>("przypadek");
        QTest::addColumn<QString>("sciezka");  // named in the message; empty: the program runs
        QTest::addColumn<QString>("powod");
        QTest::addColumn<bool>("zRoota");  // needs a second user
        QTest::newRow("data folder open to all (made so by another user)") << "folder 0777"
                                                                           << "data/Kalmiro"
                                                                           << "każdy użytkownik" << false;
        QTest::newRow("data file writable by all") << "file 0666"
                                                   << "data/Kalmiro/dane.dat"
                                                   << "każdy użytkownik" << false;
        QTest::newRow("a link to a file writable by all") << "link 0666"
                                                          << "Sync/dane.dat"
                                                          << "każdy użytkownik" << false;
        QTest::newRow("folder above open to all") << "above 0777"
                                                  << "data"
                                                  << "każdy użytkownik" << false;
        QTest::newRow("folder above open to all with the sticky bit, as /tmp") << "above 1777"
                                                                               << ""
                                                                               << "" << false;
        QTest::newRow("data file of another user") << "file chown"
                                                   << "data/Kalmiro/dane.dat"
                                                   << "należy do innego użytkownika" << true;
        QTest::newRow("folder writable for a group with other users") << "folder nogroup"
                                                                      << "data/Kalmiro"
                                                                      << "z grupy" << true;
        QTest::newRow("folder writable for the user's own group") << "folder own group"
                                                                  << ""
                                                                  << "" << true;
        QTest::newRow("lock held by another user's process") << "lock"
                                                             << "data/Kalmiro/dane.dat"
                                                             << "innego użytkownika" << true;
    }
    void cudzeDane()
    {
        QFETCH(QString, przypadek);
        QFETCH(QString, sciezka);
        QFETCH(QString, powod);
        QFETCH(bool, zRoota);
        if (zRoota && !Jestem(0))
            QSKIP("a second user is needed: run as root");
        QTemporaryDir katalog;
        const QString k = katalog.path();
        const QString folder = k + QStringLiteral("/data/Kalmiro");
        QString plik = folder + QStringLiteral("/dane.dat");
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        if (przypadek.startsWith(QLatin1String("link"))) {
            QVERIFY(QDir().mkpath(k + QStringLiteral("/Sync")));
            QVERIFY(::symlink("../../Sync/dane.dat", QFile::encodeName(plik).constData()) == 0);
            plik = k + QStringLiteral("/Sync/dane.dat");
        }
        const QByteArray tekst = TekstPliku({Zad("Moje", DodajDni(Teraz(), 1))}, {"notatka"});
        NowyPlik(plik, tekst);
        Prywatne({k + QStringLiteral("/data"), plik});
        if (przypadek.startsWith(QLatin1String("link")))
            Prywatne({k + QStringLiteral("/Sync")});
        auto tryb = [](const QString& s, mode_t m) { QVERIFY(::chmod(QFile::encodeName(s).constData(), m) == 0); };
        auto grupa = [](const QString& s, uid_t u, gid_t g) {
            QVERIFY(::chown(QFile::encodeName(s).constData(), u, g) == 0);
        };
        QProcess trzymajacy;
        if (przypadek == QLatin1String("folder 0777"))
            tryb(folder, 0777);
        else if (przypadek == QLatin1String("file 0666") || przypadek == QLatin1String("link 0666"))
            tryb(plik, 0666);
        else if (przypadek == QLatin1String("above 0777"))
            tryb(k + QStringLiteral("/data"), 0777);
        else if (przypadek == QLatin1String("above 1777"))
            tryb(k + QStringLiteral("/data"), 01777);
        else if (przypadek == QLatin1String("file chown"))
            grupa(plik, 65534, 65534);
        else if (przypadek == QLatin1String("folder nogroup")) {
            grupa(folder, 0, 65534);
            tryb(folder, 0770);
        } else if (przypadek == QLatin1String("folder own group")) {
            grupa(folder, 0, 0);
            tryb(folder, 0770);
        } else if (przypadek == QLatin1String("lock")) {
            // Another user's process, able to read the lock file and so to lock it.
            for (const QString& f : {k, k + QStringLiteral("/data"), folder})
                tryb(f, 0755);
            const QString blokada = plik + QStringLiteral(".lock");
            NowyPlik(blokada, QByteArray());
            tryb(blokada, 0644);
            trzymajacy.start(QStringLiteral("setpriv"), {"--reuid=65534", "--regid=65534", "--clear-groups", "flock",
                                                         "--no-fork", "-x", blokada, "sleep", "600"});
            QVERIFY(trzymajacy.waitForStarted(10000));
            QVERIFY(CzekajNa([&] { return Zajety(blokada); }, 30000));
        }

        QProcess program;
        Uruchom(program, k, k + QStringLiteral("/data"));
        if (sciezka.isEmpty()) {
            QVERIFY(CzekajNa([&] { return Zajety(folder + QStringLiteral("/dane.dat.lock")); }, 60000));
            QTRY_VERIFY_WITH_TIMEOUT(!Okna(program.processId()).isEmpty(), 60000);
            QCOMPARE(program.state(), QProcess::Running);
            Zakoncz(program);
            return;
        }
        // The box with the reason, which the user confirms.
        QStringList okna;
        QTRY_VERIFY_WITH_TIMEOUT(!(okna = Okna(program.processId())).isEmpty(), 60000);
        QCOMPARE(okna.size(), 1);
        QCOMPARE(X(QStringLiteral("xdotool getwindowname ") + okna[0]).trimmed(), QStringLiteral("Kalmiro 2.0"));
        X(QStringLiteral("xdotool windowactivate --sync %1 key Return").arg(okna[0]));
        QVERIFY(program.waitForFinished(30000));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 1);
        const QString bledy = QString::fromLocal8Bit(program.readAllStandardError());
        // The path itself, not one of the folders below it.
        const QRegularExpression nazwana(QRegularExpression::escape(k + QLatin1Char('/') + sciezka) +
                                         QStringLiteral("[ ,]"));
        QVERIFY2(bledy.contains(nazwana), qPrintable(bledy));
        QVERIFY2(bledy.contains(powod), qPrintable(bledy));
        if (przypadek == QLatin1String("lock"))
            QVERIFY2(bledy.contains(QString::number(trzymajacy.processId())), qPrintable(bledy));
        QCOMPARE(StanZPliku(plik).zadania.size(), size_t(1));
        QFile f(plik);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), tekst);
        Zakoncz(trzymajacy);
    }

    // In the program's own windows: after another program's version the
    // today rows, the grids, the notes and the waiting list show it.
    void widokiPoZmianie()
    {
        Srodowisko s(Data(2009, 3, 30, 10, 0));
        s.ZapiszPlik({Zad("Jutro", Data(2009, 3, 31, 9, 0))}, {"n1"});
        s.UtworzOkna();
        PrzeniesNaMiejsce(s.Plik(),
                          TekstPliku({Zad("Dzisiaj", Data(2009, 3, 30, 12, 0)), Zad("Jutro", Data(2009, 3, 31, 9, 0))},
                                     {"n1", "n2"}));
        QTRY_COMPARE_WITH_TIMEOUT(Tematy(Zadania), (QStringList{"Dzisiaj", "Jutro"}), 20000);
        QCOMPARE(EtykietyTematow.size(), 1);
        QCOMPARE(EtykietyTematow[0]->text(), QStringLiteral("Dzisiaj"));
        QCOMPARE(Oczekujace, (std::vector<std::string>{"0"}));
        QCOMPARE(IndeksyPrzyszlych, (QStringList{"0", "1"}));
        auto* notatki = W<QTableView>(QStringLiteral("MFTNotatki"));
        QCOMPARE(notatki->model()->index(1, 0).data().toString().trimmed(), QStringLiteral("n2"));
        QVERIFY(s.wywolania.isEmpty());

        // An editor takes the task of today out again.
        ZapiszWMiejscu(s.Plik(), TekstPliku({Zad("Jutro", Data(2009, 3, 31, 9, 0))}, {"n1", "n2"}));
        QTRY_COMPARE_WITH_TIMEOUT(EtykietyTematow.size(), 0, 20000);
        QVERIFY(Oczekujace.empty());
        QCOMPARE(IndeksyPrzyszlych, (QStringList{"0"}));
    }

    // A half-synced version is kept and not written over: the windows show
    // what they showed, the user is told, a change made now waits, and comes
    // into the next readable version.
    void nieczytelnaWersja()
    {
        Srodowisko s(Data(2009, 3, 30, 10, 0));
        s.ZapiszPlik({Zad("A", Data(2009, 3, 31, 9, 0))}, {"n1"});
        s.UtworzOkna();
        const QByteArray caly = TekstPliku(
            {Zad("A", Data(2009, 3, 31, 9, 0)), Zad("B", Data(2009, 3, 31, 10, 0)), Zad("C", Data(2009, 3, 31, 11, 0))},
            {"n1"});
        const QByteArray polowa = caly.left(caly.indexOf("[Zadanie1]"));
        PrzeniesNaMiejsce(s.Plik(), polowa);
        QTRY_COMPARE_WITH_TIMEOUT(s.Wywolania(Dialogi::Rodzaj::Blad).size(), 1, 20000);
        QVERIFY(s.Wywolania(Dialogi::Rodzaj::Blad)[0].tekst.contains(s.Plik() + QStringLiteral(".uszkodzony")));
        QCOMPARE(Tematy(Zadania), QStringList{"A"});
        s.odpowiedzi << Dialogi::Odpowiedz{true, QStringLiteral("n2")};
        MainForm->SpeedButton1Click();
        QCOMPARE(s.CzytajPlik(), polowa);

        PrzeniesNaMiejsce(s.Plik(), caly);
        QTRY_COMPARE_WITH_TIMEOUT(Tematy(Zadania), (QStringList{"A", "B", "C"}), 20000);
        QCOMPARE(Notatki, (std::vector<std::string>{"n1", "n2"}));
        QTRY_COMPARE_WITH_TIMEOUT(s.Wywolania(Dialogi::Rodzaj::Informacja).size(), 1, 20000);
        MainForm->Zamknij1Click();
        QCOMPARE(Tematy(CzytajStanPliku().zadania), (QStringList{"A", "B", "C"}));
        QCOMPARE(CzytajStanPliku().notatki, (std::vector<std::string>{"n1", "n2"}));
    }

    // The task in the editor stays held while another program's version is
    // read, and goes back once into the list as it then stands, whichever
    // button ends the edit.
    void edytorPoZmianie_data()
    {
        QTest::addColumn<bool>("zapisz");
        QTest::newRow("Zapisz i zamknij") << true;
        QTest::newRow("Odrzuć") << false;
    }
    void edytorPoZmianie()
    {
        QFETCH(bool, zapisz);
        Srodowisko s(Data(2009, 3, 30, 10, 0));
        const Zadanie a = Zad("A", Data(2009, 3, 31, 9, 0)), b = Zad("B", Data(2009, 3, 31, 10, 0));
        s.ZapiszPlik({a, b});
        s.UtworzOkna();
        QVERIFY(OtworzDoEdycji(1));
        QCOMPARE(Tematy(Zadania), QStringList{"A"});
        PrzeniesNaMiejsce(s.Plik(), TekstPliku({Zad("Nowe", Data(2009, 3, 30, 8, 0)), a, b}, {}));
        QTRY_COMPARE_WITH_TIMEOUT(Tematy(Zadania), (QStringList{"Nowe", "A"}), 20000);
        QVERIFY(InputForm->isVisible());
        if (zapisz) {
            E<QLineEdit>(QStringLiteral("IFTemat"))->setText(QStringLiteral("B zmienione"));
            Zapisz();
        } else {
            Odrzuc();
        }
        QVERIFY(!InputForm->isVisible());
        const QStringList oczekiwane{"Nowe", "A", zapisz ? "B zmienione" : "B"};
        QCOMPARE(Tematy(Zadania), oczekiwane);
        QCOMPARE(Tematy(CzytajStanPliku().zadania), oczekiwane);
        QVERIFY(s.wywolania.isEmpty());
    }

    // The reminder on screen keeps its task when another program's version
    // moves it to another place in the list: the postponement changes it
    // and no other.
    void przypomnieniePoZmianie()
    {
        Srodowisko s(Data(2009, 3, 30, 10, 0));
        const Zadanie nasze = Zad("Nasze", Data(2009, 3, 30, 10, 0)), inne = Zad("Inne", Data(2009, 3, 30, 11, 0));
        s.ZapiszPlik({nasze, inne});
        s.UtworzOkna();
        MainForm->MainTimerTimer();
        QVERIFY(PrzypomnienieForm->isVisible());
        Zadanie przypomniane = nasze;
        przypomniane.Pokazane = true;
        PrzeniesNaMiejsce(s.Plik(),
                          TekstPliku({Zad("Wcześniej 1", Data(2009, 3, 30, 9, 0), {}, true),
                                      Zad("Wcześniej 2", Data(2009, 3, 30, 9, 30), {}, true), przypomniane, inne},
                                     {}));
        QTRY_COMPARE_WITH_TIMEOUT(Zadania.size(), size_t(4), 20000);
        W<QComboBox>(QStringLiteral("PFOdloz"), PrzypomnienieForm)->setCurrentIndex(3);
        W<QPushButton>(QStringLiteral("BitBtn1"), PrzypomnienieForm)->click();
        QCOMPARE(Tematy(Zadania), (QStringList{"Wcześniej 1", "Wcześniej 2", "Nasze", "Inne"}));
        QCOMPARE(PorownajMs(Zadania[2].Czas, Data(2009, 3, 30, 10, 15)), 0);
        QVERIFY(!Zadania[2].Pokazane);
        QVERIFY(TakieSame(Zadania[3], inne));
        QCOMPARE(Tematy(CzytajStanPliku().zadania), Tematy(Zadania));
    }

    // The deletions ask first, and while they ask another program's version
    // may come in: they delete the task or note that was asked about.
    void pytanieIZmianaWTrakcie()
    {
        Srodowisko s(Data(2009, 3, 30, 10, 0));
        const Zadanie a = Zad("A", Data(2009, 3, 31, 9, 0)), b = Zad("B", Data(2009, 3, 31, 10, 0));
        s.ZapiszPlik({a, b}, {"n1", "n2"});
        s.UtworzOkna();
        MainForm->MFSpeed2Click();
        auto* siatka = W<QTableView>(QStringLiteral("MFTWszystkie"));
        siatka->setCurrentIndex(siatka->model()->index(1, 0));
        // The user thinks it over; meanwhile the file gains a task, then a
        // note, in front of the ones asked about.
        QStringList pytania;
        Dialogi::Automat = [&](const Dialogi::Wywolanie& w) {
            pytania << w.tekst;
            const Zadanie nowe = Zad("Nowe", Data(2009, 3, 31, 8, 0));
            if (pytania.size() == 1)
                PrzeniesNaMiejsce(s.Plik(), TekstPliku({nowe, a, b}, {"n1", "n2"}));
            else
                PrzeniesNaMiejsce(s.Plik(), TekstPliku({nowe, a}, {"n0", "n1", "n2"}));
            if (!QTest::qWaitFor([&] { return (pytania.size() == 1 ? Zadania.size() : Notatki.size()) == 3; }, 20000))
                qWarning("the new version was not read");
            return Dialogi::Odpowiedz{true, {}};
        };
        MainForm->SpeedButton4Click();
        QCOMPARE(Tematy(Zadania), (QStringList{"Nowe", "A"}));
        auto* notatki = W<QTableView>(QStringLiteral("MFTNotatki"));
        notatki->setCurrentIndex(notatki->model()->index(1, 0));
        MainForm->SpeedButton2Click();
        QCOMPARE(Notatki, (std::vector<std::string>{"n0", "n1"}));
        QCOMPARE(pytania.size(), 2);
        QVERIFY(pytania[0].contains(QStringLiteral("\"B\"")));
        QCOMPARE(Tematy(CzytajStanPliku().zadania), (QStringList{"Nowe", "A"}));
    }

    // A change made here meets another program's newer file that has not
    // been noticed yet: the save reads it first and does the change on it;
    // a task both changed is kept in both versions, and the user is told.
    void zapisPoCudzejZmianie()
    {
        Srodowisko s(Data(2009, 3, 30, 10, 0));
        const Zadanie a = Zad("A", Data(2009, 3, 31, 9, 0)), b = Zad("B", Data(2009, 3, 31, 10, 0));
        s.ZapiszPlik({a, b});
        s.UtworzOkna();
        MainForm->MFSpeed2Click();
        auto* siatka = W<QTableView>(QStringLiteral("MFTWszystkie"));
        siatka->setCurrentIndex(siatka->model()->index(0, 0));
        // There A was moved an hour on and C added; no event has run since.
        PrzeniesNaMiejsce(s.Plik(),
                          TekstPliku({b, Zad("A", Data(2009, 3, 31, 11, 0)), Zad("C", Data(2009, 4, 1, 9, 0))}, {}));
        s.odpowiedzi << Dialogi::Odpowiedz{true, {}};
        MainForm->SpeedButton4Click();
        QCOMPARE(Tematy(Zadania), (QStringList{"B", "A", "C"}));
        QCOMPARE(PorownajMs(Zadania[1].Czas, Data(2009, 3, 31, 11, 0)), 0);
        QCOMPARE(Tematy(CzytajStanPliku().zadania), (QStringList{"B", "A", "C"}));
        QTRY_COMPARE_WITH_TIMEOUT(s.Wywolania(Dialogi::Rodzaj::Informacja).size(), 1, 20000);
        QVERIFY(s.Wywolania(Dialogi::Rodzaj::Informacja)[0].tekst.contains(QStringLiteral("„A”")));
    }
};

int main(int argc, char* argv[])
{
    // A font cache of its own for openbox and the program: programs run
    // elsewhere on the machine rewrite the shared one, and every start after
    // that rebuilds it.
    char cache[] = "/tmp/test_zewnetrzne-cache-XXXXXX";
    if (!mkdtemp(cache))
        return 1;
    setenv("XDG_CACHE_HOME", cache, 1);
    Serwery serwery;
    if (!serwery.EkranX())
        return 1;
    if (!serwery.Openbox())
        return 1;
    QApplication aplikacja(argc, argv);
    // The tests need openbox to frame the programs' windows: it frames one
    // of the test's own first.
    {
        QWidget probka;
        probka.resize(60, 60);
        probka.show();
        const QString id = QString::number(probka.winId());
        if (!CzekajNa(
                [&id] {
                    QCoreApplication::processEvents();
                    return X(QStringLiteral("xprop -id ") + id + QStringLiteral(" _NET_FRAME_EXTENTS"))
                        .contains(QLatin1Char('='));
                },
                120000)) {
            std::fprintf(stderr, "openbox frames no window\n");
            return 1;
        }
    }
    TestZewnetrzne test;
    const int wynik = QTest::qExec(&test, argc, argv);
    QDir(QString::fromLocal8Bit(cache)).removeRecursively();
    return wynik;
}

#include "test_zewnetrzne.moc"
