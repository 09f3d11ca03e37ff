// SPDX-License-Identifier: GPL-3.0-or-later
// iCalendar text through libical, for the calendar plugin (ModulKalendarza).
#pragma once

#include "Scalanie.h"

#include <QByteArray>
#include <QString>

#include <vector>

namespace Ical {

bool Czytaj(const QByteArray& tekst, std::vector<ElementKalendarza>& elementy, QString& blad);
QByteArray Plik(const std::vector<ElementKalendarza>& elementy, const CzesciDaty& teraz);
QByteArray Zasob(const QByteArray& stary, const ElementKalendarza& nowy, const CzesciDaty& teraz);

}  // namespace Ical
