// SPDX-License-Identifier: GPL-3.0-or-later
// Regional date and time forms. The platform fills Formaty from the user's
// locale at start; the engine and tests take them as a plain value.
#pragma once

#include "DataCzas.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

struct FormatyRegionalne {
    enum class Kolejnosc { DMR, MDR, RMD };
    // Short date: order, separator and digits of day and month; the year is always four digits.
    Kolejnosc kolejnosc = Kolejnosc::DMR;
    std::string separatorDaty = "-";
    bool dzienDwucyfrowy = true;
    bool miesiacDwucyfrowy = true;
    // Long time: always 24-hour with seconds.
    std::string separatorCzasu = ":";
    bool godzinaDwucyfrowa = true;
    // Full month names (UTF-8) for the long date, January first.
    std::array<std::string, 12> nazwyMiesiecy;
};

// Process-wide forms; FormatyStale() until the platform sets them.
extern FormatyRegionalne Formaty;

// Day-month-year with "-", 24-hour time with ":", Polish month names.
FormatyRegionalne FormatyStale();

// Adapts the locale's patterns (Qt notation: d dd M MM yy yyyy H HH h hh mm ss AP t)
// to forms that read back what they write: four-digit years, 24-hour time with
// seconds, no time zone. Patterns it cannot use fall back to FormatyStale()'s part.
FormatyRegionalne DostosujFormaty(const std::string& krotkaData, const std::string& dlugiCzas,
                                  const std::array<std::string, 12>& nazwyMiesiecy);

// The default date-time form: short date, and unless the time is 00:00:00,
// a blank and the long time. Milliseconds never appear.
std::string FormatujDomyslnie(TDateTime a, const FormatyRegionalne& f = Formaty);
// The same, appended to s (a long list is written without a string a date).
void DopiszDomyslnie(std::string& s, TDateTime a, const FormatyRegionalne& f = Formaty);
std::string FormatujKrotkaDate(TDateTime a, const FormatyRegionalne& f = Formaty);
std::string FormatujDlugiCzas(TDateTime a, const FormatyRegionalne& f = Formaty);
// "hh:mm": two-digit hours 00-23 and minutes joined by the time separator.
std::string FormatujGodzinyMinuty(TDateTime a, const FormatyRegionalne& f = Formaty);
// "dd mmmm yyyy".
std::string FormatujDlugaDate(TDateTime a, const FormatyRegionalne& f = Formaty);
// "ss".
std::string FormatujSekundy(TDateTime a);

// Reads the default date-time form: the date in f's order and separator
// (or year first, with any usual separator), a dot after it where the
// separator has one, then the time with f's separator, ":" or ".". Throws
// BladProgramu "'%s' is not a valid date and time".
TDateTime ParsujDateCzas(const std::string& tekst, const FormatyRegionalne& f = Formaty);

// The form the dates of a file that does not record its own are read in,
// f being the settings' form. Ustawien: f, in which every text reads that
// reads in any form (those that read in none are damaged). Inna: not f, but
// one other order or separator of the date in which every such text reads,
// and every other form in which they all read gives the same days; f is
// set to it. Niepewna: no such form, or two that read some date as two
// different days (5.03.2030 with no day above 12 in the file), so the file
// cannot be read safely.
enum class FormaDat { Ustawien, Inna, Niepewna };
FormaDat FormaZDat(const std::vector<std::string>& teksty, FormatyRegionalne& f);

// 31 December 2009 23:58:59: every field tells itself from the others, so
// this date in the default form of some settings shows their order and
// separators (a data file keeps it to be read in its own form).
TDateTime WzorcowaData();
// Reads that text back into f's order and separators; false, f unchanged,
// when the text is not the reference date in a form ParsujDateCzas reads.
bool FormatyZWzoru(std::string_view wzor, FormatyRegionalne& f);
