// SPDX-License-Identifier: GPL-3.0-or-later
// The task store: process-wide task data, the settings and the data file.
// Only the user-interface thread touches any of it.
#pragma once

#include "Blad.h"
#include "DataCzas.h"
#include "Formaty.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct Zadanie {
    std::string Temat;
    TDateTime Czas = 0;
    std::string Tresc;
    std::string Okresowosc;
    bool Pokazane = false;
    // The task's identity in a calendar it is synchronised with or exported
    // to (an iCalendar UID); empty until it first needs one.
    std::string Uid = {};
};

// Ascending by Czas (millisecond comparison); an index lives until the next change.
extern std::vector<Zadanie> Zadania;
// Indices (decimal text) of tasks due today or earlier not yet reminded, ascending.
extern std::vector<std::string> Oczekujace;
extern std::vector<std::string> Notatki;

extern std::string Beep;
extern bool Czysc;
extern bool Aktualizacja;

extern std::string PlikDanych;
extern std::int32_t OstatniIndeks;
extern std::int32_t IndeksPrzypomnienia;

// Folder of the executable, where a "dane.dat" of a portable setup and
// "Konwerter.exe" are looked for. Set by the program's entry.
extern std::string FolderProgramu;

// While true, ZapiszDane writes nothing: set when a file of another version
// was handed to the converter and when an import replaced the file.
extern bool ZapisWstrzymany;

// Called by WczytajDane for a file of another version: starts the converter
// and asks the application to end. Set by the program's entry.
extern std::function<void()> PrzekazDoKonwertera;

// Called after every ZapiszDane that wrote the file; may stay empty. The
// calendar synchronisation hooks in here while it is on.
extern std::function<void()> PoZapisieDanych;

// The task the editor holds out of Zadania while it is open, or null.
// ZapiszDane writes it at its date place, so no write can lose it.
extern const Zadanie* ZadanieWEdycji;

// Whether indeks names a task of Zadania. The routines here that take an
// index leave everything as it is for one that does not (and give 0 or an
// empty text).
bool JestZadanie(int indeks);

// Store operations.
void DodajZadanie(const std::string& Temat, TDateTime Czas, const std::string& Tresc, const std::string& Okresowosc,
                  bool Pokazane, const std::string& Uid = {});
void UsunZadanie(int indeks);
void PrzesunZadanie(int indeks);
// Deletes past one-off tasks: with `tydzien`, those a week or more past;
// otherwise every one whose time has come. Recurring tasks are kept.
void CzyscArchiwum(bool tydzien);
void ZbierzOczekujace();

// Shell folder numbers understood by PodajFolderSpecjalny.
constexpr int CSIDL_APPDATA = 26;
// The per-user data folder (XDG data home on Linux, roaming AppData on Windows),
// no trailing separator.
std::string PodajFolderSpecjalny(int folder);

// Recurrence rules.
int PodajLicznik(const std::string& regula);
TDateTime NastepnaData(int indeks);
TDateTime PoprzedniaData(int indeks);
void NastepnyTermin(int indeks);
std::string OpisOkresowosci(int indeks);
// True for an empty rule or one the routines above can step.
bool RegulaPoprawna(const std::string& regula);
// Rule-level forms of the routines, for callers without a task index.
TDateTime NastepnaDataReguly(const std::string& regula, TDateTime a);
TDateTime PoprzedniaDataReguly(const std::string& regula, TDateTime a);
std::string OpisReguly(const std::string& regula);
// The rule with its occurrence counter raised by one (D7P3 -> D7P4, D7 -> D7P1).
std::string RegulaPoKroku(const std::string& regula);
// The same after `krokow` steps; no step leaves the rule as it is.
std::string RegulaPoKrokach(const std::string& regula, long long krokow);
// Moves a recurring task on to its first occurrence later than `prog`, with
// the result of stepping it one occurrence at a time (held where the calendar
// ends), counter included, in time that does not grow with the distance.
// Returns the number of occurrences passed.
long long PrzesunZaProg(std::string& regula, TDateTime& czas, TDateTime prog);
// A rule taken apart as it is written, valid or not: the kind letter ('D'
// every n days, 'M' every n months, 'E' on chosen weekdays; 0 for an empty
// rule), the count as written between it and the first "P" (n, or for "E"
// the digits of the chosen weekdays, 1 = Monday ... 7 = Sunday) and the
// occurrence counter as PodajLicznik reads it.
struct CzesciReguly {
    char rodzaj = 0;
    std::string ilosc;
    int licznik = 0;
};
CzesciReguly RozbierzRegule(const std::string& regula);
// The rule made of the parts ('E', "15", 3 gives "E15P3"), or an empty string
// when they make no rule RegulaPoprawna accepts.
std::string ZlozRegule(const CzesciReguly& czesci);
// The rule's first occurrence on or after `a`: for chosen weekdays the first
// of them from a's day on, at a's time of day (read as the calendar's last
// moment where it would pass it); `a` itself for any other rule.
TDateTime PierwszyTerminReguly(const std::string& regula, TDateTime a);

// The data file.
void ZapiszDane();
void WczytajDane();
// The file the next WczytajDane reads and the saves after it write: a
// "dane.dat" beside the program when there is one, PlikDanych otherwise.
std::string PlikDanychWUzyciu();
// Other programs may change the data file while this one runs (a sync tool
// renaming a file into place, a text editor writing it anew). Every read and
// write notes which version of the file it was, and ZapiszDane runs this
// first. When the file on disk is another version, it is read, and what was
// changed here since the last read or write is done again on it: nothing
// either side did is lost (the task the editor holds stays held). True when
// the store changed, or when that version cannot be read whole: the store
// then stays as it was and nothing is written until a readable one comes.
// A file removed from outside is not read as empty: the next save writes it.
bool SprawdzPlikNaDysku();
// Called by SprawdzPlikNaDysku whenever it returns true, so the waiting list
// and the views are rebuilt, with what the user must be told (empty for
// nothing; `blad` for a version that cannot be read).
extern std::function<void(const std::string& komunikat, bool blad)> PoZmianieNaDysku;
// Replaces the data file with a copy of the file `zrodlo` (a backup), keeping
// the replaced one beside it, private, as "<data file>.poprzedni". The data
// file is either the old one or the new one at every moment; any failure
// leaves it as it was. Sets ZapisWstrzymany first: nothing may be written
// over the import until the program starts again and reads it. False when
// the file was not replaced; ZapisWstrzymany is then as it was before.
bool ImportujKopie(const std::string& zrodlo);
// How the start reads the file (the one-pass reader, the reading thread):
// Wczytywanie.h.
