// SPDX-License-Identifier: GPL-3.0-or-later
// What the synchronisation tests start for themselves before Qt starts: a
// private session bus with gnome-keyring unlocked by a known password (the
// Secret Service the password goes to), CalDAV servers on 127.0.0.1 from
// Debian's packages (Radicale with a throwaway user file, Xandikos), and the
// second client, tests/pomoc/telefon.py (python3-caldav).
#pragma once

#include "serwery_pomoc.h"

#include <algorithm>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>

#include <QDir>
#include <QDirIterator>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>

// A port nobody listens on at this moment.
inline int WolnyPort()
{
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t n = sizeof a;
    int port = -1;
    if (bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
        getsockname(s, reinterpret_cast<sockaddr*>(&a), &n) == 0)
        port = ntohs(a.sin_port);
    close(s);
    return port;
}

inline bool Slucha(int port)
{
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool ok = connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    close(s);
    return ok;
}

// The test's own folder, 0700, before anything starts: its data folder
// (where the keyring keeps its files too) and its runtime folder. Empty when
// it cannot be made.
inline std::string FolderTestuCalDav(const char* nazwa)
{
    std::string szablon = std::string("/tmp/kalmiro-") + nazwa + "-XXXXXX";
    if (!mkdtemp(szablon.data()))
        return {};
    chmod(szablon.c_str(), 0700);
    setenv("XDG_DATA_HOME", (szablon + "/dane").c_str(), 1);
    mkdir((szablon + "/dane").c_str(), 0700);
    setenv("XDG_RUNTIME_DIR", szablon.c_str(), 1);
    unsetenv("XDG_CURRENT_DESKTOP");
    return szablon;
}

struct SerwerCalDav {
    enum Rodzaj { Radicale, Xandikos };
    Rodzaj rodzaj = Radicale;
    pid_t pid = -1;
    int port = 0;
    std::string folder;  // its storage
    bool tls = false;

    QString Adres() const { return QStringLiteral("%1://127.0.0.1:%2/").arg(tls ? "https" : "http").arg(port); }
    // Where the items of the collection at `sciezka` (a URL path) lie on disk.
    QString FolderKolekcji(const QString& sciezka) const
    {
        return QString::fromStdString(folder) + (rodzaj == Radicale ? QStringLiteral("/collection-root") : QString()) +
               sciezka;
    }
    int IleElementow(const QString& sciezka) const
    {
        int n = 0;
        QDirIterator it(FolderKolekcji(sciezka), {QStringLiteral("*.ics")}, QDir::Files);
        while (it.hasNext()) {
            it.next();
            ++n;
        }
        return n;
    }
};

// The user and password of every test server.
inline const char* const Uzytkownik = "ala";
inline const char* const Haslo = "ma kota 2009";

class SerweryCalDavTestu : public Serwery {
public:
    std::string folder;

    explicit SerweryCalDavTestu(const std::string& f) : folder(f) {}

    // A session bus of its own with gnome-keyring on it, unlocked: the
    // environment's DBUS_SESSION_BUS_ADDRESS points there after it.
    bool Sejf()
    {
        const std::string szyna = folder + "/szyna";
        Serwery::Uruchom({"dbus-daemon", "--session", "--nofork", "--nopidfile", "--address=unix:path=" + szyna});
        if (!CzekajNa([&] { return access(szyna.c_str(), F_OK) == 0; }, 30000))
            return false;
        setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + szyna).c_str(), 1);
        int rura[2];
        if (pipe(rura) != 0)
            return false;
        const pid_t rodzic = getpid();
        const pid_t p = fork();
        if (p == 0) {
            prctl(PR_SET_PDEATHSIG, SIGTERM);
            if (getppid() != rodzic)
                _exit(1);
            dup2(rura[0], 0);
            close(rura[1]);
            const int nic = open("/dev/null", O_RDWR);
            dup2(nic, 1);
            dup2(nic, 2);
            execlp("gnome-keyring-daemon", "gnome-keyring-daemon", "--unlock", "--foreground", "--components=secrets",
                   nullptr);
            _exit(127);
        }
        close(rura[0]);
        const char haslo[] = "klucz-testu";
        (void)!write(rura[1], haslo, sizeof haslo - 1);
        close(rura[1]);
        if (p <= 0)
            return false;
        procesy.push_back(p);
        return CzekajNa(
            [] {
                return Wyjscie("dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus "
                               "org.freedesktop.DBus.NameHasOwner string:org.freedesktop.secrets")
                           .find("true") != std::string::npos;
            },
            30000);
    }

    // A server on a free port of 127.0.0.1, its storage in `nazwa` under the
    // test's folder; the same folder and port again bring it back after Zabij.
    SerwerCalDav Uruchom(SerwerCalDav::Rodzaj rodzaj, const std::string& nazwa, int port = 0, bool tls = false)
    {
        SerwerCalDav s;
        s.rodzaj = rodzaj;
        s.port = port > 0 ? port : WolnyPort();
        s.folder = folder + "/" + nazwa;
        s.tls = tls;
        mkdir(s.folder.c_str(), 0700);
        const std::string adres = "127.0.0.1:" + std::to_string(s.port);
        if (rodzaj == SerwerCalDav::Radicale) {
            const std::string uzytkownicy = folder + "/uzytkownicy";
            if (FILE* f = fopen(uzytkownicy.c_str(), "w")) {
                fprintf(f, "%s:%s\n", Uzytkownik, Haslo);
                fclose(f);
            }
            std::vector<std::string> argv = {"/usr/bin/python3",
                                             "-m",
                                             "radicale",
                                             "--config=",
                                             "--storage-filesystem-folder=" + s.folder,
                                             "--server-hosts=" + adres,
                                             "--auth-type=htpasswd",
                                             "--auth-htpasswd-filename=" + uzytkownicy,
                                             "--auth-htpasswd-encryption=plain",
                                             "--rights-type=owner_only"};
            if (tls) {
                argv.push_back("--server-ssl");
                argv.push_back("--server-certificate=" + folder + "/serwer.pem");
                argv.push_back("--server-key=" + folder + "/serwer.key");
            }
            s.pid = Serwery::Uruchom(argv);
        } else {
            s.pid = Serwery::Uruchom({"xandikos", "-d", s.folder, "--defaults", "-l", "127.0.0.1", "-p",
                                      std::to_string(s.port),
                                      "--current-user-principal=/" + std::string(Uzytkownik) + "/"});
        }
        if (!CzekajNa([&] { return Slucha(s.port); }, 60000))
            s.pid = -1;
        return s;
    }

    // A certificate nobody vouches for, for a server with TLS.
    bool Certyfikat()
    {
        return std::system(("openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=127.0.0.1 -keyout '" + folder +
                            "/serwer.key' -out '" + folder + "/serwer.pem' >/dev/null 2>&1")
                               .c_str()) == 0;
    }

    // The server gone at once, as a network that drops. Xandikos is ended
    // with SIGTERM: killed in the middle of a write it can keep the item's
    // file without having committed it to its git store, and then answers
    // 500 for that item for good.
    void Zabij(SerwerCalDav& s)
    {
        kill(s.pid, s.rodzaj == SerwerCalDav::Xandikos ? SIGTERM : SIGKILL);
        int stan = 0;
        waitpid(s.pid, &stan, 0);
        for (auto& p : procesy)
            if (p == s.pid)
                p = -1;
        procesy.erase(std::remove(procesy.begin(), procesy.end(), pid_t(-1)), procesy.end());
        s.pid = -1;
    }
};

// The second client on the calendar at `kalendarz`: its output, one JSON
// object a line for "lista"; empty and a failed test when it fails.
inline QList<QJsonObject> Telefon(const QString& kalendarz, const QStringList& polecenie, bool* udane = nullptr)
{
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"), QStringList{QStringLiteral(KALMIRO_TELEFON), kalendarz,
                                                            QString::fromLatin1(Uzytkownik), QString::fromUtf8(Haslo)} +
                                                    polecenie);
    const bool ok = p.waitForFinished(120000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    if (udane)
        *udane = ok;
    if (!ok)
        qWarning("telefon.py %s: %s", qPrintable(polecenie.join(' ')), p.readAllStandardError().constData());
    QList<QJsonObject> wynik;
    for (const QByteArray& linia : p.readAllStandardOutput().split('\n'))
        if (!linia.trimmed().isEmpty())
            wynik << QJsonDocument::fromJson(linia).object();
    return wynik;
}
