// SPDX-License-Identifier: GPL-3.0-or-later
// Reminders: the scheduler's tick, the reminder window, postponing, the sound.
#include "gui_fixture.h"

#include "Dzwiek.h"

#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimeEdit>

#include <functional>

namespace {

// The reminder window's controls, by their names.
struct KontrolkiPF {
    QLabel* PFTemat;
    QLabel* PFCzas;
    QLabel* PFOkresowosc;
    QLabel* PFTresc;
    QComboBox* PFOdloz;
    QPushButton* BitBtn1;
};

const KontrolkiPF* PF()
{
    static KontrolkiPF k;
    QObject* o = PrzypomnienieForm;
    k = {W<QLabel>("PFTemat", o), W<QLabel>("PFCzas", o),     W<QLabel>("PFOkresowosc", o),
         W<QLabel>("PFTresc", o), W<QComboBox>("PFOdloz", o), W<QPushButton>("BitBtn1", o)};
    return &k;
}

// One line per task, to the second, as the data file keeps it.
QStringList Opis(const std::vector<Zadanie>& zadania)
{
    QStringList l;
    for (const Zadanie& z : zadania) {
        QStringList pola{Q(z.Temat), Q(FormatujDomyslnie(z.Czas))};
        if (!z.Okresowosc.empty())
            pola << Q(z.Okresowosc);
        if (z.Pokazane)
            pola << QStringLiteral("pokazane");
        l << pola.join(QStringLiteral(" | "));
    }
    return l;
}

// The tasks as the data file holds them now; the store is left as it was.
std::vector<Zadanie> ZadaniaWPliku()
{
    const auto zadania = Zadania;
    const auto notatki = Notatki;
    const std::string beep = Beep;
    const bool czysc = Czysc, aktualizacja = Aktualizacja;
    WczytajDane();
    const auto wPliku = Zadania;
    Zadania = zadania;
    Notatki = notatki;
    Beep = beep;
    Czysc = czysc;
    Aktualizacja = aktualizacja;
    return wPliku;
}

QString CzasNaEkranie(TDateTime t)
{
    return Q(FormatujKrotkaDate(t) + "   " + FormatujDlugiCzas(t));
}

int Indeks(const std::string& temat)
{
    for (size_t i = 0; i < Zadania.size(); ++i)
        if (Zadania[i].Temat == temat)
            return int(i);
    return -1;
}

// The user's OK, long after the window came up (input in its first second
// is dropped; klawiszeIFokus tests that).
void OK()
{
    PF()->BitBtn1->click();
}

}  // namespace

class TestPrzypomnienia : public QObject {
    Q_OBJECT

    QStringList zagrane;

private slots:
    void init()
    {
        zagrane.clear();
        Dzwiek::Automat = [this](const QString& plik) { zagrane << plik; };
    }
    void cleanup() { Dzwiek::Automat = nullptr; }

    void termin_data()
    {
        QTest::addColumn<double>("msPoTerminie");
        QTest::addColumn<bool>("przypomniane");
        QTest::newRow("sekunda przed") << -1000.0 << false;
        QTest::newRow("2 ms przed") << -2.0 << false;
        QTest::newRow("pol ms przed") << -0.5 << true;
        QTest::newRow("w terminie") << 0.0 << true;
        QTest::newRow("pol ms po") << 0.5 << true;
        QTest::newRow("godzine po") << 3600000.0 << true;
    }

    // The start shows the main window before making the reminder window; a
    // tick in between (a message box at start runs the timers) leaves the
    // due task for a later tick.
    void przedOknemPrzypomnienia()
    {
        const TDateTime termin = Data(2009, 3, 30, 10, 0);
        Srodowisko s(termin);
        s.ZapiszPlik({Zad("Spotkanie", termin)});
        UtworzGlowneOkno();
        QVERIFY(!PrzypomnienieForm);
        MainForm->MainTimerTimer();
        QVERIFY(!Zadania[0].Pokazane);
        QCOMPARE(Oczekujace, std::vector<std::string>{"0"});
        DokonczStart();
        MainForm->MainTimerTimer();
        QVERIFY(PrzypomnienieForm->isVisible());
        QVERIFY(Zadania[0].Pokazane);
    }

    // Due unless later than now by a millisecond or more; a due tick shows
    // the reminder, pauses the scheduler and writes the file.
    void termin()
    {
        QFETCH(double, msPoTerminie);
        QFETCH(bool, przypomniane);
        const TDateTime termin = Data(2009, 3, 30, 10, 0);
        Srodowisko s(termin + msPoTerminie / MsNaDobe);
        s.ZapiszPlik({Zad("Spotkanie", termin, {}, false, "Sala 2\npiętro 3"), Zad("Jutro", Data(2009, 3, 31, 9, 0))});
        s.UtworzOkna();
        QVERIFY(s.mainTimerPoStarcie);
        QFile::remove(s.Plik());
        MainForm->MainTimer->start();

        MainForm->MainTimerTimer();

        QCOMPARE(PrzypomnienieForm->isVisible(), przypomniane);
        QCOMPARE(Zadania[0].Pokazane, przypomniane);
        QCOMPARE(MainForm->MainTimer->isActive(), !przypomniane);
        QCOMPARE(QFile::exists(s.Plik()), przypomniane);
        QCOMPARE(zagrane.size(), przypomniane ? 1 : 0);
        if (!przypomniane) {
            QCOMPARE(Oczekujace, std::vector<std::string>{"0"});
            return;
        }
        QCOMPARE(IndeksPrzypomnienia, 0);
        QCOMPARE(PF()->PFTemat->text(), QStringLiteral("Spotkanie"));
        QCOMPARE(PF()->PFCzas->text(), CzasNaEkranie(termin));
        QCOMPARE(PF()->PFOkresowosc->text(), QString());
        QCOMPARE(PF()->PFTresc->text(), QStringLiteral("Sala 2\npiętro 3"));
        QVERIFY(PF()->PFOdloz->isEnabled());
        QCOMPARE(PF()->PFOdloz->currentIndex(), 0);
        QVERIFY(Oczekujace.empty());
        QCOMPARE(Opis(ZadaniaWPliku()), Opis(Zadania));
    }

    // Tasks due together come one by one, the lower index first; the next
    // one waits for OK and then comes with the next tick, a second later.
    void poKolei()
    {
        const TDateTime t = Data(2009, 3, 30, 10, 0);
        Srodowisko s(Data(2009, 3, 30, 10, 30));
        s.ZapiszPlik({Zad("Pierwsze", t), Zad("Drugie", t), Zad("Trzecie", t + 1.0 / 1440)});
        s.UtworzOkna();

        QStringList tematy;
        for (int i = 0; i < 3; ++i) {
            MainForm->MainTimer->start();
            MainForm->MainTimerTimer();
            QVERIFY(PrzypomnienieForm->isVisible());
            QVERIFY(!MainForm->MainTimer->isActive());
            tematy << PF()->PFTemat->text();
            OK();
            QVERIFY(!PrzypomnienieForm->isVisible());
            QVERIFY(MainForm->MainTimer->isActive());
            QVERIFY(MainForm->MainTimer->interval() <= 1000);
        }
        QCOMPARE(tematy, (QStringList{"Pierwsze", "Drugie", "Trzecie"}));
        for (const Zadanie& z : Zadania)
            QVERIFY(z.Pokazane);
        MainForm->MainTimerTimer();
        QVERIFY(!PrzypomnienieForm->isVisible());
    }

    void zalegleJednorazowe_data()
    {
        QTest::addColumn<double>("dniTemu");
        QTest::addColumn<bool>("czysc");
        QTest::addColumn<bool>("przypomniane");
        QTest::newRow("wczoraj") << 1.0 << true << true;
        QTest::newRow("8 dni, bez czyszczenia") << 8.0 << false << true;
        QTest::newRow("8 dni, wyczyszczone") << 8.0 << true << false;
    }

    // A one-off task of an earlier day, never reminded, comes at the first
    // tick after start with its own old date and time.
    void zalegleJednorazowe()
    {
        QFETCH(double, dniTemu);
        QFETCH(bool, czysc);
        QFETCH(bool, przypomniane);
        const TDateTime termin = Data(2009, 3, 30, 8, 15) - dniTemu;
        Srodowisko s(Data(2009, 3, 30, 7, 0));
        s.ZapiszPlik({Zad("Zaległe", termin)}, {}, czysc);
        s.UtworzOkna();

        MainForm->MainTimerTimer();

        QCOMPARE(PrzypomnienieForm->isVisible(), przypomniane);
        if (przypomniane) {
            QCOMPARE(PF()->PFTemat->text(), QStringLiteral("Zaległe"));
            QCOMPARE(PF()->PFCzas->text(), CzasNaEkranie(termin));
        }
    }

    // A recurring task three occurrences behind raises one reminder per
    // occurrence, each showing its own date and time, with the list disabled;
    // by the time the window shows, the task has moved on in memory, in the
    // views and in the file.
    void okresoweZalegle()
    {
        const TDateTime start = Data(2009, 3, 27, 8, 0);
        Srodowisko s(Data(2009, 3, 30, 12, 0));
        s.ZapiszPlik({Zad("Leki", start, "D1P0", false, "Po śniadaniu"), Zad("Później", Data(2009, 3, 30, 18, 0))});
        s.UtworzOkna();
        const QString opis = Q(OpisReguly("D1P0"));
        QVERIFY(!opis.isEmpty());

        for (int k = 0; k < 4; ++k) {
            MainForm->MainTimer->start();
            MainForm->MainTimerTimer();
            QVERIFY2(PrzypomnienieForm->isVisible(), qPrintable(QString::number(k)));
            QCOMPARE(PF()->PFTemat->text(), QStringLiteral("Leki"));
            QCOMPARE(PF()->PFCzas->text(), CzasNaEkranie(start + k));
            QCOMPARE(PF()->PFOkresowosc->text(), opis);
            QVERIFY(!PF()->PFOdloz->isEnabled());
            QCOMPARE(PF()->PFOdloz->currentIndex(), 0);

            const int i = Indeks("Leki");
            QCOMPARE(Zadania[i].Okresowosc, "D1P" + std::to_string(k + 1));
            QCOMPARE(PorownajMs(Zadania[i].Czas, start + k + 1), 0);
            QVERIFY(!Zadania[i].Pokazane);
            QCOMPARE(Opis(ZadaniaWPliku()), Opis(Zadania));
            // Moving on re-sorted the list.
            for (size_t j = 1; j < Zadania.size(); ++j)
                QVERIFY(PorownajMs(Zadania[j - 1].Czas, Zadania[j].Czas) <= 0);
            // The views were rebuilt from the moved task.
            QVERIFY(IndeksyOkresowych.contains(QString::number(i)));

            // OK with the disabled list only closes.
            OK();
            QVERIFY(!PrzypomnienieForm->isVisible());
            QCOMPARE(Zadania[Indeks("Leki")].Okresowosc, "D1P" + std::to_string(k + 1));
        }
        // Tomorrow 08:00 now: nothing more is due.
        MainForm->MainTimerTimer();
        QVERIFY(!PrzypomnienieForm->isVisible());
        QCOMPARE(PorownajMs(Zadania[Indeks("Leki")].Czas, Data(2009, 3, 31, 8, 0)), 0);
    }

    // A recurring task that cannot move on any further is reminded once.
    void okresoweNaKoncuKalendarza()
    {
        const TDateTime koniec = KodujDate(9999, 12, 31) + KodujCzas(23, 0, 0);
        Srodowisko s(NajpozniejszaData());
        s.ZapiszPlik({Zad("Ostatnie", koniec, "D1P0")});
        s.UtworzOkna();
        // 23:00, then the step is held at the calendar's last millisecond,
        // which is due too; from there it cannot move.
        for (int k = 0; k < 2; ++k) {
            MainForm->MainTimerTimer();
            QVERIFY(PrzypomnienieForm->isVisible());
            OK();
        }
        QCOMPARE(Zadania[0].Czas, NajpozniejszaData());
        MainForm->MainTimerTimer();
        QVERIFY(!PrzypomnienieForm->isVisible());
        QVERIFY(Oczekujace.empty());
    }

    void odlozenie_data()
    {
        QTest::addColumn<int>("pozycja");
        QTest::addColumn<QString>("tekst");
        QTest::addColumn<double>("termin");
        QTest::addColumn<double>("teraz");
        QTest::addColumn<double>("nowyTermin");
        const TDateTime t = Data(2009, 3, 30, 10, 0);
        QTest::newRow("bez odlozenia") << 0 << "" << t << t << t;
        QTest::newRow("5 minut") << 1 << "5 minut" << t << t << Data(2009, 3, 30, 10, 5);
        QTest::newRow("10 minut") << 2 << "10 minut" << t << t << Data(2009, 3, 30, 10, 10);
        QTest::newRow("15 mintut") << 3 << "15 mintut" << t << t << Data(2009, 3, 30, 10, 15);
        QTest::newRow("30 minut") << 4 << "30 minut" << t << t << Data(2009, 3, 30, 10, 30);
        QTest::newRow("1 godzine") << 5 << "1 godzinę" << t << t << Data(2009, 3, 30, 11, 0);
        QTest::newRow("3 godziny") << 6 << "3 godziny" << t << t << Data(2009, 3, 30, 13, 0);
        QTest::newRow("6 godzin") << 7 << "6 godzin" << t << t << Data(2009, 3, 30, 16, 0);
        QTest::newRow("1 dzien") << 8 << "1 dzień" << t << t << Data(2009, 3, 31, 10, 0);
        QTest::newRow("3 dni") << 9 << "3 dni" << t << t << Data(2009, 4, 2, 10, 0);
        QTest::newRow("1 tydzien") << 10 << "1 tydzień" << t << t << Data(2009, 4, 6, 10, 0);
        QTest::newRow("1 dzien przez koniec miesiaca")
            << 8 << "1 dzień" << Data(2009, 1, 31, 23, 30) << Data(2009, 1, 31, 23, 30) << Data(2009, 2, 1, 23, 30);
        // From the due time, not from now: a late reminder postponed by five
        // minutes is due again at once.
        QTest::newRow("spoznione 5 minut")
            << 1 << "5 minut" << t << Data(2009, 3, 30, 10, 20) << Data(2009, 3, 30, 10, 5);
    }

    void odlozenie()
    {
        QFETCH(int, pozycja);
        QFETCH(QString, tekst);
        QFETCH(double, termin);
        QFETCH(double, teraz);
        QFETCH(double, nowyTermin);
        Srodowisko s(teraz);
        // "Obok" was reminded already, two minutes after ours: a postponement
        // moves ours behind it.
        s.ZapiszPlik({Zad("Nasze", termin), Zad("Obok", termin + 2.0 / 1440, {}, true)});
        s.UtworzOkna();
        MainForm->MainTimerTimer();
        QVERIFY(PrzypomnienieForm->isVisible());

        QCOMPARE(PF()->PFOdloz->count(), 11);
        QCOMPARE(PF()->PFOdloz->itemText(pozycja), tekst);
        PF()->PFOdloz->setCurrentIndex(pozycja);
        QFile::remove(s.Plik());
        OK();

        QVERIFY(!PrzypomnienieForm->isVisible());
        QVERIFY(MainForm->MainTimer->isActive());
        const int i = Indeks("Nasze");
        QCOMPARE(PorownajMs(Zadania[i].Czas, nowyTermin), 0);
        if (pozycja == 0) {
            // Nothing changes and nothing is written.
            QVERIFY(Zadania[i].Pokazane);
            QVERIFY(!QFile::exists(s.Plik()));
            MainForm->MainTimerTimer();
            QVERIFY(!PrzypomnienieForm->isVisible());
            return;
        }
        QVERIFY(!Zadania[i].Pokazane);
        QCOMPARE(i, 1);
        QCOMPARE(Opis(ZadaniaWPliku()), Opis(Zadania));

        // It comes back at its new time, and not before.
        if (PorownajMs(nowyTermin, teraz) > 0) {
            UstawTeraz(nowyTermin - 1.0 / 86400);
            if (PorownajDni(nowyTermin, teraz) > 0)
                ZbierzOczekujace();  // the clock's change of day
            MainForm->MainTimerTimer();
            QVERIFY(!PrzypomnienieForm->isVisible());
            UstawTeraz(nowyTermin);
        }
        MainForm->MainTimerTimer();
        QVERIFY(PrzypomnienieForm->isVisible());
        QCOMPARE(PF()->PFTemat->text(), QStringLiteral("Nasze"));
        QCOMPARE(PF()->PFCzas->text(), CzasNaEkranie(nowyTermin));
    }

    void odlozeniePoZmianieListy_data()
    {
        QTest::addColumn<int>("zmiana");
        QTest::addColumn<QStringList>("wynik");
        const QString a = "A | 30-03-2009 09:00:00 | pokazane";
        const QString oursPostponed = "Nasze | 30-03-2009 11:00:00";
        const QString b = "B | 30-03-2009 12:00:00";
        QTest::newRow("wstawione przed") << 0 << QStringList{a, "Nowe | 30-03-2009 09:30:00", oursPostponed, b};
        QTest::newRow("usuniete przed") << 1 << QStringList{oursPostponed, b};
        QTest::newRow("usuniete") << 2 << QStringList{a, b};
        QTest::newRow("inne na jego miejscu") << 3 << QStringList{a, "Inne | 30-03-2009 10:00:00 | pokazane", b};
        QTest::newRow("w edycji") << 4 << QStringList{a, b};
        QTest::newRow("zapisane w edytorze") << 5 << QStringList{a, "Nasze | 30-03-2009 10:00:00", b};
        QTest::newRow("lista pusta") << 6 << QStringList{};
    }

    // The window is not modal: the list may change under it. OK postpones
    // the task on screen wherever it went, or nothing when it is gone.
    void odlozeniePoZmianieListy()
    {
        QFETCH(int, zmiana);
        QFETCH(QStringList, wynik);
        Srodowisko s(Data(2009, 3, 30, 10, 0));
        s.ZapiszPlik({Zad("A", Data(2009, 3, 30, 9, 0), {}, true), Zad("Nasze", Data(2009, 3, 30, 10, 0)),
                      Zad("B", Data(2009, 3, 30, 12, 0))});
        s.UtworzOkna();
        MainForm->MainTimerTimer();
        QVERIFY(PrzypomnienieForm->isVisible());
        QCOMPARE(IndeksPrzypomnienia, 1);

        switch (zmiana) {
        case 0:
            DodajZadanie("Nowe", Data(2009, 3, 30, 9, 30), {}, {}, false);
            break;
        case 1:
            UsunZadanie(0);
            break;
        case 2:
            UsunZadanie(1);
            break;
        case 3:
            UsunZadanie(1);
            DodajZadanie("Inne", Data(2009, 3, 30, 10, 0), {}, {}, true);
            break;
        case 4:
        case 5:
            // Opened in the editor, which holds it out of the list.
            InputForm->show();
            InputForm->FormaEdytujZadanie(1);
            UsunZadanie(1);
            if (zmiana == 5)
                W<QPushButton>("IFZapiszZamknij", InputForm)->click();
            break;
        case 6:
            Zadania.clear();
            break;
        }
        ZbierzOczekujace();
        MainForm->WyswietlDane();
        ZapiszDane();
        const QByteArray plikPrzed = s.CzytajPlik();

        PF()->PFOdloz->setCurrentIndex(5);  // 1 godzinę
        OK();

        QVERIFY(!PrzypomnienieForm->isVisible());
        QVERIFY(MainForm->MainTimer->isActive());
        QCOMPARE(Opis(Zadania), wynik);
        // The file also keeps the task the editor holds, postponed too.
        QStringList wPliku = wynik;
        if (zmiana == 4)
            wPliku.insert(1, QStringLiteral("Nasze | 30-03-2009 11:00:00"));
        const bool odlozone = wPliku.contains(QStringLiteral("Nasze | 30-03-2009 11:00:00"));
        QCOMPARE(s.CzytajPlik() != plikPrzed, odlozone);
        QCOMPARE(Opis(ZadaniaWPliku()), wPliku);
    }

    void odlozenieWEdytorze_data()
    {
        QTest::addColumn<QString>("przycisk");
        QTest::addColumn<bool>("wlasnaGodzina");
        QTest::addColumn<double>("nowyTermin");
        const TDateTime odlozony = Data(2009, 3, 30, 10, 15);
        QTest::newRow("Odrzuć") << "IFOdrzuc" << false << odlozony;
        QTest::newRow("Zapisz i zamknij") << "IFZapiszZamknij" << false << odlozony;
        // A time the user set in the editor is what they save.
        QTest::newRow("Zapisz i zamknij, własna godzina") << "IFZapiszZamknij" << true << Data(2009, 3, 30, 11, 30);
        // Discarding puts back the task as it is now: postponed.
        QTest::newRow("Odrzuć, własna godzina") << "IFOdrzuc" << true << odlozony;
    }

    // The task on screen is open in the editor when OK postpones it: the
    // postponement goes to the task the editor holds, and it comes back at
    // its new time, not before, whichever button ends the edit.
    void odlozenieWEdytorze()
    {
        QFETCH(QString, przycisk);
        QFETCH(bool, wlasnaGodzina);
        QFETCH(double, nowyTermin);
        const TDateTime termin = Data(2009, 3, 30, 10, 0);
        Srodowisko s(termin + 20.0 / 86400);
        s.ZapiszPlik({Zad("Nasze", termin, {}, false, "opis"), Zad("Inne", Data(2009, 3, 30, 12, 0))});
        s.UtworzOkna();
        MainForm->MainTimerTimer();
        QVERIFY(PrzypomnienieForm->isVisible());

        // The user clicks the task in the today view.
        const int r = int(IndeksyDzisiejszych.indexOf(QStringLiteral("0")));
        QVERIFY(r >= 0);
        MainForm->DEdytujZadanie(EtykietyTematow[r]);
        QVERIFY(InputForm->isVisible());
        QCOMPARE(Opis(Zadania), QStringList{"Inne | 30-03-2009 12:00:00"});
        if (wlasnaGodzina)
            W<QTimeEdit>("IFGodzina", InputForm)->setTime(QTime(11, 30));

        PF()->PFOdloz->setCurrentIndex(3);  // 15 mintut
        OK();
        QVERIFY(!PrzypomnienieForm->isVisible());
        // Already in the file, should the program end before the edit does.
        QCOMPARE(Opis(ZadaniaWPliku()), (QStringList{"Nasze | 30-03-2009 10:15:00", "Inne | 30-03-2009 12:00:00"}));

        W<QPushButton>(przycisk, InputForm)->click();
        QVERIFY(!InputForm->isVisible());
        const int i = Indeks("Nasze");
        QVERIFY(i >= 0);
        QCOMPARE(int(Zadania.size()), 2);
        QCOMPARE(Q(FormatujDomyslnie(Zadania[i].Czas)), Q(FormatujDomyslnie(nowyTermin)));
        QVERIFY(!Zadania[i].Pokazane);
        QCOMPARE(Opis(ZadaniaWPliku()), Opis(Zadania));

        MainForm->MainTimerTimer();
        QVERIFY(!PrzypomnienieForm->isVisible());
        UstawTeraz(nowyTermin);
        MainForm->MainTimerTimer();
        QVERIFY(PrzypomnienieForm->isVisible());
        QCOMPARE(PF()->PFTemat->text(), QStringLiteral("Nasze"));
        QCOMPARE(PF()->PFCzas->text(), CzasNaEkranie(nowyTermin));
    }

    // Keys that reach the window as it comes up are dropped; after that
    // Space and Enter on OK confirm. The focus starts on the postponement
    // list when it can be used, on OK otherwise, every time.
    void klawiszeIFokus()
    {
        Srodowisko s(Data(2009, 3, 30, 10, 0));
        s.ZapiszPlik({Zad("Jednorazowe", Data(2009, 3, 30, 9, 0)), Zad("Okresowe", Data(2009, 3, 30, 9, 30), "D1P0"),
                      Zad("Znowu", Data(2009, 3, 30, 9, 45))});
        s.UtworzOkna();
        QCOMPARE(TPrzypomnienieForm::MsOchrony, 1000);
        const int klawisze[] = {Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter};
        const char* const pierwszy[] = {"PFOdloz", "BitBtn1", "PFOdloz"};
        for (int k = 0; k < 3; ++k) {
            MainForm->MainTimerTimer();
            QVERIFY(PrzypomnienieForm->isVisible());
            QWidget* fokus = PrzypomnienieForm->focusWidget();
            QCOMPARE(fokus ? fokus->objectName() : QString(), QString::fromLatin1(pierwszy[k]));
            // Typed as the window came up: a click and keys on OK do nothing.
            QTest::mouseClick(PF()->BitBtn1, Qt::LeftButton);
            QTest::keyClick(PF()->BitBtn1, Qt::Key(klawisze[k]));
            QTest::keyClick(PF()->PFOdloz, Qt::Key_Down);
            QVERIFY(PrzypomnienieForm->Pojawienie.elapsed() < TPrzypomnienieForm::MsOchrony);
            QVERIFY(PrzypomnienieForm->isVisible());
            QCOMPARE(PF()->PFOdloz->currentIndex(), 0);
            QTRY_VERIFY_WITH_TIMEOUT(PrzypomnienieForm->Pojawienie.elapsed() > TPrzypomnienieForm::MsOchrony, 5000);
            // The user moves to OK; the next reminder must not start there.
            PF()->BitBtn1->setFocus();
            QTest::keyClick(PF()->BitBtn1, Qt::Key(klawisze[k]));
            QVERIFY(!PrzypomnienieForm->isVisible());
        }
    }

    void enterZatwierdzaZListy_data()
    {
        QTest::addColumn<int>("klawisz");
        QTest::addColumn<int>("modyfikatory");
        QTest::newRow("Return") << int(Qt::Key_Return) << int(Qt::NoModifier);
        QTest::newRow("Enter na klawiaturze numerycznej") << int(Qt::Key_Enter) << int(Qt::KeypadModifier);
    }

    // OK is the default button: Return in the postponement list confirms
    // with the postponement the list shows.
    void enterZatwierdzaZListy()
    {
        QFETCH(int, klawisz);
        QFETCH(int, modyfikatory);
        Srodowisko s(Data(2009, 3, 30, 10, 0));
        s.ZapiszPlik({Zad("Nasze", Data(2009, 3, 30, 10, 0))});
        s.UtworzOkna();
        MainForm->MainTimerTimer();
        QVERIFY(PrzypomnienieForm->isVisible());
        QVERIFY(PF()->BitBtn1->isDefault());
        QCOMPARE(PrzypomnienieForm->focusWidget(), PF()->PFOdloz);
        QTRY_VERIFY_WITH_TIMEOUT(PrzypomnienieForm->Pojawienie.elapsed() > TPrzypomnienieForm::MsOchrony, 5000);
        QTest::keyClick(PF()->PFOdloz, Qt::Key_Down);
        QTest::keyClick(PF()->PFOdloz, Qt::Key_Down);
        QTest::keyClick(PF()->PFOdloz, Qt::Key_Down);
        QCOMPARE(PF()->PFOdloz->currentText(), QStringLiteral("15 mintut"));
        QTest::keyClick(PF()->PFOdloz, Qt::Key(klawisz), Qt::KeyboardModifiers(modyfikatory));
        QVERIFY(!PrzypomnienieForm->isVisible());
        QCOMPARE(Q(FormatujDomyslnie(Zadania[0].Czas)), Q(FormatujDomyslnie(Data(2009, 3, 30, 10, 15))));
        QVERIFY(!Zadania[0].Pokazane);
    }

    // Closed by the window system: as OK without a postponement.
    void zamkniecieZZewnatrz()
    {
        Srodowisko s(Data(2009, 3, 30, 10, 0));
        s.ZapiszPlik({Zad("Nasze", Data(2009, 3, 30, 10, 0))});
        s.UtworzOkna();
        MainForm->MainTimerTimer();
        QVERIFY(PrzypomnienieForm->isVisible());
        PF()->PFOdloz->setCurrentIndex(3);

        QVERIFY(PrzypomnienieForm->close());

        QVERIFY(!PrzypomnienieForm->isVisible());
        QVERIFY(MainForm->MainTimer->isActive());
        QVERIFY(Zadania[0].Pokazane);
        QCOMPARE(PorownajMs(Zadania[0].Czas, Data(2009, 3, 30, 10, 0)), 0);
    }

    void dzwiek_data()
    {
        QTest::addColumn<QString>("beep");
        QTest::addColumn<QStringList>("zagrane");
        QTest::newRow("domyslny") << "" << QStringList{"<program>/Blubup.wav"};
        QTest::newRow("brak") << "-" << QStringList{};
        QTest::newRow("wlasny") << "/home/ja/dźwięki/gong.wav" << QStringList{"/home/ja/dźwięki/gong.wav"};
    }

    // The sound starts with the reminder, once; "-" is silent and the rest
    // of the reminder is the same.
    void dzwiek()
    {
        QFETCH(QString, beep);
        QFETCH(QStringList, zagrane);
        Srodowisko s(Data(2009, 3, 30, 10, 0));
        s.ZapiszPlik({Zad("Nasze", Data(2009, 3, 30, 10, 0))});
        s.UtworzOkna();
        Beep = beep.toStdString();
        const QString program = Q(FolderProgramu);
        QFile plik(program + "/Blubup.wav");
        QVERIFY(plik.open(QIODevice::WriteOnly));
        plik.close();
        zagrane.replaceInStrings("<program>", program);

        MainForm->MainTimerTimer();

        QCOMPARE(this->zagrane, zagrane);
        QVERIFY(PrzypomnienieForm->isVisible());
        QVERIFY(Zadania[0].Pokazane);
        QVERIFY(!MainForm->MainTimer->isActive());
    }

    // A sound that cannot be played does not stop the reminder, and is
    // noted in the diagnostics log once, not on every reminder.
    void dzwiekNieDoZagrania()
    {
        Dzwiek::Automat = nullptr;
        Srodowisko s(Data(2009, 3, 30, 10, 0));
        s.ZapiszPlik({Zad("Pierwsze", Data(2009, 3, 30, 10, 0)), Zad("Drugie", Data(2009, 3, 30, 10, 0))});
        s.UtworzOkna();
        const QString zly = s.katalog.path() + "/zly.wav";
        QFile f(zly);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("to nie jest plik dźwiękowy");
        f.close();
        QPlainTextEdit* log = W<QPlainTextEdit>("Memo1", BugForm);
        log->clear();

        for (const QString& plik : {s.katalog.path() + "/brak.wav", zly}) {
            Beep = plik.toStdString();
            for (int raz = 0; raz < 2; ++raz) {
                MainForm->MainTimerTimer();
                QVERIFY(PrzypomnienieForm->isVisible());
                OK();
                for (Zadanie& z : Zadania)
                    z.Pokazane = false;
                ZbierzOczekujace();
            }
            QTRY_COMPARE(log->toPlainText().count(plik), 1);
        }
        QTest::qWait(300);
        QCOMPARE(log->document()->blockCount(), 2);

        // Our own sound comes with the reminder, with or without an audio
        // device.
        const QString blubup = QFINDTESTDATA("../resources/Blubup.wav");
        QVERIFY(!blubup.isEmpty());
        Beep = blubup.toStdString();
        MainForm->MainTimerTimer();
        QVERIFY(PrzypomnienieForm->isVisible());
    }

    // The window's frame: above everything, no title-bar buttons, not modal;
    // texts from the task are shown as they are.
    void okno()
    {
        Srodowisko s(Data(2009, 3, 30, 10, 0));
        s.ZapiszPlik({Zad("<b>Ważne</b> & pilne", Data(2009, 3, 30, 10, 0), {}, false, "<i>x</i>")});
        s.UtworzOkna();
        MainForm->MainTimerTimer();

        const Qt::WindowFlags f = PrzypomnienieForm->windowFlags();
        QVERIFY(f & Qt::WindowStaysOnTopHint);
        QVERIFY(!(f & (Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint |
                       Qt::WindowSystemMenuHint)));
        QVERIFY(!PrzypomnienieForm->isModal());
        QVERIFY(MainForm->isEnabled());
        QCOMPARE(PrzypomnienieForm->windowTitle(), QStringLiteral("Kalmiro 2.0"));
        for (QLabel* l : {PF()->PFTemat, PF()->PFCzas, PF()->PFOkresowosc, PF()->PFTresc})
            QCOMPARE(l->textFormat(), Qt::PlainText);
        QCOMPARE(PF()->PFTemat->text(), QStringLiteral("<b>Ważne</b> & pilne"));
        // Labels fit their text.
        QVERIFY(PF()->PFTemat->width() >= PF()->PFTemat->sizeHint().width());
    }
};

QTEST_MAIN(TestPrzypomnienia)
#include "test_przypomnienia.moc"
