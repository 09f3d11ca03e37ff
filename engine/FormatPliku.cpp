// SPDX-License-Identifier: GPL-3.0-or-later
// The data file's rules for numbers, flags and numbered names, shared by its writer and readers.
#include "FormatPliku.h"

#include <algorithm>
#include <charconv>
#include <system_error>

// Turns the data file's text into integers, flags and task or note numbers, and builds the
// numbered names. NaLiczbe is the base: LiczbaLub and FlagaLub swap its failure for a default,
// while NaBoolean tries wider forms and then throws. IloscZadan and FormatyPliku apply these rules
// to MAIN, falling back to DomyslnaIlosc and to the global Formaty. BrakCzasu and BrakFlagi get
// their texts by running the real conversions on an empty value, so the wording lives in one
// place.
std::string_view Przytnij(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

// On failure wynik is left untouched. The sign comes before the base prefix, so "-$10" gives -16;
// a sign or prefix with no digits after it fails.
bool NaLiczbe(std::string_view s, std::int32_t& wynik)
{
    s = Przytnij(s);
    bool minus = false;
    if (!s.empty() && (s.front() == '-' || s.front() == '+')) {
        minus = s.front() == '-';
        s.remove_prefix(1);
    }
    int podstawa = 10;
    if (!s.empty() && s.front() == '$') {
        podstawa = 16;
        s.remove_prefix(1);
    } else if (s.size() > 1 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
        podstawa = 16;
        s.remove_prefix(2);
    }
    if (s.empty())
        return false;
    long long v = 0;
    for (char c : s) {
        int cyfra;
        if (c >= '0' && c <= '9')
            cyfra = c - '0';
        else if (podstawa == 16 && c >= 'a' && c <= 'f')
            cyfra = c - 'a' + 10;
        else if (podstawa == 16 && c >= 'A' && c <= 'F')
            cyfra = c - 'A' + 10;
        else
            return false;
        v = v * podstawa + cyfra;
        // Checked after each digit so that v cannot overflow on a long text. The limit is one
        // above the largest int32 because the sign is not applied yet: "-2147483648" must pass.
        if (v > 2147483648LL)
            return false;
    }
    if (minus)
        v = -v;
    // Catches the one value the loop lets through too far, 2147483648 without a minus.
    if (v > 2147483647LL)
        return false;
    wynik = static_cast<std::int32_t>(v);
    return true;
}

std::int32_t LiczbaLub(std::string_view s, std::int32_t domyslna)
{
    std::int32_t v;
    return NaLiczbe(s, v) ? v : domyslna;
}

namespace {

// A decimal number with an optional fraction (after "." or ",") and
// exponent: whether it is one, and whether it is not 0. Only that is asked
// of it, so nothing is converted and no locale comes into it.
bool NaLiczbeDziesietna(std::string_view t, bool& niezero)
{
    std::size_t p = 0;
    if (p < t.size() && (t[p] == '-' || t[p] == '+'))
        ++p;
    int cyfr = 0;
    niezero = false;
    auto cyfry = [&] {
        while (p < t.size() && t[p] >= '0' && t[p] <= '9') {
            // Exponent digits never reach this, so "0e5" counts as 0 and "0,50" as not 0.
            niezero = niezero || t[p] != '0';
            ++cyfr;
            ++p;
        }
    };
    cyfry();
    if (p < t.size() && (t[p] == '.' || t[p] == ','))
        ++p, cyfry();
    // Digits on either side of the separator are enough: "5," and ",5" pass, "," alone does not.
    if (cyfr == 0)
        return false;
    if (p < t.size() && (t[p] == 'e' || t[p] == 'E')) {
        ++p;
        if (p < t.size() && (t[p] == '-' || t[p] == '+'))
            ++p;
        const std::size_t od = p;
        while (p < t.size() && t[p] >= '0' && t[p] <= '9')
            ++p;
        if (p == od)
            return false;
    }
    return p == t.size();
}

// The message a failed conversion gives, word for word.
template <class F>
std::string Komunikat(F f)
{
    try {
        f();
    } catch (const BladProgramu& e) {
        return e.what();
    }
    return std::string();
}

}  // namespace

bool NaBoolean(const std::string& s)
{
    std::int32_t v;
    if (NaLiczbe(s, v))
        return v != 0;
    const std::string_view t = Przytnij(s);
    // Reached by fractions and by integers beyond 32 bits, such as "3000000000", which NaLiczbe
    // refuses.
    if (bool niezero; NaLiczbeDziesietna(t, niezero))
        return niezero;
    if (RowneBezWielkosci(t, "true"))
        return true;
    if (RowneBezWielkosci(t, "false"))
        return false;
    throw BladProgramu("'" + s + "' is not a valid boolean value");
}

bool FlagaLub(bool jest, std::string_view wartosc, bool domyslna)
{
    std::int32_t v;
    if (!jest || !NaLiczbe(wartosc, v))
        return domyslna;
    return v != 0;
}

std::int32_t NumerPoPrzedrostku(std::string_view nazwa, std::string_view przedrostek)
{
    const std::size_t d = przedrostek.size();
    if (nazwa.size() <= d || !RowneBezWielkosci(nazwa.substr(0, d), przedrostek))
        return -1;
    const std::string_view liczba = nazwa.substr(d);
    // One number must have one name: "Zadanie0" gives 0, but "Zadanie05" gives -1 and cannot pass
    // for task 5.
    if (liczba.size() > 1 && liczba[0] == '0')
        return -1;
    std::int32_t k = -1;
    const auto r = std::from_chars(liczba.data(), liczba.data() + liczba.size(), k);
    // from_chars stops quietly at the first character it cannot use, so the end pointer is what
    // rejects "5a"; ec rejects no digits and overflow.
    if (r.ec != std::errc() || r.ptr != liczba.data() + liczba.size() || k < 0)
        return -1;
    return k;
}

// The view points into bufor, with no terminating zero, and lasts only as long as bufor does.
// Twenty characters hold any long long, its minus included.
std::string_view NazwaZNumerem(char* bufor, std::string_view przedrostek, long long k)
{
    std::copy(przedrostek.begin(), przedrostek.end(), bufor);
    const auto r = std::to_chars(bufor + przedrostek.size(), bufor + przedrostek.size() + 20, k);
    return std::string_view(bufor, static_cast<std::size_t>(r.ptr - bufor));
}

std::int32_t IloscZadan(const TekstPliku& plik)
{
    std::string wartosc;
    std::int32_t n = DomyslnaIlosc;
    // Lower numbers are raised to -1, so "-7" means no tasks too.
    if (plik.Wartosc(plik.Ini().Sekcja(SekcjaMain), KluczIlosci, wartosc))
        n = std::max(LiczbaLub(wartosc, DomyslnaIlosc), DomyslnaIlosc);
    return n;
}

FormatyRegionalne FormatyPliku(const TekstPliku& plik, bool& pewna)
{
    FormatyRegionalne f = Formaty;
    std::string znacznik;
    // FormatyZWzoru changes f only when it succeeds, so a mark it cannot read leaves the settings'
    // forms and pewna false. After "UTF-8;" is cut, "31.12.2009 23:58:59" gives day, month, year
    // with "." and ":".
    pewna = plik.Tryb() == TrybWartosci::Wlasne && plik.Wartosc(plik.Ini().Sekcja(SekcjaMain), KluczWlasny, znacznik) &&
            FormatyZWzoru(std::string_view(znacznik).substr(ZnacznikWlasny.size()), f);
    return f;
}

const std::string& BrakCzasu()
{
    // Built on the first call and kept, so the returned reference stays valid.
    static const std::string k = Komunikat([] { ParsujDateCzas(std::string()); });
    return k;
}

const std::string& BrakFlagi()
{
    static const std::string k = Komunikat([] { NaBoolean(std::string()); });
    return k;
}
