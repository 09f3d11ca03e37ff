// SPDX-License-Identifier: GPL-3.0-or-later
// What a screen reader makes of the windows (over AT-SPI on Linux): the
// role of each window, a Polish name or a label for every control, the
// today rows as Tab stops, and the reminder, which announces itself
// without taking the keyboard from the program the user is in.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class QLabel;
class QWidget;
class TMainForm;
class TPrzypomnienieForm;

namespace Ui {
class MFPanelZarzadzanie;
}

// Installs the program's own accessible interfaces (the windows' roles, the
// links): once QApplication exists, before the first window is made.
void WlaczDostepnosc();

// Names, labels and roles for the controls of each window, set once after
// the window is made (the management view when it is made).
void OpiszOknoGlowne(TMainForm* okno);
void OpiszZarzadzanie(Ui::MFPanelZarzadzanie* z, QWidget* panel);
void OpiszKalendarz(QWidget* kalendarz);
// The editor, the reminder, the diagnostics and the options window.
void OpiszOkna();

// The window's name for a screen reader is the text of its header, e.g.
// the editor's "Nowe zadanie:" or "Edycja zadania:".
void NazwijOknoNaglowkiem(QWidget* okno, const QLabel* naglowek);

// The reminder on screen in words, one line per row of the window:
// "Temat: ...", "Czas: ...", and "Okresowość: ..." and "Treść: ..." where
// the task has them (the body shortened to 120 characters). The screen
// reader's announcement and the desktop notification say the same.
QStringList WierszePrzypomnienia(const TPrzypomnienieForm* okno);

// The today rows while the views are rebuilt. Before the old rows go: the
// row of the window's keyboard focus (-1 for none), whose focus is let go
// quietly so it does not wander off through the window. After the new
// rows are made: the subject of each row is its Tab stop, named with its
// time, in the Tab order after `przed`; the row `fokus` (or the last one)
// gets the focus back.
int OddajFokusWiersza(const QList<QLabel*>& tematy);
void PrzygotujWiersze(QWidget* przed, const QList<QLabel*>& godziny, const QList<QLabel*>& tematy, int fokus);

// Before the main window is disabled for the editor, which lets its keyboard
// focus go: it comes back where it was when the window is enabled again (a
// today row by its number, as the rows are made anew meanwhile).
void ZapamietajFokus(QWidget* okno);

// Told whenever the program moves what a screen reader takes for the focus
// without the focus widget changing (a grid's current cell).
void ZglosZmianeFokusu();
