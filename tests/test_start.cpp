// The program as a process: one copy per user, and a lock left by a killed
// copy does not keep the program from starting.
#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>

class TestStart : public QObject {
    Q_OBJECT

private:
    QTemporaryDir katalog;

    // A copy of the program under the given data home; the runtime folder,
    // where the lock lives, is shared by all copies of the test.
    void Uruchom(QProcess& p, const QString& dane)
    {
        QDir(katalog.path()).mkpath(dane);
        QDir(katalog.path()).mkpath("runtime");
        QFile::setPermissions(katalog.path() + "/runtime",
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        auto env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("XDG_RUNTIME_DIR", katalog.path() + "/runtime");
        env.insert("XDG_DATA_HOME", katalog.path() + "/" + dane);
        env.insert("XDG_CONFIG_HOME", katalog.path() + "/config");
        p.setProcessEnvironment(env);
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p.start(QStringLiteral(KALMIRO_EXE), {});
        QVERIFY(p.waitForStarted(5000));
    }

    // Running once it has made its data folder, which FormCreate does.
    bool Dziala(QProcess& p, const QString& dane)
    {
        const QString folder = katalog.path() + "/" + dane + "/Kalmiro";
        for (int i = 0; i < 100 && !QDir(folder).exists(); ++i)
            if (p.waitForFinished(50))
                return false;
        return QDir(folder).exists() && p.state() == QProcess::Running;
    }

private slots:
    void drugaKopiaKonczySieCicho()
    {
        QProcess pierwsza;
        Uruchom(pierwsza, "dane1");
        QVERIFY(Dziala(pierwsza, "dane1"));

        QProcess druga;
        Uruchom(druga, "dane2");
        QVERIFY(druga.waitForFinished(5000));
        QCOMPARE(druga.exitStatus(), QProcess::NormalExit);
        QCOMPARE(druga.exitCode(), 0);
        // It ended before it touched any data.
        QVERIFY(!QDir(katalog.path() + "/dane2/Kalmiro").exists());
        QCOMPARE(pierwsza.state(), QProcess::Running);

        // A copy that was killed leaves its lock behind; the next start takes it over.
        pierwsza.kill();
        QVERIFY(pierwsza.waitForFinished(5000));
        QProcess trzecia;
        Uruchom(trzecia, "dane3");
        QVERIFY(Dziala(trzecia, "dane3"));
        trzecia.terminate();
        QVERIFY(trzecia.waitForFinished(5000));
    }
};

QTEST_GUILESS_MAIN(TestStart)
#include "test_start.moc"
