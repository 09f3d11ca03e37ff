// SPDX-License-Identifier: GPL-3.0-or-later
// Helpers of the editor and command tests: controls by name, opening a task
// for editing as the user does, and what the data file holds.
#pragma once

#include "gui_fixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimeEdit>

template <class T = QWidget>
T* W(const QString& nazwa, QObject* okno = nullptr)
{
    T* w = (okno ? okno : MainForm)->findChild<T*>(nazwa);
    if (!w)
        qFatal("no control %s", qPrintable(nazwa));
    return w;
}

template <class T = QWidget>
T* E(const QString& nazwa)
{
    return W<T>(nazwa, InputForm);
}

inline QString Q(const std::string& s)
{
    return QString::fromStdString(s);
}

inline const char* const SiatkiZakladek[] = {"MFTWszystkie", "MFTOkresowe", "MFTArchiwum"};

// Selects task k's row on its management page and runs the edit command.
inline bool OtworzDoEdycji(int k)
{
    MainForm->MFSpeed2Click();
    for (int t = 0; t < 3; ++t) {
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

// The recurrence choices as the user sets them: wybor 0 clears the box,
// 1 quick (row `szybki`), 2 detailed (`ilosc`, `jednostka`), 3 weekdays
// (`dni`, the digits of the days to tick).
inline void UstawWybor(int wybor, int szybki = 0, const QString& ilosc = {}, int jednostka = 0,
                       const QString& dni = {})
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
    if (wybor == 3)
        for (const QChar d : dni)
            E<QCheckBox>(QStringLiteral("IFDay") + d)->setChecked(true);
}

inline void Zapisz()
{
    E<QPushButton>("IFZapiszZamknij")->click();
}

inline void Odrzuc()
{
    E<QPushButton>("IFOdrzuc")->click();
}

// The tasks and notes dane.dat holds now, read as the next start reads them.
struct StanPliku {
    std::vector<Zadanie> zadania;
    std::vector<std::string> notatki;
};

inline StanPliku CzytajStanPliku()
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

inline QStringList Tematy(const std::vector<Zadanie>& zadania)
{
    QStringList t;
    for (const auto& z : zadania)
        t << Q(z.Temat);
    return t;
}

inline bool TakieSame(const Zadanie& a, const Zadanie& b)
{
    return a.Temat == b.Temat && PorownajMs(a.Czas, b.Czas) == 0 && a.Tresc == b.Tresc &&
           a.Okresowosc == b.Okresowosc && a.Pokazane == b.Pokazane;
}
