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

// A control of the task editor by its name.
template <class T = QWidget>
T* E(const QString& nazwa)
{
    return W<T>(nazwa, InputForm);
}

inline const char* const SiatkiZakladek[] = {"MFTWszystkie", "MFTOkresowe", "MFTArchiwum"};

// Selects task k's row on its management page and runs the edit command.
bool OtworzDoEdycji(int k);

// The recurrence choices as the user sets them: wybor 0 clears the box,
// 1 quick (row `szybki`), 2 detailed (`ilosc`, `jednostka`), 3 weekdays
// (`dni`, the digits of the days to tick).
void UstawWybor(int wybor, int szybki = 0, const QString& ilosc = {}, int jednostka = 0, const QString& dni = {});

void Zapisz();
void Odrzuc();

// The tasks and notes dane.dat holds now, read as the next start reads them.
struct StanPliku {
    std::vector<Zadanie> zadania;
    std::vector<std::string> notatki;
};

StanPliku CzytajStanPliku();

QStringList Tematy(const std::vector<Zadanie>& zadania);

bool TakieSame(const Zadanie& a, const Zadanie& b);
