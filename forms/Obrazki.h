// SPDX-License-Identifier: GPL-3.0-or-later
// The program's icon and the pictures of the buttons: our own SVGs, and for
// the program's icon the desktop icon theme's where it has one.
#pragma once

#include <QIcon>

// nazwa: our picture ":/<nazwa>.svg" (kalmiro, dodaj, usun, edytuj, opcje,
// zapisz, odrzuc, ok).
QIcon Obrazek(const char* nazwa);
