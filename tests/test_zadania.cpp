// SPDX-License-Identifier: GPL-3.0-or-later
// The task list: date order, tie rules, archive clearing and the waiting list.
#include "EngineUnit.h"
#include "daty_pomoc.h"
#include "magazyn_pomoc.h"

#include <QtTest>

namespace {

// Checks the global task list Zadania: where new tasks are inserted, how one moves after its time
// changes, what archive clearing removes or reschedules, and which tasks count as waiting. Tests
// fill Zadania through dodaj or directly, call one list operation, then compare the subjects
// joined in list order. Zadania, OstatniIndeks, Oczekujace and the clock are shared by all tests,
// so init resets the list, the index and the clock before each run.
const TDateTime JednaMs = 1.0 / MsNaDobe;
// TDateTime counts in days, so a second is one part in 86400.
const TDateTime Sekunda = 1.0 / 86400;

// Subjects in list order, joined, so a failure shows the whole list.
QString kolejnosc()
{
    QStringList t;
    for (const Zadanie& z : Zadania)
        t << QString::fromStdString(z.Temat);
    return t.join(',');
}

// Oczekujace holds positions in Zadania as text, not subjects, so the expected strings here look
// like "0,2,3".
QString listaOczekujacych()
{
    QStringList t;
    for (const std::string& s : Oczekujace)
        t << QString::fromStdString(s);
    return t.join(',');
}

void dodaj(const char* temat, TDateTime czas, const char* regula = "", bool pokazane = false)
{
    DodajZadanie(temat, czas, "", regula, pokazane);
}

}  // namespace

class TestZadania : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        WyczyscMagazyn();
        // No valid position, so a later 0 proves that the insertion itself wrote the index.
        OstatniIndeks = -5;
        // A fixed noon makes the archive thresholds and the day boundary below exact.
        UstawTeraz(Data(2009, 3, 30, 12, 0, 0));
    }
    void cleanupTestCase() { ZegarSystemowy(); }

    void dodawanieWKolejnosciDat()
    {
        dodaj("b", Data(2009, 3, 30, 10));
        QCOMPARE(OstatniIndeks, 0);
        dodaj("d", Data(2009, 3, 31));
        QCOMPARE(OstatniIndeks, 1);
        dodaj("a", Data(2009, 3, 29));
        QCOMPARE(OstatniIndeks, 0);
        dodaj("c", Data(2009, 3, 30, 11));
        // Only a and b are earlier than 11:00, so c lands at position 2, ahead of d.
        QCOMPARE(OstatniIndeks, 2);
        QCOMPARE(kolejnosc(), QString("a,b,c,d"));
        const Zadanie& z = Zadania[2];
        QCOMPARE(z.Czas, Data(2009, 3, 30, 11));
    }

    void rownyCzasStajeZPrzodu()
    {
        dodaj("stare", Data(2009, 3, 30, 10));
        dodaj("nowe", Data(2009, 3, 30, 10));
        // A new task goes before those of equal time, not after them.
        QCOMPARE(kolejnosc(), QString("nowe,stare"));
        QCOMPARE(OstatniIndeks, 0);
        // Less than a millisecond apart counts as equal: in front again.
        dodaj("prawie", Data(2009, 3, 30, 10) + 0.5 * JednaMs);
        QCOMPARE(kolejnosc(), QString("prawie,nowe,stare"));
        // Two milliseconds later is later.
        dodaj("pozniej", Data(2009, 3, 30, 10) + 2 * JednaMs);
        QCOMPARE(kolejnosc(), QString("prawie,nowe,stare,pozniej"));
        QCOMPARE(OstatniIndeks, 3);
    }

    void usuwanie()
    {
        dodaj("a", Data(2009, 1, 1));
        dodaj("b", Data(2009, 1, 2));
        dodaj("c", Data(2009, 1, 3));
        UsunZadanie(1);
        QCOMPARE(kolejnosc(), QString("a,c"));
        UsunZadanie(5);  // outside the list: nothing happens
        UsunZadanie(-1);
        QCOMPARE(kolejnosc(), QString("a,c"));
    }

    // A moved task passes only tasks strictly beyond its new time. So the last one set to 9:00
    // stops behind the existing 9:00, whereas a newly added one would go in front of it.
    void przesuwanie_data()
    {
        // Tasks at the given hours; task k gets the new hour, then PrzesunZadanie(k).
        QTest::addColumn<QList<int>>("godziny");
        QTest::addColumn<int>("k");
        QTest::addColumn<int>("nowa");
        QTest::addColumn<QString>("wynik");
        QTest::newRow("first to 10:00 stays in front of the 10:00s") << QList<int>{9, 10, 10} << 0 << 10 << "t0,t1,t2";
        QTest::newRow("first to 11:00 goes last") << QList<int>{9, 10, 10} << 0 << 11 << "t1,t2,t0";
        QTest::newRow("last to 9:00 behind the 9:00") << QList<int>{9, 10, 11} << 2 << 9 << "t0,t2,t1";
        QTest::newRow("middle later") << QList<int>{9, 10, 11, 12} << 1 << 13 << "t0,t2,t3,t1";
        QTest::newRow("middle earlier") << QList<int>{9, 10, 11, 12} << 2 << 8 << "t2,t0,t1,t3";
        QTest::newRow("middle to its neighbour's time stays") << QList<int>{9, 10, 11} << 1 << 11 << "t0,t1,t2";
        QTest::newRow("only task") << QList<int>{9} << 0 << 15 << "t0";
    }
    void przesuwanie()
    {
        QFETCH(QList<int>, godziny);
        QFETCH(int, k);
        QFETCH(int, nowa);
        QFETCH(QString, wynik);
        // Filled directly, because DodajZadanie would put t2 before t1 when both are at 10:00.
        for (int i = 0; i < godziny.size(); ++i)
            Zadania.push_back(Zadanie{"t" + std::to_string(i), Data(2009, 3, 30, godziny[i]), "", "", false});
        // A marker value: moving a task must leave OstatniIndeks alone, unlike adding one.
        OstatniIndeks = 42;
        // The new time is written in place first, so the list may be out of order until
        // PrzesunZadanie puts entry k right.
        Zadania[static_cast<std::size_t>(k)].Czas = Data(2009, 3, 30, nowa);
        PrzesunZadanie(k);
        QCOMPARE(kolejnosc(), wynik);
        QCOMPARE(OstatniIndeks, 42);
        for (std::size_t i = 1; i < Zadania.size(); ++i)
            QVERIFY(PorownajMs(Zadania[i - 1].Czas, Zadania[i].Czas) <= 0);
    }

    void archiwumTeraz()
    {
        const TDateTime teraz = Teraz();
        dodaj("dawno", Data(2009, 1, 1), "", true);
        dodaj("okresowe", Data(2009, 1, 2), "D1P0", true);
        dodaj("teraz", teraz);
        dodaj("prawie", teraz + 0.5 * JednaMs);
        dodaj("za sekunde", teraz + Sekunda);
        dodaj("jutro", Data(2009, 3, 31));
        // With false the threshold is the current time. "teraz" is exactly on it and "prawie",
        // half a millisecond later, compares as equal, so both go; a full second later stays.
        CzyscArchiwum(false);
        // A recurring task is not in the archive and is left to the scheduler.
        QCOMPARE(kolejnosc(), QString("okresowe,za sekunde,jutro"));
        QCOMPARE(Zadania[0].Okresowosc, std::string("D1P0"));
        QCOMPARE(Zadania[0].Czas, Data(2009, 1, 2));
    }

    void archiwumTydzien()
    {
        const TDateTime teraz = Teraz();
        dodaj("7 dni i sekunda", teraz - 7 - Sekunda);
        dodaj("7 dni", teraz - 7);
        dodaj("6 dni 23 godziny", teraz - 7 + 1.0 / 24);
        dodaj("wczoraj", teraz - 1);
        // With true the threshold is seven days back, 23 March 12:00. A task exactly on it goes,
        // one an hour later stays.
        CzyscArchiwum(true);
        QCOMPARE(kolejnosc(), QString("6 dni 23 godziny,wczoraj"));
    }

    void archiwumTydzienPrzesuwaOkresowe()
    {
        // Recurring tasks a week or more behind move on to their first
        // occurrence after the threshold instead of being lost.
        const TDateTime teraz = Teraz();  // Monday 30 March 2009 12:00
        dodaj("codziennie", Data(2009, 3, 1, 12), "D1P4", true);
        dodaj("co tydzien", teraz - 7 - Sekunda, "D7P2");
        dodaj("srody", Data(2009, 2, 4, 9), "E3P0");
        dodaj("za tydzien od progu", teraz - 7 + 1.0 / 24, "D1P0");
        dodaj("jutro", Data(2009, 3, 31, 12));
        CzyscArchiwum(true);
        QCOMPARE(kolejnosc(), QString("za tydzien od progu,codziennie,srody,co tydzien,jutro"));
        // The threshold is 23 March 12:00; an occurrence exactly on it is past too.
        QCOMPARE(Zadania[1].Czas, Data(2009, 3, 24, 12));
        // From 1 March 12:00 the first daily occurrence after the threshold is 24 March, 23 steps
        // on, and the number after P grows by the steps taken: 4 + 23 = 27.
        QCOMPARE(Zadania[1].Okresowosc, std::string("D1P27"));
        // The new occurrence has not been shown yet, so the flag set above is cleared.
        QCOMPARE(Zadania[1].Pokazane, false);
        QCOMPARE(Zadania[2].Czas, Data(2009, 3, 25, 9));
        QCOMPARE(Zadania[3].Czas, teraz - Sekunda);
        // One step of seven days is enough here, so P goes from 2 to 3.
        QCOMPARE(Zadania[3].Okresowosc, std::string("D7P3"));
        for (std::size_t i = 1; i < Zadania.size(); ++i)
            QVERIFY(PorownajMs(Zadania[i - 1].Czas, Zadania[i].Czas) <= 0);
    }

    void archiwumDuzeZachowujeKolejnosc()
    {
        // Interleaved old and new tasks, also an unsorted tail as a hand-edited file may hold.
        for (int i = 0; i < 2000; ++i)
            Zadania.push_back(Zadanie{std::to_string(i), i % 2 ? Data(2010, 1, 1) : Data(2000, 1, 1), "", "", false});
        // This old task stands behind one from 2010, so clearing can't stop at the first task that
        // is still ahead.
        Zadania.push_back(Zadanie{"x", Data(2001, 1, 1), "", "", false});
        CzyscArchiwum(false);
        QCOMPARE(Zadania.size(), std::size_t(1000));
        // Even numbers and "x" are old and go, so survivor i carries the odd number 2i + 1:
        // position 3 holds "7".
        for (std::size_t i = 0; i < Zadania.size(); ++i)
            QCOMPARE(Zadania[i].Temat, std::to_string(2 * i + 1));
        CzyscArchiwum(false);  // empty list and nothing to do are fine
        Zadania.clear();
        CzyscArchiwum(true);
        QVERIFY(Zadania.empty());
    }

    void oczekujace()
    {
        dodaj("wczoraj", Data(2009, 3, 29, 9));
        dodaj("wczoraj pokazane", Data(2009, 3, 29, 10), "", true);
        dodaj("rano", Data(2009, 3, 30, 0, 0, 0));
        dodaj("wieczor", Data(2009, 3, 30, 23, 59));
        dodaj("jutro o polnocy", Data(2009, 3, 31));
        dodaj("za tydzien", Data(2009, 4, 6));
        ZbierzOczekujace();
        // Waiting means not yet shown and due by the end of today. Position 3 counts although
        // 23:59 is still ahead of noon, 1 was already shown, and 4 belongs to the next day.
        QCOMPARE(listaOczekujacych(), QString("0,2,3"));
        // Rebuilt from scratch, not appended to.
        ZbierzOczekujace();
        QCOMPARE(listaOczekujacych(), QString("0,2,3"));
        // Midnight starts the new day, so position 4 joins; the earlier ones remain because they
        // are still not marked as shown.
        UstawTeraz(Data(2009, 3, 31, 0, 0, 0));
        ZbierzOczekujace();
        QCOMPARE(listaOczekujacych(), QString("0,2,3,4"));
        Zadania.clear();
        ZbierzOczekujace();
        QVERIFY(Oczekujace.empty());
    }
};

// No application object is created; these tests call the list functions directly and need no event
// loop.
QTEST_APPLESS_MAIN(TestZadania)
#include "test_zadania.moc"
