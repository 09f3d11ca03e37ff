// SPDX-License-Identifier: GPL-3.0-or-later
// INI text read the way the Windows private-profile functions read it, and
// written the way they write it. The text may be in any encoding that keeps
// ASCII as it is: what the bytes above ASCII mean is the caller's business.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// ASCII letters without regard to case, as section and key names match.
bool RowneBezWielkosci(std::string_view a, std::string_view b);

// One line of an INI text as the reader takes it.
struct LiniaIni {
    enum Rodzaj : unsigned char { Inna, Sekcja, Wpis };
    Rodzaj rodzaj = Inna;
    std::string_view nazwa;    // the section's name, or the key
    std::string_view wartosc;  // the key's value as it stands, blanks around taken off
};
// linia: one line without its line end (LF, CR LF or a lone CR). Blanks are
// spaces, tabs, CR and ^Z (a DOS end of file), as the Windows functions
// take them.
LiniaIni RozbierzLinieIni(std::string_view linia);
// Whether the value stands in one pair of matching quotes (" or ').
bool WCudzyslowach(std::string_view wartosc);
// A value as the Windows functions hand it out: one pair of matching quotes
// dropped, nothing else.
std::string_view BezCudzyslowow(std::string_view wartosc);

// A whole INI text parsed in memory. Section and key names match without
// regard to ASCII case; the first section and the first key of a name win.
class CzytnikIni {
public:
    CzytnikIni() = default;
    explicit CzytnikIni(std::string tekst);

    // Whether anything but blanks and line ends was in the text.
    bool MaTresc() const;
    // Section names in file order (the first of each name only).
    std::vector<std::string_view> Sekcje() const;

    // The section's number, or -1 when the text has no such section.
    int Sekcja(std::string_view nazwa) const;
    // The key's value as its line holds it, blanks around taken off and
    // quotes left on; false when the key is missing.
    bool Surowa(int sekcja, std::string_view klucz, std::string_view& wynik) const;
    // The key's value as the Windows functions read it (BezCudzyslowow).
    bool Wartosc(int sekcja, std::string_view klucz, std::string& wynik) const;
    // Key names of a section in file order, duplicates left out.
    std::vector<std::string_view> Klucze(int sekcja) const;
    std::size_t IleKluczy(int sekcja) const;
    const std::string& Tekst() const { return tekst_; }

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
    std::vector<SekcjaIni> sekcje_;
    std::vector<Wpis> wpisy_;
    // Sections by name, and the keys of the large sections by section and
    // name; a name in lower case (NazwaWMapie), as names match.
    std::unordered_map<std::string, std::int32_t> mapaSekcji_, mapaWpisow_;
};

// Builds an INI text as the Windows functions write it: "[Section]" and
// "key=value" lines ending in CR LF. A value goes in as it is given: one
// line, which those functions read back unchanged only without blanks at
// its ends and without a pair of quotes around it.
class PisarzIni {
public:
    void Sekcja(std::string_view nazwa);
    void Wpis(std::string_view klucz, std::string_view wartosc);
    std::string& Tekst() { return tekst_; }
    void Zarezerwuj(std::size_t n) { tekst_.reserve(n); }

private:
    std::string tekst_;
};
