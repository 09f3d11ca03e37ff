// SPDX-License-Identifier: GPL-3.0-or-later
// Two-way synchronisation of the tasks and notes with a calendar: what a
// calendar's items mean here, and the three-way merge of the tasks here, the
// items on the server and the server's version last seen. The iCalendar text
// and the network are the platform's; this is the logic between them.
#pragma once

#include "EngineUnit.h"

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

// A recurrence in the parts of an RRULE (RFC 5545) that this program can mean.
struct Powtarzanie {
    enum Czestosc : char { Brak, Dziennie, Tygodniowo, Miesiecznie, Rocznie, Inna };
    Czestosc czestosc = Brak;
    int co = 1;                    // INTERVAL
    std::string dni;               // BYDAY without ordinals, weekday digits ascending (Monday 1)
    std::vector<int> dniMiesiaca;  // BYMONTHDAY
    std::vector<int> pozycje;      // BYSETPOS
    bool reszta = false;           // any other part: COUNT, UNTIL, BYMONTH, BYDAY with ordinals...
    bool operator==(const Powtarzanie&) const = default;
};

// The RRULE nearest to a rule for a task due at `czas`: "D" n daily every n
// days, "E" weekly on its weekdays, "M" n monthly every n months. A day past
// the 28th, which the rule cuts to the month's last day, becomes the last of
// the days 28 to it (BYMONTHDAY=28,...;BYSETPOS=-1). Brak for a one-off task.
Powtarzanie PowtarzanieReguly(const std::string& regula, TDateTime czas);
// Whether that RRULE gives exactly the occurrences the rule gives from
// `czas` on; the occurrence counter is never part of an RRULE.
bool PowtarzanieDokladne(const std::string& regula, TDateTime czas);
// The rule of an item due at `czas` with the RRULE `p` and our own property
// `wlasna`: `wlasna` itself when it is a rule whose nearest RRULE is `p` (no
// other program changed the recurrence since it was written); otherwise the
// rule nearest to `p`, keeping wlasna's counter. Empty for no recurrence or
// one without a rule here (hourly and the like).
std::string RegulaPowtarzania(const Powtarzanie& p, TDateTime czas, const std::string& wlasna);

// One item of a calendar, as the iCalendar reader hands it over and the
// writer takes it: times are local wall-clock time.
struct ElementKalendarza {
    enum Rodzaj : char { Inny, Todo, Wydarzenie, Dziennik };
    Rodzaj rodzaj = Inny;
    std::string uid, temat, tresc;
    // When it reminds: its alarm's moment, or the due (start) time without one.
    bool maTermin = false;
    CzesciDaty termin;
    // Its alarm acknowledged (RFC 9074), or the to-do completed.
    bool pokazane = false;
    Powtarzanie powtarzanie;
    std::string regulaWlasna;  // X-KALMIRO-OKRESOWOSC
    // LAST-MODIFIED (or DTSTAMP), local time.
    bool maZmiane = false;
    CzesciDaty zmieniono;
};

// The task an item becomes: a to-do or an event with a time (wydarzenia: an
// event counts too); nullopt otherwise. A series another program wrote that
// lies in the past moves on to its first occurrence after `teraz`, as a task
// here always names its next occurrence. Line breaks in the subject become
// blanks; an empty subject becomes "(bez tematu)".
std::optional<Zadanie> ZadanieElementu(const ElementKalendarza& e, TDateTime teraz, bool wydarzenia = false);
// The to-do a task becomes. With `dotychczas`, the item as the server has
// it: its RRULE stays as it is while the task's rule (its counter aside) is
// still the one it means, so a recurrence another program wrote is kept.
ElementKalendarza ElementZadania(const Zadanie& z, const ElementKalendarza* dotychczas = nullptr);
// The text of a note an item (a journal entry) carries: its subject, or the
// first line of its body; one line.
std::string TekstNotatki(const ElementKalendarza& e);

// The same version of a task on both sides: every field but the UID, the
// times to the second (the calendar keeps no milliseconds).
bool TaSamaWersja(const Zadanie& a, const Zadanie& b);
// A new UID (a random UUID).
std::string NowyUid();
// What a second task, kept when a change here and one on the server
// collided, adds to its subject.
inline constexpr std::string_view ZnakKonfliktu = " (kopia z konfliktu)";

// A task as the server last gave or took it.
struct WpisZadania {
    // Normal: the server's version of a task here. NieZadanie: an item that
    // is no task here (no time, an event). TylkoNaSerwerze: a past one-off
    // task the pruning took from here, left on the server.
    enum Stan : char { Normalny, NieZadanie, TylkoNaSerwerze };
    Stan stan = Normalny;
    std::string href, etag, ics;
    Zadanie zadanie;
    // When a difference here from `zadanie` was first seen; 0: none.
    TDateTime zmianaTutaj = 0;
};

struct WpisNotatki {
    std::string href, etag, ics, tekst;
};

// One item the server reports changed or gone.
struct ZmianaNaSerwerze {
    std::string href, etag, ics;
    bool usunieta = false;
    ElementKalendarza element;
};

// Everything kept between passes, for one calendar.
struct StanSynchronizacji {
    // The collection's address, and its sync-token (RFC 6578): empty before
    // the first pass, and for a server without one.
    std::string kalendarz, token;
    // The server's list was fetched once: a pass may now only send.
    bool pobrany = false;
    std::map<std::string, WpisZadania> zadania;  // by UID
    std::map<std::string, WpisNotatki> notatki;  // by UID
    // Changes fetched but not merged yet: their task is in the editor.
    std::vector<ZmianaNaSerwerze> zalegle;
    // Items to fetch again whatever the token says (a write found them changed).
    std::set<std::string> doPobrania;
    // Items written since the token was taken: the next changes from it must
    // name each of them. One it leaves out was made and deleted since, which
    // a server may leave unsaid (RFC 6578).
    std::set<std::string> zapisanePoTokenie;
    // Writes the server refused in a row (412, 409), by UID; not kept in
    // the state's file: a new run tries each once more at once.
    std::map<std::string, int> odmowy;
};

// One write to the server.
struct Wysylka {
    enum Rodzaj : char { Zapis, Usuniecie };
    Rodzaj rodzaj = Zapis;
    bool notatka = false;
    std::string uid;
    // The item's address, empty for a new one; If-Match (empty: If-None-Match: *).
    std::string href, etag;
    // The item as the server has it, changed in place; empty for a new one.
    std::string ics;
    Zadanie zadanie;
    std::string tekst;
    // When the change was made here, as far as this program saw it: the
    // item's last change time there, for the later-change rule.
    TDateTime zmiana = 0;
};

// What a pass changes here and has to write there.
struct WynikScalania {
    std::vector<std::pair<std::size_t, std::string>> nadaneUid;  // index in the list -> its UID
    std::vector<Zadanie> nowe;
    std::map<std::string, Zadanie> zmienione;  // by UID
    std::set<std::string> usuniete;            // UIDs
    bool notatkiZmienione = false;
    std::vector<std::string> notatki;
    std::vector<Wysylka> wysylki;
    int konflikty = 0;
    // The list here was empty since the start while the server's was not:
    // the tasks came back.
    bool przywrocone = false;

    bool ZmianyTutaj() const
    {
        return !nadaneUid.empty() || !nowe.empty() || !zmienione.empty() || !usuniete.empty() || notatkiZmienione;
    }
};

struct WarunkiScalania {
    TDateTime teraz = 0;
    // The pruning at start is on: one-off tasks a week past are neither
    // brought here nor deleted there when they leave here.
    bool czysc = true;
    // The calendar holds journal entries: the notes go with the tasks.
    bool notatki = false;
    // The list here has been empty since the program started: an empty list
    // then is a lost data file, not one the user emptied.
    bool pustaOdStartu = false;
};

// A one-off task the pruning at start takes from here (a week past, while
// the pruning is on): the synchronisation neither brings it nor deletes it
// there, and an imported file does not bring it.
bool Przycinany(const Zadanie& z, const WarunkiScalania& w);

// Stamps zmianaTutaj of every task here that differs from the server's
// version and was not stamped yet; true when it stamped any.
bool ZnaczZmianyTutaj(StanSynchronizacji& stan, const std::vector<Zadanie>& tutaj, const Zadanie* wEdycji,
                      TDateTime teraz);

// One pass: gives UIDs to the tasks here without one (a file the Windows
// program rewrote gets its old ones back), merges the server's changes with
// the tasks and notes here (`tutaj` is the list as it is, `wEdycji` the task
// the editor holds out of it, left alone), and lists what the server has to
// take. `stan` takes the server's versions at once; the writes reach it
// through PoWysylce. Nothing here is changed: ZastosujTutaj does that.
WynikScalania Scal(StanSynchronizacji& stan, const std::vector<Zadanie>& tutaj, const Zadanie* wEdycji,
                   const std::vector<std::string>& notatkiTutaj, std::vector<ZmianaNaSerwerze> zmiany,
                   const WarunkiScalania& w);

// What a pass changes here, applied to Zadania and Notatki as they were
// given to Scal: the list stays in date order, a task that comes or changes
// placed as DodajZadanie places it. The caller rebuilds the waiting list,
// the views and the file.
void ZastosujTutaj(const WynikScalania& wynik);

// The outcome of one write. Zapisano: done (etag the new one, empty when the
// server gave none; ics what was sent). Zmienione: the item changed on the
// server meanwhile (412), or its UID is taken (409): fetched again next
// pass. Blad: not done, tried again next pass. Returns how many times in a
// row the server has now refused this item's write (0: not refused; a
// failure without an answer neither counts nor breaks the row).
enum class WynikWysylki { Zapisano, Zmienione, Blad };
int PoWysylce(StanSynchronizacji& stan, const Wysylka& w, WynikWysylki wynik, const std::string& href,
              const std::string& etag, const std::string& ics);
