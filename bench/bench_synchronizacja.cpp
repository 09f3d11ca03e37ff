// SPDX-License-Identifier: GPL-3.0-or-later
// The calendar synchronisation against a local Radicale (started here, with
// gnome-keyring on a private session bus for the password):
//   bench_synchronizacja [TASKS [UPLOADED]]   (10,000 and 1,000 by default)
// (a) the first pass of an empty profile fetching TASKS tasks;
// (b) the first pass of a profile holding the same tasks without UIDs (the
//     file copied to a second computer, or rewritten by the Windows
//     program): matched, nothing sent;
// (c) the pass a saved change here starts (it sends the change; what changed
//     on the server comes with the next whole pass, every five minutes or
//     on demand), and a whole pass with nothing changed anywhere, which
//     Radicale's sync-collection answer bounds: it goes through every item;
// (d) the first pass of a profile sending UPLOADED new tasks, one PUT each
//     (there is no batch write in CalDAV), which Radicale's own cost per new
//     item bounds: it reads the whole collection to check the UID.
// With each, the longest the user-interface thread was kept from its event
// loop meanwhile (a timer every 5 ms). Medians of several runs.
#include "EngineUnit.h"
#include "Moduly.h"
#include "PlikPrywatny.h"
#include "Synchronizacja.h"
#include "caldav_pomoc.h"
#include "daty_pomoc.h"
#include "magazyn_pomoc.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

int konce = 0;

double Mediana(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// The time of `start` to the end of the pass it sets off, and the longest
// stall of the event loop meanwhile.
struct Pomiar {
    double ms = 0, zastoj = 0;
    bool udany = false;
};

Pomiar Zmierz(const std::function<void()>& start)
{
    Pomiar p;
    QElapsedTimer t, tik;
    QTimer zegar;
    zegar.setInterval(5);
    QObject::connect(&zegar, &QTimer::timeout, [&] {
        p.zastoj = std::max(p.zastoj, double(tik.nsecsElapsed()) / 1e6);
        tik.restart();
    });
    const int przed = konce;
    t.start();
    tik.start();
    zegar.start();
    start();
    while (!(konce > przed && !Synchronizacja::WToku()) && t.elapsed() < 3600000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    // The pass may end in the very event that kept the loop longest.
    p.zastoj = std::max(p.zastoj, double(tik.nsecsElapsed()) / 1e6);
    p.ms = double(t.nsecsElapsed()) / 1e6;
    p.udany = Synchronizacja::ObecnyStan().rodzaj == Synchronizacja::Stan::Gotowa;
    if (!p.udany)
        std::fprintf(stderr, "%s\n", qPrintable(Synchronizacja::ObecnyStan().tekst));
    return p;
}

void Profil(const QString& folder)
{
    Synchronizacja::Wylacz();
    WyczyscMagazyn();
    Czysc = false;
    QDir().mkpath(folder);
    PlikDanych = (folder + QStringLiteral("/dane.dat")).toStdString();
    if (QFile::exists(QString::fromStdString(PlikDanych)))
        WczytajDane();
    Synchronizacja::Ustaw(
        [] {
            ZbierzOczekujace();
            ZapiszDane();
        },
        [](const Synchronizacja::Stan& s) {
            if (s.rodzaj == Synchronizacja::Stan::Gotowa || s.rodzaj == Synchronizacja::Stan::Blad)
                ++konce;
        });
}

std::vector<Zadanie> Zadania10k(int n, const std::string& przedrostek)
{
    std::vector<Zadanie> z;
    for (int i = 0; i < n; ++i) {
        Zadanie t = Zad("Zadanie numer " + std::to_string(i), Data(2031, 1, 1, 8) + i / 10 + (i % 10) * 0.05,
                        i % 5 == 0 ? "D7P0" : "", false, i % 3 == 0 ? "Treść zadania numer " + std::to_string(i) : "");
        t.Uid = przedrostek + std::to_string(i);
        z.push_back(t);
    }
    return z;
}

}  // namespace

int Pomiary(const std::string& folder, int ile, int wysylanych, int argc, char* argv[])
{
    SerweryCalDavTestu s(folder);
    SerwerCalDav radicale = s.Uruchom(SerwerCalDav::Radicale, "radicale");
    if (!s.Sejf() || radicale.pid <= 0) {
        std::fprintf(stderr, "dbus-daemon, gnome-keyring-daemon or radicale did not start\n");
        return 1;
    }
    QCoreApplication aplikacja(argc, argv);
    Moduly::Zastepcze = {QStringLiteral(KALMIRO_FOLDER_BUDOWY)};
    UstawTeraz(Data(2030, 12, 1, 12, 0));
    Synchronizacja::MsPoZapisie = 0;
    QList<KalendarzSerwera> k;
    QUrl domowy;
    QString blad;
    KalendarzSerwera kal, doWysylki;
    if (!Synchronizacja::Znajdz(QUrl(radicale.Adres()), Uzytkownik, Haslo, k, domowy, blad) ||
        !Synchronizacja::UtworzKalendarz(domowy, Uzytkownik, Haslo, QStringLiteral("Bench"), kal, blad) ||
        !Synchronizacja::UtworzKalendarz(domowy, Uzytkownik, Haslo, QStringLiteral("Wysyłka"), doWysylki, blad)) {
        std::fprintf(stderr, "%s\n", qPrintable(blad));
        return 1;
    }
    Synchronizacja::Ustawienia u;
    u.wlaczona = true;
    u.adres = radicale.Adres();
    u.uzytkownik = Uzytkownik;
    u.kalendarz = kal.adres;
    bool zapisane = false;
    Synchronizacja::Modul()->Haslo(ModulKalendarza::Sejf::Zapisz, Synchronizacja::KluczHasla(u), Haslo,
                                   [&](bool, const QString&, const QString&) { zapisane = true; });
    while (!zapisane)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);

    // The server's items, as this program writes them, laid straight
    // into Radicale's folder: filling it through CalDAV would take
    // Radicale most of an hour (see d).
    const std::vector<Zadanie> wzor = Zadania10k(ile, "bench-");
    {
        CzesciDaty teraz = Rozloz(Teraz());
        teraz.ms = 0;
        const QString kolekcja = radicale.FolderKolekcji(kal.adres.path());
        for (const Zadanie& z : wzor) {
            QFile f(kolekcja + QString::fromStdString(z.Uid) + QStringLiteral(".ics"));
            if (!f.open(QIODevice::WriteOnly)) {
                std::fprintf(stderr, "cannot write %s\n", qPrintable(f.fileName()));
                return 1;
            }
            f.write(Synchronizacja::Modul()->Zasob({}, ElementZadania(z), teraz));
        }
    }
    int numer = 0;
    auto nowyProfil = [&] { return QString::fromStdString(folder) + QStringLiteral("/profil%1").arg(++numer); };

    std::vector<double> a, b, c, c0, zastojA, zastojB, zastojC;
    for (int i = 0; i < 3; ++i) {
        Profil(nowyProfil());
        const Pomiar p = Zmierz([&] { Synchronizacja::Wlacz(u); });
        if (!p.udany || Zadania.size() != size_t(ile)) {
            std::fprintf(stderr, "(a): %zu tasks here\n", Zadania.size());
            return 1;
        }
        a.push_back(p.ms);
        zastojA.push_back(p.zastoj);
    }
    for (int i = 0; i < 3; ++i) {
        const QString f = nowyProfil();
        Profil(f);
        Zadania = wzor;
        for (Zadanie& z : Zadania)
            z.Uid.clear();
        ZapiszDane();
        Profil(f);
        const Pomiar p = Zmierz([&] { Synchronizacja::Wlacz(u); });
        if (!p.udany || Zadania.size() != size_t(ile) || Zadania.back().Uid.empty()) {
            std::fprintf(stderr, "(b): %zu tasks here\n", Zadania.size());
            return 1;
        }
        b.push_back(p.ms);
        zastojB.push_back(p.zastoj);
    }
    // (c) in a profile of (a): one task changed, then nothing.
    Profil(QString::fromStdString(folder) + QStringLiteral("/profil1"));
    Synchronizacja::Wlacz(u);
    Zmierz([] {});
    for (int i = 0; i < 15; ++i) {
        // As the program does it: a change saved, the save's hook
        // sending it (at once here; the program waits 1.5 s for more).
        const Pomiar p = Zmierz([i] {
            Zadania[size_t(i)].Temat += " (zmienione)";
            ZbierzOczekujace();
            ZapiszDane();
        });
        c.push_back(p.ms);
        zastojC.push_back(p.zastoj);
        c0.push_back(Zmierz([] { Synchronizacja::Synchronizuj(); }).ms);
    }
    Profil(nowyProfil());
    Zadania = Zadania10k(wysylanych, "wysylka-");
    ZapiszDane();
    Synchronizacja::Ustawienia ud = u;
    ud.kalendarz = doWysylki.adres;
    const Pomiar d = Zmierz([&] { Synchronizacja::Wlacz(ud); });
    Synchronizacja::Wylacz();
    if (!d.udany || radicale.IleElementow(doWysylki.adres.path()) != wysylanych) {
        std::fprintf(stderr, "(d): %d on the server\n", radicale.IleElementow(doWysylki.adres.path()));
        return 1;
    }

    std::printf("Synchronisation with a local Radicale 3.1 (medians)\n\n");
    std::printf("(a) first pass, %d tasks fetched into an empty profile: %.0f ms (target under 10 s; "
                "runs %.0f, %.0f, %.0f ms, the first with Radicale filling its cache); longest UI stall %.0f ms\n",
                ile, Mediana(a), a[0], a[1], a[2], Mediana(zastojA));
    std::printf("(b) first pass, the same %d tasks here without UIDs, matched: %.0f ms (target under 10 s); "
                "longest UI stall %.0f ms\n",
                ile, Mediana(b), Mediana(zastojB));
    std::printf("(c) one change here sent, %d tasks: %.1f ms (target under 100 ms); longest UI stall %.1f ms\n"
                "    a whole pass with nothing changed: %.1f ms\n",
                ile, Mediana(c), Mediana(zastojC), Mediana(c0));
    std::printf("(d) first pass sending %d new tasks, one PUT each: %.0f ms, %.1f ms a task "
                "(Radicale's cost per new item grows with the collection)\n",
                wysylanych, d.ms, d.ms / wysylanych);
    return 0;
}

int main(int argc, char* argv[])
{
    const int ile = argc > 1 ? std::atoi(argv[1]) : 10000;
    const int wysylanych = argc > 2 ? std::atoi(argv[2]) : 1000;
    char szablon[] = "/tmp/kalmiro-bench-sync-XXXXXX";
    if (!mkdtemp(szablon))
        return 1;
    const std::string folder = szablon;
    setenv("XDG_DATA_HOME", (folder + "/dane").c_str(), 1);
    mkdir((folder + "/dane").c_str(), 0700);
    setenv("XDG_RUNTIME_DIR", folder.c_str(), 1);
    unsetenv("XDG_CURRENT_DESKTOP");
    const int wynik = Pomiary(folder, ile, wysylanych, argc, argv);
    Wyjscie("rm -rf '" + folder + "'");
    return wynik;
}
