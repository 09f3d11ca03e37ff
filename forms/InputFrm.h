// SPDX-License-Identifier: GPL-3.0-or-later
// The task editor: creates a new task, or edits one that the main window
// has taken out of the task list for the time of the edit.
#pragma once

#include "EngineUnit.h"

#include <QWidget>

#include <array>

class QCheckBox;
class QCloseEvent;
class QDateTimeEdit;
class QEvent;
class QShowEvent;
class QToolButton;

namespace Ui {
class InputForm;
}

// True while the dialog edits an existing task, false for a new one; kept
// after the dialog closes until the next opening sets it again.
extern bool TrybEdycji;
// The task under edit as it stood when editing began. While the dialog is
// open for editing it is the task's only copy (ZadanieWEdycji points at it).
extern Zadanie KopiaZadania;

class TInputForm : public QWidget {
    Q_OBJECT

public:
    explicit TInputForm(QWidget* parent = nullptr);
    ~TInputForm() override;

    Ui::InputForm* ui;
    // The count box's up-down arrows (range 1 to 100).
    QWidget* UpDown1;

    void CzyszczenieFormy();
    void FormaEdytujZadanie(int indeks);
    void CzyscWybory(int wybor);

    // Handlers.
    void FormActivate();
    void IFCheckOkrClick();
    void IFChoice1Click();
    void IFChoice2Click();
    void IFChoice3Click();
    void IFZapiszZamknijClick();
    void IFOdrzucClick();

    // The rule string the dialog's recurrence choices give, with the
    // occurrence counter `licznik`; empty when the recurrence box is clear.
    // False when the choices make no valid rule (no day ticked, a bad count).
    bool BudujRegule(int licznik, std::string& regula) const;
    // The due moment of the two pickers, seconds kept, fractions cut.
    TDateTime PodajTermin() const;
    // The reminder postponed the task under edit to `czas`.
    void OdlozZadanieWEdycji(TDateTime czas);

protected:
    bool eventFilter(QObject* obj, QEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void UstawFormatyPol();
    // Typing a date or a time into a picker as the user expects it; true
    // when the event is used up.
    bool PisanieWPolu(QDateTimeEdit* pole, QEvent* event);
    void KrokLicznika(int krok);
    void Zamknij();

    QToolButton* strzalkaWGore_;
    QToolButton* strzalkaWDol_;
    int pozycjaLicznika_ = 1;
    // The pickers: the keys came with a click; the last key was a digit,
    // typed in part number sekcjaPrzedCyfra_.
    bool klikniecie_ = false;
    bool poCyfrze_ = false;
    int sekcjaPrzedCyfra_ = -1;
    // IFDay1 (Monday) to IFDay7 (Sunday).
    std::array<QCheckBox*, 7> dniTygodnia_;
};

extern TInputForm* InputForm;
