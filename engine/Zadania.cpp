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
const Zadanie* ZadanieWEdycji = nullptr;

namespace {

bool wLiscie(int indeks)
{
    return indeks >= 0 && static_cast<std::size_t>(indeks) < Zadania.size();
}

}  // namespace

void DodajZadanie(const std::string& Temat, TDateTime Czas, const std::string& Tresc,
                  const std::string& Okresowosc, bool Pokazane)
{
    // Linear on purpose: a hand-edited file may hold an unsorted list, and the
    // place must be the first task not earlier than the new one all the same.
    std::size_t miejsce = 0;
    while (miejsce < Zadania.size() && PorownajMs(Zadania[miejsce].Czas, Czas) < 0)
        ++miejsce;
    Zadania.insert(Zadania.begin() + static_cast<std::ptrdiff_t>(miejsce),
                   Zadanie{Temat, Czas, Tresc, Okresowosc, Pokazane});
    OstatniIndeks = static_cast<std::int32_t>(miejsce);
}

void UsunZadanie(int indeks)
{
    if (!wLiscie(indeks))
        return;
    Zadania.erase(Zadania.begin() + indeks);
}

void PrzesunZadanie(int k)
{
    if (!wLiscie(k))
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
    // One stable pass gives what deleting one at a time and rescanning would.
    std::erase_if(Zadania, [prog](const Zadanie& z) { return PorownajMs(z.Czas, prog) <= 0; });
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
