// SPDX-License-Identifier: GPL-3.0-or-later
// How the start reads the data file: the one-pass read on a thread of its own while the windows are built.
#include "Wczytywanie.h"
#include "EngineUnit.h"
#include "OdczytJednymPrzebiegiem.h"
#include "PlikDanych.h"
#include "ZmianyZZewnatrz.h"

#include <atomic>
#include <memory>
#include <system_error>
#include <thread>
#include <utility>

#ifdef __GLIBC__
#include <malloc.h>
#endif

// Chooses the one-pass read for files as we write them; anything else, and
// the tests' own choice, goes to the general reader.
bool JednymPrzebiegiem = true;
void (*PoPrzebieguWTle)() = nullptr;

namespace {

// The pass the start makes on a thread of its own. The thread touches nothing
// but this; everything that sets the store, the settings or files on disk is
// done by DokonczWczytywanie on the caller's thread.
struct PrzebiegWTle {
    std::string plik;
    OdczytJednymPrzebiegiem odczyt;
    OdczytJednymPrzebiegiem::Wynik wynik = OdczytJednymPrzebiegiem::Inaczej;
    // Claimed once, by whichever comes first: the thread when its pass is
    // over, or DokonczWczytywanie when it will not wait for it.
    std::atomic<bool> rozstrzygniete{false};
    std::atomic<bool> dosc{false};
    std::atomic<bool> koniec{false};
};

struct WatekWczytywania {
    std::thread watek;
    std::shared_ptr<PrzebiegWTle> przebieg;
    bool wToku = false;

    // A pass given up on ends at its next block.
    void Zwolnij()
    {
        if (przebieg)
            przebieg->dosc = true;
        if (watek.joinable())
            watek.join();
        przebieg.reset();
    }
    ~WatekWczytywania() { Zwolnij(); }
};

// Made on first use, within main, so it is gone before anything the pass
// reads (the date formats) at the end of the program.
WatekWczytywania& Watek()
{
    static WatekWczytywania w;
    return w;
}

}  // namespace

void RozpocznijWczytywanie(void (*naWatku)())
{
    WatekWczytywania& w = Watek();
    if (w.wToku)
        return;
    w.Zwolnij();
    w.wToku = true;
    if (!JednymPrzebiegiem)
        return;
    auto p = std::make_shared<PrzebiegWTle>();
    p->plik = PlikDanychWUzyciu();
    ZapamietajPrzedOdczytem(p->plik);
    try {
        w.watek = std::thread([p, naWatku] {
            if (naWatku)
                naWatku();
            try {
                p->wynik = p->odczyt.Czytaj(p->plik, &p->dosc);
            } catch (...) {
                // Out of memory and the like: the caller reads it again itself.
                p->wynik = OdczytJednymPrzebiegiem::Inaczej;
            }
            if (PoPrzebieguWTle)
                PoPrzebieguWTle();
            // Claimed before the trim below: a window that came during it
            // would read the whole file again. Claimed already, the caller
            // has read the file itself and will never take this pass: what
            // it holds (as much as the store itself) goes now, not when the
            // next read or the program's end comes.
            if (p->rozstrzygniete.exchange(true))
                p->odczyt = OdczytJednymPrzebiegiem();
#ifdef __GLIBC__
            // The pass's buffers came from this thread's own heap, which
            // would keep them for the rest of the program's life.
            malloc_trim(0);
#endif
            p->koniec = true;
        });
        w.przebieg = std::move(p);
    } catch (const std::system_error&) {
        // No thread to be had: DokonczWczytywanie reads it in place.
    }
}

bool WczytywanieWToku()
{
    return Watek().wToku;
}

bool PrzebiegWTleSkonczony()
{
    const WatekWczytywania& w = Watek();
    return !w.przebieg || w.przebieg->koniec;
}

void DokonczWczytywanie()
{
    WatekWczytywania& w = Watek();
    // A pass not over yet is left, not waited for: the thread may only get
    // time nobody else wants. The file is read here instead, as it is when
    // no read was started (a pass left before is never taken later).
    const bool wToku = std::exchange(w.wToku, false);
    if (!wToku || !w.przebieg || !w.przebieg->rozstrzygniete.exchange(true)) {
        if (w.przebieg)
            w.przebieg->dosc = true;
        WczytajDane();
        return;
    }
    // Its pass is over. The thread is joined later (Zwolnij), not waited
    // for now: it may still be giving its heap back, on idle time.
    const std::shared_ptr<PrzebiegWTle> p = std::move(w.przebieg);
    if (p->wynik == OdczytJednymPrzebiegiem::Gotowe && p->plik == PlikDanychWUzyciu())
        WczytajZPrzebiegu(p->plik, p->odczyt);
    else
        WczytajDane();
}
