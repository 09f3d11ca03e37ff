// SPDX-License-Identifier: GPL-3.0-or-later
// The calendar synchronisation while it is on: its settings beside the data
// file, the password in the secret store, one thread of its own for the
// network, and passes that merge the server's changes into the task store
// on the user-interface thread. While it is off nothing of it is loaded.
#pragma once

#include "ModulKalendarza.h"

#include <QDateTime>
#include <QString>
#include <QUrl>

#include <functional>

namespace Synchronizacja {

struct Ustawienia {
    bool wlaczona = false;
    QString adres;  // as the user gave it
    QString uzytkownik;
    QUrl kalendarz;  // the collection chosen
    QString nazwaKalendarza;
    bool notatki = false;  // it takes journal entries: the notes go too

    bool operator==(const Ustawienia&) const = default;
};

// "synchronizacja.ini" and "synchronizacja.stan" beside the data file.
QString PlikUstawien();
QString PlikStanu();
// False when there is no settings file (never set up); costs one look at
// the folder, nothing is loaded.
bool CzytajUstawienia(Ustawienia& u);
// Throws BladProgramu when the file cannot be written.
void ZapiszUstawienia(const Ustawienia& u);
// Under which name the password lies in the secret store.
QString KluczHasla(const Ustawienia& u);

// The calendar plugin, loaded on the first call; null when it cannot be.
ModulKalendarza* Modul();

struct Stan {
    enum Rodzaj { Wylaczona, Trwa, Gotowa, Blad };
    Rodzaj rodzaj = Wylaczona;
    QString tekst;  // one line for the user
};

// What the program does around a pass: `poZmianach` after the pass changed
// the tasks or notes here (the waiting list, the views and the file; the
// save it makes starts no pass of its own), `naStan` at every change of the
// state. Both run on the user-interface thread.
void Ustaw(std::function<void()> poZmianach, std::function<void(const Stan&)> naStan);

// Starts with these settings: the password comes from the secret store, the
// first pass follows. A running synchronisation with other settings stops
// first; with the calendar changed, what was kept of the old one goes.
void Wlacz(const Ustawienia& u);
// Stops: no thread, no timer, no pass (the plugin stays loaded).
void Wylacz();
// Stops, and forgets what was last synchronised: the next pass matches the
// tasks here to the server's by their content and brings what is not here,
// as the first pass of a second computer. For a data file replaced whole
// (an imported backup), whose missing tasks are no deletions.
void ZapomnijStan();
bool Wlaczona();
const Stan& ObecnyStan();
// A pass as soon as none is under way.
void Synchronizuj();
// Whether a pass is under way or due at once (tests wait on it).
bool WToku();

// Blocking calls for the settings window and tests, on a thread of their
// own while the caller's event loop runs: discovery and a new calendar.
bool Znajdz(const QUrl& adres, const QString& uzytkownik, const QString& haslo, QList<KalendarzSerwera>& kalendarze,
            QUrl& domowy, QString& blad);
bool UtworzKalendarz(const QUrl& domowy, const QString& uzytkownik, const QString& haslo, const QString& nazwa,
                     KalendarzSerwera& wynik, QString& blad);

// Periods, for tests: between passes, and before the first retry after a
// failure (doubling up to ten times as long).
extern int MsMiedzyPrzebiegami;
extern int MsPierwszejPonowy;
extern int MsPoZapisie;
// How long stopping waits for the network thread's request under way; a
// thread still busy then is left to end by itself.
extern int MsNaKoniecWatku;
// Tests: the server followed by its ctag and ETags, as one without
// sync-tokens (RFC 6578) is.
extern bool BezTokenow;

}  // namespace Synchronizacja
