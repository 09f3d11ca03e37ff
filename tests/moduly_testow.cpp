// SPDX-License-Identifier: GPL-3.0-or-later
// Where the tests find the sound and download modules: built beside the program, one folder above tests/.
#include "Moduly.h"

namespace {

const bool ustawione = [] {
    Moduly::Zastepcze = {QStringLiteral(KALMIRO_FOLDER_BUDOWY)};
    return true;
}();

}  // namespace
