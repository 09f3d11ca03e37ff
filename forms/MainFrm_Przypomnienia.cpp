// SPDX-License-Identifier: GPL-3.0-or-later
// The reminder scheduler: one tick of MainTimer.
#include "MainFrm.h"
#include "ui_PrzypomnienieFrm.h"

#include "BugFrm.h"
#include "Dzwiek.h"
#include "PrzypomnienieFrm.h"

#include <QComboBox>
#include <QLabel>
#include <QTimer>

#include <charconv>

namespace {

// A sound that cannot be played is noted in the diagnostics log, once.
void ZglosDzwiek(const QString& tekst)
{
    Okno(BugForm)->MSGX(tekst);
}

void UstawEtykiete(QLabel* etykieta, const std::string& tekst)
{
    etykieta->setText(QString::fromStdString(tekst));
    etykieta->adjustSize();
}

}  // namespace

// Finds the due task, shows its reminder and moves a recurring task on.
void TMainForm::MainTimerTimer()
{
    // The reminder window is made after this one; a message shown while the
    // data is read runs the timers already. The task waits for a later tick.
    if (!StartDokonczony())
        return;
    // The first waiting task whose time has come (equal within a
    // millisecond counts as come). Only Oczekujace is looked at.
    const TDateTime teraz = Teraz();
    const int n = static_cast<int>(Zadania.size());
    int i = -1;
    for (const std::string& wpis : Oczekujace) {
        int k = -1;
        std::from_chars(wpis.data(), wpis.data() + wpis.size(), k);
        if (k < 0 || k >= n)
            continue;
        if (PorownajMs(Zadania[k].Czas, teraz) <= 0) {
            i = k;
            break;
        }
    }
    if (i < 0)
        return;

    TPrzypomnienieForm* okno = PrzypomnienieForm;
    Ui::TPrzypomnienieForm* pf = okno->ui;

    // The sound starts with the reminder and plays on by itself.
    if (Beep != "-")
        Dzwiek::Graj(Beep.empty() ? Dzwiek::DomyslnyPlik() : QString::fromStdString(Beep), ZglosDzwiek);

    // Marked as reminded; the window remembers which task it shows.
    Zadania[i].Pokazane = true;
    IndeksPrzypomnienia = i;
    okno->ZadanieNaEkranie = Zadania[i];

    // Not modal, above every other window, and not activated: the user
    // may be typing in another program.
    okno->Pokaz();

    // Filled before a recurring task moves on, so the window shows the
    // occurrence that fell due.
    const Zadanie& z = Zadania[i];
    pf->PFOdloz->setEnabled(true);
    UstawEtykiete(pf->PFTemat, z.Temat);
    UstawEtykiete(pf->PFOkresowosc, OpisOkresowosci(i));
    UstawEtykiete(pf->PFCzas, FormatujKrotkaDate(z.Czas) + "   " + FormatujDlugiCzas(z.Czas));
    pf->PFTresc->setText(QString::fromStdString(z.Tresc));
    pf->PFOdloz->setCurrentIndex(0);

    // A recurring task is never postponed: it moves on to its next occurrence.
    if (!Zadania[i].Okresowosc.empty()) {
        Zadania[i].Pokazane = false;
        const TDateTime przed = Zadania[i].Czas;
        NastepnyTermin(i);
        // At the end of the calendar it cannot move on; without this it
        // would come back every second.
        if (PorownajMs(Zadania[i].Czas, przed) <= 0)
            Zadania[i].Pokazane = true;
        pf->PFOdloz->setEnabled(false);
        PrzesunZadanie(i);
    }
    okno->ZwrocUwage();

    // The rule after every change; the timer waits until the window closes.
    ZbierzOczekujace();
    WyswietlDane();
    MainTimer->stop();
    ZapiszDane();
}
