// SPDX-License-Identifier: GPL-3.0-or-later
// The task editor: defaults, rules, refused saves, save and discard, keys, layout, and no task under edit lost.
#include "edytor_pomoc.h"

#include <QCloseEvent>
#include <QFrame>
#include <QLabel>

#include <algorithm>

// Works the task editor through its own widgets and checks the result in three places: the task
// list in memory, the file on disk and the dialog when it opens again. A test starts with a
// Srodowisko set to a chosen moment, creates the windows, then opens the editor with
// SpeedButton3Click for a new task or OtworzDoEdycji for a listed one. The editing ends mostly
// with Zapisz or Odrzuc. The tests share the program's globals: a task under edit leaves Zadania
// and must come back exactly once, however the dialog ends. The metatype lets TDateTime stand in
// QTest data columns.
Q_DECLARE_METATYPE(TDateTime)

namespace {

// Monday 30 March 2009.
const TDateTime Poniedzialek = Data(2009, 3, 30, 10, 0);

// Reads the ticked weekday boxes as a string of digits in rising order, the form a weekday rule
// has after its E: boxes 1 and 5 give "15", no box gives an empty string. Disabled or hidden boxes
// count too, so it also shows ticks left behind.
QString Dni()
{
    QString d;
    for (int i = 1; i <= 7; ++i)
        if (E<QCheckBox>(QString("IFDay%1").arg(i))->isChecked())
            d += QChar(u'0' + i);
    return d;
}

// Gives the number of the checked radio button, or 0 when none is. It doesn't look at the
// recurrence box, so a collapsed editor still answers 1 for its default choice.
int Wybor()
{
    for (int i = 1; i <= 3; ++i)
        if (E<QRadioButton>(QString("IFChoice%1").arg(i))->isChecked())
            return i;
    return 0;
}

// Checks the whole expanded layout at once. isVisibleTo asks whether the panel would show if the
// form did, so the answer doesn't hang on the form being on the screen. Against Zwiniety, the line
// and the body text sit 120 pixels lower (238 against 118, 260 against 140) and the form is 123
// taller.
bool Rozwiniety()
{
    return E<QCheckBox>("IFCheckOkr")->isChecked() && E("IFOkrPanel")->isVisibleTo(InputForm) &&
           InputForm->height() == 405 && E("Bevel2")->y() == 238 && E("IFTresc")->y() == 260;
}

// Not the plain negation of Rozwiniety: a layout changed only halfway, such as a hidden panel with
// the form still 405 high, fails both. Tests therefore ask for the state they expect instead of
// negating the other.
bool Zwiniety()
{
    return !E<QCheckBox>("IFCheckOkr")->isChecked() && !E("IFOkrPanel")->isVisibleTo(InputForm) &&
           InputForm->height() == 282 && E("Bevel2")->y() == 118 && E("IFTresc")->y() == 140;
}

}  // namespace

// Keeps no fields: what a test needs is in its own Srodowisko and in the program's globals. QTest
// runs the private slots in the order they are declared here, and runs a slot once for each row of
// its _data namesake.
class TestEdytor : public QObject {
    Q_OBJECT

private slots:
    void domyslnyCzas_data();
    void domyslnyCzas();
    void kazdeOtwarcieCzysci();
    void zapisIPonowneOtwarcie_data();
    void zapisIPonowneOtwarcie();
    void nietypoweReguly_data();
    void nietypoweReguly();
    void dniTygodniaPrzesuwajaDate_data();
    void dniTygodniaPrzesuwajaDate();
    void licznikPrzechodzi_data();
    void licznikPrzechodzi();
    void odmowaZapisu_data();
    void odmowaZapisu();
    void wyboryWzajemnieSieCzyszcza();
    void zwiniecieZachowujeWartosci();
    void strzalkiLicznika();
    void sekundyIUlamki_data();
    void sekundyIUlamki();
    void pokazane_data();
    void pokazane();
    void odrzucenie();
    void klawisze();
    void trescZLiniami();
    void fokusNaTemat();
    void oknoIKolejnosc();
    void tabulator_data();
    void tabulator();
    void zapisPodczasEdycji_data();
    void zapisPodczasEdycji();
    void zamkniecieOknemSystemu_data();
    void zamkniecieOknemSystemu();
    // These two end the event loop of the test program: keep them last.
    void zamknijZZasobnika();
    void koniecPetliOddajeZadanie();
};

// The default is the next full minute, never the current one: 10:15:00, 10:15:00.400 and 10:15:59
// all give 10:16:00.
void TestEdytor::domyslnyCzas_data()
{
    QTest::addColumn<TDateTime>("teraz");
    QTest::addColumn<QDate>("data");
    QTest::addColumn<QString>("godzina");
    QTest::newRow("ułamek sekundy") << Data(2009, 3, 30, 10, 15, 0, 400) << QDate(2009, 3, 30) << "10:16:00";
    QTest::newRow("pełna minuta") << Data(2009, 3, 30, 10, 15, 0) << QDate(2009, 3, 30) << "10:16:00";
    QTest::newRow("ostatnia sekunda minuty") << Data(2009, 3, 30, 10, 15, 59) << QDate(2009, 3, 30) << "10:16:00";
    // The time wraps to midnight while the day expected in the date picker stays 30 March, which
    // is why date and time have separate columns.
    QTest::newRow("ostatnia minuta dnia") << Data(2009, 3, 30, 23, 59, 30) << QDate(2009, 3, 30) << "00:00:00";
}

// Checks the default twice: as the pickers hold it, then as it is saved when nobody touches them.
void TestEdytor::domyslnyCzas()
{
    QFETCH(TDateTime, teraz);
    QFETCH(QDate, data);
    QFETCH(QString, godzina);
    Srodowisko s(teraz);
    s.UtworzOkna();
    MainForm->SpeedButton3Click();

    QCOMPARE(E<QDateEdit>("IFData")->date(), data);
    QCOMPARE(E<QTimeEdit>("IFGodzina")->time().toString("HH:mm:ss"), godzina);
    // The text is compared besides the value because a display format without seconds would pass
    // the line above and fail here.
    QCOMPARE(E<QTimeEdit>("IFGodzina")->text(), godzina);

    // Saved as shown: the date picker's day, the time picker's time.
    E<QLineEdit>("IFTemat")->setText("T");
    Zapisz();
    QCOMPARE(int(Zadania.size()), 1);
    // The expected moment is built again from the whole seconds of the row, so the 400 ms of the
    // first row's clock have no place in it.
    const QTime t = QTime::fromString(godzina, "HH:mm:ss");
    QCOMPARE(PorownajMs(Zadania[0].Czas, Data(data.year(), data.month(), data.day(), t.hour(), t.minute(), t.second())),
             0);
}

// Opens a stored task with a weekday rule and body text first and discards it, so that the dialog
// has something to leave behind. The new task opened next must show none of it.
void TestEdytor::kazdeOtwarcieCzysci()
{
    Srodowisko s(Poniedzialek);
    s.ZapiszPlik({Zad("Stare", Data(2009, 4, 2, 9, 0), "E246P3", true, "treść")});
    s.UtworzOkna();
    QVERIFY(OtworzDoEdycji(0));
    QVERIFY(Rozwiniety());
    QCOMPARE(E<QLabel>("Label6")->text(), "Edycja zadania:");
    Odrzuc();

    MainForm->SpeedButton3Click();
    QVERIFY(InputForm->isVisible());
    QVERIFY(!MainForm->isEnabled());
    QVERIFY(!TrybEdycji);
    QCOMPARE(E<QLabel>("Label6")->text(), "Nowe zadanie:");
    QVERIFY(E<QLineEdit>("IFTemat")->text().isEmpty());
    QVERIFY(E<QPlainTextEdit>("IFTresc")->toPlainText().isEmpty());
    QVERIFY(Zwiniety());
    // The first choice is selected even while the panel is collapsed. The enabled states below
    // follow from it: the quick list is on, the count, its unit and the day boxes are off.
    QCOMPARE(Wybor(), 1);
    QCOMPARE(E<QComboBox>("IFComboBox")->currentIndex(), 0);
    QCOMPARE(E<QComboBox>("IFComboBox")->currentText(), "codziennie");
    QVERIFY(E<QComboBox>("IFComboBox")->isEnabled());
    QCOMPARE(E<QLineEdit>("IFSpin")->text(), "1");
    QCOMPARE(E<QComboBox>("IFSpinCombo")->currentText(), "dzień");
    QVERIFY(!E("IFSpin")->isEnabled());
    QVERIFY(!E("IFSpinCombo")->isEnabled());
    QVERIFY(Dni().isEmpty());
    QVERIFY(!E("IFDay1")->isEnabled());
}

// The first five columns say what the user sets, "regula" what is stored, and those ending in "Po"
// what the editor shows after reading that rule back. The two sides differ where different
// settings make the same rule.
void TestEdytor::zapisIPonowneOtwarcie_data()
{
    QTest::addColumn<int>("wybor");
    QTest::addColumn<int>("szybki");
    QTest::addColumn<QString>("ilosc");
    QTest::addColumn<int>("jednostka");
    QTest::addColumn<QString>("dni");
    QTest::addColumn<QString>("regula");
    // How the saved rule reads back.
    QTest::addColumn<int>("wyborPo");
    QTest::addColumn<int>("szybkiPo");
    QTest::addColumn<QString>("iloscPo");
    QTest::addColumn<int>("jednostkaPo");

    QTest::newRow("codziennie") << 1 << 0 << "" << 0 << ""
                                << "D1P0" << 1 << 0 << "1" << 0;
    QTest::newRow("co tydzień") << 1 << 1 << "" << 0 << ""
                                << "D7P0" << 1 << 1 << "1" << 0;
    QTest::newRow("co miesiąc") << 1 << 2 << "" << 0 << ""
                                << "M1P0" << 1 << 2 << "1" << 0;
    QTest::newRow("co kwartał") << 1 << 3 << "" << 0 << ""
                                << "M3P0" << 1 << 3 << "1" << 0;
    QTest::newRow("co rok") << 1 << 4 << "" << 0 << ""
                            << "M12P0" << 1 << 4 << "1" << 0;
    // A rule doesn't record which controls made it. "Every 7 days" is stored as D7P0, the same as
    // the quick weekly choice, so it opens again as choice 1, index 1, with the count back at "1".
    // D1, M1, M3 and M12 behave alike.
    QTest::newRow("co 7 dni") << 2 << 0 << "7" << 0 << ""
                              << "D7P0" << 1 << 1 << "1" << 0;
    QTest::newRow("co 1 dzień") << 2 << 0 << "1" << 0 << ""
                                << "D1P0" << 1 << 0 << "1" << 0;
    QTest::newRow("co 1 miesiąc") << 2 << 0 << "1" << 1 << ""
                                  << "M1P0" << 1 << 2 << "1" << 0;
    QTest::newRow("co 3 miesiące") << 2 << 0 << "3" << 1 << ""
                                   << "M3P0" << 1 << 3 << "1" << 0;
    QTest::newRow("co 12 miesięcy") << 2 << 0 << "12" << 1 << ""
                                    << "M12P0" << 1 << 4 << "1" << 0;
    // No quick choice stands for 14 days, so this one comes back as the detailed choice with its
    // count kept.
    QTest::newRow("co 14 dni") << 2 << 0 << "14" << 0 << ""
                               << "D14P0" << 2 << 0 << "14" << 0;
    QTest::newRow("co 2 miesiące") << 2 << 0 << "2" << 1 << ""
                                   << "M2P0" << 2 << 0 << "2" << 1;
    // The arrows stop at 100, as strzalkiLicznika shows, but a typed count may be higher.
    QTest::newRow("ponad 100 wpisane") << 2 << 0 << "150" << 0 << ""
                                       << "D150P0" << 2 << 0 << "150" << 0;
    QTest::newRow("wt, czw, sob") << 3 << 0 << "" << 0 << "246"
                                  << "E246P0" << 3 << 0 << "1" << 0;
    QTest::newRow("pn i pt") << 3 << 0 << "" << 0 << "15"
                             << "E15P0" << 3 << 0 << "1" << 0;
    // The columns ending in "Po" are filled only because a row needs a value for each column; the
    // test returns before it compares them.
    QTest::newRow("bez okresowości") << 0 << 0 << "" << 0 << ""
                                     << "" << 0 << 0 << "1" << 0;
}

// Makes a full round: set the controls, save, read the file, open the task again, save once more.
// The second save starts from what the editor read out of the rule, not from what the test had
// set.
void TestEdytor::zapisIPonowneOtwarcie()
{
    QFETCH(int, wybor);
    QFETCH(int, szybki);
    QFETCH(QString, ilosc);
    QFETCH(int, jednostka);
    QFETCH(QString, dni);
    QFETCH(QString, regula);
    Srodowisko s(Poniedzialek);
    s.UtworzOkna();

    MainForm->SpeedButton3Click();
    E<QLineEdit>("IFTemat")->setText("Zadanie");
    UstawWybor(wybor, szybki, ilosc, jednostka, dni);
    Zapisz();
    QVERIFY(!InputForm->isVisible());
    QVERIFY(MainForm->isEnabled());
    QCOMPARE(int(Zadania.size()), 1);
    QCOMPARE(Q(Zadania[0].Okresowosc), regula);
    QVERIFY(!Zadania[0].Pokazane);
    // Written at once.
    const StanPliku plik = CzytajStanPliku();
    QCOMPARE(int(plik.zadania.size()), 1);
    QVERIFY(TakieSame(plik.zadania[0], Zadania[0]));

    QVERIFY(OtworzDoEdycji(0));
    // Opening a task for editing takes it out of the list, so a list of one is empty until the
    // dialog ends.
    QVERIFY(Zadania.empty());
    QCOMPARE(E<QLineEdit>("IFTemat")->text(), "Zadanie");
    if (regula.isEmpty()) {
        QVERIFY(Zwiniety());
        return;
    }
    QVERIFY(Rozwiniety());
    // QTEST compares with the row's column of the given name, so the expected values need no
    // QFETCH of their own.
    QTEST(Wybor(), "wyborPo");
    QTEST(E<QComboBox>("IFComboBox")->currentIndex(), "szybkiPo");
    QTEST(E<QLineEdit>("IFSpin")->text(), "iloscPo");
    QTEST(E<QComboBox>("IFSpinCombo")->currentIndex(), "jednostkaPo");
    QCOMPARE(Dni(), dni);
    // The selection step of the choice shown is in force.
    QCOMPARE(E("IFComboBox")->isEnabled(), Wybor() == 1);
    QCOMPARE(E("IFSpin")->isEnabled(), Wybor() == 2);
    QCOMPARE(E("UpDown1")->isEnabled(), Wybor() == 2);
    QCOMPARE(E("IFDay7")->isEnabled(), Wybor() == 3);

    // Saving again unchanged gives the same rule, counter and all.
    Zapisz();
    // For "every 7 days" the first save went through the count field and this one goes through the
    // quick list, and both must give D7P0.
    QCOMPARE(Q(Zadania[0].Okresowosc), regula);
}

// "zapisywalna" tells whether the rule, as the editor understood it, can be saved without a change
// by the user.
void TestEdytor::nietypoweReguly_data()
{
    QTest::addColumn<QString>("regula");
    QTest::addColumn<int>("wyborPo");
    QTest::addColumn<QString>("iloscPo");
    QTest::addColumn<QString>("dniPo");
    QTest::addColumn<bool>("zapisywalna");
    // The leading zero doesn't count: D07 opens as a quick choice with the count field at "1",
    // just as D7 does.
    QTest::newRow("zera wiodące") << "D07P2" << 1 << "1"
                                  << "" << true;
    // The text that is no number is shown in the count field as it stands, and the save is refused
    // because of it.
    QTest::newRow("liczba nie jest liczbą") << "DxP2" << 2 << "x"
                                            << "" << false;
    // An unknown letter falls back to the first choice, which can be saved.
    QTest::newRow("inna litera") << "X5P1" << 1 << "1"
                                 << "" << true;
    // Only digits 1 to 7 have a box, so the 1 is ticked and the 9 is dropped.
    QTest::newRow("dzień spoza tygodnia") << "E19P0" << 3 << "1"
                                          << "1" << true;
    // Without the P part the number still ends after the 6, and since no quick choice means 6
    // months, it opens as the detailed choice.
    QTest::newRow("bez licznika") << "M6" << 2 << "6"
                                  << "" << true;
}

void TestEdytor::nietypoweReguly()
{
    // A rule from a hand-edited file still opens; what cannot make a valid
    // rule is never saved.
    QFETCH(QString, regula);
    QFETCH(bool, zapisywalna);
    Srodowisko s(Poniedzialek);
    s.UtworzOkna();
    // The rule goes straight into the list, not through the file, so the tables have to be
    // refreshed with WyswietlDane before a row can be opened.
    Zadania = {Zad("R", Data(2009, 4, 1, 9, 0), regula.toStdString())};
    MainForm->WyswietlDane();
    QVERIFY(OtworzDoEdycji(0));
    QVERIFY(Rozwiniety());
    QTEST(Wybor(), "wyborPo");
    QTEST(E<QLineEdit>("IFSpin")->text(), "iloscPo");
    QTEST(Dni(), "dniPo");
    Zapisz();
    QCOMPARE(InputForm->isVisible(), !zapisywalna);
    if (zapisywalna)
        QVERIFY(RegulaPoprawna(Zadania[0].Okresowosc));
    else
        Odrzuc();
    // Holds on both paths: a saved task is put back by the save, a refused one by the discard
    // above.
    QCOMPARE(int(Zadania.size()), 1);
}

// With a weekday rule the saved date moves forward to the first ticked weekday, and the chosen day
// itself counts. Wednesday 1 April with Monday and Friday ticked becomes Friday 3 April; Monday 30
// March with the same days stays.
void TestEdytor::dniTygodniaPrzesuwajaDate_data()
{
    QTest::addColumn<QDate>("wybrana");
    QTest::addColumn<QString>("dni");
    QTest::addColumn<QDate>("zapisana");
    QTest::newRow("pn i pt od środy") << QDate(2009, 4, 1) << "15" << QDate(2009, 4, 3);
    QTest::newRow("pn i pt od poniedziałku") << QDate(2009, 3, 30) << "15" << QDate(2009, 3, 30);
    QTest::newRow("niedziela od poniedziałku") << QDate(2009, 3, 30) << "7" << QDate(2009, 4, 5);
    // From Wednesday 30 December 2009 the next Friday is 1 January 2010, so the step crosses both
    // the month and the year.
    QTest::newRow("przez koniec roku") << QDate(2009, 12, 30) << "5" << QDate(2010, 1, 1);
}

void TestEdytor::dniTygodniaPrzesuwajaDate()
{
    QFETCH(QDate, wybrana);
    QFETCH(QString, dni);
    QFETCH(QDate, zapisana);
    Srodowisko s(Poniedzialek);
    s.UtworzOkna();
    MainForm->SpeedButton3Click();
    E<QLineEdit>("IFTemat")->setText("T");
    E<QDateEdit>("IFData")->setDate(wybrana);
    // The hour is set by hand to show that moving the date leaves the time alone: each row expects
    // 14:30.
    E<QTimeEdit>("IFGodzina")->setTime(QTime(14, 30, 0));
    UstawWybor(3, 0, {}, 0, dni);
    Zapisz();
    QCOMPARE(int(Zadania.size()), 1);
    QCOMPARE(Q(Zadania[0].Okresowosc), "E" + dni + "P0");
    QCOMPARE(PorownajMs(Zadania[0].Czas, Data(zapisana.year(), zapisana.month(), zapisana.day(), 14, 30)), 0);
}

// The number after P belongs to the task and outlives a change of its rule: D7P5 turned monthly is
// M1P5. Switching recurrence off drops the whole rule with its counter, and a task that had no
// rule starts at P0.
void TestEdytor::licznikPrzechodzi_data()
{
    QTest::addColumn<QString>("przed");
    QTest::addColumn<int>("wybor");
    QTest::addColumn<int>("szybki");
    QTest::addColumn<QString>("ilosc");
    QTest::addColumn<int>("jednostka");
    QTest::addColumn<QString>("dni");
    QTest::addColumn<QString>("po");
    QTest::newRow("D7P5 na co miesiąc") << "D7P5" << 1 << 2 << "" << 0 << ""
                                        << "M1P5";
    QTest::newRow("D7P5 na co 2 miesiące") << "D7P5" << 2 << 0 << "2" << 1 << ""
                                           << "M2P5";
    QTest::newRow("E246P12 na poniedziałek") << "E246P12" << 3 << 0 << "" << 0 << "1"
                                             << "E1P12";
    QTest::newRow("D7P5 bez okresowości") << "D7P5" << 0 << 0 << "" << 0 << ""
                                          << "";
    QTest::newRow("bez reguły na codziennie") << "" << 1 << 0 << "" << 0 << ""
                                              << "D1P0";
}

void TestEdytor::licznikPrzechodzi()
{
    QFETCH(QString, przed);
    QFETCH(int, wybor);
    QFETCH(int, szybki);
    QFETCH(QString, ilosc);
    QFETCH(int, jednostka);
    QFETCH(QString, dni);
    Srodowisko s(Poniedzialek);
    s.ZapiszPlik({Zad("Okresowe", Data(2009, 4, 6, 9, 0), przed.toStdString())});
    s.UtworzOkna();
    QVERIFY(OtworzDoEdycji(0));
    // The detailed and weekday rows start from a reset panel.
    if (wybor >= 2)
        UstawWybor(1);
    // For E246P12 the editor opens with days 2, 4 and 6 ticked. The detour through choice 1 has
    // cleared them, as wyboryWzajemnieSieCzyszcza checks, so ticking Monday gives E1P12 with no
    // old days mixed in.
    UstawWybor(wybor, szybki, ilosc, jednostka, dni);
    Zapisz();
    QCOMPARE(int(Zadania.size()), 1);
    QTEST(Q(Zadania[0].Okresowosc), "po");
}

// A save is refused for an empty subject, for the weekday choice with no day ticked, and for a
// count that is not a plain number above zero. Enter in the subject field must obey the same rules
// as the button.
void TestEdytor::odmowaZapisu_data()
{
    QTest::addColumn<QString>("temat");
    QTest::addColumn<int>("wybor");
    QTest::addColumn<QString>("ilosc");
    QTest::addColumn<QString>("dni");
    QTest::addColumn<bool>("enterem");
    QTest::addColumn<bool>("zapisane");
    QTest::addColumn<QString>("regula");
    QTest::newRow("pusty temat") << "" << 0 << ""
                                 << "" << false << false << "";
    QTest::newRow("pusty temat, Enter") << "" << 0 << ""
                                        << "" << true << false << "";
    QTest::newRow("dni tygodnia bez dnia") << "T" << 3 << ""
                                           << "" << false << false << "";
    QTest::newRow("dni tygodnia bez dnia, Enter") << "T" << 3 << ""
                                                  << "" << true << false << "";
    QTest::newRow("pusta ilość") << "T" << 2 << ""
                                 << "" << false << false << "";
    QTest::newRow("litery") << "T" << 2 << "abc"
                            << "" << false << false << "";
    QTest::newRow("zero") << "T" << 2 << "0"
                          << "" << false << false << "";
    QTest::newRow("same zera") << "T" << 2 << "000"
                               << "" << false << false << "";
    // P separates the number from the counter in a stored rule, so a P let through from the count
    // field would change how the rule reads.
    QTest::newRow("z literą P") << "T" << 2 << "2P7"
                                << "" << false << false << "";
    QTest::newRow("ujemna") << "T" << 2 << "-3"
                            << "" << true << false << "";
    QTest::newRow("ze spacją") << "T" << 2 << " 5"
                               << "" << false << false << "";
    QTest::newRow("za długa") << "T" << 2 << "12345678901"
                              << "" << false << false << "";
    // Only an empty subject is refused; a single space counts as text and is stored untrimmed.
    QTest::newRow("temat ze spacji") << " " << 0 << ""
                                     << "" << false << true << "";
    // A negative choice is this test's own code: -3 means set choice 3, then switch recurrence
    // off. The ticks left behind must neither block the save nor get into the rule.
    QTest::newRow("dni za wyłączoną okresowością") << "T" << -3 << ""
                                                   << "135" << false << true << "";
    QTest::newRow("Enter zapisuje") << "T" << 2 << "9"
                                    << "" << true << true << "D9P0";
}

void TestEdytor::odmowaZapisu()
{
    QFETCH(QString, temat);
    QFETCH(int, wybor);
    QFETCH(QString, ilosc);
    QFETCH(QString, dni);
    QFETCH(bool, enterem);
    QFETCH(bool, zapisane);
    Srodowisko s(Poniedzialek);
    s.UtworzOkna();
    MainForm->SpeedButton3Click();
    E<QLineEdit>("IFTemat")->setText(temat);
    E<QPlainTextEdit>("IFTresc")->setPlainText("treść");
    // Splits the sign off again: -3 with "135" ticks the three days under choice 3 and then clears
    // the recurrence box.
    if (wybor < 0) {
        // Days ticked, then the recurrence box cleared behind them.
        UstawWybor(-wybor, 0, ilosc, 0, dni);
        UstawWybor(0);
    } else {
        UstawWybor(wybor, 0, ilosc, 0, dni);
    }
    if (enterem)
        QTest::keyClick(E("IFTemat"), Qt::Key_Return);
    else
        Zapisz();

    QVERIFY(s.wywolania.isEmpty());
    QCOMPARE(int(Zadania.size()), zapisane ? 1 : 0);
    // This test never writes a task file of its own, so the file being there proves that the save
    // wrote it.
    QCOMPARE(QFile::exists(s.Plik()), zapisane);
    QCOMPARE(InputForm->isVisible(), !zapisane);
    // The main window is disabled as long as the dialog is open, so a refused save must leave it
    // so.
    QCOMPARE(MainForm->isEnabled(), zapisane);
    if (zapisane) {
        QTEST(Q(Zadania[0].Okresowosc), "regula");
        QCOMPARE(Q(Zadania[0].Temat), temat);
        return;
    }
    // Refused: the dialog holds everything as it was.
    QCOMPARE(E<QLineEdit>("IFTemat")->text(), temat);
    QCOMPARE(E<QPlainTextEdit>("IFTresc")->toPlainText(), "treść");
    if (wybor == 2)
        QCOMPARE(E<QLineEdit>("IFSpin")->text(), ilosc);
    // A row with choice 0 never opened the panel, so the default first radio button is still the
    // checked one.
    QCOMPARE(Wybor(), wybor == 0 ? 1 : wybor);
}

// Each step leaves a value that the next choice has to reset, so the order of the steps matters:
// index 3 in the quick list, then 5 months in the count fields, then days 2 and 7.
void TestEdytor::wyboryWzajemnieSieCzyszcza()
{
    Srodowisko s(Poniedzialek);
    s.UtworzOkna();
    MainForm->SpeedButton3Click();
    UstawWybor(1, 3);
    UstawWybor(2, 0, "5", 1);
    QCOMPARE(E<QComboBox>("IFComboBox")->currentIndex(), 0);
    QVERIFY(!E("IFComboBox")->isEnabled());
    QVERIFY(E("IFSpin")->isEnabled() && E("IFSpinCombo")->isEnabled());
    // Leaving the detailed choice puts the count back to "1" and the unit to its first entry, and
    // turns off the arrows along with the field.
    UstawWybor(3, 0, {}, 0, "27");
    QCOMPARE(E<QLineEdit>("IFSpin")->text(), "1");
    QCOMPARE(E<QComboBox>("IFSpinCombo")->currentIndex(), 0);
    QVERIFY(!E("IFSpin")->isEnabled() && !E("UpDown1")->isEnabled() && !E("IFSpinCombo")->isEnabled());
    QCOMPARE(Dni(), "27");
    QVERIFY(E("IFDay1")->isEnabled());
    UstawWybor(1, 4);
    QVERIFY(Dni().isEmpty());
    QVERIFY(!E("IFDay2")->isEnabled());
    QCOMPARE(E<QComboBox>("IFComboBox")->currentIndex(), 4);
    // Exactly one choice at a time.
    QCOMPARE(Wybor(), 1);
    QVERIFY(!E<QRadioButton>("IFChoice2")->isChecked() && !E<QRadioButton>("IFChoice3")->isChecked());
}

// The counterpart of wyboryWzajemnieSieCzyszcza: changing the choice clears the other controls,
// while collapsing the panel only hides them.
void TestEdytor::zwiniecieZachowujeWartosci()
{
    Srodowisko s(Poniedzialek);
    s.UtworzOkna();
    MainForm->SpeedButton3Click();
    QVERIFY(Zwiniety());
    UstawWybor(2, 0, "21", 1);
    QVERIFY(Rozwiniety());
    UstawWybor(0);
    QVERIFY(Zwiniety());
    // The box is ticked directly, with no choice set again, so the 21 and its unit seen below can
    // only be the values kept from before.
    E<QCheckBox>("IFCheckOkr")->setChecked(true);
    QVERIFY(Rozwiniety());
    QCOMPARE(Wybor(), 2);
    QCOMPARE(E<QLineEdit>("IFSpin")->text(), "21");
    QCOMPARE(E<QComboBox>("IFSpinCombo")->currentIndex(), 1);
    QCOMPARE(InputForm->width(), 518);
}

// The arrows keep the count between 1 and 100, whether the key goes to the field or to the arrow
// control: Down at 1 stays at 1, and two steps up from 99 end at 100.
void TestEdytor::strzalkiLicznika()
{
    Srodowisko s(Poniedzialek);
    s.UtworzOkna();
    MainForm->SpeedButton3Click();
    UstawWybor(2, 0, "1");
    auto* licznik = E<QLineEdit>("IFSpin");
    QTest::keyClick(licznik, Qt::Key_Down);
    QCOMPARE(licznik->text(), "1");
    QTest::keyClick(licznik, Qt::Key_Up);
    QTest::keyClick(licznik, Qt::Key_Up);
    QCOMPARE(licznik->text(), "3");
    licznik->setText("99");
    QTest::keyClick(E("UpDown1"), Qt::Key_Up);
    QTest::keyClick(E("UpDown1"), Qt::Key_Up);
    QCOMPARE(licznik->text(), "100");
    // Typed text above the range stays valid until the arrows are used.
    licznik->setText("250");
    // This save is refused because the subject is still empty. The list is therefore empty on the
    // next line, which has to check for that before it reads the first task.
    Zapisz();
    QCOMPARE(Q(Zadania.empty() ? std::string() : Zadania[0].Okresowosc), QString());
    E<QLineEdit>("IFTemat")->setText("T");
    Zapisz();
    QCOMPARE(Q(Zadania.at(0).Okresowosc), "D250P0");
}

// Fractions of a second are cut, not rounded: 10:16:59.999 is saved as 10:16:59 and does not
// become 10:17:00. Whole seconds such as 37 are kept.
void TestEdytor::sekundyIUlamki_data()
{
    QTest::addColumn<QTime>("ustawiony");
    QTest::addColumn<TDateTime>("zapisany");
    QTest::newRow("ułamek odcięty") << QTime(10, 16, 0, 400) << Data(2009, 4, 1, 10, 16, 0);
    QTest::newRow("ułamek 999 odcięty") << QTime(10, 16, 59, 999) << Data(2009, 4, 1, 10, 16, 59);
    QTest::newRow("sekundy zostają") << QTime(10, 16, 37) << Data(2009, 4, 1, 10, 16, 37);
}

void TestEdytor::sekundyIUlamki()
{
    QFETCH(QTime, ustawiony);
    QFETCH(TDateTime, zapisany);
    Srodowisko s(Poniedzialek);
    // The stored time carries 250 ms, so the test also covers a fraction that comes in with the
    // task and not from the picker.
    s.ZapiszPlik({Zad("T", Data(2009, 4, 1, 8, 0, 0, 250))});
    s.UtworzOkna();
    QVERIFY(OtworzDoEdycji(0));
    QCOMPARE(E<QTimeEdit>("IFGodzina")->time().toString("HH:mm:ss"), "08:00:00");
    E<QTimeEdit>("IFGodzina")->setTime(ustawiony);
    Zapisz();
    QCOMPARE(int(Zadania.size()), 1);
    QCOMPARE(Q(FormatujDomyslnie(Zadania[0].Czas)), Q(FormatujDomyslnie(zapisany)));
    QCOMPARE(PorownajMs(Zadania[0].Czas, zapisany), 0);
}

void TestEdytor::pokazane_data()
{
    QTest::addColumn<bool>("zapisac");
    QTest::newRow("zapis czyści") << true;
    QTest::newRow("odrzucenie zachowuje") << false;
}

// Both tasks are due at 9:00 and the second one is edited, so its place after the insert shows
// where a task goes among equals. The row decides how the dialog ends.
void TestEdytor::pokazane()
{
    QFETCH(bool, zapisac);
    Srodowisko s(Poniedzialek);
    const Zadanie z = Zad("Pokazane", Data(2009, 3, 30, 9, 0), "D1P4", true, "b");
    s.ZapiszPlik({Zad("Inne", Data(2009, 3, 30, 9, 0)), z});
    s.UtworzOkna();
    QVERIFY(OtworzDoEdycji(1));
    QCOMPARE(int(Zadania.size()), 1);
    if (zapisac)
        Zapisz();
    else
        Odrzuc();
    QCOMPARE(int(Zadania.size()), 2);
    // OstatniIndeks is the place where the task was last inserted, which here differs from the
    // index it was opened at.
    const Zadanie& po = Zadania[OstatniIndeks];
    QCOMPARE(Q(po.Temat), "Pokazane");
    QCOMPARE(po.Pokazane, !zapisac);
    QCOMPARE(Q(po.Okresowosc), "D1P4");
    // Back in front of the task with the same time, as any insert is.
    QCOMPARE(OstatniIndeks, 0);
    const StanPliku plik = CzytajStanPliku();
    QCOMPARE(Tematy(plik.zadania), (QStringList{"Pokazane", "Inne"}));
    QCOMPARE(plik.zadania[0].Pokazane, !zapisac);
    // A saved task waits for its reminder again; one put back does not.
    QCOMPARE(std::count(Oczekujace.begin(), Oczekujace.end(), std::to_string(OstatniIndeks)) == 1, zapisac);
}

void TestEdytor::odrzucenie()
{
    Srodowisko s(Poniedzialek);
    const Zadanie z = Zad("Dziś", Data(2009, 3, 30, 15, 0), {}, false, "opis");
    s.ZapiszPlik({z, Zad("Jutro", Data(2009, 3, 31, 8, 0))});
    s.UtworzOkna();

    // A new task: nothing stored, nothing written.
    QFile::remove(s.Plik());
    MainForm->SpeedButton3Click();
    E<QLineEdit>("IFTemat")->setText("Porzucone");
    Odrzuc();
    QVERIFY(!InputForm->isVisible());
    QVERIFY(MainForm->isEnabled());
    QCOMPARE(Tematy(Zadania), (QStringList{"Dziś", "Jutro"}));
    // The file was removed after the windows had been created with its tasks, so it could be here
    // only if the discard had written it.
    QVERIFY(!QFile::exists(s.Plik()));

    // An edit: the task goes back unchanged, the file is written.
    QVERIFY(OtworzDoEdycji(0));
    QCOMPARE(Tematy(Zadania), QStringList{"Jutro"});
    E<QLineEdit>("IFTemat")->setText("Zmienione");
    E<QDateEdit>("IFData")->setDate(QDate(2010, 1, 1));
    UstawWybor(1, 2);
    Odrzuc();
    QVERIFY(MainForm->isEnabled());
    QCOMPARE(Tematy(Zadania), (QStringList{"Dziś", "Jutro"}));
    // Subject, date and rule were all changed in the dialog, and the task must still equal the
    // original in full.
    QVERIFY(TakieSame(Zadania[0], z));
    QVERIFY(QFile::exists(s.Plik()));
    const StanPliku plik = CzytajStanPliku();
    QCOMPARE(Tematy(plik.zadania), (QStringList{"Dziś", "Jutro"}));
    QVERIFY(TakieSame(plik.zadania[0], z));
    // Its row is shown again and selected where it stands.
    QCOMPARE(W<QTabWidget>("MFPageControl")->currentIndex(), 0);
    QCOMPARE(W<QTableView>("MFTWszystkie")->currentIndex().row(), 0);
    // Only the task returned to index 0 is due on 30 March; the other one belongs to the next day.
    QCOMPARE(IndeksyDzisiejszych, QStringList{"0"});
}

// In the body text Enter, keypad Enter and Shift+Enter do nothing, so the typed letters join into
// "abc" on one line.
void TestEdytor::klawisze()
{
    Srodowisko s(Poniedzialek);
    s.UtworzOkna();
    MainForm->SpeedButton3Click();
    auto* tresc = E<QPlainTextEdit>("IFTresc");
    tresc->setFocus();
    QTest::keyClicks(tresc, "ab");
    QTest::keyClick(tresc, Qt::Key_Return);
    QTest::keyClick(tresc, Qt::Key_Enter);
    QTest::keyClick(tresc, Qt::Key_Return, Qt::ShiftModifier);
    QTest::keyClicks(tresc, "c");
    QCOMPARE(tresc->toPlainText(), "abc");
    QVERIFY(InputForm->isVisible());

    // Neither Enter elsewhere nor Escape saves or discards.
    E<QLineEdit>("IFTemat")->setText("T");
    // The subject was filled in first so that a save started by any of these keys would succeed
    // and show up in the list. Even with the focus on the save button Enter must do nothing.
    QTest::keyClick(E("IFData"), Qt::Key_Return);
    QTest::keyClick(E("IFOdrzuc"), Qt::Key_Return);
    QTest::keyClick(E("IFZapiszZamknij"), Qt::Key_Enter);
    QTest::keyClick(InputForm, Qt::Key_Escape);
    QTest::keyClick(E("IFTemat"), Qt::Key_Escape);
    QVERIFY(InputForm->isVisible());
    QVERIFY(Zadania.empty());

    // The subject field is the one place where Enter saves, and the keypad's Enter counts too.
    QTest::keyClick(E("IFTemat"), Qt::Key_Enter);
    QVERIFY(!InputForm->isVisible());
    QCOMPARE(int(Zadania.size()), 1);
    QCOMPARE(Q(Zadania[0].Tresc), "abc");
}

void TestEdytor::trescZLiniami()
{
    Srodowisko s(Poniedzialek);
    s.UtworzOkna();
    // The text has an empty line, leading and trailing spaces, an equals sign and quotes, which a
    // careless writer or reader of the file could lose or change.
    const QString tekst = "pierwsza\ndruga\n\n  czwarta z odstępem \nkoniec=\"x\"";
    MainForm->SpeedButton3Click();
    E<QLineEdit>("IFTemat")->setText("Wiele linii");
    E<QPlainTextEdit>("IFTresc")->setPlainText(tekst);
    Zapisz();
    // Line breaks can't be typed, as klawisze shows, but text set as a whole keeps them.
    QCOMPARE(Q(Zadania.at(0).Tresc), tekst);
    const StanPliku plik = CzytajStanPliku();
    QCOMPARE(int(plik.zadania.size()), 1);
    QCOMPARE(Q(plik.zadania[0].Tresc), tekst);

    // And back into the editor as it was.
    Zadania = plik.zadania;
    MainForm->WyswietlDane();
    QVERIFY(OtworzDoEdycji(0));
    QCOMPARE(E<QPlainTextEdit>("IFTresc")->toPlainText(), tekst);
}

// Qt normally gives the focus back to the widget that had it when a window becomes active again.
// The editor must instead return to the subject each time, so the focus is first moved to the body
// text and the activation to another window.
void TestEdytor::fokusNaTemat()
{
    Srodowisko s(Poniedzialek);
    s.UtworzOkna();
    MainForm->show();
    QVERIFY(QTest::qWaitForWindowExposed(MainForm));
    MainForm->SpeedButton3Click();
    InputForm->activateWindow();
    // Not qWaitForWindowActive: the editor belongs to the main window, so Qt
    // counts it active with it before the activation has come.
    QTRY_VERIFY(InputForm->isActiveWindow());
    QVERIFY(E("IFTemat")->hasFocus());

    E("IFTresc")->setFocus();
    QVERIFY(E("IFTresc")->hasFocus());
    BugForm->show();
    BugForm->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(BugForm));
    InputForm->activateWindow();
    QTRY_VERIFY(InputForm->isActiveWindow());
    QVERIFY(E("IFTemat")->hasFocus());
}

void TestEdytor::oknoIKolejnosc()
{
    Srodowisko s(Poniedzialek);
    s.UtworzOkna();
    MainForm->SpeedButton3Click();
    QCOMPARE(InputForm->windowTitle(), "Kalmiro 2.0");
    const Qt::WindowFlags f = InputForm->windowFlags();
    QVERIFY(!(f & Qt::WindowCloseButtonHint));
    QVERIFY(!(f & Qt::WindowSystemMenuHint));
    QVERIFY(!(f & Qt::WindowMinMaxButtonsHint));
    QCOMPARE(InputForm->minimumSize(), InputForm->maximumSize());
    QCOMPARE(InputForm->size(), QSize(518, 282));
    // The panel reaches from y 129 to 243 and so covers the place where the body text starts when
    // collapsed, 140. It has to be hidden then, and when it is shown the body text must move below
    // it, to 260.
    QCOMPARE(E("IFOkrPanel")->geometry(), QRect(8, 129, 500, 114));
    QCOMPARE(E("IFTresc")->size(), QSize(500, 133));
    QVERIFY(!E<QPushButton>("IFZapiszZamknij")->autoDefault() && !E<QPushButton>("IFOdrzuc")->autoDefault());

    // The third radio button comes before the first and second. The order is written out here
    // because tabulator relies on the same one.
    const QStringList oczekiwana = {
        "IFTemat",   "IFData",    "IFGodzina", "IFTresc",    "IFCheckOkr", "IFZapiszZamknij", "IFOdrzuc",
        "IFChoice3", "IFChoice1", "IFChoice2", "IFComboBox", "IFSpin",     "UpDown1",         "IFSpinCombo",
        "IFDay1",    "IFDay2",    "IFDay3",    "IFDay4",     "IFDay5",     "IFDay6",          "IFDay7"};
    QStringList kolejnosc;
    QWidget* w = E("IFTemat");
    // The focus chain is a ring, so the walk starts at the subject and ends when it comes round to
    // it. It also passes inner and other widgets, which the filter leaves out, along with any name
    // already noted.
    do {
        if (oczekiwana.contains(w->objectName()) && !kolejnosc.contains(w->objectName()))
            kolejnosc << w->objectName();
        w = w->nextInFocusChain();
    } while (w != E("IFTemat"));
    QCOMPARE(kolejnosc, oczekiwana);
}

// Tab skips disabled controls, and the choice decides which ones are enabled. Each row therefore
// lists the three radio buttons and then only the controls of its own choice.
void TestEdytor::tabulator_data()
{
    QTest::addColumn<int>("wybor");
    QTest::addColumn<QStringList>("panel");
    const QStringList wybory = {"IFChoice3", "IFChoice1", "IFChoice2"};
    QTest::newRow("szybki") << 1 << wybory + QStringList{"IFComboBox"};
    QTest::newRow("szczegółowy") << 2 << wybory + QStringList{"IFSpin", "UpDown1", "IFSpinCombo"};
    QTest::newRow("dni tygodnia") << 3 << wybory + QStringList{"IFDay1", "IFDay2", "IFDay3", "IFDay4",
                                                               "IFDay5", "IFDay6", "IFDay7"};
}

void TestEdytor::tabulator()
{
    // The keys themselves, as the user presses them: each picker is one
    // stop, and every radio button is reached whichever is selected.
    QFETCH(int, wybor);
    QFETCH(QStringList, panel);
    Srodowisko s(Poniedzialek);
    s.UtworzOkna();
    MainForm->show();
    QVERIFY(QTest::qWaitForWindowExposed(MainForm));
    MainForm->SpeedButton3Click();
    UstawWybor(wybor);
    InputForm->activateWindow();
    // The editor belongs to the main window: wait for its own activation.
    QTRY_VERIFY(InputForm->isActiveWindow());
    QTRY_VERIFY(E("IFTemat")->hasFocus());

    // The focus starts on the subject, so the first Tab lands on the date and the subject comes
    // last, closing the circle.
    const QStringList oczekiwana =
        QStringList{"IFData", "IFGodzina", "IFTresc", "IFCheckOkr", "IFZapiszZamknij", "IFOdrzuc"} + panel +
        QStringList{"IFTemat"};
    // The focus may sit on an inner part of a control, for example the line edit inside a picker.
    // Climbing to the nearest parent with a name of its own, and passing over Qt's internal "qt_"
    // names, gives the control the user sees.
    auto kontrolka = [] {
        for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget())
            if (!w->objectName().isEmpty() && !w->objectName().startsWith("qt_"))
                return w->objectName();
        return QString();
    };
    for (const Qt::Key klawisz : {Qt::Key_Tab, Qt::Key_Backtab}) {
        QStringList kolejnosc;
        // The limit of three extra steps ends the loop if the focus never returns to the subject,
        // and leaves room for unexpected stops to appear in the comparison. With the quick choice
        // 11 stops are expected and at most 14 are taken.
        for (int i = 0; i < oczekiwana.size() + 3 && (kolejnosc.isEmpty() || kolejnosc.last() != "IFTemat"); ++i) {
            QTest::keyClick(QApplication::focusWidget(), klawisz);
            kolejnosc << kontrolka();
        }
        QStringList wzor = oczekiwana;
        // Going backwards the subject still comes last, so it is taken off, the rest is reversed
        // and it is added again. For the quick choice the order begins with IFComboBox, IFChoice2,
        // IFChoice1 and ends with IFGodzina, IFData, IFTemat.
        if (klawisz == Qt::Key_Backtab) {
            wzor.removeLast();
            std::reverse(wzor.begin(), wzor.end());
            wzor << "IFTemat";
        }
        QCOMPARE(kolejnosc, wzor);
    }
    // The radio buttons stay as the user left them: Tab selects nothing.
    QCOMPARE(Wybor(), wybor);
}

void TestEdytor::zapisPodczasEdycji_data()
{
    QTest::addColumn<bool>("przypomnienie");
    QTest::newRow("zapis pliku") << false;
    QTest::newRow("przypomnienie innego zadania") << true;
}

void TestEdytor::zapisPodczasEdycji()
{
    // While a task is under edit every write of the file still holds it, so
    // a crash before save or discard loses nothing.
    QFETCH(bool, przypomnienie);
    // At 12:00:30 task A, due at 12:00, is ready for its reminder, while B and C are still ahead.
    // The timer row depends on this.
    Srodowisko s(Data(2009, 3, 30, 12, 0, 30));
    const Zadanie b = Zad("B", Data(2009, 3, 30, 14, 0), "D7P2", false, "treść B");
    s.ZapiszPlik({Zad("A", Data(2009, 3, 30, 12, 0)), b, Zad("C", Data(2009, 3, 31, 9, 0))});
    s.UtworzOkna();
    QVERIFY(OtworzDoEdycji(1));
    QCOMPARE(Tematy(Zadania), (QStringList{"A", "C"}));
    QFile::remove(s.Plik());

    if (przypomnienie)
        MainForm->MainTimerTimer();  // reminds A and writes the file
    else
        ZapiszDane();
    QVERIFY(QFile::exists(s.Plik()));
    StanPliku plik = CzytajStanPliku();
    // The list in memory holds only A and C, yet the file has B as well, in its place by time and
    // with its old contents.
    QCOMPARE(Tematy(plik.zadania), (QStringList{"A", "B", "C"}));
    QVERIFY(TakieSame(plik.zadania[1], b));
    if (przypomnienie)
        QVERIFY(plik.zadania[0].Pokazane);

    // Save then puts exactly one copy back.
    E<QLineEdit>("IFTemat")->setText("B2");
    Zapisz();
    QCOMPARE(Tematy(Zadania), (QStringList{"A", "B2", "C"}));
    QCOMPARE(Tematy(CzytajStanPliku().zadania), (QStringList{"A", "B2", "C"}));
    // One more write after the save: if the copy held during the edit were still kept, B would now
    // appear in the file a second time.
    ZapiszDane();
    QCOMPARE(Tematy(CzytajStanPliku().zadania), (QStringList{"A", "B2", "C"}));
}

void TestEdytor::zamkniecieOknemSystemu_data()
{
    QTest::addColumn<bool>("edycja");
    QTest::newRow("nowe zadanie") << false;
    QTest::newRow("edycja") << true;
}

// The file is removed before the close, so its presence afterwards tells the two rows apart: a
// dropped new task writes nothing, a dropped edit writes the returned task.
void TestEdytor::zamkniecieOknemSystemu()
{
    // Alt+F4 or the window manager's close acts as "Odrzuć".
    QFETCH(bool, edycja);
    Srodowisko s(Poniedzialek);
    const Zadanie z = Zad("Edytowane", Data(2009, 4, 1, 9, 0), "M1P3");
    s.ZapiszPlik({z});
    s.UtworzOkna();
    if (edycja)
        QVERIFY(OtworzDoEdycji(0));
    else
        MainForm->SpeedButton3Click();
    E<QLineEdit>("IFTemat")->setText("Zmiana");
    QFile::remove(s.Plik());

    QVERIFY(InputForm->close());
    QVERIFY(!InputForm->isVisible());
    QVERIFY(MainForm->isEnabled());
    QCOMPARE(int(Zadania.size()), 1);
    QVERIFY(TakieSame(Zadania[0], z));
    QCOMPARE(QFile::exists(s.Plik()), edycja);
    // A pointer left set here would make later writes add the task again beside the one in the
    // list.
    QVERIFY(ZadanieWEdycji == nullptr);
}

void TestEdytor::zamknijZZasobnika()
{
    // "Zamknij" while a task is under edit: the file written on the way out
    // holds it, and it is back in the list whichever way the loop ends.
    Srodowisko s(Poniedzialek);
    const Zadanie z = Zad("W edycji", Data(2009, 4, 1, 9, 0));
    s.ZapiszPlik({z, Zad("Inne", Data(2009, 4, 2, 9, 0))});
    s.UtworzOkna();
    MainForm->show();
    QVERIFY(OtworzDoEdycji(0));
    QFile::remove(s.Plik());
    MainForm->Zamknij1Click();
    // Lets whatever the click has queued run before the file is read.
    QCoreApplication::processEvents();
    const StanPliku plik = CzytajStanPliku();
    QCOMPARE(Tematy(plik.zadania), (QStringList{"W edycji", "Inne"}));
    QVERIFY(TakieSame(plik.zadania[0], z));
    // The task may be in the list already or still be held as the one under edit. The sum must be
    // 1: 0 would mean it was lost, 2 that it was doubled.
    const int wLiscie =
        int(std::count_if(Zadania.begin(), Zadania.end(), [](const Zadanie& x) { return x.Temat == "W edycji"; }));
    QCOMPARE(wLiscie + (ZadanieWEdycji ? 1 : 0), 1);
}

void TestEdytor::koniecPetliOddajeZadanie()
{
    // The event loop ending with no close of the windows (the session
    // ending, a hand-over to the converter) puts the task back.
    Srodowisko s(Poniedzialek);
    const Zadanie z = Zad("W edycji", Data(2009, 4, 1, 9, 0), "D3P1");
    s.ZapiszPlik({z});
    s.UtworzOkna();
    QVERIFY(OtworzDoEdycji(0));
    QFile::remove(s.Plik());
    // The exit is queued and not called directly, because a call to exit before exec has no
    // effect. The loop starts, handles this timer and ends.
    QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
    QCoreApplication::exec();
    QVERIFY(!InputForm->isVisible());
    QVERIFY(MainForm->isEnabled());
    QCOMPARE(int(Zadania.size()), 1);
    QVERIFY(TakieSame(Zadania[0], z));
    // The file was removed while the task was under edit, so finding the task in it shows that the
    // end of the loop also wrote the list.
    const StanPliku plik = CzytajStanPliku();
    QCOMPARE(int(plik.zadania.size()), 1);
    QVERIFY(TakieSame(plik.zadania[0], z));
}

QTEST_MAIN(TestEdytor)
#include "test_edytor.moc"
