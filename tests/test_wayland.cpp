// SPDX-License-Identifier: GPL-3.0-or-later
// Reminders on Wayland, in a headless weston with a private session bus the test starts and serves notifications on.
// No compositor keeps a window above the others, so a reminder also comes as a notification whose action
// brings it forward.
#include "Powiadomienia.h"
#include "gui_fixture.h"
#include "serwery_pomoc.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QLabel>
#include <QPushButton>
#include <QSystemTrayIcon>
#include <QTest>

#include <sys/stat.h>

namespace {

const QString Sciezka = QStringLiteral("/org/freedesktop/Notifications");
const QString Interfejs = QStringLiteral("org.freedesktop.Notifications");

struct Powiadomienie {
    QString aplikacja, ikona, temat, tekst;
    QStringList akcje;
    QVariantMap wskazowki;
    int czas = -2;
    uint id = 0;
};

}  // namespace

// Plays the desktop's notification service and records what it is asked.
class Usluga : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

public:
    QList<Powiadomienie> wyslane;
    QList<uint> zamkniete;
    bool znaczniki = true;

public slots:
    QStringList GetCapabilities()
    {
        QStringList m{QStringLiteral("actions"), QStringLiteral("body")};
        if (znaczniki)
            m << QStringLiteral("body-markup");
        return m;
    }

    uint Notify(const QString& aplikacja, uint, const QString& ikona, const QString& temat, const QString& tekst,
                const QStringList& akcje, const QVariantMap& wskazowki, int czas)
    {
        const uint id = 40 + uint(wyslane.size());
        wyslane.append({aplikacja, ikona, temat, tekst, akcje, wskazowki, czas, id});
        return id;
    }

    void CloseNotification(uint id) { zamkniete << id; }
};

class TestWayland : public QObject {
    Q_OBJECT

    Usluga usluga;
    QDBusConnection polaczenie{QStringLiteral("usluga")};

    bool Wlacz() { return polaczenie.registerService(Interfejs); }

    void Sygnal(const QString& nazwa, uint id, const QString& tekst)
    {
        QDBusMessage s = QDBusMessage::createSignal(Sciezka, Interfejs, nazwa);
        s << id << tekst;
        polaczenie.send(s);
    }

private slots:
    void initTestCase()
    {
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("wayland"));
        QVERIFY(!OknaNadInnymi());
        polaczenie = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("usluga"));
        QVERIFY(polaczenie.isConnected());
        QVERIFY(polaczenie.registerObject(Sciezka, &usluga, QDBusConnection::ExportAllSlots));
    }

    void init()
    {
        usluga.wyslane.clear();
        usluga.zamkniete.clear();
    }

    void powiadomienie_data()
    {
        QTest::addColumn<bool>("znaczniki");
        QTest::newRow("usługa czyta znaczniki") << true;
        QTest::newRow("zwykły tekst") << false;
    }

    // The subject as the summary, the due time and the start of the body as
    // the text, shown as typed; OK takes the notification back.
    void powiadomienie()
    {
        QFETCH(bool, znaczniki);
        usluga.znaczniki = znaczniki;
        QVERIFY(Wlacz());
        Srodowisko s(Data(2009, 3, 30, 10, 0));
        s.ZapiszPlik({Zad("Spotkanie <b>&</b>", Data(2009, 3, 30, 10, 0), {}, false, "Sala 2\npiętro <i>3</i>")});
        s.UtworzOkna();

        MainForm->MainTimerTimer();
        QVERIFY(PrzypomnienieForm->isVisible());
        QTRY_COMPARE_WITH_TIMEOUT(usluga.wyslane.size(), 1, 20000);
        const Powiadomienie p = usluga.wyslane[0];
        QCOMPARE(p.aplikacja, QStringLiteral("Kalmiro"));
        QCOMPARE(p.temat, QStringLiteral("Spotkanie <b>&</b>"));
        const QString czas = QString::fromStdString(FormatujKrotkaDate(Data(2009, 3, 30, 10, 0)) + "   " +
                                                    FormatujDlugiCzas(Data(2009, 3, 30, 10, 0)));
        // The rows of the window, as a screen reader says them.
        const QString tekst = QStringLiteral("Czas: ") + czas + QStringLiteral("\nTreść: Sala 2 piętro <i>3</i>");
        QCOMPARE(p.tekst, znaczniki ? tekst.toHtmlEscaped() : tekst);
        QVERIFY(p.akcje.contains(QStringLiteral("default")));
        QCOMPARE(p.wskazowki.value(QStringLiteral("urgency")).toInt(), 2);

        W<QPushButton>("BitBtn1", PrzypomnienieForm)->click();
        QTRY_VERIFY_WITH_TIMEOUT(!PrzypomnienieForm->isVisible(), 20000);
        QTRY_COMPARE_WITH_TIMEOUT(usluga.zamkniete, QList<uint>{p.id}, 20000);
        QCOMPARE(usluga.wyslane.size(), 1);
    }

    // The notification's own action, and only that, runs what the caller
    // gave (the reminder brings its window forward), with the token the
    // service handed over for the click, so a Wayland compositor lets the
    // window come forward. Headless weston has no keyboard and no
    // activation, so the window's side cannot be seen here (the X11 test
    // checks it).
    void akcjaPowiadomienia()
    {
        QVERIFY(Wlacz());
        QStringList wywolania;
        Powiadomienia::Pokaz(QStringLiteral("Temat"), QStringLiteral("Tekst"),
                             [&wywolania] { wywolania << qEnvironmentVariable("XDG_ACTIVATION_TOKEN"); });
        QTRY_COMPARE_WITH_TIMEOUT(usluga.wyslane.size(), 1, 20000);
        const uint id = usluga.wyslane[0].id;
        Sygnal(QStringLiteral("ActivationToken"), id, QStringLiteral("zeton-1"));
        Sygnal(QStringLiteral("ActionInvoked"), id + 1, QStringLiteral("default"));
        Sygnal(QStringLiteral("ActionInvoked"), id, QStringLiteral("inna"));
        QTest::qWait(500);
        QVERIFY(wywolania.isEmpty());
        Sygnal(QStringLiteral("ActionInvoked"), id, QStringLiteral("default"));
        QTRY_COMPARE_WITH_TIMEOUT(wywolania, QStringList{"zeton-1"}, 20000);
        QVERIFY(!qEnvironmentVariableIsSet("XDG_ACTIVATION_TOKEN"));

        // Withdrawn, it no longer acts.
        Powiadomienia::Wycofaj();
        QTRY_COMPARE_WITH_TIMEOUT(usluga.zamkniete, QList<uint>{id}, 20000);
        Sygnal(QStringLiteral("ActionInvoked"), id, QStringLiteral("default"));
        QTest::qWait(500);
        QCOMPARE(wywolania.size(), 1);
    }

    // No notification service on the bus: silence, and the window shows.
    void bezUslugi()
    {
        polaczenie.unregisterService(Interfejs);
        Srodowisko s(Data(2009, 3, 30, 10, 0));
        s.ZapiszPlik({Zad("Spotkanie", Data(2009, 3, 30, 10, 0))});
        s.UtworzOkna();
        MainForm->MainTimerTimer();
        QVERIFY(PrzypomnienieForm->isVisible());
        QVERIFY(QTest::qWaitForWindowExposed(PrzypomnienieForm, 20000));
        QTest::qWait(500);
        QVERIFY(s.wywolania.isEmpty());
        QVERIFY(usluga.wyslane.isEmpty());
        W<QPushButton>("BitBtn1", PrzypomnienieForm)->click();
        QVERIFY(!PrzypomnienieForm->isVisible());
    }

    // Weston has no tray: closing the main window minimises it instead of
    // hiding it where nothing could bring it back.
    void bezZasobnika()
    {
        QVERIFY(!QSystemTrayIcon::isSystemTrayAvailable());
        Srodowisko s(Data(2009, 3, 30, 10, 0));
        s.UtworzOkna();
        MainForm->show();
        QVERIFY(QTest::qWaitForWindowExposed(MainForm, 20000));
        QVERIFY(!MainForm->close());
        QVERIFY(MainForm->isVisible());
        QVERIFY(MainForm->isMinimized());
    }
};

int main(int argc, char* argv[])
{
    Serwery serwery;
    char szablon[] = "/tmp/kalmiro-wayland-XXXXXX";
    if (!mkdtemp(szablon))
        return 1;
    const std::string folder = szablon;
    chmod(folder.c_str(), 0700);
    setenv("XDG_RUNTIME_DIR", folder.c_str(), 1);
    const std::string gniazdo = "kalmiro-" + std::to_string(getpid());
    serwery.Uruchom({"weston", "--backend=headless-backend.so", "--socket=" + gniazdo, "--idle-time=0"});
    const std::string szyna = folder + "/szyna";
    serwery.Uruchom({"dbus-daemon", "--session", "--nofork", "--nopidfile", "--address=unix:path=" + szyna});
    const bool gotowe = CzekajNa(
        [&] { return access((folder + "/" + gniazdo).c_str(), F_OK) == 0 && access(szyna.c_str(), F_OK) == 0; }, 60000);
    int wynik = 1;
    if (!gotowe) {
        std::fprintf(stderr, "weston or dbus-daemon did not start\n");
    } else {
        setenv("WAYLAND_DISPLAY", gniazdo.c_str(), 1);
        setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + szyna).c_str(), 1);
        setenv("QT_QPA_PLATFORM", "wayland", 1);
        unsetenv("DISPLAY");
        QApplication aplikacja(argc, argv);
        TestWayland test;
        wynik = QTest::qExec(&test, argc, argv);
    }
    Wyjscie("rm -rf '" + folder + "'");
    return wynik;
}

#include "test_wayland.moc"
