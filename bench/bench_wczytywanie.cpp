// SPDX-License-Identifier: GPL-3.0-or-later
// The data file's load as the start makes it, each in a fresh process: page
// faults, resident memory kept and time (medians), and the instructions it
// takes, counted by callgrind when valgrind is installed. Beside it the
// general reader, which every file not laid out as we write it goes through.
//
//   bench_wczytywanie [RUNS]                  10,000 tasks and a file without tasks
//   bench_wczytywanie --plik FILE [--ogolny]  one load of FILE, its figures on one line
//   bench_wczytywanie --nic                   the same process without the load
//   bench_wczytywanie --zapisz FILE [N]       only writes N tasks (10,000) to FILE
#include "EngineUnit.h"
#include "Platforma.h"
#include "Wczytywanie.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include <sys/resource.h>

namespace {

constexpr int IleZadan = 10000;

long long Usterki()
{
    rusage r{};
    getrusage(RUSAGE_SELF, &r);
    return r.ru_minflt + r.ru_majflt;
}

long long RezydentnaKb()
{
    std::FILE* f = std::fopen("/proc/self/status", "r");
    if (!f)
        return -1;
    char linia[256];
    long long kb = -1;
    while (std::fgets(linia, sizeof linia, f))
        if (std::strncmp(linia, "VmRSS:", 6) == 0)
            kb = std::atoll(linia + 6);
    std::fclose(f);
    return kb;
}

// As the start does it: the reading thread in the idle class, then the
// store taken from it once its pass is over. Without the one pass there is
// no thread, and DokonczWczytywanie reads the file in place.
int JedenOdczyt(const char* plik, bool ogolny)
{
    Formaty = FormatyStale();
    FolderProgramu.clear();
    PlikDanych = plik ? plik : "";
    JednymPrzebiegiem = !ogolny;
    const long long usterki = Usterki(), rezydentna = RezydentnaKb();
    const auto od = std::chrono::steady_clock::now();
    if (plik) {
        RozpocznijWczytywanie(WatekBezczynny);
        while (!PrzebiegWTleSkonczony())
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        DokonczWczytywanie();
    }
    const double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - od).count();
    std::printf("%lld %.0f %lld %zu\n", Usterki() - usterki, us, RezydentnaKb() - rezydentna, Zadania.size());
    return 0;
}

// Tasks over the years around now, as a long-used planner holds them.
void ZapiszZadania(const std::string& plik, int ile)
{
    PlikDanych = plik;
    Formaty = FormatyStale();
    Zadania.clear();
    const TDateTime dzis = std::floor(Teraz());
    for (int i = 0; i < ile; ++i) {
        Zadanie t;
        const int dzien = i / 10 - ile / 20;
        t.Temat = "Zadanie numer " + std::to_string(i) + " – spotkanie w sprawie źródeł";
        t.Tresc = "Treść zadania " + std::to_string(i) + ": zadzwonić, przygotować notatki, wysłać pocztę.";
        t.Czas = dzis + dzien + 0.05 + (i % 10) * 0.09;
        t.Pokazane = dzien < 0;
        if (dzien > 0 && i % 5 == 0)
            t.Okresowosc = "D7P3";
        Zadania.push_back(std::move(t));
    }
    Notatki = {"Zadzwonić do hydraulika", "Kupić bilety na pociąg", "Oddać książki do biblioteki"};
    Czysc = false;
    ZapiszDane();
    Zadania.clear();
    Notatki.clear();
}

struct Pomiar {
    long long usterki = -1, kb = 0, instrukcje = -1;
    double us = 0;
};

bool Uruchom(const QStringList& argumenty, Pomiar& m)
{
    QProcess p;
    p.start(QCoreApplication::applicationFilePath(), argumenty);
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return false;
    const QList<QByteArray> pola = p.readAllStandardOutput().trimmed().split(' ');
    if (pola.size() < 3)
        return false;
    m.usterki = pola[0].toLongLong();
    m.us = pola[1].toDouble();
    m.kb = pola[2].toLongLong();
    return true;
}

template <class T>
T Mediana(std::vector<T> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Instructions of one process under callgrind (the same count every run),
// -1 when it cannot be counted.
long long Instrukcje(const QString& valgrind, const QString& folder, const QStringList& argumenty)
{
    if (valgrind.isEmpty())
        return -1;
    const QString wyjscie = folder + QStringLiteral("/callgrind.out");
    QFile::remove(wyjscie);
    QProcess p;
    p.start(valgrind, QStringList{QStringLiteral("--tool=callgrind"), QStringLiteral("--callgrind-out-file=") + wyjscie,
                                  QCoreApplication::applicationFilePath()} +
                          argumenty);
    if (!p.waitForFinished(600000) || p.exitCode() != 0)
        return -1;
    QFile f(wyjscie);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    while (!f.atEnd()) {
        const QByteArray linia = f.readLine();
        if (linia.startsWith("summary:") || linia.startsWith("totals:"))
            return linia.mid(linia.indexOf(':') + 1).trimmed().toLongLong();
    }
    return -1;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc > 1 && std::strcmp(argv[1], "--nic") == 0)
        return JedenOdczyt(nullptr, false);
    if (argc > 2 && std::strcmp(argv[1], "--plik") == 0)
        return JedenOdczyt(argv[2], argc > 3 && std::strcmp(argv[3], "--ogolny") == 0);
    if (argc > 2 && std::strcmp(argv[1], "--zapisz") == 0) {
        ZapiszZadania(argv[2], argc > 3 ? std::max(0, std::atoi(argv[3])) : IleZadan);
        return 0;
    }

    QCoreApplication app(argc, argv);
    const int razy = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
    QTemporaryDir katalog;
    if (!katalog.isValid()) {
        std::fprintf(stderr, "no temporary folder\n");
        return 1;
    }
    const QString duzy = katalog.filePath(QStringLiteral("zadania.dat"));
    const QString pusty = katalog.filePath(QStringLiteral("pusty.dat"));
    ZapiszZadania(duzy.toStdString(), IleZadan);
    ZapiszZadania(pusty.toStdString(), 0);

    const QString valgrind = QStandardPaths::findExecutable(QStringLiteral("valgrind"));
    const long long bezOdczytu = Instrukcje(valgrind, katalog.path(), {QStringLiteral("--nic")});

    std::printf("The start's load of the data file in a fresh process, medians of %d\n\n", razy);
    std::printf("%-38s %12s %10s %10s %14s\n", "", "page faults", "kept (kB)", "time (ms)", "instructions");
    for (const auto& [nazwa, plik] : {std::pair{"10,000 tasks", duzy}, std::pair{"no tasks", pusty}}) {
        Pomiar wyniki[2];
        for (int ogolny = 0; ogolny < 2; ++ogolny) {
            QStringList argumenty{QStringLiteral("--plik"), plik};
            if (ogolny)
                argumenty << QStringLiteral("--ogolny");
            std::vector<long long> usterki, kb;
            std::vector<double> us;
            // Interleaved with nothing else: each load is its own process.
            for (int i = 0; i < razy; ++i) {
                Pomiar m;
                if (!Uruchom(argumenty, m)) {
                    std::fprintf(stderr, "a load of %s failed\n", nazwa);
                    return 1;
                }
                usterki.push_back(m.usterki);
                kb.push_back(m.kb);
                us.push_back(m.us);
            }
            Pomiar& w = wyniki[ogolny];
            w.usterki = Mediana(usterki);
            w.kb = Mediana(kb);
            w.us = Mediana(us);
            const long long z = bezOdczytu < 0 ? -1 : Instrukcje(valgrind, katalog.path(), argumenty);
            w.instrukcje = z < 0 ? -1 : z - bezOdczytu;
            char instrukcje[32] = "(no valgrind)";
            if (w.instrukcje >= 0)
                std::snprintf(instrukcje, sizeof instrukcje, "%.2f M", w.instrukcje / 1e6);
            char co[64];
            std::snprintf(co, sizeof co, "%s, %s", nazwa, ogolny ? "general reader" : "one pass on its thread");
            std::printf("%-38s %12lld %10lld %10.2f %14s\n", co, w.usterki, w.kb, w.us / 1000, instrukcje);
        }
        // The pass is kept for what it saves at the start: with a list to
        // read it must touch fewer pages and do less than the general reader.
        if (plik == duzy) {
            const bool mniej = wyniki[0].usterki < wyniki[1].usterki &&
                               (wyniki[0].instrukcje < 0 || wyniki[0].instrukcje < wyniki[1].instrukcje);
            std::printf("  target: the one pass below the general reader in page faults and instructions  %s\n",
                        mniej ? "ok" : "MISSED");
        }
    }
    std::printf("\nInstructions: the whole process under callgrind, less the same process without the load.\n");
    return 0;
}
