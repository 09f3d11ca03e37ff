// SPDX-License-Identifier: GPL-3.0-or-later
// The check for a newer version, run once per start on a worker thread.
#pragma once

#include <QString>
#include <QThread>

// Downloads the version file from the product's web site and, when its first
// line names another version than ours, hands its second line to the main
// window's Label13. Every failure ends the check silently.
class TSprawdzNowaWersja : public QThread {
public:
    explicit TSprawdzNowaWersja(QObject* parent = nullptr) : QThread(parent) {}

protected:
    void run() override;
};

// Starts one check when Aktualizacja is on; nobody needs to wait for it.
// Returns the running thread (it deletes itself when done), or null when no
// check was started.
TSprawdzNowaWersja* UruchomSprawdzanieWersji();

// The address of the version file; when empty, the product's web site over
// plain http with the path "/wersja.txt". Tests point it at a local server.
extern QString AdresPlikuWersji;
