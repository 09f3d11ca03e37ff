// SPDX-License-Identifier: GPL-3.0-or-later
// Date-time rules, month arithmetic and recurrence rules.
#include "EngineUnit.h"
#include "daty_pomoc.h"
#include "magazyn_pomoc.h"

#include <QtTest>

#include <random>

namespace {

// Checks the calendar arithmetic on day-number dates and the recurrence rules kept as short texts
// such as "D7P3": a letter for days, months or weekdays, then a count or a list of weekday digits,
// then P and the number of steps taken so far. Each check feeds dates in, lets the engine step,
// parse or format them, and compares the outcome as text down to the millisecond. Slots that work
// on tasks fill the shared list Zadania and address it by index, so they depend on the reset that
// runs before every slot and data row, which also sets the clock. The fast jump over many
// occurrences is checked twice, by hand-counted rows and against plain stepping.
QString tekst(TDateTime a)
{
    const CzesciDaty c = Rozloz(a);
    return QString::asprintf("%04d-%02d-%02d %02d:%02d:%02d.%03d", c.rok, c.miesiac, c.dzien, c.godzina, c.minuta,
                             c.sekunda, c.ms);
}

const TDateTime JednaMs = 1.0 / MsNaDobe;

}  // namespace

// Qt Test runs the private slots in the order they are declared. A slot whose name ends in _data
// fills the table for the slot of the same name without the ending, which then runs once per row
// and picks its values by column name, so renaming a slot or a column means changing both places.
class TestDatyIReguly : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        // Tests push tasks and then use index 0 and up, so a task left over from an earlier row
        // would shift every index. The clock stands at noon on a Monday, which the checks of
        // "today" count on.
        WyczyscMagazyn();
        UstawTeraz(Data(2009, 3, 30, 12, 0, 0));
    }
    // Lets go of the set clock after the last slot, whichever slots were chosen for the run.
    void cleanupTestCase() { ZegarSystemowy(); }

    void epokaIRozklad()
    {
        // Day 0 is 30 December 1899, so 1 January 1900 is 2, and 30 March 2009 is 39902.
        QCOMPARE(KodujDate(1899, 12, 30), 0.0);
        QCOMPARE(KodujDate(1900, 1, 1), 2.0);
        QCOMPARE(KodujDate(2009, 3, 30), 39902.0);
        // 8:15:00.600 has no exact binary fraction, so the split into parts has to round to the
        // nearest millisecond; cutting off the rest could show .599.
        QCOMPARE(tekst(Data(2009, 3, 30, 8, 15, 0, 600)), QString("2009-03-30 08:15:00.600"));
        // Just below midnight rounds into the next day rather than to 24:00.
        QCOMPARE(tekst(KodujDate(2009, 3, 30) + 1 - 0.1 / MsNaDobe), QString("2009-03-31 00:00:00.000"));
        // Before the epoch the fraction still counts forward from midnight.
        QCOMPARE(tekst(-1.25), QString("1899-12-29 06:00:00.000"));
        // Encoding a day that does not exist throws, so code that holds unchecked numbers asks
        // PoprawnaData first. The rows after this cover the century rule: 1900 has no 29 February,
        // 2000 has one.
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, KodujDate(2009, 2, 29));
        QVERIFY(PoprawnaData(2008, 2, 29));
        QVERIFY(!PoprawnaData(1900, 2, 29));
        QVERIFY(PoprawnaData(2000, 2, 29));
    }

    void porownania()
    {
        const TDateTime a = Data(2009, 3, 30, 10, 0, 0);
        // Two times less than a millisecond apart count as equal. Near day 39902 a double moves in
        // steps of about 0.0006 ms, so a difference of exactly one millisecond could fall on
        // either side of the limit; hence 1.01 in the next checks.
        QCOMPARE(PorownajMs(a, a + 0.9 * JednaMs), 0);
        QCOMPARE(PorownajMs(a, a + 1.01 * JednaMs), -1);
        QCOMPARE(PorownajMs(a + 1.01 * JednaMs, a), 1);
        // The day comparison drops the time: 23:59:59 and 00:00:00 of one date are equal, while
        // one second across midnight makes a difference of a day. The hour comparison further down
        // does the reverse and ignores the date.
        QCOMPARE(PorownajDni(Data(2009, 3, 30, 23, 59, 59), Data(2009, 3, 30, 0, 0, 0)), 0);
        QCOMPARE(PorownajDni(Data(2009, 3, 29, 23, 59, 59), Data(2009, 3, 30)), -1);
        QCOMPARE(PorownajDni(Data(2009, 3, 31), Data(2009, 3, 30, 23)), 1);
        QCOMPARE(PorownajGodziny(Data(2001, 1, 1, 9), Data(2020, 5, 5, 9)), 0);
        QCOMPARE(PorownajGodziny(Data(2020, 1, 1, 8), Data(2001, 5, 5, 9)), -1);
        QVERIFY(JestDzisiaj(Data(2009, 3, 30)));
        QVERIFY(JestDzisiaj(Data(2009, 3, 30, 23, 59, 59, 999)));
        QVERIFY(!JestDzisiaj(Data(2009, 3, 31)));
        QVERIFY(!JestDzisiaj(Data(2009, 3, 29, 23, 59, 59)));
    }

    void dniTygodnia()
    {
        // Monday is 1 and Sunday is 7, the same digits that E rules list. Day 0 was a Saturday, so
        // the last row expects 6; a remainder taken from a negative day number would need care to
        // stay within 1 to 7.
        QCOMPARE(DzienTygodnia(Data(2009, 3, 30, 8)), 1);  // Monday
        QCOMPARE(DzienTygodnia(Data(2009, 4, 3)), 5);
        QCOMPARE(DzienTygodnia(Data(2009, 4, 5, 23, 59)), 7);
        QCOMPARE(DzienTygodnia(Data(1899, 12, 30)), 6);
    }

    void dodawanie()
    {
        const TDateTime a = Data(2009, 3, 30, 8, 0, 0);
        // 30 March less 30 days is 28 February, and one more gives the 27th. The time of day has
        // to come through a day step unchanged.
        QCOMPARE(tekst(DodajDni(a, -31)), QString("2009-02-27 08:00:00.000"));
        QCOMPARE(tekst(DodajGodziny(a, 17)), QString("2009-03-31 01:00:00.000"));
        QCOMPARE(tekst(DodajMinuty(a, 15)), QString("2009-03-30 08:15:00.000"));
        QCOMPARE(tekst(DodajSekundy(a, -1)), QString("2009-03-30 07:59:59.000"));
    }

    // Before the epoch a value counts its time downwards from the day, so the
    // day steps and the rounding must mind the sign.
    void przezEpoke_data()
    {
        // The column named tekst shares its name with the helper function, which matters in the
        // slot that reads it.
        QTest::addColumn<TDateTime>("wynik");
        QTest::addColumn<QString>("tekst");
        const TDateTime przed = Data(1899, 12, 29, 10);
        QTest::newRow("+1 onto the epoch") << DodajDni(przed, 1) << "1899-12-30 10:00:00.000";
        // 29 December 1899 10:00 is stored as about -1.4167. Adding a plain 2 would give 0.5833,
        // which reads as 14:00 on the 30th. The step has to move the day part alone, from -1 to 1,
        // and then put the time back on the side that the new sign asks for, giving 1.4167.
        QTest::newRow("+2 across it") << DodajDni(przed, 2) << "1899-12-31 10:00:00.000";
        QTest::newRow("-2 back across") << DodajDni(Data(1899, 12, 31, 10), -2) << "1899-12-29 10:00:00.000";
        QTest::newRow("a year back") << DodajDni(Data(1900, 6, 1, 22, 30), -365) << "1899-06-01 22:30:00.000";
        QTest::newRow("weekday step") << NastepnaDataReguly("E1234567P0", przed) << "1899-12-30 10:00:00.000";
        QTest::newRow("weekday step back")
            << PoprzedniaDataReguly("E6P0", Data(1900, 1, 1, 10)) << "1899-12-30 10:00:00.000";
        // The first day of year 1 is -693593, and with a time on it the number gets smaller still,
        // about -693593.44. Comparing it directly with the calendar's first midnight would take it
        // for a date before the start and lose the time.
        QTest::newRow("1 Jan of year 1 keeps its time") << Data(1, 1, 1, 10, 30, 15) << "0001-01-01 10:30:15.000";
        QTest::newRow("its last millisecond") << Data(1, 1, 1, 23, 59, 59, 999) << "0001-01-01 23:59:59.999";
        // The value is almost -2 but means 29 December a tenth of a millisecond before midnight.
        // Rounding time upwards must lead to the 30th, day 0; rounding the number itself would
        // give -2, the 28th.
        QTest::newRow("rounds up into the next day") << -1.0 - (MsNaDobe - 0.1) / MsNaDobe << "1899-12-30 00:00:00.000";
    }
    void przezEpoke()
    {
        QFETCH(TDateTime, wynik);
        QFETCH(QString, tekst);
        // The local variable hides the function of the same name, so the function is called
        // through the global scope.
        QCOMPARE(::tekst(wynik), tekst);
    }

    // What a save writes and the next start reads.
    void rokPierwszyWZapisie()
    {
        // Uses a time on the calendar's first day because its number lies below that day's
        // midnight, and the year needs its leading zeros in the text to come back as year 1.
        const TDateTime a = Data(1, 1, 1, 10, 30, 15);
        const std::string zapis = FormatujDomyslnie(a, FormatyStale());
        QCOMPARE(QString::fromStdString(zapis), QString("01-01-0001 10:30:15"));
        QCOMPARE(tekst(ParsujDateCzas(zapis, FormatyStale())), QString("0001-01-01 10:30:15.000"));
    }

    void miesiace_data()
    {
        QTest::addColumn<TDateTime>("od");
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("wynik");
        // A month step keeps the day and the time, and cuts the day to the last one of the target
        // month if it is too large: 31 January becomes 28 February, or 29 in a leap year.
        QTest::newRow("31 Jan +1") << Data(2009, 1, 31, 10) << 1 << "2009-02-28 10:00:00.000";
        QTest::newRow("31 Jan 2008 +1 leap") << Data(2008, 1, 31, 10) << 1 << "2008-02-29 10:00:00.000";
        QTest::newRow("29 Feb +12") << Data(2008, 2, 29) << 12 << "2009-02-28 00:00:00.000";
        QTest::newRow("31 Mar -1") << Data(2009, 3, 31) << -1 << "2009-02-28 00:00:00.000";
        QTest::newRow("15 Nov +2 crosses year") << Data(2009, 11, 15, 7) << 2 << "2010-01-15 07:00:00.000";
        QTest::newRow("15 Jan -2 crosses year") << Data(2010, 1, 15) << -2 << "2009-11-15 00:00:00.000";
        QTest::newRow("-12") << Data(2010, 1, 15) << -12 << "2009-01-15 00:00:00.000";
        QTest::newRow("+25") << Data(2010, 12, 31) << 25 << "2013-01-31 00:00:00.000";
        // Counting January as 0, thirteen months back is -13, which has to become two years back
        // and month 11, December 2008. C++ division truncates towards zero and would give one year
        // back and month -1, so the negative case needs its own adjustment.
        QTest::newRow("-13 from Jan") << Data(2010, 1, 31) << -13 << "2008-12-31 00:00:00.000";
        // Past either end the whole value is replaced by the calendar's limit, its time included:
        // the last millisecond of 9999 here, the first midnight of year 1 in the next row.
        QTest::newRow("past 9999 held") << Data(9999, 6, 1) << 12 << "9999-12-31 23:59:59.999";
        QTest::newRow("before year 1 held") << Data(1, 6, 1) << -12 << "0001-01-01 00:00:00.000";
    }
    void miesiace()
    {
        QFETCH(TDateTime, od);
        QFETCH(int, n);
        QFETCH(QString, wynik);
        QCOMPARE(tekst(DodajMiesiace(od, n)), wynik);
    }

    void krokiReguly_data()
    {
        // Each row gives one start and the expected step in both directions. The two are not
        // inverses for months: 31 March goes back to 28 February, from where a step forward gives
        // 28 March.
        QTest::addColumn<QString>("regula");
        QTest::addColumn<TDateTime>("czas");
        QTest::addColumn<QString>("nastepna");
        QTest::addColumn<QString>("poprzednia");
        QTest::newRow("D1") << "D1P0" << Data(2009, 3, 30, 8) << "2009-03-31 08:00:00.000"
                            << "2009-03-29 08:00:00.000";
        QTest::newRow("D14") << "D14P3" << Data(2009, 3, 30, 8) << "2009-04-13 08:00:00.000"
                             << "2009-03-16 08:00:00.000";
        QTest::newRow("M1 31 Jan") << "M1P0" << Data(2009, 1, 31, 10) << "2009-02-28 10:00:00.000"
                                   << "2008-12-31 10:00:00.000";
        QTest::newRow("M1 31 Mar") << "M1P0" << Data(2009, 3, 31) << "2009-04-30 00:00:00.000"
                                   << "2009-02-28 00:00:00.000";
        QTest::newRow("M12 leap day") << "M12P0" << Data(2008, 2, 29) << "2009-02-28 00:00:00.000"
                                      << "2007-02-28 00:00:00.000";
        // From Monday 30 March the next chosen day is Friday 3 April and the previous one Friday
        // 27 March, so the search has to wrap over the weekend in both directions.
        QTest::newRow("E15 Monday") << "E15P0" << Data(2009, 3, 30, 10) << "2009-04-03 10:00:00.000"
                                    << "2009-03-27 10:00:00.000";
        QTest::newRow("E15 Friday") << "E15P0" << Data(2009, 4, 3, 10) << "2009-04-06 10:00:00.000"
                                    << "2009-03-30 10:00:00.000";
        // 1 April 2009 is itself a Wednesday. The search starts a day away from the given date, so
        // a rule with one weekday moves a full week.
        QTest::newRow("E3 never the same day") << "E3P0" << Data(2009, 4, 1) << "2009-04-08 00:00:00.000"
                                               << "2009-03-25 00:00:00.000";
        QTest::newRow("no counter") << "D7" << Data(2009, 3, 30) << "2009-04-06 00:00:00.000"
                                    << "2009-03-23 00:00:00.000";
        QTest::newRow("count above 100") << "D365P0" << Data(2009, 3, 30) << "2010-03-30 00:00:00.000"
                                         << "2008-03-30 00:00:00.000";
    }
    void krokiReguly()
    {
        QFETCH(QString, regula);
        QFETCH(TDateTime, czas);
        QFETCH(QString, nastepna);
        QFETCH(QString, poprzednia);
        // The task lands at index 0, which the three checks below read, because the list was
        // emptied before this row.
        Zadania.push_back(Zadanie{"t", czas, "", regula.toStdString(), false});
        QCOMPARE(tekst(NastepnaData(0)), nastepna);
        QCOMPARE(tekst(PoprzedniaData(0)), poprzednia);
        QCOMPARE(Zadania[0].Czas, czas);  // neither changes the task
    }

    void nastepnyTermin()
    {
        Zadania.push_back(Zadanie{"a", Data(2009, 3, 30, 8), "", "D1P0", false});
        Zadania.push_back(Zadanie{"b", Data(2009, 1, 31, 10), "", "M1P0", false});
        Zadania.push_back(Zadanie{"c", Data(2009, 3, 30), "", "D7", false});
        Zadania.push_back(Zadanie{"d", Data(2009, 3, 30), "", "D7P3", false});
        Zadania.push_back(Zadanie{"e", Data(2009, 3, 30), "", "D7P", false});
        // Unlike the two functions that merely report a neighbouring date, this one writes the new
        // time and the raised counter back into the task. A rule with no counter, "D7", or an
        // empty one, "D7P", counts as 0 and comes out as "D7P1".
        for (int i = 0; i < 5; ++i)
            NastepnyTermin(i);
        QCOMPARE(tekst(Zadania[0].Czas), QString("2009-03-31 08:00:00.000"));
        QCOMPARE(Zadania[0].Okresowosc, std::string("D1P1"));
        QCOMPARE(Zadania[2].Okresowosc, std::string("D7P1"));
        QCOMPARE(Zadania[3].Okresowosc, std::string("D7P4"));
        QCOMPARE(Zadania[4].Okresowosc, std::string("D7P1"));
        // The cut day stays cut: 31 Jan, 28 Feb, 28 Mar.
        NastepnyTermin(1);
        QCOMPARE(tekst(Zadania[1].Czas), QString("2009-03-28 10:00:00.000"));
        QCOMPARE(Zadania[1].Okresowosc, std::string("M1P2"));
        QCOMPARE(Zadania[1].Temat, std::string("b"));
    }

    void licznik_data()
    {
        QTest::addColumn<QString>("regula");
        QTest::addColumn<int>("licznik");
        QTest::newRow("empty") << "" << 0;
        QTest::newRow("D1P0") << "D1P0" << 0;
        QTest::newRow("D1") << "D1" << 0;
        QTest::newRow("D1P") << "D1P" << 0;
        QTest::newRow("D1P12") << "D1P12" << 12;
        QTest::newRow("E135P7") << "E135P7" << 7;
        // A counter too large for an int stops at 2147483647 instead of overflowing, which for
        // signed numbers is undefined behaviour in C++.
        QTest::newRow("huge held") << "D1P99999999999999" << 2147483647;
        QTest::newRow("letters") << "D1Pxx" << 0;
    }
    void licznik()
    {
        QFETCH(QString, regula);
        QFETCH(int, licznik);
        QCOMPARE(PodajLicznik(regula.toStdString()), licznik);
    }

    void opisy_data()
    {
        // The description depends on the letter and the count, not on the counter: "D7P0" and
        // "D7P25" read the same. Some counts have a phrase of their own, such as 7 days or 3
        // months; others are put into a general one.
        QTest::addColumn<QString>("regula");
        QTest::addColumn<QString>("opis");
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("D1P0") << "D1P0"
                              << "codziennie";
        QTest::newRow("D1P9") << "D1P9"
                              << "codziennie";
        QTest::newRow("D7P0") << "D7P0"
                              << "co tydzień";
        QTest::newRow("D7P25") << "D7P25"
                               << "co tydzień";
        QTest::newRow("D14P3") << "D14P3"
                               << "co 14 dni";
        QTest::newRow("D2") << "D2"
                            << "co 2 dni";
        QTest::newRow("M1P0") << "M1P0"
                              << "co miesiąc";
        QTest::newRow("M2P0") << "M2P0"
                              << "co 2 miesiące";
        QTest::newRow("M3P0") << "M3P0"
                              << "co kwartał";
        QTest::newRow("M5P0") << "M5P0"
                              << "co 5 miesiące";
        QTest::newRow("M12P0") << "M12P0"
                               << "co rok";
        // The count is used as text here, so "07" is not turned into 7 and does not get the weekly
        // phrase.
        QTest::newRow("count copied as written") << "D07P0"
                                                 << "co 07 dni";
        QTest::newRow("E67P0") << "E67P0"
                               << "Sobota, Niedziela";
        QTest::newRow("E1234567P0") << "E1234567P0"
                                    << "Poniedziałek, Wtorek, Środa, Czwartek, Piątek, Sobota, Niedziela";
        QTest::newRow("other letter") << "X5P0"
                                      << "";
    }
    void opisy()
    {
        QFETCH(QString, regula);
        QFETCH(QString, opis);
        Zadania.push_back(Zadanie{"t", Data(2009, 3, 30), "", regula.toStdString(), false});
        QCOMPARE(QString::fromStdString(OpisOkresowosci(0)), opis);
    }

    // Rules only a hand-edited file can hold count as one-off tasks: they never
    // step, so nothing can loop on them or remind again and again.
    void regulySpozaGramatyki_data()
    {
        // The accepted form is an empty text, D or M with a count of at least 1, or E with digits
        // from 1 to 7 in whatever order; P and its digits may be missing. Ten digits are refused,
        // while nine, at most 999999999, fit into an int.
        QTest::addColumn<QString>("regula");
        QTest::addColumn<bool>("poprawna");
        QTest::newRow("empty") << "" << true;
        QTest::newRow("D1P0") << "D1P0" << true;
        QTest::newRow("D7") << "D7" << true;
        QTest::newRow("D7P") << "D7P" << true;
        QTest::newRow("E7531P2") << "E7531P2" << true;
        QTest::newRow("empty count") << "DP3" << false;
        QTest::newRow("D0") << "D0P0" << false;
        QTest::newRow("M0") << "M0" << false;
        QTest::newRow("count letters") << "D1aP0" << false;
        QTest::newRow("counter letters") << "D1P0x" << false;
        QTest::newRow("E no day") << "EP0" << false;
        QTest::newRow("E zero") << "E0P0" << false;
        QTest::newRow("E eight") << "E18P0" << false;
        QTest::newRow("lower case") << "d1P0" << false;
        QTest::newRow("other letter") << "W1P0" << false;
        QTest::newRow("only P") << "P" << false;
        QTest::newRow("count too long") << "D1234567890P0" << false;
    }
    void regulySpozaGramatyki()
    {
        QFETCH(QString, regula);
        QFETCH(bool, poprawna);
        const std::string r = regula.toStdString();
        QCOMPARE(RegulaPoprawna(r), poprawna);
        const TDateTime czas = Data(2009, 3, 30, 9);
        // A refused rule gives back the very date it was handed, so a caller that repeats steps
        // can tell that nothing moved. The empty rule is valid but has no step, hence its
        // exclusion from the strict comparisons below.
        if (!poprawna) {
            QCOMPARE(NastepnaDataReguly(r, czas), czas);
            QCOMPARE(PoprzedniaDataReguly(r, czas), czas);
        } else if (!r.empty()) {
            QVERIFY(NastepnaDataReguly(r, czas) > czas);
            QVERIFY(PoprzedniaDataReguly(r, czas) < czas);
        }
    }

    // The editor opens a rule through its parts and saves what it builds
    // from them: a rule read and built again is the same text, and what
    // cannot be a rule is never built.
    void rozbiorIZlozenie_data()
    {
        // Taking a rule apart does not judge it: "DxP2" still yields D, "x" and 2, so the editor
        // can show what was there. The refusal comes when the parts are put together, as an empty
        // text. A rule without a counter gains "P0" on the way.
        QTest::addColumn<QString>("regula");
        QTest::addColumn<QString>("rodzaj");
        QTest::addColumn<QString>("ilosc");
        QTest::addColumn<int>("licznik");
        QTest::addColumn<QString>("zlozona");
        QTest::newRow("days") << "D15P3"
                              << "D"
                              << "15" << 3 << "D15P3";
        QTest::newRow("months, no counter") << "M6"
                                            << "M"
                                            << "6" << 0 << "M6P0";
        QTest::newRow("weekdays") << "E135P12"
                                  << "E"
                                  << "135" << 12 << "E135P12";
        QTest::newRow("leading zeros") << "D07P2"
                                       << "D"
                                       << "07" << 2 << "D07P2";
        QTest::newRow("count letters") << "DxP2"
                                       << "D"
                                       << "x" << 2 << "";
        QTest::newRow("other letter") << "X5P1"
                                      << "X"
                                      << "5" << 1 << "";
        QTest::newRow("day 9") << "E19P0"
                               << "E"
                               << "19" << 0 << "";
        QTest::newRow("empty") << ""
                               << ""
                               << "" << 0 << "";
    }
    void rozbiorIZlozenie()
    {
        QFETCH(QString, regula);
        QFETCH(QString, zlozona);
        const CzesciReguly c = RozbierzRegule(regula.toStdString());
        // With no rule the letter is the zero character. Made into a string it would have length
        // one and differ from the empty column, so it is turned into an empty string first.
        QTEST(c.rodzaj ? QString(QChar(c.rodzaj)) : QString(), "rodzaj");
        QTEST(QString::fromStdString(c.ilosc), "ilosc");
        QTEST(c.licznik, "licznik");
        QCOMPARE(QString::fromStdString(ZlozRegule(c)), zlozona);
    }

    void zlozenieOdmawia_data()
    {
        // These parts are handed over directly, so they may hold what taking a rule apart would
        // not produce. Joined unchecked, "2P7" with counter 0 would become "D2P7P0", with two P
        // marks in it.
        QTest::addColumn<char>("rodzaj");
        QTest::addColumn<QString>("ilosc");
        QTest::addColumn<int>("licznik");
        QTest::addColumn<QString>("regula");
        QTest::newRow("no day") << 'E' << "" << 3 << "";
        QTest::newRow("zero") << 'D' << "000" << 0 << "";
        QTest::newRow("P in the count") << 'D' << "2P7" << 0 << "";
        QTest::newRow("blank") << 'M' << " 5" << 0 << "";
        QTest::newRow("negative count") << 'D' << "-3" << 0 << "";
        QTest::newRow("ten digits") << 'D' << "1234567890" << 0 << "";
        QTest::newRow("negative counter") << 'D' << "5" << -1 << "";
        QTest::newRow("nine digits") << 'D' << "123456789" << 0 << "D123456789P0";
        QTest::newRow("every weekday") << 'E' << "1234567" << 7 << "E1234567P7";
    }
    void zlozenieOdmawia()
    {
        QFETCH(char, rodzaj);
        QFETCH(QString, ilosc);
        QFETCH(int, licznik);
        QTEST(QString::fromStdString(ZlozRegule({rodzaj, ilosc.toStdString(), licznik})), "regula");
    }

    // A task on chosen weekdays is saved on the first of them from the
    // chosen date on; the time of day stays.
    void pierwszyTermin_data()
    {
        // The search here includes the starting day, unlike a step: from a Monday, "E15P0" stays
        // on that Monday, while the step function would go on to Friday.
        QTest::addColumn<QString>("regula");
        QTest::addColumn<TDateTime>("od");
        QTest::addColumn<TDateTime>("termin");
        QTest::newRow("Mon and Fri from Wed") << "E15P0" << Data(2009, 4, 1, 14, 30) << Data(2009, 4, 3, 14, 30);
        QTest::newRow("Mon and Fri from Mon") << "E15P0" << Data(2009, 3, 30, 14, 30) << Data(2009, 3, 30, 14, 30);
        QTest::newRow("Sunday from Mon") << "E7P4" << Data(2009, 3, 30, 8) << Data(2009, 4, 5, 8);
        QTest::newRow("over the year's end")
            << "E5P0" << Data(2009, 12, 30, 23, 59, 59) << Data(2010, 1, 1, 23, 59, 59);
        // Before the epoch the time of day counts from midnight below the day.
        QTest::newRow("over the epoch") << "E1P0" << Zloz({1899, 12, 28, 6}) << Zloz({1900, 1, 1, 6});
        // Past the calendar's last day no weekday comes round again: held
        // where the calendar ends, as a step is.
        QTest::newRow("calendar's end") << "E1P0" << Zloz({9999, 12, 31, 10}) << Zloz({9999, 12, 31, 23, 59, 59, 999});
        // With a day rule, no rule or an unreadable one the chosen date is kept as it is; weekday
        // rules are the ones that move it in these rows.
        QTest::newRow("days") << "D7P0" << Data(2009, 4, 1, 9) << Data(2009, 4, 1, 9);
        QTest::newRow("no rule") << "" << Data(2009, 4, 1, 9) << Data(2009, 4, 1, 9);
        QTest::newRow("not a rule") << "E9P0" << Data(2009, 4, 1, 9) << Data(2009, 4, 1, 9);
    }
    void pierwszyTermin()
    {
        QFETCH(QString, regula);
        QFETCH(TDateTime, od);
        QFETCH(TDateTime, termin);
        // Both sides are compared as text because QCOMPARE on doubles allows a relative error of
        // about 1e-12, which near day 39902 is some 3 ms.
        QCOMPARE(tekst(PierwszyTerminReguly(regula.toStdString(), od)), tekst(termin));
    }

    void krokNaKoncuKalendarza()
    {
        // Steps never leave years 1 to 9999 and never throw.
        QCOMPARE(NastepnaDataReguly("D999999999P0", Data(2009, 3, 30)), NajpozniejszaData());
        // Such a count leads millions of years past 9999. The limit must be applied before the
        // date is encoded, since encoding an impossible date throws.
        QCOMPARE(NastepnaDataReguly("M999999999P0", Data(2009, 3, 30)), NajpozniejszaData());
        QCOMPARE(PoprzedniaDataReguly("D999999999P0", Data(2009, 3, 30)), NajwczesniejszaData());
        // No Monday is left after the last day of 9999, so the search for a weekday has to end at
        // the limit.
        QVERIFY(NastepnaDataReguly("E1P0", Data(9999, 12, 31)) <= NajpozniejszaData());
        // A step onto the calendar's first day keeps its time of day.
        QCOMPARE(tekst(PoprzedniaDataReguly("D1P0", Data(1, 1, 2, 10))), QString("0001-01-01 10:00:00.000"));
        QCOMPARE(tekst(PoprzedniaDataReguly("E1234567P0", Data(1, 1, 2, 10))), QString("0001-01-01 10:00:00.000"));
    }

    void przesunZaProg_data()
    {
        // The jump goes to the first occurrence strictly after the threshold and adds the number
        // of steps to the counter, as if each had been taken singly.
        QTest::addColumn<QString>("regula");
        QTest::addColumn<TDateTime>("czas");
        QTest::addColumn<TDateTime>("prog");
        QTest::addColumn<QString>("wynik");
        QTest::addColumn<QString>("regulaPo");
        // The prune's threshold for a clock at Monday 30 March 2009 12:00.
        const TDateTime prog = Data(2009, 3, 23, 12);
        QTest::newRow("D1 from 1026 keeps 10:00")
            << "D1P0" << Data(1026, 6, 15, 10) << prog << "2009-03-24 10:00:00.000"
            << "D1P358951";
        QTest::newRow("D1 from year 1") << "D1P5" << Data(1, 1, 1, 8, 30) << prog << "2009-03-24 08:30:00.000"
                                        << "D1P733494";
        // From 2 March 12:00 the steps are 9, 16, 23 and 30 March. The third falls exactly on the
        // threshold and counts as past, so a fourth is taken and the rule ends as "D7P4".
        QTest::newRow("D7 on the threshold is past")
            << "D7" << Data(2009, 3, 2, 12) << prog << "2009-03-30 12:00:00.000"
            << "D7P4";
        // The first step, from Wednesday 1 January 2003 to Friday the 3rd, is shorter than the
        // regular pattern. From there to 27 March 2009 are 325 weeks with two steps each, so 650
        // and the first one make 651.
        QTest::newRow("E15 from an unchosen Wednesday")
            << "E15P0" << Data(2003, 1, 1, 7, 45) << prog << "2009-03-27 07:45:00.000"
            << "E15P651";
        QTest::newRow("E3 from 1850") << "E3P0" << Data(1850, 7, 10, 6) << prog << "2009-03-25 06:00:00.000"
                                      << "E3P8281";
        // The day shrinks on the way: 31 January, 29 February 2008, then 28 February 2009, and it
        // stays 28. A single jump of 14 months would land on 31 March, so the shortest month
        // passed has to be taken into account.
        QTest::newRow("M1 day cut by February") << "M1P0" << Data(2008, 1, 31, 10) << prog << "2009-03-28 10:00:00.000"
                                                << "M1P14";
        QTest::newRow("M12 leap day") << "M12P0" << Data(1904, 2, 29) << prog << "2010-02-28 00:00:00.000"
                                      << "M12P106";
        // 1900 was not a leap year, so the first step cuts the 29th to 28 and later leap years do
        // not bring it back. The next row passes leap years alone and keeps the 29th.
        QTest::newRow("M48 cut in 1900") << "M48P0" << Data(1896, 2, 29, 9) << prog << "2012-02-28 09:00:00.000"
                                         << "M48P29";
        QTest::newRow("M48 only leap years") << "M48P0" << Data(2004, 2, 29, 9) << prog << "2012-02-29 09:00:00.000"
                                             << "M48P2";
        QTest::newRow("M5 from 31 August 1700")
            << "M5P0" << Data(1700, 8, 31, 23, 59, 59) << prog << "2009-05-28 23:59:59.000"
            << "M5P741";
        QTest::newRow("already ahead") << "D1P3" << Data(2009, 3, 24) << prog << "2009-03-24 00:00:00.000"
                                       << "D1P3";
        QTest::newRow("counter held") << "D1P2147483647" << Data(2009, 1, 1) << prog << "2009-03-24 00:00:00.000"
                                      << "D1P2147483647";
        QTest::newRow("not a rule") << "D0P0" << Data(2000, 1, 1) << prog << "2000-01-01 00:00:00.000"
                                    << "D0P0";
        // Six steps reach 31 December 10:00, and the seventh is held at the last millisecond,
        // which equals the threshold. It can never be passed, so the jump must end there with the
        // counter at 7.
        QTest::newRow("end of the calendar")
            << "D1P0" << Data(9999, 12, 25, 10) << NajpozniejszaData() << "9999-12-31 23:59:59.999"
            << "D1P7";
        QTest::newRow("months to the end")
            << "M1P0" << Data(9990, 1, 31) << NajpozniejszaData() << "9999-12-31 23:59:59.999"
            << "M1P120";
    }
    void przesunZaProg()
    {
        QFETCH(QString, regula);
        QFETCH(TDateTime, czas);
        QFETCH(TDateTime, prog);
        QFETCH(QString, wynik);
        QFETCH(QString, regulaPo);
        // The rule and the time are changed in place, so the jump works on copies of the row's
        // values.
        std::string r = regula.toStdString();
        TDateTime c = czas;
        PrzesunZaProg(r, c, prog);
        QCOMPARE(tekst(c), wynik);
        QCOMPARE(QString::fromStdString(r), regulaPo);
    }

    // Random rules, starts and thresholds against stepping one occurrence at a time.
    void przesunZaProgJakKrokami()
    {
        // The seed is fixed so that a failing case comes up again on the next run.
        std::mt19937 los(20261216);
        const auto z = [&](int od, int doN) { return std::uniform_int_distribution<int>(od, doN)(los); };
        for (int i = 0; i < 4000; ++i) {
            std::string r;
            switch (z(0, 3)) {
            case 0:
                // A third of the day rules get a count of 1 to 3, where the most steps pile up.
                // Month rules similarly favour whole years, which bring out the leap day.
                r = "D" + std::to_string(z(1, 3) == 1 ? z(1, 3) : z(1, 400));
                break;
            case 1:
                r = "M" + std::to_string(z(0, 2) == 0 ? 12 * z(1, 5) : z(1, 30));
                break;
            default:
                r = "E";
                for (char d = '1'; d <= '7'; ++d)
                    if (z(0, 2) == 0)
                        r += d;
                // If the draw left out all seven days, one is added, because "E" with no day is
                // not a rule and would never step.
                if (r.size() == 1)
                    r += char('1' + z(0, 6));
            }
            r += "P" + std::to_string(z(0, 50));
            // Mostly near the threshold, sometimes centuries behind, across 1899 too.
            const TDateTime prog = Data(z(1, 2100), z(1, 12), z(1, 28), z(0, 23), z(0, 59), z(0, 59), z(0, 999));
            // The exponent spreads the distances evenly over orders of magnitude: from a fraction
            // of a day up to about 4000 days, and in one round of ten up to 100000 days, some 270
            // years.
            const double wstecz =
                std::pow(10.0, std::uniform_real_distribution<double>(-1, z(0, 9) == 0 ? 5 : 3.6)(los));
            // The shift of up to three days also puts some starts after the threshold, where
            // nothing may change.
            TDateTime czas = DodajDni(prog, -std::floor(wstecz) + z(-3, 3));
            if (czas < NajwczesniejszaData())
                continue;
            const TDateTime dzien = SamaData(czas);
            const TDateTime godzina = KodujCzas(z(0, 23), z(0, 59), z(0, 59), z(0, 999));
            // Before the epoch the time is subtracted from the day number, as in -1.25 for 06:00
            // on 29 December 1899.
            czas = dzien < 0 ? dzien - godzina : dzien + godzina;
            std::string rk = r;
            TDateTime ck = czas;
            long long kroki = 0;
            while (PorownajMs(ck, prog) <= 0) {
                const TDateTime n = NastepnaDataReguly(rk, ck);
                // A step that does not move forward would keep this loop running for ever, so it
                // ends the stepping and is not counted.
                if (PorownajMs(n, ck) <= 0)
                    break;
                ck = n;
                rk = RegulaPoKroku(rk);
                ++kroki;
            }
            std::string rs = r;
            TDateTime cs = czas;
            const long long ile = PrzesunZaProg(rs, cs, prog);
            const QString opis = QString::fromStdString(r) + " from " + tekst(czas) + " past " + tekst(prog);
            QVERIFY2(tekst(cs) == tekst(ck) && PorownajMs(cs, ck) == 0,
                     qPrintable(opis + ": " + tekst(cs) + " instead of " + tekst(ck)));
            // The returned number of steps must agree too, as must the counter inside the rule.
            QVERIFY2(rs == rk && ile == kroki, qPrintable(opis + ": " + QString::fromStdString(rs) + " instead of " +
                                                          QString::fromStdString(rk)));
        }
    }

    void zegar()
    {
        UstawTeraz(Data(2009, 3, 30, 23, 59, 59, 500));
        QCOMPARE(tekst(Teraz()), QString("2009-03-30 23:59:59.500"));
        QCOMPARE(Dzisiaj(), KodujDate(2009, 3, 30));
        ZegarSystemowy();
        const TDateTime t = Teraz();
        // The wide range shows that the clock has left the set date in 2009 without tying the test
        // to a particular year.
        QVERIFY(t > Data(2020, 1, 1) && t < Data(2200, 1, 1));
        QVERIFY(JestDzisiaj(t));
    }
};

// Supplies a main without an application object, since nothing here needs an event loop. The moc
// file is included below because the class with Q_OBJECT is defined in this source and not in a
// header.
QTEST_APPLESS_MAIN(TestDatyIReguly)
#include "test_datyiregul.moc"
