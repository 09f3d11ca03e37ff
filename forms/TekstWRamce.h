// SPDX-License-Identifier: GPL-3.0-or-later
// Labels whose text, typed by the user, may be longer than their room.
#pragma once

class QLabel;

// From now on `etykieta` draws its text inside its own rectangle: one line
// ends in "…" where it does not fit; a word-wrapped label also breaks a word
// longer than a line and ends its last line that fits in "…" when more
// follows. Its text() stays whole. Ends with the label.
void TekstWRamce(QLabel* etykieta);
