// SPDX-License-Identifier: GPL-3.0-or-later
// Desktop notifications (the freedesktop notification service), for a
// reminder where the window system cannot keep its window above the others.
#pragma once

#include <QString>
#include <functional>

namespace Powiadomienia {

// Sends a notification with `temat` as its summary and `tekst` (plain text)
// as its body, and returns at once. `naAkcje` runs on the GUI thread when the
// user picks the notification itself. No service, no session bus, or any
// error: nothing happens, silently. A new one replaces the last.
void Pokaz(const QString& temat, const QString& tekst, std::function<void()> naAkcje);

// Withdraws the last notification, if one was sent.
void Wycofaj();

}  // namespace Powiadomienia
