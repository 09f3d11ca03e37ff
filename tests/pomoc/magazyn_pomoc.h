// SPDX-License-Identifier: GPL-3.0-or-later
// A clean task store and tasks for tests.
#pragma once

#include "EngineUnit.h"

#include <string>

// Sets the task store, its settings and the date forms as a fresh start
// finds them: no tasks, notes or waiting list, Beep empty, Czysc and
// Aktualizacja on, no data file, indices 0, saving allowed, nothing in the
// editor, the fixed date forms. FolderProgramu and PrzekazDoKonwertera are
// left to the test.
void WyczyscMagazyn();

// A data file as another copy of the program writes it, marked and in the
// fixed date forms (which every start reads by the mark): for plain values,
// without blanks at their ends, quotes or line breaks.
std::string TekstDanych(const std::vector<Zadanie>& zadania, const std::vector<std::string>& notatki = {},
                        bool czysc = true);

Zadanie Zad(const std::string& temat, TDateTime czas, const std::string& okresowosc = {}, bool pokazane = false,
            const std::string& tresc = {});
