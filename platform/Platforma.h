// SPDX-License-Identifier: GPL-3.0-or-later
// What the program needs of the desktop it runs on.
#pragma once

#include <QByteArray>
#include <QFileDevice>
#include <QLocale>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <string>

class QApplication;
struct FormatyRegionalne;
class QWidget;

// Takes the lock that lets one copy of the program at a time work on the
// data file at `plikDanych`: a file beside it, "<data file>.lock", so copies
// started with any environment meet on it. A lock left behind by a copy that
// died is taken over; it is held until the process ends. Obca: held by a
// process of another user, not a second copy of ours (`kto` says whose).
enum class Blokada { Wzieta, Zajeta, Obca, Niemozliwa };
Blokada ZablokujInstancje(const std::string& plikDanych, QString* kto = nullptr);
// When the lock cannot be had (Niemozliwa): tells the user that a second
// copy would not be kept out and asks whether to start all the same.
bool StartBezBlokady(const std::string& plikDanych);

// Creates a folder and any missing ones above it for the owner alone (0700).
bool UtworzFolderPrywatny(const QString& folder);
// Copies a file to a new one made with `prawa` from the start (only the owner
// may read it by default); never replaces an existing file.
bool KopiujPrywatnie(const QString& zrodlo, const QString& cel,
                     QFileDevice::Permissions prawa = QFileDevice::ReadOwner | QFileDevice::WriteOwner);

// True when the first command-line argument is exactly "h": start hidden.
bool StartUkryty(int argc, char* argv[]);

// Whether the desktop has a notification area for the tray icon. Tests may
// decide it for themselves through ZasobnikWymuszony (-1: ask the desktop).
bool ZasobnikDostepny();
extern int ZasobnikWymuszony;

// Whether the window system keeps a window above all others when it asks
// (X11, Windows); no Wayland compositor lets a program do that.
bool OknaNadInnymi();

// Marks a window that is not active as asking for attention, the way the
// desktop offers it (on X11 the urgency hint and the attention state), or
// takes the mark back (`potrzebna` false).
void UwagaOkna(QWidget* okno, bool potrzebna);

// The title the window system gets for `okno`: its windowTitle() followed by
// `numer` Braille blanks (U+2800), which show as nothing at the end of a
// caption. KWin numbers windows of the same title ("Kalmiro 2.0 <2>") and
// strips blanks and invisible marks first; windows given different numbers
// read the same and are told apart. windowTitle() and the accessible name
// stay as they are; the title is kept through later changes.
void RozroznijTytul(QWidget* okno, int numer);

// The folder of the running executable, known before Qt starts (the data
// file is read that early). Empty when the system cannot say.
std::string FolderProgramuSystemu();

// Puts the calling thread in the idle class (on Linux): it runs only when a
// processor has nothing else to do. For work nobody waits on; the thread
// cannot be raised again without privileges.
void WatekBezczynny();

// The user's regional date and time forms into the engine's Formaty.
void UstawFormatyRegionalne();
// The forms for one locale. The interface is Polish, so a locale without a
// language of its own (C, POSIX) gets the Polish month names.
FormatyRegionalne FormatyLokalizacji(const QLocale& l);

// The application's title, the desktop entry it belongs to (the AppStream
// ID, or the sandbox's), its Polish buttons and its font; hidden windows
// keep it running, so only "Zamknij" ends it.
void PrzygotujAplikacje(QApplication& aplikacja);

// The file a Flatpak sandbox describes itself in; tests point it elsewhere.
extern QString PlikPiaskownicy;
// The application ID of the Flatpak sandbox the program runs in; empty
// outside one.
QString IdPiaskownicy();

// The Polish texts of the standard buttons (Tak, Nie, Anuluj, OK).
void ZaladujTlumaczenia(QApplication& aplikacja);

// Tahoma where a compatible font can be loaded, the default sans otherwise;
// 8 pt as the base font of every window. A second call starts afresh (tests
// that change PlikiTahomy).
void UstawCzcionke(QApplication& aplikacja);
// The Tahoma-compatible font files tried first: Wine's tahoma.ttf, looked
// for in the data folders (fontconfig does not list it; a sandbox has its
// own, /app/share), where a path is not absolute. Tests may change it.
extern QStringList PlikiTahomy;
// The first of PlikiTahomy that is there; empty when none.
QString PlikTahomy();
// A TrueType font's data with the vertical metrics Windows uses for it (its
// Windows ascent and descent, no bitmap strikes); data that is no font comes
// back as it was.
QByteArray MiaryWindowsa(QByteArray czcionka);

// How much the layout's font sizes are scaled: 1 with Tahoma, less for a
// wider fallback font, so that texts fit where Tahoma's would.
double SkalaCzcionki();

// Opens an address with the user's default program; failures stay silent.
void OtworzAdres(const QString& adres);
