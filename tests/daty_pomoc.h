// SPDX-License-Identifier: GPL-3.0-or-later
// Building date-times from their parts in tests.
#pragma once

#include "DataCzas.h"

inline TDateTime Data(int r, int m, int d, int g = 0, int mi = 0, int s = 0, int ms = 0)
{
    CzesciDaty c;
    c.rok = r;
    c.miesiac = m;
    c.dzien = d;
    c.godzina = g;
    c.minuta = mi;
    c.sekunda = s;
    c.ms = ms;
    return Zloz(c);
}
