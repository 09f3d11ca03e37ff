// SPDX-License-Identifier: GPL-3.0-or-later
// The per-user autostart entry: the command line the desktop runs at logon.
// On Windows the value "Kalmiro" of the current user's Run key; elsewhere an
// XDG autostart file $XDG_CONFIG_HOME/autostart/kalmiro.desktop whose Exec key
// holds the line. In a Flatpak sandbox (PlikPiaskownicy, Platforma.h) the
// desktop's Background portal writes and removes the entry, named after the
// application ID in the desktop's own autostart folder, and the program only
// reads it.
#pragma once

#include <QString>

namespace Autostart {

// Whether the entry exists.
bool Istnieje();
// Whether the desktop has switched the existing entry off (Hidden=true).
bool Wylaczony();
// Whether autostart is on: the entry exists, is not switched off, and starts
// this program (or names none).
bool Wlaczony();
// The entry's command line; empty when there is none.
QString Odczytaj();
// Writes the entry; throws BladProgramu when it cannot be written (in a
// sandbox: when there is no portal or the desktop refuses). In a sandbox it
// waits for the portal's answer, which may be the user's, with the event
// loop running but taking no input.
void Zapisz(const QString& linia);
// Removes the entry; a missing entry is no error. Throws BladProgramu when
// an existing entry cannot be removed.
void Usun();
// The command line of this program: its full path in double quotes,
// followed by " h" for a hidden start.
QString LiniaPolecenia(bool ukryty);

}  // namespace Autostart
