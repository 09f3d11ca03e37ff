// SPDX-License-Identifier: GPL-3.0-or-later
// Engine figures for 10,000 tasks and 1,000 notes, and for a million tasks: medians with their targets.
#include "EngineUnit.h"
#include "Platforma.h"
#include "Wczytywanie.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#ifdef __linux__
#include <malloc.h>
#endif

namespace {

constexpr int IleZadan = 10000;
constexpr int IleNotatek = 1000;
// An odd count gives Mediana a true middle value: of seven sorted timings it returns index 3.
constexpr int Powtorzen = 7;

// Median in milliseconds of `runs` timings; przygotuj runs untimed before each one.
double Mediana(int runs, const std::function<void()>& przygotuj, const std::function<void()>& mierzone)
{
    // Needs at least one run, since the middle of an empty vector would be read otherwise. The
    // first run counts like the others, with no warm-up, and for an even count the upper of the
    // two middle timings is returned. State that mierzone changes must be restored by przygotuj,
    // or later runs time different work.
    std::vector<double> czasy;
    for (int i = 0; i < runs; ++i) {
        przygotuj();
        QElapsedTimer t;
        t.start();
        mierzone();
        czasy.push_back(static_cast<double>(t.nsecsElapsed()) / 1e6);
    }
    std::sort(czasy.begin(), czasy.end());
    return czasy[czasy.size() / 2];
}

// Only prints: the caller judges the value and passes the verdict in dobrze, so rows without a
// target pass true. A missed target does not change the exit code.
void Wiersz(const char* co, double wartosc, const char* jednostka, const char* cel, bool dobrze)
{
    std::printf("%-48s %10.3f %-3s target %-22s %s\n", co, wartosc, jednostka, cel, dobrze ? "ok" : "MISSED");
}

std::vector<Zadanie> DaneTestowe(TDateTime teraz, int ileZadan = IleZadan)
{
    std::vector<Zadanie> z;
    z.reserve(static_cast<std::size_t>(ileZadan));
    // The seed is fixed, so every run draws the same sequence and figures from two runs stay
    // comparable.
    std::uint32_t x = 12345;
    auto los = [&x] {
        // Unsigned arithmetic wraps at 32 bits, which this generator relies on. The shift drops
        // the lowest bits, which repeat after short periods and would show up in the small
        // remainders taken below.
        x = x * 1664525u + 1013904223u;
        return x >> 8;
    };
    for (int i = 0; i < ileZadan; ++i) {
        Zadanie t;
        // Spread over a year before and a year after now, whole seconds.
        t.Czas = teraz - 365 + (los() % 730u) + (los() % 86400u) / 86400.0;
        t.Temat = "Zadanie numer " + std::to_string(i) + " – spotkanie w sprawie źródeł";
        t.Tresc = "Treść zadania " + std::to_string(i) + ": zadzwonić, przygotować notatki, wysłać pocztę.";
        // Tasks 0, 5, 10 and so on recur. The number after P runs through 0 to 12, for instance
        // task 15 gets "D7P2".
        if (i % 5 == 0)
            t.Okresowosc = "D7P" + std::to_string(i % 13);
        t.Pokazane = (i % 3 == 0);
        z.push_back(std::move(t));
    }
    // The list is handed out in ascending order of Czas; tasks with equal times may come in any
    // order.
    std::sort(z.begin(), z.end(), [](const Zadanie& a, const Zadanie& b) { return a.Czas < b.Czas; });
    return z;
}

// The prune at start-up: `ile` tasks from 2020 to a year ahead, every fifth
// recurring and due in 2020, so each of those is years behind.
std::vector<Zadanie> DoPrzyciecia(int ile, TDateTime teraz)
{
    std::vector<Zadanie> z;
    z.reserve(static_cast<std::size_t>(ile));
    std::uint32_t x = 777;
    auto los = [&x] {
        x = x * 1664525u + 1013904223u;
        return x >> 8;
    };
    const TDateTime od = KodujDate(2020, 1, 1);
    static const char* const reguly[] = {"D1P0", "D7P3", "M1P0", "E135P2", "M12P1"};
    for (int i = 0; i < ile; ++i) {
        Zadanie t;
        t.Temat = "Zadanie " + std::to_string(i);
        // Drawn before the branch, so every task uses up two numbers whichever way it goes.
        const TDateTime godzina = (los() % 86400u) / 86400.0;
        if (i % 5 == 0) {
            // 2020 is a leap year, so offsets 0 to 365 cover it exactly and never reach 2021.
            t.Czas = od + (los() % 366u) + godzina;
            // i is a multiple of 5 here, so it is divided first: tasks 0, 5, 10, 15 and 20 take
            // the five rules in turn and task 25 starts again. Plain i % 5 would pick the first
            // rule each time.
            t.Okresowosc = reguly[(i / 5) % 5];
        } else {
            // The span is cut to whole days and is exclusive: with 2000 days since 2020 began, the
            // offsets run from 0 to 2364. The span must stay positive, as it is the divisor.
            t.Czas = od + (los() % static_cast<std::uint32_t>(teraz - od + 365)) + godzina;
        }
        z.push_back(std::move(t));
    }
    std::sort(z.begin(), z.end(), [](const Zadanie& a, const Zadanie& b) { return a.Czas < b.Czas; });
    return z;
}

void Przycinanie(TDateTime teraz)
{
    std::printf("\nStart-up prune (CzyscArchiwum a week back), median of %d runs\n", Powtorzen);
    const std::vector<Zadanie> duzo = DoPrzyciecia(100000, teraz);
    std::size_t zostalo = 0;
    // The prune changes the list, so each run gets a new copy outside the timed part; without it
    // the second run would time an already pruned list.
    const double czas = Mediana(
        Powtorzen, [&] { Zadania = duzo; },
        [&] {
            CzyscArchiwum(true);
            zostalo = Zadania.size();
        });
    std::printf("  (%zu of %zu tasks left)\n", zostalo, duzo.size());
    Wiersz("Prune 100,000 tasks, a fifth recurring since 2020", czas, "ms", "< 50 ms", czas < 50);

    std::vector<Zadanie> dawne;
    // Seven minutes apart, so all 200 times differ: the last, 199 * 7 = 1393 minutes back, still
    // falls within one day.
    for (int i = 0; i < 200; ++i)
        dawne.push_back(
            Zadanie{"Codzienne " + std::to_string(i), KodujDate(1, 1, 1) - (i * 7 % 1440) / 1440.0, "", "D1P0", false});
    const double rokPierwszy = Mediana(
        Powtorzen, [&] { Zadania = dawne; }, [] { CzyscArchiwum(true); });
    // Checks the result of the last run: no daily task may be dropped, and the first one must now
    // lie later than a week before teraz. The size is compared first, so front() is never called
    // on an empty list.
    if (Zadania.size() != dawne.size() || PorownajMs(Zadania.front().Czas, DodajDni(teraz, -7)) <= 0) {
        std::fprintf(stderr, "the daily tasks did not move on\n");
        std::exit(1);
    }
    Wiersz("Prune 200 daily tasks due in year 1", rokPierwszy, "ms", "< 10 ms", rokPierwszy < 10);
}

#ifdef __linux__
// A line of /proc/self/status in kB ("VmRSS", "VmHWM"), or -1.
long long StatusKb(const char* pole)
{
    std::FILE* f = std::fopen("/proc/self/status", "r");
    if (!f)
        return -1;
    char linia[256];
    long long kb = -1;
    const std::size_t n = std::strlen(pole);
    // The colon test keeps a longer field name with the same beginning from matching. atoll skips
    // the blanks before the number and stops at the unit.
    while (std::fgets(linia, sizeof linia, f))
        if (std::strncmp(linia, pole, n) == 0 && linia[n] == ':')
            kb = std::atoll(linia + n + 1);
    std::fclose(f);
    return kb;
}

// Starts the peak resident size afresh from the present one.
bool ZerujSzczyt()
{
    std::FILE* f = std::fopen("/proc/self/clear_refs", "w");
    if (!f)
        return false;
    // The text sits in the stdio buffer until the file is closed, so a refusal by the kernel may
    // show only in fclose. That call stands first in the condition so that the file is closed even
    // when fputs failed.
    const bool dobrze = std::fputs("5", f) >= 0;
    return std::fclose(f) == 0 && dobrze;
}
#endif

// A million tasks (a fifth recurring) and the thousand notes: the whole file
// written and read, and the memory the read takes at its peak.
bool MilionZadan(TDateTime teraz, const std::vector<std::string>& notatki)
{
    constexpr int Milion = 1000000;
    constexpr int Razy = 5;
    std::printf("\n%d tasks and %zu notes, median of %d runs\n", Milion, notatki.size(), Razy);

    Zadania = DaneTestowe(teraz, Milion);
    Notatki = notatki;
    const double zapis = Mediana(
        Razy, [] {}, [] { ZapiszDane(); });
    Wiersz("ZapiszDane, 1,000,000 tasks", zapis, "ms", "< 1000 ms", zapis < 1000);
    // Taken now, because oproznij empties the list before the read that is checked against it.
    const std::size_t ile = Zadania.size();

    // Assigning new vectors gives the storage back, where clear() would keep the capacity.
    // malloc_trim then returns freed heap pages to the system, so that the resident size drops
    // before it is measured.
    auto oproznij = [] {
        Zadania = std::vector<Zadanie>();
        Notatki = std::vector<std::string>();
#ifdef __linux__
        malloc_trim(0);
#endif
    };
#ifdef __linux__
    // From an emptied store, as at the start: the resident size the read
    // reaches at its peak over what was resident before it.
    oproznij();
    const long long przed = StatusKb("VmRSS");
    // The order matters: the resident size is read first, then the peak is reset, then the file is
    // loaded. With 40960 kB before and a peak of 245760 kB, the load is charged (245760 - 40960) /
    // 1024 = 200 MB.
    if (przed >= 0 && ZerujSzczyt()) {
        WczytajDane();
        const long long szczyt = StatusKb("VmHWM"), po = StatusKb("VmRSS");
        std::printf("%-48s %10.1f MB  (the list kept: %.1f MB; resident before: %.1f MB)\n",
                    "Peak memory of the 1,000,000-task load", (szczyt - przed) / 1024.0, (po - przed) / 1024.0,
                    przed / 1024.0);
    } else {
        std::printf("Peak memory of the 1,000,000-task load: not measurable here\n");
    }
#endif

    // Emptying before each run keeps the release of the previous million tasks out of the timing.
    const double odczyt = Mediana(Razy, oproznij, [] { WczytajDane(); });
    if (Zadania.size() != ile || Notatki.size() != notatki.size()) {
        std::fprintf(stderr, "the million tasks did not read back\n");
        return false;
    }
    Wiersz("WczytajDane, 1,000,000 tasks", odczyt, "ms", "< 1000 ms", odczyt < 1000);
    std::printf("File: %lld bytes\n", static_cast<long long>(QFileInfo(QString::fromStdString(PlikDanych)).size()));
    oproznij();
    return true;
}

}  // namespace

// The order of the phases matters, as they share the engine's globals and one file: ZapiszDane
// makes the file that WczytajDane and QSettings then read, and MilionZadan overwrites it last. The
// exit code is 1 when there is no temporary folder, a count does not match or a scan or prune
// check fails; a missed target is only printed.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir katalog;
    if (!katalog.isValid()) {
        std::fprintf(stderr, "no temporary folder\n");
        return 1;
    }
    // Set before anything is written, so the benchmark works on its own file in the temporary
    // folder, which goes away with katalog.
    PlikDanych = katalog.filePath("dane.dat").toStdString();
    FolderProgramu.clear();
    Formaty = FormatyStale();

    const TDateTime teraz = Teraz();
    UstawTeraz(teraz);
    const std::vector<Zadanie> wzor = DaneTestowe(teraz);
    std::vector<std::string> notatki;
    for (int i = 0; i < IleNotatek; ++i)
        notatki.push_back("Notatka " + std::to_string(i) + ": kupić chleb, mleko i żółty ser");

    std::printf("Kalmiro engine, %d tasks and %d notes, median of %d runs\n\n", IleZadan, IleNotatek, Powtorzen);

    Zadania = wzor;
    Notatki = notatki;
    const double zapis = Mediana(
        Powtorzen, [] {}, [] { ZapiszDane(); });
    Wiersz("ZapiszDane", zapis, "ms", "< 30 ms", zapis < 30);

    const double odczyt = Mediana(
        Powtorzen, [] {}, [] { WczytajDane(); });
    // Seven reads in a row must still leave the original counts, so this also catches a read that
    // adds to the lists instead of replacing them. Contents are not compared.
    if (Zadania.size() != wzor.size() || Notatki.size() != notatki.size()) {
        std::fprintf(stderr, "the file did not read back\n");
        return 1;
    }
    Wiersz("WczytajDane", odczyt, "ms", "< 30 ms", odczyt < 30);

    const QString plik = QString::fromStdString(PlikDanych);
    std::size_t wartosci = 0;
    const double qsettings = Mediana(
        Powtorzen, [] {},
        [&] {
            QSettings s(plik, QSettings::IniFormat);
            const QStringList klucze = s.allKeys();
            // Reset in each run, so the figure printed at the end is that of one pass, not the sum
            // of seven.
            wartosci = 0;
            for (const QString& k : klucze)
                wartosci += s.value(k).toString().size();
        });
    Wiersz("QSettings(IniFormat), all keys and values", qsettings, "ms", "(reference)", true);
    // Both times are medians over the same file, so the ratio depends less on the machine than
    // milliseconds do: 10 ms against 25 ms gives 0.4 and meets the target.
    const double stosunek = odczyt / qsettings;
    Wiersz("WczytajDane / QSettings", stosunek, "", "<= 0.5", stosunek <= 0.5);

    Zadania = wzor;
    const double zbierz = Mediana(
        Powtorzen * 3, [] {}, [] { ZbierzOczekujace(); });
    Wiersz("ZbierzOczekujace", zbierz, "ms", "< 1 ms", zbierz < 1);

    // Each call adds a task, so the list is restored first. The new one is due six hours after
    // teraz, inside the two-year spread rather than at an end.
    const double dodaj = Mediana(
        Powtorzen, [&] { Zadania = wzor; }, [&] { DodajZadanie("Nowe", teraz + 0.25, "treść", "", false); });
    Wiersz("DodajZadanie into the full list", dodaj, "ms", "(no target)", true);

    std::size_t zostalo = 0;
    const double czysc = Mediana(
        Powtorzen, [&] { Zadania = wzor; },
        [&] {
            CzyscArchiwum(false);
            zostalo = Zadania.size();
        });
    std::printf("  (CzyscArchiwum removed %zu of %zu)\n", wzor.size() - zostalo, wzor.size());
    Wiersz("CzyscArchiwum removing half", czysc, "ms", "(no target)", true);

    // An idle tick: 50 waiting tasks, none of them due yet. The search reads
    // each index back from its text and compares with the clock.
    ZegarSystemowy();
    Zadania = wzor;
    Oczekujace.clear();
    for (int k = 0; k < 50; ++k) {
        // Evenly spaced indices: with 10,000 tasks the step is 200, giving 0, 200 up to 9800.
        const std::size_t i = static_cast<std::size_t>(k) * (wzor.size() / 50);
        // An hour ahead, so that nothing falls due during the scan. This breaks the order by Czas,
        // which the scan does not need because it goes by index.
        Zadania[i].Czas = Teraz() + 1.0 / 24;
        Oczekujace.push_back(std::to_string(i));
    }
    constexpr int Tykniec = 20000;
    int znalezione = 0;
    // Both variants do the same work except for the clock: one reads it for every entry, the other
    // once per tick. The teraz inside is the lambda's own and leaves the start time in main
    // untouched.
    auto szukaj = [&](bool zegarNaWpis) {
        for (int n = 0; n < Tykniec; ++n) {
            TDateTime teraz = Teraz();
            for (const std::string& wpis : Oczekujace) {
                const int i = std::atoi(wpis.c_str());
                if (zegarNaWpis)
                    teraz = Teraz();
                if (PorownajMs(Zadania[static_cast<std::size_t>(i)].Czas, teraz) <= 0) {
                    ++znalezione;
                    break;
                }
            }
        }
    };
    // Turns milliseconds for all ticks into microseconds for one: 40 ms over 20,000 ticks is 2 us.
    const double naWpis = Mediana(
                              Powtorzen, [] {}, [&] { szukaj(true); }) *
                          1000.0 / Tykniec;
    const double naTykniecie = Mediana(
                                   Powtorzen, [] {}, [&] { szukaj(false); }) *
                               1000.0 / Tykniec;
    // A due task would end the scan early and make the figures too good, so they are rejected.
    if (znalezione != 0) {
        std::fprintf(stderr, "a task was due in the idle scan\n");
        return 1;
    }
    Wiersz("Idle scan, 50 waiting (clock read per entry)", naWpis, "us", "< 10 us", naWpis < 10);
    Wiersz("Idle scan, 50 waiting (clock read per tick)", naTykniecie, "us", "< 10 us", naTykniecie < 10);

    Przycinanie(teraz);

    // Printed before MilionZadan, which writes its million tasks to the same file.
    std::printf("\nFile: %lld bytes, %zu characters of values via QSettings\n",
                static_cast<long long>(QFileInfo(plik).size()), wartosci);

    ZegarSystemowy();
    return MilionZadan(teraz, notatki) ? 0 : 1;
}
