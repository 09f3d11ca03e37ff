// SPDX-License-Identifier: GPL-3.0-or-later
// The data file's text: which encoding its bytes are in, and how a value
// keeps, in one INI line, what the Windows functions would take off it.
#pragma once

#include "Ini.h"

#include <string>
#include <string_view>

// How a value in quotes is read. Windows: one pair of matching quotes
// dropped, nothing else (the Windows program's files). Dawne: in double
// quotes \\, \r and \n undone too (our files before they were marked).
// Wlasne: our files marked as such (KluczWlasny in MAIN), where only a value
// in double quotes that Windows could not have needed quotes for holds
// escapes (see ZakodujWartosc). Ascii: an unmarked file of plain ASCII,
// which either program may have written: a body (Tresc) is read as Dawne,
// since only our writer could put a line break into one, and every other
// value as Windows.
enum class TrybWartosci : unsigned char { Windows, Dawne, Wlasne, Ascii };

// A value as TekstPliku::Wartosc hands it out (surowa: blanks around taken
// off, quotes on): one pair of matching quotes dropped, our escapes undone
// where tryb has them.
void OdczytajWartosc(std::string_view surowa, std::string& wynik, TrybWartosci tryb);

// The value as one INI line holds it, read back unchanged by the Windows
// functions whenever they can hold it: as is; in double quotes when it has
// blanks at an end or is itself in matching quotes. Only a value with a line
// break gets our escapes (\\, \r, \n, and \xHH for a blank or quote at an
// end), in double quotes; what is inside then never starts or ends with a
// blank or stands in quotes, which tells it from the quoted plain value.
// Returns wartosc itself when it needs nothing, else the text in bufor.
std::string_view ZakodujWartosc(std::string_view wartosc, std::string& bufor);

// The data file's INI text as it is written, each value as ZakodujWartosc
// gives it.
class PisarzPliku {
public:
    void Sekcja(std::string_view nazwa) { ini_.Sekcja(nazwa); }
    void Wpis(std::string_view klucz, std::string_view wartosc) { ini_.Wpis(klucz, ZakodujWartosc(wartosc, bufor_)); }
    std::string& Tekst() { return ini_.Tekst(); }
    void Zarezerwuj(std::size_t n) { ini_.Zarezerwuj(n); }

private:
    PisarzIni ini_;
    std::string bufor_;
};

// A data file's bytes parsed, with what its values are read as.
class TekstPliku {
public:
    TekstPliku() = default;
    // The file's bytes: UTF-16LE after its byte-order mark; UTF-8 after a
    // UTF-8 byte-order mark or when the file is marked as ours, a value that
    // is not UTF-8 there read as Windows-1250 on its own; otherwise UTF-8
    // unless it is not valid UTF-8 or can only be Polish Windows-1250
    // (TylkoPolskieCp1250), and then Windows-1250 throughout.
    explicit TekstPliku(std::string bajty);
    // Text already in UTF-8 (a part of a file), its values read as tryb says.
    TekstPliku(std::string utf8, TrybWartosci tryb);

    const CzytnikIni& Ini() const { return ini_; }
    TrybWartosci Tryb() const { return tryb_; }
    // The value of a key in UTF-8 (trimmed, quotes removed, our escapes
    // undone); false when the key is missing.
    bool Wartosc(int sekcja, std::string_view klucz, std::string& wynik) const;
    std::string Czytaj(std::string_view sekcja, std::string_view klucz, std::string_view domyslna = {}) const;

private:
    CzytnikIni ini_;
    TrybWartosci tryb_ = TrybWartosci::Windows;
    // cp1250_: every value is Windows-1250. obceLinie_: the file is UTF-8,
    // and a value that is not valid UTF-8 is Windows-1250.
    bool cp1250_ = false, obceLinie_ = false;
};
