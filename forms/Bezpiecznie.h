// SPDX-License-Identifier: GPL-3.0-or-later
// How every window runs its event handlers: a failure ends the event being
// handled, its message goes to the error box and the program goes on.
#pragma once

#include "Dialogi.h"

#include <QWidget>

#include <exception>
#include <functional>
#include <type_traits>
#include <utility>

// The handler `h` of `okno` (a member function of the window, or any callable)
// as a slot or callback that shows a failure in the error box over the window
// instead of passing it on. Every handler is run through it:
//   connect(przycisk, &QPushButton::clicked, this, Bezpiecznie(this, &TOkno::Klik));
// or, where an event filter runs a handler, Bezpiecznie(this, &TOkno::Klik)().
// The slot passes on the signal's arguments that `h` takes.
template <class Okno, class F>
auto Bezpiecznie(Okno* okno, F h)
{
    static_assert(std::is_convertible_v<Okno*, QWidget*>, "failures are shown over a window");
    return [ okno, h = std::move(h) ]<class... A>(A && ... a) requires std::is_invocable_v<const F&, A...>
    {
        try {
            std::invoke(h, std::forward<A>(a)...);
        } catch (const std::exception& e) {
            Dialogi::Blad(okno, e);
        }
    };
}

template <class Okno, class T, class... P>
auto Bezpiecznie(Okno* okno, void (T::*h)(P...))
{
    return Bezpiecznie(okno, [okno, h](P... p) { (okno->*h)(p...); });
}
