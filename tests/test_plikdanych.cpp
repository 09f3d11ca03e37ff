// SPDX-License-Identifier: GPL-3.0-or-later
// The data file: what is written, what is made of files by us, by hand or by the Windows program, and failures.
#include "EngineUnit.h"
#include "Wczytywanie.h"
#include "magazyn_pomoc.h"

#include "daty_pomoc.h"

#include <QtTest>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <memory>
#include <new>
#include <random>
#include <thread>

namespace {

// fromStdString decodes UTF-8 and replaces bytes that do not fit, so two different broken strings
// can look equal after this. Checks that must be exact to the byte go through
// QByteArray::fromStdString instead, as in obiegTekstow.
QString Q(const std::string& s)
{
    return QString::fromStdString(s);
}

// A file that cannot be opened gives an empty array, the same as an empty file, so a test for
// which the difference matters has to ask QFile::exists or check the size as well.
QByteArray Czytaj(const std::string& sciezka)
{
    QFile f(Q(sciezka));
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return f.readAll();
}

// The QVERIFY and QCOMPARE macros return from the function they stand in, which is why this one is
// void. A failure here marks the test as failed but does not stop the caller, which runs on with
// whatever is on the disk.
void Zapisz(const std::string& sciezka, const QByteArray& bajty)
{
    QFile f(Q(sciezka));
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bajty), bajty.size());
}

// The mask keeps the nine read, write and execute bits and drops the set-id and sticky bits, so
// the result compares directly with an octal number such as 0600.
int Prawa(const std::string& sciezka)
{
    return static_cast<int>(std::filesystem::status(sciezka).permissions() & std::filesystem::perms::all);
}

// Subjects of the store in their present order, joined with '|', so one string checks both content
// and order. An empty store and a single task with an empty subject both give "", so tests where
// that matters compare Zadania.size() too.
QString Tematy()
{
    QStringList t;
    for (const auto& z : Zadania)
        t << Q(z.Temat);
    return t.join('|');
}

// Joined as in Tematy: {"", "b"} becomes "|b", while an empty vector gives "" just as a single
// empty text would.
QString Teksty(const std::vector<std::string>& v)
{
    QStringList t;
    for (const auto& s : v)
        t << Q(s);
    return t.join('|');
}

// A task section in the default fixed forms.
QByteArray Sekcja(int i, const char* temat, const char* czas, const char* pokazane = "0", const char* okresowosc = "")
{
    // The body is left empty; a test that needs one replaces "Tresc=" in the result. The defaults
    // make a task that has not been shown and does not repeat. The arguments are C strings and so
    // cannot carry a zero byte.
    return QByteArray("[Zadanie") + QByteArray::number(i) + "]\r\nTemat=" + temat + "\r\nCzas=" + czas +
           "\r\nTresc=\r\nOkresowosc=" + okresowosc + "\r\nPokazane=" + pokazane + "\r\n";
}

// Our mark, with the dates in the fixed forms.
const QByteArray Znacznik = "Kalmiro=UTF-8;31-12-2009 23:58:59\r\n";

// MAIN as our writer starts it, marked.
QByteArray Main(int ilosc, const char* reszta = "")
{
    // Ilosc holds the highest index, not the number of tasks: Main(1) announces sections 0 and 1,
    // and Main(-1) none. The extra text lands after the mark but before any other header, so keys
    // passed in it still belong to MAIN.
    return QByteArray("[MAIN]\r\nWersja=2,0\r\nIlosc=") + QByteArray::number(ilosc) + "\r\nBeep=\r\n" + Znacznik +
           reszta;
}

// A data file of `zadan` tasks in our own layout.
QByteArray PlikZadan(int zadan)
{
    // Sections are numbered from 0, so the highest index is one less than the count:
    // PlikZadan(5000) writes Ilosc=4999 and the sections 0 to 4999.
    QByteArray plik = Main(zadan - 1);
    for (int i = 0; i < zadan; ++i)
        plik += Sekcja(i, "a", "30-03-2009");
    return plik;
}

// Reads the data file in place, or through the reading thread as the start does.
void WczytajTak(bool watek)
{
    if (!watek) {
        WczytajDane();
        return;
    }
    // Waiting for the pass to be over before DokonczWczytywanie gives the reading thread the time
    // to meet its failure itself; called straight away, DokonczWczytywanie may read the file on
    // this thread instead. Either way a failure leaves as an exception, so callers wrap the whole
    // helper in their try.
    RozpocznijWczytywanie();
    QTRY_VERIFY_WITH_TIMEOUT(PrzebiegWTleSkonczony(), 10000);
    DokonczWczytywanie();
}

// A value as the Windows private-profile functions read it: blanks (and
// ^Z) off both ends, then one pair of matching quotes off.
QByteArray JakWindows(QByteArray v)
{
    // A model independent of the program's own reader, so obiegTekstow can check the written text
    // against the Windows rules rather than against our parser.
    auto bialy = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\x1A'; };
    while (!v.isEmpty() && bialy(v.front()))
        v.remove(0, 1);
    while (!v.isEmpty() && bialy(v.back()))
        v.chop(1);
    // The size check keeps a lone quote mark from being taken as both ends of a pair. One pair
    // comes off and the blanks inside it stay: `" a "` gives " a " and `""x""` gives `"x"`.
    // Unequal marks, as in `"x'`, are left alone.
    if (v.size() >= 2 && v.front() == v.back() && (v.front() == '"' || v.front() == '\''))
        v = v.mid(1, v.size() - 2);
    return v;
}

// Little-endian UTF-16 behind its byte-order mark, which is what Notepad calls Unicode. The low
// byte goes first: 'ż', U+017C, becomes 7C 01. Characters beyond U+FFFF are two QChars and are
// written as their two halves.
QByteArray Utf16(const QString& s)
{
    QByteArray b("\xFF\xFE");
    for (QChar c : s) {
        b += char(c.unicode() & 0xFF);
        b += char(c.unicode() >> 8);
    }
    return b;
}

}  // namespace

// Tests of the load and save of the data file, run on the program's global store (Zadania,
// Notatki, Beep and the flags). A typical test writes bytes, calls WczytajDane or ZapiszDane, then
// checks the store, the file and ZapisWstrzymany, which says whether saves are held back. Load
// failures arrive as BladProgramu, whose text begins with the reason, followed by a blank line and
// further paragraphs. Many tests load twice, with JednymPrzebiegiem true and false, because the
// two readers must agree.
class TestPlikDanych : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> katalog;
    // Stands for the folder of the program. It stays empty except in plikPrzenosny, since a
    // dane.dat in it would take the place of the one in katalog.
    std::unique_ptr<QTemporaryDir> folderProgramu;
    // Counts the calls of PrzekazDoKonwertera, the callback a file of another version sets off.
    int konwerter = 0;

private slots:
    // Qt Test runs init and cleanup around each test function and, for a function with a _data
    // partner, around each row, so no row sees the files of the one before.
    void init();
    void cleanup();

    void brakPliku();
    void pustyZapis();
    void kolejnoscSekcjiIKluczy();
    void usuniecieOstatniego();
    void flagi_data();
    void flagi();
    void pokazane_data();
    void pokazane();
    void notatki_data();
    void notatki();
    void wersja_data();
    void wersja();
    void nieudanyOdczyt();
    void absurdalnaIlosc_data();
    void absurdalnaIlosc();
    void nieznanaRegula();
    void obiegTekstow_data();
    void obiegTekstow();
    void plikZWindows();
    void utf8ZBomIInneKonceLinii();
    void plikNieczytelny();
    void nieudanyZapis_data();
    void nieudanyZapis();
    void plikPrzenosny();
    void zapisWstrzymany();
    void zadanieWEdycji_data();
    void zadanieWEdycji();
    void wczytywanieWTle_data();
    void wczytywanieWTle();
    void przebiegWTleNieCzeka();
    void porzuconyPrzebiegZwalniaPamiec();
    void jedenPrzebiegJakCzytnikIni();
    void prawaPliku_data();
    void prawaPliku();
    void kopiaNieudanegoOdczytuPrywatna();
    void kopiaRazNaTresc();
    void jakWindows_data();
    void jakWindows();
    void bezSekcji_data();
    void bezSekcji();
    void pominiete_data();
    void pominiete();
    void datyInnychUstawien_data();
    void datyInnychUstawien();
    void nieprzewidzianyBlad();
};

void TestPlikDanych::init()
{
    WyczyscMagazyn();
    katalog = std::make_unique<QTemporaryDir>();
    folderProgramu = std::make_unique<QTemporaryDir>();
    QVERIFY(katalog->isValid() && folderProgramu->isValid());
    // The path lies in a fresh folder and nothing is there yet, so each test starts as a first
    // run. It has to be set every time, because plikPrzenosny and nieudanyZapis leave PlikDanych
    // pointing elsewhere.
    PlikDanych = katalog->filePath("dane.dat").toStdString();
    FolderProgramu = folderProgramu->path().toStdString();
    konwerter = 0;
    // The callback holds a pointer to this object; cleanup takes it away again, and
    // wczytywanieWTle replaces it with one that also notes the thread.
    PrzekazDoKonwertera = [this] { ++konwerter; };
}

// Runs also after a failed check has left a test early, so what a test changes for its own use is
// put back here rather than at the end of the test.
void TestPlikDanych::cleanup()
{
    ZegarSystemowy();
    // Tests that loop over {true, false} end with false; without this, the tests after them would
    // run on the slower reader alone.
    JednymPrzebiegiem = true;
    PrzekazDoKonwertera = nullptr;
    // In zadanieWEdycji this points at a local variable. If a check fails there before the test
    // clears it, the pointer would outlive the task it points at and the next save would follow
    // it.
    ZadanieWEdycji = nullptr;
    katalog.reset();
    folderProgramu.reset();
}

// The store is first filled with the opposite of every expected default, so the checks show that
// the load resets it and does not merely leave it alone. A missing file is a first start, not a
// failure: no exception, no hold on saving.
void TestPlikDanych::brakPliku()
{
    Zadania.push_back(Zadanie{"stare", 1, "", "", false});
    Notatki = {"stara"};
    Beep = "-";
    Czysc = false;
    Aktualizacja = false;

    WczytajDane();

    QVERIFY(Zadania.empty());
    QVERIFY(Notatki.empty());
    QCOMPARE(Q(Beep), QString());
    QVERIFY(Czysc);
    QVERIFY(Aktualizacja);
    QCOMPARE(konwerter, 0);
    QVERIFY(!ZapisWstrzymany);
    QVERIFY(!QFile::exists(Q(PlikDanych)));
    // Neither a copy of a failed file, nor a temporary file, nor a new data file may come from a
    // load that found nothing.
    QCOMPARE(QDir(katalog->path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
}

void TestPlikDanych::pustyZapis()
{
    // Pins the exact bytes of an empty store: CR LF ends, the fixed order of the keys, and -1 as
    // the highest index of both tasks and notes. The mark stands last in MAIN, after the settings.
    ZapiszDane();
    QCOMPARE(Czytaj(PlikDanych), "[MAIN]\r\nWersja=2,0\r\nIlosc=-1\r\nBeep=\r\nCzysc=1\r\n"
                                 "Aktualizacja=1\r\n" +
                                     Znacznik + "[Notatki]\r\nIlosc=-1\r\n");
    // Only the file itself is left behind.
    QCOMPARE(QDir(katalog->path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList{"dane.dat"});
}

void TestPlikDanych::kolejnoscSekcjiIKluczy()
{
    Beep = "-";
    Czysc = false;
    // The first task has 600 ms on top of a whole second and the second one lies at midnight, so
    // the file shows both date forms: with a time cut to seconds and, for midnight, with no time
    // at all.
    Zadania = {
        Zadanie{"Pierwsze", Data(2009, 3, 30, 10, 0, 0, 600), "treść", "D7P2", true},
        Zadanie{"Drugie", Data(2009, 3, 31), "", "", false},
    };
    Notatki = {"jeden", "dwa"};
    // What was in the file before does not survive.
    Zapisz(PlikDanych, "[Zadanie5]\r\nTemat=stare\r\n[Inna]\r\nx=1\r\n");

    ZapiszDane();

    // The whole file is compared, which also proves that the sections written beforehand are gone.
    // The two kinds of flags differ: Pokazane is written as -1 or 0, Czysc and Aktualizacja as 1
    // or 0.
    QCOMPARE(Czytaj(PlikDanych), "[MAIN]\r\nWersja=2,0\r\nIlosc=1\r\nBeep=-\r\nCzysc=0\r\nAktualizacja=1\r\n" +
                                     Znacznik +
                                     QByteArray("[Zadanie0]\r\nTemat=Pierwsze\r\nCzas=30-03-2009 10:00:00\r\n"
                                                "Tresc=treść\r\nOkresowosc=D7P2\r\nPokazane=-1\r\n"
                                                "[Zadanie1]\r\nTemat=Drugie\r\nCzas=31-03-2009\r\nTresc=\r\n"
                                                "Okresowosc=\r\nPokazane=0\r\n"
                                                "[Notatki]\r\nIlosc=1\r\nNotatka0=jeden\r\nNotatka1=dwa\r\n"));

    // And it reads back, the fraction of a second cut.
    Zadania.clear();
    Notatki.clear();
    WczytajDane();
    QCOMPARE(Tematy(), QString("Pierwsze|Drugie"));
    // The 600 ms were not written, so what comes back is 10:00:00 sharp and no longer equals the
    // time that was saved.
    QCOMPARE(Zadania[0].Czas, Data(2009, 3, 30, 10, 0, 0));
    QCOMPARE(Zadania[1].Czas, Data(2009, 3, 31));
    QCOMPARE(Q(Zadania[0].Okresowosc), QString("D7P2"));
    QVERIFY(Zadania[0].Pokazane);
    QVERIFY(!Zadania[1].Pokazane);
    QCOMPARE(Teksty(Notatki), QString("jeden|dwa"));
    QCOMPARE(Q(Beep), QString("-"));
    QVERIFY(!Czysc);
    QVERIFY(Aktualizacja);
}

void TestPlikDanych::usuniecieOstatniego()
{
    // Starting hours 8, 9 and 10 keep the tasks in the order they are added, so z2 has index 2 and
    // is the one removed below.
    for (int i = 0; i < 3; ++i)
        DodajZadanie("z" + std::to_string(i), Data(2009, 3, 30, 8 + i), "", "", false);
    ZapiszDane();
    QVERIFY(Czytaj(PlikDanych).contains("[Zadanie2]"));

    UsunZadanie(2);
    ZapiszDane();

    const QByteArray plik = Czytaj(PlikDanych);
    QVERIFY(plik.contains("[Zadanie0]\r\n"));
    QVERIFY(plik.contains("[Zadanie1]\r\n"));
    // Searched without the brackets, so a leftover in any form is found. The highest index falls
    // from 2 to 1 with it; a section left behind would be a task that the count no longer covers.
    QVERIFY(!plik.contains("Zadanie2"));
    QVERIFY(plik.contains("[MAIN]\r\nWersja=2,0\r\nIlosc=1\r\n"));
}

// The rule for both settings: false when the value reads as the whole number 0, in decimal or
// hexadecimal, and true for everything else, including text, an empty value and a missing key.
// Nothing here makes the load fail, unlike Pokazane.
void TestPlikDanych::flagi_data()
{
    QTest::addColumn<QByteArray>("wpis");
    QTest::addColumn<bool>("wynik");
    QTest::newRow("0") << QByteArray("0") << false;
    QTest::newRow("1") << QByteArray("1") << true;
    QTest::newRow("7") << QByteArray("7") << true;
    QTest::newRow("-1") << QByteArray("-1") << true;
    QTest::newRow("blanks around 0") << QByteArray(" 0 ") << false;
    QTest::newRow("hex zero") << QByteArray("$0") << false;
    QTest::newRow("abc") << QByteArray("abc") << true;
    QTest::newRow("false is not an integer") << QByteArray("false") << true;
    QTest::newRow("empty") << QByteArray("") << true;
    // A null array, not just an empty one: flagi tells them apart with isNull and then leaves the
    // keys out altogether.
    QTest::newRow("missing") << QByteArray() << true;
}

void TestPlikDanych::flagi()
{
    QFETCH(QByteArray, wpis);
    QFETCH(bool, wynik);
    QByteArray klucze;
    if (!wpis.isNull())
        klucze = "Czysc=" + wpis + "\r\nAktualizacja=" + wpis + "\r\n";
    // constData of a null array still points at an empty string, so in the row without keys Main
    // simply adds nothing.
    Zapisz(PlikDanych, Main(-1, klucze.constData()));
    // Both flags start at the opposite of the expected result, so a load that left them untouched
    // would fail the test.
    Czysc = !wynik;
    Aktualizacja = !wynik;

    WczytajDane();

    QCOMPARE(Czysc, wynik);
    QCOMPARE(Aktualizacja, wynik);
}

// Stricter than the rule in flagi: the value must be True or False in any case, or a number, with
// a point or a comma as the decimal sign. The number counts as a number, not as text, so "-0,0"
// and "0E-7" are false and "0,001" is true. Anything else loses the task, with the reason given in
// the last column.
void TestPlikDanych::pokazane_data()
{
    QTest::addColumn<QByteArray>("wpis");
    QTest::addColumn<bool>("wynik");
    QTest::addColumn<QString>("blad");
    QTest::newRow("-1") << QByteArray("-1") << true << "";
    QTest::newRow("1") << QByteArray("1") << true << "";
    QTest::newRow("True") << QByteArray("True") << true << "";
    QTest::newRow("true") << QByteArray("true") << true << "";
    QTest::newRow("TRUE") << QByteArray("TRUE") << true << "";
    QTest::newRow("0") << QByteArray("0") << false << "";
    QTest::newRow("False") << QByteArray("False") << false << "";
    // Any number: true when it is not 0.
    QTest::newRow("1.5") << QByteArray("1.5") << true << "";
    QTest::newRow("0.0") << QByteArray("0.0") << false << "";
    QTest::newRow("-0,0") << QByteArray("-0,0") << false << "";
    QTest::newRow("0,001") << QByteArray("0,001") << true << "";
    QTest::newRow(".5") << QByteArray(".5") << true << "";
    QTest::newRow("2e3") << QByteArray("2e3") << true << "";
    QTest::newRow("0E-7") << QByteArray("0E-7") << false << "";
    QTest::newRow("beyond 32 bits") << QByteArray("99999999999") << true << "";
    QTest::newRow("empty") << QByteArray("") << false << "'' is not a valid boolean value";
    QTest::newRow("yes") << QByteArray("yes") << false << "'yes' is not a valid boolean value";
    QTest::newRow("point alone") << QByteArray(".") << false << "'.' is not a valid boolean value";
    QTest::newRow("exponent without digits") << QByteArray("1e") << false << "'1e' is not a valid boolean value";
    QTest::newRow("two points") << QByteArray("1.2.3") << false << "'1.2.3' is not a valid boolean value";
}

void TestPlikDanych::pokazane()
{
    QFETCH(QByteArray, wpis);
    QFETCH(bool, wynik);
    QFETCH(QString, blad);
    Zapisz(PlikDanych, Main(0) + Sekcja(0, "t", "30-03-2009 08:00:00", wpis.constData()));
    try {
        WczytajDane();
        // A load that ends without an exception is right only in the rows that expect no message.
        // Since the macro returns and does not throw, the catch below does not see its failure.
        QVERIFY2(blad.isEmpty(), "the load should have failed");
        QCOMPARE(int(Zadania.size()), 1);
        QCOMPARE(Zadania[0].Pokazane, wynik);
    } catch (const BladProgramu& e) {
        QVERIFY2(!blad.isEmpty(), e.what());
        // The reason is the first paragraph of the message; the blank line in the comparison makes
        // sure that it ends there and is not just the start of a longer one.
        QVERIFY2(QString::fromUtf8(e.what()).startsWith(blad + "\n\n"), e.what());
        QVERIFY(Zadania.empty());
    }
}

// Ilosc is again the highest index. A missing note between others is filled with "STOP", which
// keeps the later ones in their places: Ilosc=2 with notes 0 and 2 gives three entries. A negative
// or missing Ilosc reads no notes, even when keys are there.
void TestPlikDanych::notatki_data()
{
    QTest::addColumn<QByteArray>("sekcja");
    QTest::addColumn<QString>("notatki");
    QTest::newRow("Notatka1 missing") << QByteArray("Ilosc=2\r\nNotatka0=pierwsza\r\nNotatka2=trzecia\r\n")
                                      << "pierwsza|STOP|trzecia";
    QTest::newRow("in file order, not key order") << QByteArray("Notatka1=b\r\nIlosc=1\r\nNotatka0=a\r\n") << "a|b";
    QTest::newRow("Ilosc -1") << QByteArray("Ilosc=-1\r\nNotatka0=a\r\n") << "";
    QTest::newRow("Ilosc -5") << QByteArray("Ilosc=-5\r\nNotatka0=a\r\n") << "";
    QTest::newRow("Ilosc missing") << QByteArray("Notatka0=a\r\n") << "";
    // The highest usable key is Notatka2, so the count shrinks to 2 and just the gap at 1 is
    // filled. Notatka07 is not the key of note 7, as the index is not written with a leading zero;
    // taken as one, it would bring four more STOPs and an x.
    QTest::newRow("absurd Ilosc clamped to the last key")
        << QByteArray("Ilosc=2147483647\r\nNotatka0=a\r\nNotatka2=c\r\nNotatka07=x\r\n") << "a|STOP|c";
    QTest::newRow("absurd Ilosc, no notes") << QByteArray("Ilosc=1000000\r\n") << "";
    QTest::newRow("empty note kept") << QByteArray("Ilosc=1\r\nNotatka0=\r\nNotatka1=b\r\n") << "|b";
    // A count from the file sizes nothing: no "STOP" beyond what it could hold.
    QTest::newRow("largest count, last key") << QByteArray("Ilosc=2147483647\r\nNotatka2147483646=x\r\n") << "x";
    QTest::newRow("20 million, one key") << QByteArray("Ilosc=20000000\r\nNotatka19999999=x\r\n") << "x";
    // Notes are put in the order of their numbers, 3 before 800000, whatever their order in the
    // file. Number 900001 lies above Ilosc and is dropped. The gaps between keys this far apart
    // are not filled.
    QTest::newRow("far keys in their order")
        << QByteArray("Ilosc=900000\r\nNotatka800000=b\r\nNotatka3=a\r\nNotatka900001=c\r\n") << "a|b";
}

void TestPlikDanych::notatki()
{
    QFETCH(QByteArray, sekcja);
    QFETCH(QString, notatki);
    Zapisz(PlikDanych, Main(-1) + "[Notatki]\r\n" + sekcja);
    // The second load works on the store the first one left, so it also shows that notes are
    // replaced and not appended.
    for (const bool jeden : {true, false}) {
        JednymPrzebiegiem = jeden;
        QElapsedTimer t;
        t.start();
        WczytajDane();
        QCOMPARE(Teksty(Notatki), notatki);
        // A reader that stepped through every index up to Ilosc, about two thousand million in the
        // largest rows, would run far past this limit.
        QVERIFY(t.elapsed() < 1000);
    }
}

// The comparison is of text, not of numbers: "2.0" with a point counts as another version, while
// an empty or missing Wersja counts as our own.
void TestPlikDanych::wersja_data()
{
    QTest::addColumn<QByteArray>("wpis");
    QTest::addColumn<bool>("obca");
    QTest::newRow("1,0") << QByteArray("Wersja=1,0\r\n") << true;
    QTest::newRow("2.0") << QByteArray("Wersja=2.0\r\n") << true;
    QTest::newRow("2,0") << QByteArray("Wersja=2,0\r\n") << false;
    QTest::newRow("empty") << QByteArray("Wersja=\r\n") << false;
    QTest::newRow("missing") << QByteArray() << false;
}

void TestPlikDanych::wersja()
{
    QFETCH(QByteArray, wpis);
    QFETCH(bool, obca);
    const QByteArray plik = "[MAIN]\r\n" + wpis + "Ilosc=0\r\nBeep=-\r\n" + Sekcja(0, "t", "30-03-2009 08:00:00");
    Zapisz(PlikDanych, plik);

    WczytajDane();

    // The converter is called once for a foreign file and the same condition holds back the saves.
    // Both happen without an exception, so the caller learns of it through ZapisWstrzymany alone.
    QCOMPARE(konwerter, obca ? 1 : 0);
    QCOMPARE(ZapisWstrzymany, obca);
    // The load goes on all the same.
    QCOMPARE(Tematy(), QString("t"));
    QCOMPARE(Q(Beep), QString("-"));
    // A file of another version is never overwritten.
    Zadania.clear();
    ZapiszDane();
    // For our own version the save goes through and the file changes; for a foreign one it must be
    // the same byte for byte. One comparison covers both, as obca is the expected answer.
    QCOMPARE(Czytaj(PlikDanych) == plik, obca);
}

// One value that does not convert loses its task only: the tasks after it
// and the notes are read, the file is kept aside, and saves go on with
// everything that could be read.
void TestPlikDanych::nieudanyOdczyt()
{
    // Four tasks are announced and the second has a day that does not exist. The last has the
    // earliest time and is marked as shown, which lets the checks below tell file order from order
    // by time and see that flags stay with their own task.
    const QByteArray plik = Main(3, "Czysc=0\r\n") + Sekcja(0, "a", "30-03-2009 08:00:00") +
                            Sekcja(1, "b", "31-02-2009 08:00:00") + Sekcja(2, "c", "30-03-2009 09:00:00") +
                            Sekcja(3, "d", "30-03-2009 07:00:00", "-1") +
                            "[Notatki]\r\nIlosc=1\r\nNotatka0=n\r\nNotatka1=m\r\n";
    Zapisz(PlikDanych, plik);

    // The same file failing again is kept once.
    const std::string kopia = PlikDanych + ".uszkodzony";
    // The second round meets the copy made by the first. The content is the same, so the message
    // names the same copy and no second one appears.
    for (int raz = 0; raz < 2; ++raz) {
        try {
            WczytajDane();
            QFAIL("the load should have failed");
        } catch (const BladProgramu& e) {
            QCOMPARE(QString::fromUtf8(e.what()), "'31-02-2009 08:00:00' is not a valid date and time\n\n"
                                                  "Nie wczytano zadań: 1.\n\n"
                                                  "Nieodczytany plik zachowano jako: " +
                                                      Q(kopia));
        }
        // Every task read whole, in file order (not sorted), and the notes.
        QCOMPARE(Tematy(), QString("a|c|d"));
        QVERIFY(Zadania[2].Pokazane);
        QCOMPARE(Teksty(Notatki), QString("n|m"));
        QVERIFY(!Czysc);
        QVERIFY(!ZapisWstrzymany);
        QCOMPARE(Czytaj(kopia), plik);
    }
    QVERIFY(!QFile::exists(Q(PlikDanych + ".uszkodzony1")));

    // Later saves write what was read; the copy stays, and the next load
    // has nothing to say.
    ZapiszDane();
    // The file itself now holds the three good tasks without the broken one; the copy is the
    // remaining place where the lost task can still be found, so a save must not touch it.
    QCOMPARE(Czytaj(PlikDanych + ".uszkodzony"), plik);
    Zadania.clear();
    Notatki.clear();
    WczytajDane();
    QCOMPARE(Tematy(), QString("a|c|d"));
    QCOMPARE(Teksty(Notatki), QString("n|m"));
}

// Ilosc is the highest index, so Ilosc=1000000 announces 1,000,001 tasks; one section is there and
// 1,000,000 are counted as lost. With 2147483647 the number announced is one more than a 32-bit
// int holds, yet the message must still count correctly. A missing section is reported through its
// date, which reads as ''.
void TestPlikDanych::absurdalnaIlosc_data()
{
    QTest::addColumn<QByteArray>("ilosc");
    QTest::addColumn<QString>("blad");
    QTest::addColumn<QString>("tematy");
    QTest::newRow("2147483647") << QByteArray("2147483647")
                                << "'' is not a valid date and time\n\nNie wczytano zadań: 2147483647."
                                << "a";
    QTest::newRow("-5") << QByteArray("-5") << ""
                        << "";
    QTest::newRow("-2147483648") << QByteArray("-2147483648") << ""
                                 << "";
    // A number that does not fit is no count at all: nothing is read and nothing is reported, just
    // as for a negative one.
    QTest::newRow("beyond 32 bits") << QByteArray("99999999999") << ""
                                    << "";
    // Hexadecimal is accepted too. 0x1 announces tasks 0 and 1, the file has task 0, so one is
    // lost.
    QTest::newRow("hex 1") << QByteArray("0x1") << "'' is not a valid date and time\n\nNie wczytano zadań: 1."
                           << "a";
    QTest::newRow("a million") << QByteArray("1000000")
                               << "'' is not a valid date and time\n\nNie wczytano zadań: 1000000."
                               << "a";
}

// A count from the file sizes nothing: what is read is bounded by the
// sections the file holds.
void TestPlikDanych::absurdalnaIlosc()
{
    QFETCH(QByteArray, ilosc);
    QFETCH(QString, blad);
    QFETCH(QString, tematy);
    for (const bool jeden : {true, false}) {
        JednymPrzebiegiem = jeden;
        // Written anew in each round, so both readers start from the same bytes.
        Zapisz(PlikDanych, "[MAIN]\r\nIlosc=" + ilosc + "\r\n" + Znacznik + Sekcja(0, "a", "30-03-2009"));
        QElapsedTimer t;
        t.start();
        try {
            WczytajDane();
            QVERIFY(blad.isEmpty());
        } catch (const BladProgramu& e) {
            QVERIFY2(!blad.isEmpty(), e.what());
            QVERIFY2(QString::fromUtf8(e.what()).startsWith(blad + "\n\n"), e.what());
        }
        QCOMPARE(Tematy(), tematy);
        // Work must follow the one section that is there. A loop over the announced indexes, or a
        // list reserved for them, would show up here as time or as a failed allocation.
        QVERIFY(t.elapsed() < 1000);
    }
}

void TestPlikDanych::nieznanaRegula()
{
    // A rule outside the grammar makes a one-off task, also after a failed load.
    Zapisz(PlikDanych, Main(2) + Sekcja(0, "a", "31-02-2009") + Sekcja(1, "b", "30-03-2009", "0", "D7P3") +
                           Sekcja(2, "c", "30-03-2009", "0", "X5P0"));
    // The failure comes from the date of the first task. The rule of the third is unknown as well,
    // but that takes away the rule, not the task, so b and c are both kept and move up to indexes
    // 0 and 1.
    QVERIFY_THROWS_EXCEPTION(BladProgramu, WczytajDane());
    QCOMPARE(Tematy(), QString("b|c"));
    QCOMPARE(Q(Zadania[0].Okresowosc), QString("D7P3"));
    QCOMPARE(Q(Zadania[1].Okresowosc), QString());

    // With good dates throughout, unknown rules raise no error at all. "D0P0" has the right shape
    // but is refused too, so its task happens once.
    Zapisz(PlikDanych, Main(2) + Sekcja(0, "a", "30-03-2009", "0", "X5P0") +
                           Sekcja(1, "b", "30-03-2009", "0", "E15P2") + Sekcja(2, "c", "31-03-2009", "0", "D0P0"));
    WczytajDane();
    QCOMPARE(Tematy(), QString("a|b|c"));
    QCOMPARE(Q(Zadania[0].Okresowosc), QString());
    QCOMPARE(Q(Zadania[1].Okresowosc), QString("E15P2"));
    QCOMPARE(Q(Zadania[2].Okresowosc), QString());
}

// A value is written as it stands unless reading would change it. Line breaks, blanks or ^Z at an
// end, and a matching pair of quotes around the whole need another form; backslashes, '=', ';' and
// brackets inside a value do not. A lone quote or two different ones are no pair and stay plain.
void TestPlikDanych::obiegTekstow_data()
{
    QTest::addColumn<QByteArray>("tekst");
    // Written as is, so the Windows program reads it unchanged.
    QTest::addColumn<bool>("jawny");

    QTest::newRow("empty") << QByteArray("") << true;
    QTest::newRow("CR") << QByteArray("a\rb") << false;
    QTest::newRow("LF") << QByteArray("a\nb") << false;
    QTest::newRow("CRLF") << QByteArray("a\r\nb\r\n") << false;
    QTest::newRow("leading blanks") << QByteArray("  a") << false;
    QTest::newRow("trailing tab") << QByteArray("a\t") << false;
    QTest::newRow("blanks only") << QByteArray(" \t ") << false;
    QTest::newRow("double quotes") << QByteArray("\"x\"") << false;
    QTest::newRow("single quotes") << QByteArray("'x'") << false;
    QTest::newRow("mixed quotes") << QByteArray("\"x'") << true;
    QTest::newRow("one quote") << QByteArray("\"") << true;
    QTest::newRow("equals") << QByteArray("a=b=c") << true;
    QTest::newRow("section") << QByteArray("[Zadanie0]") << true;
    QTest::newRow("semicolon") << QByteArray(";x") << true;
    QTest::newRow("backslashes") << QByteArray("C:\\new\\temp\\") << true;
    QTest::newRow("backslash-n quoted") << QByteArray(" \\n\\r\\\\ ") << false;
    QTest::newRow("quoted, ends in backslash") << QByteArray("\"a\\\"") << false;
    QTest::newRow("path with blanks") << QByteArray(" C:\\nowy\\raport ") << false;
    QTest::newRow("path in quotes") << QByteArray("\"C:\\nowy\\raport\"") << false;
    QTest::newRow("empty quotes") << QByteArray("\"\"") << false;
    QTest::newRow("^Z at the end") << QByteArray("a\x1A") << false;
    QTest::newRow("break, blanks at the ends") << QByteArray(" a\nb ") << false;
    QTest::newRow("break, in quotes") << QByteArray("\"a\nb\"") << false;
    QTest::newRow("break, escapes as text") << QByteArray("\\x41\\n\n\\") << false;
    QTest::newRow("break alone") << QByteArray("\n") << false;
    QTest::newRow("break, tab at the end") << QByteArray("a\n\t") << false;
    QTest::newRow("Polish") << QByteArray("zażółć gęślą jaźń ĄĆĘŁŃÓŚŹŻ") << true;
    // The size is in bytes: "żółw=" takes 8 in UTF-8, so 1,000 of them make 8,000, and 2,000 times
    // 'x' fill it up to 10,000.
    QByteArray dlugi;
    for (int i = 0; i < 1000; ++i)
        dlugi += "żółw=";
    dlugi += QByteArray(10000 - dlugi.size(), 'x');
    QTest::newRow("10,000 characters") << dlugi << true;
    QTest::newRow("10,000 characters with a break") << dlugi + "\n" + dlugi << false;
}

void TestPlikDanych::obiegTekstow()
{
    QFETCH(QByteArray, tekst);
    QFETCH(bool, jawny);
    const std::string t = tekst.toStdString();
    Beep = t;
    // The same text goes into the subject, the body, Beep and a note, since each is written at its
    // own place. The plain "po" entries behind it would be lost or damaged if a value ran over its
    // line.
    Zadania = {Zadanie{t, Data(2009, 3, 30, 8), t, "", false}, Zadanie{"po", Data(2009, 3, 31), "", "", false}};
    Notatki = {t, "po"};

    ZapiszDane();
    const QByteArray plik = Czytaj(PlikDanych);
    // The subject of the first task stands for all the values here: either the text is found
    // between its key and the line end unchanged, or it must have been written in another form.
    QCOMPARE(plik.contains("\r\nTemat=" + tekst + "\r\n"), jawny);
    // The Windows functions read back every text they can hold.
    if (!tekst.contains('\n') && !tekst.contains('\r')) {
        // The prefix searched for is 8 bytes long, 2 for the line end and 6 for "Temat=", so the
        // value starts 8 bytes after the match and runs to the next CR LF. indexOf finds the first
        // task, the one with the text under test.
        const qsizetype od = plik.indexOf("\r\nTemat=") + 8;
        QCOMPARE(JakWindows(plik.mid(od, plik.indexOf("\r\n", od) - od)), tekst);
    }
    // Every line of the file is one key or one section.
    for (const QByteArray& linia : plik.split('\n')) {
        // Splitting at LF leaves an empty piece after the last line end.
        if (linia.isEmpty())
            continue;
        // Each line must end in CR and hold no other one. A CR or LF of the text that got into the
        // file unescaped would break one of these three checks, and the line after it could be
        // taken for a key or a header.
        QVERIFY(linia.endsWith('\r'));
        QVERIFY(linia.startsWith('[') || linia.contains('='));
        QCOMPARE(linia.count('\r'), 1);
    }

    Beep.clear();
    Zadania.clear();
    Notatki.clear();
    WczytajDane();

    QCOMPARE(int(Zadania.size()), 2);
    // Compared as bytes, so a difference that a conversion to QString could hide still counts.
    QCOMPARE(QByteArray::fromStdString(Zadania[0].Temat), tekst);
    QCOMPARE(QByteArray::fromStdString(Zadania[0].Tresc), tekst);
    QCOMPARE(QByteArray::fromStdString(Beep), tekst);
    QCOMPARE(int(Notatki.size()), 2);
    QCOMPARE(QByteArray::fromStdString(Notatki[0]), tekst);
    QCOMPARE(Q(Zadania[1].Temat), QString("po"));
    QCOMPARE(Q(Notatki[1]), QString("po"));
}

void TestPlikDanych::plikZWindows()
{
    // As the Windows program left it: Windows-1250, CRLF, keys in other cases,
    // a comment, blanks, quotes, a duplicate key and a duplicate section.
    const QByteArray plik = "; zapisane w Windows\r\n"
                            "[main]\r\n"
                            "wersja=2,0\r\n"
                            "ILOSC = 1\r\n"
                            "beep=-\r\n"
                            "czysc=0\r\n"
                            "[zadanie0]\r\n"
                            "temat=\xB9\xE6\xEA\xB3\xF1\xF3\x9C\x9F\xBF\xA5\xC6\xCA\xA3\xD1\xD3\x8C\x8F\xAF\r\n"
                            "Temat=drugi\r\n"
                            "  czas\t=  2009-03-30 08:15:00  \r\n"
                            "tresc=\" \xBF\xF3\xB3w \"\r\n"
                            "okresowosc=D1P4\r\n"
                            "pokazane='True'\r\n"
                            "[Zadanie1]\r\n"
                            "Temat=Zadanie jeden\r\n"
                            "Czas=30-03-2009 09:00:00\r\n"
                            "Pokazane=0\r\n"
                            "[ZADANIE0]\r\n"
                            "Temat=ignored\r\n"
                            "[Notatki]\r\n"
                            "Ilosc=1\r\n"
                            "Notatka0='\xA3\xF3"
                            "d\x9F'\r\n"
                            "; Notatka1=comment\r\n"
                            "Notatka1=a;b=c\r\n"
                            "[MAIN]\r\n"
                            "Aktualizacja=0\r\n";
    Zapisz(PlikDanych, plik);

    WczytajDane();

    QCOMPARE(int(Zadania.size()), 2);
    // The first of two equal keys counts, without regard to case, so "temat" wins over the later
    // "Temat=drugi", and the second [ZADANIE0] is ignored in the same way. The bytes were
    // Windows-1250 and come out as UTF-8.
    QCOMPARE(Q(Zadania[0].Temat), QString("ąćęłńóśźżĄĆĘŁŃÓŚŹŻ"));
    // The year stands first here although the file has no mark to say so, and there are blanks on
    // both sides of the '=' and after the value.
    QCOMPARE(Zadania[0].Czas, Data(2009, 3, 30, 8, 15));
    // The quotes protect the blanks at the ends; the blanks outside quotes, as around the date,
    // are dropped.
    QCOMPARE(Q(Zadania[0].Tresc), QString(" żółw "));
    QCOMPARE(Q(Zadania[0].Okresowosc), QString("D1P4"));
    QVERIFY(Zadania[0].Pokazane);
    QCOMPARE(Q(Zadania[1].Temat), QString("Zadanie jeden"));
    // The first note was quoted with single marks. The second shows that ';' starts a comment at
    // the head of a line but is an ordinary character inside a value.
    QCOMPARE(Teksty(Notatki), QString("Łódź|a;b=c"));
    QCOMPARE(Q(Beep), QString("-"));
    QVERIFY(!Czysc);
    QVERIFY(Aktualizacja);  // only the first MAIN counts
    QCOMPARE(konwerter, 0);
}

void TestPlikDanych::utf8ZBomIInneKonceLinii()
{
    // A byte-order mark; LF, CR and CR LF line ends mixed; no end on the last line.
    Zapisz(PlikDanych, "\xEF\xBB\xBF[MAIN]\nIlosc=0\r[Zadanie0]\r\nTemat=żółw\nCzas=30-03-2009\rPokazane=0\n"
                       "[Notatki]\nIlosc=0\nNotatka0=gęś");
    WczytajDane();
    // If the byte-order mark stayed attached to the first header, MAIN would not be found, its
    // Ilosc would be missing and the list would come out empty.
    QCOMPARE(Tematy(), QString("żółw"));
    // The date line ends in a single CR. Unless that ends a line by itself, "Pokazane=0" becomes
    // part of the date and the task is lost.
    QCOMPARE(Zadania[0].Czas, Data(2009, 3, 30));
    QCOMPARE(Teksty(Notatki), QString("gęś"));
}

void TestPlikDanych::plikNieczytelny()
{
    // A file that is there but cannot be read must never be replaced by an empty list.
    QVERIFY(QDir().mkpath(Q(PlikDanych)));
    Zadania.push_back(Zadanie{"t", 40000, "", "", false});
    try {
        WczytajDane();
        QFAIL("no failure");
    } catch (const BladProgramu& e) {
        QVERIFY(QString::fromUtf8(e.what()).startsWith("Unable to read " + Q(PlikDanych)));
    }
    QVERIFY(ZapisWstrzymany);
    // The save returns quietly, without an exception, because the failed load has put it on hold.
    // The folder standing there afterwards shows that nothing was put in its place.
    ZapiszDane();
    QVERIFY(QFileInfo(Q(PlikDanych)).isDir());
}

// Two ways to make a save fail: the folder of the target is in truth a file, or the name of the
// temporary file is already a folder.
void TestPlikDanych::nieudanyZapis_data()
{
    QTest::addColumn<bool>("folderJestPlikiem");
    QTest::newRow("folder is a file") << true;
    QTest::newRow("temporary name taken by a folder") << false;
}

void TestPlikDanych::nieudanyZapis()
{
    QFETCH(bool, folderJestPlikiem);
    Zadania = {Zadanie{"stare", Data(2009, 3, 30), "", "", false}};
    ZapiszDane();
    // Kept for the last check: whichever way the save fails, the data from the earlier one must
    // still be there whole.
    const QByteArray stary = Czytaj(PlikDanych);
    QVERIFY(!stary.isEmpty());

    std::string cel = PlikDanych;
    if (folderJestPlikiem) {
        // Running as root, so permissions cannot force the failure.
        cel = katalog->filePath("plik/dane.dat").toStdString();
        // "plik" becomes an ordinary file, so nothing can be created at "plik/dane.dat" below it.
        Zapisz(katalog->filePath("plik").toStdString(), "x");
        PlikDanych = cel;
    } else {
        // The folder "dane.dat.tmp" has another one inside, so it cannot be removed like an empty
        // one to make room for the temporary file.
        QVERIFY(QDir().mkpath(Q(PlikDanych + ".tmp/zajete")));
    }

    Zadania = {Zadanie{"nowe", Data(2009, 3, 31), "", "", false}};
    try {
        ZapiszDane();
        QFAIL("the save should have failed");
    } catch (const BladProgramu& e) {
        // The message names the data file the user knows, not the temporary one at which the save
        // stopped.
        QCOMPARE(QString::fromUtf8(e.what()), "Unable to write to " + Q(cel));
    }
    // The original path is spelled out, as PlikDanych points to the unreachable file in the first
    // row.
    QCOMPARE(Czytaj(katalog->filePath("dane.dat").toStdString()), stary);
}

// A dane.dat beside the program wins over the usual one even when both exist. The load then moves
// PlikDanych to it, so later saves go to the same place and the usual file stays as it was.
void TestPlikDanych::plikPrzenosny()
{
    const std::string przenosny = FolderProgramu + "/dane.dat";
    Zapisz(przenosny, Main(0) + Sekcja(0, "przenosne", "30-03-2009"));
    Zapisz(PlikDanych, Main(0) + Sekcja(0, "zwykle", "30-03-2009"));
    const QByteArray zwykly = Czytaj(PlikDanych);

    WczytajDane();

    QCOMPARE(Tematy(), QString("przenosne"));
    QCOMPARE(Q(PlikDanych), Q(przenosny));
    Zadania[0].Temat = "zmienione";
    ZapiszDane();
    QVERIFY(Czytaj(przenosny).contains("Temat=zmienione\r\n"));
    QCOMPARE(Czytaj(katalog->filePath("dane.dat").toStdString()), zwykly);
}

// The hold is checked in both situations: with no file none is created, and an existing one keeps
// its content. In neither does ZapiszDane throw, so a caller cannot tell from the call that
// nothing was saved.
void TestPlikDanych::zapisWstrzymany()
{
    ZapisWstrzymany = true;
    Zadania = {Zadanie{"a", Data(2009, 3, 30), "", "", false}};
    ZapiszDane();
    QVERIFY(!QFile::exists(Q(PlikDanych)));

    Zapisz(PlikDanych, "stare");
    ZapiszDane();
    QCOMPARE(Czytaj(PlikDanych), QByteArray("stare"));
}

// The expected order is that of the saved file, with E for the task being edited. At an equal time
// it goes in front of the tasks already there.
void TestPlikDanych::zadanieWEdycji_data()
{
    QTest::addColumn<double>("czas");
    QTest::addColumn<QString>("kolejnosc");
    QTest::addColumn<bool>("pustaLista");
    const double dziesiata = Data(2009, 3, 30, 10);
    QTest::newRow("before all") << Data(2009, 3, 30, 7) << "E|8|10a|10b|12" << false;
    QTest::newRow("equal goes in front") << dziesiata << "8|E|10a|10b|12" << false;
    // MsNaDobe turns milliseconds into parts of a day, the unit of the times. Half a millisecond
    // is less than the times are told apart by, so E still goes before 10a and 10b and not behind
    // them.
    QTest::newRow("half a millisecond later is equal") << dziesiata + 0.5 / MsNaDobe << "8|E|10a|10b|12" << false;
    QTest::newRow("between") << Data(2009, 3, 30, 11) << "8|10a|10b|E|12" << false;
    QTest::newRow("after all") << Data(2009, 3, 31) << "8|10a|10b|12|E" << false;
    QTest::newRow("only task") << dziesiata << "E" << true;
}

void TestPlikDanych::zadanieWEdycji()
{
    QFETCH(double, czas);
    QFETCH(QString, kolejnosc);
    QFETCH(bool, pustaLista);
    if (!pustaLista) {
        Zadania = {
            Zadanie{"8", Data(2009, 3, 30, 8), "", "", false}, Zadanie{"10a", Data(2009, 3, 30, 10), "", "", false},
            Zadanie{"10b", Data(2009, 3, 30, 10), "", "", false}, Zadanie{"12", Data(2009, 3, 30, 12), "", "", false}};
    }
    // The task under edit is not in the list; the save learns of it through the pointer alone and
    // has to put it in its place by time.
    const Zadanie edytowane{"E", czas, "treść", "D1P0", false};
    ZadanieWEdycji = &edytowane;
    const auto przed = Zadania.size();

    ZapiszDane();

    // The edited task goes into the file but not into the list, where it would stand twice once
    // the edit is finished.
    QCOMPARE(Zadania.size(), przed);
    // Cleared before the load, so that what is checked below can have come from the file alone.
    ZadanieWEdycji = nullptr;
    WczytajDane();
    QCOMPARE(Tematy(), kolejnosc);
    // The expected order also gives the index at which E must be found, where its body and rule
    // are then compared.
    const int i = int(kolejnosc.split('|').indexOf("E"));
    QCOMPARE(Q(Zadania[i].Tresc), QString("treść"));
    QCOMPARE(Q(Zadania[i].Okresowosc), QString("D1P0"));
}

void TestPlikDanych::wczytywanieWTle_data()
{
    QTest::addColumn<QByteArray>("plik");
    QTest::addColumn<QString>("blad");
    QTest::addColumn<QString>("tematy");
    QTest::addColumn<int>("konwerterow");
    QTest::addColumn<bool>("poPrzebiegu");
    // Whether a finished pass is what DokonczWczytywanie takes.
    QTest::addColumn<bool>("zPrzebiegu");
    // Each case runs twice: with the reading thread finished beforehand and with
    // DokonczWczytywanie called at once, when it may or may not be. The result has to be the same,
    // whichever of the two comes first.
    for (const bool po : {false, true}) {
        const char* kiedy = po ? "pass over" : "at once";
        QTest::addRow("whole, %s", kiedy)
            << Main(1) + Sekcja(0, "a", "30-03-2009 08:00:00") + Sekcja(1, "b", "31-03-2009 08:00:00") << QString()
            << "a|b" << 0 << po << true;
        QTest::addRow("fails part-way, %s", kiedy)
            << Main(1) + Sekcja(0, "a", "31-02-2009 08:00:00") + Sekcja(1, "b", "31-03-2009 08:00:00")
            << "'31-02-2009 08:00:00' is not a valid date and time"
            << "b" << 0 << po << false;
        QTest::addRow("another version, %s", kiedy)
            << QByteArray("[MAIN]\r\nWersja=1,0\r\nIlosc=0\r\n") + Znacznik + Sekcja(0, "a", "30-03-2009 08:00:00")
            << QString() << "a" << 1 << po << true;
        QTest::addRow("Windows-1250, %s", kiedy)
            << Main(0) + Sekcja(0, "\xBF\xF3\xB3w", "30-03-2009 08:00:00") << QString() << "żółw" << 0 << po << false;
        QTest::addRow("no file, %s", kiedy) << QByteArray() << QString() << QString() << 0 << po << false;
    }
}

// Read on a thread of its own, the file gives what WczytajDane gives; its
// failure and the converter come out in DokonczWczytywanie, on the caller's
// thread.
void TestPlikDanych::wczytywanieWTle()
{
    QFETCH(QByteArray, plik);
    QFETCH(QString, blad);
    QFETCH(QString, tematy);
    QFETCH(int, konwerterow);
    QFETCH(bool, poPrzebiegu);
    QFETCH(bool, zPrzebiegu);
    // The file may be changed under the test only when the pass is over and is also the one taken.
    // In the other rows DokonczWczytywanie may read the file itself and would see the change.
    const bool zmien = poPrzebiegu && zPrzebiegu;
    if (!plik.isEmpty())
        Zapisz(PlikDanych, plik);
    // An old task that must be gone afterwards, also in the row without a file.
    Zadania.push_back(Zadanie{"stare", 1, "", "", false});
    const std::thread::id nasz = std::this_thread::get_id();
    std::thread::id watekKonwertera;
    // Notes the thread as well as the call, as the converter must run on the thread that calls
    // DokonczWczytywanie and not on the one that reads.
    PrzekazDoKonwertera = [&] {
        ++konwerter;
        watekKonwertera = std::this_thread::get_id();
    };

    // Reduces a failure to the first line of its message, the reason; an empty string stands for
    // success. The rest names the copy and the number of lost tasks, which other tests check.
    auto dokoncz = [] {
        try {
            DokonczWczytywanie();
        } catch (const BladProgramu& e) {
            return QString::fromUtf8(e.what()).section("\n", 0, 0);
        }
        return QString();
    };

    RozpocznijWczytywanie();
    QVERIFY(WczytywanieWToku());
    if (poPrzebiegu) {
        QTRY_VERIFY_WITH_TIMEOUT(PrzebiegWTleSkonczony(), 10000);
        // What is taken is that pass, not the file as it is now.
        if (zmien)
            Zapisz(PlikDanych, Main(0) + Sekcja(0, "inny", "30-03-2009 08:00:00"));
    }
    QCOMPARE(dokoncz(), blad);
    QVERIFY(!WczytywanieWToku());
    QCOMPARE(Tematy(), tematy);
    QCOMPARE(konwerter, konwerterow);
    if (konwerterow)
        QVERIFY(watekKonwertera == nasz);
    // Without a read under way the same call reads in place.
    if (zmien)
        Zapisz(PlikDanych, plik);
    Zadania.clear();
    // With no pass started this reads in place and must give the same result again, so the
    // converter has been called twice as often by now.
    QCOMPARE(dokoncz(), blad);
    QCOMPARE(konwerter, 2 * konwerterow);
    QCOMPARE(Tematy(), tematy);
}

namespace {

// Set to true before the reading thread is started and to false to let it go. Both flags are
// atomic, as the test and the reading thread use them at the same time.
std::atomic<bool> przebiegWstrzymany{false};
// Set by the hook, so the test knows that the thread has reached the halt and not merely that it
// was started.
std::atomic<bool> przebiegCzeka{false};

// Keeps the reading thread from its pass until the test lets it go, as a
// thread given no time at all would be.
void WstrzymajPrzebieg()
{
    przebiegCzeka = true;
    QElapsedTimer t;
    t.start();
    // The limit lets the thread end by itself if the test stops early and does not release it. It
    // is twice the 10 seconds the tests allow, so a call that really waited for the thread would
    // be noticed.
    while (przebiegWstrzymany && t.elapsed() < 20000)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

}  // namespace

// A pass the thread has not made by the time the window needs the list is
// not waited for: the file is read in place, and the thread, once it runs,
// leaves the store alone.
void TestPlikDanych::przebiegWTleNieCzeka()
{
    Zapisz(PlikDanych, Main(1) + Sekcja(0, "a", "30-03-2009 08:00:00") + Sekcja(1, "b", "31-03-2009 08:00:00"));
    przebiegWstrzymany = true;
    przebiegCzeka = false;
    // The hook passed here holds the thread before its pass, so at the time of DokonczWczytywanie
    // there is no result to take.
    RozpocznijWczytywanie(WstrzymajPrzebieg);
    QTRY_VERIFY_WITH_TIMEOUT(przebiegCzeka.load(), 10000);

    QElapsedTimer t;
    t.start();
    DokonczWczytywanie();
    QVERIFY2(t.elapsed() < 10000, "waited for the held thread");
    QVERIFY(!WczytywanieWToku());
    // The thread is still held, so the two tasks below can have come from a read on this thread
    // alone.
    QVERIFY(!PrzebiegWTleSkonczony());
    QCOMPARE(Tematy(), QString("a|b"));

    // A later read in place neither waits for the pass left behind nor
    // takes it.
    Zapisz(PlikDanych, Main(0) + Sekcja(0, "c", "30-03-2009 08:00:00"));
    t.restart();
    DokonczWczytywanie();
    QVERIFY2(t.elapsed() < 10000, "waited for the held thread");
    QCOMPARE(Tematy(), QString("c"));

    // Let go, the thread ends without touching what the window now owns.
    Zadania.clear();
    // The list is emptied and one note put in after the loads. If the released thread still wrote
    // its result into the store, one of the two checks after the wait would show it.
    Notatki = {"n"};
    przebiegWstrzymany = false;
    QTRY_VERIFY_WITH_TIMEOUT(PrzebiegWTleSkonczony(), 10000);
    QCOMPARE(Tematy(), QString());
    QCOMPARE(Teksty(Notatki), QString("n"));

    // And the next start goes on as usual.
    RozpocznijWczytywanie();
    // The pass that was left behind must not block a new start or be taken for its result.
    DokonczWczytywanie();
    QCOMPARE(Tematy(), QString("c"));
}

// A pass over by the time the window read the file itself, but not yet
// offered, is never taken: its thread frees the tasks it holds (as much as
// the store itself) instead of keeping them for the program's life.
void TestPlikDanych::porzuconyPrzebiegZwalniaPamiec()
{
#if !defined(__GLIBC__) || defined(__SANITIZE_ADDRESS__)
    QSKIP("counts glibc's own heap");
#else
    constexpr int Ile = 5000;
    Zapisz(PlikDanych, PlikZadan(Ile));
    // Gives up the list's old memory, so its reuse does not blur the comparison of the heap before
    // and after.
    Zadania.clear();
    Zadania.shrink_to_fit();
    przebiegWstrzymany = true;
    przebiegCzeka = false;
    // This hook halts the thread at the other end: its pass is done and its tasks are in memory,
    // but the result has not been offered yet.
    PoPrzebieguWTle = WstrzymajPrzebieg;
    RozpocznijWczytywanie();
    QTRY_VERIFY_WITH_TIMEOUT(przebiegCzeka.load(), 10000);
    DokonczWczytywanie();
    QCOMPARE(Zadania.size(), std::size_t(Ile));
    // Adds the bytes in use in the ordinary heap and those in blocks mapped on their own. glibc
    // serves large requests, such as the memory of a long list, in the second way, so the first
    // number alone would miss them.
    const auto wUzyciu = [] {
        const struct mallinfo2 m = mallinfo2();
        return qint64(m.uordblks + m.hblkhd);
    };
    // Measured after the store has its own 5,000 tasks, so the drop that follows comes from the
    // second set, the one held by the thread.
    const qint64 przed = wUzyciu();
    przebiegWstrzymany = false;
    QTRY_VERIFY_WITH_TIMEOUT(PrzebiegWTleSkonczony(), 10000);
    PoPrzebieguWTle = nullptr;
    const qint64 zwolnione = przed - wUzyciu();
    // The lower bound is the size of the list alone, 5,000 times one Zadanie; texts kept outside
    // the objects would come on top of that.
    QVERIFY2(zwolnione >= qint64(Ile * sizeof(Zadanie)), qPrintable(QString::number(zwolnione)));
    QCOMPARE(Zadania.size(), std::size_t(Ile));
#endif
}

// Files as we write them are read in one pass; every other file goes through
// CzytnikIni. Both must make the same of any file: random files built from
// the lines that matter to the rules (case, repeats, quotes, blanks, line
// ends, order, broken values, bytes that are not UTF-8), most of them laid
// out as we write them (MAIN first, UTF-8) so the one-pass read takes them.
void TestPlikDanych::jedenPrzebiegJakCzytnikIni()
{
    // Lines from which the files are drawn. Adding or removing one changes what the random numbers
    // pick, and with that every generated file after it, so a file number from an earlier failure
    // then means something else.
    static const char* const Linie[] = {
        "[MAIN]", "[main]", "[Zadanie0]", "[Zadanie1]", "[zadanie1]", "[ZADANIE2]", "[Zadanie3]", "[Zadanie01]",
        "[Zadanie1 ]", " [Zadanie2]", "[Zadanie2]x", "[Zadanie4294967297]", "[Zadanie-1]", "[Notatki]", "[Inne]", "[",
        "[Zadanie1=Temat", "[]", "Ilosc=3", "Ilosc=1", "ilosc = 2", "Ilosc=-7", "Ilosc=x", "Ilosc=$3", "Wersja=2,0",
        "Wersja=1,5", "Beep=dzwonek.wav", "Czysc=0", "Aktualizacja=1", "Temat=a", "temat=b", " Temat = c ",
        "Temat=\"q\\nr\"", "Temat='z'", "Temat=\"\"", "Temat=zażółć", "Czas=30-03-2009 10:00:00", "CZAS=31-03-2009",
        "Czas=", "Czas=zle", "Czas= 02-04-2009 08:15 ", "Tresc=t", "Tresc=\"a\\r\\nb\"", "Okresowosc=D1P0",
        "Okresowosc=E1P2", "Okresowosc=X9", "Pokazane=-1", "Pokazane=0", "pokazane=true", "Pokazane=tak",
        "Pokazane=", "Notatka0=n", "notatka1=m", "Notatka3=x", "Notatka01=y", "; Temat=komentarz", "", "   ", "=x",
        "bez znaku", "\tTemat\t=\tw\t",
        // Blanks in headers, our mark in other forms, Windows quoting,
        // numbers as flags, counts far beyond the keys.
        "[ MAIN ]", "[\tZadanie1\t]", "[ Notatki]", "Kalmiro=UTF-8;31-12-2009 23:58:59",
        "Kalmiro=UTF-8;31.12.2009 23:58:59", "Kalmiro=UTF-8;12/31/2009 23:58:59", "Kalmiro=UTF-8;zle",
        "Kalmiro=UTF-16;31-12-2009 23:58:59", "Czas=5.03.2030 10:00:00", "Czas=2030-03-05", "Czas=3/5/2030",
        "Czas=13-05-2030", "Temat=\"C:\\nowy\\raport\"", "Temat=\" a\\n \"", "Tresc=\"\\x20a\\n\"", "Tresc=\"\"x\"\"",
        "Pokazane=1.5", "Pokazane=0,0", "Pokazane=1e", "Ilosc=2147483647", "Ilosc=20000000", "Notatka2147483646=x",
        "Notatka19999999=y", "[Zadanie1000000]", "Temat=D\xD3\xA3", "Temat=\xCA\x8C",
        // ^Z as a blank, a line in Windows-1250 in a file laid out as ours,
        // dates of other locales.
        "Temat=a\x1A", "\x1A", "Czas=30-03-2009 10:00:00\x1A",
        "Notatka0=\xA3\xF3"
        "d\x9F",
        "Temat=Lekarz 🏥", "Czas=5. 3. 2030 10.00.00", "Czas=2030. 03. 05.", "Czas=13.03.2030 10.00.00",
        "Czas=33-03-05"};
    static const char* const Konce[] = {"\r\n", "\n", "\r"};
    // A fixed seed and a plain remainder instead of a standard distribution, whose results differ
    // between libraries, give the same files on every run and platform. That makes the number in a
    // failure message enough to find the file again.
    std::mt19937 los(20091215);
    auto z = [&](int n) { return int(los() % unsigned(n)); };
    const int ileLinii = int(std::size(Linie));
    const QString kopie = katalog->path();

    for (int plik = 0; plik < 1500; ++plik) {
        QByteArray b;
        // Four files in five on average start with MAIN as ours do. The others begin with any line
        // at all.
        const bool naszUklad = z(5) != 0;
        if (naszUklad) {
            if (z(4) == 0)
                b += "\xEF\xBB\xBF";
            // Gives Ilosc from -1 to 3, so that with the sections 0 to 3 among the lines there can
            // be too few, too many or just as many tasks as announced.
            b += "[MAIN]\r\nIlosc=" + QByteArray::number(z(5) - 1) + "\r\n";
            if (z(6) != 0)
                b += Znacznik;
        }
        const int ile = z(40);
        for (int i = 0; i < ile; ++i) {
            b += Linie[z(ileLinii)];
            if (!naszUklad && z(30) == 0)
                b += "\xB9";  // Windows-1250 "a" with ogonek, not UTF-8
            b += Konce[z(3)];
        }
        // Takes off the last byte, which leaves a last line without an end or, after CR LF, with a
        // CR alone.
        if (z(6) == 0)
            b.chop(1);
        // Now and then the whole file as Notepad's "Unicode".
        if (!naszUklad && z(10) == 0)
            b = Utf16(QString::fromLatin1(b));
        Zapisz(PlikDanych, b);
        // Read under settings other than the fixed ones now and then.
        Formaty = z(3) == 0 ? DostosujFormaty("M/d/yy", "h:mm:ss AP t", FormatyStale().nazwyMiesiecy) : FormatyStale();

        // Everything a load can change or report, taken once for each reader: the store, the
        // message, the hold on saving and the calls of the converter.
        struct Wynik {
            QStringList zadania, notatki;
            QString beep, blad;
            bool czysc, aktualizacja, wstrzymany;
            int konwerter;
        } wyniki[2];
        // The first round is the one-pass read, the second goes through CzytnikIni. The settings,
        // the hold and the counter are put back before each, or what the first leaves behind would
        // show up as a difference in the second.
        for (int tryb = 0; tryb < 2; ++tryb) {
            JednymPrzebiegiem = tryb == 0;
            Beep = "?";
            Czysc = Aktualizacja = true;
            ZapisWstrzymany = false;
            konwerter = 0;
            Wynik& w = wyniki[tryb];
            try {
                WczytajDane();
            } catch (const std::exception& e) {
                w.blad = QString::fromUtf8(e.what());
            }
            // The time is printed with 17 significant digits, enough to tell any two doubles
            // apart, so the readers must agree on the time exactly and not only to the second.
            for (const auto& x : Zadania)
                w.zadania << Q(x.Temat) + '|' + QString::number(x.Czas, 'g', 17) + '|' + Q(x.Tresc) + '|' +
                                 Q(x.Okresowosc) + '|' + QString::number(x.Pokazane);
            for (const auto& x : Notatki)
                w.notatki << Q(x);
            w.beep = Q(Beep);
            w.czysc = Czysc;
            w.aktualizacja = Aktualizacja;
            w.wstrzymany = ZapisWstrzymany;
            w.konwerter = konwerter;
            // The next read keeps its copy under the same name.
            for (const QString& k : QDir(kopie).entryList({"*.uszkodzony*"}))
                QFile::remove(kopie + '/' + k);
        }
        // Bytes outside ASCII and control characters come out percent-encoded, while the
        // characters that matter in an INI file stay legible, so the file can be rebuilt from the
        // message.
        const QByteArray opis = "file " + QByteArray::number(plik) + ": " + b.toPercentEncoding(" []=;:,-");
        QVERIFY2(wyniki[0].blad == wyniki[1].blad,
                 opis + "\n" + wyniki[0].blad.toUtf8() + "\n" + wyniki[1].blad.toUtf8());
        QVERIFY2(wyniki[0].zadania == wyniki[1].zadania,
                 opis + "\n" + wyniki[0].zadania.join(" / ").toUtf8() + "\n" + wyniki[1].zadania.join(" / ").toUtf8());
        QVERIFY2(wyniki[0].notatki == wyniki[1].notatki, opis);
        QVERIFY2(wyniki[0].beep == wyniki[1].beep && wyniki[0].czysc == wyniki[1].czysc &&
                     wyniki[0].aktualizacja == wyniki[1].aktualizacja && wyniki[0].wstrzymany == wyniki[1].wstrzymany &&
                     wyniki[0].konwerter == wyniki[1].konwerter,
                 opis);
    }

    // The file is read in 64 KiB blocks: a CR LF split between two blocks,
    // a lone CR at a block's end, and a line longer than a block.
    for (const char* poCr : {"\n", "Tresc=t\r"}) {
        QByteArray b = "[MAIN]\r\nIlosc=1\r\n[Zadanie0]\r\nTemat=x\r\n; ";
        // A comment line padded with dashes puts the CR on byte 65,536, the last of the first
        // block. What poCr holds then opens the next block: an LF, which belongs to that CR, or
        // the start of a key, for which the CR was the whole line end.
        b += QByteArray(65535 - b.size(), '-') + '\r';
        QCOMPARE(b.size(), 65536);
        b += poCr;
        // With 150,000 characters the subject is longer than two blocks, so it has to be put
        // together from at least three.
        b += "Czas=30-03-2009 10:00:00\r\nPokazane=0\r\n[Zadanie1]\r\nTemat=" + QByteArray(150000, 'a') +
             "\r\nCzas=31-03-2009\r\nPokazane=-1\r\n";
        Zapisz(PlikDanych, b);
        for (const bool tryb : {true, false}) {
            JednymPrzebiegiem = tryb;
            WczytajDane();
            QCOMPARE(Zadania.size(), size_t(2));
            // When the CR stands alone, "Tresc=t" must be read as a line of its own; if the CR
            // were dropped at the edge of the block, it would become part of the comment and the
            // body would be empty.
            QCOMPARE(Zadania[0].Tresc, std::string(poCr[0] == 'T' ? "t" : ""));
            QCOMPARE(Zadania[1].Temat.size(), size_t(150000));
            QVERIFY(Zadania[1].Pokazane);
        }
    }
}

// A first save is private; later ones keep what the replaced file had, so
// neither a private nor a shared file changes under the user. A temporary
// file left by a crash, perhaps open to others, is never written into.
void TestPlikDanych::prawaPliku_data()
{
    QTest::addColumn<int>("przed");  // -1: no file yet
    QTest::addColumn<bool>("staryTymczasowy");
    QTest::addColumn<int>("po");
    QTest::newRow("first save") << -1 << false << 0600;
    QTest::newRow("private stays private") << 0600 << false << 0600;
    QTest::newRow("shared stays shared") << 0644 << false << 0644;
    QTest::newRow("group") << 0640 << false << 0640;
    // The new content gets into a read-only file too, and the file is read-only again afterwards.
    QTest::newRow("read-only") << 0400 << false << 0400;
    // The file left behind is open to others with 0644, while the result must be 0600: neither its
    // permissions nor its content may pass into the new file.
    QTest::newRow("temporary file left behind") << -1 << true << 0600;
}

void TestPlikDanych::prawaPliku()
{
    QFETCH(int, przed);
    QFETCH(bool, staryTymczasowy);
    namespace fs = std::filesystem;
    if (przed >= 0) {
        Zapisz(PlikDanych, "[MAIN]\r\n");
        // Set in a separate step, since the mode of a newly created file depends on the umask of
        // whoever runs the tests.
        fs::permissions(PlikDanych, static_cast<fs::perms>(przed));
    }
    const std::string tymczasowy = PlikDanych + ".tmp";
    if (staryTymczasowy) {
        Zapisz(tymczasowy, "stary");
        fs::permissions(tymczasowy, static_cast<fs::perms>(0644));
    }
    Notatki = {"kod do drzwi 1234"};
    ZapiszDane();
    QTEST(Prawa(PlikDanych), "po");
    QVERIFY(Czytaj(PlikDanych).contains("kod do drzwi 1234"));
    // A save that succeeds leaves no temporary file, including the one that was there before it.
    QVERIFY(!fs::exists(tymczasowy));
}

// The copy holds the same private content as the data file, so it is readable by the owner alone
// even when the file it was made from is open to others.
void TestPlikDanych::kopiaNieudanegoOdczytuPrywatna()
{
    Zapisz(PlikDanych, Main(0) + Sekcja(0, "a", "31-02-2009 08:00:00"));
    std::filesystem::permissions(PlikDanych, static_cast<std::filesystem::perms>(0644));
    QVERIFY_THROWS_EXCEPTION(BladProgramu, WczytajDane());
    QCOMPARE(Czytaj(PlikDanych + ".uszkodzony"), Czytaj(PlikDanych));
    QCOMPARE(Prawa(PlikDanych + ".uszkodzony"), 0600);
}

// While nothing may be written over a file, every start that fails on it
// keeps at most one copy of each content it found, not one more a start.
void TestPlikDanych::kopiaRazNaTresc()
{
    // The two contents have the same length and differ in one character, so comparing sizes is not
    // enough to recognise a copy that exists.
    const QByteArray pierwszy = "[Inne]\r\nx=1\r\n", drugi = "[Inne]\r\nx=2\r\n";
    // The order matters: the last load brings back the first content after another one was copied,
    // so it must be compared with every copy and not just with the newest.
    for (const QByteArray& plik : {pierwszy, pierwszy, drugi, drugi, pierwszy}) {
        Zapisz(PlikDanych, plik);
        // Taken back before each load, so the check after it shows that this load has set the hold
        // and not an earlier one.
        ZapisWstrzymany = false;
        QVERIFY_THROWS_EXCEPTION(BladProgramu, WczytajDane());
        QVERIFY(ZapisWstrzymany);
    }
    QCOMPARE(QDir(katalog->path()).entryList({"dane.dat.uszkodzony*"}, QDir::Files, QDir::Name),
             QStringList({"dane.dat.uszkodzony", "dane.dat.uszkodzony1"}));
    QCOMPARE(Czytaj(PlikDanych + ".uszkodzony"), pierwszy);
    QCOMPARE(Czytaj(PlikDanych + ".uszkodzony1"), drugi);
}

void TestPlikDanych::jakWindows_data()
{
    QTest::addColumn<QByteArray>("plik");
    QTest::addColumn<QString>("temat");
    QTest::addColumn<QString>("tresc");
    QTest::addColumn<QString>("notatki");

    // Every header has blanks or tabs inside its brackets. They do not belong to the name, or no
    // task and no note would be found.
    const QByteArray bloki = "[ MAIN ]\r\nWersja=2,0\r\nIlosc=0\r\n[ Zadanie0 ]\r\nTemat=a\r\nCzas=30-03-2009\r\n"
                             "Pokazane=0\r\n[\tNotatki\t]\r\nIlosc=0\r\nNotatka0=n\r\n";
    QTest::newRow("blanks inside the brackets") << bloki << "a"
                                                << ""
                                                << "n";
    QTest::newRow("Notepad's Unicode") << Utf16(QString::fromLatin1(bloki).replace("Temat=a", "Temat=żółw ĄĘ"))
                                       << "żółw ĄĘ"
                                       << ""
                                       << "n";
    // Builds a one-task file without our mark. The reader then has to judge from the bytes whether
    // Windows or our program wrote it, which decides both the encoding and the meaning of
    // backslashes.
    auto zadanie = [](const QByteArray& temat, const QByteArray& tresc = "") {
        return "[MAIN]\r\nIlosc=0\r\n[Zadanie0]\r\nTemat=" + temat + "\r\nCzas=30-03-2009\r\nTresc=" + tresc +
               "\r\nPokazane=0\r\n";
    };
    // Quotes: one matching pair off, backslashes as they stand.
    QTest::newRow("path in quotes") << zadanie("\"C:\\nowy\\raport\"") << "C:\\nowy\\raport"
                                    << ""
                                    << "";
    QTest::newRow("path in quotes, Windows-1250")
        << zadanie("\"C:\\nowy\\raport\"", "\xBF\xF3\xB3w") << "C:\\nowy\\raport"
        << "żółw"
        << "";
    QTest::newRow("single quotes") << zadanie("' a\\\\b '") << " a\\\\b "
                                   << ""
                                   << "";
    QTest::newRow("quotes in quotes") << zadanie("\"\"x\"\"") << "\"x\""
                                      << ""
                                      << "";
    QTest::newRow("UTF-8 with Notepad's mark") << "\xEF\xBB\xBF" + zadanie("żółw", "\"C:\\nowy\"") << "żółw"
                                               << "C:\\nowy"
                                               << "";
    // Windows-1250 bytes that happen to be valid UTF-8.
    QTest::newRow("DÓŁ") << zadanie("D\xD3\xA3") << "DÓŁ"
                         << ""
                         << "";
    QTest::newRow("PÓŁ ROKU") << zadanie("P\xD3\xA3 ROKU") << "PÓŁ ROKU"
                              << ""
                              << "";
    // CA 8C is the single character U+028C in UTF-8 and the letters Ę and Ś in Windows-1250. Being
    // valid UTF-8 is thus not enough to take a file for UTF-8.
    QTest::newRow("ĘŚ") << zadanie("\xCA\x8C") << "ĘŚ"
                        << ""
                        << "";
    QTest::newRow("ÓŻ") << zadanie("\xD3\xAF", "\xD3\xAF") << "ÓŻ"
                        << "ÓŻ"
                        << "";
    // Ours, from before the mark: UTF-8, a line break in our escapes.
    QTest::newRow("ours, unmarked") << zadanie("żółw", "\"a\\nb\\\\c\"") << "żółw"
                                    << "a\nb\\c"
                                    << "";
    // Plain ASCII could come from either: only our writer put line breaks
    // into a body, so a body is ours and a subject Windows'.
    QTest::newRow("ASCII, unmarked") << zadanie("\"C:\\nowy\"", "\"a\\nb\\\\c\"") << "C:\\nowy"
                                     << "a\nb\\c"
                                     << "";
    // The first letter is D0 BF, and D0 is Đ in Windows-1250, which is not a Polish letter, so the
    // pair counts as a sign of UTF-8.
    QTest::newRow("ours, unmarked, Cyrillic") << zadanie("привет") << "привет"
                                              << ""
                                              << "";
    // Any three- or four-byte character says UTF-8, and so does a two-byte
    // one that is not two Polish letters in Windows-1250.
    QTest::newRow("ours, unmarked, emoji and a little Polish") << zadanie("Lekarz 🏥", "Wizyta o ósmej") << "Lekarz 🏥"
                                                               << "Wizyta o ósmej"
                                                               << "";
    QTest::newRow("ours, unmarked, CJK") << zadanie("日本") << "日本"
                                         << ""
                                         << "";
    // One line added by hand in Windows-1250 is read so, and only that one.
    QTest::newRow("ours, marked, one note in Windows-1250")
        << Main(0) + Sekcja(0, "żółw", "30-03-2009") + "[Notatki]\r\nIlosc=1\r\nNotatka0=\xA3\xF3" +
               "d\x9F\r\nNotatka1=gęś\r\n"
        << "żółw"
        << ""
        << "Łódź|gęś";
    QTest::newRow("ours, marked, saved by Notepad as Unicode")
        << Utf16(QString::fromUtf8(Main(0) + Sekcja(0, "żółw", "30-03-2009").replace("Tresc=", "Tresc=\"a\\nb\"")))
        << "żółw"
        << "a\nb"
        << "";
    // The byte-order mark speaks for the file as a whole, but the body begins with BF, which
    // cannot start a character in UTF-8, so that one line is taken as Windows-1250.
    QTest::newRow("UTF-8 mark, one line in Windows-1250") << "\xEF\xBB\xBF" + zadanie("żółw", "\xBF\xF3\xB3w") << "żółw"
                                                          << "żółw"
                                                          << "";
    // ^Z, the DOS end of file, is a blank at either end of a value.
    QTest::newRow("^Z around values and at the end")
        << QByteArray("[MAIN]\r\nIlosc=0\x1A\r\n[Zadanie0]\r\nTemat=\x1A a\x1A\r\nCzas=30-03-2009\x1A\r\n"
                      "Pokazane=0\r\nTresc=\"b\x1A\"\r\n[Notatki]\r\nIlosc=0\r\nNotatka0=n\x1A")
        << "a"
        << "b\x1A"
        << "n";
    // Ours: only a value Windows could not have quoted holds escapes.
    QTest::newRow("ours, marked") << Main(0) +
                                         Sekcja(0, "\" C:\\nowy \"", "30-03-2009").replace("Tresc=", "Tresc=\"a\\nb\"")
                                  << " C:\\nowy "
                                  << "a\nb"
                                  << "";
}

// Files as the Windows functions read them: headers, encodings and quotes.
void TestPlikDanych::jakWindows()
{
    QFETCH(QByteArray, plik);
    QFETCH(QString, temat);
    QFETCH(QString, tresc);
    QFETCH(QString, notatki);
    Zapisz(PlikDanych, plik);
    // Both readers must give the same result, and each load must replace the tasks of the one
    // before, which the size check shows.
    for (const bool jeden : {true, false}) {
        JednymPrzebiegiem = jeden;
        WczytajDane();
        QCOMPARE(int(Zadania.size()), 1);
        QCOMPARE(Q(Zadania[0].Temat), temat);
        QCOMPARE(Q(Zadania[0].Tresc), tresc);
        QCOMPARE(Zadania[0].Czas, Data(2009, 3, 30));
        QCOMPARE(Teksty(Notatki), notatki);
        QVERIFY(!ZapisWstrzymany);
    }
    // And they read the same after our save.
    ZapiszDane();
    // The loop ended with JednymPrzebiegiem false, so the saved file is read back through
    // CzytnikIni. The save writes our mark, under which a quoted path such as C:\nowy could be
    // misread if it were written in the wrong form.
    WczytajDane();
    QCOMPARE(Q(Zadania[0].Temat), temat);
    QCOMPARE(Q(Zadania[0].Tresc), tresc);
}

void TestPlikDanych::bezSekcji_data()
{
    QTest::addColumn<QByteArray>("plik");
    QTest::addColumn<bool>("blad");
    QTest::newRow("another program's INI") << QByteArray("[Inne]\r\nx=1\r\n") << true;
    QTest::newRow("plain text") << QByteArray("zakupy: chleb\r\n") << true;
    QTest::newRow("comment only") << QByteArray("; Kalmiro\r\n") << true;
    // The length is given because the text is full of zero bytes, at the first of which a C string
    // would end.
    QTest::newRow("UTF-16 big-endian") << QByteArray("\xFE\xFF\0[\0M\0A\0I\0N\0]\0\r\0\n\0I\0l\0o\0s\0c\0=\0-\0001", 28)
                                       << true;
    // Nothing but blanks, or a byte-order mark with nothing after it, holds no data that could be
    // lost, so it counts as an empty file and saving stays allowed.
    QTest::newRow("blank lines") << QByteArray(" \r\n\r\n\t") << false;
    QTest::newRow("UTF-16 mark alone") << QByteArray("\xFF\xFE") << false;
    QTest::newRow("empty") << QByteArray() << false;
}

// A file with content but no section is a failed load, never an empty store.
void TestPlikDanych::bezSekcji()
{
    QFETCH(QByteArray, plik);
    QFETCH(bool, blad);
    Zapisz(PlikDanych, plik);
    try {
        WczytajDane();
        QVERIFY(!blad);
    } catch (const BladProgramu& e) {
        QVERIFY2(blad, e.what());
        // The whole message is compared here: the file, the reason, the name of the copy and the
        // warning that changes will not be saved. The last paragraph goes with ZapisWstrzymany;
        // when tasks alone are lost it is absent.
        QCOMPARE(QString::fromUtf8(e.what()), "Unable to read " + Q(PlikDanych) +
                                                  "\n\nNie ma w nim żadnej sekcji danych.\n\n"
                                                  "Nieodczytany plik zachowano jako: " +
                                                  Q(PlikDanych) +
                                                  ".uszkodzony"
                                                  "\n\nZmiany nie zostaną zapisane, aby nie nadpisać tego pliku.");
        QCOMPARE(Czytaj(PlikDanych + ".uszkodzony"), plik);
    }
    QVERIFY(Zadania.empty() && Notatki.empty());
    QCOMPARE(ZapisWstrzymany, blad);
    ZapiszDane();
    // After a failed load the save must leave the bytes alone; after a load of a blank file it
    // writes an empty store over them.
    QCOMPARE(Czytaj(PlikDanych) == plik, blad);
}

void TestPlikDanych::pominiete_data()
{
    QTest::addColumn<QByteArray>("plik");
    QTest::addColumn<QString>("tematy");
    QTest::addColumn<QString>("blad");
    QTest::addColumn<int>("ile");
    QTest::newRow("flag of the first") << Main(1) + Sekcja(0, "a", "30-03-2009", "tak") + Sekcja(1, "b", "30-03-2009")
                                       << "b"
                                       << "'tak' is not a valid boolean value" << 1;
    // A missing Pokazane is read as an empty value and loses the task, whereas the settings in
    // MAIN fall back to true when they are missing.
    QTest::newRow("flag missing") << Main(0) + "[Zadanie0]\r\nTemat=a\r\nCzas=30-03-2009\r\n"
                                  << ""
                                  << "'' is not a valid boolean value" << 1;
    // Main(5) announces the tasks 0 to 5. Two of them are there, so four are left out.
    QTest::newRow("sections missing") << Main(5) + Sekcja(0, "a", "30-03-2009") + Sekcja(3, "d", "30-03-2009") << "a|d"
                                      << "'' is not a valid date and time" << 4;
    // Tasks 0 to 3 are announced. The third breaks off before its date and the fourth is missing,
    // which makes two.
    QTest::newRow("cut short") << Main(3) + Sekcja(0, "a", "30-03-2009") + Sekcja(1, "b", "30-03-2009") +
                                      "[Zadanie2]\r\nTemat=c\r\nCz\r\n"
                               << "a|b"
                               << "'' is not a valid date and time" << 2;
    // Lowest means the lowest index, not the first place in the file: section 3 comes first with a
    // bad date of its own, but the failure of task 0 is the one reported. Task 1, which is
    // missing, brings the count to three.
    QTest::newRow("the lowest failure is told")
        << Main(3) + Sekcja(3, "d", "31-02-2009") + Sekcja(0, "a", "zle") + Sekcja(2, "c", "30-03-2009") << "c"
        << "'zle' is not a valid date and time" << 3;
}

// Each task that fails to read is left out alone; the rest, the notes and
// the settings are read, and the one message counts what was left out.
void TestPlikDanych::pominiete()
{
    QFETCH(QByteArray, plik);
    QFETCH(QString, tematy);
    QFETCH(QString, blad);
    QFETCH(int, ile);
    // The notes stand behind the broken tasks, so finding them shows that the read went on to the
    // end of the file.
    Zapisz(PlikDanych, plik + "[Notatki]\r\nIlosc=0\r\nNotatka0=n\r\n");
    for (const bool jeden : {true, false}) {
        JednymPrzebiegiem = jeden;
        try {
            WczytajDane();
            QFAIL("the load should have failed");
        } catch (const BladProgramu& e) {
            // The file is the same in the second round, so the copy from the first is reused and
            // the message names it again without a number.
            QCOMPARE(QString::fromUtf8(e.what()), blad + "\n\nNie wczytano zadań: " + QString::number(ile) +
                                                      ".\n\nNieodczytany plik zachowano jako: " + Q(PlikDanych) +
                                                      ".uszkodzony");
        }
        QCOMPARE(Tematy(), tematy);
        QCOMPARE(Teksty(Notatki), QString("n"));
        QVERIFY(!ZapisWstrzymany);
    }
}

void TestPlikDanych::datyInnychUstawien_data()
{
    QTest::addColumn<QByteArray>("plik");
    QTest::addColumn<QString>("ustawienia");
    QTest::addColumn<QList<double>>("czasy");
    QTest::addColumn<QString>("blad");
    QTest::addColumn<bool>("wstrzymany");
    const double marzec = Data(2030, 3, 5, 10);
    // MAIN without our mark, so the order of day, month and year has to be found from the settings
    // and from the dates themselves.
    auto bez = [](const QByteArray& zadania, int ilosc) {
        return "[MAIN]\r\nIlosc=" + QByteArray::number(ilosc) + "\r\n" + zadania;
    };
    // The mark carries a known date in the form of the writer. In 31.12.2009 the 31 can only be a
    // day, which settles that 5.03.2030 is 5 March although the settings would put the month
    // first.
    QTest::newRow("marked pl_PL file under en_US")
        << "[MAIN]\r\nIlosc=0\r\nKalmiro=UTF-8;31.12.2009 23:58:59\r\n" + Sekcja(0, "a", "5.03.2030 10:00:00")
        << "en_US" << QList<double>{marzec} << "" << false;
    QTest::newRow("marked fixed-form file under en_US")
        << Main(0) + Sekcja(0, "a", "05-03-2030 10:00:00") << "en_US" << QList<double>{marzec} << "" << false;
    QTest::newRow("marked en_US file under pl_PL")
        << "[MAIN]\r\nIlosc=0\r\nKalmiro=UTF-8;12/31/2009 23:58:59\r\n" + Sekcja(0, "a", "3/5/2030 10:00:00") << "pl_PL"
        << QList<double>{marzec} << "" << false;
    QTest::newRow("unmarked, year first under en_US")
        << bez(Sekcja(0, "a", "2030-03-05 10:00:00"), 0) << "en_US" << QList<double>{marzec} << "" << false;
    // Unmarked files are read in the form their dates show, when only one
    // form reads them all as the same days.
    QTest::newRow("unmarked, a day above 12 under month first")
        << bez(Sekcja(0, "a", "03-05-2030") + Sekcja(1, "b", "13-05-2030"), 1) << "MDR-"
        << QList<double>{Data(2030, 5, 3), Data(2030, 5, 13)} << "" << false;
    QTest::newRow("unmarked fi_FI file under pl_PL")
        << bez(Sekcja(0, "a", "5.3.2030 10.00.00"), 0) << "pl_PL" << QList<double>{marzec} << "" << false;
    // The first date alone could be 5 March or 3 May. The 13 in the second cannot be a month, so
    // the day stands first in both.
    QTest::newRow("unmarked da_DK file under en_US")
        << bez(Sekcja(0, "a", "05.03.2030 10.00.00") + Sekcja(1, "b", "13.03.2030 08.15.00"), 1) << "en_US"
        << QList<double>{marzec, Data(2030, 3, 13, 8, 15)} << "" << false;
    QTest::newRow("unmarked hu_HU file under pl_PL")
        << bez(Sekcja(0, "a", "2030. 03. 05 10:00:00") + Sekcja(1, "b", "2030. 03. 05. 10:00:00"), 1) << "pl_PL"
        << QList<double>{marzec, marzec} << "" << false;
    QTest::newRow("unmarked sk_SK file under pl_PL, a day above 12")
        << bez(Sekcja(0, "a", "5. 3. 2030 10:00:00") + Sekcja(1, "b", "13. 3. 2030"), 1) << "pl_PL"
        << QList<double>{marzec, Data(2030, 3, 13)} << "" << false;
    // 33 is too large for a day or a month and so must be the year; in 30-12-31 the 31 can only be
    // the day. Together they leave year, month, day.
    QTest::newRow("unmarked yy-MM-dd file under pl_PL")
        << bez(Sekcja(0, "a", "33-03-05") + Sekcja(1, "b", "30-12-31"), 1) << "pl_PL"
        << QList<double>{Data(2033, 3, 5), Data(2030, 12, 31)} << "" << false;
    // A genuinely bad date loses its own task, in the file's form too.
    QTest::newRow("unmarked, 31 February in the settings' form")
        << bez(Sekcja(0, "a", "31.02.2030"), 0) << "pl_PL" << QList<double>{}
        << "'31.02.2030' is not a valid date and time" << false;
    // The 13 settles the form of the whole file, so the 31 February costs its own task and the
    // others are kept. There is one sure reading, hence no hold on saving.
    QTest::newRow("unmarked hr_HR file under en_US, 31 February")
        << bez(Sekcja(0, "a", "05. 03. 2030. 10:00:00") + Sekcja(1, "b", "31. 02. 2030.") +
                   Sekcja(2, "c", "13. 03. 2030."),
               2)
        << "en_US" << QList<double>{marzec, Data(2030, 3, 13)} << "'31. 02. 2030.' is not a valid date and time"
        << false;
    // Dates that two forms read as different days: nothing is saved over them.
    QTest::newRow("unmarked pl_PL file under en_US, no day above 12")
        << bez(Sekcja(0, "a", "5.03.2030 10:00:00"), 0) << "en_US" << QList<double>{}
        << "'5.03.2030 10:00:00' is not a valid date and time" << true;
    // 5 and 3 can both be day or month and nothing else in the file decides it. A wrong guess
    // would be written back at the next save, so the load fails and the save is held.
    QTest::newRow("unmarked sk_SK file under pl_PL, no day above 12")
        << bez(Sekcja(0, "a", "5. 3. 2030 10:00:00"), 0) << "pl_PL" << QList<double>{}
        << "'5. 3. 2030 10:00:00' is not a valid date and time" << true;
}

// A date is read in the form it was written in, or the load fails and
// nothing is written over the file.
void TestPlikDanych::datyInnychUstawien()
{
    QFETCH(QByteArray, plik);
    QFETCH(QString, ustawienia);
    QFETCH(QList<double>, czasy);
    QFETCH(QString, blad);
    QFETCH(bool, wstrzymany);
    UstawTeraz(Data(2024, 6, 15, 12));
    // The month names are the same in all three settings, so the tests differ in the order, the
    // separators and the clock alone.
    const std::array<std::string, 12> nazwy = FormatyStale().nazwyMiesiecy;
    if (ustawienia == "en_US")
        Formaty = DostosujFormaty("M/d/yy", "h:mm:ss AP t", nazwy);
    else if (ustawienia == "pl_PL")
        Formaty = DostosujFormaty("d.MM.yyyy", "HH:mm:ss t", nazwy);
    else
        Formaty = DostosujFormaty("MM-dd-yyyy", "HH:mm:ss", nazwy);
    Zapisz(PlikDanych, plik);
    auto odczytane = [] {
        QList<double> w;
        for (const Zadanie& z : Zadania)
            w << z.Czas;
        return w;
    };
    for (const bool jeden : {true, false}) {
        JednymPrzebiegiem = jeden;
        // Cleared for each reader, so the check at the end of the round shows what this load
        // decided.
        ZapisWstrzymany = false;
        try {
            WczytajDane();
            QVERIFY(blad.isEmpty());
        } catch (const BladProgramu& e) {
            QVERIFY2(!blad.isEmpty(), e.what());
            // The first paragraph gives the date that failed; the warning about unsaved changes
            // must be there exactly when the hold is set.
            QCOMPARE(QString::fromUtf8(e.what()).section("\n\n", 0, 0), blad);
            QCOMPARE(QString::fromUtf8(e.what()).contains("Zmiany nie zostaną zapisane"), wstrzymany);
        }
        // When the order of the dates is in doubt there are no right times to compare, so the hold
        // and the untouched file are what is checked.
        if (!wstrzymany)
            QCOMPARE(odczytane(), czasy);
        QCOMPARE(ZapisWstrzymany, wstrzymany);
    }
    ZapiszDane();
    if (wstrzymany) {
        QCOMPARE(Czytaj(PlikDanych), plik);
        return;
    }
    // Saved under these settings, it reads the same under others.
    Formaty = FormatyStale();
    WczytajDane();
    QCOMPARE(odczytane(), czasy);
}

// While not 0, every allocation of at least this many bytes fails, in this
// test binary alone: a way to make a read fail as nobody foresaw.
std::atomic<std::size_t> BrakPamieciOd{0};

// Takes the place of the global operator for the whole test program, so it also sees the requests
// of standard containers, on the reading thread as well. A threshold of 0 turns the failure off.
void* operator new(std::size_t ile)
{
    const std::size_t od = BrakPamieciOd.load(std::memory_order_relaxed);
    if (od != 0 && ile >= od)
        throw std::bad_alloc();
    // A request for 0 bytes must still give a valid pointer, while malloc(0) may return null, so
    // it is raised to 1.
    if (void* p = std::malloc(ile ? ile : 1))
        return p;
    throw std::bad_alloc();
}
// Memory from the operator above comes from malloc and has to go back through free, so the two
// must be replaced together.
void operator delete(void* p) noexcept
{
    std::free(p);
}
// Since C++14 the compiler may call this form with the size. It has to release in the same way as
// the other; the size is not needed.
void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}

// A failure nobody foresaw while reading is a failed load: the file is kept
// and nothing is written over it.
void TestPlikDanych::nieprzewidzianyBlad()
{
    // Takes back the threshold when the function is left early, as QFAIL does, or by an exception
    // that is not caught here. Otherwise large allocations would go on failing in everything that
    // runs later.
    struct Przywroc {
        ~Przywroc() { BrakPamieciOd = 0; }
    } przywroc;
    // Enough tasks that the pass asks for their list's memory in one piece,
    // larger than anything else the load asks for.
    constexpr int Zadan = 5000;
    const QByteArray plik = PlikZadan(Zadan);
    Zapisz(PlikDanych, plik);
    for (const bool watek : {false, true}) {
        ZapisWstrzymany = false;
        // Set to exactly the size of the list for 5,000 tasks and only after the file has been
        // built and written, so the preparation itself is not hit.
        BrakPamieciOd = Zadan * sizeof(Zadanie);
        try {
            WczytajTak(watek);
            QFAIL("the load should have failed");
        } catch (const BladProgramu& e) {
            const QString k = QString::fromUtf8(e.what());
            // The bracket after the file name holds the text of the failure itself. It is not
            // compared, as the wording for lack of memory comes from the standard library.
            QVERIFY2(k.startsWith("Unable to read " + Q(PlikDanych) + " ("), e.what());
            QVERIFY2(k.contains("Nieodczytany plik zachowano jako: " + Q(PlikDanych) + ".uszkodzony"), e.what());
            QVERIFY2(k.endsWith("Zmiany nie zostaną zapisane, aby nie nadpisać tego pliku."), e.what());
        }
        // Memory is available again before the save and the read of the file that follow.
        BrakPamieciOd = 0;
        QVERIFY(ZapisWstrzymany);
        // With the list empty, a save that was not held back would replace 5,000 tasks with none,
        // which the comparison could not miss.
        Zadania.clear();
        ZapiszDane();
        QCOMPARE(Czytaj(PlikDanych), plik);
    }
}

// Runs the tests under a QCoreApplication, so no display is needed. The .moc file is included
// below because the class with Q_OBJECT is defined in a source file and not in a header.
QTEST_GUILESS_MAIN(TestPlikDanych)
#include "test_plikdanych.moc"
