// SPDX-License-Identifier: GPL-3.0-or-later
// Helpers of the editor and command tests.
#include "edytor_pomoc.h"

// Drives the task editor through its widgets as a user would, and reads back what was saved. A
// test opens a task with OtworzDoEdycji, sets its recurrence with UstawWybor, then clicks through
// Zapisz or Odrzuc. CzytajStanPliku loads the data file with the program's own reader, which fills
// the globals, so it saves six of them first and puts them back after.
bool OtworzDoEdycji(int k)
{
    MainForm->MFSpeed2Click();
    for (int t = 0; t < 3; ++t) {
        // The place of k in a page's index list is also its row in that page's grid.
        const qsizetype r = IndeksyZakladek[t].indexOf(QString::number(k));
        if (r < 0)
            continue;
        W<QTabWidget>("MFPageControl")->setCurrentIndex(t);
        auto* siatka = W<QTableView>(SiatkiZakladek[t]);
        siatka->setCurrentIndex(siatka->model()->index(int(r), 0));
        MainForm->SpeedButton5Click();
        return InputForm->isVisible();
    }
    return false;
}

void UstawWybor(int wybor, int szybki, const QString& ilosc, int jednostka, const QString& dni)
{
    auto* okr = E<QCheckBox>("IFCheckOkr");
    if (wybor == 0) {
        okr->setChecked(false);
        return;
    }
    okr->setChecked(true);
    E<QRadioButton>(QString("IFChoice%1").arg(wybor))->setChecked(true);
    if (wybor == 1)
        E<QComboBox>("IFComboBox")->setCurrentIndex(szybki);
    if (wybor == 2) {
        E<QLineEdit>("IFSpin")->setText(ilosc);
        E<QComboBox>("IFSpinCombo")->setCurrentIndex(jednostka);
    }
    // Boxes are ticked here but not cleared, so days ticked earlier stay ticked.
    if (wybor == 3)
        for (const QChar d : dni)
            E<QCheckBox>(QStringLiteral("IFDay") + d)->setChecked(true);
}

void Zapisz()
{
    E<QPushButton>("IFZapiszZamknij")->click();
}

void Odrzuc()
{
    E<QPushButton>("IFOdrzuc")->click();
}

StanPliku CzytajStanPliku()
{
    const auto zadania = Zadania;
    const auto notatki = Notatki;
    const auto beep = Beep;
    const bool czysc = Czysc, aktualizacja = Aktualizacja;
    const auto ostatni = OstatniIndeks;
    StanPliku s;
    WczytajDane();
    s.zadania = Zadania;
    s.notatki = Notatki;
    Zadania = zadania;
    Notatki = notatki;
    Beep = beep;
    Czysc = czysc;
    Aktualizacja = aktualizacja;
    OstatniIndeks = ostatni;
    return s;
}

QStringList Tematy(const std::vector<Zadanie>& zadania)
{
    QStringList t;
    for (const auto& z : zadania)
        t << Q(z.Temat);
    return t;
}

bool TakieSame(const Zadanie& a, const Zadanie& b)
{
    // PorownajMs takes times less than a millisecond apart as equal, so double rounding makes no
    // difference.
    return a.Temat == b.Temat && PorownajMs(a.Czas, b.Czas) == 0 && a.Tresc == b.Tresc &&
           a.Okresowosc == b.Okresowosc && a.Pokazane == b.Pokazane;
}
