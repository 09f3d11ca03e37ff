// SPDX-License-Identifier: GPL-3.0-or-later
// Keeping a window in sight on X11 whatever the window manager or the user
// does to it.
#pragma once

class QWidget;

// While `okno` is shown on X11 it stays on every virtual desktop (sticky),
// above the others, and is never left shaded (rolled up) or kept below: the
// window manager is asked to undo each as soon as it happens. Minimising is
// the window's own business (Qt reports it). Elsewhere this does nothing.
// Call once; it holds for the window's life.
void TrzymajNaWidoku(QWidget* okno);

// Puts `okno` in the window manager's layer above the others, or takes it
// out of it (`nad` false) while it stays shown, on X11. Elsewhere nothing.
void NadInnymi(QWidget* okno, bool nad);
