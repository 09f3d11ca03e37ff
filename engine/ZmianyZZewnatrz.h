// SPDX-License-Identifier: GPL-3.0-or-later
// Which version of the data file the store last read or wrote, for telling a
// change by another program from our own (SprawdzPlikNaDysku, EngineUnit.h).
#pragma once

#include "PlikPrywatny.h"

#include <string>

// The store as it is now is what `plik` held in its version `wersja`: called
// after every read and write. zEdytowanym: the task the editor holds is in
// it too (a write puts it in the file).
void ZapamietajWersje(const std::string& plik, const TozsamoscPliku& wersja, bool zEdytowanym);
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
