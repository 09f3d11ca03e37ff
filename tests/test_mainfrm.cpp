// SPDX-License-Identifier: GPL-3.0-or-later
// The main window: today rows, grids, views, the clock, closing, start-up.
#include "gui_fixture.h"

#include "ModelSiatki.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSystemTrayIcon>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include <limits>

namespace {

// Returns null when there is no such label, which tests use to prove that a row does not exist.
QLabel* Etykieta(const QString& nazwa)
{
    return MainForm->findChild<QLabel*>(nazwa);
}

// Asks the model and not the painted view, so it works while the window or the tab is hidden.
QString Komorka(const char* siatka, int r, int c)
{
    QAbstractItemModel* m = W<QTableView>(siatka)->model();
    return m->index(r, c).data().toString();
}

// An empty list still shows one blank row, so a count of 1 does not tell an empty grid from one
// with a single item. Tests settle it by the cell text or by the index lists.
int Wiersze(const char* siatka)
{
    return W<QTableView>(siatka)->model()->rowCount();
}

// Rows are numbered from 0 and looked up without a null check, so ile must not exceed the number
// of rows on show.
QStringList Teksty(const QString& prefiks, int ile)
{
    QStringList t;
    for (int r = 0; r < ile; ++r)
        t << Etykieta(prefiks + QString::number(r))->text();
    return t;
}

QColor Kolor(QLabel* l)
{
    return l->palette().color(QPalette::WindowText);
}

// Counts one label per row, the one with the time, anywhere in the window and whether visible or
// not. Rows left over from an earlier build would therefore be counted too.
int LiczbaWierszyDzisiaj()
{
    int n = 0;
    for (QLabel* l : MainForm->findChildren<QLabel*>())
        if (l->objectName().startsWith(QLatin1String("LDGodzina")))
            ++n;
    return n;
}

}  // namespace

// Each test that opens windows builds a Srodowisko with a fixed clock, then the windows, then acts
// through the form's slots or through events, and checks widgets as well as the shared lists such
// as Zadania, Oczekujace and the index lists. A file meant to be loaded must be written before
// UtworzOkna. Tasks put straight into Zadania show up after WyswietlDane. Slots ending in _data
// supply the rows for the test of the same name.
class TestMainFrm : public QObject {
    Q_OBJECT

private slots:
    void dzisiejszeWiersze();
    void pustaListaIPrzebudowa();
    void podkreslenie_data();
    void podkreslenie();
    void podajNumerD_data();
    void podajNumerD();
    void zmianaDaty();
    void siatki();
    void pusteSiatki();
    void kolumnyOkresowych_data();
    void kolumnyOkresowych();
    void wieleWierszy();
    void wyczyscArchiwum_data();
    void wyczyscArchiwum();
    void wyczyscPusteArchiwum();
    void przelaczanieWidokow();
    void zarzadzaniePoPierwszymMalowaniu();
    void zaznaczPoEdycji();
    void zamkniecieIZasobnik_data();
    void zamkniecieIZasobnik();
    void zamknijZapisuje_data();
    void zamknijZapisuje();
    void argumentH_data();
    void argumentH();
    void pokazNaStarcie_data();
    void pokazNaStarcie();
    void czyszczenieNaStarcie_data();
    void czyszczenieNaStarcie();
    void bladWczytaniaNieZatrzymujeStartu();
    void oknoDiagnostyczne();
    void uklad_data();
    void uklad();
    void etykietaNowejWersji();
    void tekstyMieszczaSie_data();
    void tekstyMieszczaSie();
    void dlugaDataLokalizacji_data();
    void dlugaDataLokalizacji();
};

void TestMainFrm::dzisiejszeWiersze()
{
    // Monday 30 March 2009, 10:00.
    Srodowisko s(Data(2009, 3, 30, 10, 0));
    // The windows come first and start with no tasks, so what the checks see was built by the
    // WyswietlDane call below.
    s.UtworzOkna();
    Zadania = {
        Zad("Wczoraj", Data(2009, 3, 29, 9, 0)),
        Zad("A", Data(2009, 3, 30, 8, 30)),
        Zad("B", Data(2009, 3, 30, 8, 30)),
        Zad("Teraz", Data(2009, 3, 30, 10, 0)),
        Zad("<b>C</b> & co", Data(2009, 3, 30, 14, 0)),
        Zad("Jutro", Data(2009, 3, 31, 8, 0)),
        // Moved on by today's reminder: listed through its previous occurrence.
        Zad("Codziennie", Data(2009, 3, 31, 9, 0), "D1P1"),
        // Never moved on: its previous date is not listed.
        Zad("Nowe", Data(2009, 3, 31, 9, 30), "D1P0"),
    };
    MainForm->WyswietlDane();

    // These are positions in Zadania, ordered by the time shown. Tasks 1 and 2 tie at 8:30 and
    // keep their order. Task 6 lies at 9:00 tomorrow, but its previous occurrence was 9:00 today,
    // so it comes before task 3 at 10:00. Tasks 0, 5 and 7 do not belong to today.
    QCOMPARE(IndeksyDzisiejszych, (QStringList{"1", "2", "6", "3", "4"}));
    QCOMPARE(Teksty("LDGodzina", 5), (QStringList{"08:30", "08:30", "09:00", "10:00", "14:00"}));
    // A recurring task shows its rule in brackets after the subject.
    const QString okresowe = "Codziennie (" + Q(OpisReguly("D1P1")) + ")";
    QCOMPARE(Teksty("LDTemat", 5), (QStringList{"A", "B", okresowe, "Teraz", "<b>C</b> & co"}));
    QVERIFY(!Etykieta("LDGodzina5"));
    QCOMPARE(EtykietyGodzin.size(), 5);
    QCOMPARE(EtykietyTematow.size(), 5);
    // The window is never shown in this test, so isVisible would be false for everything.
    // isVisibleTo tells whether the label would appear together with the window.
    QVERIFY(!W("MFBrakZadan")->isVisibleTo(MainForm));

    QWidget* pudelko = W<QScrollArea>("ScrollBox")->widget();
    for (int r = 0; r < 5; ++r) {
        QLabel* g = EtykietyGodzin[r];
        QLabel* t = EtykietyTematow[r];
        QCOMPARE(g->objectName(), "LDGodzina" + QString::number(r));
        QCOMPARE(t->objectName(), "LDTemat" + QString::number(r));
        QCOMPARE(g->parentWidget(), pudelko);
        QVERIFY(g->isVisibleTo(MainForm));
        QVERIFY(t->isVisibleTo(MainForm));
        // Rows are 23 pixels apart: the last of the five stands at 62 + 4 * 23 = 154.
        QCOMPARE(g->pos(), QPoint(39, 62 + 23 * r));
        QCOMPARE(t->pos(), QPoint(79, 62 + 23 * r));
        // Subjects are the user's own text. With automatic format detection "<b>C</b>" would turn
        // bold and lose its tags.
        QCOMPARE(g->textFormat(), Qt::PlainText);
        QCOMPARE(t->textFormat(), Qt::PlainText);
        QCOMPARE(t->cursor().shape(), Qt::PointingHandCursor);
        // Only the 14:00 row is still to come; 10:00 is now, to the millisecond.
        const QColor oczekiwany = r == 4 ? QColor(Qt::black) : KolorSzaregoTekstu;
        // Both labels of a row share one colour: grey for what is past or due right now, black for
        // what is still ahead.
        QCOMPARE(Kolor(g), oczekiwany);
        QCOMPARE(Kolor(t), oczekiwany);
        // The subject label must be as wide as its text, or the end would be cut off.
        QVERIFY(t->width() >= t->fontMetrics().horizontalAdvance(t->text()));
    }
}

void TestMainFrm::pustaListaIPrzebudowa()
{
    Srodowisko s(Data(2009, 3, 30, 10, 0));
    s.UtworzOkna();
    QVERIFY(W("MFBrakZadan")->isVisibleTo(MainForm));
    QCOMPARE(W<QLabel>("MFBrakZadan")->text(), QString("Nie ma dzisiaj żadnych zadań"));
    // The message stands where a second row would be: 62 + 23 = 85.
    QCOMPARE(W("MFBrakZadan")->pos(), QPoint(39, 85));
    QCOMPARE(LiczbaWierszyDzisiaj(), 0);
    // An empty grid keeps one blank row.
    QCOMPARE(Wiersze("MFTNotatki"), 1);
    QCOMPARE(Komorka("MFTNotatki", 0, 0), QString());

    // Adding a task changes the list but not the window; the rebuild on the next line brings it
    // in.
    DodajZadanie("Jedno", Data(2009, 3, 30, 11, 0), "", "", false);
    MainForm->WyswietlDane();
    QVERIFY(!W("MFBrakZadan")->isVisibleTo(MainForm));
    QCOMPARE(Etykieta("LDGodzina0")->pos(), QPoint(39, 62));

    // Every rebuild replaces the rows; none is left behind.
    for (int h = 12; h < 22; ++h)
        DodajZadanie("T", Data(2009, 3, 30, h, 0), "", "", false);
    // Built twice on purpose: if a rebuild left the old rows behind, the count below would be 22
    // instead of 11, one task from before and ten from the loop.
    MainForm->WyswietlDane();
    MainForm->WyswietlDane();
    auto* sb = W<QScrollArea>("ScrollBox");
    QCOMPARE(LiczbaWierszyDzisiaj(), 11);
    QVERIFY(Etykieta("LDTemat10")->isVisibleTo(MainForm));
    QVERIFY(sb->widget()->isVisibleTo(MainForm));
    // More rows than the list holds: it scrolls vertically, never sideways.
    QVERIFY(sb->widget()->minimumHeight() > sb->viewport()->height());
    QCOMPARE(sb->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);

    // Back to empty: the rows must go and the message must return, not just appear at the first
    // build.
    Zadania.clear();
    MainForm->WyswietlDane();
    QCOMPARE(LiczbaWierszyDzisiaj(), 0);
    QVERIFY(W("MFBrakZadan")->isVisibleTo(MainForm));
}

// Hovering over either label of a row must mark the whole row, so both are tried.
void TestMainFrm::podkreslenie_data()
{
    QTest::addColumn<QString>("najechana");
    QTest::newRow("godzina") << "LDGodzina1";
    QTest::newRow("temat") << "LDTemat1";
}

void TestMainFrm::podkreslenie()
{
    QFETCH(QString, najechana);
    Srodowisko s(Data(2009, 3, 30, 10, 0));
    s.UtworzOkna();
    Zadania = {Zad("A", Data(2009, 3, 30, 8, 0)), Zad("B", Data(2009, 3, 30, 9, 0)),
               Zad("C", Data(2009, 3, 30, 11, 0))};
    MainForm->WyswietlDane();
    MainForm->show();

    QLabel* l = Etykieta(najechana);
    // The event is made by hand and sent straight to the label, so the result does not depend on
    // where the real pointer is.
    QEnterEvent wejscie(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    QCoreApplication::sendEvent(l, &wejscie);
    for (int r = 0; r < 3; ++r) {
        // Both labels of row 1 are underlined and the rows above and below it are not.
        QCOMPARE(EtykietyGodzin[r]->font().underline(), r == 1);
        QCOMPARE(EtykietyTematow[r]->font().underline(), r == 1);
    }
    QEvent wyjscie(QEvent::Leave);
    QCoreApplication::sendEvent(l, &wyjscie);
    for (int r = 0; r < 3; ++r) {
        QVERIFY(!EtykietyGodzin[r]->font().underline());
        QVERIFY(!EtykietyTematow[r]->font().underline());
    }
}

void TestMainFrm::podajNumerD_data()
{
    QTest::addColumn<QString>("nazwa");
    QTest::addColumn<int>("numer");
    QTest::newRow("godzina 0") << "LDGodzina0" << 0;
    QTest::newRow("godzina 12") << "LDGodzina12" << 12;
    QTest::newRow("temat 7") << "LDTemat7" << 7;
    QTest::newRow("temat 123") << "LDTemat123" << 123;
}

// The number is read from the name alone: no tasks are loaded here, so rows such as 12 or 123 do
// not exist. Names with two and three digits guard against reading a single character.
void TestMainFrm::podajNumerD()
{
    QFETCH(QString, nazwa);
    QFETCH(int, numer);
    Srodowisko s(Data(2009, 3, 30, 10, 0));
    s.UtworzOkna();
    QCOMPARE(MainForm->PodajNumerD(nazwa), numer);
}

void TestMainFrm::zmianaDaty()
{
    // One second before midnight, so the next change of the clock in this test crosses into a new
    // day.
    Srodowisko s(Data(2009, 3, 30, 23, 59, 59));
    s.ZapiszPlik({Zad("Dzis", Data(2009, 3, 30, 12, 0)), Zad("Jutro", Data(2009, 3, 31, 8, 0))});
    s.UtworzOkna();
    QCOMPARE(Teksty("LDTemat", 1), QStringList{"Dzis"});
    // The noon task is past but has not been shown, so it is waiting for its reminder. Tomorrow's
    // task is not queued yet.
    QCOMPARE(Oczekujace, std::vector<std::string>{"0"});
    QCOMPARE(W<QLabel>("MFT1")->text(), QString("23:59:59"));
    QCOMPARE(W<QLabel>("MFT2")->text(), QString("30-03-2009"));
    QCOMPARE(W<QLabel>("MFT3")->text(), QString("Poniedziałek"));
    QCOMPARE(W<QLabel>("Label11")->text(), "Poniedziałek, " + Q(FormatujDlugaDate(Data(2009, 3, 30))));

    // A tick on the same day rebuilds nothing.
    Zadania.push_back(Zad("Dopisane", Data(2009, 3, 30, 22, 0)));
    // The task added behind the window's back acts as a probe: if this tick rebuilt the list, a
    // second row would appear.
    MainForm->MFSekundnikTimer();
    QCOMPARE(LiczbaWierszyDzisiaj(), 1);
    // The probe is taken out again before the day changes, otherwise the rebuild would bring it
    // into the lists checked below.
    Zadania.pop_back();

    // Half a second past midnight: the clock must still read 00:00:00, so fractions are cut and
    // not rounded up.
    UstawTeraz(Data(2009, 3, 31, 0, 0, 0, 500));
    MainForm->MFSekundnikTimer();
    QCOMPARE(Teksty("LDTemat", 1), QStringList{"Jutro"});
    // Yesterday's row is gone and not merely hidden, as the count covers hidden labels too.
    QCOMPARE(LiczbaWierszyDzisiaj(), 1);
    // The new day's task now waits for its reminder.
    QCOMPARE(Oczekujace, (std::vector<std::string>{"0", "1"}));
    QCOMPARE(W<QLabel>("MFT1")->text(), QString("00:00:00"));
    QCOMPARE(W<QLabel>("MFT3")->text(), QString("Wtorek"));
    // The day of the last build is remembered, and a tick compares the clock with it.
    QVERIFY(PorownajDni(OstatniDzien, Data(2009, 3, 31)) == 0);

    // A clock set back a day rebuilds too.
    UstawTeraz(Data(2009, 3, 30, 12, 30));
    // The date now differs by going backwards, so a check for a later day alone would miss it.
    MainForm->MFSekundnikTimer();
    QCOMPARE(Teksty("LDTemat", 1), QStringList{"Dzis"});
}

void TestMainFrm::siatki()
{
    Srodowisko s(Data(2009, 3, 30, 10, 0));
    s.ZapiszPlik({Zad("Stare", Data(2009, 3, 29, 9, 0)), Zad("Okresowe", Data(2009, 3, 29, 9, 0), "D1P0"),
                  Zad("Teraz", Data(2009, 3, 30, 10, 0)), Zad("Przyszle", Data(2009, 3, 31, 8, 15)),
                  Zad("Polnoc", Data(2009, 4, 2)), Zad("Tydzien", Data(2009, 4, 6, 7, 0), "E1P2")},
                 {"n1", " n2"});
    s.UtworzOkna();

    // The three lists hold positions in Zadania. Tasks 1 and 5 are recurring and go to their own
    // list whatever their date. Of the others, 3 and 4 lie ahead, while 0 is past.
    QCOMPARE(IndeksyPrzyszlych, (QStringList{"3", "4"}));
    QCOMPARE(IndeksyOkresowych, (QStringList{"1", "5"}));
    // Task 2 is due exactly now, at 10:00, and already counts as archived.
    QCOMPARE(IndeksyArchiwalnych, (QStringList{"0", "2"}));

    QCOMPARE(Wiersze("MFTWszystkie"), 2);
    QCOMPARE(Komorka("MFTWszystkie", 0, 0), QString("  31-03-2009 08:15:00"));
    QCOMPARE(Komorka("MFTWszystkie", 0, 1), QString(" Przyszle"));
    // A task at midnight shows its date without a time.
    QCOMPARE(Komorka("MFTWszystkie", 1, 0), QString("  02-04-2009"));
    QCOMPARE(Komorka("MFTWszystkie", 1, 1), QString(" Polnoc"));

    QCOMPARE(Wiersze("MFTOkresowe"), 2);
    QCOMPARE(Komorka("MFTOkresowe", 0, 0), QString("  29-03-2009 09:00:00"));
    QCOMPARE(Komorka("MFTOkresowe", 0, 1), QString(" Okresowe"));
    QCOMPARE(Komorka("MFTOkresowe", 0, 2), " " + Q(OpisReguly("D1P0")));
    QCOMPARE(Komorka("MFTOkresowe", 1, 2), " " + Q(OpisReguly("E1P2")));

    QCOMPARE(Wiersze("MFTArchiwum"), 2);
    QCOMPARE(Komorka("MFTArchiwum", 0, 1), QString(" Stare"));
    QCOMPARE(Komorka("MFTArchiwum", 1, 1), QString(" Teraz"));

    QCOMPARE(Wiersze("MFTNotatki"), 2);
    QCOMPARE(Komorka("MFTNotatki", 0, 0), QString(" n1"));
    // The grid puts one space before a note; the second space belongs to the note itself and must
    // be kept.
    QCOMPARE(Komorka("MFTNotatki", 1, 0), QString("  n2"));

    // A value of -1 ends a row of this table early. The third column of the recurring grid has no
    // fixed width; kolumnyOkresowych checks it.
    const int szerokosci[][3] = {{120, 460, -1}, {176, 245, -1}, {120, 460, -1}};
    const char* nazwy[] = {"MFTWszystkie", "MFTOkresowe", "MFTArchiwum"};
    for (int t = 0; t < 3; ++t)
        for (int c = 0; c < 3 && szerokosci[t][c] > 0; ++c)
            QCOMPARE(W<QTableView>(nazwy[t])->columnWidth(c), szerokosci[t][c]);
    QCOMPARE(W<QTableView>("MFTNotatki")->columnWidth(0), 600);

    // A grid shows what it was built with while a task is out for editing,
    // and every rebuild selects its first row again.
    MainForm->MFSpeed2Click();
    auto* g = W<QTableView>("MFTWszystkie");
    g->setCurrentIndex(g->model()->index(0, 0));
    MainForm->SpeedButton5Click();
    // Editing takes the selected task out of the list, leaving five of six. The positions kept by
    // the grids no longer match the list, so the texts below must not be looked up anew.
    QCOMPARE(Zadania.size(), size_t(5));
    QCOMPARE(Komorka("MFTWszystkie", 0, 1), QString(" Przyszle"));
    QCOMPARE(Komorka("MFTWszystkie", 1, 1), QString(" Polnoc"));
    QCOMPARE(Komorka("MFTOkresowe", 1, 1), QString(" Tydzien"));
    // Rejecting the edit puts the task back at its old position, 3, which the removal below relies
    // on.
    InputForm->IFOdrzucClick();
    QCOMPARE(Komorka("MFTWszystkie", 0, 1), QString(" Przyszle"));
    // The second row is chosen first, so that the return to row 0 after the rebuild is a real
    // change.
    g->setCurrentIndex(g->model()->index(1, 0));
    UsunZadanie(3);
    MainForm->WyswietlDane();
    QCOMPARE(g->currentIndex().row(), 0);
    // With "Przyszle" removed, "Polnoc" moves up to the first row.
    QCOMPARE(Komorka("MFTWszystkie", 0, 1), QString(" Polnoc"));
    // A list changed under a grid without a rebuild never reads past its end.
    Zadania.clear();
    // The grid still has its rows, but the positions behind them now lie past the end of the list,
    // so the cells must come out empty.
    QCOMPARE(Komorka("MFTWszystkie", 0, 1), QString());
    QCOMPARE(Komorka("MFTOkresowe", 1, 2), QString());
}

// The recurring grid's rule column ends at the grid's edge, also beside a
// scroll bar, and a rule too long for it is there whole as its tooltip.
void TestMainFrm::kolumnyOkresowych_data()
{
    QTest::addColumn<int>("ile");
    // Three rows fit without a scroll bar and forty do not; the two cases differ in the width left
    // for the last column.
    QTest::newRow("bez paska") << 3;
    QTest::newRow("z paskiem") << 40;
}

void TestMainFrm::kolumnyOkresowych()
{
    QFETCH(int, ile);
    Srodowisko s(Data(2009, 3, 30, 10, 0));
    std::vector<Zadanie> z;
    for (int i = 0; i < ile; ++i)
        z.push_back(Zad("Z" + std::to_string(i), Data(2009, 4, 1, 9, i), "E1234567P0"));
    s.ZapiszPlik(z);
    s.UtworzOkna();
    MainForm->show();
    // Column widths follow the real layout, which is settled once the window is on the screen.
    QVERIFY(QTest::qWaitForWindowExposed(MainForm));
    MainForm->MFSpeed2Click();
    W<QTabWidget>("MFPageControl")->setCurrentIndex(1);
    auto* g = W<QTableView>("MFTOkresowe");
    QTRY_VERIFY(g->isVisible());
    QCOMPARE(g->verticalScrollBar()->isVisible(), ile > 20);
    // The first two columns keep their fixed widths, so the rule column starts at 421 pixels in
    // both cases.
    QCOMPARE(g->columnViewportPosition(2), 176 + 245);
    // The last column takes exactly what is left of the viewport. At the full width of 561 that is
    // 140 pixels, less beside a scroll bar. The check is repeated for a while because the layout
    // may settle after the tab is shown.
    QTRY_COMPARE(g->columnViewportPosition(2) + g->columnWidth(2), g->viewport()->width());
    QVERIFY(g->viewport()->width() <= 561);
    const QModelIndex regula = g->model()->index(0, 2);
    QCOMPARE(regula.data(Qt::ToolTipRole).toString(), Q(OpisReguly("E1234567P0")));
    // Proves that the text really is too wide for its column; otherwise the tooltip check would
    // say nothing.
    QVERIFY(g->fontMetrics().horizontalAdvance(regula.data().toString()) > g->columnWidth(2));
}

// Row maps hold every index as decimal text, past one digit too.
void TestMainFrm::wieleWierszy()
{
    Srodowisko s(Data(2009, 3, 30, 10, 0));
    std::vector<Zadanie> z;
    QStringList oczekiwane;
    // Past 10000, where the index texts take a fifth digit.
    for (int i = 0; i < 10012; ++i) {
        // Dates count in days, so 1/1440 is one minute. 10012 minutes are just under seven days
        // from 1 April, which keeps the tasks in the future and in list order.
        z.push_back(Zad("Z" + std::to_string(i), Data(2009, 4, 1) + i / 1440.0));
        oczekiwane << QString::number(i);
    }
    s.ZapiszPlik(z);
    s.UtworzOkna();
    QCOMPARE(IndeksyPrzyszlych, oczekiwane);
    QCOMPARE(Wiersze("MFTWszystkie"), 10012);
    QCOMPARE(Komorka("MFTWszystkie", 10011, 1), QString(" Z10011"));
    // A rebuild gives the same texts.
    MainForm->WyswietlDane();
    // The second build compares the whole list again, so a text changed or lost in a rebuild would
    // be found at its own position.
    QCOMPARE(IndeksyPrzyszlych, oczekiwane);
    // Texts of blocks made later leave the earlier ones as they were.
    for (int k : {99999, 100000, 1048576, std::numeric_limits<int>::max()})
        QCOMPARE(TekstIndeksu(k), QString::number(k));
    // Asking for much larger numbers must not have disturbed the texts that the list already
    // holds.
    QCOMPARE(IndeksyPrzyszlych, oczekiwane);
}

void TestMainFrm::pusteSiatki()
{
    Srodowisko s(Data(2009, 3, 30, 10, 0));
    s.UtworzOkna();
    for (const char* g : {"MFTWszystkie", "MFTOkresowe", "MFTArchiwum", "MFTNotatki"}) {
        // The blank row is for show: the index lists checked at the end are empty, so the row
        // stands for no task.
        QCOMPARE(Wiersze(g), 1);
        for (int c = 0; c < W<QTableView>(g)->model()->columnCount(); ++c)
            QCOMPARE(Komorka(g, 0, c), QString());
    }
    for (const QStringList& l : IndeksyZakladek)
        QVERIFY(l.isEmpty());
}

void TestMainFrm::wyczyscArchiwum_data()
{
    QTest::addColumn<bool>("tak");
    QTest::newRow("Tak") << true;
    QTest::newRow("Nie") << false;
}

void TestMainFrm::wyczyscArchiwum()
{
    QFETCH(bool, tak);
    Srodowisko s(Data(2009, 3, 30, 10, 0));
    s.ZapiszPlik({Zad("Stare", Data(2009, 3, 29, 9, 0)), Zad("Rano", Data(2009, 3, 30, 8, 0)),
                  Zad("Okresowe", Data(2009, 3, 30, 18, 0), "D1P0"), Zad("Przyszle", Data(2009, 3, 31, 8, 0))});
    s.UtworzOkna();
    // Kept to prove at the end that neither answer touches the file.
    const QByteArray plik = s.CzytajPlik();
    QCOMPARE(LiczbaWierszyDzisiaj(), 2);

    // The answer is queued beforehand, because the click asks the question and acts on the reply
    // before it returns.
    s.odpowiedzi << Dialogi::Odpowiedz{tak, {}};
    MainForm->MFSpeed2Click();
    W<QPushButton>("BitBtn1")->click();

    const auto pytania = s.Wywolania(Dialogi::Rodzaj::Pytanie);
    // Exactly one question for the whole archive, not one for each task.
    QCOMPARE(pytania.size(), 1);
    QCOMPARE(pytania[0].tekst, QString("Czy na pewno chcesz usunąć wszystkie zadania z archiwum?"));
    QCOMPARE(pytania[0].tytul, QString("Kalmiro 2.0"));
    if (tak) {
        // "Stare" and "Rano" go. The recurring and the future task stay.
        QCOMPARE(Zadania.size(), size_t(2));
        QVERIFY(IndeksyArchiwalnych.isEmpty());
        QCOMPARE(Wiersze("MFTArchiwum"), 1);
        QCOMPARE(Komorka("MFTArchiwum", 0, 1), QString());
        // Today's past one-off task leaves the today list too.
        QCOMPARE(Teksty("LDTemat", 1).first(), QString("Okresowe (") + Q(OpisReguly("D1P0")) + ")");
        QCOMPARE(LiczbaWierszyDzisiaj(), 1);
        // The recurring task was at position 2 and is now at 0. The queue holds positions, so it
        // has to be rebuilt after a removal or it would point at another task.
        QCOMPARE(Oczekujace, std::vector<std::string>{"0"});
    } else {
        QCOMPARE(Zadania.size(), size_t(4));
        QCOMPARE(IndeksyArchiwalnych.size(), 2);
        QCOMPARE(LiczbaWierszyDzisiaj(), 2);
    }
    // The file changes only with the next write.
    QCOMPARE(s.CzytajPlik(), plik);
}

void TestMainFrm::wyczyscPusteArchiwum()
{
    Srodowisko s(Data(2009, 3, 30, 10, 0));
    s.ZapiszPlik({Zad("Przyszle", Data(2009, 3, 31, 8, 0))});
    s.UtworzOkna();
    // The answer "yes" is ready, so a question asked by mistake would be recorded below. With
    // nothing archived the method must return before asking.
    s.odpowiedzi << Dialogi::Odpowiedz{true, {}};
    MainForm->BitBtn1Click();
    QVERIFY(s.wywolania.isEmpty());
    QCOMPARE(Zadania.size(), size_t(1));
}

// The management view is made once the window is on the screen, or at the
// first need before that; either way it shows the lists as they are then.
void TestMainFrm::zarzadzaniePoPierwszymMalowaniu()
{
    // Run once with the management button pressed before the start is finished, and once without
    // it, each time in a fresh environment.
    for (const bool klik : {true, false}) {
        Srodowisko s(Data(2009, 3, 30, 10, 0));
        s.ZapiszPlik({Zad("Stare", Data(2009, 3, 29, 9, 0)), Zad("Okresowe", Data(2009, 3, 29, 9, 0), "D1P0"),
                      Zad("Przyszle", Data(2009, 3, 31, 8, 15))});
        // Makes the main window alone and stops short of the deferred part of the start, which
        // DokonczStart carries out later.
        UtworzGlowneOkno();
        // Both timers are stopped so that a tick cannot build something between the checks.
        MainForm->MainTimer->stop();
        MainForm->MFSekundnik->stop();
        MainForm->show();
        QVERIFY(!MainForm->findChild<QWidget*>("MFPanelZarzadzanie"));
        QCOMPARE(LiczbaWierszyDzisiaj(), 0);
        // The tabs' lists come with the view.
        QVERIFY(IndeksyPrzyszlych.isEmpty());

        if (klik)
            QTest::mouseClick(W<QToolButton>("MFSpeed2"), Qt::LeftButton);
        // When the click has already made the panel, this must leave the chosen view alone; the
        // two visibility checks below would notice a switch.
        DokonczStart();
        auto* panel = W("MFPanelZarzadzanie");
        QCOMPARE(panel->isVisible(), klik);
        QCOMPARE(W("MFPanelBiezace")->isVisible(), !klik);
        QCOMPARE(panel->geometry(), QRect(145, 0, 614, 554));
        // Under the menu strip and the calendar, as laid out.
        const QObjectList dzieci = MainForm->children();
        // Sibling widgets are stacked in the order of the child list, so a lower index lies
        // underneath. A panel created late would normally land on top and cover the others.
        QVERIFY(dzieci.indexOf(panel) < dzieci.indexOf(W("Panel1")));
        QVERIFY(dzieci.indexOf(panel) < dzieci.indexOf(W("MFPKalendarz")));

        QCOMPARE(Wiersze("MFTWszystkie"), 1);
        QCOMPARE(Komorka("MFTWszystkie", 0, 1), QString(" Przyszle"));
        QCOMPARE(Komorka("MFTOkresowe", 0, 1), QString(" Okresowe"));
        QCOMPARE(Komorka("MFTArchiwum", 0, 1), QString(" Stare"));
        QCOMPARE(W<QTableView>("MFTOkresowe")->columnWidth(1), 245);

        // Its grids answer a double-click like the others.
        MainForm->MFSpeed2Click();
        auto* siatka = W<QTableView>("MFTWszystkie");
        // An item view receives its mouse events through the viewport, so the click goes there, to
        // the middle of the first row's cell.
        QTest::mouseDClick(siatka->viewport(), Qt::LeftButton, {},
                           siatka->visualRect(siatka->model()->index(0, 0)).center());
        QVERIFY(InputForm->isVisible());
        QCOMPARE(W<QLineEdit>("IFTemat", InputForm)->text(), QString("Przyszle"));
    }
}

void TestMainFrm::przelaczanieWidokow()
{
    Srodowisko s(Data(2009, 3, 30, 10, 0));
    s.UtworzOkna();
    MainForm->show();
    auto* biezace = W("MFPanelBiezace");
    auto* zarzadzanie = W("MFPanelZarzadzanie");
    auto* strony = W<QTabWidget>("MFPageControl");
    auto* b1 = W<QToolButton>("MFSpeed1");
    auto* b2 = W<QToolButton>("MFSpeed2");
    // The button of the view on show has black text and a standing frame. The other one is flat
    // with white text.
    auto wyglad = [](QToolButton* b, bool aktywny) {
        QCOMPARE(b->autoRaise(), !aktywny);
        QCOMPARE(b->palette().color(QPalette::ButtonText), aktywny ? QColor(Qt::black) : QColor(Qt::white));
    };
    QVERIFY(biezace->isVisible());
    QVERIFY(!zarzadzanie->isVisible());
    wyglad(b1, true);
    wyglad(b2, false);

    QTest::mouseClick(b2, Qt::LeftButton);
    QVERIFY(!biezace->isVisible());
    QVERIFY(zarzadzanie->isVisible());
    QCOMPARE(strony->currentIndex(), 0);
    wyglad(b1, false);
    wyglad(b2, true);

    // Page 0 again, whatever page was chosen before.
    strony->setCurrentIndex(2);
    QTest::mouseClick(b2, Qt::LeftButton);
    QCOMPARE(strony->currentIndex(), 0);
    // Another page is left chosen while the today view is opened, to check that coming back also
    // starts from page 0.
    strony->setCurrentIndex(1);
    QTest::mouseClick(b1, Qt::LeftButton);
    QVERIFY(biezace->isVisible());
    QVERIFY(!zarzadzanie->isVisible());
    wyglad(b1, true);
    wyglad(b2, false);
    QTest::mouseClick(b2, Qt::LeftButton);
    QCOMPARE(strony->currentIndex(), 0);
}

void TestMainFrm::zaznaczPoEdycji()
{
    Srodowisko s(Data(2009, 3, 30, 10, 0));
    s.ZapiszPlik({Zad("Stare1", Data(2009, 3, 20, 9, 0)), Zad("Stare2", Data(2009, 3, 21, 9, 0)),
                  Zad("Stare3", Data(2009, 3, 22, 9, 0)), Zad("Okr", Data(2009, 3, 31, 9, 0), "D1P0"),
                  Zad("P1", Data(2009, 4, 1, 9, 0)), Zad("P2", Data(2009, 4, 2, 9, 0))});
    s.UtworzOkna();
    auto* strony = W<QTabWidget>("MFPageControl");
    // A position in Zadania together with the page, row and grid where that task must be found.
    struct Przypadek {
        int indeks, strona, wiersz;
        const char* siatka;
    };
    for (Przypadek p :
         {Przypadek{2, 2, 2, "MFTArchiwum"}, Przypadek{3, 1, 0, "MFTOkresowe"}, Przypadek{5, 0, 1, "MFTWszystkie"}}) {
        OstatniIndeks = p.indeks;
        // Looks for the list that contains the last edited position. Position 2 is the third
        // archived task, so page 2 and row 2; position 5 is the second future task, so page 0 and
        // row 1.
        MainForm->ZaznaczPoEdycji();
        QCOMPARE(strony->currentIndex(), p.strona);
        QCOMPARE(W<QTableView>(p.siatka)->currentIndex().row(), p.wiersz);
        // The view on show stays as it was.
        QVERIFY(W("MFPanelBiezace")->isVisibleTo(MainForm));
        QVERIFY(!W("MFPanelZarzadzanie")->isVisibleTo(MainForm));
    }
    // No list contains 17, so nothing must move. Page 0 and row 1 are what the case before it,
    // position 5, left behind; changing the order of the cases changes these numbers.
    OstatniIndeks = 17;
    MainForm->ZaznaczPoEdycji();
    QCOMPARE(strony->currentIndex(), 0);
    QCOMPARE(W<QTableView>("MFTWszystkie")->currentIndex().row(), 1);
}

void TestMainFrm::zamkniecieIZasobnik_data()
{
    QTest::addColumn<bool>("zasobnik");
    QTest::addColumn<QString>("powrot");
    QTest::newRow("zasobnik, dwuklik") << true << "TrayIconDblClick";
    QTest::newRow("zasobnik, kliknięcie") << true << "Trigger";
    QTest::newRow("zasobnik, Otwórz okno") << true << "Otwrzokno1";
    QTest::newRow("bez zasobnika, drugi start") << false << "OtworzNaWezwanie";
}

void TestMainFrm::zamkniecieIZasobnik()
{
    QFETCH(bool, zasobnik);
    QFETCH(QString, powrot);
    Srodowisko s(Data(2009, 3, 30, 10, 0));
    s.UtworzOkna();
    // Sets whether a system tray counts as present, so the result does not depend on the desktop
    // that runs the tests.
    ZasobnikWymuszony = zasobnik ? 1 : 0;
    // Kept to check that the close box leaves the same window object in place.
    TMainForm* okno = MainForm;
    okno->show();
    QVERIFY(QTest::qWaitForWindowExposed(okno));

    // Without a tray the close box asks whether to end the program; "Nie"
    // hides the window all the same.
    QVERIFY(!okno->close());
    QCOMPARE(MainForm, okno);
    QVERIFY(okno->isHidden());
    const auto pytania = s.Wywolania(Dialogi::Rodzaj::Pytanie);
    // With a tray there is a way back, so nothing is asked.
    QCOMPARE(pytania.size(), zasobnik ? 0 : 1);
    if (!zasobnik)
        QVERIFY2(pytania[0].tekst.startsWith("Na tym pulpicie nie ma zasobnika systemowego. Zakończyć program?"),
                 qPrintable(pytania[0].tekst));
    // Timers go on while the window is away.
    okno->MainTimer->start();
    QVERIFY(okno->MainTimer->isActive());

    auto menu = okno->TrayMenu->actions();
    QCOMPARE(menu.size(), 3);
    QCOMPARE(menu[0]->text(), QString("Otwórz okno"));
    QCOMPARE(menu[0]->objectName(), QString("Otwrzokno1"));
    QVERIFY(menu[1]->isSeparator());
    QCOMPARE(menu[2]->text(), QString("Zamknij"));
    QCOMPARE(menu[2]->objectName(), QString("Zamknij1"));

    if (powrot == "Otwrzokno1")
        menu[0]->trigger();
    else if (powrot == "OtworzNaWezwanie")
        okno->OtworzNaWezwanie(QString());
    else
        emit okno->TrayIcon->activated(powrot == "Trigger" ? QSystemTrayIcon::Trigger : QSystemTrayIcon::DoubleClick);
    QVERIFY(okno->isVisible());
    // The window must come back at its normal size, not merely as an entry in the task bar.
    QVERIFY(!okno->isMinimized());
}

void TestMainFrm::zamknijZapisuje_data()
{
    QTest::addColumn<bool>("zasobnik");
    QTest::newRow("Zamknij w menu zasobnika") << true;
    // The close box is the way out where there is no tray: "Tak" ends it.
    QTest::newRow("bez zasobnika, zamknięcie okna i Tak") << false;
}

void TestMainFrm::zamknijZapisuje()
{
    QFETCH(bool, zasobnik);
    Srodowisko s(Data(2009, 3, 30, 10, 0));
    s.ZapiszPlik({Zad("Zostaje", Data(2009, 3, 31, 8, 0))}, {"notatka"});
    s.UtworzOkna();
    ZasobnikWymuszony = zasobnik ? 1 : 0;
    // Shown, so its refusal to close must not stop the program from ending.
    MainForm->show();
    // With the file gone, whatever is found at the end was written on the way out.
    QFile::remove(s.Plik());

    QAction* zamknij = MainForm->TrayMenu->findChild<QAction*>("Zamknij1");
    QVERIFY(zamknij);
    if (zasobnik) {
        // Ending has an effect once the event loop runs, so the action is queued and fires inside
        // exec below. The close of the window is queued in the same way.
        QTimer::singleShot(0, zamknij, &QAction::trigger);
    } else {
        s.odpowiedzi << Dialogi::Odpowiedz{true, {}};
        QTimer::singleShot(0, MainForm, &QWidget::close);
    }
    bool zawislo = false;
    // A guard against hanging: if the program does not end within five seconds, the loop is left
    // with code 1, which the two checks below tell apart from a normal end with 0.
    QTimer::singleShot(5000, qApp, [&] {
        zawislo = true;
        QCoreApplication::exit(1);
    });
    QCOMPARE(QCoreApplication::exec(), 0);
    QVERIFY(!zawislo);
    // Written although nothing changed.
    const QByteArray plik = s.CzytajPlik();
    QVERIFY(plik.contains("Zostaje"));
    QVERIFY(plik.contains("notatka"));
}

// A hidden start needs the first argument to be exactly "h". Another case, a dash, a trailing
// space or a later place do not count, while further arguments do no harm.
void TestMainFrm::argumentH_data()
{
    QTest::addColumn<QStringList>("argumenty");
    QTest::addColumn<bool>("ukryty");
    QTest::newRow("brak") << QStringList{} << false;
    QTest::newRow("h") << QStringList{"h"} << true;
    QTest::newRow("h i inne") << QStringList{"h", "x"} << true;
    QTest::newRow("H") << QStringList{"H"} << false;
    QTest::newRow("-h") << QStringList{"-h"} << false;
    QTest::newRow("h z odstępem") << QStringList{"h "} << false;
    QTest::newRow("h jako drugi") << QStringList{"x", "h"} << false;
    QTest::newRow("pusty") << QStringList{""} << false;
}

void TestMainFrm::argumentH()
{
    QFETCH(QStringList, argumenty);
    QFETCH(bool, ukryty);
    // The program's own name takes place 0, as in a real argument list, so the first tested
    // argument has index 1.
    std::vector<QByteArray> bajty{"kalmiro"};
    for (const QString& a : argumenty)
        bajty.push_back(a.toUtf8());
    // These pointers lead into the buffers of bajty, so they are collected once it is complete,
    // and it must not change afterwards.
    std::vector<char*> argv;
    for (QByteArray& b : bajty)
        argv.push_back(b.data());
    // An argument list ends with a null pointer that is not counted, which is why the count passed
    // below comes from bajty.
    argv.push_back(nullptr);
    QCOMPARE(StartUkryty(int(bajty.size()), argv.data()), ukryty);
}

void TestMainFrm::pokazNaStarcie_data()
{
    QTest::addColumn<bool>("ukryty");
    QTest::addColumn<bool>("zasobnik");
    QTest::addColumn<bool>("widoczne");
    QTest::addColumn<bool>("zminimalizowane");
    // The last two columns tell a hidden window from a minimised one. A start with "h" hides the
    // window fully, with or without a tray.
    QTest::newRow("zwykły start") << false << true << true << false;
    QTest::newRow("zwykły start bez zasobnika") << false << false << true << false;
    QTest::newRow("h") << true << true << false << false;
    QTest::newRow("h bez zasobnika") << true << false << false << false;
}

void TestMainFrm::pokazNaStarcie()
{
    QFETCH(bool, ukryty);
    QFETCH(bool, zasobnik);
    QFETCH(bool, widoczne);
    QFETCH(bool, zminimalizowane);
    Srodowisko s(Data(2009, 3, 30, 10, 0));
    s.UtworzOkna();
    ZasobnikWymuszony = zasobnik ? 1 : 0;
    PokazNaStarcie(ukryty);
    QCOMPARE(MainForm->isVisible(), widoczne);
    QCOMPARE(MainForm->isMinimized(), zminimalizowane);
    QVERIFY(W("MFPanelBiezace")->isVisibleTo(MainForm));
    if (!widoczne) {
        // A window never shown before must open properly from the tray, with the today view in it.
        MainForm->TrayIconDblClick();
        QVERIFY(MainForm->isVisible());
        QVERIFY(W("MFPanelBiezace")->isVisible());
    }
}

void TestMainFrm::czyszczenieNaStarcie_data()
{
    QTest::addColumn<bool>("czysc");
    QTest::newRow("Czysc włączone") << true;
    QTest::newRow("Czysc wyłączone") << false;
}

void TestMainFrm::czyszczenieNaStarcie()
{
    QFETCH(bool, czysc);
    Srodowisko s(Data(2009, 3, 30, 10, 0));
    // On 30 March "Dawno" is nine days old and gets pruned when the setting is on, while
    // "Niedawno" is three days old and stays. Both belong in the archive, so what sets them apart
    // is age.
    s.ZapiszPlik({Zad("Dawno", Data(2009, 3, 21, 9, 0)), Zad("Niedawno", Data(2009, 3, 27, 9, 0)),
                  Zad("Przyszle", Data(2009, 3, 31, 9, 0))},
                 {}, czysc);
    s.UtworzOkna();
    QCOMPARE(Czysc, czysc);
    QStringList archiwum;
    // Runs over the index list and not the grid's rows, which would include the blank row of an
    // empty archive.
    for (int r = 0; r < IndeksyArchiwalnych.size(); ++r)
        archiwum << Komorka("MFTArchiwum", r, 1);
    if (czysc)
        QCOMPARE(archiwum, QStringList{" Niedawno"});
    else
        QCOMPARE(archiwum, (QStringList{" Dawno", " Niedawno"}));
    QCOMPARE(Zadania.size(), size_t(czysc ? 2 : 3));
    // Pruning at start writes nothing: the file keeps the task until its next write.
    QVERIFY(s.CzytajPlik().contains("Dawno"));
}

void TestMainFrm::bladWczytaniaNieZatrzymujeStartu()
{
    Srodowisko s(Data(2009, 3, 30, 10, 0));
    s.ZapiszPlik({Zad("Dobre", Data(2009, 3, 30, 12, 0)), Zad("Zle", Data(2009, 3, 31, 12, 0)),
                  Zad("Po", Data(2009, 4, 1, 12, 0))},
                 {"notatka"});
    QByteArray tekst = s.CzytajPlik();
    // A well-formed file is written first and then one date is spoiled, so that a single value is
    // wrong and the rest stays valid.
    tekst.replace("31-03-2009 12:00:00", "nie data");
    s.ZapiszTekst(tekst);
    s.UtworzOkna();

    // One message: what failed, how many tasks were left out, where the
    // file was kept.
    const auto bledy = s.Wywolania(Dialogi::Rodzaj::Blad);
    // The reason, the count and the copy's name come in a single message, so the user has one
    // window to close.
    QCOMPARE(bledy.size(), 1);
    QCOMPARE(bledy[0].tekst, "'nie data' is not a valid date and time\n\nNie wczytano zadań: 1.\n\n"
                             "Nieodczytany plik zachowano jako: " +
                                 s.Plik() + ".uszkodzony");
    // The start went on with everything else: reminders run, the clock is
    // filled, the views built.
    QVERIFY(s.mainTimerPoStarcie);
    QCOMPARE(W<QLabel>("MFT1")->text(), QString("10:00:00"));
    // Holds whatever is listed for today: the "no tasks" text is visible exactly when there are no
    // rows.
    QCOMPARE(LiczbaWierszyDzisiaj() == 0, W("MFBrakZadan")->isVisibleTo(MainForm));
    QCOMPARE(int(Zadania.size()), 2);
    // The bad task stood between the two good ones. Finding "Po" at position 1 proves that reading
    // went on past it.
    QCOMPARE(QString::fromStdString(Zadania[1].Temat), QString("Po"));
    QCOMPARE(int(Notatki.size()), 1);

    // The next write keeps every task and note that was read.
    ZapiszDane();
    const QByteArray zapisany = s.CzytajPlik();
    // The line end in the pattern makes sure that nothing follows the value on its line.
    QVERIFY(zapisany.contains("Temat=Po\r\n"));
    QVERIFY(zapisany.contains("Notatka0=notatka\r\n"));
}

void TestMainFrm::oknoDiagnostyczne()
{
    Srodowisko s(Data(2009, 3, 30, 10, 0));
    s.UtworzOkna();
    QVERIFY(!W("Button1")->isVisibleTo(MainForm));
    QCOMPARE(W<QPushButton>("Button1")->text(), QString("BugForm"));
    QVERIFY(!BugForm->isVisible());
    QCOMPARE(BugForm->windowTitle(), QString("BugForm"));
    QCOMPARE(BugForm->size(), QSize(693, 364));

    // Both windows have a Button1 and this one has its own Memo1, so the search is given the
    // window to look in.
    auto* memo = W<QPlainTextEdit>("Memo1", BugForm);
    BugForm->MSGX("pierwsza");
    // Called by name through the meta-object system, so MSGX must remain invokable with one
    // QString. A rename would fail here and not at compile time.
    QVERIFY(QMetaObject::invokeMethod(BugForm, "MSGX", Q_ARG(QString, "druga <b>")));
    // Messages are gathered while the window is closed, and markup in them stays plain text.
    QCOMPARE(memo->toPlainText(), QString("pierwsza\ndruga <b>"));

    MainForm->Button1Click();
    QVERIFY(BugForm->isVisible());
    // Opening the window must not clear what was gathered before.
    QCOMPARE(memo->toPlainText(), QString("pierwsza\ndruga <b>"));
    BugForm->close();
    QVERIFY(!BugForm->isVisible());

    W<QPushButton>("Button1", BugForm)->click();
    // The window was closed above, yet its button still clears the text and later messages still
    // arrive: closing hides the window and does not destroy it.
    QCOMPARE(memo->toPlainText(), QString());
    BugForm->MSGX("po");
    QCOMPARE(memo->toPlainText(), QString("po"));
}

void TestMainFrm::uklad_data()
{
    QTest::addColumn<QString>("nazwa");
    QTest::addColumn<QRect>("miejsce");
    // The widget's own state, regardless of its parents: MonthCalendar1 counts as visible although
    // its panel MFPKalendarz is closed. Positions are likewise relative to the parent.
    QTest::addColumn<bool>("widoczny");
    QTest::newRow("Panel1") << "Panel1" << QRect(0, -3, 145, 557) << true;
    QTest::newRow("MFPanelBiezace") << "MFPanelBiezace" << QRect(141, 0, 590, 548) << true;
    QTest::newRow("MFPanelZarzadzanie") << "MFPanelZarzadzanie" << QRect(145, 0, 614, 554) << false;
    QTest::newRow("MFPKalendarz") << "MFPKalendarz" << QRect(145, 389, 173, 165) << false;
    QTest::newRow("MonthCalendar1") << "MonthCalendar1" << QRect(5, 6, 162, 154) << true;
    QTest::newRow("Button1") << "Button1" << QRect(30, 386, 83, 25) << false;
    QTest::newRow("MFSpeed1") << "MFSpeed1" << QRect(0, 57, 148, 34) << true;
    QTest::newRow("MFSpeed2") << "MFSpeed2" << QRect(0, 97, 148, 38) << true;
    QTest::newRow("SpeedButton3") << "SpeedButton3" << QRect(40, 161, 65, 65) << true;
    QTest::newRow("SpeedButton4") << "SpeedButton4" << QRect(40, 232, 65, 65) << true;
    QTest::newRow("SpeedButton5") << "SpeedButton5" << QRect(40, 303, 65, 65) << true;
    QTest::newRow("SpeedButton6") << "SpeedButton6" << QRect(40, 417, 65, 65) << true;
    QTest::newRow("SpeedButton7") << "SpeedButton7" << QRect(125, 494, 17, 53) << true;
    QTest::newRow("MFT1") << "MFT1" << QRect(15, 494, 120, 19) << true;
    QTest::newRow("MFT2") << "MFT2" << QRect(15, 516, 120, 13) << true;
    QTest::newRow("MFT3") << "MFT3" << QRect(15, 531, 120, 16) << true;
    QTest::newRow("Panel6") << "Panel6" << QRect(0, 0, 617, 37) << true;
    QTest::newRow("ScrollBox") << "ScrollBox" << QRect(10, 49, 569, 350) << true;
    QTest::newRow("Shape1") << "Shape1" << QRect(0, 0, 568, 45) << true;
    QTest::newRow("Label11") << "Label11" << QRect(280, 14, 273, 19) << true;
    QTest::newRow("Panel7") << "Panel7" << QRect(10, 402, 571, 24) << true;
    QTest::newRow("SpeedButton1") << "SpeedButton1" << QRect(521, 2, 20, 20) << true;
    QTest::newRow("SpeedButton2") << "SpeedButton2" << QRect(547, 2, 20, 20) << true;
    QTest::newRow("MFTNotatki") << "MFTNotatki" << QRect(10, 424, 571, 120) << true;
    QTest::newRow("MFPageControl") << "MFPageControl" << QRect(7, 43, 569, 511) << true;
    QTest::newRow("MFTWszystkie") << "MFTWszystkie" << QRect(0, 48, 561, 429) << true;
    QTest::newRow("MFTOkresowe") << "MFTOkresowe" << QRect(0, 48, 561, 429) << true;
    QTest::newRow("MFTArchiwum") << "MFTArchiwum" << QRect(0, 46, 561, 401) << true;
    QTest::newRow("BitBtn1") << "BitBtn1" << QRect(424, 453, 134, 25) << true;
}

void TestMainFrm::uklad()
{
    QFETCH(QString, nazwa);
    QFETCH(QRect, miejsce);
    QFETCH(bool, widoczny);
    Srodowisko s(Data(2009, 3, 30, 10, 0));
    s.UtworzOkna();
    QCOMPARE(MainForm->size(), QSize(727, 553));
    QCOMPARE(MainForm->windowTitle(), QString("Kalmiro 2.0"));
    // The calendar is made when its panel first opens.
    if (nazwa == "MonthCalendar1") {
        // The first call opens the panel and thereby makes the calendar; the second closes it
        // again, so the layout is the same as in the other rows.
        MainForm->SpeedButton7Click();
        MainForm->SpeedButton7Click();
    }
    QWidget* w = W(nazwa.toLatin1().constData());
    QCOMPARE(w->geometry(), miejsce);
    // The window is not shown here, so isVisible would be false throughout. isHidden reports just
    // what was hidden explicitly.
    QCOMPARE(!w->isHidden(), widoczny);
}

void TestMainFrm::etykietaNowejWersji()
{
    Srodowisko s(Data(2009, 3, 30, 10, 0));
    s.UtworzOkna();
    MainForm->show();
    auto* l = W<QLabel>("Label13");
    QVERIFY(!l->isVisible());
    QCOMPARE(l->geometry(), QRect(432, 15, 142, 13));
    // Sized to the text the version check puts in, its right edge kept.
    for (const QString& tekst : {QString("Dostępna jest nowa wersja Kalmiro 2.1 <b>!</b>"), QString("2.1")}) {
        // Hidden, filled and shown again in this order. The long text must make the label grow and
        // the short one must make it shrink from the size the long one left.
        l->hide();
        l->setText(tekst);
        l->show();
        // QRect's right edge is x + width - 1, hence the added 1: 432 + 142 = 574. With this edge
        // fixed, a longer text grows to the left.
        QCOMPARE(l->geometry().right() + 1, 574);
        QCOMPARE(l->width(), l->sizeHint().width());
        // The text shown must never be taken for markup; the first sample contains tags for that
        // reason.
        QCOMPARE(l->textFormat(), Qt::PlainText);
        QCOMPARE(l->cursor().shape(), Qt::PointingHandCursor);
    }
}

void TestMainFrm::tekstyMieszczaSie_data()
{
    QTest::addColumn<TDateTime>("teraz");
    // Long weekday and month names, on the day of the longest clock texts.
    QTest::newRow("28 września") << Data(2009, 9, 28, 23, 58, 58);
    QTest::newRow("26 października") << Data(2009, 10, 26, 20, 8, 8);
    QTest::newRow("środa") << Data(2009, 12, 30, 0, 0, 0);
}

void TestMainFrm::tekstyMieszczaSie()
{
    QFETCH(TDateTime, teraz);
    Srodowisko s(teraz);
    s.UtworzOkna();
    MainForm->show();
    // Makes sure that the management view is filled too. The search below also finds hidden
    // widgets, so the today view is still measured.
    MainForm->MFSpeed2Click();
    for (QLabel* l : MainForm->findChildren<QLabel*>()) {
        // A label that wraps may need more than its width by design, and an empty one needs
        // nothing.
        if (l->text().isEmpty() || l->wordWrap())
            continue;
        // The frame takes its width on both sides, so it counts twice.
        const int potrzeba = l->fontMetrics().horizontalAdvance(l->text()) + 2 * l->frameWidth();
        QVERIFY2(potrzeba <= l->width(), qPrintable(l->objectName() + ": " + l->text()));
    }
    for (QAbstractButton* b : MainForm->findChildren<QAbstractButton*>()) {
        // A button's caption may have several lines, and each has to fit by itself, with 4 pixels
        // to spare.
        for (const QString& linia : b->text().split('\n')) {
            const int potrzeba = b->fontMetrics().horizontalAdvance(linia) + 4;
            QVERIFY2(potrzeba <= b->width(), qPrintable(b->objectName() + ": " + linia));
        }
    }
}

// Needs just the class declaration above it, so test bodies may follow. It builds the application
// object and runs the slots.
QTEST_MAIN(TestMainFrm)
#include "test_mainfrm.moc"

// The long date of the today panel in the user's locale; the interface is
// Polish, so a locale without a language of its own gets Polish month names.
void TestMainFrm::dlugaDataLokalizacji_data()
{
    QTest::addColumn<QLocale>("lokalizacja");
    QTest::addColumn<QString>("data");
    // The C and POSIX locales name no language, and Qt would give them English month names; here
    // they must give the same text as Polish.
    QTest::newRow("C") << QLocale::c() << "15 grudnia 2026";
    QTest::newRow("POSIX") << QLocale(QStringLiteral("POSIX")) << "15 grudnia 2026";
    QTest::newRow("pl_PL") << QLocale(QStringLiteral("pl_PL")) << "15 grudnia 2026";
    // A locale with a language of its own keeps that language's month name, while the order stays
    // day, month, year.
    QTest::newRow("en_US") << QLocale(QStringLiteral("en_US")) << "15 December 2026";
}

void TestMainFrm::dlugaDataLokalizacji()
{
    QFETCH(QLocale, lokalizacja);
    // The formats are made from the row's locale and passed on explicitly, so the settings of the
    // machine running the test do not matter and no window is needed.
    const FormatyRegionalne f = FormatyLokalizacji(lokalizacja);
    // Compares with the column "data" of the current row. The time of 9:00 must leave no trace in
    // the text.
    QTEST(QString::fromStdString(FormatujDlugaDate(Data(2026, 12, 15, 9), f)), "data");
}
