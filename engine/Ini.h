// INI text read the way the Windows private-profile functions read it, and
// written so that those functions read back every plain value unchanged.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// A whole INI file parsed in memory. Section and key names match without
// regard to ASCII case; the first section and the first key of a name win.
class CzytnikIni {
public:
    CzytnikIni() = default;
    // Takes the file's bytes: UTF-8 when the whole file is valid UTF-8
    // (a byte-order mark is skipped), Windows-1250 otherwise.
    explicit CzytnikIni(std::string bajty);

    // The section's number, or -1 when the file has no such section.
    int Sekcja(std::string_view nazwa) const;
    // The value of a key (trimmed, quotes removed, our escapes undone);
    // false when the key is missing.
    bool Wartosc(int sekcja, std::string_view klucz, std::string& wynik) const;
    std::string Czytaj(std::string_view sekcja, std::string_view klucz,
                       std::string_view domyslna = {}) const;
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
    // (the notes) go through the hash table.
    static constexpr std::uint32_t MaloKluczy = 16;
    struct Wpis {
        Zakres klucz, wartosc;
        std::uint32_t sekcja = 0;
    };

    std::string_view Widok(Zakres z) const { return std::string_view(tekst_).substr(z.od, z.dl); }
    void Parsuj();
    std::int32_t ZnajdzWpis(int sekcja, std::string_view klucz) const;
    void DoTablicy(std::int32_t wpis);

    std::string tekst_;
    std::vector<SekcjaIni> sekcje_;
    std::vector<Wpis> wpisy_;
    // Open addressing; -1 marks a free slot.
    std::vector<std::int32_t> tablicaSekcji_;
    std::vector<std::int32_t> tablicaWpisow_;
    std::size_t wTablicyWpisow_ = 0;
};

// One line of an INI text as the reader takes it.
struct LiniaIni {
    enum Rodzaj : unsigned char { Inna, Sekcja, Wpis };
    Rodzaj rodzaj = Inna;
    std::string_view nazwa;   // the section's name, or the key
    std::string_view wartosc; // the key's value as it stands, blanks around taken off
};
// linia: one line without its line end (LF, CR LF or a lone CR).
LiniaIni RozbierzLinieIni(std::string_view linia);
// A value as CzytnikIni::Wartosc hands it out: one pair of matching quotes
// dropped, our escapes undone.
void OdczytajWartoscIni(std::string_view surowa, std::string& wynik);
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

// The value as one INI line holds it: as is when the Windows rules read it
// back unchanged, otherwise in double quotes with \\, \r and \n escapes.
void DopiszWartoscIni(std::string& cel, std::string_view wartosc);

// Windows-1250 bytes to UTF-8.
std::string Cp1250NaUtf8(std::string_view bajty);
bool PoprawnyUtf8(std::string_view bajty);
