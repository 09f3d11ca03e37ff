// SPDX-License-Identifier: GPL-3.0-or-later
// One idle MainTimerTimer with 50 tasks waiting today and none due yet: the median of many runs.
// The tick runs every second for the life of the program.
#include "gui_fixture.h"

#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>

int main(int argc, char* argv[])
{
    QApplication aplikacja(argc, argv);
    Srodowisko s(Data(2009, 3, 30, 6, 0));
    s.UtworzOkna();

    // 50 tasks later today (all in Oczekujace, none due), plus the past and
    // the future the tick must not look at.
    std::vector<Zadanie> z;
    for (int i = 0; i < 2000; ++i)
        z.push_back(Zad("Dawne " + std::to_string(i), Data(2008, 1, 1) + i * 0.1, {}, true));
    for (int i = 0; i < 50; ++i)
        z.push_back(Zad("Dzisiejsze " + std::to_string(i), Data(2009, 3, 30, 7, 0) + i / 96.0));
    for (int i = 0; i < 2000; ++i)
        z.push_back(Zad("Przyszłe " + std::to_string(i), Data(2009, 4, 1) + i * 0.1));
    Zadania = z;
    ZbierzOczekujace();
    if (Oczekujace.size() != 50) {
        std::printf("expected 50 waiting tasks, got %zu\n", Oczekujace.size());
        return 1;
    }

    auto mierz = [] {
        std::vector<double> czasy;
        for (int seria = 0; seria < 31; ++seria) {
            constexpr int N = 2000;
            QElapsedTimer t;
            t.start();
            for (int i = 0; i < N; ++i)
                MainForm->MainTimerTimer();
            czasy.push_back(double(t.nsecsElapsed()) / 1e3 / N);
        }
        std::sort(czasy.begin(), czasy.end());
        return czasy[czasy.size() / 2];
    };
    const double zamrozony = mierz();

    // With the real clock, read as the program reads it on every tick. The
    // waiting tasks are put a day ahead of it and listed by hand, so none is
    // due whatever the hour.
    ZegarSystemowy();
    const TDateTime jutro = Teraz() + 1;
    for (int i = 0; i < 50; ++i)
        Zadania[2000 + i].Czas = jutro + i / 1440.0;
    Oczekujace.clear();
    for (int i = 0; i < 50; ++i)
        Oczekujace.push_back(std::to_string(2000 + i));
    const double systemowy = mierz();

    if (PrzypomnienieForm->isVisible() || Oczekujace.size() != 50) {
        std::printf("an idle tick changed something\n");
        return 1;
    }
    std::printf("MainTimerTimer idle, 50 waiting of %zu tasks: median %.3f us with the system clock, "
                "%.3f us with a frozen one (target under 10 us)\n",
                Zadania.size(), systemowy, zamrozony);
    return 0;
}
