// SPDX-License-Identifier: GPL-3.0-or-later
// INI text read and written as the Windows private-profile functions do.
#include "Ini.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

// Only A-Z are folded, by adding 32 ('Q', 0x51, gives 0x71). Bytes above ASCII pass unchanged, so
// matching depends neither on the locale nor on the text's encoding.
inline unsigned char Male(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c + 32) : c;
}

// A section's or key's name as the maps hold it; a key's is preceded by
// its section's number, so one map holds the keys of every section.
std::string NazwaWMapie(std::string_view nazwa, int sekcja = -1)
{
    std::string n;
    // The number goes in as sizeof(int) raw bytes, a fixed width, so it cannot run into the name:
    // "Temat" in sections 2 and 3 makes two different map keys. With -1 there is no prefix, the
    // form mapaSekcji_ uses.
    if (sekcja >= 0)
        n.assign(reinterpret_cast<const char*>(&sekcja), sizeof sekcja);
    n.reserve(n.size() + nazwa.size());
    for (unsigned char c : nazwa)
        n += static_cast<char>(Male(c));
    return n;
}

// ^Z ended a file under DOS, and the Windows functions still take it for a blank.
inline bool Odstep(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\x1A';
}

}  // namespace

bool RowneBezWielkosci(std::string_view a, std::string_view b)
{
    // Folding never changes a length, so names of different lengths cannot match.
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (Male(static_cast<unsigned char>(a[i])) != Male(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

LiniaIni RozbierzLinieIni(std::string_view s)
{
    LiniaIni w;
    const std::size_t koniec = s.size();
    std::size_t p = 0;
    while (p < koniec && Odstep(s[p]))
        ++p;
    // A blank line or a comment stays Inna with empty views. Only a ';' that comes first makes a
    // comment; in "a=b;c" it belongs to the value.
    if (p == koniec || s[p] == ';')
        return w;
    if (s[p] == '[') {
        // The name runs to the line's last ']'; a '[' line without one is a
        // key line like any other.
        std::size_t z = koniec;
        // Searching back from the end leaves z just past the last ']': "[a]b] x" gives the name
        // "a]b" and the rest is ignored. With no ']' z stops at p + 1 and the line goes on to the
        // '=' search; "[]" is a section with an empty name.
        while (z > p + 1 && s[z - 1] != ']')
            --z;
        if (z > p + 1) {
            // Blanks inside the brackets are not part of the name.
            std::size_t a = p + 1, e = z - 1;
            while (a < e && Odstep(s[a]))
                ++a;
            while (e > a && Odstep(s[e - 1]))
                --e;
            w.rodzaj = LiniaIni::Sekcja;
            w.nazwa = s.substr(a, e - a);
            return w;
        }
    }
    // The first '=' splits the line, so "a=b=c" is the key "a" with the value "b=c".
    const std::size_t r = s.find('=', p);
    if (r == std::string_view::npos)
        return w;
    std::size_t kk = r;
    while (kk > p && Odstep(s[kk - 1]))
        --kk;
    // A line such as "=x" has no key and stays Inna.
    if (kk == p)
        return w;
    // For "k=" a and e both end at koniec, and the value is an empty view that still points into
    // the line. Parsuj relies on that when it turns the view into an offset.
    std::size_t a = r + 1, e = koniec;
    while (a < e && Odstep(s[a]))
        ++a;
    while (e > a && Odstep(s[e - 1]))
        --e;
    w.rodzaj = LiniaIni::Wpis;
    w.nazwa = s.substr(p, kk - p);
    w.wartosc = s.substr(a, e - a);
    return w;
}

bool WCudzyslowach(std::string_view v)
{
    // The length check keeps a single quote character from counting as both the opening and the
    // closing one.
    return v.size() >= 2 && v.front() == v.back() && (v.front() == '"' || v.front() == '\'');
}

std::string_view BezCudzyslowow(std::string_view v)
{
    return WCudzyslowach(v) ? v.substr(1, v.size() - 2) : v;
}

CzytnikIni::CzytnikIni(std::string tekst) : tekst_(std::move(tekst))
{
    Parsuj();
}

bool CzytnikIni::MaTresc() const
{
    // ^Z counts as a blank through Odstep, so a text of nothing but line ends and a DOS end mark
    // has no content.
    return std::any_of(tekst_.begin(), tekst_.end(),
                       [](char c) { return !Odstep(c) && c != '\n' && c != '\v' && c != '\f'; });
}

std::vector<std::string_view> CzytnikIni::Sekcje() const
{
    // The views point into tekst_ and hold only as long as this reader and its text do.
    std::vector<std::string_view> w;
    w.reserve(sekcje_.size());
    for (const auto& s : sekcje_)
        w.push_back(Widok(s.nazwa));
    return w;
}

void CzytnikIni::Parsuj()
{
    const char* b = tekst_.data();
    const std::size_t n = tekst_.size();
    // A guess of one entry per 24 bytes; it affects only how often the vector grows.
    wpisy_.reserve(n / 24 + 8);
    // Lines that may open a section, counted first: the section list and
    // its map are then made once, not grown and rehashed ten times over.
    {
        // An empty text is fine here: data() ends in a null, so b[0] can be read. The count is
        // only a hint, as an indented '[' is not in it.
        std::size_t ile = b[0] == '[' ? 1 : 0;
        for (const char* x = b; (x = static_cast<const char*>(std::memchr(x, '[', n - std::size_t(x - b)))) != nullptr;
             ++x)
            if (x > b && (x[-1] == '\n' || x[-1] == '\r'))
                ++ile;
        sekcje_.reserve(ile);
        mapaSekcji_.reserve(ile);
    }

    // Keys that come before the first section have nowhere to go and are dropped.
    int biezaca = -1;
    std::size_t i = 0;
    std::size_t lf = 0;  // the next LF at or after i, or n
    bool szukajLf = true;
    while (i < n) {
        // The LF found is kept until i passes it. Otherwise a text of lone CRs would be searched
        // to its far end again for every line.
        if (szukajLf || lf < i) {
            const void* x = std::memchr(b + i, '\n', n - i);
            lf = x ? static_cast<std::size_t>(static_cast<const char*>(x) - b) : n;
            szukajLf = false;
        }
        // A line ends at LF, CR LF or a lone CR.
        std::size_t koniec = lf, nastepna = lf < n ? lf + 1 : n;
        if (const void* cr = std::memchr(b + i, '\r', lf - i)) {
            koniec = static_cast<std::size_t>(static_cast<const char*>(cr) - b);
            // A CR just before the LF takes both; any other CR ends the line alone. In
            // "a=1\rb=2\r\n" the first line ends at 3 and the next starts at 4; the second ends at
            // 7 and the next starts at 9.
            nastepna = koniec + 1 == lf ? nastepna : koniec + 1;
        }

        const LiniaIni l = RozbierzLinieIni(std::string_view(b + i, koniec - i));
        // The views lie inside tekst_, so subtracting b gives offsets. Offsets, unlike pointers,
        // stay right when the reader is copied or moved.
        auto zakres = [b](std::string_view v) {
            return Zakres{static_cast<std::uint32_t>(v.data() - b), static_cast<std::uint32_t>(v.size())};
        };
        if (l.rodzaj == LiniaIni::Sekcja) {
            const Zakres nazwa = zakres(l.nazwa);
            // The number is taken before push_back below, so it equals the index the new section
            // is about to get.
            const auto [miejsce, nowa] =
                mapaSekcji_.try_emplace(NazwaWMapie(l.nazwa), static_cast<std::int32_t>(sekcje_.size()));
            if (!nowa) {
                biezaca = -1;  // a later section of the same name is never read
            } else {
                biezaca = miejsce->second;
                SekcjaIni s;
                s.nazwa = nazwa;
                // Keys of a repeated section are dropped, not merged, so a section's entries lie
                // in one unbroken run from pierwszyWpis, ileWpisow long.
                s.pierwszyWpis = static_cast<std::uint32_t>(wpisy_.size());
                sekcje_.push_back(s);
            }
        } else if (l.rodzaj == LiniaIni::Wpis && biezaca >= 0) {
            Wpis e;
            e.klucz = zakres(l.nazwa);
            e.wartosc = zakres(l.wartosc);
            e.sekcja = static_cast<std::uint32_t>(biezaca);
            // The first key of a name wins.
            if (ZnajdzWpis(biezaca, l.nazwa) < 0) {
                SekcjaIni& s = sekcje_[biezaca];
                wpisy_.push_back(e);
                ++s.ileWpisow;
                // ZnajdzWpis turns to the map as soon as the count passes MaloKluczy, so the 17th
                // key must bring the 16 before it along; from the 18th on, each key is added
                // alone. The entry has to be in wpisy_ first, since DoMapy reads it there.
                if (s.ileWpisow == MaloKluczy + 1) {
                    for (std::uint32_t k = 0; k < s.ileWpisow; ++k)
                        DoMapy(static_cast<std::int32_t>(s.pierwszyWpis + k));
                } else if (s.ileWpisow > MaloKluczy + 1) {
                    DoMapy(static_cast<std::int32_t>(wpisy_.size() - 1));
                }
            }
        }
        i = nastepna;
    }
}

int CzytnikIni::Sekcja(std::string_view nazwa) const
{
    const auto e = mapaSekcji_.find(NazwaWMapie(nazwa));
    return e == mapaSekcji_.end() ? -1 : e->second;
}

void CzytnikIni::DoMapy(std::int32_t wpis)
{
    const Wpis& w = wpisy_[static_cast<std::size_t>(wpis)];
    mapaWpisow_.emplace(NazwaWMapie(Widok(w.klucz), static_cast<int>(w.sekcja)), wpis);
}

// Gives an index into wpisy_, or -1. A negative section counts as a missing key, so the result of
// Sekcja can be passed on unchecked; a number past the last section is not caught here. Parsuj
// calls this too, while the section is still being filled.
std::int32_t CzytnikIni::ZnajdzWpis(int sekcja, std::string_view klucz) const
{
    if (sekcja < 0)
        return -1;
    const SekcjaIni& s = sekcje_[static_cast<std::size_t>(sekcja)];
    if (s.ileWpisow <= MaloKluczy) {
        for (std::uint32_t k = 0; k < s.ileWpisow; ++k)
            if (RowneBezWielkosci(Widok(wpisy_[s.pierwszyWpis + k].klucz), klucz))
                return static_cast<std::int32_t>(s.pierwszyWpis + k);
        return -1;
    }
    const auto e = mapaWpisow_.find(NazwaWMapie(klucz, sekcja));
    return e == mapaWpisow_.end() ? -1 : e->second;
}

// When the key is missing wynik is left as it was. The view found points into tekst_.
bool CzytnikIni::Surowa(int sekcja, std::string_view klucz, std::string_view& wynik) const
{
    const std::int32_t x = ZnajdzWpis(sekcja, klucz);
    if (x < 0)
        return false;
    wynik = Widok(wpisy_[static_cast<std::size_t>(x)].wartosc);
    return true;
}

// Copies the value, so the result outlives the reader; a missing key leaves wynik alone, and a
// default set beforehand survives.
bool CzytnikIni::Wartosc(int sekcja, std::string_view klucz, std::string& wynik) const
{
    std::string_view v;
    if (!Surowa(sekcja, klucz, v))
        return false;
    wynik.assign(BezCudzyslowow(v));
    return true;
}

std::vector<std::string_view> CzytnikIni::Klucze(int sekcja) const
{
    std::vector<std::string_view> w;
    if (sekcja < 0 || sekcja >= static_cast<int>(sekcje_.size()))
        return w;
    const auto& s = sekcje_[sekcja];
    w.reserve(s.ileWpisow);
    for (std::uint32_t i = 0; i < s.ileWpisow; ++i)
        w.push_back(Widok(wpisy_[s.pierwszyWpis + i].klucz));
    return w;
}

std::size_t CzytnikIni::IleKluczy(int sekcja) const
{
    if (sekcja < 0 || sekcja >= static_cast<int>(sekcje_.size()))
        return 0;
    return sekcje_[sekcja].ileWpisow;
}

void PisarzIni::Sekcja(std::string_view nazwa)
{
    tekst_ += '[';
    tekst_ += nazwa;
    tekst_ += "]\r\n";
}

// Nothing is escaped or checked: the key "a=b" with the value "c" would read back as "a" with
// "b=c".
void PisarzIni::Wpis(std::string_view klucz, std::string_view wartosc)
{
    tekst_ += klucz;
    tekst_ += '=';
    tekst_ += wartosc;
    tekst_ += "\r\n";
}
