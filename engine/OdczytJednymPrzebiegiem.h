// SPDX-License-Identifier: GPL-3.0-or-later
// The data file as our own writer lays it out, read in one pass: no copy of
// the whole text and no index of every key. Used by WczytajDane and by the
// reading thread of the start; any other file goes to the general reader.
#pragma once

#include "FormatPliku.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

// UTF-8 with MAIN and our mark before the tasks. A long list is read while
// the program starts, and the text and the index the general reader keeps
// were most of the memory it touched.
class OdczytJednymPrzebiegiem {
public:
    // Gotowe: the file was ours and is read to its end. Inaczej: it is not
    // laid out as we write it (or dosc asked to give up): read it with
    // the general reader. BladOdczytu: the file cannot be opened or read.
    enum Wynik { Gotowe, Inaczej, BladOdczytu };
    // dosc, when given, is asked between blocks whether to give up (Inaczej).
    Wynik Czytaj(const std::string& plik, const std::atomic<bool>* dosc = nullptr);

    // MAIN's lines and the notes' (empty without a notes section), each a
    // text of its own.
    TekstPliku CzytnikMain() const;
    TekstPliku CzytnikNotatek() const;
    // Once the pass is over: the tasks up to n that read whole go to o, in
    // order, and the others are counted there as left out.
    void Zakoncz(OdczytZadan& o);
    std::size_t Rozmiar() const { return rozmiar_; }

private:
    // A task's state is a byte: the keys found (PoleZadania), and whether
    // its section was.
    static constexpr unsigned char Jest = 0x80;
    // Failures to read a time or a flag, reported in the order the keys are
    // read once the pass is over; rare, so kept aside by task.
    struct Bledy {
        std::string czasu, flagi;
    };
    enum Gdzie { Nigdzie, WMain, WNotatkach, WZadaniu };

    bool Linia(std::string_view linia);
    bool KoniecSekcji();
    void WpisZadania(const LiniaIni& l);

    std::string main_, notatki_;
    bool jestMain_ = false, jestNotatki_ = false;
    // MAIN's Ilosc; the tasks by number.
    std::int32_t n_ = DomyslnaIlosc;
    std::vector<Zadanie> zadania_;
    std::vector<unsigned char> stan_;
    std::map<std::int32_t, Bledy> bledy_;
    // The forms our mark gives the file's dates.
    FormatyRegionalne formaty_;
    bool wlasny_ = false;
    Gdzie gdzie_ = Nigdzie;
    std::int32_t biezace_ = -1;
    bool poMain_ = false;
    std::size_t rozmiar_ = 0;
    std::string bufor_;
};
