// SPDX-License-Identifier: GPL-3.0-or-later
// How the data file is read at start: the one-pass reader's switch and the
// reading thread the start may run it on.
#pragma once

// WczytajDane reads a file laid out as ZapiszDane writes it in one pass of its
// own; false sends every file through the general INI reader, so the two can
// be compared.
extern bool JednymPrzebiegiem;

// The start may go through the data file on a thread of its own while the
// windows are built; naWatku, when given, is called first on that thread (the
// platform gives it only time nobody else wants). Of what is shared the
// thread uses only the date formats, which stay as they are until
// DokonczWczytywanie. That sets the store, the settings and PlikDanych from
// the pass on the caller's thread, where a file of another version goes to
// PrzekazDoKonwertera too.
void RozpocznijWczytywanie(void (*naWatku)() = nullptr);
bool WczytywanieWToku();
// Whether that thread is done with its pass (true when there is none).
bool PrzebiegWTleSkonczony();
// Takes the pass started above if it is over, and otherwise leaves it and
// reads the file here (WczytajDane), as it does when none was started. A
// pass left behind frees what it read once its thread is done with it.
void DokonczWczytywanie();

// Tests: when set, called on the reading thread once its pass is over,
// before the pass is offered (null in the program).
extern void (*PoPrzebieguWTle)();
