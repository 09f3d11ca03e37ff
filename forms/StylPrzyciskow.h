// SPDX-License-Identifier: GPL-3.0-or-later
// How the main window's tool buttons are drawn: the menu strip's large
// buttons laid out as on the classic desktop the layout comes from, and every
// one of them looking the same while the editor disables the window.
#pragma once

class QObject;
class QToolButton;

// `przycisk` looks the same disabled (the editor disables the main window)
// as enabled, picture included. With `marginesObrazka` of 0 or more it is a
// large button: its picture sits that many pixels below its top edge,
// centred, and its caption 3 pixels below the picture. The style lives as
// long as `wlasciciel`.
void UstawStylPrzycisku(QToolButton* przycisk, int marginesObrazka, QObject* wlasciciel);
