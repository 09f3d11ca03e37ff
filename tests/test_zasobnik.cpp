// SPDX-License-Identifier: GPL-3.0-or-later
// The tray icon with a StatusNotifierItem host (KDE Plasma, XFCE's status tray, swaybar), on a real X server with
// openbox and a private session bus on which the test plays the host's StatusNotifierWatcher. It calls the item
// over D-Bus as swaybar does: Activate, SecondaryActivate and ContextMenu, and nothing else.
#include "gui_fixture.h"
#include "serwery_pomoc.h"

#include <QAction>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QMenu>
#include <QMutex>
#include <QProcess>
#include <QSystemTrayIcon>
#include <QTest>
#include <QThread>

#include <cstring>

namespace {

QString X(const QString& polecenie)
{
    return QString::fromStdString(Wyjscie(polecenie.toStdString()));
}

bool Kliknij(QPoint p)
{
    return QProcess::execute(QStringLiteral("xdotool"),
                             {"mousemove", QString::number(p.x()), QString::number(p.y()), "click", "1"}) == 0;
}

}  // namespace

// Plays the tray host's watcher: items register with it, and it says a host is there.
class Obserwator : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierWatcher")
    Q_PROPERTY(bool IsStatusNotifierHostRegistered READ IsStatusNotifierHostRegistered)
    Q_PROPERTY(QStringList RegisteredStatusNotifierItems READ RegisteredStatusNotifierItems)
    Q_PROPERTY(int ProtocolVersion READ ProtocolVersion)

public:
    bool IsStatusNotifierHostRegistered() const { return true; }
    QStringList RegisteredStatusNotifierItems() const { return Elementy(); }
    int ProtocolVersion() const { return 0; }
    QStringList Elementy() const
    {
        QMutexLocker z(&straz);
        return elementy;
    }
    void Wyczysc()
    {
        QMutexLocker z(&straz);
        elementy.clear();
    }

public slots:
    void RegisterStatusNotifierItem(const QString& usluga, const QDBusMessage& m)
    {
        QMutexLocker z(&straz);
        // A bare service name or an object path on the caller's connection.
        elementy << (usluga.startsWith(QLatin1Char('/')) ? m.service() : usluga);
    }
    void RegisterStatusNotifierHost(const QString&) {}

private:
    // Lives on a thread of its own: Qt asks it synchronously from the GUI thread.
    mutable QMutex straz;
    QStringList elementy;
};

class TestZasobnik : public QObject {
    Q_OBJECT

    Obserwator obserwator;
    QThread watek;
    QDBusConnection polaczenie{QStringLiteral("obserwator")};

    // Calls the program's item as the host does.
    bool Wywolaj(const QString& metoda, QPoint p = {})
    {
        QDBusMessage m =
            QDBusMessage::createMethodCall(obserwator.Elementy().value(0), QStringLiteral("/StatusNotifierItem"),
                                           QStringLiteral("org.kde.StatusNotifierItem"), metoda);
        m << p.x() << p.y();
        return polaczenie.send(m);
    }

private slots:
    void initTestCase()
    {
        obserwator.moveToThread(&watek);
        watek.start();
        polaczenie = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("obserwator"));
        QVERIFY(polaczenie.isConnected());
        QVERIFY(polaczenie.registerObject(QStringLiteral("/StatusNotifierWatcher"), &obserwator,
                                          QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllProperties));
        QVERIFY(polaczenie.registerService(QStringLiteral("org.kde.StatusNotifierWatcher")));
    }

    void cleanupTestCase()
    {
        polaczenie.unregisterObject(QStringLiteral("/StatusNotifierWatcher"));
        watek.quit();
        watek.wait();
    }

    void otwarcie_data()
    {
        QTest::addColumn<QString>("metoda");
        QTest::newRow("Activate (kliknięcie)") << "Activate";
        QTest::newRow("SecondaryActivate (środkowy przycisk)") << "SecondaryActivate";
    }

    // The host's click opens the window, hidden in the tray at start ("h")
    // or after its close box.
    void otwarcie()
    {
        QFETCH(QString, metoda);
        Srodowisko s(Data(2009, 3, 30, 10, 0));
        s.UtworzOkna();
        QTRY_VERIFY_WITH_TIMEOUT(!obserwator.Elementy().isEmpty(), 20000);
        QVERIFY(ZasobnikDostepny());
        PokazNaStarcie(true);
        QVERIFY(!MainForm->isVisible());
        QVERIFY(Wywolaj(metoda));
        QTRY_VERIFY_WITH_TIMEOUT(MainForm->isVisible(), 20000);
        QVERIFY(QTest::qWaitForWindowExposed(MainForm, 20000));

        QVERIFY(!MainForm->close());
        QVERIFY(!MainForm->isVisible());
        QVERIFY(s.wywolania.isEmpty());
        QVERIFY(Wywolaj(metoda));
        QTRY_VERIFY_WITH_TIMEOUT(MainForm->isVisible(), 20000);
        obserwator.Wyczysc();
    }

    // A host that draws no menu asks for the program's own: it comes where
    // the user clicked, and its "Zamknij" ends the program. Last: it ends
    // the event loop.
    void menu()
    {
        Srodowisko s(Data(2009, 3, 30, 10, 0));
        s.ZapiszPlik({Zad("Zostaje", Data(2009, 3, 31, 8, 0))});
        s.UtworzOkna();
        QTRY_VERIFY_WITH_TIMEOUT(!obserwator.Elementy().isEmpty(), 20000);
        QFile::remove(s.Plik());
        const bool x11 = QGuiApplication::platformName() == QLatin1String("xcb");
        const QPoint miejsce(1100, 900);
        if (x11)
            QVERIFY(QProcess::execute(QStringLiteral("xdotool"),
                                      {"mousemove", QString::number(miejsce.x()), QString::number(miejsce.y())}) == 0);
        QMenu* menu = MainForm->TrayMenu;
        bool widoczne = false;
        QRect gdzie;
        QTimer::singleShot(0, qApp, [&] {
            Wywolaj(QStringLiteral("ContextMenu"), miejsce);
            QTimer* czekaj = new QTimer(qApp);
            connect(czekaj, &QTimer::timeout, [&, czekaj] {
                if (!menu->isVisible() || !QTest::qWaitForWindowExposed(menu, 0))
                    return;
                czekaj->stop();
                czekaj->deleteLater();
                widoczne = true;
                gdzie = menu->geometry();
                QAction* zamknij = menu->findChild<QAction*>(QStringLiteral("Zamknij1"));
                // On Wayland only the compositor knows where things are:
                // the user picks it by keyboard.
                if (x11)
                    Kliknij(menu->mapToGlobal(menu->actionGeometry(zamknij).center()));
                else
                    QProcess::startDetached(QStringLiteral("wtype"), {"-s", "300", "-k", "Up", "-k", "Return"});
            });
            czekaj->start(100);
        });
        QTimer::singleShot(60000, qApp, [] { QCoreApplication::exit(7); });
        QCOMPARE(QCoreApplication::exec(), 0);
        QVERIFY(widoczne);
        if (x11)
            QVERIFY2((gdzie.topLeft() - miejsce).manhattanLength() < 50 || gdzie.contains(miejsce),
                     qPrintable(X(QStringLiteral("xdotool getmouselocation"))));
        QVERIFY(s.CzytajPlik().contains("Zostaje"));
    }
};

int main(int argc, char* argv[])
{
    // "--sway": on a headless sway, as swaybar's users have it.
    const bool sway = argc > 1 && std::strcmp(argv[1], "--sway") == 0;
    if (sway) {
        --argc;
        ++argv;
    }
    Serwery serwery;
    char szablon[] = "/tmp/kalmiro-szyna-XXXXXX";
    if (!mkdtemp(szablon))
        return 1;
    const std::string folder = szablon, szyna = folder + "/szyna";
    if (sway) {
        const auto [wayland, ipc] = serwery.Sway();
        if (wayland.empty()) {
            std::fprintf(stderr, "sway did not start\n");
            return 1;
        }
        setenv("WAYLAND_DISPLAY", wayland.c_str(), 1);
        setenv("QT_QPA_PLATFORM", "wayland", 1);
        unsetenv("DISPLAY");
    } else if (!serwery.EkranX() || !serwery.Openbox()) {
        return 1;
    }
    serwery.Uruchom({"dbus-daemon", "--session", "--nofork", "--nopidfile", "--address=unix:path=" + szyna});
    if (!CzekajNa([&] { return access(szyna.c_str(), F_OK) == 0; }, 60000)) {
        std::fprintf(stderr, "dbus-daemon did not start\n");
        return 1;
    }
    setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + szyna).c_str(), 1);
    int wynik = 1;
    {
        QApplication aplikacja(argc, argv);
        TestZasobnik test;
        wynik = QTest::qExec(&test, argc, argv);
    }
    Wyjscie("rm -rf '" + folder + "'");
    return wynik;
}

#include "test_zasobnik.moc"
