// SPDX-License-Identifier: GPL-3.0-or-later
// kalmiro_pobieranie ADRES LIMIT MS: one download of Siec::Pobierz in a
// process of its own. Qt Network, the proxy and Kerberos libraries it brings
// and their threads live here and go when it ends, instead of staying in the
// program for the rest of its run (3 MB). Writes at most LIMIT bytes to
// standard output and ends with 0 when the download worked, 1 when not.
#include "Moduly.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 4)
        return 2;
    bool liczba = false, czas = false;
    const qint64 limit = QByteArray(argv[2]).toLongLong(&liczba);
    const int ms = QByteArray(argv[3]).toInt(&czas);
    if (!liczba || !czas || limit <= 0 || ms < 0)
        return 2;
    QCoreApplication aplikacja(argc, argv);
    ModulSieci* modul = Moduly::Laduj<ModulSieci>(QStringLiteral("libkalmiro_siec.so"));
    QByteArray dane;
    if (!modul || !modul->Pobierz(QString::fromUtf8(argv[1]), limit, ms, dane))
        return 1;
    if (std::fwrite(dane.constData(), 1, size_t(dane.size()), stdout) != size_t(dane.size()) ||
        std::fflush(stdout) != 0)
        return 1;
    return 0;
}
