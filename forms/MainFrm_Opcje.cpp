// SPDX-License-Identifier: GPL-3.0-or-later
// The options command of the menu strip.
#include "MainFrm.h"
#include "ui_MainFrm.h"

#include "Autostart.h"
#include "OptionsFrm.h"
#include "SprawdzNowaWersja.h"
#include "ui_OptionsFrm.h"

// Fills the options window from the autostart entry and the settings.
void TMainForm::SpeedButton6Click()
{
    Ui::TOptionsForm* o = OptionsForm->ui;
    OptionsForm->show();
    OptionsForm->raise();
    OptionsForm->activateWindow();
    o->CheckBox1->setChecked(Autostart::Wlaczony());
    // A missing entry leaves CheckBox2 as the window was last used.
    if (o->CheckBox1->isChecked())
        o->CheckBox2->setChecked(Autostart::Odczytaj().endsWith('h'));
    o->CheckBox6->setChecked(Beep.empty());
    o->CheckBox3->setChecked(Czysc);
    // A build without the check does not offer it.
    o->CheckBox5->setVisible(SprawdzanieWersjiDostepne());
    o->CheckBox5->setChecked(Aktualizacja);
}
