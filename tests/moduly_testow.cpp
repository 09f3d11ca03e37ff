// SPDX-License-Identifier: GPL-3.0-or-later
// The tests run from the build's tests/ folder; the sound and download
// modules are built beside the program, one folder up.
#include "Moduly.h"

namespace {

const bool ustawione = [] {
    Moduly::Zastepcze = {QStringLiteral(KALMIRO_FOLDER_BUDOWY)};
    return true;
}();

}  // namespace
