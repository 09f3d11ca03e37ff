// SPDX-License-Identifier: GPL-3.0-or-later
// Desktop notifications (the freedesktop notification service), for a
// reminder where the window system cannot keep its window above the others.
#pragma once

#include <QList>
#include <QString>
#include <functional>

namespace Powiadomienia {

// One button of a notification: its key and its text.
struct Akcja {
    QString klucz;
    QString tekst;
};

// What the sender hears back, always on the GUI thread. Each may be empty.
struct Obsluga {
    // The user picked an action: "default" for the notification itself,
    // or the key of one of the buttons.
    std::function<void(const QString& klucz)> naAkcje;
    // The notification went without an action: the user dismissed it, or
    // the service let it expire.
    std::function<void()> naZamkniecie;
    // It cannot be answered: no session bus, no service, a service without
    // actions, or an error. The notification may show all the same.
    std::function<void()> bezAkcji;
};

// Sends a notification with `temat` as its summary and `tekst` (plain text)
// as its body, with the action "default" and the buttons `akcje`, and
// returns at once. A new one replaces the last; only the last one's
// `obsluga` is ever called.
void Pokaz(const QString& temat, const QString& tekst, const QList<Akcja>& akcje, Obsluga obsluga);

// Withdraws the last notification, if one was sent; its `obsluga` is not
// called any more.
void Wycofaj();

}  // namespace Powiadomienia
