// SPDX-License-Identifier: GPL-3.0-or-later
// Reminders on Wayland, in a headless sway with a private session bus the test starts and serves notifications on;
// keys come from a virtual keyboard (wtype). sway gives the keyboard to every new window, so a reminder waits in its
// notification until the user turns to it.
#include "Powiadomienia.h"
#include "gui_fixture.h"
#include "serwery_pomoc.h"

#include <QComboBox>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDir>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QSystemTrayIcon>
#include <QTest>

#include <cstring>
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

// The sway IPC socket, for swaymsg.
QString GniazdoSway;

QByteArray Swaymsg(const QStringList& argumenty)
{
    QProcess p;
    p.start(QStringLiteral("swaymsg"), QStringList{"-s", GniazdoSway} + argumenty);
    if (!p.waitForFinished(20000))
        return {};
    return p.readAllStandardOutput();
}

// The name of the window that has the keyboard, as sway sees it.
QString Skupione()
{
    std::function<QString(const QJsonObject&)> szukaj = [&szukaj](const QJsonObject& o) -> QString {
        if (o.value(QStringLiteral("focused")).toBool())
            return o.value(QStringLiteral("name")).toString();
        for (const char* k : {"nodes", "floating_nodes"})
            for (const QJsonValue& n : o.value(QLatin1String(k)).toArray())
                if (const QString s = szukaj(n.toObject()); !s.isNull())
                    return s;
        return QString();
    };
    return szukaj(QJsonDocument::fromJson(Swaymsg({"-t", "get_tree"})).object());
}

// Types on the virtual keyboard, the program answering meanwhile. Each
// wtype makes a keyboard of its own, whose first keys would be lost while
// the windows learn its layout: it waits a moment first.
class Klawiatura {
public:
    QProcess p;
    void Pisz(const QStringList& argumenty)
    {
        p.start(QStringLiteral("wtype"), QStringList{"-s", "300"} + argumenty);
        QVERIFY(p.waitForStarted(10000));
    }
    bool Koniec()
    {
        return CzekajNa(
                   [this] {
                       QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
                       return p.state() == QProcess::NotRunning;
                   },
                   60000) &&
               p.exitCode() == 0;
    }
};

// Another program the user types in: this test's executable started with
// "--pole", a text box titled "Pole" that reports every change of its text.
class Pole {
public:
    QProcess p;
    QString tekst;
    bool Uruchom()
    {
        p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--pole")});
        return p.waitForStarted(10000) && CzekajNa(
                                              [] {
                                                  QCoreApplication::processEvents();
                                                  return Skupione() == QLatin1String("Pole");
                                              },
                                              30000);
    }
    QString Tekst()
    {
        QCoreApplication::processEvents();
        p.waitForReadyRead(50);
        while (p.canReadLine()) {
            const QByteArray l = p.readLine().chopped(1);
            if (l.startsWith("tekst "))
                tekst = QString::fromUtf8(QByteArray::fromPercentEncoding(l.mid(6)));
        }
        return tekst;
    }
    ~Pole()
    {
        p.kill();
        p.waitForFinished(5000);
    }
};

int PoleProgramu(int argc, char* argv[])
{
    QApplication a(argc, argv);
    QPlainTextEdit e;
    e.setWindowTitle(QStringLiteral("Pole"));
    QObject::connect(&e, &QPlainTextEdit::textChanged, [&e] {
        std::printf("tekst %s\n", e.toPlainText().toUtf8().toPercentEncoding().constData());
        std::fflush(stdout);
    });
    e.show();
    return a.exec();
}

bool Aktywne(QWidget* okno)
{
    return CzekajNa(
        [okno] {
            QCoreApplication::processEvents();
            return okno->isActiveWindow() && Skupione() == okno->windowHandle()->title();
        },
        20000);
}

// Notes whether a window has ever been shown since it was watched.
class Obserwator : public QObject {
public:
    bool pokazane = false;
    explicit Obserwator(QWidget* w) { w->installEventFilter(this); }

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Show)
            pokazane = true;
        return false;
    }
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

    void Sygnal(const QString& nazwa, uint id, const QVariant& wartosc)
    {
        QDBusMessage s = QDBusMessage::createSignal(Sciezka, Interfejs, nazwa);
        s << id << wartosc;
        polaczenie.send(s);
    }

    // The notification of the reminder that has just come.
    uint Nadane()
    {
        if (!QTest::qWaitFor([this] { return usluga.wyslane.size() == 1; }, 20000))
            return 0;
        return usluga.wyslane[0].id;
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
        usluga.znaczniki = true;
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
        QVERIFY(PrzypomnienieForm->Trwa());
        const uint id = Nadane();
        QVERIFY(id);
        const Powiadomienie p = usluga.wyslane[0];
        QCOMPARE(p.aplikacja, QStringLiteral("Kalmiro"));
        QCOMPARE(p.temat, QStringLiteral("Spotkanie <b>&</b>"));
        const QString czas = QString::fromStdString(FormatujKrotkaDate(Data(2009, 3, 30, 10, 0)) + "   " +
                                                    FormatujDlugiCzas(Data(2009, 3, 30, 10, 0)));
        // The rows of the window, as a screen reader says them.
        const QString tekst = QStringLiteral("Czas: ") + czas + QStringLiteral("\nTreść: Sala 2 piętro <i>3</i>");
        QCOMPARE(p.tekst, znaczniki ? tekst.toHtmlEscaped() : tekst);
        QCOMPARE(p.wskazowki.value(QStringLiteral("urgency")).toInt(), 2);

        W<QPushButton>("BitBtn1", PrzypomnienieForm)->click();
        QVERIFY(!PrzypomnienieForm->Trwa());
        QTRY_COMPARE_WITH_TIMEOUT(usluga.zamkniete, QList<uint>{id}, 20000);
        QCOMPARE(usluga.wyslane.size(), 1);
    }

    void odpowiedzZPowiadomienia_data()
    {
        QTest::addColumn<QString>("regula");
        QTest::addColumn<QString>("klucz");
        QTest::addColumn<TDateTime>("termin");
        QTest::addColumn<bool>("pokazane");
        const TDateTime o10 = Data(2009, 3, 30, 10, 0);
        QTest::newRow("OK") << QString() << "ok" << o10 << true;
        QTest::newRow("15 mintut") << QString() << "odloz-3" << Data(2009, 3, 30, 10, 15) << false;
        QTest::newRow("1 dzień") << QString() << "odloz-8" << Data(2009, 3, 31, 10, 0) << false;
        // Moved on already as it came; it cannot be postponed.
        QTest::newRow("okresowe, OK") << "D1P0"
                                      << "ok" << Data(2009, 3, 31, 10, 0) << false;
    }

    // The reminder is answered from the notification, its window never
    // shown: OK, and for a one-off task the postponements offered there.
    void odpowiedzZPowiadomienia()
    {
        QFETCH(QString, regula);
        QFETCH(QString, klucz);
        QFETCH(TDateTime, termin);
        QFETCH(bool, pokazane);
        QVERIFY(Wlacz());
        Srodowisko s(Data(2009, 3, 30, 10, 0));
        s.ZapiszPlik({Zad("Spotkanie", Data(2009, 3, 30, 10, 0), regula.toStdString())});
        s.UtworzOkna();
        Obserwator okno(PrzypomnienieForm);

        MainForm->MainTimerTimer();
        const uint id = Nadane();
        QVERIFY(id);
        QStringList akcje{"default", "Pokaż", "ok", "OK"};
        if (regula.isEmpty())
            akcje << QStringList{"odloz-1", "5 minut",   "odloz-3", "15 mintut",
                                 "odloz-5", "1 godzinę", "odloz-8", "1 dzień"};
        QCOMPARE(usluga.wyslane[0].akcje, akcje);
        // A postponement not offered for a recurring task does nothing.
        if (!regula.isEmpty()) {
            Sygnal(QStringLiteral("ActionInvoked"), id, QStringLiteral("odloz-3"));
            QTest::qWait(300);
            QVERIFY(PrzypomnienieForm->Trwa());
        }
        QVERIFY(!MainForm->MainTimer->isActive());

        Sygnal(QStringLiteral("ActionInvoked"), id, klucz);
        QTRY_VERIFY_WITH_TIMEOUT(!PrzypomnienieForm->Trwa(), 20000);
        QVERIFY(!okno.pokazane);
        QVERIFY(MainForm->MainTimer->isActive());
        QCOMPARE(Q(FormatujDomyslnie(Zadania[0].Czas)), Q(FormatujDomyslnie(termin)));
        QCOMPARE(Zadania[0].Pokazane, pokazane);
        QTRY_COMPARE_WITH_TIMEOUT(usluga.zamkniete, QList<uint>{id}, 20000);
    }

    // The user types in another program as a reminder comes: every key
    // stays there, and the reminder waits in its notification. Dismissed
    // there, it comes up as a window, which sway gives the keyboard; what is
    // typed on does not answer it, until the typing pauses.
    void pisanieWInnymOknie()
    {
        QVERIFY(Wlacz());
        Srodowisko s(Data(2009, 3, 30, 10, 0));
        s.ZapiszPlik({Zad("Spotkanie", Data(2009, 3, 30, 10, 0))});
        s.UtworzOkna();
        Pole pole;
        QVERIFY(pole.Uruchom());

        const QString tekst = QStringLiteral("ala ma kota, a kot ma ale ");
        Klawiatura k;
        k.Pisz({"-d", "80", tekst});
        QTRY_VERIFY_WITH_TIMEOUT(pole.Tekst().size() >= 3, 20000);
        MainForm->MainTimerTimer();
        QVERIFY(PrzypomnienieForm->Trwa());
        QVERIFY(k.Koniec());
        QTRY_COMPARE_WITH_TIMEOUT(pole.Tekst(), tekst, 20000);
        QCOMPARE(Skupione(), QStringLiteral("Pole"));
        QVERIFY(!PrzypomnienieForm->isVisible());
        const uint id = Nadane();
        QVERIFY(id);

        Sygnal(QStringLiteral("NotificationClosed"), id, 2u);
        QTRY_VERIFY_WITH_TIMEOUT(PrzypomnienieForm->isVisible(), 20000);
        QVERIFY(Aktywne(PrzypomnienieForm));
        // Past its first second, still typing: Return and a space included.
        QTest::qWait(TPrzypomnienieForm::MsOchrony);
        k.Pisz({"-d", "80", "i pies\n ma "});
        QVERIFY(k.Koniec());
        QElapsedTimer cisza;
        cisza.start();
        QTest::qWait(300);
        QVERIFY(PrzypomnienieForm->isVisible());
        QCOMPARE(W<QComboBox>("PFOdloz", PrzypomnienieForm)->currentIndex(), 0);
        QVERIFY(Zadania[0].Pokazane);
        QVERIFY(!MainForm->MainTimer->isActive());

        // The user has stopped and looks at it: Return confirms.
        QTRY_VERIFY_WITH_TIMEOUT(cisza.elapsed() > TPrzypomnienieForm::MsPauzy + 500, 20000);
        k.Pisz({"-k", "Return"});
        QVERIFY(k.Koniec());
        QTRY_VERIFY_WITH_TIMEOUT(!PrzypomnienieForm->Trwa(), 20000);
        QVERIFY(MainForm->MainTimer->isActive());
        QCOMPARE(pole.Tekst(), tekst);
    }

    // The notification's action brings the reminder forward without an
    // activation token (neither GNOME nor mako sends one): the first time
    // its window comes up, later it is mapped anew, and either way sway
    // gives it the keyboard. What is typed then is meant for it.
    void akcjaPrzywoluje()
    {
        QVERIFY(Wlacz());
        Srodowisko s(Data(2009, 3, 30, 10, 0));
        s.ZapiszPlik({Zad("Spotkanie", Data(2009, 3, 30, 10, 0))});
        s.UtworzOkna();
        Pole pole;
        QVERIFY(pole.Uruchom());
        MainForm->MainTimerTimer();
        const uint id = Nadane();
        QVERIFY(id);
        QVERIFY(!PrzypomnienieForm->isVisible());

        Sygnal(QStringLiteral("ActionInvoked"), id, QStringLiteral("default"));
        QTRY_VERIFY_WITH_TIMEOUT(PrzypomnienieForm->isVisible(), 20000);
        QVERIFY(Aktywne(PrzypomnienieForm));

        Swaymsg({"[title=\"Pole\"]", "focus"});
        QTRY_VERIFY_WITH_TIMEOUT(Skupione() == QLatin1String("Pole") && !PrzypomnienieForm->isActiveWindow(), 20000);
        Sygnal(QStringLiteral("ActionInvoked"), id, QStringLiteral("default"));
        QVERIFY(Aktywne(PrzypomnienieForm));
        QVERIFY(PrzypomnienieForm->Trwa());

        QTRY_VERIFY_WITH_TIMEOUT(PrzypomnienieForm->Pojawienie.elapsed() > TPrzypomnienieForm::MsOchrony + 200, 20000);
        Klawiatura k;
        k.Pisz({"-k", "Down", "-k", "Return"});
        QVERIFY(k.Koniec());
        QTRY_VERIFY_WITH_TIMEOUT(!PrzypomnienieForm->Trwa(), 20000);
        QCOMPARE(Q(FormatujDomyslnie(Zadania[0].Czas)), Q(FormatujDomyslnie(Data(2009, 3, 30, 10, 5))));
        QCOMPARE(pole.Tekst(), QString());
    }

    // The notification's own action, and only that, reaches the caller,
    // with the token the service handed over for the click, so a compositor
    // that takes tokens lets the window come forward. (The stand-in service
    // cannot make a token sway would accept.)
    void akcjaPowiadomienia()
    {
        QVERIFY(Wlacz());
        QStringList wywolania;
        Powiadomienia::Obsluga o;
        o.naAkcje = [&wywolania](const QString& klucz) {
            wywolania << klucz + QLatin1Char(' ') + qEnvironmentVariable("XDG_ACTIVATION_TOKEN");
        };
        Powiadomienia::Pokaz(QStringLiteral("Temat"), QStringLiteral("Tekst"), {}, o);
        const uint id = Nadane();
        QVERIFY(id);
        Sygnal(QStringLiteral("ActivationToken"), id, QStringLiteral("zeton-1"));
        Sygnal(QStringLiteral("ActionInvoked"), id + 1, QStringLiteral("default"));
        QTest::qWait(500);
        QVERIFY(wywolania.isEmpty());
        Sygnal(QStringLiteral("ActionInvoked"), id, QStringLiteral("default"));
        QTRY_COMPARE_WITH_TIMEOUT(wywolania, QStringList{"default zeton-1"}, 20000);
        QVERIFY(!qEnvironmentVariableIsSet("XDG_ACTIVATION_TOKEN"));

        // Withdrawn, it no longer acts.
        Powiadomienia::Wycofaj();
        QTRY_COMPARE_WITH_TIMEOUT(usluga.zamkniete, QList<uint>{id}, 20000);
        Sygnal(QStringLiteral("ActionInvoked"), id, QStringLiteral("default"));
        QTest::qWait(500);
        QCOMPARE(wywolania.size(), 1);
    }

    // No notification service on the bus: the window comes up at once,
    // wary of keys meant for elsewhere.
    void bezUslugi()
    {
        polaczenie.unregisterService(Interfejs);
        Srodowisko s(Data(2009, 3, 30, 10, 0));
        s.ZapiszPlik({Zad("Spotkanie", Data(2009, 3, 30, 10, 0))});
        s.UtworzOkna();
        MainForm->MainTimerTimer();
        QTRY_VERIFY_WITH_TIMEOUT(PrzypomnienieForm->isVisible(), 20000);
        QVERIFY(QTest::qWaitForWindowExposed(PrzypomnienieForm, 20000));
        QVERIFY(s.wywolania.isEmpty());
        QVERIFY(usluga.wyslane.isEmpty());
        W<QPushButton>("BitBtn1", PrzypomnienieForm)->click();
        QVERIFY(!PrzypomnienieForm->isVisible());
    }

    // sway has no tray: the close box asks whether to end the program, and
    // "Nie" hides the window, which a second start brings back.
    void bezZasobnika()
    {
        QVERIFY(!QSystemTrayIcon::isSystemTrayAvailable());
        Srodowisko s(Data(2009, 3, 30, 10, 0));
        s.UtworzOkna();
        MainForm->show();
        QVERIFY(QTest::qWaitForWindowExposed(MainForm, 20000));
        QVERIFY(!MainForm->close());
        QCOMPARE(s.Wywolania(Dialogi::Rodzaj::Pytanie).size(), 1);
        QVERIFY(!MainForm->isVisible());
        MainForm->OtworzNaWezwanie(QString());
        QTRY_VERIFY_WITH_TIMEOUT(MainForm->isVisible(), 20000);
        QVERIFY(Aktywne(MainForm));
    }
};

int main(int argc, char* argv[])
{
    if (argc > 1 && std::strcmp(argv[1], "--pole") == 0)
        return PoleProgramu(argc, argv);

    Serwery serwery;
    char szablon[] = "/tmp/kalmiro-wayland-XXXXXX";
    if (!mkdtemp(szablon))
        return 1;
    const std::string folder = szablon;
    chmod(folder.c_str(), 0700);
    setenv("XDG_RUNTIME_DIR", folder.c_str(), 1);
    const auto [wayland, ipc] = serwery.Sway();
    const std::string szyna = folder + "/szyna";
    serwery.Uruchom({"dbus-daemon", "--session", "--nofork", "--nopidfile", "--address=unix:path=" + szyna});
    const bool gotowe = !wayland.empty() && CzekajNa([&] { return access(szyna.c_str(), F_OK) == 0; }, 60000);
    int wynik = 1;
    if (!gotowe) {
        std::fprintf(stderr, "sway or dbus-daemon did not start\n");
    } else {
        setenv("WAYLAND_DISPLAY", wayland.c_str(), 1);
        setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + szyna).c_str(), 1);
        setenv("QT_QPA_PLATFORM", "wayland", 1);
        unsetenv("DISPLAY");
        GniazdoSway = QString::fromStdString(ipc);
        QApplication aplikacja(argc, argv);
        TestWayland test;
        wynik = QTest::qExec(&test, argc, argv);
    }
    Wyjscie("rm -rf '" + folder + "'");
    return wynik;
}

#include "test_wayland.moc"
