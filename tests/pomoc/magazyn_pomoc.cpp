// SPDX-License-Identifier: GPL-3.0-or-later
// A clean task store and tasks for tests.
#include "magazyn_pomoc.h"

#include "ZmianyZZewnatrz.h"

void WyczyscMagazyn()
{
    Zadania.clear();
    Oczekujace.clear();
    Notatki.clear();
    Beep.clear();
    Czysc = true;
    Aktualizacja = true;
    PlikDanych.clear();
    OstatniIndeks = 0;
    IndeksPrzypomnienia = 0;
    ZapisWstrzymany = false;
    ZadanieWEdycji = nullptr;
    Formaty = FormatyStale();
    ZapomnijWersje();
}

Zadanie Zad(const std::string& temat, TDateTime czas, const std::string& okresowosc, bool pokazane,
            const std::string& tresc)
{
    Zadanie z;
    z.Temat = temat;
    z.Czas = czas;
    z.Tresc = tresc;
    z.Okresowosc = okresowosc;
    z.Pokazane = pokazane;
    return z;
}
