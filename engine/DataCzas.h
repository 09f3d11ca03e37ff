// SPDX-License-Identifier: GPL-3.0-or-later
// Date-time values: days since 30 December 1899 00:00, local wall-clock time,
// the fraction being the time of day. One clock for the whole program.
#pragma once

#include <cstdint>

using TDateTime = double;

constexpr double MsNaDobe = 86400000.0;

// Parts of a date-time; ms is 0..999.
struct CzesciDaty {
    int rok = 1899, miesiac = 12, dzien = 30;
    int godzina = 0, minuta = 0, sekunda = 0, ms = 0;
};

// Midnight of 1 January of year 1 and the last millisecond of 9999: the
// bounds a value outside years 1 to 9999 is held at.
TDateTime NajwczesniejszaData();
TDateTime NajpozniejszaData();
// a itself within years 1 to 9999 (1 January of year 1 with any time of day
// included), otherwise the nearer of the two bounds.
TDateTime WKalendarzu(TDateTime a);

bool PoprawnaData(int rok, int miesiac, int dzien);
int DniWMiesiacu(int rok, int miesiac);
// Throws std::invalid_argument for a date that does not exist.
TDateTime KodujDate(int rok, int miesiac, int dzien);
TDateTime KodujCzas(int godzina, int minuta, int sekunda, int ms = 0);
TDateTime Zloz(const CzesciDaty& c);
// Rounds to the millisecond; a value just below midnight rolls into the next day.
CzesciDaty Rozloz(TDateTime a);

// -1 earlier, 0 equal (less than one millisecond apart), 1 later.
int PorownajMs(TDateTime a, TDateTime b);
// Compares whole-day parts (cut towards zero).
int PorownajDni(TDateTime a, TDateTime b);
// The millisecond comparison on the fractions only.
int PorownajGodziny(TDateTime a, TDateTime b);
bool JestDzisiaj(TDateTime a);
// The same for a clock read once by the caller.
bool JestDzisiaj(TDateTime a, TDateTime teraz);
// Monday 1 ... Sunday 7.
int DzienTygodnia(TDateTime a);
// Midnight of the value's day.
TDateTime SamaData(TDateTime a);
// Time of day as a fraction, 0 <= x < 1.
TDateTime SamCzas(TDateTime a);

TDateTime DodajDni(TDateTime a, double n);
TDateTime DodajGodziny(TDateTime a, double n);
TDateTime DodajMinuty(TDateTime a, double n);
TDateTime DodajSekundy(TDateTime a, double n);
// Month steps keep the time of day and cut the day to the month's last one.
// Results outside years 1 to 9999 are held at those bounds.
TDateTime DodajMiesiace(TDateTime a, int n);

// The clock: local time, millisecond resolution.
TDateTime Teraz();
TDateTime Dzisiaj();
// Tests freeze the clock at a value; ZegarSystemowy returns to the real one.
void UstawTeraz(TDateTime a);
void ZegarSystemowy();
