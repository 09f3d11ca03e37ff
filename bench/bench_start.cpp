// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up time and idle memory of Kalmiro with 10,000 tasks, beside a
// minimal Qt Widgets program with one window and a tray icon, both under the
// same private Xvfb server:
//   bench_start [RUNS]
//   bench_start --dane FOLDER   only writes FOLDER/Kalmiro/dane.dat, for
//                               looking at one start by hand
// (a) from the moment the process is started until its main window is mapped
//     on the X server, seen from outside through the server's MapNotify event;
// (b) VmRSS from /proc/PID/status once the window has been up and idle for a
//     while. Medians of RUNS runs each (15 when not given: on a busy virtual machine
//     seven leave the ratio to chance), runs alternating.
// Needs Xvfb; a tray host (trayer) and a private session bus (dbus-daemon)
// are started when they are installed. Every desktop has a session bus; with
// none the D-Bus library forks the process to try dbus-launch, in the middle
// of the start, which no user's start does.
#include "EngineUnit.h"
#include "Platforma.h"
#include "WersjaProgramu.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <xcb/xcb.h>

#include <fcntl.h>
#include <poll.h>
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

namespace {

constexpr int IleZadan = 10000;
constexpr double Cel = 1.5;
// How long a shown window is left alone before its memory is read.
constexpr int SpokojMs = 3000;
constexpr int LimitStartuMs = 20000;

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
                         QStringLiteral("96")},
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
    long rssKb = -1;
};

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
                const auto* m = reinterpret_cast<xcb_map_notify_event_t*>(z);
                if (wynik.startMs < 0 && Tytul(c, m->window, netWmName) == tytul)
                    wynik.startMs = kiedy - t0;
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

double Mediana(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// 10,000 tasks over the years around today, ten a day, a fifth of the future
// ones recurring, and a busy today of 20. Nothing falls due while the
// benchmark runs: past tasks have been reminded, and today's from a quarter
// of an hour on are still to come.
std::vector<Zadanie> DaneTestowe(TDateTime teraz)
{
    constexpr int Dzisiaj = 20;
    const TDateTime dzis = std::floor(teraz);
    std::vector<Zadanie> z;
    z.reserve(IleZadan);
    for (int i = 0; z.size() < IleZadan - Dzisiaj; ++i) {
        const int dzien = i / 10 - (IleZadan / 20);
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
    const TDateTime odKiedy = teraz + 15.0 / (24 * 60);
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

// Written the way the program writes it, in the same regional forms the
// program reads it with (both take them from this environment). Returns the
// file's path.
QString ZapiszDaneTestowe(const QString& folderDanych)
{
    const QString folder = folderDanych + QStringLiteral("/Kalmiro");
    QDir().mkpath(folder);
    UstawFormatyRegionalne();
    FolderProgramu.clear();
    PlikDanych = (folder + QStringLiteral("/dane.dat")).toStdString();
    Zadania = DaneTestowe(Teraz());
    Notatki = {"Zadzwonić do hydraulika", "Kupić bilety na pociąg", "Oddać książki do biblioteki"};
    Beep.clear();
    Czysc = false;         // all 10,000 stay
    Aktualizacja = false;  // no network here; the check would only wait for a timeout
    ZapiszDane();
    return QString::fromStdString(PlikDanych);
}

void Wiersz(const char* co, double minimalny, double kalmiro, const char* jednostka)
{
    const double stosunek = kalmiro / minimalny;
    std::printf("%-34s %9.1f %-2s %9.1f %-2s %7.2f   <= %.1f  %s\n", co, minimalny, jednostka, kalmiro, jednostka,
                stosunek, Cel, stosunek <= Cel ? "ok" : "MISSED");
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
    const QString kalmiro = QStringLiteral(KALMIRO_PROGRAM);
    const QString minimalny = QStringLiteral(MINIMAL_PROGRAM);
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    const QString trayer = QStandardPaths::findExecutable(QStringLiteral("trayer"));
    const QString dbus = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
    if (xvfb.isEmpty()) {
        std::fprintf(stderr, "bench_start: Xvfb is needed (Debian package xvfb)\n");
        return 1;
    }

    QTemporaryDir katalog;
    if (!katalog.isValid()) {
        std::fprintf(stderr, "bench_start: no temporary folder\n");
        return 1;
    }
    const QString dane = katalog.filePath(QStringLiteral("dane"));
    const QString runtime = katalog.filePath(QStringLiteral("runtime"));
    QDir().mkpath(katalog.filePath(QStringLiteral("konfig")));
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    const QString plik = ZapiszDaneTestowe(dane);
    const QString wzor = plik + QStringLiteral(".wzor");
    QFile::copy(plik, wzor);
    Zadania.clear();
    WczytajDane();
    if (Zadania.size() != IleZadan) {
        std::fprintf(stderr, "bench_start: the data file did not read back (%zu tasks)\n", Zadania.size());
        return 1;
    }

    SerwerX serwer;
    if (!serwer.Uruchom(xvfb)) {
        std::fprintf(stderr, "bench_start: Xvfb did not start\n");
        return 1;
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), serwer.ekran);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), dane);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), katalog.filePath(QStringLiteral("konfig")));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    env.remove(QStringLiteral("QT_SCALE_FACTOR"));
    env.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));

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

    std::printf(
        "Start-up and idle memory, Kalmiro with %d tasks (20 of them today) beside a minimal Qt Widgets program\n"
        "(one window and a tray icon), Xvfb %s at 96 dpi, tray host: %s, session bus: %s; median of %d runs each\n"
        "start: process started to main window mapped; memory: VmRSS after %d s idle\n\n",
        IleZadan, qPrintable(serwer.ekran), zasobnik > 0 ? "trayer" : "none", szyna > 0 ? "private" : "none", przebiegi,
        SpokojMs / 1000);

    struct Program {
        QString sciezka, tytul;
        std::vector<double> start, rss;
    };
    Program programy[2] = {{minimalny, QStringLiteral("Minimal"), {}, {}},
                           {kalmiro, QString::fromUtf8(WersjaProgramu::Tytul), {}, {}}};
    // One run of each first, not counted: it fills the disk cache.
    for (int i = -1; i < przebiegi; ++i) {
        for (Program& p : programy) {
            QFile::remove(plik);
            QFile::copy(wzor, plik);
            const std::optional<Pomiar> m = Zmierz(p.sciezka, p.tytul, serwer.ekran, env);
            if (!m) {
                std::fprintf(stderr, "bench_start: %s did not show its window \"%s\"\n", qPrintable(p.sciezka),
                             qPrintable(p.tytul));
                Zakoncz(zasobnik);
                Zakoncz(szyna);
                return 1;
            }
            if (i < 0)
                continue;
            p.start.push_back(m->startMs);
            p.rss.push_back(double(m->rssKb) / 1024.0);
        }
    }
    Zakoncz(zasobnik);
    Zakoncz(szyna);
    if (QFileInfo::exists(plik + QStringLiteral(".uszkodzony"))) {
        std::fprintf(stderr, "bench_start: Kalmiro could not read the data file\n");
        return 1;
    }

    auto zakres = [](const std::vector<double>& v) {
        return QStringLiteral("%1-%2")
            .arg(*std::min_element(v.begin(), v.end()), 0, 'f', 1)
            .arg(*std::max_element(v.begin(), v.end()), 0, 'f', 1);
    };
    std::printf("%-34s %12s %12s %7s   %-6s\n", "", "minimal", "kalmiro", "ratio", "target");
    Wiersz("start to main window shown", Mediana(programy[0].start), Mediana(programy[1].start), "ms");
    Wiersz("resident memory once idle", Mediana(programy[0].rss), Mediana(programy[1].rss), "MB");
    std::printf("\nranges: start %s ms / %s ms, memory %s MB / %s MB\n", qPrintable(zakres(programy[0].start)),
                qPrintable(zakres(programy[1].start)), qPrintable(zakres(programy[0].rss)),
                qPrintable(zakres(programy[1].rss)));
    return 0;
}
