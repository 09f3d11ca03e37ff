// SPDX-License-Identifier: GPL-3.0-or-later
// The task store: its globals, the list kept in date order, archive clearing and the waiting list.
#include "EngineUnit.h"

#include <algorithm>

std::vector<Zadanie> Zadania;
std::vector<std::string> Oczekujace;
std::vector<std::string> Notatki;

std::string Beep;
bool Czysc = true;
bool Aktualizacja = true;

std::string PlikDanych;
std::int32_t OstatniIndeks = 0;
std::int32_t IndeksPrzypomnienia = 0;

std::string FolderProgramu;
bool ZapisWstrzymany = false;
std::function<void()> PrzekazDoKonwertera;
std::function<void()> PoZapisieDanych;
const Zadanie* ZadanieWEdycji = nullptr;

bool JestZadanie(int indeks)
{
    return indeks >= 0 && static_cast<std::size_t>(indeks) < Zadania.size();
}

void DodajZadanie(const std::string& Temat, TDateTime Czas, const std::string& Tresc, const std::string& Okresowosc,
                  bool Pokazane, const std::string& Uid)
{
    // Linear on purpose: a hand-edited file may hold an unsorted list, and the
    // place must be the first task not earlier than the new one all the same.
    std::size_t miejsce = 0;
    while (miejsce < Zadania.size() && PorownajMs(Zadania[miejsce].Czas, Czas) < 0)
        ++miejsce;
    Zadania.insert(Zadania.begin() + static_cast<std::ptrdiff_t>(miejsce),
                   Zadanie{Temat, Czas, Tresc, Okresowosc, Pokazane, Uid});
    OstatniIndeks = static_cast<std::int32_t>(miejsce);
}

void UsunZadanie(int indeks)
{
    if (!JestZadanie(indeks))
        return;
    Zadania.erase(Zadania.begin() + indeks);
}

void PrzesunZadanie(int k)
{
    if (!JestZadanie(k))
        return;
    const int ostatni = static_cast<int>(Zadania.size()) - 1;
    const auto czas = [](int j) { return Zadania[static_cast<std::size_t>(j)].Czas; };
    bool doPrzodu;
    if (k == ostatni)
        doPrzodu = true;
    else if (k == 0)
        doPrzodu = false;
    else
        doPrzodu = PorownajMs(czas(k + 1), czas(k)) > 0;

    if (doPrzodu) {
        while (k > 0 && PorownajMs(czas(k), czas(k - 1)) < 0) {
            std::swap(Zadania[static_cast<std::size_t>(k)], Zadania[static_cast<std::size_t>(k - 1)]);
            --k;
        }
    } else {
        while (k < ostatni && PorownajMs(czas(k), czas(k + 1)) > 0) {
            std::swap(Zadania[static_cast<std::size_t>(k)], Zadania[static_cast<std::size_t>(k + 1)]);
            ++k;
        }
    }
}

void CzyscArchiwum(bool tydzien)
{
    const TDateTime prog = tydzien ? DodajDni(Teraz(), -7) : Teraz();
    // Only past one-off tasks go. A recurring task is never deleted: clearing
    // leaves it to the scheduler, and the prune at start moves one that fell a
    // week behind on to its first occurrence after the threshold.
    std::vector<Zadanie> zostaja;
    std::vector<Zadanie> przesuniete;
    zostaja.reserve(Zadania.size());
    for (Zadanie& z : Zadania) {
        if (PorownajMs(z.Czas, prog) > 0 || (!z.Okresowosc.empty() && !tydzien)) {
            zostaja.push_back(std::move(z));
        } else if (!z.Okresowosc.empty()) {
            PrzesunZaProg(z.Okresowosc, z.Czas, prog);
            z.Pokazane = false;
            przesuniete.push_back(std::move(z));
        }
    }
    if (przesuniete.empty()) {
        Zadania = std::move(zostaja);
        return;
    }
    std::stable_sort(przesuniete.begin(), przesuniete.end(),
                     [](const Zadanie& a, const Zadanie& b) { return PorownajMs(a.Czas, b.Czas) < 0; });
    // Each moved task goes in front of the tasks with its own time, as DodajZadanie places it.
    Zadania.clear();
    Zadania.reserve(zostaja.size() + przesuniete.size());
    std::size_t j = 0;
    for (Zadanie& z : zostaja) {
        while (j < przesuniete.size() && PorownajMs(z.Czas, przesuniete[j].Czas) >= 0)
            Zadania.push_back(std::move(przesuniete[j++]));
        Zadania.push_back(std::move(z));
    }
    while (j < przesuniete.size())
        Zadania.push_back(std::move(przesuniete[j++]));
}

void ZbierzOczekujace()
{
    Oczekujace.clear();
    const TDateTime teraz = Teraz();
    for (std::size_t i = 0; i < Zadania.size(); ++i) {
        const Zadanie& z = Zadania[i];
        if (!z.Pokazane && PorownajDni(z.Czas, teraz) <= 0)
            Oczekujace.push_back(std::to_string(i));
    }
}
