// SPDX-License-Identifier: GPL-3.0-or-later
// Servers a desktop test starts for itself before Qt starts: an X server
// with a window manager and a tray, or a Wayland compositor and a private
// message bus. Each is a child process that ends with the test, even when
// the test crashes; each picks a free display or socket of its own, so tests
// running side by side never meet.
#pragma once

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <functional>
#include <poll.h>
#include <string>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

// The output of a shell command.
inline std::string Wyjscie(const std::string& polecenie)
{
    std::string s;
    if (FILE* f = popen((polecenie + " 2>/dev/null").c_str(), "r")) {
        char b[512];
        size_t n;
        while ((n = fread(b, 1, sizeof b, f)) > 0)
            s.append(b, n);
        pclose(f);
    }
    return s;
}

// Polls until `warunek` holds or `ms` have passed.
inline bool CzekajNa(const std::function<bool()>& warunek, int ms)
{
    const auto koniec = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!warunek()) {
        if (std::chrono::steady_clock::now() > koniec)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return true;
}

class Serwery {
public:
    ~Serwery()
    {
        for (auto p = procesy.rbegin(); p != procesy.rend(); ++p)
            kill(*p, SIGTERM);
        for (pid_t p : procesy) {
            int stan = 0;
            for (int i = 0; i < 50 && waitpid(p, &stan, WNOHANG) == 0; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            if (waitpid(p, &stan, WNOHANG) == 0) {
                kill(p, SIGKILL);
                waitpid(p, &stan, 0);
            }
        }
        for (const std::string& f : foldery)
            if (std::system(("rm -rf '" + f + "'").c_str()) != 0)
                std::fprintf(stderr, "%s is left behind\n", f.c_str());
    }

    // Starts a program; its output goes nowhere, `fd` stays open in it.
    pid_t Uruchom(const std::vector<std::string>& argv, int fd = -1)
    {
        const pid_t rodzic = getpid();
        const pid_t p = fork();
        if (p == 0) {
            prctl(PR_SET_PDEATHSIG, SIGTERM);
            if (getppid() != rodzic)
                _exit(1);
            const int nic = open("/dev/null", O_RDWR);
            dup2(nic, 0);
            dup2(nic, 1);
            dup2(nic, 2);
            if (fd >= 0)
                fcntl(fd, F_SETFD, 0);
            std::vector<char*> a;
            for (const std::string& s : argv)
                a.push_back(const_cast<char*>(s.c_str()));
            a.push_back(nullptr);
            execvp(a[0], a.data());
            _exit(127);
        }
        if (p > 0)
            procesy.push_back(p);
        return p;
    }

    // Whether the program started last is still running.
    bool Dziala(pid_t p) const
    {
        int stan = 0;
        return waitpid(p, &stan, WNOHANG) == 0;
    }

    // An X server on a free display; its number, or -1.
    int Xvfb(int ms = 60000)
    {
        int rura[2];
        if (pipe2(rura, O_CLOEXEC) != 0)
            return -1;
        // -noreset: by default the server starts afresh whenever its last
        // client leaves, dropping a connection still being set up then (a
        // window manager starting while a test's xprop polls for it).
        Uruchom({"Xvfb", "-displayfd", std::to_string(rura[1]), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
                 "-noreset"},
                rura[1]);
        close(rura[1]);
        std::string linia;
        pollfd p{rura[0], POLLIN, 0};
        const auto koniec = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (linia.find('\n') == std::string::npos && std::chrono::steady_clock::now() < koniec) {
            if (poll(&p, 1, 200) <= 0)
                continue;
            char c[16];
            const ssize_t n = read(rura[0], c, sizeof c);
            if (n <= 0)
                break;
            linia.append(c, size_t(n));
        }
        close(rura[0]);
        return linia.find('\n') == std::string::npos ? -1 : std::atoi(linia.c_str());
    }

    // An X server for this test's Qt to start on, whatever session the test
    // was started from; false, said on stderr, when there is none.
    bool EkranX()
    {
        const int ekran = Xvfb();
        if (ekran < 0) {
            std::fprintf(stderr, "Xvfb did not start\n");
            return false;
        }
        setenv("DISPLAY", (":" + std::to_string(ekran)).c_str(), 1);
        setenv("QT_QPA_PLATFORM", "xcb", 1);
        unsetenv("WAYLAND_DISPLAY");
        return true;
    }

    // openbox on the X server of EkranX, once it handles requests; false,
    // said on stderr, when it did not start in `ms`. It takes the root window
    // (_NET_SUPPORTING_WM_CHECK) well before that: a window mapped in between
    // can stay unframed for good, its map request read ahead into openbox's
    // own queue, which openbox serves only when more X traffic wakes it.
    // Its start-up command runs once the start-up is over.
    bool Openbox(int ms = 60000)
    {
        char szablon[] = "/tmp/kalmiro-openbox-XXXXXX";
        if (!mkdtemp(szablon)) {
            std::fprintf(stderr, "no folder for openbox\n");
            return false;
        }
        foldery.push_back(szablon);
        const std::string gotowy = foldery.back() + "/gotowy";
        Uruchom({"openbox", "--sm-disable", "--startup", "touch " + gotowy});
        if (!CzekajNa([&gotowy] { return access(gotowy.c_str(), F_OK) == 0; }, ms)) {
            std::fprintf(stderr, "openbox did not start\n");
            return false;
        }
        return true;
    }

    // A headless sway in a new folder of its own (it will not run as root:
    // there it runs as nobody; its sockets stay open to root). Its Wayland
    // socket's full path and its IPC socket (for swaymsg), or empty ones.
    std::pair<std::string, std::string> Sway(int ms = 60000)
    {
        char szablon[] = "/tmp/kalmiro-sway-XXXXXX";
        if (!mkdtemp(szablon))
            return {};
        const std::string folderSway = szablon;
        foldery.push_back(folderSway);
        const std::string konfiguracja = folderSway + "/config";
        if (FILE* f = std::fopen(konfiguracja.c_str(), "w"))
            std::fclose(f);
        std::vector<std::string> sway{"env",
                                      "XDG_RUNTIME_DIR=" + folderSway,
                                      "HOME=" + folderSway,
                                      "WLR_BACKENDS=headless",
                                      "WLR_LIBINPUT_NO_DEVICES=1",
                                      "WLR_RENDERER=pixman"};
        if (geteuid() == 0) {
            if (chown(folderSway.c_str(), 65534, 65534) != 0 || chown(konfiguracja.c_str(), 65534, 65534) != 0)
                return {};
            sway.insert(sway.end(), {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"});
        }
        sway.insert(sway.end(), {"sway", "-c", konfiguracja});
        Uruchom(sway);
        std::string wayland, ipc;
        const auto koniec = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while ((wayland.empty() || ipc.empty()) && std::chrono::steady_clock::now() < koniec) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            if (DIR* d = opendir(folderSway.c_str())) {
                while (dirent* e = readdir(d)) {
                    const std::string n = e->d_name;
                    if (n.rfind("wayland-", 0) == 0 && n.find('.') == std::string::npos)
                        wayland = folderSway + "/" + n;
                    else if (n.rfind("sway-ipc.", 0) == 0)
                        ipc = folderSway + "/" + n;
                }
                closedir(d);
            }
        }
        if (wayland.empty() || ipc.empty())
            return {};
        return {wayland, ipc};
    }

    std::vector<pid_t> procesy;
    std::vector<std::string> foldery;
};
