// SPDX-License-Identifier: GPL-3.0-or-later
// The program as a screen reader sees it: the real program on an Xvfb with openbox, a private session
// bus and the accessibility bus of at-spi2-core that the test starts itself, read over AT-SPI with
// python3-pyatspi (pomoc/czytnik.py), its clock faked to run on from 10:00 on Monday 30 March 2009.
#include "gui_fixture.h"
#include "serwery_pomoc.h"
#include "xdotool_pomoc.h"

#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

#include <functional>
#include <optional>
#include <sys/stat.h>

namespace {

// Debian's own Python, which has pyatspi; another python3 may come first on PATH.
const QString Python = QStringLiteral("/usr/bin/python3");
const QString Czytnik = QStringLiteral(KALMIRO_CZYTNIK);
const QString Program = QStringLiteral(KALMIRO_EXE);

QList<QJsonObject> Linie(const QByteArray& tekst)
{
    QList<QJsonObject> w;
    for (const QByteArray& l : tekst.split('\n'))
        if (const QJsonDocument d = QJsonDocument::fromJson(l); d.isObject())
            w << d.object();
    return w;
}

// One question to the reader; its answer, or nothing when it failed.
std::optional<QByteArray> Zapytaj(const QStringList& argumenty)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(Python, QStringList{Czytnik, Program} + argumenty);
    if (!p.waitForStarted(10000) || !Czekaj(p) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return std::nullopt;
    return p.readAllStandardOutput();
}

bool Akcja(const QString& rola, const QString& nazwa, const QString& akcja = QStringLiteral("Press"))
{
    return Zapytaj({QStringLiteral("akcja"), rola, nazwa, akcja}).has_value();
}

QString Tekst(const QString& rola, const QString& nazwa)
{
    const auto t = Zapytaj({QStringLiteral("tekst"), rola, nazwa});
    return t ? QJsonDocument::fromJson("[" + *t + "]").array().at(0).toString() : QString();
}

QString Opis(const QJsonObject& o)
{
    return o.value("rola").toString() + QStringLiteral(" '") + o.value("nazwa").toString() + QStringLiteral("' in '") +
           o.value("okno").toString() + QLatin1Char('\'');
}

// The program's events as a reader gets them, from before the program starts.
class Sluchacz {
public:
    QProcess p;
    QList<QJsonObject> zdarzenia;

    bool Uruchom()
    {
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p.start(Python, {Czytnik, Program, QStringLiteral("sluchaj")});
        QElapsedTimer t;
        t.start();
        while (p.waitForStarted(10000) && p.state() == QProcess::Running && t.elapsed() < 60000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
            p.waitForReadyRead(50);
            if (bufor.append(p.readAllStandardOutput()).contains("\"gotowe\""))
                return true;
        }
        return false;
    }
    void Czytaj()
    {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        p.waitForReadyRead(50);
        bufor += p.readAllStandardOutput();
        const qsizetype koniec = bufor.lastIndexOf('\n');
        if (koniec < 0)
            return;
        zdarzenia += Linie(bufor.left(koniec));
        bufor.remove(0, koniec + 1);
    }
    // The index of the first event from `od` on that meets `warunek`, or -1.
    int Czekaj(const std::function<bool(const QJsonObject&)>& warunek, int od = 0, int ms = 60000)
    {
        QElapsedTimer t;
        t.start();
        do {
            Czytaj();
            for (int i = od; i < zdarzenia.size(); ++i)
                if (warunek(zdarzenia[i]))
                    return i;
        } while (t.elapsed() < ms);
        return -1;
    }
    ~Sluchacz()
    {
        p.kill();
        p.waitForFinished(5000);
    }

private:
    QByteArray bufor;
};

std::function<bool(const QJsonObject&)> Fokus(const QString& rola, const QString& nazwa)
{
    return [rola, nazwa](const QJsonObject& o) {
        return o.value("typ").toString() == QLatin1String("focus:") && o.value("rola").toString() == rola &&
               (nazwa.isNull() || o.value("nazwa").toString() == nazwa);
    };
}

bool Ogloszenie(const QJsonObject& o)
{
    return o.value("typ").toString() == QLatin1String("object:state-changed:showing") &&
           o.value("szczegol").toInt() == 1 && o.value("rola").toString() == QLatin1String("notification");
}

// The program as the user starts it, its clock faked (libfaketime, the clock runs on).
class Uruchomiony {
public:
    QProcess p;

    bool Uruchom(const Srodowisko& s, const QStringList& argumenty = {})
    {
        if (!QFile::exists(QStringLiteral(KALMIRO_FAKETIME)))
            qFatal("no %s (package libfaketime)", KALMIRO_FAKETIME);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1"));
        env.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(KALMIRO_FAKETIME));
        env.insert(QStringLiteral("FAKETIME"), QStringLiteral("@2009-03-30 10:00:00"));
        // A faked clock would stamp a shared font cache with odd times.
        env.insert(QStringLiteral("XDG_CACHE_HOME"), s.katalog.path() + QStringLiteral("/cache"));
        p.setProcessEnvironment(env);
        p.start(Program, argumenty);
        return p.waitForStarted(10000);
    }
    ~Uruchomiony()
    {
        p.kill();
        p.waitForFinished(5000);
    }
};

// Another program the user types in: a text box of this test's own.
class Pole {
public:
    QLineEdit e;
    bool Uruchom()
    {
        e.setWindowTitle(QStringLiteral("Pole"));
        e.setGeometry(40, 60, 600, 80);
        e.show();
        return QTest::qWaitForWindowExposed(&e, 20000) && Xdotool({"windowactivate", QString::number(e.winId())}) &&
               CzekajNa(
                   [this] {
                       QCoreApplication::processEvents();
                       return e.isActiveWindow();
                   },
                   20000);
    }
};

QString Aktywne()
{
    return QString::fromStdString(Wyjscie("xdotool getactivewindow")).trimmed();
}

// Monday 30 March 2009: the faked clock starts at 10:00.
TDateTime Dzis(int godzina, int minuta, int sekunda = 0)
{
    return Data(2009, 3, 30, godzina, minuta, sekunda);
}

}  // namespace

class TestDostepnosc : public QObject {
    Q_OBJECT

    // Every window of one run, with all of them open at once.
    QList<QJsonObject> drzewo;

    QList<QJsonObject> W(const QString& okno) const
    {
        QList<QJsonObject> w;
        for (const QJsonObject& o : drzewo)
            if (o.value("okno").toString() == okno)
                w << o;
        return w;
    }

private slots:
    void initTestCase()
    {
        Srodowisko s(Dzis(10, 0));
        s.ZapiszPlik({Zad("Poranna kawa", Dzis(8, 0), {}, true), Zad("Spotkanie", Dzis(10, 0, 5), {}, false, "Sala 2"),
                      Zad("Trening", Dzis(16, 30)), Zad("Basen", Data(2009, 3, 31, 7, 0), "D1P1"),
                      Zad("Urodziny", Data(2009, 4, 5, 0, 0))},
                     {"Kupić mleko"});
        Sluchacz sluchacz;
        QVERIFY(sluchacz.Uruchom());
        Uruchomiony program;
        QVERIFY(program.Uruchom(s));
        QVERIFY(sluchacz.Czekaj(Ogloszenie) >= 0);
        // Every window the user can open, as a reader's user opens them.
        for (const char* przycisk : {"Zarządzanie zadaniami", "Kalendarz", "BugForm", "Opcje", "Dodaj zadanie"})
            QVERIFY2(Akcja(QStringLiteral("push button"), QString::fromUtf8(przycisk)), przycisk);
        QVERIFY(Akcja(QStringLiteral("check box"), QStringLiteral("Okresowość: "), QStringLiteral("Toggle")));
        const auto t = Zapytaj({QStringLiteral("drzewo")});
        QVERIFY(t);
        drzewo = Linie(*t);
        QVERIFY(!drzewo.isEmpty());
    }

    // Each window has a name and the role of a window; a reminder is a
    // notification, which a reader speaks as it appears.
    void okna()
    {
        QMap<QString, QString> okna;
        for (const QJsonObject& o : drzewo)
            if (o.value("rolaRodzica").toString() == QLatin1String("application"))
                okna.insert(o.value("nazwa").toString(), o.value("rola").toString());
        const QMap<QString, QString> oczekiwane = {{"Kalmiro 2.0", "frame"},
                                                   {"Nowe zadanie:", "dialog"},
                                                   {"Przypomnienie o zadaniu:", "notification"},
                                                   {"BugForm", "frame"},
                                                   {"Kalmiro 2.0 - Opcje", "dialog"}};
        QCOMPARE(okna, oczekiwane);
    }

    // Every control the keyboard reaches says what it is: a name or a label
    // of its own, not its current item, a sign or a number; a button that
    // shows a picture says it in words.
    void kazdaKontrolkaNazwana()
    {
        const QStringList zawartosc = {"table cell", "list item", "table column header", "table row header"};
        QStringList bez;
        for (const QJsonObject& o : drzewo) {
            const QString rola = o.value("rola").toString(), nazwa = o.value("nazwa").toString();
            // Cells and items are named by what they hold; a list's popup by its list.
            if (zawartosc.contains(rola) || o.value("rolaRodzica").toString() == QLatin1String("combo box"))
                continue;
            const bool slowo = nazwa.contains(QRegularExpression(QStringLiteral("\\p{L}")));
            const bool etykieta = !o.value("etykiety").toArray().isEmpty();
            // A button may show a number (the calendar's year), not a sign or nothing.
            const bool znak = !nazwa.contains(QRegularExpression(QStringLiteral("[\\p{L}\\p{N}]")));
            if ((o.value("fokus").toBool() && !slowo && !etykieta) || (rola == QLatin1String("push button") && znak))
                bez << Opis(o);
        }
        QVERIFY2(bez.isEmpty(), qPrintable(bez.join(QStringLiteral("; "))));
    }

    void kontrolki_data()
    {
        QTest::addColumn<QString>("okno");
        QTest::addColumn<QString>("rola");
        QTest::addColumn<QString>("nazwa");
        QTest::addColumn<QString>("etykieta");
        QTest::addColumn<QString>("rodzic");
        const QString glowne = "Kalmiro 2.0", edytor = "Nowe zadanie:", opcje = "Kalmiro 2.0 - Opcje",
                      przypomnienie = "Przypomnienie o zadaniu:";
        QTest::newRow("wiersz dziś") << glowne << "link"
                                     << "16:30 Trening" << QString() << QString();
        QTest::newRow("plus notatek") << glowne << "push button"
                                      << "Dodaj notatkę" << QString() << QString();
        QTest::newRow("minus notatek") << glowne << "push button"
                                       << "Usuń notatkę" << QString() << QString();
        QTest::newRow("przycisk kalendarza") << glowne << "push button"
                                             << "Kalendarz" << QString() << QString();
        QTest::newRow("poprzedni miesiąc") << glowne << "push button"
                                           << "Poprzedni miesiąc" << QString() << QString();
        QTest::newRow("siatka notatek") << glowne << "table"
                                        << "Notatki" << QString() << QString();
        QTest::newRow("kolumna przyszłych") << glowne << "table column header"
                                            << "Temat zadania" << QString() << "Wszystkie przyszłe zadania";
        QTest::newRow("kolumna okresowych") << glowne << "table column header"
                                            << "Okresowość" << QString() << "Zadania okresowe";
        QTest::newRow("kolumna archiwum") << glowne << "table column header"
                                          << "Data" << QString() << "Archiwum";
        QTest::newRow("temat") << edytor << "text" << QString() << "Temat:" << QString();
        QTest::newRow("data") << edytor << "spin button"
                              << "Data"
                              << "Czas:" << QString();
        QTest::newRow("godzina") << edytor << "spin button"
                                 << "Godzina" << QString() << QString();
        QTest::newRow("treść") << edytor << "text"
                               << "Treść" << QString() << QString();
        QTest::newRow("szybki wybór") << edytor << "combo box" << QString() << "Jak często" << QString();
        QTest::newRow("jednostka") << edytor << "combo box" << QString() << "Jednostka" << QString();
        QTest::newRow("liczba") << edytor << "text"
                                << "Co ile" << QString() << QString();
        QTest::newRow("strzałki liczby") << edytor << "spin button"
                                         << "Co ile" << QString() << QString();
        QTest::newRow("strzałka w górę") << edytor << "push button"
                                         << "Więcej" << QString() << QString();
        QTest::newRow("informacje o programie") << opcje << "filler"
                                                << "Informacje o programie" << QString() << QString();
        QTest::newRow("adres poczty") << opcje << "link" << QString() << "E-mail:" << QString();
        QTest::newRow("strona") << opcje << "link" << QString() << "WWW:" << QString();
        QTest::newRow("wpłata") << opcje << "link"
                                << "Kliknij tutaj!" << QString() << QString();
        QTest::newRow("temat przypomnienia") << przypomnienie << "label"
                                             << "Spotkanie"
                                             << "Temat:" << QString();
        QTest::newRow("treść przypomnienia") << przypomnienie << "label"
                                             << "Sala 2"
                                             << "Treść:" << QString();
        QTest::newRow("odłożenie") << przypomnienie << "combo box" << QString() << "Odłóż zadanie" << QString();
    }

    void kontrolki()
    {
        QFETCH(QString, okno);
        QFETCH(QString, rola);
        QFETCH(QString, nazwa);
        QFETCH(QString, etykieta);
        QFETCH(QString, rodzic);
        for (const QJsonObject& o : W(okno)) {
            if (o.value("rola").toString() != rola || (!nazwa.isNull() && o.value("nazwa").toString() != nazwa) ||
                (!rodzic.isNull() && o.value("rodzic").toString() != rodzic))
                continue;
            if (etykieta.isNull() || o.value("etykiety").toArray().contains(etykieta))
                return;
        }
        QStringList w;
        for (const QJsonObject& o : W(okno))
            if (o.value("rola").toString() == rola)
                w << o.value("nazwa").toString();
        QFAIL(qPrintable(QStringLiteral("not in the window; its %1s: %2").arg(rola, w.join(QStringLiteral(", ")))));
    }

    void przypomnienie_data()
    {
        QTest::addColumn<bool>("wInnymProgramie");
        QTest::newRow("użytkownik w innym programie") << true;
        QTest::newRow("użytkownik na wierszu dziś") << false;
    }

    // A task falls due: the reader announces the reminder with its subject
    // and time, and the keyboard stays where the user is. In another program
    // the reader hears nothing of a focus here; on a today row, of that row
    // at most, and before the announcement, which it would cut off.
    void przypomnienie()
    {
        QFETCH(bool, wInnymProgramie);
        Srodowisko s(Dzis(10, 0));
        const TDateTime termin = Dzis(10, 0, wInnymProgramie ? 5 : 15);
        s.ZapiszPlik({Zad("Poranna kawa", Dzis(8, 0), {}, true), Zad("Telefon", termin, {}, false, "Numer w notesie"),
                      Zad("Trening", Dzis(16, 30))});
        Pole pole;
        if (wInnymProgramie)
            QVERIFY(pole.Uruchom());
        Sluchacz sluchacz;
        QVERIFY(sluchacz.Uruchom());
        Uruchomiony program;
        // In the other program's case it starts as from the logon, hidden.
        QVERIFY(program.Uruchom(s, wInnymProgramie ? QStringList{QStringLiteral("h")} : QStringList{}));
        int przed = -1;
        if (!wInnymProgramie) {
            // The main window comes up on its first row; the user goes to the next.
            QVERIFY(sluchacz.Czekaj(Fokus("link", "08:00 Poranna kawa")) >= 0);
            QVERIFY(Xdotool({"key", "Tab"}));
            przed = sluchacz.Czekaj(Fokus("link", "10:00 Telefon"));
            QVERIFY(przed >= 0);
        }
        const QString aktywne = Aktywne();

        const int i = sluchacz.Czekaj(Ogloszenie);
        QVERIFY(i >= 0);
        QVERIFY2(i > przed, "the machine was too slow to tell");
        const QString czas = Q(FormatujKrotkaDate(termin) + "   " + FormatujDlugiCzas(termin));
        QCOMPARE(sluchacz.zdarzenia[i].value("nazwa").toString(), QStringLiteral("Przypomnienie o zadaniu:"));
        QCOMPARE(sluchacz.zdarzenia[i].value("opis").toString(),
                 QStringLiteral("Temat: Telefon, Czas: ") + czas + QStringLiteral(", Treść: Numer w notesie"));

        // The clock two seconds on: all of the reminder's tick has been told by then.
        const QString pozniej = Q(FormatujDlugiCzas(DodajSekundy(termin, 2)));
        const int koniec = sluchacz.Czekaj(
            [&pozniej](const QJsonObject& o) {
                return o.value("typ").toString() == QLatin1String("object:property-change:accessible-name") &&
                       o.value("rola").toString() == QLatin1String("label") && o.value("nazwa").toString() == pozniej;
            },
            i);
        QVERIFY(koniec > i);
        QCOMPARE(Aktywne(), aktywne);
        QStringList fokusy;
        int ostatniFokus = -1, ostatnieOgloszenie = -1;
        for (int k = przed + 1; k < koniec; ++k) {
            const QJsonObject& z = sluchacz.zdarzenia[k];
            if (z.value("typ").toString() == QLatin1String("focus:")) {
                fokusy << Opis(z);
                ostatniFokus = k;
            }
            if (Ogloszenie(z))
                ostatnieOgloszenie = k;
        }
        if (wInnymProgramie) {
            QVERIFY2(fokusy.isEmpty(), qPrintable(fokusy.join(QStringLiteral("; "))));
            QVERIFY(Xdotool({"type", "--delay", "40", "ala"}));
            QTRY_COMPARE_WITH_TIMEOUT(pole.e.text(), QStringLiteral("ala"), 20000);
        } else {
            // The rows are made anew; the focus is back on the same row.
            for (const QString& f : fokusy)
                QCOMPARE(f, QStringLiteral("link '10:00 Telefon' in ''"));
            QVERIFY(ostatniFokus < ostatnieOgloszenie);
            QVERIFY(Xdotool({"key", "Tab"}));
            QVERIFY(sluchacz.Czekaj(Fokus("link", "16:30 Trening"), koniec) >= 0);
        }
    }

    // Without a mouse: Tab to a today row, Enter edits its task; Tab on to a
    // grid, Down and Enter edit the task of that row. The reader hears the
    // focus only where it is.
    void klawiatura()
    {
        Srodowisko s(Dzis(10, 0));
        s.ZapiszPlik({Zad("Poranna kawa", Dzis(8, 0), {}, true), Zad("Spotkanie", Dzis(14, 0)),
                      Zad("Trening", Dzis(16, 30)), Zad("Urodziny", Data(2009, 4, 5, 0, 0))});
        Sluchacz sluchacz;
        QVERIFY(sluchacz.Uruchom());
        Uruchomiony program;
        QVERIFY(program.Uruchom(s));
        QVERIFY(sluchacz.Czekaj(Fokus("link", "08:00 Poranna kawa")) >= 0);
        QVERIFY(Xdotool({"key", "Tab"}));
        QVERIFY(sluchacz.Czekaj(Fokus("link", "14:00 Spotkanie")) >= 0);
        QVERIFY(Xdotool({"key", "Return"}));
        QVERIFY(sluchacz.Czekaj(Fokus("text", "Temat:")) >= 0);
        QCOMPARE(Tekst(QStringLiteral("text"), QStringLiteral("Temat:")), QStringLiteral("Spotkanie"));
        QVERIFY(Akcja(QStringLiteral("push button"), QStringLiteral("Odrzuć")));
        // Back on the row it came from.
        int od = sluchacz.Czekaj(Fokus("link", "14:00 Spotkanie"), sluchacz.zdarzenia.size());
        QVERIFY(od >= 0);

        QVERIFY(Akcja(QStringLiteral("push button"), QStringLiteral("Zarządzanie zadaniami")));
        int siatka = -1;
        for (int n = 0; n < 40 && siatka < 0; ++n) {
            QVERIFY(Xdotool({"key", "Tab"}));
            siatka = sluchacz.Czekaj(Fokus("table", "Wszystkie przyszłe zadania"), od + 1, 2000);
        }
        QVERIFY(siatka >= 0);
        // The row the commands act on, after the grid itself.
        QVERIFY(sluchacz.Czekaj(Fokus("table cell", Q("  " + FormatujDomyslnie(Dzis(14, 0)))), siatka) >= 0);
        QVERIFY(Xdotool({"key", "Down"}));
        QVERIFY(sluchacz.Czekaj(Fokus("table cell", Q("  " + FormatujDomyslnie(Dzis(16, 30)))), siatka) >= 0);
        QVERIFY(Xdotool({"key", "Return"}));
        const int edytor = sluchacz.Czekaj(Fokus("text", "Temat:"), siatka);
        QVERIFY(edytor >= 0);
        QCOMPARE(Tekst(QStringLiteral("text"), QStringLiteral("Temat:")), QStringLiteral("Trening"));
        QVERIFY(Akcja(QStringLiteral("push button"), QStringLiteral("Odrzuć")));
        const int powrot = sluchacz.Czekaj(Fokus("table", "Wszystkie przyszłe zadania"), edytor);
        QVERIFY(powrot >= 0);
        QVERIFY(sluchacz.Czekaj(Fokus("table cell", Q("  " + FormatujDomyslnie(Dzis(16, 30)))), powrot) >= 0);

        // Every cell the reader heard of is one of the grid the user is in.
        for (int k = 0; k < sluchacz.zdarzenia.size(); ++k) {
            const QJsonObject& z = sluchacz.zdarzenia[k];
            if (z.value("typ").toString() == QLatin1String("focus:") &&
                z.value("rola").toString() == QLatin1String("table cell"))
                QVERIFY2(k > siatka && z.value("rodzic").toString() == QStringLiteral("Wszystkie przyszłe zadania"),
                         qPrintable(Opis(z)));
        }
    }
};

int main(int argc, char* argv[])
{
    Serwery serwery;
    char szablon[] = "/tmp/kalmiro-dostepnosc-XXXXXX";
    if (!mkdtemp(szablon))
        return 1;
    const std::string folder = szablon;
    chmod(folder.c_str(), 0700);
    // The accessibility bus lives in the runtime folder.
    setenv("XDG_RUNTIME_DIR", folder.c_str(), 1);
    int wynik = 1;
    const bool ekran = serwery.EkranX();
    const std::string szyna = folder + "/szyna";
    if (ekran) {
        unsetenv("AT_SPI_BUS_ADDRESS");
        serwery.Uruchom({"dbus-daemon", "--session", "--nofork", "--nopidfile", "--address=unix:path=" + szyna});
    }
    const bool gotowe = ekran && serwery.Openbox() && CzekajNa([&] { return access(szyna.c_str(), F_OK) == 0; }, 60000);
    if (!gotowe) {
        std::fprintf(stderr, "Xvfb, openbox or dbus-daemon did not start\n");
    } else {
        setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + szyna).c_str(), 1);
        // The accessibility bus, found by the program and the reader through the session bus.
        serwery.Uruchom({"/usr/libexec/at-spi-bus-launcher", "--launch-immediately"});
        if (!CzekajNa(
                [] {
                    return Wyjscie("dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus "
                                   "org.a11y.Bus.GetAddress")
                               .find("unix:") != std::string::npos;
                },
                60000)) {
            std::fprintf(stderr, "at-spi-bus-launcher did not start\n");
        } else {
            QApplication aplikacja(argc, argv);
            TestDostepnosc test;
            wynik = QTest::qExec(&test, argc, argv);
        }
    }
    Wyjscie("rm -rf '" + folder + "'");
    return wynik;
}

#include "test_dostepnosc.moc"
