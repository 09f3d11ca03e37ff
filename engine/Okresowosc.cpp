#include "EngineUnit.h"

#include <algorithm>
#include <climits>

namespace {

struct Czesci {
    char rodzaj = 0;
    std::string ilosc;   // everything from the second character up to the first "P"
    std::string licznik; // everything behind the first "P"
    std::string przed;   // everything before the first "P"
};

Czesci rozbierz(const std::string& r)
{
    Czesci c;
    if (r.empty())
        return c;
    c.rodzaj = r[0];
    const std::size_t p = r.find('P');
    c.przed = r.substr(0, p);
    c.ilosc = p == std::string::npos ? r.substr(1) : (p == 0 ? std::string() : r.substr(1, p - 1));
    if (p != std::string::npos)
        c.licznik = r.substr(p + 1);
    return c;
}

bool cyfry(const std::string& s)
{
    return std::all_of(s.begin(), s.end(), [](char ch) { return ch >= '0' && ch <= '9'; });
}

// Decimal value, held at INT_MAX rather than overflowing.
int wartosc(const std::string& s)
{
    long long v = 0;
    for (char ch : s) {
        v = v * 10 + (ch - '0');
        if (v > INT_MAX)
            return INT_MAX;
    }
    return static_cast<int>(v);
}

const char* const NazwyDniTygodnia[8] = {"",        "Poniedziałek", "Wtorek", "Środa",
                                           "Czwartek", "Piątek",       "Sobota", "Niedziela"};

void dniWybrane(const std::string& ilosc, bool (&wybrane)[8])
{
    std::fill(std::begin(wybrane), std::end(wybrane), false);
    for (char ch : ilosc)
        wybrane[ch - '0'] = true;
}

TDateTime wZakresie(TDateTime a)
{
    return std::clamp(a, NajwczesniejszaData(), NajpozniejszaData());
}

TDateTime krok(const std::string& regula, TDateTime a, int kierunek)
{
    if (regula.empty() || !RegulaPoprawna(regula))
        return a;
    const Czesci c = rozbierz(regula);
    const int n = wartosc(c.ilosc);
    switch (c.rodzaj) {
    case 'D':
        return wZakresie(DodajDni(a, static_cast<double>(n) * kierunek));
    case 'M':
        return DodajMiesiace(a, n * kierunek);
    case 'E': {
        bool wybrane[8];
        dniWybrane(c.ilosc, wybrane);
        TDateTime w = a;
        // A valid rule names at least one day, so a week's walk always ends.
        for (int i = 0; i < 7; ++i) {
            w = DodajDni(w, kierunek);
            if (wybrane[DzienTygodnia(w)])
                break;
        }
        return wZakresie(w);
    }
    }
    return a;
}

bool wLiscie(int indeks)
{
    return indeks >= 0 && static_cast<std::size_t>(indeks) < Zadania.size();
}

}  // namespace

bool RegulaPoprawna(const std::string& regula)
{
    if (regula.empty())
        return true;
    const Czesci c = rozbierz(regula);
    if (c.ilosc.empty() || !cyfry(c.ilosc) || !cyfry(c.licznik))
        return false;
    switch (c.rodzaj) {
    case 'D':
    case 'M':
        return c.ilosc.size() <= 9 && wartosc(c.ilosc) >= 1;
    case 'E':
        return std::all_of(c.ilosc.begin(), c.ilosc.end(), [](char ch) { return ch >= '1' && ch <= '7'; });
    default:
        return false;
    }
}

int PodajLicznik(const std::string& regula)
{
    const std::size_t p = regula.find('P');
    if (p == std::string::npos)
        return 0;
    const std::string licznik = regula.substr(p + 1);
    if (licznik.empty() || !cyfry(licznik))
        return 0;
    return wartosc(licznik);
}

TDateTime NastepnaDataReguly(const std::string& regula, TDateTime a)
{
    return krok(regula, a, 1);
}

TDateTime PoprzedniaDataReguly(const std::string& regula, TDateTime a)
{
    return krok(regula, a, -1);
}

TDateTime NastepnaData(int indeks)
{
    if (!wLiscie(indeks))
        return 0;
    const Zadanie& z = Zadania[static_cast<std::size_t>(indeks)];
    return NastepnaDataReguly(z.Okresowosc, z.Czas);
}

TDateTime PoprzedniaData(int indeks)
{
    if (!wLiscie(indeks))
        return 0;
    const Zadanie& z = Zadania[static_cast<std::size_t>(indeks)];
    return PoprzedniaDataReguly(z.Okresowosc, z.Czas);
}

void NastepnyTermin(int indeks)
{
    if (!wLiscie(indeks))
        return;
    Zadanie& z = Zadania[static_cast<std::size_t>(indeks)];
    z.Czas = NastepnaData(indeks);
    z.Okresowosc = RegulaPoKroku(z.Okresowosc);
}

std::string RegulaPoKroku(const std::string& regula)
{
    const int licznik = PodajLicznik(regula);
    return regula.substr(0, regula.find('P')) + "P" + std::to_string(licznik == INT_MAX ? licznik : licznik + 1);
}

std::string OpisReguly(const std::string& regula)
{
    if (regula.empty())
        return {};
    const Czesci c = rozbierz(regula);
    std::string opis;
    switch (c.rodzaj) {
    case 'E':
        for (char ch : c.ilosc) {
            if (ch < '1' || ch > '7')
                continue;
            if (!opis.empty())
                opis += ", ";
            opis += NazwyDniTygodnia[ch - '0'];
        }
        break;
    case 'D':
        opis = "co " + c.ilosc + " dni";
        break;
    case 'M':
        opis = "co " + c.ilosc + " miesiące";
        break;
    default:
        return {};
    }
    static const std::pair<const char*, const char*> zamiany[] = {
        {"co 1 dni", "codziennie"},           {"co 7 dni", "co tydzień"},
        {"co 1 miesiące", "co miesiąc"},      {"co 3 miesiące", "co kwartał"},
        {"co 12 miesiące", "co rok"},
    };
    for (const auto& [z, na] : zamiany)
        if (opis == z)
            return na;
    return opis;
}

std::string OpisOkresowosci(int indeks)
{
    if (!wLiscie(indeks))
        return {};
    return OpisReguly(Zadania[static_cast<std::size_t>(indeks)].Okresowosc);
}
