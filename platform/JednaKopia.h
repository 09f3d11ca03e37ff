// SPDX-License-Identifier: GPL-3.0-or-later
// A second start of the program hands over to the copy already running on
// the same data file.
#pragma once

#include <QString>

#include <functional>
#include <string>

// The copy that holds the lock of `plikDanych` (ZablokujInstancje) listens
// for second starts: `naWezwanie` runs on the GUI thread for each, with the
// activation token that start was given by the desktop (empty when none).
// Only the same user's processes are heard: the socket lies in the user's
// runtime folder, is the owner's alone, and every caller's user is checked.
// False when the socket cannot be made; the program runs on without it.
bool NasluchujDrugiejKopii(const std::string& plikDanych, std::function<void(const QString& zeton)> naWezwanie);

// From a second start: asks the copy running on `plikDanych` to show its
// window, passing on this start's activation token. Needs no Qt application.
// False when no copy answered.
bool WezwijDzialajacaKopie(const std::string& plikDanych);

// Where the running copy listens for `plikDanych`; empty without a runtime folder.
QString GniazdoKopii(const std::string& plikDanych);
