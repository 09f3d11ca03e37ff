// SPDX-License-Identifier: GPL-3.0-or-later
// The data file's read from the pass the start's reading thread made. The
// data file's operations for the rest of the program are the store's
// (ZapiszDane, WczytajDane and the others in EngineUnit.h).
#pragma once

#include <string>

class OdczytJednymPrzebiegiem;

// WczytajDane for plik from a pass over it already made to the end.
void WczytajZPrzebiegu(const std::string& plik, OdczytJednymPrzebiegiem& gotowy);
