// SPDX-License-Identifier: GPL-3.0-or-later
// Colours the layout fixes (a white band, the grey menu strip, the navy title
// bars) next to colours that follow the desktop's theme, which may be dark.
#pragma once

#include <QColor>

class QWidget;

// Black or white, whichever reads better on `tlo`.
QColor TekstNa(const QColor& tlo);
// The contrast ratio of two colours, 1 to 21 (the WCAG formula).
double Kontrast(const QColor& a, const QColor& b);

// For `korzen` and every widget in it, gives each fixed colour a fixed
// partner, so no text ends up in the theme's colour on a background of ours
// (or the other way round):
// - a fixed background without a text colour gets black or white text;
// - a flat tool button on a fixed background keeps that background when the
//   mouse is over it, and its text reads on it;
// - a fixed text colour on the theme's background that does not read there
//   (blue on a dark window) takes the theme's link colour, or black or white.
// Call it once a window's widgets are made; colours set afterwards are the
// caller's to pair.
void DopelnijKolory(QWidget* korzen);
