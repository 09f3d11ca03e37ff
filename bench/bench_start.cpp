// SPDX-License-Identifier: GPL-3.0-or-later
// Kalmiro's start as a user gets it, beside two minimal Qt Widgets programs
// (one window and a tray icon; the same with one label, the least a program
// that draws text pays), all under the same private Xvfb server:
//   bench_start [RUNS [COUNTED_RUNS]]
//   bench_start --dane FOLDER   only writes FOLDER/Kalmiro/dane.dat, for
//                               looking at one start by hand
// (a) from the moment the process is started until its main window is mapped
//     on the X server, seen from outside through the server's MapNotify event,
//     with the page faults the process has taken by then;
// (b) VmRSS from /proc/PID/status once the window has been up and idle for a
//     while. Each run is printed, then the medians (RUNS runs each, 15 when
//     not given: on a busy virtual machine seven leave the ratio to chance),
//     runs alternating;
// (c) the instructions to the first paint, counted by valgrind's callgrind
//     over all threads up to the first turn of the event loop after the main
//     window's first paint, where Kalmiro calls DokonczStart (the minimal
//     programs have a function of that name at the same point), and to the
//     end of the start, when DokonczStart returns. A count moves by a few
//     parts in ten thousand from run to run, where times move by a tenth;
//     COUNTED_RUNS (3 when not given, 0 for none) runs of each, for Kalmiro
//     with 10,000 tasks and with an empty file.
// Kalmiro runs with the default settings, the version check included. Every
// desktop has a session bus (without one the D-Bus library forks the
// process to try dbus-launch, in the middle of the start), so a private one
// is started, and a tray host (trayer) when installed. The fonts are read
// through a private fontconfig cache made once before the runs. Run as root,
// the whole benchmark sits in a network namespace of its own with no network,
// so the version check fails at once instead of reaching out.
#include "EngineUnit.h"
#include "FormatPliku.h"
#include "Platforma.h"
#include "WersjaProgramu.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <xcb/xcb.h>

#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#ifndef KALMIRO_PROGRAM
#define KALMIRO_PROGRAM "kalmiro"
#endif
#ifndef MINIMAL_PROGRAM
#define MINIMAL_PROGRAM "bench_minimal"
#endif
#ifndef MINIMAL_ETYKIETA_PROGRAM
#define MINIMAL_ETYKIETA_PROGRAM "bench_minimal_etykieta"
#endif

namespace {

constexpr int IleZadan = 10000;
// Kalmiro against the minimal program without a label.
constexpr double CelStartu = 1.3;
constexpr double CelPamieci = 1.4;
// How long a shown window is left alone before its memory is read.
constexpr int SpokojMs = 3000;
constexpr int LimitStartuMs = 20000;
constexpr int LimitLiczeniaMs = 180000;

double TerazMs()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// argv and envp for posix_spawn, kept alive together.
struct Polecenie {
    std::vector<std::string> argumenty, srodowisko;
    std::vector<char*> argv, envp;

    Polecenie(const QStringList& arg, const QProcessEnvironment& env)
    {
        for (const QString& a : arg)
            argumenty.push_back(a.toStdString());
        for (const QString& e : env.toStringList())
            srodowisko.push_back(e.toStdString());
        for (auto& a : argumenty)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        for (auto& e : srodowisko)
            envp.push_back(e.data());
        envp.push_back(nullptr);
    }
};

pid_t Uruchom(const QStringList& arg, const QProcessEnvironment& env)
{
    Polecenie p(arg, env);
    posix_spawn_file_actions_t akcje;
    posix_spawn_file_actions_init(&akcje);
    posix_spawn_file_actions_addopen(&akcje, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&akcje, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&akcje, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    const int blad = posix_spawn(&pid, p.argv[0], &akcje, nullptr, p.argv.data(), p.envp.data());
    posix_spawn_file_actions_destroy(&akcje);
    return blad == 0 ? pid : -1;
}

void Zakoncz(pid_t pid)
{
    if (pid <= 0)
        return;
    kill(pid, SIGTERM);
    for (int i = 0; i < 300; ++i) {
        const pid_t r = waitpid(pid, nullptr, WNOHANG);
        if (r == pid || r < 0)  // ended now, or already reaped
            return;
        usleep(10000);
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

bool Zyje(pid_t pid)
{
    return waitpid(pid, nullptr, WNOHANG) == 0;
}

long RssKb(pid_t pid)
{
    QFile f(QStringLiteral("/proc/%1/status").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& w : f.readAll().split('\n'))
        if (w.startsWith("VmRSS:"))
            return w.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

xcb_atom_t Atom(xcb_connection_t* c, const char* nazwa)
{
    xcb_intern_atom_reply_t* r = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, std::strlen(nazwa), nazwa), nullptr);
    const xcb_atom_t a = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(r);
    return a;
}

QString Tytul(xcb_connection_t* c, xcb_window_t w, xcb_atom_t netWmName)
{
    for (xcb_atom_t wlasnosc : {netWmName, xcb_atom_t(XCB_ATOM_WM_NAME)}) {
        xcb_get_property_reply_t* r =
            xcb_get_property_reply(c, xcb_get_property(c, 0, w, wlasnosc, XCB_GET_PROPERTY_TYPE_ANY, 0, 256), nullptr);
        if (!r)
            continue;
        const int dl = xcb_get_property_value_length(r);
        const QString t = QString::fromUtf8(static_cast<const char*>(xcb_get_property_value(r)), dl);
        std::free(r);
        if (dl > 0)
            return t;
    }
    return QString();
}

// A private X server on the first free display from :147 on.
struct SerwerX {
    pid_t pid = -1;
    QString ekran;

    bool Uruchom(const QString& xvfb)
    {
        int n = 147;
        while (QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n)) ||
               QFileInfo::exists(QStringLiteral("/tmp/.X%1-lock").arg(n)))
            ++n;
        ekran = QStringLiteral(":%1").arg(n);
        pid = ::Uruchom({xvfb, ekran, QStringLiteral("-screen"), QStringLiteral("0"), QStringLiteral("1280x1024x24"),
                         QStringLiteral("-nolisten"), QStringLiteral("tcp"), QStringLiteral("-dpi"),
                         QStringLiteral("96"), QStringLiteral("-noreset")},
                        QProcessEnvironment::systemEnvironment());
        if (pid < 0)
            return false;
        for (int i = 0; i < 200; ++i) {
            xcb_connection_t* c = xcb_connect(ekran.toLocal8Bit().constData(), nullptr);
            const bool jest = !xcb_connection_has_error(c);
            xcb_disconnect(c);
            // Ours, not another server that took the number meanwhile.
            QFile blokada(QStringLiteral("/tmp/.X%1-lock").arg(n));
            if (jest && blokada.open(QIODevice::ReadOnly) && blokada.readAll().trimmed().toInt() == pid)
                return true;
            if (!Zyje(pid))
                return false;
            usleep(50000);
        }
        return false;
    }
    ~SerwerX() { Zakoncz(pid); }
};

struct Pomiar {
    double startMs = -1;
    long bledyStron = -1;  // minor and major page faults when the window was mapped
    long rssKb = -1;
};

// Minor plus major page faults of a running process so far.
long BledyStron(pid_t pid)
{
    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray t = f.readAll();
    // The fields after the command's name, which may hold blanks itself:
    // state is the 3rd field, minflt the 10th, majflt the 12th.
    const QList<QByteArray> pola = t.mid(t.lastIndexOf(')') + 2).split(' ');
    if (pola.size() < 10)
        return -1;
    return pola[7].toLong() + pola[9].toLong();
}

// Starts the program, waits for a top-level window titled `tytul` to be
// mapped, leaves it idle, reads its memory and ends it.
std::optional<Pomiar> Zmierz(const QString& program, const QString& tytul, const QString& ekran,
                             const QProcessEnvironment& env)
{
    xcb_connection_t* c = xcb_connect(ekran.toLocal8Bit().constData(), nullptr);
    if (xcb_connection_has_error(c)) {
        xcb_disconnect(c);
        return std::nullopt;
    }
    const xcb_window_t korzen = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const uint32_t maska = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(c, korzen, XCB_CW_EVENT_MASK, &maska);
    const xcb_atom_t netWmName = Atom(c, "_NET_WM_NAME");
    xcb_flush(c);

    Pomiar wynik;
    const double t0 = TerazMs();
    const pid_t pid = Uruchom({program}, env);
    if (pid < 0) {
        xcb_disconnect(c);
        return std::nullopt;
    }
    pollfd pfd{xcb_get_file_descriptor(c), POLLIN, 0};
    while (wynik.startMs < 0 && TerazMs() - t0 < LimitStartuMs && Zyje(pid)) {
        poll(&pfd, 1, 50);
        while (xcb_generic_event_t* z = xcb_poll_for_event(c)) {
            if ((z->response_type & 0x7f) == XCB_MAP_NOTIFY) {
                const double kiedy = TerazMs();
                const long bledy = BledyStron(pid);
                const auto* m = reinterpret_cast<xcb_map_notify_event_t*>(z);
                if (wynik.startMs < 0 && Tytul(c, m->window, netWmName) == tytul) {
                    wynik.startMs = kiedy - t0;
                    wynik.bledyStron = bledy;
                }
            }
            std::free(z);
        }
        if (xcb_connection_has_error(c))
            break;
    }
    xcb_disconnect(c);
    if (wynik.startMs >= 0) {
        QThread::msleep(SpokojMs);
        if (Zyje(pid))
            wynik.rssKb = RssKb(pid);
    }
    Zakoncz(pid);
    if (wynik.startMs < 0 || wynik.rssKb < 0)
        return std::nullopt;
    return wynik;
}

struct Liczba {
    double doMalowania = 0;  // up to the entry of DokonczStart
    double doKonca = 0;      // up to its return: the start's last step done
};

// The total of one callgrind dump, once the dump has been written whole (its
// last line is the total); 0 when it is not there or not whole.
double Suma(const QByteArray& tekst)
{
    const qsizetype i = tekst.indexOf("\ntotals: ");
    if (i < 0 || !tekst.endsWith('\n'))
        return 0;
    return tekst.mid(i + 9, tekst.indexOf('\n', i + 1) - i - 9).trimmed().toDouble();
}

// Runs the program under callgrind until it has entered and left
// DokonczStart and returns the instructions executed by each moment, all
// threads together; none when it did not get there, or got there before its
// first paint (a start so slow that a timer finished it first).
std::optional<Liczba> Policz(const QString& valgrind, const QString& program, const QProcessEnvironment& env,
                             const QString& folder)
{
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    const pid_t pid = Uruchom({valgrind, QStringLiteral("--tool=callgrind"),
                               QStringLiteral("--callgrind-out-file=") + folder + QStringLiteral("/cg.%p"),
                               QStringLiteral("--dump-before=DokonczStart()"),
                               QStringLiteral("--dump-after=DokonczStart()"), program},
                              env);
    if (pid < 0)
        return std::nullopt;
    auto zrzut = [&](int n) {
        QFile f(QStringLiteral("%1/cg.%2.%3").arg(folder).arg(pid).arg(n));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const double t0 = TerazMs();
    while (TerazMs() - t0 < LimitLiczeniaMs && Zyje(pid) && Suma(zrzut(2)) == 0)
        QThread::msleep(100);
    Zakoncz(pid);
    const QByteArray pierwszy = zrzut(1);
    const Liczba wynik{Suma(pierwszy), Suma(pierwszy) + Suma(zrzut(2))};
    if (wynik.doMalowania == 0 || wynik.doKonca == wynik.doMalowania ||
        !pierwszy.contains("QWidgetRepaintManager::paintAndFlush"))
        return std::nullopt;
    return wynik;
}

double Mediana(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// 10,000 tasks as a user with the default settings has them: from six days
// ago (a one-off task a week old is pruned at every start) to a few years
// ahead, ten a day, a fifth of the future ones recurring, and a busy today
// of 20. Nothing falls due while the benchmark runs: past tasks have been
// reminded, and today's from two hours on are still to come (a
// reminder on screen would change every figure after it).
std::vector<Zadanie> DaneTestowe(TDateTime teraz)
{
    constexpr int Dzisiaj = 20;
    constexpr int DniWstecz = 6;
    const TDateTime dzis = std::floor(teraz);
    std::vector<Zadanie> z;
    z.reserve(IleZadan);
    for (int i = 0; z.size() < IleZadan - Dzisiaj; ++i) {
        const int dzien = i / 10 - DniWstecz;
        if (dzien == 0)
            continue;
        Zadanie t;
        t.Temat = "Zadanie numer " + std::to_string(i) + " – spotkanie w sprawie źródeł";
        t.Tresc = "Treść zadania " + std::to_string(i) + ": zadzwonić, przygotować notatki, wysłać pocztę.";
        t.Czas = dzis + dzien + 0.05 + (i % 10) * 0.09;
        t.Pokazane = dzien < 0;
        if (dzien > 0 && i % 5 == 0)
            t.Okresowosc = "D7P3";
        z.push_back(std::move(t));
    }
    const TDateTime odKiedy = teraz + 2.0 / 24;
    for (int i = 0; i < Dzisiaj; ++i) {
        Zadanie t;
        t.Temat = "Dzisiejsze zadanie " + std::to_string(i);
        t.Tresc = "Na dziś.";
        t.Czas = dzis + 0.3 + i * 0.03;
        t.Pokazane = t.Czas < odKiedy;
        z.push_back(std::move(t));
    }
    std::stable_sort(z.begin(), z.end(), [](const Zadanie& a, const Zadanie& b) { return a.Czas < b.Czas; });
    return z;
}

// Written the way the program writes it, with the default settings, in the
// same regional forms the program reads it with (both take them from this
// environment): the 10,000 tasks and three notes, or, `pusty`, nothing.
// Returns the file's path.
QString ZapiszDaneTestowe(const QString& folderDanych, bool pusty = false)
{
    const QString folder = folderDanych + QStringLiteral("/Kalmiro");
    QDir().mkpath(folder);
    UstawFormatyRegionalne();
    FolderProgramu.clear();
    PlikDanych = (folder + QStringLiteral("/dane.dat")).toStdString();
    Zadania = pusty ? std::vector<Zadanie>() : DaneTestowe(Teraz());
    Notatki = pusty ? std::vector<std::string>()
                    : std::vector<std::string>{"Zadzwonić do hydraulika", "Kupić bilety na pociąg",
                                               "Oddać książki do biblioteki"};
    Beep = std::string(DomyslnyBeep);
    Czysc = DomyslnieCzysc;
    Aktualizacja = DomyslnieAktualizacja;
    ZapiszDane();
    return QString::fromStdString(PlikDanych);
}

// fontconfig's configuration as the system has it, with one cache folder,
// under XDG_CACHE_HOME: the same fonts and rules, read through a cache no
// other program writes. A program run under faketime elsewhere rewrites the
// shared cache so that it looks stale to every other program, and each start
// after that scans all the fonts again. A private XDG_CACHE_HOME alone does
// not keep root off the shared cache: its fc-cache writes the system's folder
// and its programs read it. Returns the new file, or an empty string.
QString KonfiguracjaCzcionek(const QString& folder)
{
    QString zrodlo = qEnvironmentVariable("FONTCONFIG_FILE");
    if (zrodlo.isEmpty())
        zrodlo = QStringLiteral("/etc/fonts/fonts.conf");
    QFile f(zrodlo);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    QString tekst = QString::fromUtf8(f.readAll());
    tekst.remove(QRegularExpression(QStringLiteral("<cachedir[^>]*>[^<]*</cachedir>")));
    // A relative include without a prefix is found beside the original.
    const QString obok = QFileInfo(zrodlo).absolutePath() + QLatin1Char('/');
    static const QRegularExpression dolaczenie(QStringLiteral("<include([^>]*)>\\s*([^<]*?)\\s*</include>"));
    QString wynik;
    qsizetype od = 0;
    for (auto it = dolaczenie.globalMatch(tekst); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const QString sciezka = m.captured(2);
        wynik += tekst.mid(od, m.capturedStart() - od);
        if (m.captured(1).contains(QLatin1String("prefix")) || sciezka.startsWith(QLatin1Char('/')) ||
            sciezka.startsWith(QLatin1Char('~')))
            wynik += m.captured(0);
        else
            wynik += QStringLiteral("<include%1>%2%3</include>").arg(m.captured(1), obok, sciezka);
        od = m.capturedEnd();
    }
    wynik += tekst.mid(od);
    const qsizetype koniec = wynik.lastIndexOf(QLatin1String("</fontconfig>"));
    if (koniec < 0)
        return QString();
    wynik.insert(koniec, QStringLiteral("<cachedir prefix=\"xdg\">fontconfig</cachedir>\n"));
    const QString plik = folder + QStringLiteral("/fonts.conf");
    QFile nowy(plik);
    if (!nowy.open(QIODevice::WriteOnly) || nowy.write(wynik.toUtf8()) < 0)
        return QString();
    return plik;
}

QString ZPrzecinkami(double v)
{
    QString t = QString::number(v, 'f', 0);
    for (qsizetype i = t.size() - 3; i > 0; i -= 3)
        t.insert(i, QLatin1Char(','));
    return t;
}

void Wiersz(const char* co, double minimalny, double etykieta, double kalmiro, const char* jednostka, double cel)
{
    const double stosunek = kalmiro / minimalny;
    std::printf("%-28s %9.1f %-2s %9.1f %-2s %9.1f %-2s %6.2f %8.2f", co, minimalny, jednostka, etykieta, jednostka,
                kalmiro, jednostka, stosunek, kalmiro / etykieta);
    if (cel > 0)
        std::printf("   <= %.1f  %s", cel, stosunek <= cel ? "ok" : "MISSED");
    std::printf("\n");
}

}  // namespace

int main(int argc, char* argv[])
{
    QCoreApplication aplikacja(argc, argv);
    if (argc > 2 && std::strcmp(argv[1], "--dane") == 0) {
        std::printf("%s\n", qPrintable(ZapiszDaneTestowe(QString::fromLocal8Bit(argv[2]))));
        return 0;
    }
    const int przebiegi = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
    const int liczenia = argc > 2 ? std::max(0, std::atoi(argv[2])) : 3;
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    const QString trayer = QStandardPaths::findExecutable(QStringLiteral("trayer"));
    const QString dbus = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
    const QString fcCache = QStandardPaths::findExecutable(QStringLiteral("fc-cache"));
    const QString valgrind = QStandardPaths::findExecutable(QStringLiteral("valgrind"));
    if (xvfb.isEmpty()) {
        std::fprintf(stderr, "bench_start: Xvfb is needed (Debian package xvfb)\n");
        return 1;
    }
    // Everything started from here on shares this namespace: only its own
    // loopback, which the X server and the bus do not need either.
    const bool bezSieci = unshare(CLONE_NEWNET) == 0;

    QTemporaryDir katalog;
    if (!katalog.isValid()) {
        std::fprintf(stderr, "bench_start: no temporary folder\n");
        return 1;
    }
    const QString dane = katalog.filePath(QStringLiteral("dane"));
    const QString danePuste = katalog.filePath(QStringLiteral("dane-puste"));
    const QString runtime = katalog.filePath(QStringLiteral("runtime"));
    const QString pamiec = katalog.filePath(QStringLiteral("cache"));
    QDir().mkpath(katalog.filePath(QStringLiteral("konfig")));
    QDir().mkpath(runtime);
    QDir().mkpath(pamiec);
    QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    const QString plikPusty = ZapiszDaneTestowe(danePuste, true);
    const QString plik = ZapiszDaneTestowe(dane);
    const QString wzor = plik + QStringLiteral(".wzor");
    QFile::copy(plik, wzor);
    Zadania.clear();
    WczytajDane();
    if (Zadania.size() != IleZadan) {
        std::fprintf(stderr, "bench_start: the data file did not read back (%zu tasks)\n", Zadania.size());
        return 1;
    }

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), dane);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), katalog.filePath(QStringLiteral("konfig")));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    env.insert(QStringLiteral("XDG_CACHE_HOME"), pamiec);
    env.remove(QStringLiteral("QT_SCALE_FACTOR"));
    env.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));

    bool czcionki = false;
    if (const QString konf = KonfiguracjaCzcionek(katalog.path()); !konf.isEmpty() && !fcCache.isEmpty()) {
        env.insert(QStringLiteral("FONTCONFIG_FILE"), konf);
        QProcess fc;
        fc.setProcessEnvironment(env);
        fc.start(fcCache, {});
        czcionki = fc.waitForFinished(120000) && fc.exitCode() == 0 &&
                   !QDir(pamiec + QStringLiteral("/fontconfig")).isEmpty(QDir::Files);
        if (!czcionki)
            env.remove(QStringLiteral("FONTCONFIG_FILE"));
    }

    SerwerX serwer;
    if (!serwer.Uruchom(xvfb)) {
        std::fprintf(stderr, "bench_start: Xvfb did not start\n");
        return 1;
    }
    env.insert(QStringLiteral("DISPLAY"), serwer.ekran);

    pid_t szyna = -1;
    if (!dbus.isEmpty()) {
        const QString adres = QStringLiteral("unix:path=") + runtime + QStringLiteral("/bus");
        szyna = Uruchom({dbus, QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--nopidfile"),
                         QStringLiteral("--address=") + adres},
                        env);
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), adres);
        for (int i = 0; i < 50 && !QFileInfo::exists(runtime + QStringLiteral("/bus")); ++i)
            QThread::msleep(20);
    }

    pid_t zasobnik = -1;
    if (!trayer.isEmpty()) {
        zasobnik = Uruchom({trayer, QStringLiteral("--edge"), QStringLiteral("bottom"), QStringLiteral("--align"),
                            QStringLiteral("right"), QStringLiteral("--widthtype"), QStringLiteral("request")},
                           env);
        QThread::msleep(500);
    }
    auto sprzatnij = [&] {
        Zakoncz(zasobnik);
        Zakoncz(szyna);
    };

    std::printf(
        "Kalmiro with %d tasks (20 of them today) and the default settings, beside a minimal Qt Widgets program\n"
        "(one window and a tray icon) and the same with one label (the least a program that draws text pays).\n"
        "Xvfb %s at 96 dpi, tray host: %s, session bus: %s, font cache: %s, network: %s\n"
        "start: process started to main window mapped, page faults by then; memory: VmRSS after %d s idle\n"
        "targets: Kalmiro's start at most %.1f, its memory at most %.1f times the minimal program's\n\n",
        IleZadan, qPrintable(serwer.ekran), zasobnik > 0 ? "trayer" : "none", szyna > 0 ? "private" : "none",
        czcionki ? "private, made before the runs" : "the system's",
        bezSieci ? "none (a namespace of its own)" : "the machine's (not root)", SpokojMs / 1000, CelStartu,
        CelPamieci);

    struct Program {
        const char* nazwa;
        QString sciezka, tytul;
        std::vector<double> start, bledy, rss;
    };
    Program programy[3] = {
        {"minimal", QStringLiteral(MINIMAL_PROGRAM), QStringLiteral("Minimal"), {}, {}, {}},
        {"label", QStringLiteral(MINIMAL_ETYKIETA_PROGRAM), QStringLiteral("Minimal label"), {}, {}, {}},
        {"kalmiro", QStringLiteral(KALMIRO_PROGRAM), QString::fromUtf8(WersjaProgramu::Tytul), {}, {}, {}},
    };
    std::printf("%-6s", "run");
    for (const Program& p : programy)
        std::printf("   %-8s %8s %7s %7s", p.nazwa, "ms", "faults", "MB");
    std::printf("\n");
    // One run of each first, not counted: it fills the disk cache.
    for (int i = -1; i < przebiegi; ++i) {
        if (i >= 0)
            std::printf("%-6d", i + 1);
        for (Program& p : programy) {
            QFile::remove(plik);
            QFile::copy(wzor, plik);
            const std::optional<Pomiar> m = Zmierz(p.sciezka, p.tytul, serwer.ekran, env);
            if (!m) {
                std::fprintf(stderr, "\nbench_start: %s did not show its window \"%s\"\n", qPrintable(p.sciezka),
                             qPrintable(p.tytul));
                sprzatnij();
                return 1;
            }
            if (i < 0)
                continue;
            p.start.push_back(m->startMs);
            p.bledy.push_back(double(m->bledyStron));
            p.rss.push_back(double(m->rssKb) / 1024.0);
            std::printf("   %-8s %8.1f %7ld %7.2f", "", m->startMs, m->bledyStron, double(m->rssKb) / 1024.0);
        }
        if (i >= 0)
            std::printf("\n");
        std::fflush(stdout);
    }
    if (QFileInfo::exists(plik + QStringLiteral(".uszkodzony"))) {
        std::fprintf(stderr, "bench_start: Kalmiro could not read the data file\n");
        sprzatnij();
        return 1;
    }

    // The targets are set against the minimal program; the ratio to the
    // label floor tells how much of the gap any window with text pays.
    std::printf("\nmedians of %d runs %17s %12s %12s %6s %8s   %-6s\n", przebiegi, "minimal", "label", "kalmiro",
                "ratio", "to label", "target");
    Wiersz("start to main window shown", Mediana(programy[0].start), Mediana(programy[1].start),
           Mediana(programy[2].start), "ms", CelStartu);
    Wiersz("page faults by then", Mediana(programy[0].bledy), Mediana(programy[1].bledy), Mediana(programy[2].bledy),
           "", 0);
    Wiersz("resident memory once idle", Mediana(programy[0].rss), Mediana(programy[1].rss), Mediana(programy[2].rss),
           "MB", CelPamieci);

    if (liczenia > 0 && valgrind.isEmpty())
        std::printf("\ninstructions: left out, valgrind is not installed (Debian package valgrind)\n");
    if (liczenia > 0 && !valgrind.isEmpty()) {
        QProcessEnvironment envPusty = env;
        envPusty.insert(QStringLiteral("XDG_DATA_HOME"), danePuste);
        const QString wzorPusty = plikPusty + QStringLiteral(".wzor");
        QFile::copy(plikPusty, wzorPusty);
        struct Liczony {
            const char* nazwa;
            QString sciezka;
            const QProcessEnvironment* env;
            std::vector<double> doMalowania, doKonca;
        };
        Liczony liczone[4] = {
            {"minimal", programy[0].sciezka, &env, {}, {}},
            {"minimal, one label", programy[1].sciezka, &env, {}, {}},
            {"Kalmiro, empty file", programy[2].sciezka, &envPusty, {}, {}},
            {"Kalmiro, 10,000 tasks", programy[2].sciezka, &env, {}, {}},
        };
        std::printf("\ninstructions to the first paint, counted by callgrind over all threads, each run, their median\n"
                    "and its ratio to the minimal program's; then to the end of the start (DokonczStart: the\n"
                    "management view, the tray icon and the other windows)\n");
        for (Liczony& l : liczone) {
            std::printf("  %-24s", l.nazwa);
            for (int i = 0; i < liczenia; ++i) {
                QFile::remove(plik);
                QFile::copy(wzor, plik);
                QFile::remove(plikPusty);
                QFile::copy(wzorPusty, plikPusty);
                const std::optional<Liczba> n =
                    Policz(valgrind, l.sciezka, *l.env, katalog.filePath(QStringLiteral("callgrind")));
                if (n) {
                    l.doMalowania.push_back(n->doMalowania);
                    l.doKonca.push_back(n->doKonca);
                }
                std::printf(" %12s", n ? qPrintable(ZPrzecinkami(n->doMalowania)) : "-");
                std::fflush(stdout);
            }
            if (l.doMalowania.empty()) {
                std::printf("   no count: the program did not reach its first paint\n");
                continue;
            }
            const double minimalny = liczone[0].doMalowania.empty() ? 0.0 : Mediana(liczone[0].doMalowania);
            std::printf("   %6.1f M %5.2f   end of start %6.1f M\n", Mediana(l.doMalowania) / 1e6,
                        minimalny > 0 ? Mediana(l.doMalowania) / minimalny : 0.0, Mediana(l.doKonca) / 1e6);
        }
    }
    sprzatnij();
    return 0;
}
