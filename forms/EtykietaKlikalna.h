// SPDX-License-Identifier: GPL-3.0-or-later
// Labels that act as links: Label13 of the main window, the options
// window's addresses and the rows of the today view.
#pragma once

#include <functional>

class QLabel;

// From now on a left click on `etykieta` (released over it) runs `klik`, and
// the label shows the pointing hand. `najazd`, when given, is told when the
// mouse comes over the label (true) and leaves it (false). Both are called
// as they are: wrap them in Bezpiecznie. Ends with the label.
void UstawKlikanie(QLabel* etykieta, std::function<void()> klik, std::function<void(bool)> najazd = {});
// The label is no link from now on, e.g. a row about to be freed.
void ZdejmijKlikanie(QLabel* etykieta);
