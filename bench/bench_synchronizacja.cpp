// SPDX-License-Identifier: GPL-3.0-or-later
// The calendar synchronisation against a local Radicale and a local Xandikos
// (started here, with gnome-keyring on a private session bus for the
// password):
//   bench_synchronizacja [TASKS [UPLOADED[,UPLOADED...] [SERVER]]]
// (TASKS 10,000 and 1,000 uploaded by default; SERVER radicale or
// xandikos, both unless given). For each server:
// (a) the first pass of an empty profile fetching TASKS tasks;
// (b) the first pass of a profile holding the same tasks without UIDs (the
//     file copied to a second computer, or rewritten by the Windows
//     program): matched, nothing sent;
// (c) the pass a saved change here starts (it sends the change; what changed
//     on the server comes with the next whole pass, every five minutes or
//     on demand), and a whole pass with nothing changed anywhere;
// (d) the first pass of a profile holding UPLOADED tasks the server has not
//     got (the synchronisation turned on with an existing file): one PUT
//     each, a window of them in flight, as there is no batch write in
//     CalDAV; the next whole pass after it; and beside it a bare client
//     (bench/wysylka_wzorcowa.py) sending the very same items with the same
//     window into another empty calendar, the floor the server sets;
// (e) the same as (d) for a few hundred tasks through a relay that holds
//     everything for 25 ms each way (bench/opoznienie.py), as a server
//     across a network, beside the bare client one request at a time, with
//     the window and with twice the window.
// With each, the longest the user-interface thread was kept from its event
// loop meanwhile (a timer every 5 ms). Medians of several runs for (a)-(c);
// (d) and (e) run once, as the servers' cost grows with the collection.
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
#include <QProcess>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

int konce = 0;
SerweryCalDavTestu* serwery = nullptr;

// A helper process of the bench ended and reaped, and no longer among the
// processes ended at the bench's end.
void Zakoncz(pid_t p)
{
    if (p <= 0)
        return;
    kill(p, SIGTERM);
    int stan = 0;
    waitpid(p, &stan, 0);
    auto& l = serwery->procesy;
    l.erase(std::remove(l.begin(), l.end(), p), l.end());
}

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
    while (!(konce > przed && !Synchronizacja::WToku()) && t.elapsed() < 4 * 3600000)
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

// The items of these tasks as this program writes them, one file each,
// named as a new item's address.
bool PolozElementy(const std::vector<Zadanie>& zadania, const QString& folder)
{
    CzesciDaty teraz = Rozloz(Teraz());
    teraz.ms = 0;
    QDir().mkpath(folder);
    for (const Zadanie& z : zadania) {
        QFile f(folder + QLatin1Char('/') + QString::fromStdString(z.Uid) + QStringLiteral(".ics"));
        if (!f.open(QIODevice::WriteOnly)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(f.fileName()));
            return false;
        }
        f.write(Synchronizacja::Modul()->Zasob({}, ElementZadania(z), teraz));
    }
    return true;
}

// Xandikos keeps a calendar in a git repository: files laid in its tree
// count once they are committed (with dulwich, which Xandikos itself uses).
bool Zatwierdz(const QString& folder)
{
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"),
            {QStringLiteral("-c"),
             QStringLiteral("import os, sys\n"
                            "from dulwich import porcelain\n"
                            "d = sys.argv[1]\n"
                            "porcelain.add(d, paths=[os.path.join(d, f) for f in os.listdir(d) if "
                            "f.endswith('.ics')])\n"
                            "porcelain.commit(d, message=b'bench', author=b'bench <b@localhost>', "
                            "committer=b'bench <b@localhost>')\n"),
             folder});
    return p.waitForFinished(600000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// The bare client's time for the items in `folder`, WINDOW at a time;
// negative when it failed.
double Wzorcowa(const QUrl& kalendarz, const QString& folder, int okno)
{
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"),
            {QStringLiteral(KALMIRO_ZRODLA "/bench/wysylka_wzorcowa.py"), kalendarz.toString(),
             QString::fromLatin1(Uzytkownik), QString::fromUtf8(Haslo), folder, QString::number(okno)});
    if (!p.waitForFinished(4 * 3600000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        std::fprintf(stderr, "wysylka_wzorcowa.py: %s\n", p.readAllStandardError().constData());
        return -1;
    }
    return p.readAllStandardOutput().trimmed().toDouble();
}

QString Wersja(const char* modul)
{
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"),
            {QStringLiteral("-c"), QStringLiteral("import %1 as m; v = getattr(m, 'VERSION', None) or "
                                                  "'.'.join(map(str, m.__version__)); print(v)")
                                       .arg(QLatin1String(modul))});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput().trimmed());
}

class Bench {
public:
    Bench(SerwerCalDav& s, std::string folder) : s_(s), folder_(std::move(folder)) {}

    const char* nazwa() const { return s_.rodzaj == SerwerCalDav::Radicale ? "Radicale" : "Xandikos"; }

    bool Przygotuj()
    {
        nazwa_ = QStringLiteral("%1 %2").arg(QLatin1String(nazwa()),
                                             Wersja(s_.rodzaj == SerwerCalDav::Radicale ? "radicale" : "xandikos"));
        QList<KalendarzSerwera> k;
        QString blad;
        if (!Synchronizacja::Znajdz(QUrl(s_.Adres()), Uzytkownik, Haslo, k, domowy_, blad)) {
            std::fprintf(stderr, "%s\n", qPrintable(blad));
            return false;
        }
        u_.wlaczona = true;
        u_.adres = s_.Adres();
        u_.uzytkownik = Uzytkownik;
        return ZapiszHaslo(u_);
    }

    bool ZapiszHaslo(const Synchronizacja::Ustawienia& u)
    {
        bool zapisane = false, ok = false;
        Synchronizacja::Modul()->Haslo(ModulKalendarza::Sejf::Zapisz, Synchronizacja::KluczHasla(u), Haslo,
                                       [&](bool w, const QString&, const QString&) {
                                           ok = w;
                                           zapisane = true;
                                       });
        while (!zapisane)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
        return ok;
    }

    bool NowyKalendarz(const QString& nazwa, KalendarzSerwera& kal)
    {
        QString blad;
        if (!Synchronizacja::UtworzKalendarz(domowy_, Uzytkownik, Haslo, nazwa, kal, blad)) {
            std::fprintf(stderr, "%s\n", qPrintable(blad));
            return false;
        }
        return true;
    }

    QString NowyProfil()
    {
        return QString::fromStdString(folder_) + QStringLiteral("/%1-%2").arg(nazwa()).arg(++numer_);
    }

    // (a), (b), (c).
    bool Pobieranie(int ile)
    {
        KalendarzSerwera kal;
        if (!NowyKalendarz(QStringLiteral("Bench"), kal))
            return false;
        Synchronizacja::Ustawienia u = u_;
        u.kalendarz = kal.adres;
        // The server's items laid straight into its folder: filling it
        // through CalDAV would take either server most of an hour (see d).
        const std::vector<Zadanie> wzor = Zadania10k(ile, "bench-");
        const QString kolekcja = s_.FolderKolekcji(kal.adres.path());
        if (!PolozElementy(wzor, kolekcja) || (s_.rodzaj == SerwerCalDav::Xandikos && !Zatwierdz(kolekcja))) {
            std::fprintf(stderr, "cannot fill %s\n", qPrintable(kolekcja));
            return false;
        }
        std::vector<double> a, b, c, c0, zastojA, zastojB, zastojC;
        QString pierwszy;
        for (int i = 0; i < 3; ++i) {
            const QString f = NowyProfil();
            if (i == 0)
                pierwszy = f;
            Profil(f);
            const Pomiar p = Zmierz([&] { Synchronizacja::Wlacz(u); });
            if (!p.udany || Zadania.size() != size_t(ile)) {
                std::fprintf(stderr, "(a): %zu tasks here\n", Zadania.size());
                return false;
            }
            a.push_back(p.ms);
            zastojA.push_back(p.zastoj);
        }
        for (int i = 0; i < 3; ++i) {
            const QString f = NowyProfil();
            Profil(f);
            Zadania = wzor;
            for (Zadanie& z : Zadania)
                z.Uid.clear();
            ZapiszDane();
            Profil(f);
            const Pomiar p = Zmierz([&] { Synchronizacja::Wlacz(u); });
            if (!p.udany || Zadania.size() != size_t(ile) || Zadania.back().Uid.empty()) {
                std::fprintf(stderr, "(b): %zu tasks here\n", Zadania.size());
                return false;
            }
            b.push_back(p.ms);
            zastojB.push_back(p.zastoj);
        }
        // (c) in a profile of (a): one task changed, then nothing.
        Profil(pierwszy);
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
        Synchronizacja::Wylacz();
        std::printf("%s (a) first pass, %d tasks fetched into an empty profile: %.0f ms (target under 10 s; "
                    "runs %.0f, %.0f, %.0f ms, the first with the server filling its cache); longest UI stall "
                    "%.0f ms\n",
                    qPrintable(nazwa_), ile, Mediana(a), a[0], a[1], a[2], Mediana(zastojA));
        std::printf("%s (b) first pass, the same %d tasks here without UIDs, matched: %.0f ms (target under 10 s); "
                    "longest UI stall %.0f ms\n",
                    qPrintable(nazwa_), ile, Mediana(b), Mediana(zastojB));
        std::printf("%s (c) one change here sent, %d tasks: %.1f ms (target under 100 ms); longest UI stall %.1f "
                    "ms\n%s     a whole pass with nothing changed: %.1f ms\n",
                    qPrintable(nazwa_), ile, Mediana(c), Mediana(zastojC), qPrintable(QString(nazwa_.size(), ' ')),
                    Mediana(c0));
        std::fflush(stdout);
        return true;
    }

    // (d), and (e) with `opoznienie` (ms each way) through the relay.
    bool Wysylka(int ile, int opoznienie = 0)
    {
        KalendarzSerwera kal, wzorcowy;
        if (!NowyKalendarz(QStringLiteral("Wysyłka"), kal) || !NowyKalendarz(QStringLiteral("Wzorzec"), wzorcowy))
            return false;
        SerwerCalDav przez = s_;
        QString liczniki;
        pid_t przekaznik = -1;
        if (opoznienie > 0) {
            przez.port = WolnyPort();
            liczniki = QString::fromStdString(folder_) + QStringLiteral("/liczniki-%1").arg(++numer_);
            przekaznik = serwery->Serwery::Uruchom({"/usr/bin/python3", KALMIRO_ZRODLA "/bench/opoznienie.py",
                                                    std::to_string(przez.port), std::to_string(s_.port),
                                                    std::to_string(opoznienie), liczniki.toStdString()});
            if (!CzekajNa([&] { return Slucha(przez.port); }, 30000))
                return false;
        }
        auto przezPrzekaznik = [&](QUrl a) {
            a.setPort(przez.port);
            return a;
        };
        Synchronizacja::Ustawienia u = u_;
        u.adres = przez.Adres();
        u.kalendarz = przezPrzekaznik(kal.adres);
        if (opoznienie > 0 && !ZapiszHaslo(u))
            return false;
        Profil(NowyProfil());
        Zadania = Zadania10k(ile, "wysylka-");
        ZapiszDane();
        const Pomiar d = Zmierz([&] { Synchronizacja::Wlacz(u); });
        const int naSerwerze = s_.IleElementow(kal.adres.path());
        if (!d.udany || naSerwerze != ile) {
            std::fprintf(stderr, "(d): %d on the server\n", naSerwerze);
            return false;
        }
        const Pomiar potem = Zmierz([] { Synchronizacja::Synchronizuj(); });
        Synchronizacja::Wylacz();
        QString zadania;
        if (przekaznik > 0) {
            Zakoncz(przekaznik);
            QFile f(liczniki);
            if (f.open(QIODevice::ReadOnly))
                zadania = QString::fromUtf8(f.readAll().trimmed());
        }

        const QString elementy = QString::fromStdString(folder_) + QStringLiteral("/wzor-%1").arg(++numer_);
        if (!PolozElementy(Zadania10k(ile, "wzor-"), elementy))
            return false;
        std::vector<std::pair<int, double>> wzorce;
        pid_t przekaznik2 = -1;
        if (opoznienie > 0) {
            przekaznik2 = serwery->Serwery::Uruchom({"/usr/bin/python3", KALMIRO_ZRODLA "/bench/opoznienie.py",
                                                     std::to_string(przez.port), std::to_string(s_.port),
                                                     std::to_string(opoznienie)});
            if (!CzekajNa([&] { return Slucha(przez.port); }, 30000))
                return false;
            // One at a time, into a calendar of its own.
            KalendarzSerwera jeden;
            if (!NowyKalendarz(QStringLiteral("Wzorzec 1"), jeden))
                return false;
            wzorce.emplace_back(1, Wzorcowa(przezPrzekaznik(jeden.adres), elementy, 1));
        }
        wzorce.emplace_back(ZapisowNaRaz, Wzorcowa(przezPrzekaznik(wzorcowy.adres), elementy, ZapisowNaRaz));
        if (opoznienie > 0) {
            // Whether a wider window would pay across a network.
            KalendarzSerwera szeroki;
            if (!NowyKalendarz(QStringLiteral("Wzorzec 2"), szeroki))
                return false;
            wzorce.emplace_back(2 * ZapisowNaRaz, Wzorcowa(przezPrzekaznik(szeroki.adres), elementy, 2 * ZapisowNaRaz));
        }
        Zakoncz(przekaznik2);
        for (const auto& [okno, ms] : wzorce)
            if (ms < 0)
                return false;

        const QString wciecie(nazwa_.size(), ' ');
        if (opoznienie > 0)
            std::printf("%s (e) through a relay of %d ms each way, %d new tasks:\n", qPrintable(nazwa_), opoznienie,
                        ile);
        else
            std::printf("%s (d) first pass sending %d new tasks:\n", qPrintable(nazwa_), ile);
        std::printf("%s     this program, %d in flight: %.0f ms, %.1f ms a task (target under 10 s for 10,000); "
                    "longest UI stall %.0f ms%s%s\n",
                    qPrintable(wciecie), ZapisowNaRaz, d.ms, d.ms / ile, d.zastoj,
                    zadania.isEmpty() ? "" : "; relayed: ", qPrintable(zadania));
        for (const auto& [okno, ms] : wzorce)
            std::printf("%s     bare client, the same PUTs, %d in flight: %.0f ms, %.1f ms a task\n",
                        qPrintable(wciecie), okno, ms, ms / ile);
        std::printf("%s     the whole pass after it (nothing to fetch): %.0f ms\n", qPrintable(wciecie), potem.ms);
        std::fflush(stdout);
        return true;
    }

private:
    SerwerCalDav& s_;
    std::string folder_;
    QString nazwa_;
    QUrl domowy_;
    Synchronizacja::Ustawienia u_;
    int numer_ = 0;
};

}  // namespace

int Pomiary(const std::string& folder, int ile, const std::vector<int>& wysylane, const std::string& ktory, int argc,
            char* argv[])
{
    SerweryCalDavTestu s(folder);
    serwery = &s;
    std::vector<SerwerCalDav> lista;
    if (!s.Sejf()) {
        std::fprintf(stderr, "dbus-daemon or gnome-keyring-daemon did not start\n");
        return 1;
    }
    for (auto [rodzaj, nazwa] : {std::pair{SerwerCalDav::Radicale, "radicale"}, {SerwerCalDav::Xandikos, "xandikos"}})
        if (ktory.empty() || ktory == nazwa) {
            lista.push_back(s.Uruchom(rodzaj, nazwa));
            if (lista.back().pid <= 0) {
                std::fprintf(stderr, "%s did not start\n", nazwa);
                return 1;
            }
        }
    QCoreApplication aplikacja(argc, argv);
    Moduly::Zastepcze = {QStringLiteral(KALMIRO_FOLDER_BUDOWY)};
    UstawTeraz(Data(2030, 12, 1, 12, 0));
    Synchronizacja::MsPoZapisie = 0;
    if (!Synchronizacja::Modul())
        return 1;
    std::printf("Synchronisation with local servers (medians)\n\n");
    for (SerwerCalDav& serwer : lista) {
        Bench b(serwer, folder);
        if (!b.Przygotuj() || !b.Pobieranie(ile > 0 ? ile : 10000))
            return 1;
        for (int n : wysylane)
            if (!b.Wysylka(n))
                return 1;
        if (!b.Wysylka(300, 25))
            return 1;
        std::printf("\n");
    }
    return 0;
}

int main(int argc, char* argv[])
{
    const int ile = argc > 1 ? std::atoi(argv[1]) : 0;
    std::vector<int> wysylane;
    for (const QByteArray& n : QByteArray(argc > 2 ? argv[2] : "1000").split(','))
        if (n.toInt() > 0)
            wysylane.push_back(n.toInt());
    const std::string ktory = argc > 3 ? argv[3] : "";
    char szablon[] = "/tmp/kalmiro-bench-sync-XXXXXX";
    if (!mkdtemp(szablon))
        return 1;
    const std::string folder = szablon;
    setenv("XDG_DATA_HOME", (folder + "/dane").c_str(), 1);
    mkdir((folder + "/dane").c_str(), 0700);
    setenv("XDG_RUNTIME_DIR", folder.c_str(), 1);
    unsetenv("XDG_CURRENT_DESKTOP");
    const int wynik = Pomiary(folder, ile, wysylane, ktory, argc, argv);
    Wyjscie("rm -rf '" + folder + "'");
    return wynik;
}
