// SPDX-License-Identifier: GPL-3.0-or-later
// The sound and the network check live in Qt plugins of our own, loaded on
// first use, so a start that needs neither maps none of their libraries
// (Qt Multimedia, Qt Network and what they pull in); the network plugin is
// loaded only by the helper process kalmiro_pobieranie (see Siec.h), so it
// never enters the program at all. Each plugin implements one of the
// interfaces below.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

// Plays a sound file once in the background.
class ModulDzwieku {
public:
    virtual ~ModulDzwieku() = default;
    // Plays the file at the absolute path `plik` once, stopping what still
    // plays, without holding the caller up. A file that cannot be played,
    // found out later, goes to `blad` with its path, and `zapasowy` (an
    // absolute path, or empty for none) plays in its place.
    virtual void Graj(const QString& plik, const QString& zapasowy, std::function<void(const QString&)> blad) = 0;
    virtual void Zatrzymaj() = 0;
};

// One small download on the calling thread.
class ModulSieci {
public:
    virtual ~ModulSieci() = default;
    // At most `limit` bytes from `adres` within `ms` ms; false when the
    // download failed, timed out, was stopped by the thread's quit() or
    // ended with an error status.
    virtual bool Pobierz(const QString& adres, qint64 limit, int ms, QByteArray& dane) = 0;
};

#define ModulDzwieku_iid "pl.kalmiro.ModulDzwieku/2"
#define ModulSieci_iid "pl.kalmiro.ModulSieci/1"
Q_DECLARE_INTERFACE(ModulDzwieku, ModulDzwieku_iid)
Q_DECLARE_INTERFACE(ModulSieci, ModulSieci_iid)

namespace Moduly {

// Where modules are looked for, in order, for an executable in `folderProgramu`:
// beside it, the installed layout relative to it (any prefix), and the
// folder the build was configured to install to.
QStringList Foldery(const QString& folderProgramu);

// The plugin object of the module file `plik` (e.g. "libkalmiro_dzwiek.so")
// from the first folder holding one that loads and implements the interface
// `iid`; null when none does. Loaded by absolute path only, never unloaded.
// `sciezka`, when given, gets the file's path.
QObject* LadujObiekt(const QString& plik, const char* iid, QString* sciezka = nullptr);

template <class Interfejs>
Interfejs* Laduj(const QString& plik, QString* sciezka = nullptr)
{
    return qobject_cast<Interfejs*>(LadujObiekt(plik, qobject_interface_iid<Interfejs*>(), sciezka));
}

// The helper program `plik` from the first of the same folders holding one
// that may be run, by absolute path; empty when none does.
QString Program(const QString& plik);

// Tests: when not empty, searched instead of Foldery(the executable's folder).
extern QStringList Zastepcze;

}  // namespace Moduly
