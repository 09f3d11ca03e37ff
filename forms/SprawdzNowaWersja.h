// SPDX-License-Identifier: GPL-3.0-or-later
// The check for a newer version, run once per start on a worker thread.
#pragma once

#include <QString>
#include <QThread>

// Downloads the version file from the product's web site (through a helper
// process, see Siec.h) and, when its first line names another version than
// ours, hands its second line to the main window's Label13. Every failure
// ends the check silently.
class TSprawdzNowaWersja : public QThread {
public:
    // `adres`: the version file's address, given before the thread runs.
    explicit TSprawdzNowaWersja(const QString& adres) : adres_(adres) {}

protected:
    void run() override;

private:
    const QString adres_;
};

// Starts one check when Aktualizacja is on and the build has a check at all
// (AdresPlikuWersji is not empty); a check still running is stopped first.
// Returns the running thread (it deletes itself when done), or null when no
// check was started.
TSprawdzNowaWersja* UruchomSprawdzanieWersji();

// The check still running, or null.
TSprawdzNowaWersja* BiezaceSprawdzanie();

// Stops a check still running (its download's helper process is killed)
// and waits up to `ms` ms (-1: as long as it takes) for its thread to end.
// True when no check runs any more; false when the thread did not end in time.
bool ZatrzymajSprawdzanieWersji(int ms = -1);

// Whether this build checks for new versions: it names a web site and was not
// built with the check turned off. Without it the option is not offered.
bool SprawdzanieWersjiDostepne();

// The address of the version file: the product's web site over plain http
// with the path "/wersja.txt", or empty in a build without a check. Tests
// point it at a local server of their own, or empty it.
extern QString AdresPlikuWersji;
