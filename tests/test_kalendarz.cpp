// SPDX-License-Identifier: GPL-3.0-or-later
// iCalendar through the calendar plugin: tasks written and read back, other
// programs' items read as tasks, an item changed in place, broken files.
#include "Scalanie.h"
#include "Synchronizacja.h"
#include "daty_pomoc.h"
#include "magazyn_pomoc.h"
#include "opis_pomoc.h"

#include <QtTest>

#include <cstdlib>
#include <ctime>

// Turns tasks into iCalendar text and back, and compares both ends as one-line descriptions from
// OpisZadania. A task becomes an ElementKalendarza through ElementZadania, the module writes it
// with Plik or Zasob, Czytaj parses the bytes, and ZadanieElementu makes a task again. Foreign
// calendars enter halfway, as hand-written bytes wrapped by Kalendarz. The expected times hold in
// Warsaw's zone, which main sets before the tests run. Zadanie is registered as a metatype here so
// that it can travel in a test data column.
Q_DECLARE_METATYPE(Zadanie)

namespace {

// Noon on a Monday, the day after Warsaw went to summer time, so local time is UTC+2. Noon matters
// to the row "dawna seria": the 8:00 occurrence of 30 March is already past, so the next one is 31
// March, 89 days after 1 January, which gives D1P89.
const TDateTime Teraz0 = Data(2009, 3, 30, 12, 0);

// The result is dereferenced unchecked throughout; initTestCase makes sure that it is not null
// before another test runs.
ModulKalendarza* M()
{
    return Synchronizacja::Modul();
}

// iCalendar times go no finer than a second, so the milliseconds are dropped before the parts are
// handed to the module as the time of writing.
CzesciDaty Czesci(TDateTime t)
{
    CzesciDaty c = Rozloz(t);
    c.ms = 0;
    return c;
}

// The one task of a resource, or an empty description.
QString Zadanie1(const QByteArray& ics, TDateTime teraz = Teraz0)
{
    std::vector<ElementKalendarza> e;
    QString blad;
    // A failed read and a wrong number of items both come back as text starting with "błąd: ", so
    // a comparison fails with the reason in its output instead of indexing an empty vector.
    if (!M()->Czytaj(ics, e, blad) || e.size() != 1)
        return QStringLiteral("błąd: ") + blad;
    const auto z = ZadanieElementu(e[0], teraz, true);
    // An item that is no task gives an empty text, which differs from the error text above. The
    // row "bez terminu" relies on that difference.
    return z ? OpisZadania(*z) : QString();
}

// The closing line is appended directly, so tresc must end with CRLF, or its last property would
// run into END:VCALENDAR.
QByteArray Kalendarz(const char* tresc)
{
    return QByteArray("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Inny//Program//EN\r\n") + tresc +
           "END:VCALENDAR\r\n";
}

// Unfolded content lines, so a property can be looked for whole.
QString Linie(const QByteArray& ics)
{
    QByteArray b = ics;
    // Long content lines are folded as CRLF and a space. They are joined while still bytes,
    // because a fold may fall inside a UTF-8 character and decoding first would spoil it. Plain
    // CRLF line ends stay, and obcaRegulaZostaje looks for one.
    b.replace("\r\n ", "");
    return QString::fromUtf8(b);
}

// The Uid takes the first three bytes of the subject: "Dentysta" gives "uid-Den". Bytes are not
// letters, so a subject starting with Polish letters could be cut in the middle of one. Subjects
// that begin alike get the same Uid.
Zadanie Z(const std::string& temat, TDateTime czas, const std::string& regula = {}, bool pokazane = false,
          const std::string& tresc = {})
{
    Zadanie z = Zad(temat, czas, regula, pokazane, tresc);
    z.Uid = "uid-" + temat.substr(0, 3);
    return z;
}

}  // namespace

class TestKalendarz : public QObject {
    Q_OBJECT

private slots:
    // QtTest runs this first and skips the remaining tests if it fails, so a plugin that did not
    // load shows as one clear failure and not as a crash.
    void initTestCase() { QVERIFY2(M(), "libkalmiro_kalendarz.so"); }

    // Each row pairs a task with fragments that its unfolded text must contain. They are looked
    // for as substrings, so a row says nothing about what else is written.
    void tamIZPowrotem_data()
    {
        QTest::addColumn<Zadanie>("zadanie");
        QTest::addColumn<QStringList>("linie");
        // The due time carries neither Z nor TZID, so it is plain local time. RELATED=END ties the
        // alarm to the due time, and PT0S puts it exactly there.
        QTest::newRow("jednorazowe") << Z("Dentysta", Data(2009, 3, 30, 10, 15))
                                     << QStringList{"DUE:20090330T101500", "TRIGGER;RELATED=END:PT0S", "ACTION:DISPLAY",
                                                    "SUMMARY:Dentysta"};
        // The property name is enough here; przypomnienieIOdlozenie checks the acknowledged time
        // itself.
        QTest::newRow("pokazane") << Z("Pokazane", Data(2009, 3, 30, 10), {}, true) << QStringList{"ACKNOWLEDGED:"};
        // Semicolons, commas and newlines have a meaning in iCalendar text, so they must come out
        // escaped. Midnight is written as a date with a time, T000000, and not as a bare date.
        QTest::newRow("treść") << Z("Zakupy; mleko, chleb", Data(2009, 3, 31), {}, false, "Żółte\nłódki, dwie")
                               << QStringList{"SUMMARY:Zakupy\\; mleko\\, chleb", "DESCRIPTION:Żółte\\nłódki\\, dwie",
                                              "DUE:20090331T000000"};
        // RRULE has room for the 14-day step but not for the P3 part. The X- property holds the
        // whole rule, and without it the task read back could not equal the one written.
        QTest::newRow("co 14 dni") << Z("Podlać", Data(2009, 3, 30, 8), "D14P3")
                                   << QStringList{"RRULE:FREQ=DAILY;INTERVAL=14", "X-KALMIRO-OKRESOWOSC:D14P3",
                                                  "DTSTART:20090330T080000"};
        // The digits after E are weekdays counted from Monday: 1 and 5 give MO and FR.
        QTest::newRow("pon. i pt.") << Z("Basen", Data(2009, 3, 30, 18), "E15P0")
                                    << QStringList{"RRULE:FREQ=WEEKLY;BYDAY=MO,FR"};
        // A plain monthly rule from the 31st would skip the shorter months. Listing days 28 to 31
        // and taking the last that exists gives 28 February, 30 April and 31 May in 2009.
        QTest::newRow("co miesiąc 31-ego")
            << Z("Rachunki", Data(2009, 1, 31, 9), "M1P2")
            << QStringList{"RRULE:FREQ=MONTHLY;BYMONTHDAY=28,29,30,31;BYSETPOS=-1", "X-KALMIRO-OKRESOWOSC:M1P2"};
        // A year is written as twelve months. The start is 29 February, a day that most years
        // lack.
        QTest::newRow("co rok") << Z("Urodziny", Data(2008, 2, 29, 9), "M12P0")
                                << QStringList{"RRULE:FREQ=MONTHLY;INTERVAL=12"};
    }

    // A task written as a to-do and read back is the same task, through a
    // file and through a server's resource alike.
    void tamIZPowrotem()
    {
        QFETCH(Zadanie, zadanie);
        QFETCH(QStringList, linie);
        // Plik writes a whole file from a list of items. The last check of this test takes the
        // other path, Zasob, which starts from an existing resource, here an empty one.
        const QByteArray plik = M()->Plik({ElementZadania(zadanie)}, Czesci(Teraz0));
        const QString tekst = Linie(plik);
        for (const QString& l : linie)
            QVERIFY2(tekst.contains(l), qPrintable(l + QStringLiteral("\n") + tekst));
        std::vector<ElementKalendarza> e;
        QString blad;
        QVERIFY(M()->Czytaj(plik, e, blad));
        QCOMPARE(e.size(), size_t(1));
        const auto z = ZadanieElementu(e[0], Teraz0);
        // On failure this leaves the test before z is dereferenced.
        QVERIFY(z);
        QCOMPARE(OpisZadania(*z), OpisZadania(zadanie));
        // The description does not contain the Uid, so it has to be compared separately.
        QCOMPARE(z->Uid, zadanie.Uid);
        QCOMPARE(Zadanie1(M()->Zasob({}, ElementZadania(zadanie), Czesci(Teraz0))), OpisZadania(zadanie));
    }

    // Expected descriptions have five fields parted by bars: subject, local time, rule, the word
    // "pokazane" for a shown reminder, and the text. In the row "UTC", 08:00Z becomes 10:00.
    void obceElementy_data()
    {
        QTest::addColumn<QByteArray>("ics");
        QTest::addColumn<QString>("zadanie");
        // The test runs in Warsaw's zone: summer time from 29 March 2009.
        QTest::newRow("UTC") << Kalendarz("BEGIN:VTODO\r\nUID:a\r\nDTSTAMP:20090301T000000Z\r\nSUMMARY:Utc\r\n"
                                          "DUE:20090330T080000Z\r\nEND:VTODO\r\n")
                             << "Utc|2009-3-30 10:00|||";
        // The meeting starts at 9:00 in New York, on summer time since 8 March, so at 13:00 UTC
        // and 15:00 in Warsaw. A trigger without RELATED counts from the start, so 15 minutes
        // earlier gives 14:45.
        QTest::newRow("strefa i alarm przed")
            << Kalendarz(
                   "BEGIN:VTIMEZONE\r\nTZID:America/"
                   "New_York\r\nBEGIN:DAYLIGHT\r\nTZOFFSETFROM:-0500\r\nTZOFFSETTO:-0400\r\n"
                   "DTSTART:19700308T020000\r\nRRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=2SU\r\nEND:DAYLIGHT\r\nBEGIN:"
                   "STANDARD\r\n"
                   "TZOFFSETFROM:-0400\r\nTZOFFSETTO:-0500\r\nDTSTART:19701101T020000\r\nRRULE:FREQ=YEARLY;BYMONTH=11;"
                   "BYDAY=1SU\r\nEND:STANDARD\r\nEND:VTIMEZONE\r\nBEGIN:VEVENT\r\nUID:b\r\nDTSTAMP:20090301T000000Z\r\n"
                   "SUMMARY:Spotkanie\r\nDTSTART;TZID=America/New_York:20090330T090000\r\n"
                   "DTEND;TZID=America/New_York:20090330T100000\r\nBEGIN:VALARM\r\nACTION:DISPLAY\r\nDESCRIPTION:x\r\n"
                   "TRIGGER:-PT15M\r\nEND:VALARM\r\nEND:VEVENT\r\n")
            << "Spotkanie|2009-3-30 14:45|||";
        // A bare date becomes midnight at the beginning of that day.
        QTest::newRow("sam dzień") << Kalendarz("BEGIN:VTODO\r\nUID:c\r\nDTSTAMP:20090301T000000Z\r\nSUMMARY:Dzień\r\n"
                                                "DUE;VALUE=DATE:20090331\r\nEND:VTODO\r\n")
                                   << "Dzień|2009-3-31 0:00|||";
        // The file itself is valid, so reading succeeds; without a time there is simply no task to
        // make.
        QTest::newRow("bez terminu") << Kalendarz("BEGIN:VTODO\r\nUID:d\r\nDTSTAMP:20090301T000000Z\r\n"
                                                  "SUMMARY:Kiedyś\r\nEND:VTODO\r\n")
                                     << "";
        // An item done elsewhere must not remind here, so it arrives as already shown.
        QTest::newRow("wykonane") << Kalendarz(
                                         "BEGIN:VTODO\r\nUID:e\r\nDTSTAMP:20090301T000000Z\r\nSUMMARY:Zrobione\r\n"
                                         "DUE:20090330T090000\r\nSTATUS:COMPLETED\r\nEND:VTODO\r\n")
                                  << "Zrobione|2009-3-30 9:00||pokazane|";
        // A reminder shown and snoozed (RFC 9074): due when the snooze ends.
        QTest::newRow("drzemka")
            << Kalendarz(
                   "BEGIN:VTODO\r\nUID:f\r\nDTSTAMP:20090301T000000Z\r\nSUMMARY:Odłożone\r\nDUE:20090330T100000\r\n"
                   "BEGIN:VALARM\r\nUID:al1\r\nACTION:DISPLAY\r\nDESCRIPTION:x\r\nTRIGGER;RELATED=END:PT0S\r\n"
                   "ACKNOWLEDGED:20090330T080100Z\r\nEND:VALARM\r\nBEGIN:VALARM\r\nUID:al2\r\nACTION:DISPLAY\r\n"
                   "DESCRIPTION:x\r\nTRIGGER;VALUE=DATE-TIME:20090330T081500Z\r\nRELATED-TO;RELTYPE=SNOOZE:al1\r\n"
                   "END:VALARM\r\nEND:VTODO\r\n")
            << "Odłożone|2009-3-30 10:15|||";
        // Two weeks have no form of their own here and become a step of 14 days.
        QTest::newRow("co 2 tygodnie") << Kalendarz(
                                              "BEGIN:VTODO\r\nUID:g\r\nDTSTAMP:20090301T000000Z\r\nSUMMARY:Śmieci\r\n"
                                              "DTSTART:20090401T070000\r\nDUE:20090401T070000\r\n"
                                              "RRULE:FREQ=WEEKLY;INTERVAL=2\r\nEND:VTODO\r\n")
                                       << "Śmieci|2009-4-1 7:00|D14P0||";
        // A series that began long ago names its next occurrence.
        QTest::newRow("dawna seria") << Kalendarz("BEGIN:VTODO\r\nUID:h\r\nDTSTAMP:20090301T000000Z\r\nSUMMARY:Lek\r\n"
                                                  "DTSTART:20090101T080000\r\nDUE:20090101T080000\r\n"
                                                  "RRULE:FREQ=DAILY;UNTIL=20100101T000000Z\r\nEND:VTODO\r\n")
                                     << "Lek|2009-3-31 8:00|D1P89||";
        // RRULE wins over the stored D7P5: TU and TH give E24, while the count P5 is kept from the
        // X- property. The first date stays 1 April, a Wednesday, although the new rule names
        // other weekdays.
        QTest::newRow("nasza reguła zmieniona gdzie indziej")
            << Kalendarz("BEGIN:VTODO\r\nUID:i\r\nDTSTAMP:20090301T000000Z\r\nSUMMARY:Bieg\r\n"
                         "DTSTART:20090401T070000\r\nDUE:20090401T070000\r\nRRULE:FREQ=WEEKLY;BYDAY=TU,TH\r\n"
                         "X-KALMIRO-OKRESOWOSC:D7P5\r\nEND:VTODO\r\n")
            << "Bieg|2009-4-1 7:00|E24P5||";
    }

    // Items other programs write, read as this program means them.
    void obceElementy()
    {
        QFETCH(QByteArray, ics);
        QFETCH(QString, zadanie);
        QCOMPARE(Zadanie1(ics), zadanie);
    }

    void zlePliki_data()
    {
        QTest::addColumn<QByteArray>("tekst");
        QTest::newRow("nie iCalendar") << QByteArray("[MAIN]\r\nWersja=2,0\r\n");
        QTest::newRow("pusty") << QByteArray();
        QTest::newRow("zła data") << Kalendarz("BEGIN:VTODO\r\nUID:a\r\nDTSTAMP:20090301T000000Z\r\nSUMMARY:X\r\n"
                                               "DUE:2009-03-30 wieczorem\r\nEND:VTODO\r\n");
        // A bad rule spoils the whole file, even though the item's other properties can be read.
        QTest::newRow("zła reguła") << Kalendarz("BEGIN:VTODO\r\nUID:a\r\nDTSTAMP:20090301T000000Z\r\nSUMMARY:X\r\n"
                                                 "DUE:20090330T100000\r\nRRULE:FREQ=CZASAMI\r\nEND:VTODO\r\n");
    }

    // A file libical cannot read whole is refused, with the reason.
    void zlePliki()
    {
        QFETCH(QByteArray, tekst);
        std::vector<ElementKalendarza> e;
        QString blad;
        QVERIFY(!M()->Czytaj(tekst, e, blad));
        // Nothing may be left from the part read before the error, or a caller could take half a
        // calendar for the whole.
        QVERIFY(e.empty());
        QVERIFY(!blad.isEmpty());
    }

    // A phone's to-do changed here: what this program does not know of it
    // stays, the due time moves with the task, the alarm with it.
    void zmianaNaMiejscu()
    {
        const QByteArray telefon = Kalendarz(
            "BEGIN:VTODO\r\nUID:tel-1\r\nDTSTAMP:20090301T000000Z\r\nSUMMARY:Odebrać paczkę\r\n"
            "CATEGORIES:Dom\r\nPRIORITY:1\r\nX-TELEFON-KOLOR:zielony\r\nDUE;TZID=Europe/Warsaw:20090331T170000\r\n"
            "BEGIN:VALARM\r\nACTION:DISPLAY\r\nDESCRIPTION:x\r\nTRIGGER;RELATED=END:-PT30M\r\nEND:VALARM\r\n"
            "END:VTODO\r\n");
        // The task's time is that of the alarm, not of the item: due at 17:00 with an alarm 30
        // minutes earlier makes 16:30.
        QCOMPARE(Zadanie1(telefon), QStringLiteral("Odebrać paczkę|2009-3-31 16:30|||"));
        std::vector<ElementKalendarza> e;
        QString blad;
        QVERIFY(M()->Czytaj(telefon, e, blad));
        Zadanie z = *ZadanieElementu(e[0], Teraz0);
        z.Temat = "Odebrać paczkę z poczty";
        z.Czas = DodajDni(z.Czas, 1);
        // Both the old bytes and the item read from them are passed in. The task moved to 16:30 on
        // 1 April, so the due time must become 17:00 that day, with the zone and the 30-minute
        // lead kept.
        const QByteArray nowy = M()->Zasob(telefon, ElementZadania(z, &e[0]), Czesci(Teraz0));
        const QString t = Linie(nowy);
        for (const char* l : {"CATEGORIES:Dom", "PRIORITY:1", "X-TELEFON-KOLOR:zielony", "TRIGGER;RELATED=END:-PT30M",
                              "DUE;TZID=Europe/Warsaw:20090401T170000", "SUMMARY:Odebrać paczkę z poczty"})
            QVERIFY2(t.contains(QString::fromUtf8(l)), qPrintable(QString::fromUtf8(l) + '\n' + t));
        QCOMPARE(Zadanie1(nowy), OpisZadania(z));
    }

    // A reminder shown goes up as the alarm's acknowledgement; postponed,
    // as a snooze of it, the item staying due when it was; edited, the
    // item moves and the snooze goes.
    void przypomnienieIOdlozenie()
    {
        Zadanie z = Z("Telefon", Data(2009, 3, 30, 10));
        const CzesciDaty teraz = Czesci(Data(2009, 3, 30, 10, 0, 5));
        QByteArray ics = M()->Zasob({}, ElementZadania(z), teraz);
        std::vector<ElementKalendarza> e;
        QString blad;
        // Each step reads the current bytes, writes the changed task over them and leaves the
        // result in ics for the next one, so changes pile up as they would in a stored resource.
        auto nastepny = [&](const Zadanie& zz) {
            QVERIFY(M()->Czytaj(ics, e, blad));
            ics = M()->Zasob(ics, ElementZadania(zz, &e[0]), teraz);
            QCOMPARE(Zadanie1(ics), OpisZadania(zz));
        };
        z.Pokazane = true;
        nastepny(z);
        // Acknowledgements are in UTC: 10:00:05 in Warsaw's summer time is 08:00:05Z.
        QVERIFY(Linie(ics).contains(QStringLiteral("ACKNOWLEDGED:20090330T080005Z")));
        z.Pokazane = false;
        z.Czas = DodajMinuty(z.Czas, 15);
        nastepny(z);
        QVERIFY(Linie(ics).contains(QStringLiteral("RELATED-TO;RELTYPE=SNOOZE:")));
        // The task is now at 10:15, but the item's own due time must still read 10:00; the quarter
        // of an hour lives in the snooze alarm alone.
        QVERIFY(Linie(ics).contains(QStringLiteral("DUE:20090330T100000")));
        // The snoozed reminder is shown as well before the edit, so that the edit has both a
        // snooze and an acknowledgement to clear away.
        z.Pokazane = true;
        nastepny(z);
        z.Pokazane = false;
        z.Czas = Data(2009, 4, 2, 9);
        nastepny(z);
        QVERIFY(!Linie(ics).contains(QStringLiteral("SNOOZE")));
        QVERIFY(Linie(ics).contains(QStringLiteral("DUE:20090402T090000")));
        QVERIFY(!Linie(ics).contains(QStringLiteral("ACKNOWLEDGED")));
    }

    // A recurrence another program wrote stays while the task moves on
    // (its end date with it); a rule changed here replaces it.
    void obcaRegulaZostaje()
    {
        const QByteArray obcy = Kalendarz("BEGIN:VTODO\r\nUID:x\r\nDTSTAMP:20090301T000000Z\r\nSUMMARY:Lek\r\n"
                                          "DTSTART:20090330T080000\r\nDUE:20090330T080000\r\n"
                                          "RRULE:FREQ=DAILY;UNTIL=20100101T000000Z\r\nEND:VTODO\r\n");
        std::vector<ElementKalendarza> e;
        QString blad;
        QVERIFY(M()->Czytaj(obcy, e, blad));
        // Read as of 7:00, before that day's occurrence at 8:00, so the task is the one on 30
        // March. At noon it would already be the next day's.
        Zadanie z = *ZadanieElementu(e[0], Data(2009, 3, 30, 7));
        z.Czas = DodajDni(z.Czas, 1);
        // The step of one day still matches FREQ=DAILY and just the count has grown, so the
        // foreign rule must survive word for word.
        z.Okresowosc = "D1P1";
        QByteArray ics = M()->Zasob(obcy, ElementZadania(z, &e[0]), Czesci(Teraz0));
        QVERIFY(Linie(ics).contains(QStringLiteral("RRULE:FREQ=DAILY;UNTIL=20100101T000000Z")));
        QVERIFY(Linie(ics).contains(QStringLiteral("DTSTART:20090331T080000")));
        z.Okresowosc = "D2P1";
        ics = M()->Zasob(obcy, ElementZadania(z, &e[0]), Czesci(Teraz0));
        // The carriage return in the pattern proves that the line ends there, with no UNTIL left
        // over from the foreign rule. This write starts again from the original bytes, not from
        // the previous result.
        QVERIFY(Linie(ics).contains(QStringLiteral("RRULE:FREQ=DAILY;INTERVAL=2\r")));
    }

    // Notes go as journal entries.
    void notatka()
    {
        ElementKalendarza n;
        n.rodzaj = ElementKalendarza::Dziennik;
        n.uid = "n1";
        n.temat = "Hasło do Wi-Fi: źdźbło123";
        const QByteArray ics = M()->Zasob({}, n, Czesci(Teraz0));
        QVERIFY(Linie(ics).contains(QStringLiteral("BEGIN:VJOURNAL")));
        std::vector<ElementKalendarza> e;
        QString blad;
        QVERIFY(M()->Czytaj(ics, e, blad));
        QCOMPARE(e[0].rodzaj, ElementKalendarza::Dziennik);
        // The note's text is set as the item's subject, and TekstNotatki must give it back
        // unchanged, Polish letters included.
        QCOMPARE(QString::fromStdString(TekstNotatki(e[0])), QString::fromStdString(n.temat));
    }
};

// A main of its own, because the zone has to be set before the application object and the tests
// use local time. The number of failed tests is returned, so zero means success.
int main(int argc, char* argv[])
{
    // Local time is Warsaw's, so that converting zones shows.
    setenv("TZ", "Europe/Warsaw", 1);
    // Makes the C library take up the zone just put into the environment.
    tzset();
    QCoreApplication app(argc, argv);
    TestKalendarz t;
    return QTest::qExec(&t, argc, argv);
}

#include "test_kalendarz.moc"
