// SPDX-License-Identifier: GPL-3.0-or-later
// Commands of the menu strip, the notes header, the today rows and the grids.
#include "MainFrm.h"
#include "ui_MainFrm.h"
#include "ui_PanelZarzadzania.h"

#include "Dialogi.h"
#include "Dostepnosc.h"
#include "InputFrm.h"
#include "Platforma.h"
#include "WersjaProgramu.h"

#include <QCalendarWidget>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>

#include <algorithm>

namespace {

// The task selected in the management view, or -1: nothing on the today
// view, nothing when the selected page lists no task.
int WybraneZadanie(TMainForm* okno)
{
    Ui::MFPanelZarzadzanie* ui = okno->Zarzadzanie();
    if (okno->MFPanelZarzadzanie->isHidden())
        return -1;
    const int strona = ui->MFPageControl->currentIndex();
    if (strona < 0 || strona > 2)
        return -1;
    const QStringList& lista = IndeksyZakladek[strona];
    if (lista.isEmpty())
        return -1;
    QTableView* const siatki[] = {ui->MFTWszystkie, ui->MFTOkresowe, ui->MFTArchiwum};
    const int wiersz = siatki[strona]->currentIndex().row();
    if (wiersz < 0 || wiersz >= lista.size())
        return -1;
    return lista[wiersz].toInt();
}

}  // namespace

int TenSamPoPytaniu(const Zadanie& z, int k)
{
    auto ten = [&z](const Zadanie& x) {
        return x.Temat == z.Temat && PorownajMs(x.Czas, z.Czas) == 0 && x.Tresc == z.Tresc &&
               x.Okresowosc == z.Okresowosc && x.Pokazane == z.Pokazane;
    };
    if (k >= 0 && static_cast<std::size_t>(k) < Zadania.size() && ten(Zadania[k]))
        return k;
    for (std::size_t i = 0; i < Zadania.size(); ++i)
        if (ten(Zadania[i]))
            return static_cast<int>(i);
    return -1;
}

// The main window waits while the editor is open. The editor belongs to it
// but is a window of its own: it is not disabled with it, and gets back the
// focus that disabling took from it.
static void WylaczNaCzasEdycji(TMainForm* okno)
{
    ZapamietajFokus(okno);
    okno->setEnabled(false);
    InputForm->setEnabled(true);
    if (InputForm->isActiveWindow())
        InputForm->FormActivate();
}

// Hands task k to the editor; the task stays out of Zadania until the editor
// saves or discards.
static void OtworzEdycje(TMainForm* okno, int k)
{
    if (k < 0 || static_cast<std::size_t>(k) >= Zadania.size())
        throw BladProgramu("List index out of bounds (" + std::to_string(k) + ")");
    InputForm->show();
    InputForm->FormaEdytujZadanie(k);
    okno->ZamrozSiatki();
    UsunZadanie(k);
    ZbierzOczekujace();
    WylaczNaCzasEdycji(okno);
}

void TMainForm::SpeedButton3Click()
{
    InputForm->show();
    InputForm->CzyszczenieFormy();
    WylaczNaCzasEdycji(this);
}

void TMainForm::SpeedButton4Click()
{
    int k = WybraneZadanie(this);
    if (k < 0 || static_cast<std::size_t>(k) >= Zadania.size())
        return;
    const Zadanie zadanie = Zadania[k];
    const QString pytanie = QStringLiteral("Czy na pewno chcesz usunąć zadanie \"") +
                            QString::fromStdString(zadanie.Temat) + QStringLiteral("\" ?");
    // A reminder firing while the question is open could move tasks and
    // leave k naming another one; reminders wait for the answer.
    const bool przypomnienia = MainTimer->isActive();
    MainTimer->stop();
    const bool tak = Dialogi::Pytanie(this, pytanie);
    if (przypomnienia)
        MainTimer->start();
    if (!tak)
        return;
    k = TenSamPoPytaniu(zadanie, k);
    if (k < 0)
        return;
    UsunZadanie(k);
    ZbierzOczekujace();
    WyswietlDane();
    ZapiszDane();
}

void TMainForm::SpeedButton5Click()
{
    const int k = WybraneZadanie(this);
    if (k < 0)
        return;
    OtworzEdycje(this, k);
}

void TMainForm::MFTWszystkieDblClick()
{
    SpeedButton5Click();
}

void TMainForm::MFTOkresoweDblClick()
{
    SpeedButton5Click();
}

void TMainForm::MFTArchiwumDblClick()
{
    SpeedButton5Click();
}

void TMainForm::DEdytujZadanie(QObject* Sender)
{
    const int r = PodajNumerD(Sender->objectName());
    if (r < 0 || r >= IndeksyDzisiejszych.size())
        return;
    OtworzEdycje(this, IndeksyDzisiejszych[r].toInt());
}

void TMainForm::SpeedButton1Click()
{
    QString tekst;
    if (!Dialogi::WprowadzTekst(this, QString::fromUtf8(WersjaProgramu::Tytul), QStringLiteral("Podaj nazwę notatki:"),
                                tekst) ||
        tekst.isEmpty())
        return;
    Notatki.push_back(tekst.toStdString());
    WyswietlDane();
    ZapiszDane();
}

void TMainForm::SpeedButton2Click()
{
    // The row is read before asking: a rebuild while the question is
    // open (a reminder, the change of date) selects the first row. Another
    // program's change may move the note: it is found again by its text.
    int r = ui->MFTNotatki->currentIndex().row();
    if (r < 0 || static_cast<std::size_t>(r) >= Notatki.size())
        r = -1;
    const std::string notatka = r >= 0 ? Notatki[static_cast<std::size_t>(r)] : std::string();
    if (!Dialogi::Pytanie(this, QStringLiteral("Czy na pewno chcesz usunąć tą notatkę?")))
        return;
    if (r < 0)
        return;
    if (static_cast<std::size_t>(r) >= Notatki.size() || Notatki[static_cast<std::size_t>(r)] != notatka) {
        const auto i = std::find(Notatki.begin(), Notatki.end(), notatka);
        if (i == Notatki.end())
            return;
        r = static_cast<int>(i - Notatki.begin());
    }
    Notatki.erase(Notatki.begin() + r);
    WyswietlDane();
    ZapiszDane();
}

void TMainForm::SpeedButton7Click()
{
    ui->MFPKalendarz->setVisible(ui->MFPKalendarz->isHidden());
    const CzesciDaty dzis = Rozloz(Teraz());
    QCalendarWidget* k = Kalendarz();
    k->setSelectedDate(QDate(dzis.rok, dzis.miesiac, dzis.dzien));
    k->setCurrentPage(dzis.rok, dzis.miesiac);
}

void TMainForm::Label13Click()
{
    OtworzAdres(QStringLiteral(KALMIRO_WWW));
}
