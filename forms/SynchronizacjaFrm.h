// SPDX-License-Identifier: GPL-3.0-or-later
// The synchronisation window, reached from the options window: the CalDAV
// server, the calendar, the switch, the state, and the iCalendar files. And
// what the main window shows of the synchronisation while it is on.
#pragma once

#include "Synchronizacja.h"

#include <QList>
#include <QUrl>
#include <QWidget>

namespace Ui {
class TSynchronizacjaForm;
}

class TSynchronizacjaForm : public QWidget {
    Q_OBJECT

public:
    explicit TSynchronizacjaForm(QWidget* parent = nullptr);
    ~TSynchronizacjaForm() override;

    Ui::TSynchronizacjaForm* ui;

    // Fills the window from the settings and shows it.
    void Pokaz();
    void PokazStan(const Synchronizacja::Stan& s);

    void SFZnajdzClick();
    void SFNowyClick();
    void SFKalendarzChange(int i);
    void SFOKClick();
    void SFAnulujClick();
    void SFTerazClick();
    void SFEksportClick();
    void SFImportClick();

private:
    // The address as typed, https:// where no scheme was given.
    QUrl Adres() const;
    // The password typed, or the one kept for these settings; false (and a
    // message shown) when there is none.
    bool Haslo(QString& haslo);
    void Zajety(bool zajety);

    Synchronizacja::Ustawienia ustawienia_;
    QList<KalendarzSerwera> kalendarze_;
    QUrl domowy_;
};

// Made the first time the window is opened; a child of the options window.
extern TSynchronizacjaForm* SynchronizacjaForm;
TSynchronizacjaForm* OknoSynchronizacji();

// At the end of the start: when the synchronisation was on, it starts a
// moment later. Otherwise nothing is loaded and nothing runs.
void UruchomSynchronizacje();
// Shows a state of the synchronisation in the main window's error line, the
// tray's tooltip and the window. Its text may hold what a server or a task
// brought; it is shown as plain text.
void PokazStanSynchronizacji(const Synchronizacja::Stan& s);
