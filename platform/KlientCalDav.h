// SPDX-License-Identifier: GPL-3.0-or-later
// The CalDAV client of the calendar plugin (ModulKalendarza).
#pragma once

#include "ModulKalendarza.h"

#include <memory>

std::unique_ptr<KlientCalDAV> NowyKlientCalDav(const QString& uzytkownik, const QString& haslo);
