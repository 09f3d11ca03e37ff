// SPDX-License-Identifier: GPL-3.0-or-later
// The recurrence rules: their grammar, their steps and their descriptions.
#include "EngineUnit.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <utility>

namespace {

struct Czesci {
    char rodzaj = 0;
    std::string ilosc;    // everything from the second character up to the first "P"
    std::string licznik;  // everything behind the first "P"
    std::string przed;    // everything before the first "P"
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

const char* const NazwyDniTygodnia[8] = {"",         "Poniedziałek", "Wtorek", "Środa",
                                         "Czwartek", "Piątek",       "Sobota", "Niedziela"};

void dniWybrane(const std::string& ilosc, bool (&wybrane)[8])
{
    std::fill(std::begin(wybrane), std::end(wybrane), false);
    for (char ch : ilosc)
        wybrane[ch - '0'] = true;
}

// A rule read once, for stepping it many times.
struct Krok {
    char rodzaj = 0;  // 0: a rule that does not step
    int n = 0;        // days or months; for "E" the number of chosen weekdays
    bool wybrane[8] = {};
};

Krok przygotuj(const std::string& regula)
{
    Krok k;
    if (regula.empty() || !RegulaPoprawna(regula))
        return k;
    const Czesci c = rozbierz(regula);
    k.rodzaj = c.rodzaj;
    if (k.rodzaj == 'E') {
        dniWybrane(c.ilosc, k.wybrane);
        k.n = static_cast<int>(std::count(std::begin(k.wybrane), std::end(k.wybrane), true));
    } else {
        k.n = wartosc(c.ilosc);
    }
    return k;
}

TDateTime krok(const Krok& k, TDateTime a, int kierunek)
{
    switch (k.rodzaj) {
    case 'D':
        return WKalendarzu(DodajDni(a, static_cast<double>(k.n) * kierunek));
    case 'M':
        return DodajMiesiace(a, k.n * kierunek);
    case 'E': {
        TDateTime w = a;
        // A valid rule names at least one day, so a week's walk always ends.
        for (int i = 0; i < 7; ++i) {
            w = DodajDni(w, kierunek);
            if (k.wybrane[DzienTygodnia(w)])
                break;
        }
        return WKalendarzu(w);
    }
    }
    return a;
}

TDateTime krok(const std::string& regula, TDateTime a, int kierunek)
{
    return krok(przygotuj(regula), a, kierunek);
}

int nwd(int a, int b)
{
    while (b != 0)
        a = std::exchange(b, a % b);
    return a;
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
    if (!JestZadanie(indeks))
        return 0;
    const Zadanie& z = Zadania[static_cast<std::size_t>(indeks)];
    return NastepnaDataReguly(z.Okresowosc, z.Czas);
}

TDateTime PoprzedniaData(int indeks)
{
    if (!JestZadanie(indeks))
        return 0;
    const Zadanie& z = Zadania[static_cast<std::size_t>(indeks)];
    return PoprzedniaDataReguly(z.Okresowosc, z.Czas);
}

void NastepnyTermin(int indeks)
{
    if (!JestZadanie(indeks))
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

std::string RegulaPoKrokach(const std::string& regula, long long krokow)
{
    if (krokow <= 0)
        return regula;
    const long long licznik = std::min<long long>(PodajLicznik(regula) + krokow, INT_MAX);
    return regula.substr(0, regula.find('P')) + "P" + std::to_string(licznik);
}

long long PrzesunZaProg(std::string& regula, TDateTime& czas, TDateTime prog)
{
    const Krok k = przygotuj(regula);
    long long krokow = 0;
    // One ordinary step; false where the calendar ends (or the rule cannot step).
    const auto jeden = [&] {
        const TDateTime nastepna = krok(k, czas, 1);
        if (PorownajMs(nastepna, czas) <= 0)
            return false;
        czas = nastepna;
        ++krokow;
        return true;
    };
    const auto przed = [&] { return PorownajMs(czas, prog) <= 0; };
    if (k.rodzaj != 0 && przed()) {
        // Whole days from here to the threshold; the jump stops two steps
        // short of it, so every occurrence it passes lies on an earlier day
        // than the threshold and stepping would have passed it too.
        const TDateTime doDnia = std::trunc(std::min(prog, NajpozniejszaData()));
        const auto dni = [&] { return doDnia - std::trunc(czas); };
        switch (k.rodzaj) {
        case 'D': {
            const long long skok = static_cast<long long>(std::floor(dni() / k.n)) - 2;
            if (skok > 0) {
                czas = DodajDni(czas, static_cast<double>(skok) * k.n);
                krokow += skok;
            }
            break;
        }
        case 'E': {
            // From a chosen weekday a whole week holds each chosen day once
            // and ends on the same weekday again.
            if (!k.wybrane[DzienTygodnia(czas)])
                jeden();
            const long long tygodni = static_cast<long long>(std::floor(dni() / 7)) - 2;
            if (tygodni > 0 && przed()) {
                czas = DodajDni(czas, 7.0 * static_cast<double>(tygodni));
                krokow += tygodni * k.n;
            }
            break;
        }
        case 'M': {
            // A step cuts the day to the month's length and the cut stays, so
            // steps go one by one until no month still ahead can cut it: every
            // month of the cycle seen and a day of 28 or less, or no February
            // in the cycle. Only a run of leap Februaries keeps it longer.
            const int okres = 12 / nwd(k.n % 12 == 0 ? 12 : k.n % 12, 12);
            const int m0 = Rozloz(czas).miesiac;
            bool luty = false;
            for (int j = 1; j <= okres; ++j)
                luty = luty || (m0 - 1 + static_cast<long long>(j) * k.n) % 12 == 1;
            for (int j = 0; przed(); ++j) {
                const int dzien = Rozloz(czas).dzien;
                if (dzien <= 28 || (j >= okres && !luty))
                    break;
                if (!jeden())
                    break;
            }
            if (!przed())
                break;
            const CzesciDaty a = Rozloz(czas);
            const CzesciDaty p = Rozloz(doDnia);
            const long long miesiecy = (p.rok * 12LL + p.miesiac) - (a.rok * 12LL + a.miesiac);
            const long long skok = miesiecy / k.n - 2;
            if (skok > 0) {
                czas = DodajMiesiace(czas, static_cast<int>(skok * k.n));
                krokow += skok;
            }
            break;
        }
        }
    }
    while (przed() && jeden()) {}
    regula = RegulaPoKrokach(regula, krokow);
    return krokow;
}

CzesciReguly RozbierzRegule(const std::string& regula)
{
    const Czesci c = rozbierz(regula);
    return {c.rodzaj, c.ilosc, PodajLicznik(regula)};
}

std::string ZlozRegule(const CzesciReguly& czesci)
{
    std::string regula = czesci.rodzaj + czesci.ilosc + "P" + std::to_string(czesci.licznik);
    return RegulaPoprawna(regula) ? regula : std::string();
}

TDateTime PierwszyTerminReguly(const std::string& regula, TDateTime a)
{
    const Krok k = przygotuj(regula);
    if (k.rodzaj != 'E')
        return a;
    // A valid rule names at least one day, so six days on at most; counted,
    // since past the calendar's end every day reads as the same weekday.
    for (int i = 0; i < 7 && !k.wybrane[DzienTygodnia(a)]; ++i)
        a = DodajDni(a, 1);
    return a;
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
        {"co 1 dni", "codziennie"},      {"co 7 dni", "co tydzień"},   {"co 1 miesiące", "co miesiąc"},
        {"co 3 miesiące", "co kwartał"}, {"co 12 miesiące", "co rok"},
    };
    for (const auto& [z, na] : zamiany)
        if (opis == z)
            return na;
    return opis;
}

std::string OpisOkresowosci(int indeks)
{
    if (!JestZadanie(indeks))
        return {};
    return OpisReguly(Zadania[static_cast<std::size_t>(indeks)].Okresowosc);
}
