// SPDX-License-Identifier: GPL-3.0-or-later
// INI text read the way the Windows private-profile functions read it, and
// written so that those functions read back every plain value unchanged.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// How a value in quotes is read. Windows: one pair of matching quotes
// dropped, nothing else (the Windows program's files). Dawne: in double
// quotes \\, \r and \n undone too (our files before they were marked).
// Wlasne: our files marked as such (KluczWlasny in MAIN), where only a value
// in double quotes that Windows could not have needed quotes for holds
// escapes (see DopiszWartoscIni). Ascii: an unmarked file of plain ASCII,
// which either program may have written: a body (Tresc) is read as Dawne,
// since only our writer could put a line break into one, and every other
// value as Windows.
enum class TrybWartosci : unsigned char { Windows, Dawne, Wlasne, Ascii };

// A whole INI file parsed in memory. Section and key names match without
// regard to ASCII case; the first section and the first key of a name win.
class CzytnikIni {
public:
    CzytnikIni() = default;
    // Takes the file's bytes as the Windows functions would: UTF-16LE after
    // its byte-order mark; UTF-8 after a UTF-8 byte-order mark or when the
    // file is marked as ours; otherwise UTF-8 only when that is the likelier
    // reading of the bytes, Windows-1250 else.
    explicit CzytnikIni(std::string bajty);
    // Text already in UTF-8 (a part of a file), its values read as tryb says.
    CzytnikIni(std::string utf8, TrybWartosci tryb);

    TrybWartosci Tryb() const { return tryb_; }
    // Whether anything but blanks and line ends was in the file.
    bool MaTresc() const;
    // Section names in file order (the first of each name only).
    std::vector<std::string_view> Sekcje() const;

    // The section's number, or -1 when the file has no such section.
    int Sekcja(std::string_view nazwa) const;
    // The value of a key (trimmed, quotes removed, our escapes undone);
    // false when the key is missing.
    bool Wartosc(int sekcja, std::string_view klucz, std::string& wynik) const;
    std::string Czytaj(std::string_view sekcja, std::string_view klucz, std::string_view domyslna = {}) const;
    // Key names of a section in file order, duplicates left out.
    std::vector<std::string_view> Klucze(int sekcja) const;
    std::size_t IleKluczy(int sekcja) const;

private:
    struct Zakres {
        std::uint32_t od = 0, dl = 0;
    };
    struct SekcjaIni {
        Zakres nazwa;
        std::uint32_t pierwszyWpis = 0, ileWpisow = 0;
    };
    // Sections up to this many keys are searched in a row; larger ones
    // (the notes) go through mapaWpisow_.
    static constexpr std::uint32_t MaloKluczy = 16;
    struct Wpis {
        Zakres klucz, wartosc;
        std::uint32_t sekcja = 0;
    };

    std::string_view Widok(Zakres z) const { return std::string_view(tekst_).substr(z.od, z.dl); }
    void Parsuj();
    std::int32_t ZnajdzWpis(int sekcja, std::string_view klucz) const;
    void DoMapy(std::int32_t wpis);

    std::string tekst_;
    TrybWartosci tryb_ = TrybWartosci::Windows;
    std::vector<SekcjaIni> sekcje_;
    std::vector<Wpis> wpisy_;
    // Sections by name, and the keys of the large sections by section and
    // name; a name in lower case (NazwaWMapie), as names match.
    std::unordered_map<std::string, std::int32_t> mapaSekcji_, mapaWpisow_;
};

// One line of an INI text as the reader takes it.
struct LiniaIni {
    enum Rodzaj : unsigned char { Inna, Sekcja, Wpis };
    Rodzaj rodzaj = Inna;
    std::string_view nazwa;    // the section's name, or the key
    std::string_view wartosc;  // the key's value as it stands, blanks around taken off
};
// linia: one line without its line end (LF, CR LF or a lone CR).
LiniaIni RozbierzLinieIni(std::string_view linia);
// A value as CzytnikIni::Wartosc hands it out: one pair of matching quotes
// dropped, our escapes undone where tryb has them.
void OdczytajWartoscIni(std::string_view surowa, std::string& wynik, TrybWartosci tryb);
// ASCII letters without regard to case, as section and key names match.
bool RowneBezWielkosci(std::string_view a, std::string_view b);

// Builds an INI text: "[Section]" and "key=value" lines ending in CR LF.
class PisarzIni {
public:
    void Sekcja(std::string_view nazwa);
    void Wpis(std::string_view klucz, std::string_view wartosc);
    std::string& Tekst() { return tekst_; }
    void Zarezerwuj(std::size_t n) { tekst_.reserve(n); }

private:
    std::string tekst_;
};

// The value as one INI line holds it, read back unchanged by the Windows
// functions whenever they can hold it: as is; in double quotes when it has
// blanks at an end or is itself in matching quotes. Only a value with a line
// break gets our escapes (\\, \r, \n, and \xHH for a blank or quote at an
// end), in double quotes; what is inside then never starts or ends with a
// blank or stands in quotes, which tells it from the quoted plain value.
void DopiszWartoscIni(std::string& cel, std::string_view wartosc);

// Windows-1250 bytes to UTF-8.
std::string Cp1250NaUtf8(std::string_view bajty);
// UTF-16LE (no byte-order mark) to UTF-8; a lone surrogate becomes U+FFFD.
std::string Utf16NaUtf8(std::string_view bajty);
bool PoprawnyUtf8(std::string_view bajty);
// Valid UTF-8 that is likelier Windows-1250 text: it reads as more Polish
// letters in Windows-1250 than it has characters in UTF-8 ("DÓŁ" in
// Windows-1250 is valid UTF-8, one Cyrillic letter).
bool RaczejCp1250(std::string_view bajty);
