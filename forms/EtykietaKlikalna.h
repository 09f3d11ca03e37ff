// SPDX-License-Identifier: GPL-3.0-or-later
// Labels that act as links: Label13 of the main window, the options
// window's addresses and the rows of the today view.
#pragma once

#include <functional>

class QAccessibleInterface;
class QLabel;
class QObject;

// From now on a left click on `etykieta` (released over it) runs `klik`, and
// the label shows the pointing hand. It is a Tab stop too: Enter or Space
// runs `klik`, and a screen reader sees a link whose action runs it.
// `najazd`, when given, is told when the mouse comes over the label (true)
// and leaves it (false). Both are called as they are: wrap them in
// Bezpiecznie. Ends with the label.
void UstawKlikanie(QLabel* etykieta, std::function<void()> klik, std::function<void(bool)> najazd = {});
// The label is no link from now on, e.g. a row about to be freed.
void ZdejmijKlikanie(QLabel* etykieta);

// An interface already made stays for its object (Qt makes one for every
// accessibility event, also while no screen reader listens): a control that
// is to get another kind, a label made a link, drops the old one.
void OdswiezInterfejs(QObject* o);
// The accessible interface of a label made a link, or null for any other
// object (for the program's accessibility factory).
QAccessibleInterface* InterfejsEtykietyKlikalnej(QObject* o);
