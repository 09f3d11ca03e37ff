// SPDX-License-Identifier: GPL-3.0-or-later
// Date-times from their parts, for the tests.
#include "daty_pomoc.h"

TDateTime Data(int rok, int miesiac, int dzien, int godzina, int minuta, int sekunda, int ms)
{
    CzesciDaty c;
    c.rok = rok;
    c.miesiac = miesiac;
    c.dzien = dzien;
    c.godzina = godzina;
    c.minuta = minuta;
    c.sekunda = sekunda;
    c.ms = ms;
    return Zloz(c);
}
