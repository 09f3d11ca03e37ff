// SPDX-License-Identifier: GPL-3.0-or-later
// Regional forms: adapting the locale's patterns, formatting, parsing, and that a written date-time reads back.
#include "Blad.h"
#include "DataCzas.h"
#include "Formaty.h"

#include "daty_pomoc.h"

#include <QtTest>

#include <cstdint>

namespace {

// Data-driven Qt Test cases run regional date-time forms through their whole life: DostosujFormaty
// turns locale patterns into a FormatyRegionalne, FormatujDomyslnie and its siblings write with
// it, ParsujDateCzas reads the text back. FormatyZWzoru and FormaZDat recover the form from text
// that was already written. Most tests name their settings by a short string, which Ustawienia
// turns into the real object, so writing, reading and recovery are checked against the same
// settings. Tests whose result depends on the current year first set the clock with UstawTeraz,
// and cleanup() restores it after the row.
const std::array<std::string, 12> Angielskie = {"January", "February", "March",     "April",   "May",      "June",
                                                "July",    "August",   "September", "October", "November", "December"};

// The patterns Qt 6.4 gives for the locales we care about, adapted as the platform does.
FormatyRegionalne Ustawienia(const QString& nazwa)
{
    // The month name in this pattern cannot serve as a numeric form, so the date part comes out as
    // the default 30-03-2009; see the first row of dostosuj_data().
    if (nazwa == "C")
        return DostosujFormaty("d MMM yyyy", "HH:mm:ss t", Angielskie);
    // Polish takes its month names from the fixed settings, the other locales here get the English
    // ones. That is why the long date reads "03 września 2009" in one row of formy_data() and "03
    // March 2009" in another.
    if (nazwa == "pl_PL")
        return DostosujFormaty("d.MM.yyyy", "HH:mm:ss t", FormatyStale().nazwyMiesiecy);
    // The pattern asks for a two-digit year and a 12-hour clock, but formy_data() expects four
    // digits and 24 hours: 3/30/2009 20:05:09.
    if (nazwa == "en_US")
        return DostosujFormaty("M/d/yy", "h:mm:ss AP t", Angielskie);
    if (nazwa == "de_DE")
        return DostosujFormaty("dd.MM.yy", "HH:mm:ss t", Angielskie);
    // The dot separates both the date and the time here, so the parser must tell the two parts
    // apart by the blank between them.
    if (nazwa == "fi_FI")
        return DostosujFormaty("d.M.yyyy", "H.mm.ss", Angielskie);
    if (nazwa == "ISO")
        return DostosujFormaty("yyyy-MM-dd", "HH:mm:ss", Angielskie);
    // The date separator is two characters long, a dot and a blank, so the blank before the time
    // is not the first one in the text.
    if (nazwa == "sk_SK")
        return DostosujFormaty("d. M. yyyy", "H:mm:ss t", Angielskie);
    // The empty name used by the "fixed" rows ends here. So does a misspelt one: such a row would
    // quietly test the fixed settings instead of failing.
    return FormatyStale();
}

// Cuts to whole seconds on the split fields instead of rounding the number, so 10:00:00.600 gives
// 10:00:00 and not 10:00:01. A value a hair before midnight goes to whichever day Rozloz puts it.
TDateTime DoSekund(TDateTime a)
{
    CzesciDaty c = Rozloz(a);
    c.ms = 0;
    return Zloz(c);
}

QString Q(const std::string& s)
{
    return QString::fromStdString(s);
}

// Gives the calendar fields and the raw number to 12 decimals. Comparing these texts is stricter
// than QCOMPARE on doubles, which allows a relative error of about 1e-12: near 40000 days that is
// 4e-8 of a day, or some 3.5 ms. A failure also shows both dates in readable form.
QString Opis(TDateTime a)
{
    const CzesciDaty c = Rozloz(a);
    return QString::asprintf("%04d-%02d-%02d %02d:%02d:%02d.%03d (%.12f)", c.rok, c.miesiac, c.dzien, c.godzina,
                             c.minuta, c.sekunda, c.ms, a);
}

}  // namespace

// Qt Test finds the private slots by name: a slot ending in _data fills the table for the slot
// without the suffix and is not run as a test itself. A new test therefore needs both names to
// match exactly.
class TestFormaty : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this after each data row, even when a failed check has returned early, so a
    // clock set by UstawTeraz cannot leak into the next row.
    void cleanup() { ZegarSystemowy(); }

    void dostosuj_data();
    void dostosuj();
    void formy_data();
    void formy();
    void obieg_data();
    void obieg();
    void parsuj_data();
    void parsuj();
    void bledy_data();
    void bledy();
    void dwucyfrowyRok_data();
    void dwucyfrowyRok();
    void wzorzec_data();
    void wzorzec();
    void wzorzecZly_data();
    void wzorzecZly();
    void formaZDat_data();
    void formaZDat();
};

// A date pattern that cannot be taken over falls back as a whole to "DMR - dd MM", never field by
// field. The time part is judged separately, with ": HH" as its fallback.
void TestFormaty::dostosuj_data()
{
    QTest::addColumn<QString>("data");
    QTest::addColumn<QString>("czas");
    // order separator dd MM | time-separator HH
    QTest::addColumn<QString>("oczekiwane");

    QTest::newRow("C: month name, fixed date") << "d MMM yyyy"
                                               << "HH:mm:ss t"
                                               << "DMR - dd MM | : HH";
    QTest::newRow("pl_PL") << "d.MM.yyyy"
                           << "HH:mm:ss t"
                           << "DMR . d MM | : HH";
    // The hour's h counts as H, and the AP and t marks are dropped without spoiling the time
    // pattern.
    QTest::newRow("en_US") << "M/d/yy"
                           << "h:mm:ss AP t"
                           << "MDR / d M | : H";
    QTest::newRow("de_DE") << "dd.MM.yy"
                           << "HH:mm:ss t"
                           << "DMR . dd MM | : HH";
    QTest::newRow("ISO") << "yyyy-MM-dd"
                         << "HH:mm:ss"
                         << "RMD - dd MM | : HH";
    // The separator is a dot and a blank, and the summary adds its own blank after it, hence two
    // blanks before "d M" in the expected text.
    QTest::newRow("blank and dot") << "d. M. yyyy"
                                   << "H:mm:ss"
                                   << "DMR .  d M | : H";
    QTest::newRow("fi_FI time") << "d.M.yyyy"
                                << "H.mm.ss"
                                << "DMR . d M | . H";
    QTest::newRow("12-hour two digits") << "dd/MM/yyyy"
                                        << "hh:mm:ss a"
                                        << "DMR / dd MM | : HH";
    // The day and month are joined by a dot but the month and year by a dash. One settings object
    // holds a single date separator, so neither is kept.
    QTest::newRow("separators differ") << "dd.MM-yyyy"
                                       << "HH:mm:ss"
                                       << "DMR - dd MM | : HH";
    QTest::newRow("no separator") << "ddMMyyyy"
                                  << "HH:mm:ss"
                                  << "DMR - dd MM | : HH";
    // Quoted letters are literal text in a Qt pattern. They repeat consistently here, yet letters
    // are refused as a separator.
    QTest::newRow("quoted letters") << "dd'x'MM'x'yyyy"
                                    << "HH:mm:ss"
                                    << "DMR - dd MM | : HH";
    // A digit as separator would run into the numbers around it, so that 30 March would begin
    // 30003 and could not be split again.
    QTest::newRow("digit separator") << "dd0MM0yyyy"
                                     << "HH:mm:ss"
                                     << "DMR - dd MM | : HH";
    QTest::newRow("weekday name") << "dddd, d MMMM yyyy"
                                  << "HH:mm:ss"
                                  << "DMR - dd MM | : HH";
    // The date falls back but the one-digit hour of the time pattern survives, which shows that
    // the two patterns are judged apart.
    QTest::newRow("CJK") << "yyyy\u5e74M\u6708d\u65e5"
                         << "H:mm:ss"
                         << "DMR - dd MM | : H";
    // Without a day in the pattern there is no full order to take, so the default order is used.
    QTest::newRow("field missing") << "MM/yyyy"
                                   << "HH:mm"
                                   << "DMR - dd MM | : HH";
    QTest::newRow("letters in time") << "dd.MM.yyyy"
                                     << "HH 'h' mm"
                                     << "DMR . dd MM | : HH";
    // An empty time pattern must still give a usable separator and hour width.
    QTest::newRow("no hour") << "dd.MM.yyyy"
                             << ""
                             << "DMR . dd MM | : HH";
}

void TestFormaty::dostosuj()
{
    QFETCH(QString, data);
    QFETCH(QString, czas);
    QFETCH(QString, oczekiwane);
    const auto f = DostosujFormaty(data.toStdString(), czas.toStdString(), Angielskie);
    using K = FormatyRegionalne::Kolejnosc;
    const QString kolejnosc = f.kolejnosc == K::DMR ? "DMR" : f.kolejnosc == K::MDR ? "MDR" : "RMD";
    // Folds the six settings into one text, so a single comparison covers them and a failure shows
    // the whole form at once.
    const QString opis =
        QString("%1 %2 %3 %4 | %5 %6")
            .arg(kolejnosc, Q(f.separatorDaty), f.dzienDwucyfrowy ? "dd" : "d", f.miesiacDwucyfrowy ? "MM" : "M",
                 Q(f.separatorCzasu), f.godzinaDwucyfrowa ? "HH" : "H");
    QCOMPARE(opis, oczekiwane);
    // The array counts from zero, so index 2 is March; this checks that the names given to
    // DostosujFormaty are passed on in order.
    QCOMPARE(Q(f.nazwyMiesiecy[2]), QString("March"));
}

void TestFormaty::formy_data()
{
    QTest::addColumn<QString>("ustawienia");
    QTest::addColumn<double>("wartosc");
    QTest::addColumn<QString>("domyslnie");
    QTest::addColumn<QString>("krotkaData");
    QTest::addColumn<QString>("dlugiCzas");
    QTest::addColumn<QString>("godzinyMinuty");
    QTest::addColumn<QString>("dlugaData");
    QTest::addColumn<QString>("sekundy");

    const double rano = Data(2009, 3, 30, 8, 5, 9);
    const double wieczor = Data(2009, 3, 30, 20, 5, 9);
    QTest::newRow("fixed") << "" << rano << "30-03-2009 08:05:09"
                           << "30-03-2009"
                           << "08:05:09"
                           << "08:05"
                           << "30 marca 2009"
                           << "09";
    QTest::newRow("fixed midnight") << "" << Data(2009, 3, 30) << "30-03-2009"
                                    << "30-03-2009"
                                    << "00:00:00"
                                    << "00:00"
                                    << "30 marca 2009"
                                    << "00";
    // Fractions are cut, not rounded: 08:15:00.600 stays 08:15:00.
    QTest::newRow("fixed fraction cut") << "" << Data(2009, 3, 30, 8, 15, 0, 600) << "30-03-2009 08:15:00"
                                        << "30-03-2009"
                                        << "08:15:00"
                                        << "08:15"
                                        << "30 marca 2009"
                                        << "00";
    // The default form leaves out the time at midnight, and this is decided after the cut to
    // seconds. Otherwise 00:00:00.600 would be written with a pointless 00:00:00.
    QTest::newRow("fixed 00:00:00.600 is midnight") << "" << Data(2009, 3, 30, 0, 0, 0, 600) << "30-03-2009"
                                                    << "30-03-2009"
                                                    << "00:00:00"
                                                    << "00:00"
                                                    << "30 marca 2009"
                                                    << "00";
    // The year is padded to four digits. Without that, year 5 could be read back as a two-digit
    // year and land in the current century or the next.
    QTest::newRow("fixed year 5") << "" << Data(5, 1, 2, 23, 59, 59) << "02-01-0005 23:59:59"
                                  << "02-01-0005"
                                  << "23:59:59"
                                  << "23:59"
                                  << "02 stycznia 0005"
                                  << "59";
    QTest::newRow("C") << "C" << rano << "30-03-2009 08:05:09"
                       << "30-03-2009"
                       << "08:05:09"
                       << "08:05"
                       << "30 March 2009"
                       << "09";
    // The 3rd shows where the locale's one-digit day applies: the short date gives 3.09.2009,
    // while the long date still pads to 03.
    QTest::newRow("pl_PL") << "pl_PL" << Data(2009, 9, 3, 8, 5, 9) << "3.09.2009 08:05:09"
                           << "3.09.2009"
                           << "08:05:09"
                           << "08:05"
                           << "03 września 2009"
                           << "09";
    // The locale's one-digit hour applies to the long time, 8:05:09, but the hours-and-minutes
    // form keeps two digits, 08:05.
    QTest::newRow("en_US morning") << "en_US" << rano << "3/30/2009 8:05:09"
                                   << "3/30/2009"
                                   << "8:05:09"
                                   << "08:05"
                                   << "30 March 2009"
                                   << "09";
    QTest::newRow("en_US evening") << "en_US" << wieczor << "3/30/2009 20:05:09"
                                   << "3/30/2009"
                                   << "20:05:09"
                                   << "20:05"
                                   << "30 March 2009"
                                   << "09";
    QTest::newRow("de_DE") << "de_DE" << Data(2009, 3, 3, 8, 5, 9) << "03.03.2009 08:05:09"
                           << "03.03.2009"
                           << "08:05:09"
                           << "08:05"
                           << "03 March 2009"
                           << "09";
    QTest::newRow("fi_FI") << "fi_FI" << rano << "30.3.2009 8.05.09"
                           << "30.3.2009"
                           << "8.05.09"
                           << "08.05"
                           << "30 March 2009"
                           << "09";
    QTest::newRow("ISO") << "ISO" << rano << "2009-03-30 08:05:09"
                         << "2009-03-30"
                         << "08:05:09"
                         << "08:05"
                         << "30 March 2009"
                         << "09";
}

void TestFormaty::formy()
{
    QFETCH(QString, ustawienia);
    QFETCH(double, wartosc);
    const auto f = Ustawienia(ustawienia);
    // QTEST compares the value with the named column of the current row, so the column names here
    // must match those added in formy_data().
    QTEST(Q(FormatujDomyslnie(wartosc, f)), "domyslnie");
    QTEST(Q(FormatujKrotkaDate(wartosc, f)), "krotkaData");
    QTEST(Q(FormatujDlugiCzas(wartosc, f)), "dlugiCzas");
    QTEST(Q(FormatujGodzinyMinuty(wartosc, f)), "godzinyMinuty");
    QTEST(Q(FormatujDlugaDate(wartosc, f)), "dlugaData");
    QTEST(Q(FormatujSekundy(wartosc)), "sekundy");
}

void TestFormaty::obieg_data()
{
    QTest::addColumn<QString>("ustawienia");
    // An empty C string selects the fixed settings, and the label is replaced because an empty row
    // name would say nothing in the test output.
    for (const char* n : {"", "C", "pl_PL", "en_US", "de_DE", "fi_FI", "ISO"})
        QTest::newRow(*n ? n : "fixed") << QString(n);
}

// Whatever the settings write, they read back, cut to whole seconds.
void TestFormaty::obieg()
{
    QFETCH(QString, ustawienia);
    const auto f = Ustawienia(ustawienia);

    // Picked for their edges: both ends of the year range, the days around 30 December 1899, where
    // the TDateTime count usually starts, 1900, which has no 29 February, real leap days, exact
    // midnights, and fractions that must be cut.
    std::vector<TDateTime> wartosci = {
        Data(1, 1, 1),
        Data(1, 1, 1, 0, 0, 1),
        Data(1, 1, 1, 23, 59, 59),
        Data(1899, 12, 29, 23, 59, 59),
        Data(1899, 12, 29, 6, 0, 0, 400),
        Data(1899, 12, 30),
        Data(1899, 12, 30, 0, 0, 1),
        Data(1900, 2, 28, 12, 0, 0),
        Data(1900, 3, 1, 0, 0, 0),
        Data(2000, 2, 29),
        Data(2000, 2, 29, 23, 59, 59),
        Data(2009, 3, 30, 10, 0, 0, 600),
        Data(2009, 3, 30, 8, 15, 0, 999),
        Data(2024, 2, 29, 12, 0, 0),
        Data(2100, 12, 31, 0, 0, 59),
        Data(9999, 12, 31, 23, 59, 59),
        Data(9999, 12, 31, 23, 59, 59, 499),
        Data(2009, 3, 30) - 1e-9,  // a hair before midnight
    };
    // And a spread over the whole range.
    const double od = NajwczesniejszaData();
    // One day less than the full span, so a generated value stays short of the upper limit even
    // when the random factor is close to 1.
    const double rozpietosc = NajpozniejszaData() - od - 1;
    // A xorshift generator with a fixed seed gives the same 5000 values on each run, so a failure
    // can be repeated. The seed must not be zero, because zero would stay zero for ever.
    std::uint64_t x = 88172645463325252ull;
    for (int i = 0; i < 5000; ++i) {
        x ^= x << 13;
        x ^= x >> 7;
        x ^= x << 17;
        // Dropping 11 bits leaves 53, as many as a double holds exactly, and 9007199254740992 is 2
        // to the 53rd. The quotient is therefore at least 0 and below 1: with only the top bit set
        // it is 0.5, the middle of the span.
        wartosci.push_back(od + rozpietosc * static_cast<double>(x >> 11) / 9007199254740992.0);
    }

    for (TDateTime v : wartosci) {
        const std::string tekst = FormatujDomyslnie(v, f);
        TDateTime odczyt = 0;
        // The exception is caught here so that the message can name the value that failed;
        // uncaught, it would not tell which of the thousands it was.
        try {
            odczyt = ParsujDateCzas(tekst, f);
        } catch (const BladProgramu& e) {
            QFAIL(qPrintable(Opis(v) + ": " + e.what()));
        }
        // An exact comparison with no tolerance: the parser must return the same double that Zloz
        // builds from the whole-second fields.
        if (odczyt != DoSekund(v))
            QFAIL(qPrintable(Opis(v) + " written " + Q(tekst) + " read " + Opis(odczyt)));
    }
}

void TestFormaty::parsuj_data()
{
    QTest::addColumn<QString>("ustawienia");
    QTest::addColumn<QString>("tekst");
    QTest::addColumn<double>("oczekiwana");

    QTest::newRow("date alone is midnight") << ""
                                            << "30-03-2009" << Data(2009, 3, 30);
    QTest::newRow("blanks around, no seconds") << ""
                                               << "  30-03-2009   08:15 " << Data(2009, 3, 30, 8, 15);
    QTest::newRow("tab, one-digit fields") << ""
                                           << "3-3-2009\t8:05:07" << Data(2009, 3, 3, 8, 5, 7);
    QTest::newRow("milliseconds after dot") << ""
                                            << "30-03-2009 08:15:00.600" << Data(2009, 3, 30, 8, 15, 0, 600);
    // The digits after the comma are a decimal fraction, not a count of milliseconds: ",5" is half
    // a second, 500 ms.
    QTest::newRow("fraction after comma") << ""
                                          << "30-03-2009 08:15:00,5" << Data(2009, 3, 30, 8, 15, 0, 500);
    QTest::newRow("PM") << ""
                        << "30-03-2009 8:15 PM" << Data(2009, 3, 30, 20, 15);
    // On the 12-hour clock 12 AM is hour 0, while 12:30 pm in the next row stays 12:30 and does
    // not become 24:30.
    QTest::newRow("12 AM") << ""
                           << "30-03-2009 12:00:00 AM" << Data(2009, 3, 30, 0, 0);
    QTest::newRow("12 pm") << ""
                           << "30-03-2009 12:30pm" << Data(2009, 3, 30, 12, 30);
    QTest::newRow("en_US AM") << "en_US"
                              << "3/30/2009 8:15:00 AM" << Data(2009, 3, 30, 8, 15);
    // A four-digit first field can only be a year, so year-month-day is accepted under settings
    // with another order and another separator.
    QTest::newRow("year first with -") << ""
                                       << "2009-03-30 08:15:00" << Data(2009, 3, 30, 8, 15);
    QTest::newRow("year first with .") << ""
                                       << "2009.03.30" << Data(2009, 3, 30);
    QTest::newRow("year first with /") << ""
                                       << "2009/3/30 8:15" << Data(2009, 3, 30, 8, 15);
    QTest::newRow("pl_PL, year first") << "pl_PL"
                                       << "2009-03-30 08:15:00" << Data(2009, 3, 30, 8, 15);
    QTest::newRow("en_US, year first") << "en_US"
                                       << "2009-03-30" << Data(2009, 3, 30);
    QTest::newRow("fi_FI") << "fi_FI"
                           << "30.3.2009 8.15.00" << Data(2009, 3, 30, 8, 15);
    QTest::newRow("leap day") << ""
                              << "29-02-2000 23:59:59" << Data(2000, 2, 29, 23, 59, 59);
    // The time may use colons or dots whatever the settings say; a later row has the reverse case,
    // dots under the fixed settings.
    QTest::newRow("fi_FI, time with colons") << "fi_FI"
                                             << "30.3.2009 8:15:00" << Data(2009, 3, 30, 8, 15);
    // Forms other locales write, which need no guess at the order.
    QTest::newRow("time with dots") << ""
                                    << "30-03-2009 8.15.00" << Data(2009, 3, 30, 8, 15);
    // A dot may follow the date when the date itself uses dots. bledy_data() holds the opposite
    // case, "30-03-2009.", which is refused.
    QTest::newRow("pl_PL, a dot after the date") << "pl_PL"
                                                 << "30.03.2009. 08:15" << Data(2009, 3, 30, 8, 15);
    QTest::newRow("year first with dot and blank, a dot after") << ""
                                                                << "2009. 03. 30. 8:15:00" << Data(2009, 3, 30, 8, 15);
    QTest::newRow("year first with dot and blank") << "en_US"
                                                   << "2009. 3. 30" << Data(2009, 3, 30);
}

void TestFormaty::parsuj()
{
    QFETCH(QString, ustawienia);
    QFETCH(QString, tekst);
    QFETCH(double, oczekiwana);
    const TDateTime v = ParsujDateCzas(tekst.toStdString(), Ustawienia(ustawienia));
    // Comparing the described texts avoids the tolerance QCOMPARE gives doubles, which could hide
    // an error of a few milliseconds.
    QCOMPARE(Opis(v), Opis(oczekiwana));
}

void TestFormaty::bledy_data()
{
    QTest::addColumn<QString>("ustawienia");
    QTest::addColumn<QString>("tekst");

    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("blanks") << ""
                            << "   ";
    // 30 cannot be a month, but the parser must refuse the text and not swap the fields to make it
    // fit. Swapping would accept some dates and silently misread others, such as 05-03.
    QTest::newRow("other order") << ""
                                 << "03-30-2009";
    QTest::newRow("en_US day first") << "en_US"
                                     << "30/3/2009";
    QTest::newRow("31 February") << ""
                                 << "31-02-2009";
    QTest::newRow("29 February 2009") << ""
                                      << "29-02-2009";
    QTest::newRow("month 13") << ""
                              << "30-13-2009";
    QTest::newRow("day 0") << ""
                           << "00-03-2009";
    QTest::newRow("year 0") << ""
                            << "30-03-0000";
    // Together with the row for year 0 this pins the accepted years to 1 to 9999.
    QTest::newRow("year 10000") << ""
                                << "30-03-10000";
    QTest::newRow("hour 24") << ""
                             << "30-03-2009 24:00";
    QTest::newRow("minute 60") << ""
                               << "30-03-2009 23:60";
    QTest::newRow("second 60") << ""
                               << "30-03-2009 23:59:60";
    QTest::newRow("hours only") << ""
                                << "30-03-2009 08";
    QTest::newRow("no blank before time") << ""
                                          << "30-03-200908:15";
    QTest::newRow("trailing text") << ""
                                   << "30-03-2009x";
    QTest::newRow("trailing after time") << ""
                                         << "30-03-2009 08:15:00 x";
    // With a suffix the hour must lie between 1 and 12, although 13:00 alone is valid.
    QTest::newRow("13 PM") << ""
                           << "30-03-2009 13:00 PM";
    QTest::newRow("unknown suffix") << ""
                                    << "30-03-2009 08:15 XM";
    QTest::newRow("two fields") << ""
                                << "30-03";
    QTest::newRow("year first, mixed separators") << ""
                                                  << "2009-03/30";
    QTest::newRow("year first, trailing separator") << ""
                                                    << "2009-03-30-";
    // At most three fraction digits are taken; a fourth makes the text invalid instead of being
    // cut off.
    QTest::newRow("four milliseconds digits") << ""
                                              << "30-03-2009 08:15:00.6000";
    QTest::newRow("sign") << ""
                          << "-30-03-2009";
    QTest::newRow("a dot after a date with -") << ""
                                               << "30-03-2009.";
    // The separator must match exactly: "." does not stand for the dot and blank used by other
    // settings.
    QTest::newRow("dot and blank under dots") << "pl_PL"
                                              << "30. 03. 2009";
    // Written under other settings: no order is guessed from the separator.
    QTest::newRow("C file under pl_PL") << "pl_PL"
                                        << "30-03-2009 08:15:00";
    QTest::newRow("pl_PL file under C") << ""
                                        << "30.03.2009 08:15:00";
    QTest::newRow("other separator") << ""
                                     << "30/03/2009";
    QTest::newRow("C file under fi_FI") << "fi_FI"
                                        << "30-03-2009 08:15:00";
    // This could be 5 March or 3 May. Reading it in the month-first order would give a wrong date
    // without a warning, so the foreign separator makes it an error.
    QTest::newRow("pl_PL file under en_US") << "en_US"
                                            << "5.03.2030";
    QTest::newRow("C file under en_US") << "en_US"
                                        << "05-03-2030 10:00:00";
}

void TestFormaty::bledy()
{
    QFETCH(QString, ustawienia);
    QFETCH(QString, tekst);
    try {
        const TDateTime v = ParsujDateCzas(tekst.toStdString(), Ustawienia(ustawienia));
        QFAIL(qPrintable("read as " + Opis(v)));
    } catch (const BladProgramu& e) {
        // The message must quote the text exactly as given, blanks included, so the "blanks" row
        // expects its three blanks between the quotes.
        QCOMPARE(QString::fromUtf8(e.what()), "'" + tekst + "' is not a valid date and time");
    }
}

// Two-digit years fall in the window from 50 years back to 49 years ahead. In 2024 that is 1974 to
// 2073, so 73 gives 2073 and 74 gives 1974; in 2060 it is 2010 to 2109, so 09 gives 2109 and 10
// gives 2010. One digit is treated the same way, but three digits are the year itself: 009 is year
// 9.
void TestFormaty::dwucyfrowyRok_data()
{
    QTest::addColumn<int>("biezacyRok");
    QTest::addColumn<QString>("tekst");
    QTest::addColumn<int>("rok");

    QTest::newRow("2024: 09") << 2024 << "30.03.09" << 2009;
    QTest::newRow("2024: 73") << 2024 << "30.03.73" << 2073;
    QTest::newRow("2024: 74") << 2024 << "30.03.74" << 1974;
    QTest::newRow("2024: 99") << 2024 << "30.03.99" << 1999;
    QTest::newRow("2060: 09") << 2060 << "30.03.09" << 2109;
    QTest::newRow("2060: 10") << 2060 << "30.03.10" << 2010;
    QTest::newRow("2060: one digit") << 2060 << "30.03.9" << 2109;
    QTest::newRow("three digits are literal") << 2024 << "30.03.009" << 9;
}

void TestFormaty::dwucyfrowyRok()
{
    QFETCH(int, biezacyRok);
    QFETCH(QString, tekst);
    QFETCH(int, rok);
    // The clock must be set before parsing, since the window is worked out from the current year;
    // with the real clock these rows would change their results as years pass.
    UstawTeraz(Data(biezacyRok, 6, 15, 12, 0, 0));
    const auto v = ParsujDateCzas(tekst.toStdString(), Ustawienia("de_DE"));
    QCOMPARE(Opis(v), Opis(Data(rok, 3, 30)));
}

void TestFormaty::wzorzec_data()
{
    QTest::addColumn<QString>("zapis");
    QTest::addColumn<QString>("odczyt");
    // Pairs each settings name with each, itself included: 7 by 7 gives 49 rows.
    const char* const Wszystkie[] = {"", "C", "pl_PL", "en_US", "de_DE", "fi_FI", "ISO"};
    for (const char* z : Wszystkie)
        for (const char* o : Wszystkie)
            QTest::addRow("%s under %s", z[0] ? z : "fixed", o[0] ? o : "fixed") << QString(z) << QString(o);
}

// The reference date written under some settings gives their form back, so
// a file read under any other settings reads every date as it was meant.
void TestFormaty::wzorzec()
{
    QFETCH(QString, zapis);
    QFETCH(QString, odczyt);
    const FormatyRegionalne z = Ustawienia(zapis);
    // Starts from the reader's own settings, so the checks below prove that FormatyZWzoru replaced
    // the order and both separators.
    FormatyRegionalne f = Ustawienia(odczyt);
    QVERIFY(FormatyZWzoru(FormatujDomyslnie(WzorcowaData(), z), f));
    QCOMPARE(int(f.kolejnosc), int(z.kolejnosc));
    QCOMPARE(Q(f.separatorDaty), Q(z.separatorDaty));
    QCOMPARE(Q(f.separatorCzasu), Q(z.separatorCzasu));
    // 5 March 2030 would silently turn into 3 May if the order were wrong. 1 December is midnight
    // and so is written without a time, and the last two values lie near the ends of the year
    // range.
    for (TDateTime v :
         {Data(2030, 3, 5, 10), Data(2030, 12, 1), Data(1, 1, 2, 0, 0, 1), Data(9999, 12, 31, 23, 59, 59)})
        QCOMPARE(Opis(ParsujDateCzas(FormatujDomyslnie(v, z), f)), Opis(v));
}

// The rows spoil 31-12-2009 23:58:59 in different ways: another value, a part left out, mixed or
// missing separators, an impossible order, or extra text. Near matches must fail too, because a
// form taken from a wrong line would then be used to read real dates.
void TestFormaty::wzorzecZly_data()
{
    QTest::addColumn<QString>("tekst");
    QTest::newRow("empty") << "";
    QTest::newRow("another date") << "30-12-2009 23:58:59";
    QTest::newRow("no time") << "31-12-2009";
    QTest::newRow("another time") << "31-12-2009 23:58:58";
    QTest::newRow("two separators") << "31-12.2009 23:58:59";
    QTest::newRow("day, year, month") << "31-2009-12 23:58:59";
    QTest::newRow("two-digit year") << "31-12-09 23:58:59";
    QTest::newRow("trailing text") << "31-12-2009 23:58:59 PM";
    QTest::newRow("no separator") << "31122009 23:58:59";
}

void TestFormaty::wzorzecZly()
{
    QFETCH(QString, tekst);
    // Month first with a slash differs from what these texts could suggest, so a partial change to
    // f would be seen. A failed call must leave the caller's settings as they were.
    FormatyRegionalne f = Ustawienia("en_US");
    QVERIFY(!FormatyZWzoru(tekst.toStdString(), f));
    QCOMPARE(int(f.kolejnosc), int(FormatyRegionalne::Kolejnosc::MDR));
    QCOMPARE(Q(f.separatorDaty), QString("/"));
}

void TestFormaty::formaZDat_data()
{
    QTest::addColumn<QString>("ustawienia");
    QTest::addColumn<QStringList>("teksty");
    // "settings", "uncertain", or the other form: order and date separator.
    QTest::addColumn<QString>("forma");
    QTest::newRow("the settings' form") << "pl_PL" << QStringList{"5.03.2030", "13.03.2030 10:00:00"} << "settings";
    // A text that no form can read, such as 31 February, says nothing about the form and must not
    // count against the settings.
    QTest::newRow("a damaged date reads in no form")
        << "pl_PL" << QStringList{"5.03.2030", "31.02.2030", "zle", ""} << "settings";
    QTest::newRow("nothing reads") << "en_US" << QStringList{"zle", "31.02.2030"} << "settings";
    QTest::newRow("no dates") << "en_US" << QStringList{} << "settings";
    // 5.03.2030 alone fits both orders, but 13 cannot be a month, so the second text settles it as
    // day first.
    QTest::newRow("day first, a day above 12") << "en_US" << QStringList{"5.03.2030", "13.03.2030 10:00:00"} << "DMR .";
    // Both texts also read month first, as 3 May and 3 December, so nothing decides between the
    // orders and the answer must be "uncertain".
    QTest::newRow("day first, no day above 12") << "en_US" << QStringList{"5.03.2030", "12.03.2030"} << "uncertain";
    QTest::newRow("month first, a day above 12")
        << "pl_PL" << QStringList{"3/5/2030", "3/13/2030 8:15:00 AM"} << "MDR /";
    QTest::newRow("dot and blank, time with dots")
        << "en_US" << QStringList{"5. 3. 2030 10.00.00", "13. 3. 2030"} << "DMR . ";
    // These texts fit two orders as well, but the current settings read them, and then the
    // settings win without a question.
    QTest::newRow("dot and blank under its own settings")
        << "sk_SK" << QStringList{"5. 3. 2030 10.00.00", "12. 3. 2030"} << "settings";
    QTest::newRow("dot and blank, trailing dot, one damaged")
        << "en_US" << QStringList{"05. 03. 2030. 10:00:00", "31. 02. 2030.", "13. 03. 2030."} << "DMR . ";
    // 33 can be neither a day nor a month, so it must be the year. The second text alone could
    // also be 30 December 2031.
    QTest::newRow("two-digit year first") << "pl_PL" << QStringList{"33-03-05", "30-12-31"} << "RMD -";
    // 30-03-05 is either 5 March 2030 or 30 March 2005, and 30-12-12 is just as open, so neither
    // order can be ruled out.
    QTest::newRow("two-digit year, first or last") << "pl_PL" << QStringList{"30-03-05", "30-12-12"} << "uncertain";
    // Each text reads in some form, but no single form reads both, so there is no safe choice for
    // the file as a whole.
    QTest::newRow("two forms in one file") << "en_US" << QStringList{"5.03.2030", "13/03/2030"} << "uncertain";
}

// A file that does not record its dates' form is read in the one its dates
// allow, and only when no other form reads them as other days.
void TestFormaty::formaZDat()
{
    QFETCH(QString, ustawienia);
    QFETCH(QStringList, teksty);
    QFETCH(QString, forma);
    // Two-digit years depend on the current year, so the clock is fixed: in 2024, 33 means 2033.
    UstawTeraz(Data(2024, 6, 15, 12, 0, 0));
    std::vector<std::string> t;
    for (const QString& s : teksty)
        t.push_back(s.toStdString());
    // Kept untouched because FormaZDat may change f; the final checks compare the two.
    const FormatyRegionalne przed = Ustawienia(ustawienia);
    FormatyRegionalne f = przed;
    const FormaDat wynik = FormaZDat(t, f);
    using K = FormatyRegionalne::Kolejnosc;
    QString opis;
    if (wynik == FormaDat::Ustawien)
        opis = "settings";
    else if (wynik == FormaDat::Niepewna)
        opis = "uncertain";
    else
        opis = QString(f.kolejnosc == K::DMR ? "DMR " : f.kolejnosc == K::MDR ? "MDR " : "RMD ") + Q(f.separatorDaty);
    QCOMPARE(opis, forma);
    // The settings may change only when another form was found. For the other two results the
    // caller goes on using f, so its order and separator must be the same as before.
    if (wynik != FormaDat::Inna) {
        QCOMPARE(int(f.kolejnosc), int(przed.kolejnosc));
        QCOMPARE(Q(f.separatorDaty), Q(przed.separatorDaty));
    }
}

// Runs the tests with a QCoreApplication, so no display is needed. The .moc include below it is
// required because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestFormaty)
#include "test_formaty.moc"
