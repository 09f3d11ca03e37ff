// SPDX-License-Identifier: GPL-3.0-or-later
// The reminder window: one task that has fallen due, with a postponement
// for a one-off task. Filled and shown by the main window's MainTimerTimer.
#pragma once

#include "EngineUnit.h"

#include <QElapsedTimer>
#include <QList>
#include <QPair>
#include <QPointer>
#include <QString>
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

    // The scheduler's showing of the window. Where the window system keeps
    // it above the others (X11) it shows at once; elsewhere (Wayland, where
    // a new window takes the keyboard from whatever the user types in) the
    // reminder waits in its desktop notification, and the window comes with
    // the notification's action, or at once when the notification cannot be
    // answered or goes without an answer.
    void Pokaz();
    // Whether a reminder is on: its window shown, or its notification waiting.
    bool Trwa() const { return trwa_; }
    // After the scheduler has filled the window: the focus for when the
    // user turns to it, a request for attention that takes no keyboard from
    // anyone, and the desktop notification where the window system cannot
    // keep the window above the others.
    void ZwrocUwage();
    // Brings the reminder forward at the user's request (the notification's
    // action): shows the window, or brings it to the front with the keys.
    void Przywolaj();
    // The notification's buttons: OK, and for a one-off task a few postponements.
    QList<QPair<QString, QString>> AkcjePowiadomienia() const;

    // Since the window last appeared; input that comes sooner than
    // MsOchrony after it was meant for another window and is dropped.
    QElapsedTimer Pojawienie;
    static int MsOchrony;
    // A window that came up by itself on Wayland has the keyboard whether
    // the user meant it or not: keys count only after a click into it, after
    // the user turned to it from another window, or after MsPauzy without a
    // key (the typing meant for elsewhere has stopped).
    static int MsPauzy;

    void BitBtn1Click();
    void FormClose();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* obj, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void PokazOkno(bool ostroznie);
    void UstapMiejsca();
    void OdpowiedzZPowiadomienia(const QString& klucz);

    bool czekaNaObraz_ = false;
    bool trwa_ = false;
    bool ostrozne_ = false;
    bool stracilo_ = false;
    QElapsedTimer cisza_;
    // The program's other windows that stay above the others, put among
    // the ordinary ones while the reminder is shown.
    QList<QPointer<QWidget>> ustapily_;
};

extern TPrzypomnienieForm* PrzypomnienieForm;
