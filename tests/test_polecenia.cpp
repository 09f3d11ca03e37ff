// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's commands: add, delete, edit, double-clicks, today rows, the notes' "+" and "-", the calendar.
#include "edytor_pomoc.h"

#include <QCalendarWidget>
#include <QLabel>
#include <QToolButton>

namespace {

// Monday 30 March 2009, 10:00.
const TDateTime Teraz10 = Data(2009, 3, 30, 10, 0);

// Copies the notes held in memory at the moment of the call, so a test must call it again after
// each command. A QStringList lets QCOMPARE check content and order in one step.
QStringList Notatki_()
{
    QStringList n;
    for (const auto& t : Notatki)
        n << Q(t);
    return n;
}

// The same conversion for a list passed in, used for the notes read back from the data file.
QStringList Lista(const std::vector<std::string>& l)
{
    QStringList n;
    for (const auto& t : l)
        n << Q(t);
    return n;
}

// Mouse events need a window that is on screen and laid out, because the tests take click
// positions from visualRect. qFatal ends the run here, since a QVERIFY would return from this
// helper and let the calling test go on.
void Pokaz()
{
    MainForm->show();
    if (!QTest::qWaitForWindowExposed(MainForm))
        qFatal("main window not shown");
}

}  // namespace

// Qt Test runs each private slot as a test, once per row of the slot with the same name plus
// "_data". The tests share global state (the task and note lists, the forms, the clock), so each
// one begins with its own Srodowisko and writes its data file before UtworzOkna.
class TestPolecenia : public QObject {
    Q_OBJECT

private slots:
    void dodaj_data();
    void dodaj();
    void bezWybranegoZadania_data();
    void bezWybranegoZadania();
    void usunZaznaczony_data();
    void usunZaznaczony();
    void przypomnieniaCzekajaNaOdpowiedz();
    void widocznyWybor_data();
    void widocznyWybor();
    void edycja_data();
    void edycja();
    void dodajNotatke_data();
    void dodajNotatke();
    void usunNotatke_data();
    void usunNotatke();
    void kalendarz();
};

void TestPolecenia::dodaj_data()
{
    QTest::addColumn<bool>("zarzadzanie");
    QTest::newRow("widok bieżący") << false;
    QTest::newRow("zarządzanie") << true;
}

// Adds a task from either view and follows it into the list, the file and the archive page. The
// view must stay as it was, although the page inside the management panel changes.
void TestPolecenia::dodaj()
{
    QFETCH(bool, zarzadzanie);
    Srodowisko s(Teraz10);
    s.ZapiszPlik({Zad("Jutro", Data(2009, 3, 31, 9, 0))});
    s.UtworzOkna();
    if (zarzadzanie)
        MainForm->MFSpeed2Click();
    // Opening the editor disables the main window, so no second command can start until the edit
    // ends. Saving enables it again.
    W<QToolButton>("SpeedButton3")->click();
    QVERIFY(InputForm->isVisible());
    QVERIFY(!MainForm->isEnabled());
    QCOMPARE(E<QLabel>("Label6")->text(), "Nowe zadanie:");

    // A one-off task saved in the past lands in the archive, its row selected.
    E<QLineEdit>("IFTemat")->setText("Wczorajsze");
    // One day before the test clock of 30 March, so the new task counts as past. It also sorts
    // ahead of "Jutro" on 31 March, which puts it at index 0 in both memory and file.
    E<QDateEdit>("IFData")->setDate(QDate(2009, 3, 29));
    Zapisz();
    QVERIFY(MainForm->isEnabled());
    QCOMPARE(Tematy(Zadania), (QStringList{"Wczorajsze", "Jutro"}));
    QCOMPARE(Tematy(CzytajStanPliku().zadania), (QStringList{"Wczorajsze", "Jutro"}));
    QCOMPARE(W<QTabWidget>("MFPageControl")->currentIndex(), 2);
    QCOMPARE(W<QTableView>("MFTArchiwum")->currentIndex().row(), 0);
    // isHidden reads the panel's own flag, so this holds even though the main window itself was
    // not shown by Pokaz.
    QCOMPARE(W<QWidget>("MFPanelZarzadzanie")->isHidden(), !zarzadzanie);
}

// Four commands, each tried in the current view and on page 1, plus two double-clicks: ten rows.
// Page 1 lists recurring tasks and is empty here, because both tasks of the test are one-off.
void TestPolecenia::bezWybranegoZadania_data()
{
    QTest::addColumn<bool>("zarzadzanie");
    QTest::addColumn<int>("strona");
    QTest::addColumn<QString>("polecenie");
    for (const char* p : {"SpeedButton4", "SpeedButton5", "MFTWszystkie", "MFTArchiwum"}) {
        QTest::addRow("widok bieżący, %s", p) << false << 0 << p;
        QTest::addRow("pusta strona 1, %s", p) << true << 1 << p;
    }
    QTest::newRow("dwuklik notatek") << false << 0 << "MFTNotatki";
    QTest::newRow("pusta strona 1, dwuklik okresowych") << true << 1 << "MFTOkresowe";
}

void TestPolecenia::bezWybranegoZadania()
{
    // Delete and edit act only on a task of the page on show.
    QFETCH(bool, zarzadzanie);
    QFETCH(int, strona);
    QFETCH(QString, polecenie);
    Srodowisko s(Teraz10);
    s.ZapiszPlik({Zad("Przyszłe", Data(2009, 3, 31, 9, 0)), Zad("Nowsze", Data(2009, 4, 1, 9, 0))}, {"notatka"});
    s.UtworzOkna();
    Pokaz();
    // Leaves a selection behind on purpose: row 1 of page 0, "Nowsze", is chosen and then hidden
    // by changing the page or the view. A command that still used that row would delete or edit a
    // task the user cannot see.
    MainForm->MFSpeed2Click();
    W<QTableView>("MFTWszystkie")->setCurrentIndex(W<QTableView>("MFTWszystkie")->model()->index(1, 0));
    W<QTabWidget>("MFPageControl")->setCurrentIndex(strona);
    if (!zarzadzanie)
        MainForm->MFSpeed1Click();
    // With the file gone, a write by the command would show up as the file existing again. Other
    // tests here use the same trick.
    QFile::remove(s.Plik());

    if (polecenie.startsWith("SpeedButton")) {
        W<QToolButton>(polecenie)->click();
    } else {
        auto* siatka = W<QTableView>(polecenie);
        // A hidden grid gets no mouse input from a user, so its double-click handler is called
        // directly. A visible grid gets a real double-click: on the note in MFTNotatki, on empty
        // space in MFTOkresowe.
        if (siatka->isVisible())
            QTest::mouseDClick(siatka->viewport(), Qt::LeftButton, {},
                               siatka->visualRect(siatka->model()->index(0, 0)).center());
        else if (polecenie == "MFTArchiwum")
            MainForm->MFTArchiwumDblClick();
        else
            MainForm->MFTWszystkieDblClick();
    }
    // Nothing may happen at all: no question, no change to the tasks, no editor, no disabled main
    // window and no write.
    QVERIFY(s.wywolania.isEmpty());
    QCOMPARE(Tematy(Zadania), (QStringList{"Przyszłe", "Nowsze"}));
    QVERIFY(!InputForm->isVisible());
    QVERIFY(MainForm->isEnabled());
    QVERIFY(!QFile::exists(s.Plik()));
}

void TestPolecenia::usunZaznaczony_data()
{
    QTest::addColumn<bool>("tak");
    QTest::newRow("Tak") << true;
    QTest::newRow("Nie") << false;
}

// Deletes the third archive task after a question, or keeps it on "Nie". Seven tasks are spread
// over the three pages so that a wrong page or a wrong row would remove a different title.
void TestPolecenia::usunZaznaczony()
{
    QFETCH(bool, tak);
    Srodowisko s(Teraz10);
    // The quotation marks check that the title goes into the question unchanged, inside the
    // question's own quotes, and that such a title can be stored in the file and read back.
    const QString trzecie = "Trzecie \"w cudzysłowie\"";
    s.ZapiszPlik({Zad("A1", Data(2009, 3, 1, 9, 0)), Zad("A2", Data(2009, 3, 2, 9, 0)),
                  Zad(trzecie.toStdString(), Data(2009, 3, 3, 9, 0)), Zad("A4", Data(2009, 3, 4, 9, 0)),
                  Zad("Okresowe", Data(2009, 3, 31, 9, 0), "D1P0"), Zad("Przyszłe", Data(2009, 4, 1, 9, 0)),
                  Zad("Przyszłe 2", Data(2009, 4, 2, 9, 0))});
    s.UtworzOkna();
    MainForm->MFSpeed2Click();
    W<QTabWidget>("MFPageControl")->setCurrentIndex(2);
    auto* archiwum = W<QTableView>("MFTArchiwum");
    archiwum->setCurrentIndex(archiwum->model()->index(2, 0));
    auto* wszystkie = W<QTableView>("MFTWszystkie");
    // A competing selection on a page that is not on show: row 1 here is "Przyszłe 2". The command
    // must take the archive's row 2 instead.
    wszystkie->setCurrentIndex(wszystkie->model()->index(1, 0));
    const QByteArray przed = s.CzytajPlik();
    QFile::remove(s.Plik());
    // Queues the reply before the click, because the question is answered while click() is still
    // running.
    s.odpowiedzi << Dialogi::Odpowiedz{tak, {}};

    W<QToolButton>("SpeedButton4")->click();
    QCOMPARE(s.wywolania.size(), 1);
    QCOMPARE(int(s.wywolania[0].rodzaj), int(Dialogi::Rodzaj::Pytanie));
    QCOMPARE(s.wywolania[0].tekst, "Czy na pewno chcesz usunąć zadanie \"" + trzecie + "\" ?");
    // Refusing leaves everything alone: all seven tasks, no file written, and the same archive row
    // still selected for the next command.
    if (!tak) {
        QCOMPARE(int(Zadania.size()), 7);
        QVERIFY(!QFile::exists(s.Plik()));
        QCOMPARE(archiwum->currentIndex().row(), 2);
        return;
    }
    const QStringList zostaly = {"A1", "A2", "A4", "Okresowe", "Przyszłe", "Przyszłe 2"};
    QCOMPARE(Tematy(Zadania), zostaly);
    QCOMPARE(Tematy(CzytajStanPliku().zadania), zostaly);
    // Confirms that the title really was in the file before the deletion, so its absence
    // afterwards means something. The fragment stops before the first non-ASCII letter.
    QVERIFY(przed.contains("w cudzys"));
    QCOMPARE(archiwum->model()->rowCount(), 3);
    // Deleting resets the selection on the other pages too: MFTWszystkie goes from row 1 back to
    // row 0.
    for (const char* siatka : SiatkiZakladek)
        QCOMPARE(W<QTableView>(siatka)->currentIndex().row(), 0);
}

void TestPolecenia::przypomnieniaCzekajaNaOdpowiedz()
{
    // A reminder that moved a recurring task while the question was open
    // would shift the indices, and the answer would delete another task.
    Srodowisko s(Teraz10);
    // At 10:00 the daily task of 09:00 is overdue. Its reminder would move it to 31 March 09:00,
    // behind the 12:00 task, so "Do usunięcia" would go from index 1 to 0 and index 1 would become
    // "Codzienne".
    s.ZapiszPlik({Zad("Codzienne", Data(2009, 3, 30, 9, 0), "D1P0"), Zad("Do usunięcia", Data(2009, 3, 30, 12, 0))});
    s.UtworzOkna();
    MainForm->MFSpeed2Click();
    QCOMPARE(IndeksyPrzyszlych, QStringList{"1"});
    MainForm->MainTimer->start();
    // Starts as true so that the check below fails if the question is never asked.
    bool aktywnyPodczasPytania = true;
    Dialogi::Automat = [&](const Dialogi::Wywolanie&) {
        aktywnyPodczasPytania = MainForm->MainTimer->isActive();
        // Runs the event loop for longer than the one-second tick, so a timer left running would
        // fire while the question is open.
        QTest::qWait(1500);
        return Dialogi::Odpowiedz{true, {}};
    };
    W<QToolButton>("SpeedButton4")->click();
    QVERIFY(!aktywnyPodczasPytania);
    QCOMPARE(Tematy(Zadania), QStringList{"Codzienne"});
    QCOMPARE(Tematy(CzytajStanPliku().zadania), QStringList{"Codzienne"});
    // The reminder comes once the question is answered.
    QVERIFY(MainForm->MainTimer->isActive());
    QTRY_VERIFY_WITH_TIMEOUT(PrzypomnienieForm->isVisible(), 3000);
}

// A page of -1 marks the notes grid, which is tested in the current view and has its own delete
// button.
void TestPolecenia::widocznyWybor_data()
{
    QTest::addColumn<QString>("siatka");
    QTest::addColumn<int>("strona");
    QTest::newRow("przyszłe") << "MFTWszystkie" << 0;
    QTest::newRow("okresowe") << "MFTOkresowe" << 1;
    QTest::newRow("archiwum") << "MFTArchiwum" << 2;
    QTest::newRow("notatki") << "MFTNotatki" << -1;
}

void TestPolecenia::widocznyWybor()
{
    // A click below the rows and a Ctrl+click on the selected row leave that
    // row highlighted, and the commands act on the row the user sees.
    QFETCH(QString, siatka);
    QFETCH(int, strona);
    Srodowisko s(Teraz10);
    // Two rows for each grid, so that the chosen row 1 differs from row 0, where a selection
    // starts or falls back to.
    s.ZapiszPlik({Zad("Stare 1", Data(2009, 3, 1, 9, 0)), Zad("Stare 2", Data(2009, 3, 2, 9, 0)),
                  Zad("Okresowe 1", Data(2009, 3, 31, 9, 0), "D1P0"), Zad("Okresowe 2", Data(2009, 4, 1, 9, 0), "D7P0"),
                  Zad("Przyszłe 1", Data(2009, 4, 2, 9, 0)), Zad("Przyszłe 2", Data(2009, 4, 3, 9, 0))},
                 {"Notatka 1", "Notatka 2"});
    s.UtworzOkna();
    Pokaz();
    if (strona >= 0) {
        MainForm->MFSpeed2Click();
        W<QTabWidget>("MFPageControl")->setCurrentIndex(strona);
    }
    auto* g = W<QTableView>(siatka);
    QVERIFY(g->isVisible());
    // Reads the highlighted rows apart from currentIndex, because the two can differ: a Ctrl+click
    // can clear the highlight and leave the current row set.
    auto zaznaczone = [g] {
        QList<int> r;
        for (const QModelIndex& i : g->selectionModel()->selectedRows())
            r << i.row();
        return r;
    };
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(g->model()->index(1, 0)).center());
    QCOMPARE(zaznaczone(), QList<int>{1});

    // Three row heights below the top of row 1, the last row. With rows of 20 pixels, row 1 starts
    // at 20 and ends at 40, and the point is at 80. The next line confirms that no row is there.
    const QPoint ponizej(20, g->rowViewportPosition(1) + 3 * g->rowHeight(1));
    QVERIFY(!g->indexAt(ponizej).isValid());
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, ponizej);
    QCOMPARE(zaznaczone(), QList<int>{1});
    QTest::mouseClick(g->viewport(), Qt::LeftButton, Qt::ControlModifier,
                      g->visualRect(g->model()->index(1, 0)).center());
    QCOMPARE(zaznaczone(), QList<int>{1});
    QCOMPARE(g->currentIndex().row(), 1);

    if (strona < 0) {
        s.odpowiedzi << Dialogi::Odpowiedz{true, {}};
        W<QToolButton>("SpeedButton2")->click();
        QCOMPARE(Notatki_(), QStringList{"Notatka 1"});
        return;
    }
    // Column 1 shows the title with a leading space, which trimmed() removes to match the stored
    // title.
    const QString temat = g->model()->index(1, 1).data().toString().trimmed();
    // No answer is queued this time. The double-click that follows needs the task to be still in
    // the list, in the same row.
    W<QToolButton>("SpeedButton4")->click();
    QCOMPARE(s.wywolania.size(), 1);
    QCOMPARE(s.wywolania[0].tekst, "Czy na pewno chcesz usunąć zadanie \"" + temat + "\" ?");
    // A double-click below the rows edits the highlighted task too.
    QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, ponizej);
    QVERIFY(InputForm->isVisible());
    QCOMPARE(Q(KopiaZadania.Temat), temat);
    Odrzuc();
}

// "sposob" says how the edit is started, and edycja() takes it apart: "przycisk", the name of a
// grid, the name of a today label, or "Enter " or "spacja " followed by a widget's name. "temat"
// is the task that must open.
void TestPolecenia::edycja_data()
{
    QTest::addColumn<QString>("sposob");
    QTest::addColumn<QString>("temat");
    QTest::newRow("przycisk Edytuj") << "przycisk"
                                     << "Dziś";
    QTest::newRow("dwuklik przyszłych") << "MFTWszystkie"
                                        << "Dziś";
    QTest::newRow("dwuklik okresowych") << "MFTOkresowe"
                                        << "Okresowe";
    QTest::newRow("dwuklik archiwum") << "MFTArchiwum"
                                      << "Stare";
    QTest::newRow("godzina wiersza dziś") << "LDGodzina1"
                                          << "Dziś";
    QTest::newRow("temat wiersza dziś") << "LDTemat1"
                                        << "Dziś";
    QTest::newRow("temat okresowego dziś") << "LDTemat0"
                                           << "Okresowe";
    // Without a mouse: Enter on the selected row of a grid, Enter or Space on a today row.
    QTest::newRow("Enter w przyszłych") << "Enter MFTWszystkie"
                                        << "Później";
    QTest::newRow("Enter w okresowych") << "Enter MFTOkresowe"
                                        << "Okresowe";
    QTest::newRow("Enter w archiwum") << "Enter MFTArchiwum"
                                      << "Stare";
    QTest::newRow("Enter na wierszu dziś") << "Enter LDTemat1"
                                           << "Dziś";
    QTest::newRow("spacja na wierszu dziś") << "spacja LDTemat0"
                                            << "Okresowe";
}

// Opens a task in the editor by each route, checks that it is held out of the list meanwhile, then
// discards the edit and expects the list exactly as before.
void TestPolecenia::edycja()
{
    QFETCH(QString, sposob);
    QFETCH(QString, temat);
    Srodowisko s(Teraz10);
    // "Okresowe" was reminded today at 08:00 and moved on to tomorrow.
    s.ZapiszPlik({Zad("Stare", Data(2009, 3, 1, 9, 0)), Zad("Dziś", Data(2009, 3, 30, 15, 0), {}, false, "opis"),
                  Zad("Okresowe", Data(2009, 3, 31, 8, 0), "D1P1"), Zad("Później", Data(2009, 4, 3, 9, 0))});
    s.UtworzOkna();
    Pokaz();
    // The copy is taken before the edit, since opening the editor removes the task from Zadania.
    // The index k is 0 for "Stare", 1 for "Dziś", 2 for "Okresowe" and 3 for "Później"; a title
    // not in the list would give 4 and make przed[k] invalid.
    const std::vector<Zadanie> przed = Zadania;
    const int k = int(std::find_if(przed.begin(), przed.end(), [&](const Zadanie& z) { return Q(z.Temat) == temat; }) -
                      przed.begin());

    if (sposob == "przycisk") {
        MainForm->MFSpeed2Click();
        W<QToolButton>("SpeedButton5")->click();
    } else if (sposob.startsWith("Enter MFT")) {
        // This branch must come before the general "Enter " one, which would look the grid up as a
        // QLabel. mid(6) drops the six characters of "Enter ".
        MainForm->MFSpeed2Click();
        const QString nazwa = sposob.mid(6);
        const int strona = nazwa == "MFTWszystkie" ? 0 : nazwa == "MFTOkresowe" ? 1 : 2;
        W<QTabWidget>("MFPageControl")->setCurrentIndex(strona);
        auto* siatka = W<QTableView>(nazwa);
        // Finds the row by its displayed title, which has a space in front, so the test does not
        // depend on the order of the rows.
        for (int r = 0; r < siatka->model()->rowCount(); ++r)
            if (siatka->model()->index(r, 1).data().toString() == " " + temat)
                siatka->setCurrentIndex(siatka->model()->index(r, 0));
        QTest::keyClick(siatka, Qt::Key_Return);
    } else if (sposob.startsWith("Enter ") || sposob.startsWith("spacja ")) {
        auto* wiersz = W<QLabel>(sposob.section(' ', 1));
        // Without Tab focus a keyboard user could not reach the row, although the key sent
        // straight to the label would still work.
        QVERIFY(wiersz->focusPolicy() & Qt::TabFocus);
        QTest::keyClick(wiersz, sposob.startsWith("Enter") ? Qt::Key_Return : Qt::Key_Space);
    } else if (sposob.startsWith("MFT")) {
        MainForm->MFSpeed2Click();
        const int strona = sposob == "MFTWszystkie" ? 0 : sposob == "MFTOkresowe" ? 1 : 2;
        W<QTabWidget>("MFPageControl")->setCurrentIndex(strona);
        auto* siatka = W<QTableView>(sposob);
        // Row 0 is the expected task in each grid: "Dziś", "Okresowe" or "Stare".
        QTest::mouseDClick(siatka->viewport(), Qt::LeftButton, {},
                           siatka->visualRect(siatka->model()->index(0, 0)).center());
    } else {
        // A today row opens on a single click, unlike the grids.
        QTest::mouseClick(W<QLabel>(sposob), Qt::LeftButton);
    }

    QVERIFY(InputForm->isVisible());
    QVERIFY(!MainForm->isEnabled());
    QVERIFY(TrybEdycji);
    QCOMPARE(E<QLabel>("Label6")->text(), "Edycja zadania:");
    QCOMPARE(E<QLineEdit>("IFTemat")->text(), temat);
    QVERIFY(TakieSame(KopiaZadania, przed[k]));
    QCOMPARE(int(Zadania.size()), 3);
    QVERIFY(!Tematy(Zadania).contains(temat));
    // Oczekujace keeps indices into Zadania as text. Once the edited task is taken out, three
    // tasks remain, so an index of 3 left from before would point past the end.
    for (const auto& o : Oczekujace)
        QVERIFY(std::stoi(o) < int(Zadania.size()));

    Odrzuc();
    QVERIFY(MainForm->isEnabled());
    QCOMPARE(int(Zadania.size()), 4);
    // Discarding must restore every field and the old position, not just put the task back
    // somewhere.
    for (int i = 0; i < 4; ++i)
        QVERIFY(TakieSame(Zadania[i], przed[i]));
    // The page where the task must be selected afterwards: 1 for a recurring task, 2 for "Stare"
    // (k of 0, the past one-off), 0 for the other two.
    const int strona = przed[k].Okresowosc.empty() ? (k == 0 ? 2 : 0) : 1;
    QCOMPARE(W<QTabWidget>("MFPageControl")->currentIndex(), strona);
    auto* siatka = W<QTableView>(SiatkiZakladek[strona]);
    QVERIFY(siatka->currentIndex().sibling(siatka->currentIndex().row(), 1).data().toString().contains(temat));
}

void TestPolecenia::dodajNotatke_data()
{
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("tekst");
    QTest::addColumn<QStringList>("notatki");
    QTest::newRow("Anuluj") << false << "coś" << QStringList{"pierwsza"};
    QTest::newRow("OK bez tekstu") << true << "" << QStringList{"pierwsza"};
    QTest::newRow("tekst") << true << "Kup mleko" << QStringList{"pierwsza", "Kup mleko"};
    // Only an empty text counts as no note. Three spaces are kept as they are, without trimming.
    QTest::newRow("same spacje") << true << "   " << QStringList{"pierwsza", "   "};
}

void TestPolecenia::dodajNotatke()
{
    QFETCH(bool, ok);
    QFETCH(QString, tekst);
    QFETCH(QStringList, notatki);
    Srodowisko s(Teraz10);
    s.ZapiszPlik({}, {"pierwsza"});
    s.UtworzOkna();
    QFile::remove(s.Plik());
    s.odpowiedzi << Dialogi::Odpowiedz{ok, tekst};
    W<QToolButton>("SpeedButton1")->click();

    QCOMPARE(s.wywolania.size(), 1);
    QCOMPARE(int(s.wywolania[0].rodzaj), int(Dialogi::Rodzaj::Tekst));
    QCOMPARE(s.wywolania[0].tytul, "Kalmiro 2.0");
    QCOMPARE(s.wywolania[0].tekst, "Podaj nazwę notatki:");
    QVERIFY(s.wywolania[0].wartosc.isEmpty());
    QCOMPARE(Notatki_(), notatki);
    // The list starts with one note, so two expected notes mean that one was added. The file must
    // be written in that case and left alone otherwise.
    const bool dodana = notatki.size() == 2;
    QCOMPARE(QFile::exists(s.Plik()), dodana);
    if (!dodana)
        return;
    QCOMPARE(Lista(CzytajStanPliku().notatki), notatki);
    auto* siatka = W<QTableView>("MFTNotatki");
    QCOMPARE(siatka->model()->index(1, 0).data().toString(), " " + tekst);
}

void TestPolecenia::usunNotatke_data()
{
    QTest::addColumn<QStringList>("przed");
    QTest::addColumn<int>("wiersz");
    QTest::addColumn<bool>("tak");
    QTest::addColumn<bool>("przebudowa");
    QTest::addColumn<QStringList>("po");
    const QStringList abc = {"A", "B", "C"};
    QTest::newRow("środkowa") << abc << 1 << true << false << QStringList{"A", "C"};
    QTest::newRow("ostatnia") << abc << 2 << true << false << QStringList{"A", "B"};
    QTest::newRow("Nie") << abc << 1 << false << false << abc;
    // The question is asked even with no notes, as the check of its text runs for every row.
    // Answering "Tak" then changes nothing and writes nothing.
    QTest::newRow("brak notatek") << QStringList{} << 0 << true << false << QStringList{};
    // The rebuild must not lose the chosen row 2: "C" has to go, not the note in the row a fresh
    // view would select.
    QTest::newRow("przebudowa w czasie pytania") << abc << 2 << true << true << QStringList{"A", "B"};
}

void TestPolecenia::usunNotatke()
{
    QFETCH(QStringList, przed);
    QFETCH(int, wiersz);
    QFETCH(bool, tak);
    QFETCH(bool, przebudowa);
    QFETCH(QStringList, po);
    Srodowisko s(Teraz10);
    std::vector<std::string> n;
    for (const auto& t : przed)
        n.push_back(t.toStdString());
    s.ZapiszPlik({}, n);
    s.UtworzOkna();
    auto* siatka = W<QTableView>("MFTNotatki");
    // With no notes, index(0, 0) is invalid and nothing gets selected.
    siatka->setCurrentIndex(siatka->model()->index(wiersz, 0));
    QFile::remove(s.Plik());
    QString pytanie;
    // A handler is used instead of a queued answer because the test has to act while the question
    // is open. It captures locals by reference, so it is valid only during this test.
    Dialogi::Automat = [&](const Dialogi::Wywolanie& w) {
        pytanie = w.tekst;
        // A reminder or the change of date rebuilds the views meanwhile.
        if (przebudowa)
            MainForm->WyswietlDane();
        return Dialogi::Odpowiedz{tak, {}};
    };
    W<QToolButton>("SpeedButton2")->click();

    QCOMPARE(pytanie, "Czy na pewno chcesz usunąć tą notatkę?");
    QCOMPARE(Notatki_(), po);
    const bool zmiana = po != przed;
    QCOMPARE(QFile::exists(s.Plik()), zmiana);
    if (zmiana)
        QCOMPARE(Lista(CzytajStanPliku().notatki), po);
}

// The button toggles the calendar panel. Opening it goes to today's date by the test clock,
// whatever was selected before; closing it just hides it.
void TestPolecenia::kalendarz()
{
    Srodowisko s(Teraz10);
    s.UtworzOkna();
    auto* panel = W<QWidget>("MFPKalendarz");
    auto* przycisk = W<QToolButton>("SpeedButton7");
    QVERIFY(panel->isHidden());
    przycisk->click();
    QVERIFY(!panel->isHidden());
    auto* kalendarz = W<QCalendarWidget>("MonthCalendar1");
    QCOMPARE(kalendarz->selectedDate(), QDate(2009, 3, 30));
    kalendarz->setSelectedDate(QDate(2009, 7, 14));
    przycisk->click();
    QVERIFY(panel->isHidden());
    // Moves the clock to 2 April and selects a date in another year while the panel is hidden.
    // Reopening must read the clock again: 2 April, with month 4 on show, not 30 March or January
    // 2010.
    UstawTeraz(Data(2009, 4, 2, 10, 0));
    kalendarz->setSelectedDate(QDate(2010, 1, 1));
    przycisk->click();
    QVERIFY(!panel->isHidden());
    QCOMPARE(kalendarz->selectedDate(), QDate(2009, 4, 2));
    QCOMPARE(kalendarz->monthShown(), 4);
    // Works from the management view too.
    MainForm->MFSpeed2Click();
    przycisk->click();
    QVERIFY(panel->isHidden());
}

// Creates the application object and runs the test class. The moc output is included after it
// because a class with Q_OBJECT is declared in this source file, not in a header.
QTEST_MAIN(TestPolecenia)
#include "test_polecenia.moc"
