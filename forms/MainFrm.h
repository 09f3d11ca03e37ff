// SPDX-License-Identifier: GPL-3.0-or-later
// The main window: the today view with the clock, the management view,
// the menu strip, the tray icon and the program's start-up.
#pragma once

#include "EngineUnit.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <array>

class ObserwatorPliku;
class QCalendarWidget;
class QCloseEvent;
class QFrame;
class QLabel;
class QMenu;
class QSystemTrayIcon;
class QTableView;
class QTimer;
class QToolButton;
class QEvent;

namespace Ui {
class MainForm;
class MFPanelZarzadzanie;
}  // namespace Ui

// Module state of the main window, kept for the whole run.
//
// Row maps hold task indices (positions in Zadania) as decimal text, one entry
// per grid row or today row; read an entry with .toInt(). They are valid until
// the next WyswietlDane. The three grid maps form an array in tab order, so
// the management page's tab index selects the list:
//   IndeksyZakladek[0] == IndeksyPrzyszlych   (MFTWszystkie)
//   IndeksyZakladek[1] == IndeksyOkresowych   (MFTOkresowe)
//   IndeksyZakladek[2] == IndeksyArchiwalnych (MFTArchiwum)
extern std::array<QStringList, 3> IndeksyZakladek;

// The index of task `z` (a copy taken before a question or a save), which
// was at `k`, in Zadania now: a dialog's event loop and a save let reminders
// and another program's version of the data file in, which may move the
// task or take it away. Compared by content; -1 when it is gone.
int TenSamPoPytaniu(const Zadanie& z, int k);
extern QStringList& IndeksyPrzyszlych;
extern QStringList& IndeksyOkresowych;
extern QStringList& IndeksyArchiwalnych;
// Today rows: entry r is the task of row r.
extern QStringList IndeksyDzisiejszych;
// The labels of the today rows; entry r of each belongs to row r.
extern QList<QLabel*> EtykietyGodzin;
extern QList<QLabel*> EtykietyTematow;
// Weekday names, 1 = Monday ... 7 = Sunday (entry 0 unused).
extern std::array<QString, 8> NazwyDni;
// The day the views were last built for.
extern TDateTime OstatniDzien;
// Today rows whose time of day has come.
extern const QColor KolorSzaregoTekstu;

// The grids (MFTWszystkie, MFTOkresowe, MFTArchiwum, MFTNotatki) are
// QTableViews over a read-only string model; read a cell with
//   grid->model()->index(r, c).data().toString()
// and the selected row with grid->currentIndex().row(). An empty grid still
// has one blank row, as a string grid does.

class TMainForm : public QWidget {
    Q_OBJECT

public:
    explicit TMainForm(QWidget* parent = nullptr);
    ~TMainForm() override;

    Ui::MainForm* ui;
    // The management view, MFPanelZarzadzanie with its tabs and grids: made
    // on the first call, which the start makes once the window is on the
    // screen. It is most of the window's widgets and hidden at the start.
    Ui::MFPanelZarzadzanie* Zarzadzanie();
    QFrame* MFPanelZarzadzanie = nullptr;
    // Sorts the tasks into the three tabs' row maps and points the grids at
    // them; until the view is made the maps stay empty, as nothing shows or
    // reads them before it.
    void UstawSiatkiZadan();

    QTimer* MainTimer;    // reminders, 1000 ms, enabled by FormCreate
    QTimer* MFSekundnik;  // the clock, 1000 ms, running from creation
    // Made with the other windows once this one is on the screen: asking
    // the desktop for its tray kind is a call over the session bus.
    void UtworzIkoneZasobnika();
    QSystemTrayIcon* TrayIcon = nullptr;
    QMenu* TrayMenu = nullptr;  // Otwrzokno1, N1, Zamknij1
    // In MFPKalendarz; made the first time the panel opens, as building a
    // calendar is a good part of a start.
    QCalendarWidget* MonthCalendar1 = nullptr;

    // Handlers, named after their control and event, and methods; a
    // handler is run through Bezpiecznie (Bezpiecznie.h).
    void FormCreate();
    void WyswietlDane();
    void Podkresl(QObject* Sender);
    void Odkresl(QObject* Sender);
    int PodajNumerD(const QString& nazwa);
    void DEdytujZadanie(QObject* Sender);
    void ZaznaczPoEdycji();
    // The grids keep showing their rows as they are now until the next
    // WyswietlDane: called before a task leaves the list for editing.
    void ZamrozSiatki();
    void SortujBiezace();
    void FormClose(QCloseEvent* Action);
    void MainTimerTimer();
    void MFSpeed1Click();
    void MFSpeed2Click();
    void BitBtn1Click();
    void SpeedButton3Click();
    void SpeedButton4Click();
    void SpeedButton5Click();
    void MFSekundnikTimer();
    void MFTWszystkieDblClick();
    void MFTOkresoweDblClick();
    void MFTArchiwumDblClick();
    void SpeedButton1Click();
    void SpeedButton2Click();
    void TrayIconDblClick();
    void Zamknij1Click();
    void Otwrzokno1Click();
    // A second start of the program hands over to this one: the window
    // comes forward as from the tray, with the activation token the second
    // start was given (may be empty).
    void OtworzNaWezwanie(const QString& zeton);
    void SpeedButton6Click();
    void Label13Click();
    void Button1Click();
    void SpeedButton7Click();

    // The store changed under the views (another program's version of the
    // data file was read), with what the user is to be told.
    void PokazZmianeNaDysku(const std::string& komunikat, bool blad);
    // From now on the data file is watched for changes made from outside;
    // made with the other windows, once this one is on the screen.
    void ObserwujPlikDanych();

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* obj, QEvent* event) override;

private:
    Ui::MFPanelZarzadzanie* uz_ = nullptr;
    ObserwatorPliku* obserwator_ = nullptr;
    QCalendarWidget* Kalendarz();
    void UstawPrzyciskWidoku(QToolButton* przycisk, bool aktywny);
    void PrzywolajEdytor();
};

extern TMainForm* MainForm;

// The five windows, created in this order (the main window reads the data
// as it is created) and released in the reverse order.
void UtworzOkna();
void ZwolnijOkna();
// UtworzOkna in two steps, so the start can put the main window on the
// screen first: then the management view, the tray icon and the other four
// windows (once only).
void UtworzGlowneOkno();
void DokonczStart();
// Whether DokonczStart has made the other four windows. The one question for
// code that must not bring them forward: a due reminder waits for a later
// tick, an activation before the first paint has no editor to bring along.
bool StartDokonczony();
// One of the other four windows for code that needs it: the start is
// finished first when it has not been yet.
template <class T>
T* Okno(T* const& okno)
{
    DokonczStart();
    return okno;
}

// Shows the main window as the program starts: not at all for a hidden start,
// with a tray or without (a second start brings the window).
void PokazNaStarcie(bool ukryty);
