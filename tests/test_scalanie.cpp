// SPDX-License-Identifier: GPL-3.0-or-later
// The calendar synchronisation's logic: rules as RRULEs and back, items as
// tasks, and the merge of the tasks here with the server's items.
#include "EngineUnit.h"
#include "PlikPrywatny.h"
#include "Scalanie.h"
#include "Wczytywanie.h"
#include "daty_pomoc.h"
#include "magazyn_pomoc.h"
#include "opis_pomoc.h"

#include <QTemporaryDir>
#include <QtTest>

Q_DECLARE_METATYPE(Powtarzanie)
Q_DECLARE_METATYPE(Zadanie)

namespace {

Zadanie Z(const std::string& uid, const std::string& temat, TDateTime czas, const std::string& regula = {},
          bool pokazane = false, const std::string& tresc = {})
{
    Zadanie z = Zad(temat, czas, regula, pokazane, tresc);
    z.Uid = uid;
    return z;
}

// The server's version of a task, as a pass takes it in.
WpisZadania Wpis(const Zadanie& z, const std::string& etag = "\"1\"")
{
    WpisZadania w;
    w.href = "/k/" + z.Uid + ".ics";
    w.etag = etag;
    w.ics = "ICS " + z.Uid;
    w.zadanie = z;
    return w;
}

// The item the server reports for a task, changed at `kiedy`.
ZmianaNaSerwerze Tam(const Zadanie& z, const std::string& etag = "\"2\"", TDateTime kiedy = 0)
{
    ZmianaNaSerwerze c;
    c.href = "/k/" + z.Uid + ".ics";
    c.etag = etag;
    c.ics = "ICS2 " + z.Uid;
    c.element = ElementZadania(z);
    if (kiedy != 0) {
        c.element.maZmiane = true;
        c.element.zmieniono = Rozloz(kiedy);
    }
    return c;
}

ZmianaNaSerwerze Usunieta(const std::string& uid)
{
    ZmianaNaSerwerze c;
    c.href = "/k/" + uid + ".ics";
    c.usunieta = true;
    return c;
}

Powtarzanie P(Powtarzanie::Czestosc c, int co = 1, std::string dni = {}, std::vector<int> dniMiesiaca = {},
              std::vector<int> pozycje = {})
{
    Powtarzanie p;
    p.czestosc = c;
    p.co = co;
    p.dni = std::move(dni);
    p.dniMiesiaca = std::move(dniMiesiaca);
    p.pozycje = std::move(pozycje);
    return p;
}

// The list here, each task described, in order.
QStringList Lista()
{
    QStringList l;
    for (const Zadanie& z : Zadania)
        l << OpisZadania(z);
    return l;
}

// The writes, each as "Z uid If-Match" or "U uid If-Match".
QStringList Wysylki(const WynikScalania& w)
{
    QStringList l;
    for (const Wysylka& ws : w.wysylki)
        l << QStringLiteral("%1 %2 %3")
                 .arg(ws.rodzaj == Wysylka::Zapis ? "Z" : "U", QString::fromStdString(ws.notatka ? ws.tekst : ws.uid),
                      QString::fromStdString(ws.etag));
    l.sort();
    return l;
}

// One pass against the store, applied as the program applies it.
WynikScalania Przebieg(StanSynchronizacji& s, std::vector<ZmianaNaSerwerze> zmiany, bool notatki = false,
                       bool czysc = true)
{
    WarunkiScalania w;
    w.teraz = Teraz();
    w.czysc = czysc;
    w.notatki = notatki;
    WynikScalania wynik = Scal(s, Zadania, ZadanieWEdycji, Notatki, std::move(zmiany), w);
    ZastosujTutaj(wynik);
    return wynik;
}

// Every write done, as the server would take it.
void Wyslane(StanSynchronizacji& s, const WynikScalania& w)
{
    int n = 0;
    for (const Wysylka& ws : w.wysylki)
        PoWysylce(s, ws, WynikWysylki::Zapisano, ws.href.empty() ? "/k/nowy" + std::to_string(n++) : ws.href, "\"w\"",
                  "ICS wyslane");
}

const TDateTime Teraz0 = Data(2009, 3, 30, 12, 0);

}  // namespace

class TestScalanie : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        WyczyscMagazyn();
        UstawTeraz(Teraz0);
    }
    void cleanupTestCase() { ZegarSystemowy(); }

    void powtarzanieReguly_data()
    {
        QTest::addColumn<QString>("regula");
        QTest::addColumn<TDateTime>("czas");
        QTest::addColumn<Powtarzanie>("rrule");
        QTest::addColumn<bool>("dokladne");
        QTest::newRow("jednorazowe") << "" << Data(2009, 3, 30) << Powtarzanie{} << false;
        QTest::newRow("D1") << "D1P0" << Data(2009, 3, 30) << P(Powtarzanie::Dziennie) << true;
        QTest::newRow("D14 z licznikiem") << "D14P3" << Data(2009, 3, 30) << P(Powtarzanie::Dziennie, 14) << true;
        QTest::newRow("E15") << "E51P0" << Data(2009, 3, 30) << P(Powtarzanie::Tygodniowo, 1, "15") << true;
        QTest::newRow("M3 15-ego") << "M3P1" << Data(2009, 1, 15) << P(Powtarzanie::Miesiecznie, 3) << true;
        QTest::newRow("M1 31-ego") << "M1P0" << Data(2009, 1, 31)
                                   << P(Powtarzanie::Miesiecznie, 1, {}, {28, 29, 30, 31}, {-1}) << false;
        QTest::newRow("M12 29 lutego") << "M12P0" << Data(2008, 2, 29)
                                       << P(Powtarzanie::Miesiecznie, 12, {}, {28, 29}, {-1}) << false;
        QTest::newRow("zła reguła") << "X5" << Data(2009, 3, 30) << Powtarzanie{} << false;
    }

    // A rule as the nearest RRULE, and whether that one says it exactly.
    void powtarzanieReguly()
    {
        QFETCH(QString, regula);
        QFETCH(TDateTime, czas);
        QFETCH(Powtarzanie, rrule);
        QFETCH(bool, dokladne);
        QVERIFY(PowtarzanieReguly(regula.toStdString(), czas) == rrule);
        QCOMPARE(PowtarzanieDokladne(regula.toStdString(), czas), dokladne);
    }

    void regulaPowtarzania_data()
    {
        QTest::addColumn<Powtarzanie>("rrule");
        QTest::addColumn<TDateTime>("czas");
        QTest::addColumn<QString>("wlasna");
        QTest::addColumn<QString>("regula");
        const TDateTime pon = Data(2009, 3, 30);
        QTest::newRow("brak") << Powtarzanie{} << pon << ""
                              << "";
        QTest::newRow("co 2 dni") << P(Powtarzanie::Dziennie, 2) << pon << ""
                                  << "D2P0";
        QTest::newRow("co tydzień") << P(Powtarzanie::Tygodniowo) << pon << ""
                                    << "D7P0";
        QTest::newRow("co 2 tygodnie") << P(Powtarzanie::Tygodniowo, 2) << pon << ""
                                       << "D14P0";
        QTest::newRow("wtorki i czwartki") << P(Powtarzanie::Tygodniowo, 1, "24") << pon << ""
                                           << "E24P0";
        QTest::newRow("co 2 tygodnie w pon. i pt.") << P(Powtarzanie::Tygodniowo, 2, "15") << pon << ""
                                                    << "E15P0";
        QTest::newRow("codziennie w dni robocze") << P(Powtarzanie::Dziennie, 1, "12345") << pon << ""
                                                  << "E12345P0";
        QTest::newRow("co rok") << P(Powtarzanie::Rocznie) << pon << ""
                                << "M12P0";
        QTest::newRow("co kwartał") << P(Powtarzanie::Miesiecznie, 3) << pon << ""
                                    << "M3P0";
        QTest::newRow("co godzinę") << P(Powtarzanie::Inna) << pon << ""
                                    << "";
        // Our own property gives the exact rule with its counter, while the
        // RRULE is the one we wrote for it.
        QTest::newRow("własna zgodna") << P(Powtarzanie::Miesiecznie, 1, {}, {28, 29, 30, 31}, {-1})
                                       << Data(2009, 1, 31) << "M1P4"
                                       << "M1P4";
        QTest::newRow("własna z licznikiem") << P(Powtarzanie::Dziennie, 7) << pon << "D7P25"
                                             << "D7P25";
        // Another program changed the RRULE: it wins, the counter stays.
        QTest::newRow("własna nieaktualna") << P(Powtarzanie::Dziennie, 2) << pon << "D7P3"
                                            << "D2P3";
        QTest::newRow("własna bez RRULE") << Powtarzanie{} << pon << "D7P3"
                                          << "";
    }

    void regulaPowtarzania()
    {
        QFETCH(Powtarzanie, rrule);
        QFETCH(TDateTime, czas);
        QFETCH(QString, wlasna);
        QFETCH(QString, regula);
        QCOMPARE(QString::fromStdString(RegulaPowtarzania(rrule, czas, wlasna.toStdString())), regula);
    }

    // An item of another program: a series in the past names its next
    // occurrence; a to-do without a time is no task; events only on import.
    void zadanieElementu()
    {
        ElementKalendarza e;
        e.rodzaj = ElementKalendarza::Todo;
        e.uid = "u";
        e.temat = "Dwie\nlinie";
        e.maTermin = true;
        e.termin = Rozloz(Data(2009, 3, 20, 9, 0));
        e.powtarzanie = P(Powtarzanie::Dziennie);
        auto z = ZadanieElementu(e, Teraz0);
        QVERIFY(z);
        QCOMPARE(OpisZadania(*z), QStringLiteral("Dwie linie|2009-3-31 9:00|D1P11||"));
        QCOMPARE(QString::fromStdString(z->Uid), QStringLiteral("u"));
        // Our own series keeps its time: each missed occurrence is reminded.
        e.regulaWlasna = "D1P2";
        QCOMPARE(OpisZadania(*ZadanieElementu(e, Teraz0)), QStringLiteral("Dwie linie|2009-3-20 9:00|D1P2||"));

        e.powtarzanie = {};
        e.regulaWlasna.clear();
        e.temat = "";
        e.pokazane = true;
        QCOMPARE(OpisZadania(*ZadanieElementu(e, Teraz0)), QStringLiteral("(bez tematu)|2009-3-20 9:00||pokazane|"));
        e.maTermin = false;
        QVERIFY(!ZadanieElementu(e, Teraz0));
        e.maTermin = true;
        e.rodzaj = ElementKalendarza::Wydarzenie;
        QVERIFY(!ZadanieElementu(e, Teraz0));
        QVERIFY(ZadanieElementu(e, Teraz0, true));
    }

    // New on either side: the tasks here get UIDs and go up; the server's
    // come here, but not a one-off a week past while the pruning is on.
    void nowe()
    {
        Zadania = {Zad("Tutaj", Data(2009, 4, 1, 10))};
        StanSynchronizacji s;
        const Zadanie tam = Z("t1", "Tam", Data(2009, 4, 2, 8));
        const Zadanie stare = Z("t2", "Stare", Data(2009, 3, 1, 8));
        WynikScalania w = Przebieg(s, {Tam(tam), Tam(stare)});
        QCOMPARE(Lista(), QStringList({"Tutaj|2009-4-1 10:00|||", "Tam|2009-4-2 8:00|||"}));
        QVERIFY(!Zadania[0].Uid.empty());
        QCOMPARE(Wysylki(w), QStringList{QStringLiteral("Z %1 ").arg(QString::fromStdString(Zadania[0].Uid))});
        QCOMPARE(s.zadania.at("t2").stan, WpisZadania::TylkoNaSerwerze);
        Wyslane(s, w);
        QVERIFY(Przebieg(s, {}).wysylki.empty());

        // Without the pruning it comes too, into the archive.
        StanSynchronizacji s2;
        Zadania.clear();
        Przebieg(s2, {Tam(stare)}, false, false);
        QCOMPARE(Lista(), QStringList{"Stare|2009-3-1 8:00|||"});
    }

    // A change on one side reaches the other; the server's version is what
    // a write changes (its address, ETag and text).
    void zmianaJednejStrony()
    {
        const Zadanie a = Z("a", "A", Data(2009, 4, 1, 10));
        const Zadanie b = Z("b", "B", Data(2009, 4, 2, 10));
        StanSynchronizacji s;
        s.zadania = {{"a", Wpis(a)}, {"b", Wpis(b)}};
        Zadania = {a, b};
        Zadania[0].Temat = "A zmienione";
        Zadanie b2 = b;
        b2.Czas = Data(2009, 3, 31, 10);
        WynikScalania w = Przebieg(s, {Tam(b2)});
        QCOMPARE(Lista(), QStringList({"B|2009-3-31 10:00|||", "A zmienione|2009-4-1 10:00|||"}));
        QCOMPARE(Wysylki(w), QStringList{"Z a \"1\""});
        QCOMPARE(QString::fromStdString(w.wysylki[0].ics), QStringLiteral("ICS a"));
        QCOMPARE(s.zadania.at("b").etag, std::string("\"2\""));
        QCOMPARE(s.zadania.at("b").ics, std::string("ICS2 b"));
    }

    void obieStrony_data()
    {
        QTest::addColumn<Zadanie>("tutaj");
        QTest::addColumn<Zadanie>("tam");
        QTest::addColumn<TDateTime>("zmianaTam");
        QTest::addColumn<QStringList>("lista");
        QTest::addColumn<int>("konflikty");
        const Zadanie baza = Z("x", "Wizyta", Data(2009, 4, 1, 10), {}, false, "opis");
        Zadanie temat = baza, czas = baza, temat2 = baza, tresc = baza;
        temat.Temat = "Wizyta u lekarza";
        czas.Czas = Data(2009, 4, 1, 10, 15);
        temat2.Temat = "Wizyta u dentysty";
        tresc.Tresc = "inny opis";
        const TDateTime pozniej = Data(2009, 3, 30, 13, 0), wczesniej = Data(2009, 3, 30, 11, 0);
        QTest::newRow("różne części") << temat << czas << pozniej
                                      << QStringList{"Wizyta u lekarza|2009-4-1 10:15|||opis"} << 0;
        QTest::newRow("te same zmiany") << temat << temat << pozniej
                                        << QStringList{"Wizyta u lekarza|2009-4-1 10:00|||opis"} << 0;
        // The later change wins; the other stays beside it, marked.
        QTest::newRow("tam później") << temat << temat2 << pozniej
                                     << QStringList{"Wizyta u dentysty|2009-4-1 10:00|||opis",
                                                    "Wizyta u lekarza (kopia z konfliktu)|2009-4-1 10:00|||opis"}
                                     << 1;
        QTest::newRow("tutaj później") << temat << temat2 << wczesniej
                                       << QStringList{"Wizyta u dentysty (kopia z konfliktu)|2009-4-1 10:00|||opis",
                                                      "Wizyta u lekarza|2009-4-1 10:00|||opis"}
                                       << 1;
        // The other side's parts merge into the winner; the copy is the
        // losing side as it was.
        Zadanie tematITresc = temat2;
        tematITresc.Tresc = "inny opis";
        QTest::newRow("spór i zgoda") << temat << tematITresc << pozniej
                                      << QStringList{"Wizyta u dentysty|2009-4-1 10:00|||inny opis",
                                                     "Wizyta u lekarza (kopia z konfliktu)|2009-4-1 10:00|||opis"}
                                      << 1;
        // A series both sides moved on stands at the later occurrence.
        const Zadanie seria = Z("x", "Lek", Data(2009, 3, 30, 8), "D1P3");
        Zadanie dalej = seria, jeszczeDalej = seria;
        dalej.Czas = Data(2009, 3, 31, 8);
        dalej.Okresowosc = "D1P4";
        jeszczeDalej.Czas = Data(2009, 4, 1, 8);
        jeszczeDalej.Okresowosc = "D1P5";
        QTest::newRow("seria") << dalej << jeszczeDalej << wczesniej << QStringList{"Lek|2009-4-1 8:00|D1P5||"} << 0;
        QTest::newRow("seria tutaj dalej")
            << jeszczeDalej << dalej << pozniej << QStringList{"Lek|2009-4-1 8:00|D1P5||"} << 0;
    }

    // Both sides changed one task since they last agreed.
    void obieStrony()
    {
        QFETCH(Zadanie, tutaj);
        QFETCH(Zadanie, tam);
        QFETCH(TDateTime, zmianaTam);
        QFETCH(QStringList, lista);
        QFETCH(int, konflikty);
        Zadanie baza = tutaj.Okresowosc.empty() ? Z("x", "Wizyta", Data(2009, 4, 1, 10), {}, false, "opis")
                                                : Z("x", "Lek", Data(2009, 3, 30, 8), "D1P3");
        StanSynchronizacji s;
        s.zadania = {{"x", Wpis(baza)}};
        Zadania = {tutaj};
        // The change here was seen at noon.
        QVERIFY(ZnaczZmianyTutaj(s, Zadania, nullptr, Teraz0));
        WynikScalania w = Przebieg(s, {Tam(tam, "\"2\"", zmianaTam)});
        QCOMPARE(Lista(), lista);
        QCOMPARE(w.konflikty, konflikty);
        // Whatever differs from the server's version goes up, over it.
        for (const Wysylka& ws : w.wysylki) {
            if (ws.uid == "x")
                QCOMPARE(ws.etag, std::string("\"2\""));
            else
                QVERIFY(ws.etag.empty());
        }
        Wyslane(s, w);
        QVERIFY(Przebieg(s, {}).wysylki.empty());
    }

    void usuniecia_data()
    {
        QTest::addColumn<bool>("usunieteTutaj");
        QTest::addColumn<int>("tam");  // 0 unchanged, 1 changed, 2 deleted
        QTest::addColumn<QStringList>("lista");
        QTest::addColumn<QStringList>("wysylki");
        QTest::newRow("tutaj, tam bez zmian") << true << 0 << QStringList{} << QStringList{"U a \"1\""};
        QTest::newRow("tutaj, tam zmienione") << true << 1 << QStringList{"A tam|2009-4-1 10:00|||"} << QStringList{};
        QTest::newRow("tam, tutaj bez zmian") << false << 2 << QStringList{} << QStringList{};
        QTest::newRow("obie strony") << true << 2 << QStringList{} << QStringList{};
    }

    // A deletion on one side of a task the other side changed keeps it.
    void usuniecia()
    {
        QFETCH(bool, usunieteTutaj);
        QFETCH(int, tam);
        QFETCH(QStringList, lista);
        QFETCH(QStringList, wysylki);
        const Zadanie a = Z("a", "A", Data(2009, 4, 1, 10));
        StanSynchronizacji s;
        s.zadania = {{"a", Wpis(a)}};
        if (!usunieteTutaj)
            Zadania = {a};
        Zadanie zmienione = a;
        zmienione.Temat = "A tam";
        std::vector<ZmianaNaSerwerze> z;
        if (tam == 1)
            z.push_back(Tam(zmienione));
        if (tam == 2)
            z.push_back(Usunieta("a"));
        WynikScalania w = Przebieg(s, z);
        QCOMPARE(Lista(), lista);
        QCOMPARE(Wysylki(w), wysylki);
    }

    // Deleted there while changed here: it stays and goes up again, new.
    void usunieteTamZmienioneTutaj()
    {
        const Zadanie a = Z("a", "A", Data(2009, 4, 1, 10));
        StanSynchronizacji s;
        s.zadania = {{"a", Wpis(a)}};
        Zadania = {a};
        Zadania[0].Temat = "A tutaj";
        WynikScalania w = Przebieg(s, {Usunieta("a")});
        QCOMPARE(Lista(), QStringList{"A tutaj|2009-4-1 10:00|||"});
        QCOMPARE(Wysylki(w), QStringList{"Z a "});
        QVERIFY(w.wysylki[0].href.empty());
    }

    // The pruning at start takes past one-off tasks from here only.
    void przycinanieNieUsuwaTam()
    {
        const Zadanie stare = Z("s", "Stare", Data(2009, 3, 20, 10));
        const Zadanie swieze = Z("n", "Świeże", Data(2009, 3, 29, 10));
        StanSynchronizacji s;
        s.zadania = {{"s", Wpis(stare)}, {"n", Wpis(swieze)}};
        WynikScalania w = Przebieg(s, {});
        QCOMPARE(Wysylki(w), QStringList{"U n \"1\""});
        QCOMPARE(s.zadania.at("s").stan, WpisZadania::TylkoNaSerwerze);
        // Moved into the future there, it comes back here.
        Zadanie przesuniete = stare;
        przesuniete.Czas = Data(2009, 4, 5, 10);
        Przebieg(s, {Tam(przesuniete)});
        QCOMPARE(Lista(), QStringList{"Stare|2009-4-5 10:00|||"});
    }

    // A file the Windows program rewrote has lost every UID: the tasks get
    // theirs back, the changed one by its subject, and nothing is doubled
    // on the server or deleted there.
    void plikBezUid()
    {
        const Zadanie a = Z("a", "Dentysta", Data(2009, 4, 1, 10));
        const Zadanie b = Z("b", "Urodziny", Data(2009, 4, 2, 10), "M12P0");
        const Zadanie c = Z("c", "Urodziny", Data(2009, 4, 3, 10));
        StanSynchronizacji s;
        s.zadania = {{"a", Wpis(a)}, {"b", Wpis(b)}, {"c", Wpis(c)}};
        Zadania = {a, b, c};
        Zadania[0].Czas = Data(2009, 4, 1, 11);
        for (Zadanie& z : Zadania)
            z.Uid.clear();
        WynikScalania w = Przebieg(s, {});
        QCOMPARE(QString::fromStdString(Zadania[0].Uid + Zadania[1].Uid + Zadania[2].Uid), QStringLiteral("abc"));
        QCOMPARE(Wysylki(w), QStringList{"Z a \"1\""});
    }

    // The first pass of a second computer holding the same tasks.
    void dopasowaniePierwszegoPrzebiegu()
    {
        const Zadanie a = Z("a", "Dentysta", Data(2009, 4, 1, 10));
        Zadania = {a};
        Zadania[0].Uid.clear();
        StanSynchronizacji s;
        WynikScalania w = Przebieg(s, {Tam(a, "\"1\"")});
        QCOMPARE(Lista(), QStringList{"Dentysta|2009-4-1 10:00|||"});
        QCOMPARE(Zadania[0].Uid, std::string("a"));
        QVERIFY(w.wysylki.empty());
    }

    // The task in the editor is out of the list: nothing of it is deleted
    // or changed; the server's change to it waits for the next pass.
    void zadanieWEdycji()
    {
        const Zadanie a = Z("a", "A", Data(2009, 4, 1, 10));
        StanSynchronizacji s;
        s.zadania = {{"a", Wpis(a)}};
        Zadanie kopia = a;
        ZadanieWEdycji = &kopia;
        Zadanie zmienione = a;
        zmienione.Temat = "A tam";
        WynikScalania w = Przebieg(s, {Tam(zmienione)});
        QVERIFY(w.wysylki.empty());
        QVERIFY(Zadania.empty());
        QCOMPARE(s.zalegle.size(), size_t(1));
        ZadanieWEdycji = nullptr;
        Zadania = {kopia};
        w = Przebieg(s, {});
        QCOMPARE(Lista(), QStringList{"A tam|2009-4-1 10:00|||"});
        QVERIFY(s.zalegle.empty());

        // One without a UID in the editor holds every deletion back.
        kopia.Uid.clear();
        ZadanieWEdycji = &kopia;
        Zadania.clear();
        QVERIFY(Przebieg(s, {}).wysylki.empty());
        ZadanieWEdycji = nullptr;
    }

    // An empty list since the start while the server holds many: the file
    // was lost; the tasks come back and nothing is deleted there. Emptied
    // during the run (the archive cleared), the deletions go there.
    void pustaLista()
    {
        StanSynchronizacji s;
        for (int i = 0; i < 8; ++i) {
            const Zadanie z = Z("u" + std::to_string(i), "T" + std::to_string(i), Data(2009, 4, 1 + i, 10));
            s.zadania.emplace(z.Uid, Wpis(z));
        }
        StanSynchronizacji s2 = s;
        WarunkiScalania w;
        w.teraz = Teraz();
        w.pustaOdStartu = true;
        WynikScalania wynik = Scal(s, Zadania, nullptr, Notatki, {}, w);
        QVERIFY(wynik.przywrocone);
        QVERIFY(wynik.wysylki.empty());
        QCOMPARE(wynik.nowe.size(), size_t(8));
        w.pustaOdStartu = false;
        wynik = Scal(s2, Zadania, nullptr, Notatki, {}, w);
        QVERIFY(!wynik.przywrocone);
        QCOMPARE(wynik.wysylki.size(), size_t(8));
    }

    // Notes have no identity here: matched by their text.
    void notatki()
    {
        StanSynchronizacji s;
        Notatki = {"Mleko", "Chleb"};
        WynikScalania w = Przebieg(s, {}, true);
        QCOMPARE(Wysylki(w), QStringList({"Z Chleb ", "Z Mleko "}));
        Wyslane(s, w);
        QVERIFY(Przebieg(s, {}, true).wysylki.empty());

        std::string uidChleba;
        for (const auto& [uid, n] : s.notatki)
            if (n.tekst == "Chleb")
                uidChleba = uid;
        // Changed there: in its place here. New there: at the end, unless
        // the same text was added here meanwhile.
        ZmianaNaSerwerze zmiana;
        zmiana.href = s.notatki.at(uidChleba).href;
        zmiana.element.rodzaj = ElementKalendarza::Dziennik;
        zmiana.element.uid = uidChleba;
        zmiana.element.temat = "Chleb razowy";
        ZmianaNaSerwerze nowa = zmiana;
        nowa.href = "/k/n1.ics";
        nowa.element.uid = "n1";
        nowa.element.temat = "Jajka";
        ZmianaNaSerwerze podwojna = nowa;
        podwojna.href = "/k/n2.ics";
        podwojna.element.uid = "n2";
        podwojna.element.temat = "Masło";
        Notatki = {"Mleko", "Chleb", "Masło"};
        w = Przebieg(s, {zmiana, nowa, podwojna}, true);
        QCOMPARE(Notatki, std::vector<std::string>({"Mleko", "Chleb razowy", "Masło", "Jajka"}));
        QVERIFY(w.wysylki.empty());

        // Deleted here goes there; deleted there goes here.
        Notatki = {"Chleb razowy", "Masło", "Jajka"};
        w = Przebieg(s, {Usunieta("n1")}, true);
        QCOMPARE(Notatki, std::vector<std::string>({"Chleb razowy", "Masło"}));
        QCOMPARE(Wysylki(w).size(), 1);
        QVERIFY(Wysylki(w)[0].startsWith(QStringLiteral("U ")));
    }

    // Tasks that come or change take their date place, in front of the
    // tasks with their own time; the others keep their order.
    // A write the server refuses is counted in a row per item: the first
    // refusal is fetched again at once, a second one is the caller's to
    // back off from. A write taken ends the row; a failure without an answer
    // neither counts nor ends it.
    void odmowyWRzedzie_data()
    {
        QTest::addColumn<QString>("wyniki");  // Z taken, O refused, B no answer
        QTest::addColumn<QList<int>>("odmowy");
        QTest::newRow("raz") << "O" << QList<int>{1};
        QTest::newRow("dwa razy") << "OO" << QList<int>{1, 2};
        QTest::newRow("przerwane zapisem") << "OZOO" << QList<int>{1, 0, 1, 2};
        QTest::newRow("bez odpowiedzi") << "OBO" << QList<int>{1, 0, 2};
    }
    void odmowyWRzedzie()
    {
        QFETCH(QString, wyniki);
        QFETCH(QList<int>, odmowy);
        for (const bool nowe : {true, false}) {
            StanSynchronizacji s;
            s.token = "t";
            Wysylka ws;
            ws.uid = "u1";
            ws.zadanie = Zad("A", Data(2009, 4, 1, 9));
            ws.zadanie.Uid = "u1";
            if (!nowe) {
                ws.href = "/k/u1.ics";
                ws.etag = "\"1\"";
            }
            Wysylka inna = ws;
            inna.uid = inna.zadanie.Uid = "u2";
            QList<int> wynik;
            for (const QChar c : wyniki) {
                const WynikWysylki r = c == u'Z'   ? WynikWysylki::Zapisano
                                       : c == u'O' ? WynikWysylki::Zmienione
                                                   : WynikWysylki::Blad;
                wynik << PoWysylce(s, ws, r, "/k/u1.ics", "\"2\"", "ICS");
                // Another item's refusals are its own.
                QCOMPARE(PoWysylce(s, inna, WynikWysylki::Zapisano, "/k/u2.ics", "\"2\"", "ICS"), 0);
            }
            QCOMPARE(wynik, odmowy);
            // A refusal asks for the item (or, for a new one, the whole list) again.
            if (wyniki.endsWith(u'O'))
                QVERIFY(nowe ? s.token.empty() : s.doPobrania.count("/k/u1.ics") == 1);
        }
    }

    void zastosujTutaj()
    {
        Zadania = {Z("a", "A", Data(2009, 4, 1, 10)), Z("b", "B", Data(2009, 4, 2, 10)),
                   Z("c", "C", Data(2009, 4, 3, 10))};
        WynikScalania w;
        Zadanie b = Zadania[1];
        b.Czas = Data(2009, 4, 3, 10);
        w.zmienione["b"] = b;
        w.nowe = {Z("d", "D", Data(2009, 4, 1, 10))};
        w.usuniete = {"a"};
        ZastosujTutaj(w);
        QCOMPARE(Lista(), QStringList({"D|2009-4-1 10:00|||", "B|2009-4-3 10:00|||", "C|2009-4-3 10:00|||"}));
    }

    // The UID is one more key of a task's section, written only for a task
    // that has one, read by both readers; the save's hook follows a write.
    void uidWPliku()
    {
        QTemporaryDir k;
        PlikDanych = (k.path() + "/dane.dat").toStdString();
        Zadania = {Z("abc-1", "A", Data(2009, 4, 1, 10)), Zad("B", Data(2009, 4, 2, 10))};
        int zapisy = 0;
        PoZapisieDanych = [&] { ++zapisy; };
        ZapiszDane();
        QCOMPARE(zapisy, 1);
        std::string tekst;
        QVERIFY(CzytajPlik(PlikDanych, tekst));
        QVERIFY(tekst.find("UID=abc-1\r\n") != std::string::npos);
        QCOMPARE(tekst.find("UID="), tekst.rfind("UID="));
        for (bool jednymPrzebiegiem : {true, false}) {
            JednymPrzebiegiem = jednymPrzebiegiem;
            Zadania.clear();
            WczytajDane();
            QCOMPARE(Zadania.size(), size_t(2));
            QCOMPARE(Zadania[0].Uid, std::string("abc-1"));
            QVERIFY(Zadania[1].Uid.empty());
        }
        JednymPrzebiegiem = true;
        ZapisWstrzymany = true;
        ZapiszDane();
        QCOMPARE(zapisy, 1);
        PoZapisieDanych = nullptr;
    }
};

QTEST_GUILESS_MAIN(TestScalanie)
#include "test_scalanie.moc"
