// SPDX-License-Identifier: GPL-3.0-or-later
// Which version of the data file the store last read or wrote, for telling a
// change by another program from our own (SprawdzPlikNaDysku, EngineUnit.h).
#pragma once

#include "EngineUnit.h"
#include "PlikPrywatny.h"

#include <cstddef>
#include <string>

// The store as it is now is what `plik` held in its version `wersja`: called
// after every read.
void ZapamietajOdczyt(const std::string& plik, const TozsamoscPliku& wersja);
// The same for every write, noted task by task and note by note as they are
// written (their texts are at hand then), in the order written; the
// settings are taken from the store at the end. A write that fails before
// ZakonczZapis leaves what was noted before it.
void ZacznijZapis(std::size_t zadan, std::size_t notatek);
void ZapisaneZadanie(const Zadanie& z);
void ZapisanaNotatka(const std::string& n);
void ZakonczZapis(const std::string& plik, const TozsamoscPliku& wersja);
// Forgets it: the next save writes without looking (a fresh store in a test).
void ZapomnijWersje();
// True while the file on disk is a version from another program that could
// not be read: nothing may be written over it.
bool ZapisCzekaNaWersje();

// The start reads the file on a thread of its own: the version it began
// with is taken there, and handed on when its pass becomes the store.
void ZapamietajPrzedOdczytem(const std::string& plik);
// That version when it was taken for `plik`, or the one on disk now.
TozsamoscPliku WersjaPrzedOdczytem(const std::string& plik);
