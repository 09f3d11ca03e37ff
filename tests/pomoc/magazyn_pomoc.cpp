// SPDX-License-Identifier: GPL-3.0-or-later
// A clean task store and tasks for tests.
#include "magazyn_pomoc.h"

#include "ZmianyZZewnatrz.h"

// Resets the global task store and builds tasks and data file text for tests. TekstDanych joins
// the text by hand from its arguments, leaving the globals Zadania and Notatki alone and escaping
// nothing.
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

std::string TekstDanych(const std::vector<Zadanie>& zadania, const std::vector<std::string>& notatki, bool czysc)
{
    const FormatyRegionalne f = FormatyStale();
    // Every part of this sample differs, so its text in the mark shows the order of the parts.
    const TDateTime wzor = KodujDate(2009, 12, 31) + KodujCzas(23, 58, 59);
    // Ilosc is the last index, not the count: two tasks give 1, none gives -1. The signed cast
    // comes before the subtraction because an unsigned 0 - 1 would wrap round.
    std::string t = "[MAIN]\r\nWersja=2,0\r\nIlosc=" + std::to_string(static_cast<long long>(zadania.size()) - 1) +
                    "\r\nBeep=\r\nCzysc=" + (czysc ? "1" : "0") + "\r\nAktualizacja=1\r\nKalmiro=UTF-8;" +
                    FormatujDomyslnie(wzor, f) + "\r\n";
    for (std::size_t i = 0; i < zadania.size(); ++i) {
        const Zadanie& z = zadania[i];
        // A true Pokazane is written as -1, unlike Czysc, which uses 1.
        t += "[Zadanie" + std::to_string(i) + "]\r\nTemat=" + z.Temat + "\r\nCzas=" + FormatujDomyslnie(z.Czas, f) +
             "\r\nTresc=" + z.Tresc + "\r\nOkresowosc=" + z.Okresowosc + "\r\nPokazane=" + (z.Pokazane ? "-1" : "0") +
             "\r\n";
    }
    t += "[Notatki]\r\nIlosc=" + std::to_string(static_cast<long long>(notatki.size()) - 1) + "\r\n";
    for (std::size_t i = 0; i < notatki.size(); ++i)
        t += "Notatka" + std::to_string(i) + "=" + notatki[i] + "\r\n";
    return t;
}
