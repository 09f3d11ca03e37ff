// SPDX-License-Identifier: GPL-3.0-or-later
// The data file's text: the encoding of its bytes and the escapes of its values.
#include "TekstPliku.h"
#include "FormatPliku.h"
#include "Kodowanie.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

// What the Windows reader takes off the ends of a value, and a little more:
// a value starting or ending in one of these is written in quotes.
inline bool BialyZnak(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f' || c == '\x1A';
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

void OdczytajWartosc(std::string_view v, std::string& wynik, TrybWartosci tryb)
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

std::string_view ZakodujWartosc(std::string_view v, std::string& bufor)
{
    if (v.empty())
        return v;
    const bool lamanie = std::memchr(v.data(), '\n', v.size()) || std::memchr(v.data(), '\r', v.size());
    if (!lamanie) {
        if (!BialyZnak(v.front()) && !BialyZnak(v.back()) && !WCudzyslowach(v))
            return v;
        bufor.assign(1, '"');
        bufor += v;
        bufor += '"';
        return bufor;
    }
    static constexpr char Cyfry[] = "0123456789ABCDEF";
    bufor.assign(1, '"');
    for (std::size_t i = 0; i < v.size(); ++i) {
        const char c = v[i];
        if (c == '\\') {
            bufor += "\\\\";
        } else if (c == '\r') {
            bufor += "\\r";
        } else if (c == '\n') {
            bufor += "\\n";
        } else if ((i == 0 || i + 1 == v.size()) && (BialyZnak(c) || c == '"' || c == '\'')) {
            bufor += "\\x";
            bufor += Cyfry[static_cast<unsigned char>(c) >> 4];
            bufor += Cyfry[static_cast<unsigned char>(c) & 15];
        } else {
            bufor += c;
        }
    }
    bufor += '"';
    return bufor;
}

TekstPliku::TekstPliku(std::string bajty)
{
    // The INI layout is all ASCII, which both 8-bit encodings keep as it is:
    // the bytes are parsed as they stand, and only values are converted.
    // A byte-order mark says the encoding: Notepad's "Unicode", made UTF-8
    // here, or UTF-8.
    const bool utf16 = bajty.starts_with("\xFF\xFE"), bom = bajty.starts_with("\xEF\xBB\xBF");
    if (utf16)
        bajty = Utf16NaUtf8(std::string_view(bajty).substr(2));
    else if (bom)
        bajty.erase(0, 3);
    ini_ = CzytnikIni(std::move(bajty));
    std::string_view znacznik;
    if (ini_.Surowa(ini_.Sekcja(SekcjaMain), KluczWlasny, znacznik) &&
        BezCudzyslowow(znacznik).starts_with(ZnacznikWlasny)) {
        tryb_ = TrybWartosci::Wlasne;
        obceLinie_ = true;
    } else if (utf16 || bom) {
        obceLinie_ = bom;
    } else {
        // Unmarked: the Windows program's 8-bit text, or ours from before
        // the mark. Only UTF-8 that could not be Polish Windows-1250 is ours.
        const std::string_view t = ini_.Tekst();
        if (!PoprawnyUtf8(t) || TylkoPolskieCp1250(t)) {
            cp1250_ = true;
        } else {
            // That program wrote no UTF-8; plain ASCII could be either.
            const bool poza =
                std::any_of(t.begin(), t.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
            tryb_ = poza ? TrybWartosci::Dawne : TrybWartosci::Ascii;
        }
    }
}

TekstPliku::TekstPliku(std::string utf8, TrybWartosci tryb) : ini_(std::move(utf8)), tryb_(tryb) {}

bool TekstPliku::Wartosc(int sekcja, std::string_view klucz, std::string& wynik) const
{
    std::string_view surowa;
    if (!ini_.Surowa(sekcja, klucz, surowa))
        return false;
    // A line that is not UTF-8 in a file that is came from another program
    // (an editor saving in the system's code page): that line alone is read
    // as Windows-1250.
    std::string przekodowana;
    if (cp1250_ || (obceLinie_ && !PoprawnyUtf8(surowa))) {
        przekodowana = Cp1250NaUtf8(surowa);
        surowa = przekodowana;
    }
    TrybWartosci tryb = tryb_;
    if (tryb == TrybWartosci::Ascii)
        tryb = RowneBezWielkosci(klucz, NazwaPola(PTresc)) ? TrybWartosci::Dawne : TrybWartosci::Windows;
    OdczytajWartosc(surowa, wynik, tryb);
    return true;
}

std::string TekstPliku::Czytaj(std::string_view sekcja, std::string_view klucz, std::string_view domyslna) const
{
    std::string w;
    if (!Wartosc(ini_.Sekcja(sekcja), klucz, w))
        w.assign(domyslna);
    return w;
}
