// SPDX-License-Identifier: GPL-3.0-or-later
// The program as a process: one copy per data file, a killed copy's lock, a lock that cannot be had.
#include "Dialogi.h"
#include "JednaKopia.h"
#include "Platforma.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>

#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Gives the permission bits with setuid, setgid and sticky included, or -1 when stat fails. A
// missing path therefore fails a comparison with 0700, and also the `& 0077` check below, since -1
// & 0077 is 077.
int Prawa(const QString& sciezka)
{
    struct stat st {};
    return ::stat(QFile::encodeName(sciezka).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}

// Tells whether someone holds the lock by trying to take it without waiting. O_CREAT is left out
// so that probing never makes the lock file itself; a file that isn't there counts as free.
bool Zajety(const QString& blokada)
{
    const int fd = ::open(QFile::encodeName(blokada).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    // flock belongs to the open file, not to the process, so this fresh open conflicts with a lock
    // held anywhere, even in this process. If the probe gets the lock, the close below gives it
    // back.
    const bool zajety = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
    ::close(fd);
    return zajety;
}

}  // namespace

// The first two tests run real copies of the program and watch them through the lock file and the
// process state. The last two call the locking functions in this process, which then plays the
// running copy or the holder of a lock.
class TestStart : public QObject {
    Q_OBJECT

private:
    // Shared by all tests and data rows, so each works in a subfolder of its own (the row's tag,
    // k, p, blokady) and meets no lock or data file left by another.
    QTemporaryDir katalog;

    QString K(const QString& nazwa) const { return katalog.path() + '/' + nazwa; }

    // A copy of the program under its own data home and runtime folder.
    void Uruchom(QProcess& p, const QString& dane, const QString& runtime,
                 const QString& program = QStringLiteral(KALMIRO_EXE))
    {
        QDir().mkpath(K(runtime));
        QFile::setPermissions(K(runtime), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // Starts from this process's environment, so a variable set here just before the call,
        // such as the activation token, reaches the program too.
        auto env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("XDG_RUNTIME_DIR", K(runtime));
        env.insert("XDG_DATA_HOME", K(dane));
        env.insert("XDG_CONFIG_HOME", K("config"));
        p.setProcessEnvironment(env);
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p.start(program, {});
        QVERIFY(p.waitForStarted(5000));
    }

    // Running and holding the lock of the data file it works on.
    bool Dziala(QProcess& p, const QString& plikDanych)
    {
        // Up to 200 rounds of 50 ms, about ten seconds. waitForFinished is both the pause and the
        // check for an early end, so a copy that gives up is reported at once.
        for (int i = 0; i < 200 && !Zajety(plikDanych + ".lock"); ++i)
            if (p.waitForFinished(50))
                return false;
        // Both halves are needed: the lock alone could be held by another copy, and a running
        // process may not have taken it yet.
        return Zajety(plikDanych + ".lock") && p.state() == QProcess::Running;
    }

    // Asks with terminate first and kills only after five seconds. A process that has already
    // ended is left alone, so tests may call this whichever way the copy went.
    static void Zakoncz(QProcess& p)
    {
        if (p.state() == QProcess::NotRunning)
            return;
        p.terminate();
        if (!p.waitForFinished(5000)) {
            p.kill();
            p.waitForFinished(5000);
        }
    }

private slots:
    void jednaKopiaNaPlikDanych_data()
    {
        // dane2 and runtime2 are the second copy's folders; the first always uses a and r1.
        // drugaKonczy says whether the second must give way.
        QTest::addColumn<QString>("dane2");
        QTest::addColumn<QString>("runtime2");
        QTest::addColumn<bool>("przenosny");
        QTest::addColumn<bool>("drugaKonczy");
        QTest::newRow("same data, own runtime folders") << "a"
                                                        << "r2" << false << true;
        QTest::newRow("same data, same runtime folder") << "a"
                                                        << "r1" << false << true;
        QTest::newRow("other data, same runtime folder") << "b"
                                                         << "r1" << false << false;
        // The data homes differ, yet the second copy must end: both use the dane.dat beside the
        // program, so it's the data file that decides.
        QTest::newRow("file beside the program") << "b"
                                                 << "r2" << true << true;
    }
    void jednaKopiaNaPlikDanych()
    {
        QFETCH(QString, dane2);
        QFETCH(QString, runtime2);
        QFETCH(bool, przenosny);
        QFETCH(bool, drugaKonczy);
        // Makes a folder name of the row's name: "same data, own runtime folders" becomes
        // same_data_own_runtime_folders.
        const QString tag = QString::fromLatin1(QTest::currentDataTag()).replace(' ', '_').remove(',');
        QString program = QStringLiteral(KALMIRO_EXE);
        QString plik1 = K(tag + "/a/Kalmiro/dane.dat");
        if (przenosny) {
            QDir().mkpath(K(tag + "/program"));
            program = K(tag + "/program/kalmiro");
            QVERIFY(QFile::copy(QStringLiteral(KALMIRO_EXE), program));
            plik1 = K(tag + "/program/dane.dat");
            // Closed, and so written out, when this block ends, before the first copy starts and
            // looks for it.
            QFile f(plik1);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("[MAIN]\r\nWersja=2,0\r\nIlosc=-1\r\n");
        }
        QProcess pierwsza;
        Uruchom(pierwsza, tag + "/a", tag + "/r1", program);
        QVERIFY(Dziala(pierwsza, plik1));
        // The data home and its folder were missing: both are the user's alone.
        QCOMPARE(Prawa(K(tag + "/a")), 0700);
        // Uruchom makes only the runtime folder, so both folders and their modes come from the
        // program, in the row with the file beside it as well.
        QCOMPARE(Prawa(K(tag + "/a/Kalmiro")), 0700);

        QProcess druga;
        Uruchom(druga, tag + '/' + dane2, tag + '/' + runtime2, program);
        if (drugaKonczy) {
            QVERIFY(druga.waitForFinished(10000));
            // Checked before the exit code, which means nothing after a crash.
            QCOMPARE(druga.exitStatus(), QProcess::NormalExit);
            QCOMPARE(druga.exitCode(), 0);
        } else {
            QVERIFY(Dziala(druga, K(tag + '/' + dane2 + "/Kalmiro/dane.dat")));
        }
        QCOMPARE(pierwsza.state(), QProcess::Running);
        Zakoncz(druga);
        Zakoncz(pierwsza);
    }

    void zabitaKopiaNieBlokuje()
    {
        QProcess pierwsza;
        Uruchom(pierwsza, "k", "rk1");
        const QString plik = K("k/Kalmiro/dane.dat");
        QVERIFY(Dziala(pierwsza, plik));
        // A copy that was killed leaves its lock file behind; the next start takes it over.
        pierwsza.kill();
        // The kernel drops the flock when the process dies, so its end has to be awaited before
        // the next start.
        QVERIFY(pierwsza.waitForFinished(5000));
        QVERIFY(QFile::exists(plik + ".lock"));
        QProcess druga;
        Uruchom(druga, "k", "rk2");
        QVERIFY(Dziala(druga, plik));
        Zakoncz(druga);
    }

    // A second start hands over to the copy that holds the lock, passing on
    // its activation token, and ends touching nothing. Here this process
    // plays the running copy.
    void drugiStartPrzekazuje()
    {
        const QString plik = K("p/dane/Kalmiro/dane.dat");
        QVERIFY(QDir().mkpath(K("p/dane/Kalmiro")));
        QVERIFY(QDir().mkpath(K("p/run")));
        QFile::setPermissions(K("p/run"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        {
            QFile f(plik);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("[MAIN]\r\nWersja=2,0\r\nIlosc=0\r\n");
        }
        const QByteArray przed = [&] {
            QFile f(plik);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }();
        const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
        // The socket must land in the runtime folder the second copy will be given. The variable
        // is switched only while the lock and the listener are set up, then put back.
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(K("p/run")));
        QVERIFY(ZablokujInstancje(plik.toStdString()) == Blokada::Wzieta);
        QStringList wezwania;
        QVERIFY(NasluchujDrugiejKopii(plik.toStdString(), [&wezwania](const QString& z) { wezwania << z; }));
        const QString gniazdo = GniazdoKopii(plik.toStdString());
        qputenv("XDG_RUNTIME_DIR", runtime);
        QVERIFY(gniazdo.startsWith(K("p/run/")));
        QCOMPARE(Prawa(gniazdo) & 0077, 0);

        QProcess druga;
        qputenv("XDG_ACTIVATION_TOKEN", "zeton-7");
        Uruchom(druga, "p/dane", "p/run");
        qunsetenv("XDG_ACTIVATION_TOKEN");
        // The QTRY macros keep this process's event loop turning while they wait; a blocking wait
        // would stop the listener from answering.
        QTRY_COMPARE_WITH_TIMEOUT(wezwania, QStringList{"zeton-7"}, 20000);
        QTRY_COMPARE_WITH_TIMEOUT(druga.state(), QProcess::NotRunning, 20000);
        QCOMPARE(druga.exitStatus(), QProcess::NormalExit);
        QCOMPARE(druga.exitCode(), 0);
        QFile f(plik);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), przed);
        // The exact list also shows that the second copy left no extra file beside the data.
        QCOMPARE(QDir(K("p/dane/Kalmiro")).entryList(QDir::Files), (QStringList{"dane.dat", "dane.dat.lock"}));

        // Another user is never heard: the folder is closed to him, and were
        // it open (as this test makes it), the running copy still turns him away.
        if (geteuid() != 0)
            QSKIP("another user needs root");
        // The closed round comes first, because the permissions opened in the second stay open.
        // Expected exit codes are 3 (connect refused) and then 0 (connected, but not heard).
        for (bool otwarte : {false, true}) {
            if (otwarte) {
                // Every folder on the way to the socket needs opening, as one closed parent would
                // be enough to stop the connect.
                for (const QString& f : {katalog.path(), K("p"), K("p/run")})
                    QVERIFY(QFile::setPermissions(f, QFile::Permissions(0x7777)));
                QVERIFY(QFile::setPermissions(gniazdo, QFile::Permissions(0x7777)));
            }
            sockaddr_un a{};
            a.sun_family = AF_UNIX;
            const QByteArray n = QFile::encodeName(gniazdo);
            std::memcpy(a.sun_path, n.constData(), size_t(n.size()));
            const pid_t p = fork();
            if (p == 0) {
                // The group goes first: once setuid has given up root, setgid would be refused.
                // Code 2 matches neither expected result. The child leaves by _exit, so it runs
                // none of the parent's cleanup, such as removing the temporary folder.
                if (setgid(65534) != 0 || setuid(65534) != 0)
                    _exit(2);
                const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
                if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0)
                    _exit(3);
                const char linia[] = "pokaz obcy\n";
                ::send(fd, linia, sizeof linia - 1, MSG_NOSIGNAL);
                // Reads until the other side closes the connection, so exit code 0 also means the
                // running copy hung up.
                char c;
                while (::recv(fd, &c, 1, 0) > 0) {}
                _exit(0);
            }
            QVERIFY(p > 0);
            int stan = 0;
            bool skonczone = false;
            // WNOHANG keeps the event loop running, which the listener needs to serve the child.
            // The flag stops a second waitpid after the child is collected, which would fail.
            QTRY_VERIFY_WITH_TIMEOUT(skonczone || (skonczone = waitpid(p, &stan, WNOHANG) == p), 20000);
            QCOMPARE(WEXITSTATUS(stan), otwarte ? 0 : 3);
            // Time for a wrongly accepted message to arrive before the list is compared.
            QTest::qWait(300);
            QCOMPARE(wezwania, QStringList{"zeton-7"});
        }
    }

    // In this process: what the entry is told, and the question it asks when
    // the lock cannot be had.
    void wynikiBlokady()
    {
        const std::string wolny = K("blokady/wolny.dat").toStdString();
        const std::string zajety = K("blokady/zajety.dat").toStdString();
        const std::string niemozliwy = K("blokady/niemozliwy.dat").toStdString();
        QVERIFY(QDir().mkpath(K("blokady/niemozliwy.dat.lock")));  // a folder where the file should be
        // Stands in for another copy: the lock sits on a separate open of the file, so it
        // conflicts even within one process. The blokady folder exists by now, made by the mkpath
        // above.
        const int fd = ::open((zajety + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        QVERIFY(fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0);

        QVERIFY(ZablokujInstancje(zajety) == Blokada::Zajeta);
        QVERIFY(ZablokujInstancje(niemozliwy) == Blokada::Niemozliwa);
        QVERIFY(ZablokujInstancje(wolny) == Blokada::Wzieta);
        QVERIFY(ZablokujInstancje(wolny) == Blokada::Wzieta);  // held already, by us
        QCOMPARE(Prawa(K("blokady/wolny.dat.lock")), 0600);
        ::close(fd);

        for (bool tak : {true, false}) {
            QList<Dialogi::Wywolanie> pytania;
            // Answers in place of the dialog box and records each question, so both replies can be
            // tried without a window.
            Dialogi::Automat = [&](const Dialogi::Wywolanie& w) {
                pytania << w;
                return Dialogi::Odpowiedz{tak, {}};
            };
            QCOMPARE(StartBezBlokady(niemozliwy), tak);
            // The lambda refers to pytania and tak, which end with this round, so it mustn't stay
            // installed.
            Dialogi::Automat = nullptr;
            QCOMPARE(pytania.size(), 1);
            QVERIFY(pytania[0].rodzaj == Dialogi::Rodzaj::Pytanie);
            QVERIFY(pytania[0].tekst.contains(QString::fromStdString(niemozliwy)));
        }
    }
};

QTEST_GUILESS_MAIN(TestStart)
#include "test_start.moc"
