// SPDX-License-Identifier: GPL-3.0-or-later
#include "Siec.h"

#include "Moduly.h"

#include <QLibrary>
#include <QMutex>

namespace Siec {

namespace {

using Pobierz_t = long long (*)(const char*, char*, long long, int);

// The check runs on a worker thread; tests may start several.
QMutex blokada;
Pobierz_t pobierzModul = nullptr;

Pobierz_t Modul()
{
    QMutexLocker l(&blokada);
    if (!pobierzModul) {
        if (QLibrary* m = Moduly::Laduj(QStringLiteral("libkalmiro_siec.so"), {"kalmiro_pobierz"}))
            pobierzModul = reinterpret_cast<Pobierz_t>(m->resolve("kalmiro_pobierz"));
    }
    return pobierzModul;
}

}  // namespace

bool Pobierz(const QString& adres, qint64 limit, int ms, QByteArray& dane)
{
    dane.clear();
    const Pobierz_t pobierz = Modul();
    if (!pobierz || limit <= 0)
        return false;
    dane.resize(limit);
    const long long n = pobierz(adres.toUtf8().constData(), dane.data(), limit, ms);
    if (n < 0) {
        dane.clear();
        return false;
    }
    dane.resize(n);
    return true;
}

}  // namespace Siec
