// SPDX-License-Identifier: GPL-3.0-or-later
// The layout of the data file in one place: its sections and keys, what MAIN
// holds when a key is missing, and how numbers, flags and numbered names are
// written and read. The writer and both readers use nothing else.
#pragma once

#include "EngineUnit.h"
#include "TekstPliku.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The version our writer puts in MAIN; a file with another one is never
// written over (the converter takes it).
inline constexpr std::string_view WersjaPliku = "2,0";

// The sections: MAIN, one per task ("Zadanie0", "Zadanie1", ...) and the notes.
inline constexpr std::string_view SekcjaMain = "MAIN";
inline constexpr std::string_view PrzedrostekZadania = "Zadanie";
inline constexpr std::string_view SekcjaNotatek = "Notatki";
// The notes' keys: "Notatka0", "Notatka1", ... beside Ilosc.
inline constexpr std::string_view PrzedrostekNotatki = "Notatka";

// MAIN's keys (and KluczWlasny, our mark). Ilosc, in MAIN and in the notes,
// is the number of the last task or note: one less than their count.
inline constexpr std::string_view KluczWersji = "Wersja";
inline constexpr std::string_view KluczIlosci = "Ilosc";
inline constexpr std::string_view KluczBeep = "Beep";
inline constexpr std::string_view KluczCzysc = "Czysc";
inline constexpr std::string_view KluczAktualizacji = "Aktualizacja";
// Our mark in MAIN: "UTF-8;" and the reference date-time (WzorcowaData) in
// the form the file's dates are written in. The Windows program ignores a
// key it does not know, and drops it when it rewrites.
inline constexpr std::string_view KluczWlasny = "Kalmiro";
inline constexpr std::string_view ZnacznikWlasny = "UTF-8;";

// MAIN's values where the file has no key, or an Ilosc or flag that is not
// a number: no tasks, the sound on, pruning and the version check on.
inline constexpr std::int32_t DomyslnaIlosc = -1;
inline constexpr std::string_view DomyslnyBeep = "";
inline constexpr bool DomyslnieCzysc = true;
inline constexpr bool DomyslnieAktualizacja = true;

// A task's keys, in the order they are written; the bit of each is what
// the one-pass reader records as found. UID is ours, written only for a task
// that has one: the Windows program ignores it and drops it when it rewrites.
enum PoleZadania : unsigned char { PTemat = 1, PCzas = 2, PTresc = 4, POkresowosc = 8, PPokazane = 16, PUid = 32 };
struct KluczZadania {
    std::string_view nazwa;
    PoleZadania pole;
};
inline constexpr KluczZadania KluczeZadania[] = {{"Temat", PTemat},       {"Czas", PCzas},
                                                 {"Tresc", PTresc},       {"Okresowosc", POkresowosc},
                                                 {"Pokazane", PPokazane}, {"UID", PUid}};
inline constexpr std::string_view NazwaPola(PoleZadania p)
{
    for (const auto& k : KluczeZadania)
        if (k.pole == p)
            return k.nazwa;
    return {};
}

// Flags as written: MAIN's as "1"/"0", Pokazane as the Windows program
// wrote a true Boolean, "-1".
inline constexpr std::string_view FlagaMain(bool v)
{
    return v ? "1" : "0";
}
inline constexpr std::string_view FlagaZadania(bool v)
{
    return v ? "-1" : "0";
}

// Blanks (spaces and tabs) taken off both ends.
std::string_view Przytnij(std::string_view s);
// Text to a 32-bit integer as the Windows program read its counts and
// flags: blanks around, an optional sign, decimal digits or "$"/"0x" and
// hex digits.
bool NaLiczbe(std::string_view s, std::int32_t& wynik);
std::int32_t LiczbaLub(std::string_view s, std::int32_t domyslna);
// A flag of a task (Pokazane): an integer, a decimal number, "true" or
// "false" in any case; anything else throws BladProgramu with the message
// the Windows program gave.
bool NaBoolean(const std::string& s);
// A flag of MAIN: a missing key or one that is not an integer keeps the
// default, any other integer is true unless 0.
bool FlagaLub(bool jest, std::string_view wartosc, bool domyslna);

// Przedrostek + K as the writer names it ("Zadanie5", "Notatka12"), the
// prefix in any case and K without leading zeros: K, or -1.
std::int32_t NumerPoPrzedrostku(std::string_view nazwa, std::string_view przedrostek);
inline std::int32_t NumerZadania(std::string_view nazwa)
{
    return NumerPoPrzedrostku(nazwa, PrzedrostekZadania);
}
// Przedrostek + K into bufor (room for the prefix and 20 digits).
std::string_view NazwaZNumerem(char* bufor, std::string_view przedrostek, long long k);

// MAIN's Ilosc: the number of the last task, DomyslnaIlosc for none.
std::int32_t IloscZadan(const TekstPliku& plik);
// The forms the file's dates are read in: those our mark records, else the
// settings'. pewna: the file says its own form.
FormatyRegionalne FormatyPliku(const TekstPliku& plik, bool& pewna);

// The messages a task gets when its Czas or Pokazane key is missing, word
// for word as a failed conversion of an empty value gives them.
const std::string& BrakCzasu();
const std::string& BrakFlagi();

// The tasks read whole, in file order, and what was left out: the message
// of the first (lowest) task that failed and how many did.
struct OdczytZadan {
    std::vector<Zadanie> zadania;
    std::string pierwszyBlad;
    long long pominiete = 0;
    // The file's dates are in no one form that can be told from them
    // (FormaDat::Niepewna): written under other settings, so no task of it
    // is safe to save.
    bool innaForma = false;

    void Pomin(long long ile, const std::string& blad)
    {
        if (pominiete == 0)
            pierwszyBlad = blad;
        pominiete += ile;
    }
};
