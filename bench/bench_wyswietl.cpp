// SPDX-License-Identifier: GPL-3.0-or-later
// WyswietlDane with 10,000 tasks, 200 of them today: the median of several runs.
#include "gui_fixture.h"

#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>

int main(int argc, char* argv[])
{
    QApplication aplikacja(argc, argv);
    Srodowisko s(Data(2009, 3, 30, 12, 0));
    s.UtworzOkna();

    // Kept in date order as DodajZadanie would: 9,800 tasks over the years
    // around today, a fifth of them recurring, and 200 through today.
    const TDateTime dzis = Data(2009, 3, 30);
    std::vector<Zadanie> z;
    for (int i = 0; i < 9810; ++i) {
        const int dzien = i / 10 - 490;
        if (dzien == 0)
            continue;
        // Recurring tasks a week ahead would be listed today through their previous date.
        const std::string regula = i % 5 == 0 && dzien != 7 ? "D7P3" : "";
        z.push_back(Zad("Zadanie numer " + std::to_string(i), dzis + dzien + (i % 10) * 0.09, regula));
    }
    for (int i = 0; i < 200; ++i)
        z.push_back(Zad("Dzisiejsze zadanie " + std::to_string(i), dzis + (i % 96) / 96.0));
    std::stable_sort(z.begin(), z.end(), [](const Zadanie& a, const Zadanie& b) { return a.Czas < b.Czas; });
    Zadania = z;
    MainForm->show();
    MainForm->WyswietlDane();

    std::vector<double> czasy;
    for (int i = 0; i < 15; ++i) {
        QElapsedTimer t;
        t.start();
        MainForm->WyswietlDane();
        // The old rows are freed by the event loop: that is part of the cost.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        czasy.push_back(double(t.nsecsElapsed()) / 1e6);
        QCoreApplication::processEvents();
    }
    std::sort(czasy.begin(), czasy.end());
    std::printf("WyswietlDane, %zu tasks, %lld today: median %.2f ms (target under 50 ms)\n", Zadania.size(),
                static_cast<long long>(IndeksyDzisiejszych.size()), czasy[czasy.size() / 2]);
    return 0;
}
