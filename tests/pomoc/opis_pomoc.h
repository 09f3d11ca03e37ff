// SPDX-License-Identifier: GPL-3.0-or-later
// A task in one line, to compare tasks whole in a test's message.
#pragma once

#include "DataCzas.h"
#include "EngineUnit.h"

#include <QString>

// "subject|y-m-d h:mm|rule|pokazane|body", to the minute; without the body
// where a server or another program does not keep it.
inline QString OpisZadania(const Zadanie& z, bool zTrescia = true)
{
    const CzesciDaty c = Rozloz(z.Czas);
    QString opis = QStringLiteral("%1|%2-%3-%4 %5:%6|%7|%8")
                       .arg(QString::fromStdString(z.Temat))
                       .arg(c.rok)
                       .arg(c.miesiac)
                       .arg(c.dzien)
                       .arg(c.godzina)
                       .arg(c.minuta, 2, 10, QLatin1Char('0'))
                       .arg(QString::fromStdString(z.Okresowosc))
                       .arg(z.Pokazane ? "pokazane" : "");
    if (zTrescia)
        opis += QLatin1Char('|') + QString::fromStdString(z.Tresc);
    return opis;
}
