// SPDX-License-Identifier: GPL-3.0-or-later
// Building date-times from their parts in tests.
#pragma once

#include "DataCzas.h"

// The value the program keeps for that moment (through Zloz): before
// 30 December 1899 the time of day is taken away from the day's value, so
// 29 December 1899 06:00 is -1.25.
TDateTime Data(int rok, int miesiac, int dzien, int godzina = 0, int minuta = 0, int sekunda = 0, int ms = 0);
