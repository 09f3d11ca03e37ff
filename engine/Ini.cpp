// SPDX-License-Identifier: GPL-3.0-or-later
// INI text read and written as the Windows private-profile functions do, and its encodings.
#include "Ini.h"
#include "FormatPliku.h"

#include <algorithm>
#include <cstring>

namespace {

// Windows-1250 0x80..0xFF as Unicode code points. The five unassigned bytes
// map to the C1 controls of the same number, as Windows itself does.
constexpr char16_t Cp1250[128] = {
    0x20AC, 0x0081, 0x201A, 0x0083, 0x201E, 0x2026, 0x2020, 0x2021,  // 80
    0x0088, 0x2030, 0x0160, 0x2039, 0x015A, 0x0164, 0x017D, 0x0179,  // 88
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
    0x0098, 0x2122, 0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A,  // 98
    0x00A0, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6, 0x00A7,  // A0
    0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B,  // A8
    0x00B0, 0x00B1, 0x02DB, 0x0142, 0x00B4, 0x00B5, 0x00B6, 0x00B7,  // B0
    0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C,  // B8
    0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7,  // C0
    0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E,  // C8
    0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7,  // D0
    0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF,  // D8
    0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7,  // E0
    0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F,  // E8
    0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7,  // F0
    0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9,  // F8
};

inline unsigned char Male(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c + 32) : c;
}

// A section's or key's name as the maps hold it; a key's is preceded by
// its section's number, so one map holds the keys of every section.
std::string NazwaWMapie(std::string_view nazwa, int sekcja = -1)
{
    std::string n;
    if (sekcja >= 0)
        n.assign(reinterpret_cast<const char*>(&sekcja), sizeof sekcja);
    n.reserve(n.size() + nazwa.size());
    for (unsigned char c : nazwa)
        n += static_cast<char>(Male(c));
    return n;
}

inline bool Odstep(char c)
{
    return c == ' ' || c == '\t' || c == '\r';
}

void DopiszKodUtf8(std::string& s, char32_t c)
{
    if (c < 0x80) {
        s += static_cast<char>(c);
    } else if (c < 0x800) {
        s += static_cast<char>(0xC0 | (c >> 6));
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        s += static_cast<char>(0xE0 | (c >> 12));
        s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    }
}

}  // namespace

bool RowneBezWielkosci(std::string_view a, std::string_view b)
{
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
    if (p == koniec || s[p] == ';')
        return w;
    if (s[p] == '[') {
        // The name runs to the line's last ']'; a '[' line without one is a
        // key line like any other.
        std::size_t z = koniec;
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
    const std::size_t r = s.find('=', p);
    if (r == std::string_view::npos)
        return w;
    std::size_t kk = r;
    while (kk > p && Odstep(s[kk - 1]))
        --kk;
    if (kk == p)
        return w;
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

namespace {

// What the Windows reader takes off the ends of a value, and a little more:
// a value starting or ending in one of these is written in quotes.
inline bool BialyZnak(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f' || c == '\x1A';
}

inline bool WCudzyslowach(std::string_view v)
{
    return v.size() >= 2 && v.front() == v.back() && (v.front() == '"' || v.front() == '\'');
}

int Szesnastkowa(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

}  // namespace

void OdczytajWartoscIni(std::string_view v, std::string& wynik, TrybWartosci tryb)
{
    // The Windows reader drops one pair of matching quotes, and that is all.
    if (!WCudzyslowach(v)) {
        wynik.assign(v);
        return;
    }
    const bool podwojne = v.front() == '"';
    v = v.substr(1, v.size() - 2);
    bool nasze = false;
    if (podwojne && tryb == TrybWartosci::Dawne)
        nasze = true;
    else if (podwojne && tryb == TrybWartosci::Wlasne)
        nasze = !v.empty() && !BialyZnak(v.front()) && !BialyZnak(v.back()) && !WCudzyslowach(v);
    if (!nasze || v.find('\\') == std::string_view::npos) {
        wynik.assign(v);
        return;
    }
    wynik.clear();
    wynik.reserve(v.size());
    for (std::size_t i = 0; i < v.size(); ++i) {
        if (v[i] == '\\' && i + 1 < v.size()) {
            const char n = v[i + 1];
            if (n == '\\' || n == 'r' || n == 'n') {
                wynik += n == '\\' ? '\\' : (n == 'r' ? '\r' : '\n');
                ++i;
                continue;
            }
            if (n == 'x' && tryb == TrybWartosci::Wlasne && i + 3 < v.size() && Szesnastkowa(v[i + 2]) >= 0 &&
                Szesnastkowa(v[i + 3]) >= 0) {
                wynik += static_cast<char>(Szesnastkowa(v[i + 2]) * 16 + Szesnastkowa(v[i + 3]));
                i += 3;
                continue;
            }
        }
        wynik += v[i];
    }
}

bool PoprawnyUtf8(std::string_view b)
{
    const auto* p = reinterpret_cast<const unsigned char*>(b.data());
    const auto* e = p + b.size();
    while (p < e) {
        // ASCII runs eight bytes at a time.
        while (e - p >= 8) {
            std::uint64_t w;
            std::memcpy(&w, p, 8);
            if (w & 0x8080808080808080ull)
                break;
            p += 8;
        }
        if (p >= e)
            break;
        const unsigned char c = *p;
        if (c < 0x80) {
            ++p;
            continue;
        }
        int n;
        char32_t kod;
        if (c >= 0xC2 && c <= 0xDF) {
            n = 1;
            kod = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            n = 2;
            kod = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            n = 3;
            kod = c & 0x07;
        } else {
            return false;
        }
        if (e - p <= n)
            return false;
        for (int i = 1; i <= n; ++i) {
            if ((p[i] & 0xC0) != 0x80)
                return false;
            kod = (kod << 6) | (p[i] & 0x3F);
        }
        // Overlong forms, surrogates and code points past U+10FFFF.
        if ((n == 2 && kod < 0x800) || (n == 3 && kod < 0x10000) || kod > 0x10FFFF || (kod >= 0xD800 && kod <= 0xDFFF))
            return false;
        p += n + 1;
    }
    return true;
}

std::string Cp1250NaUtf8(std::string_view b)
{
    std::string s;
    s.reserve(b.size() + b.size() / 8);
    for (char ch : b) {
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x80)
            s += ch;
        else
            DopiszKodUtf8(s, Cp1250[c - 0x80]);
    }
    return s;
}

bool RaczejCp1250(std::string_view b)
{
    // Windows-1250's Polish letters.
    static constexpr unsigned char Polskie[] = {0xA5, 0xC6, 0xCA, 0xA3, 0xD1, 0xD3, 0x8C, 0x8F, 0xAF,
                                                0xB9, 0xE6, 0xEA, 0xB3, 0xF1, 0xF3, 0x9C, 0x9F, 0xBF};
    bool polska[256] = {};
    for (unsigned char c : Polskie)
        polska[c] = true;
    std::size_t znakow = 0, liter = 0;
    for (char ch : b) {
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x80)
            continue;
        if (c >= 0xC0)
            ++znakow;  // a lead byte starts one UTF-8 character
        if (polska[c])
            ++liter;
    }
    return liter > znakow;
}

std::string Utf16NaUtf8(std::string_view b)
{
    std::string s;
    s.reserve(b.size());
    const std::size_t n = b.size() / 2;
    auto jednostka = [&](std::size_t i) {
        return static_cast<char16_t>(static_cast<unsigned char>(b[2 * i]) |
                                     (static_cast<unsigned char>(b[2 * i + 1]) << 8));
    };
    for (std::size_t i = 0; i < n; ++i) {
        const char16_t u = jednostka(i);
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < n && jednostka(i + 1) >= 0xDC00 && jednostka(i + 1) <= 0xDFFF) {
            const char32_t k = 0x10000 + ((char32_t(u) - 0xD800) << 10) + (char32_t(jednostka(i + 1)) - 0xDC00);
            s += static_cast<char>(0xF0 | (k >> 18));
            s += static_cast<char>(0x80 | ((k >> 12) & 0x3F));
            s += static_cast<char>(0x80 | ((k >> 6) & 0x3F));
            s += static_cast<char>(0x80 | (k & 0x3F));
            ++i;
        } else if (u >= 0xD800 && u <= 0xDFFF) {
            DopiszKodUtf8(s, 0xFFFD);
        } else {
            DopiszKodUtf8(s, u);
        }
    }
    return s;
}

CzytnikIni::CzytnikIni(std::string bajty)
{
    std::string_view v(bajty);
    bool wybrane = true;
    if (v.substr(0, 2) == "\xFF\xFE") {
        tekst_ = Utf16NaUtf8(v.substr(2));
    } else if (v.substr(0, 3) == "\xEF\xBB\xBF") {
        if (PoprawnyUtf8(v.substr(3))) {
            bajty.erase(0, 3);
            tekst_ = std::move(bajty);
        } else {
            tekst_ = Cp1250NaUtf8(v.substr(3));
        }
    } else if (!PoprawnyUtf8(v)) {
        tekst_ = Cp1250NaUtf8(v);
    } else {
        tekst_ = std::move(bajty);
        wybrane = false;
    }
    Parsuj();
    std::string znacznik;
    const bool wlasny = Wartosc(Sekcja(SekcjaMain), KluczWlasny, znacznik) && znacznik.starts_with(ZnacznikWlasny);
    if (!wybrane && !wlasny) {
        // Valid UTF-8 without our mark: ours from before the mark, or the
        // Windows program's 8-bit text that happens to be valid UTF-8.
        if (RaczejCp1250(tekst_)) {
            tekst_ = Cp1250NaUtf8(tekst_);
            sekcje_.clear();
            wpisy_.clear();
            mapaSekcji_.clear();
            mapaWpisow_.clear();
            Parsuj();
        } else {
            // That program wrote no UTF-8; plain ASCII could be either.
            const bool poza =
                std::any_of(tekst_.begin(), tekst_.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
            tryb_ = poza ? TrybWartosci::Dawne : TrybWartosci::Ascii;
        }
    }
    if (wlasny)
        tryb_ = TrybWartosci::Wlasne;
}

CzytnikIni::CzytnikIni(std::string utf8, TrybWartosci tryb) : tekst_(std::move(utf8)), tryb_(tryb)
{
    Parsuj();
}

bool CzytnikIni::MaTresc() const
{
    return std::any_of(tekst_.begin(), tekst_.end(), [](char c) { return !BialyZnak(c); });
}

std::vector<std::string_view> CzytnikIni::Sekcje() const
{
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
    wpisy_.reserve(n / 24 + 8);
    // Lines that may open a section, counted first: the section list and
    // its map are then made once, not grown and rehashed ten times over.
    {
        std::size_t ile = b[0] == '[' ? 1 : 0;
        for (const char* x = b; (x = static_cast<const char*>(std::memchr(x, '[', n - std::size_t(x - b)))) != nullptr;
             ++x)
            if (x > b && (x[-1] == '\n' || x[-1] == '\r'))
                ++ile;
        sekcje_.reserve(ile);
        mapaSekcji_.reserve(ile);
    }

    int biezaca = -1;
    std::size_t i = 0;
    std::size_t lf = 0;  // the next LF at or after i, or n
    bool szukajLf = true;
    while (i < n) {
        if (szukajLf || lf < i) {
            const void* x = std::memchr(b + i, '\n', n - i);
            lf = x ? static_cast<std::size_t>(static_cast<const char*>(x) - b) : n;
            szukajLf = false;
        }
        // A line ends at LF, CR LF or a lone CR.
        std::size_t koniec = lf, nastepna = lf < n ? lf + 1 : n;
        if (const void* cr = std::memchr(b + i, '\r', lf - i)) {
            koniec = static_cast<std::size_t>(static_cast<const char*>(cr) - b);
            nastepna = koniec + 1 == lf ? nastepna : koniec + 1;
        }

        const LiniaIni l = RozbierzLinieIni(std::string_view(b + i, koniec - i));
        auto zakres = [b](std::string_view v) {
            return Zakres{static_cast<std::uint32_t>(v.data() - b), static_cast<std::uint32_t>(v.size())};
        };
        if (l.rodzaj == LiniaIni::Sekcja) {
            const Zakres nazwa = zakres(l.nazwa);
            const auto [miejsce, nowa] =
                mapaSekcji_.try_emplace(NazwaWMapie(l.nazwa), static_cast<std::int32_t>(sekcje_.size()));
            if (!nowa) {
                biezaca = -1;  // a later section of the same name is never read
            } else {
                biezaca = miejsce->second;
                SekcjaIni s;
                s.nazwa = nazwa;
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

bool CzytnikIni::Wartosc(int sekcja, std::string_view klucz, std::string& wynik) const
{
    const std::int32_t x = ZnajdzWpis(sekcja, klucz);
    if (x < 0)
        return false;
    TrybWartosci tryb = tryb_;
    if (tryb == TrybWartosci::Ascii)
        tryb = RowneBezWielkosci(klucz, NazwaPola(PTresc)) ? TrybWartosci::Dawne : TrybWartosci::Windows;
    OdczytajWartoscIni(Widok(wpisy_[x].wartosc), wynik, tryb);
    return true;
}

std::string CzytnikIni::Czytaj(std::string_view sekcja, std::string_view klucz, std::string_view domyslna) const
{
    std::string w;
    if (!Wartosc(Sekcja(sekcja), klucz, w))
        w.assign(domyslna);
    return w;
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

void DopiszWartoscIni(std::string& cel, std::string_view v)
{
    if (v.empty())
        return;
    const bool lamanie = std::memchr(v.data(), '\n', v.size()) || std::memchr(v.data(), '\r', v.size());
    if (!lamanie) {
        const bool cytuj = BialyZnak(v.front()) || BialyZnak(v.back()) || WCudzyslowach(v);
        if (cytuj)
            cel += '"';
        cel += v;
        if (cytuj)
            cel += '"';
        return;
    }
    static constexpr char Cyfry[] = "0123456789ABCDEF";
    cel += '"';
    for (std::size_t i = 0; i < v.size(); ++i) {
        const char c = v[i];
        if (c == '\\') {
            cel += "\\\\";
        } else if (c == '\r') {
            cel += "\\r";
        } else if (c == '\n') {
            cel += "\\n";
        } else if ((i == 0 || i + 1 == v.size()) && (BialyZnak(c) || c == '"' || c == '\'')) {
            cel += "\\x";
            cel += Cyfry[static_cast<unsigned char>(c) >> 4];
            cel += Cyfry[static_cast<unsigned char>(c) & 15];
        } else {
            cel += c;
        }
    }
    cel += '"';
}

void PisarzIni::Sekcja(std::string_view nazwa)
{
    tekst_ += '[';
    tekst_ += nazwa;
    tekst_ += "]\r\n";
}

void PisarzIni::Wpis(std::string_view klucz, std::string_view wartosc)
{
    tekst_ += klucz;
    tekst_ += '=';
    DopiszWartoscIni(tekst_, wartosc);
    tekst_ += "\r\n";
}
