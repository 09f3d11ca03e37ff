// SPDX-License-Identifier: GPL-3.0-or-later
// The program in a Flatpak sandbox: the desktop entry it names, autostart through the desktop's Background portal
// (a stand-in on a private session bus the test starts), and the font found in the sandbox's own data folder.
#include "Autostart.h"
#include "gui_fixture.h"
#include "serwery_pomoc.h"

#include <QCheckBox>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QFontDatabase>
#include <QFontInfo>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <sys/stat.h>

namespace {

const QString IdAplikacji = QStringLiteral("org.example.Kalmiro");
const QString UslugaPortalu = QStringLiteral("org.freedesktop.portal.Desktop");

// Set up by main() before Qt starts.
std::string Folder;

QString F(const char* nazwa)
{
    return QString::fromStdString(Folder) + '/' + QString::fromLatin1(nazwa);
}

// The desktop's autostart folder, which the portal writes to.
QString FolderPulpitu()
{
    return F("pulpit/autostart");
}

QString WpisPortalu()
{
    return FolderPulpitu() + '/' + IdAplikacji + QStringLiteral(".desktop");
}

void Zapisz(const QString& sciezka, const QByteArray& tresc)
{
    QDir().mkpath(QFileInfo(sciezka).path());
    QFile f(sciezka);
    if (f.open(QIODevice::WriteOnly))
        f.write(tresc);
}

}  // namespace

// Plays the desktop's Background portal: answers RequestBackground with a
// request object, then writes or removes the entry as the desktop does and
// sends the Response.
class Portal : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Background")

public:
    QDBusConnection polaczenie{QStringLiteral("portal")};
    QList<QVariantMap> prosby;
    // The user's answer to the desktop's question.
    bool zgoda = true;

public slots:
    QDBusObjectPath RequestBackground(const QString&, const QVariantMap& opcje, const QDBusMessage& m)
    {
        prosby << opcje;
        const QString obiekt = QStringLiteral("/org/freedesktop/portal/desktop/request/%1/%2")
                                   .arg(m.service().mid(1).replace('.', '_'), opcje.value("handle_token").toString());
        const bool autostart = opcje.value("autostart").toBool() && zgoda;
        const QStringList polecenie = opcje.value("commandline").toStringList();
        QTimer::singleShot(0, this, [this, obiekt, autostart, polecenie] {
            if (autostart) {
                QStringList exec{"flatpak", "run", "--command=" + polecenie.value(0), IdAplikacji};
                exec += polecenie.mid(1);
                Zapisz(WpisPortalu(), "[Desktop Entry]\nType=Application\nName=" + IdAplikacji.toUtf8() + "\nExec=" +
                                          exec.join(' ').toUtf8() + "\nX-Flatpak=" + IdAplikacji.toUtf8() + "\n");
            } else {
                QFile::remove(WpisPortalu());
            }
            QDBusMessage s = QDBusMessage::createSignal(obiekt, QStringLiteral("org.freedesktop.portal.Request"),
                                                        QStringLiteral("Response"));
            s << uint(zgoda ? 0 : 1)
              << QVariantMap{{QStringLiteral("background"), zgoda}, {QStringLiteral("autostart"), autostart}};
            polaczenie.send(s);
        });
        return QDBusObjectPath(obiekt);
    }
};

// The options window's controls the tests use.
struct KontrolkiOF {
    QCheckBox *CheckBox1, *CheckBox2, *CheckBox3;
    QPushButton* OFOK;
};

class TestFlatpak : public QObject {
    Q_OBJECT

    Portal portal;

    static const KontrolkiOF* O();

private slots:
    void initTestCase()
    {
        Zapisz(F("flatpak-info"), "[Application]\nname=" + IdAplikacji.toUtf8() +
                                      "\nruntime=runtime/org.kde.Platform/x86_64/6.8\n\n[Instance]\nbranch=stable\n");
        PlikPiaskownicy = F("flatpak-info");
        portal.polaczenie = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("portal"));
        QVERIFY(portal.polaczenie.isConnected());
        QVERIFY(portal.polaczenie.registerObject(QStringLiteral("/org/freedesktop/portal/desktop"), &portal,
                                                 QDBusConnection::ExportAllSlots));
    }

    void init()
    {
        portal.prosby.clear();
        portal.zgoda = true;
        QFile::remove(WpisPortalu());
        QVERIFY(portal.polaczenie.registerService(UslugaPortalu));
    }

    // Wayland compositors find the window's menu entry, and so its icon, by
    // this name; the sandbox's ID is the one the desktop knows.
    void nazwaPlikuPulpitu()
    {
        Srodowisko s(Data(2009, 3, 30, 10, 0));
        QCOMPARE(QGuiApplication::desktopFileName(), IdAplikacji);
    }

    // The font comes from the sandbox's data folders (/app/share there), not
    // from a path of the system's.
    void czcionka()
    {
        Srodowisko s(Data(2009, 3, 30, 10, 0));
        QCOMPARE(PlikTahomy(), F("app-share/wine/fonts/tahoma.ttf"));
        QCOMPARE(QFontInfo(QApplication::font()).family(), QStringLiteral("Tahoma"));
    }

    // The portal's entry, in the desktop's folder and named after the ID,
    // fills the window; the sandbox's own config folder is not looked at.
    void wpisPortalu_data()
    {
        QTest::addColumn<QByteArray>("wpis");  // empty: none
        QTest::addColumn<bool>("wlasny");      // one written in the sandbox's own folder too
        QTest::addColumn<bool>("cb1");
        QTest::addColumn<bool>("cb2");
        const QByteArray naglowek = "[Desktop Entry]\nType=Application\nName=" + IdAplikacji.toUtf8() + "\n";
        const QByteArray nasz = "X-Flatpak=" + IdAplikacji.toUtf8() + "\n";
        const QByteArray exec = "Exec=flatpak run --command=kalmiro " + IdAplikacji.toUtf8();
        QTest::newRow("brak") << QByteArray() << true << false << false;
        QTest::newRow("wlaczony") << naglowek + exec + "\n" + nasz << false << true << false;
        QTest::newRow("ukryty start") << naglowek + exec + " h\n" + nasz << false << true << true;
        QTest::newRow("wylaczony w pulpicie") << naglowek + exec + " h\n" + nasz + "Hidden=true\n"
                                              << false << false << false;
        QTest::newRow("innej aplikacji") << naglowek + exec + " h\nX-Flatpak=org.example.Inny\n"
                                         << false << false << false;
    }

    void wpisPortalu()
    {
        QFETCH(QByteArray, wpis);
        QFETCH(bool, wlasny);
        Srodowisko s(Data(2009, 3, 30, 10, 0));
        if (!wpis.isEmpty())
            Zapisz(WpisPortalu(), wpis);
        if (wlasny)
            Zapisz(qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/autostart/kalmiro.desktop"),
                   "[Desktop Entry]\nType=Application\nName=Kalmiro\nExec=\"/app/bin/kalmiro\" h\n");
        s.UtworzOkna();
        MainForm->SpeedButton6Click();
        QTEST(O()->CheckBox1->isChecked(), "cb1");
        if (O()->CheckBox1->isChecked())
            QTEST(O()->CheckBox2->isChecked(), "cb2");
        QVERIFY(portal.prosby.isEmpty());
    }

    // OK asks the portal, with the command inside the sandbox and " h" for a
    // hidden start; the sandbox writes no entry of its own. A refusal is shown
    // and takes nothing over, as a failed write does.
    void okPrzezPortal_data()
    {
        QTest::addColumn<bool>("cb1");
        QTest::addColumn<bool>("cb2");
        QTest::addColumn<bool>("zgoda");
        QTest::addColumn<bool>("przyjete");
        QTest::addColumn<QStringList>("polecenie");
        // The executable's name: kalmiro in the sandbox, this test here.
        const QString p = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
        QTest::newRow("wlaczony") << true << false << true << true << QStringList{p};
        QTest::newRow("ukryty start") << true << true << true << true << QStringList{p, "h"};
        QTest::newRow("odmowa") << true << true << false << false << QStringList{p, "h"};
        QTest::newRow("wylaczenie") << false << true << true << true << QStringList{p};
        // The entry goes whatever the answer about running in the background.
        QTest::newRow("wylaczenie bez zgody") << false << false << false << true << QStringList{p};
    }

    void okPrzezPortal()
    {
        QFETCH(bool, cb1);
        QFETCH(bool, cb2);
        QFETCH(bool, zgoda);
        QFETCH(bool, przyjete);
        QFETCH(QStringList, polecenie);
        Srodowisko s(Data(2009, 3, 30, 10, 0));
        s.ZapiszPlik({Zad("A", Data(2009, 3, 30, 12, 0))}, {}, false, false);
        // Switching off asks only where there is an entry to remove.
        if (!cb1)
            Zapisz(WpisPortalu(), "[Desktop Entry]\nType=Application\nExec=flatpak run --command=kalmiro " +
                                      IdAplikacji.toUtf8() + "\nX-Flatpak=" + IdAplikacji.toUtf8() + "\n");
        s.UtworzOkna();
        portal.zgoda = zgoda;
        MainForm->SpeedButton6Click();
        O()->CheckBox1->setChecked(cb1);
        O()->CheckBox2->setChecked(cb2);
        O()->CheckBox3->setChecked(true);
        O()->OFOK->click();

        QCOMPARE(portal.prosby.size(), 1);
        const QVariantMap p = portal.prosby[0];
        QCOMPARE(p.value("autostart").toBool(), cb1);
        QCOMPARE(p.value("commandline").toStringList(), polecenie);
        QVERIFY(!p.value("reason").toString().isEmpty());
        QVERIFY(!p.value("handle_token").toString().isEmpty());
        QCOMPARE(QFile::exists(WpisPortalu()), cb1 && zgoda);
        QVERIFY(!QFile::exists(qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/autostart")));
        QCOMPARE(s.Wywolania(Dialogi::Rodzaj::Blad).size(), przyjete ? 0 : 1);
        QCOMPARE(OptionsForm->isVisible(), !przyjete);
        QCOMPARE(Czysc, przyjete);
        if (przyjete) {
            // Opened again, the window reads what the portal wrote.
            MainForm->SpeedButton6Click();
            QCOMPARE(O()->CheckBox1->isChecked(), cb1);
            if (cb1)
                QCOMPARE(O()->CheckBox2->isChecked(), cb2);
        }
    }

    // Without a portal the change cannot be made: said so, nothing taken over.
    void bezPortalu()
    {
        QVERIFY(portal.polaczenie.unregisterService(UslugaPortalu));
        Srodowisko s(Data(2009, 3, 30, 10, 0));
        s.ZapiszPlik({}, {}, false, false);
        s.UtworzOkna();
        MainForm->SpeedButton6Click();
        O()->CheckBox1->setChecked(true);
        O()->CheckBox3->setChecked(true);
        O()->OFOK->click();
        QCOMPARE(s.Wywolania(Dialogi::Rodzaj::Blad).size(), 1);
        QVERIFY(OptionsForm->isVisible());
        QCOMPARE(Czysc, false);
        QVERIFY(portal.prosby.isEmpty());
    }
};

const KontrolkiOF* TestFlatpak::O()
{
    static KontrolkiOF k;
    k = {W<QCheckBox>("CheckBox1", OptionsForm), W<QCheckBox>("CheckBox2", OptionsForm),
         W<QCheckBox>("CheckBox3", OptionsForm), W<QPushButton>("OFOK", OptionsForm)};
    return &k;
}

int main(int argc, char* argv[])
{
    Serwery serwery;
    char szablon[] = "/tmp/kalmiro-flatpak-XXXXXX";
    if (!mkdtemp(szablon))
        return 1;
    Folder = szablon;
    chmod(Folder.c_str(), 0700);
    const std::string szyna = Folder + "/szyna";
    serwery.Uruchom({"dbus-daemon", "--session", "--nofork", "--nopidfile", "--address=unix:path=" + szyna});
    int wynik = 1;
    // Wine's font where a sandbox has it, and no other data folder.
    const std::string dane = Folder + "/app-share/wine/fonts";
    const bool czcionka =
        Wyjscie("mkdir -p '" + dane + "' && cp /usr/share/wine/fonts/tahoma.ttf '" + dane + "/' && echo ok") == "ok\n";
    if (!CzekajNa([&] { return access(szyna.c_str(), F_OK) == 0; }, 60000) || !czcionka) {
        std::fprintf(stderr, "dbus-daemon did not start, or no /usr/share/wine/fonts/tahoma.ttf (fonts-wine)\n");
    } else {
        setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + szyna).c_str(), 1);
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        setenv("XDG_DATA_DIRS", (Folder + "/app-share").c_str(), 1);
        setenv("HOST_XDG_CONFIG_HOME", (Folder + "/pulpit").c_str(), 1);
        QApplication aplikacja(argc, argv);
        TestFlatpak test;
        wynik = QTest::qExec(&test, argc, argv);
    }
    Wyjscie("rm -rf '" + Folder + "'");
    return wynik;
}

#include "test_flatpak.moc"
