// SPDX-License-Identifier: GPL-3.0-or-later
// Small downloads, handed to the network module.
#include "Siec.h"

#include "Moduly.h"

#include <QMutex>

namespace Siec {

namespace {

// The check runs on a worker thread; tests may start several.
QMutex blokada;
ModulSieci* modul = nullptr;

ModulSieci* Modul()
{
    QMutexLocker l(&blokada);
    if (!modul)
        modul = Moduly::Laduj<ModulSieci>(QStringLiteral("libkalmiro_siec.so"));
    return modul;
}

}  // namespace

bool Pobierz(const QString& adres, qint64 limit, int ms, QByteArray& dane)
{
    dane.clear();
    ModulSieci* m = Modul();
    if (!m || limit <= 0)
        return false;
    return m->Pobierz(adres, limit, ms, dane);
}

}  // namespace Siec
