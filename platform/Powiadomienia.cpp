// SPDX-License-Identifier: GPL-3.0-or-later
#include "Powiadomienia.h"

#include "Moduly.h"

#include <QLibrary>

namespace Powiadomienia {

namespace {

using Pokaz_t = void (*)(const char*, const char*, void (*)());
using Wycofaj_t = void (*)();
Pokaz_t pokazModul = nullptr;
Wycofaj_t wycofajModul = nullptr;
std::function<void()> akcja;

void NaAkcje()
{
    if (akcja)
        akcja();
}

bool Modul()
{
    if (pokazModul)
        return true;
    QLibrary* m = Moduly::Laduj(QStringLiteral("libkalmiro_powiadomienia.so"),
                                {"kalmiro_powiadom", "kalmiro_wycofaj"});
    if (!m)
        return false;
    wycofajModul = reinterpret_cast<Wycofaj_t>(m->resolve("kalmiro_wycofaj"));
    pokazModul = reinterpret_cast<Pokaz_t>(m->resolve("kalmiro_powiadom"));
    return true;
}

}  // namespace

void Pokaz(const QString& temat, const QString& tekst, std::function<void()> naAkcje)
{
    try {
        if (!Modul())
            return;
        akcja = std::move(naAkcje);
        pokazModul(temat.toUtf8().constData(), tekst.toUtf8().constData(), NaAkcje);
    } catch (...) {
        // The window shows all the same.
    }
}

void Wycofaj()
{
    // Nothing to withdraw unless a notification was ever sent.
    if (wycofajModul)
        wycofajModul();
}

}  // namespace Powiadomienia
