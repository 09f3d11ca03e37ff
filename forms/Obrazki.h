// SPDX-License-Identifier: GPL-3.0-or-later
// The program's icon and the pictures of the buttons: the desktop icon
// theme's picture where it has a fitting one, our own SVG otherwise.
#pragma once

#include <QIcon>

// nazwa: our picture ":/<nazwa>.svg" (kalmiro, dodaj, usun, edytuj, opcje,
// zapisz, odrzuc, ok).
QIcon Obrazek(const char* nazwa);
