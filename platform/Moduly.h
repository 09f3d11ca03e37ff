// SPDX-License-Identifier: GPL-3.0-or-later
// The sound and the network check live in modules loaded on first use, so a
// start that needs neither maps none of their libraries.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class QLibrary;

namespace Moduly {

// Where modules are looked for, in order, for an executable in `folderProgramu`:
// beside it, the installed layout relative to it (any prefix), and the
// folder the build was configured to install to.
QStringList Foldery(const QString& folderProgramu);

// Loads the module file `plik` (e.g. "libkalmiro_dzwiek.so") from the first
// folder holding one that loads and exports every one of `funkcje`; null when
// none does. Loaded by absolute path only, and never unloaded.
QLibrary* Laduj(const QString& plik, const QList<const char*>& funkcje);

// Tests: when not empty, searched instead of Foldery(the executable's folder).
extern QStringList Zastepcze;

}  // namespace Moduly
