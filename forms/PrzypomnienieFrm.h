// SPDX-License-Identifier: GPL-3.0-or-later
// The reminder window: one task that has fallen due, with a postponement
// for a one-off task. Filled and shown by the main window's MainTimerTimer.
#pragma once

#include "EngineUnit.h"

#include <QElapsedTimer>
#include <QWidget>

namespace Ui {
class TPrzypomnienieForm;
}

class TPrzypomnienieForm : public QWidget {
    Q_OBJECT

public:
    explicit TPrzypomnienieForm(QWidget* parent = nullptr);
    ~TPrzypomnienieForm() override;

    Ui::TPrzypomnienieForm* ui;

    // The task on screen as it was when reminded (before a recurring task
    // moved on). The window is not modal, so the list can change under it;
    // the postponement finds its task again by this copy.
    Zadanie ZadanieNaEkranie;

    // Czas moved on by the amount of PFOdloz row `pozycja` (0: unchanged).
    static TDateTime CzasPoOdlozeniu(TDateTime czas, int pozycja);
    // Index in Zadania of the task on screen, or -1 when it is gone
    // (deleted, or out of the list while the editor holds it).
    int IndeksZadaniaNaEkranie() const;

    // After the scheduler has shown and filled the window: the focus for
    // when the user turns to it, a request for attention that takes no
    // keyboard from anyone, and a desktop notification where the window
    // system cannot keep the window above the others.
    void ZwrocUwage();
    // Brings the window on screen to the front (the notification's action).
    void Przywolaj();

    // Since the window last appeared; input that comes sooner than
    // MsOchrony after it was meant for another window and is dropped.
    QElapsedTimer Pojawienie;
    static int MsOchrony;

    void BitBtn1Click();
    void FormClose();

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* obj, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    bool czekaNaObraz_ = false;
};

extern TPrzypomnienieForm* PrzypomnienieForm;
