// SPDX-License-Identifier: GPL-3.0-or-later
// The hand-over of a second start to the running copy: a local socket in the user's runtime folder.
#include "JednaKopia.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QObject>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QTimer>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#endif

namespace {

// What a second start says, then its token: one short line.
constexpr char Wezwanie[] = "pokaz";
constexpr int NajdluzszaLinia = 1024;

// A token is printable ASCII; anything else is not passed on.
QString Zeton(const QByteArray& b)
{
    for (char c : b)
        if (c < 0x21 || c > 0x7e)
            return {};
    return QString::fromLatin1(b);
}

}  // namespace

QString GniazdoKopii(const std::string& plikDanych)
{
    // The lock file exists for both copies, so its real path names the
    // data file the same way whichever path each was given.
    const QString blokada = QString::fromStdString(plikDanych) + QStringLiteral(".lock");
    QString klucz = QFileInfo(blokada).canonicalFilePath();
    if (klucz.isEmpty())
        klucz = QFileInfo(blokada).absoluteFilePath();
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        return {};
    const QByteArray skrot = QCryptographicHash::hash(QFile::encodeName(klucz), QCryptographicHash::Sha256).toHex();
    return folder + QStringLiteral("/kalmiro-") + QString::fromLatin1(skrot.left(24));
}

#ifdef Q_OS_UNIX

namespace {

bool Adres(const QString& sciezka, sockaddr_un& a)
{
    const QByteArray n = QFile::encodeName(sciezka);
    if (n.isEmpty() || size_t(n.size()) >= sizeof a.sun_path)
        return false;
    std::memset(&a, 0, sizeof a);
    a.sun_family = AF_UNIX;
    std::memcpy(a.sun_path, n.constData(), size_t(n.size()));
    return true;
}

// One caller: its line is read without blocking, for a short while at most.
class Rozmowa : public QObject {
public:
    Rozmowa(int fd, std::function<void(const QString&)> naWezwanie, QObject* rodzic)
        : QObject(rodzic), fd_(fd), naWezwanie_(std::move(naWezwanie)), czytaj_(fd, QSocketNotifier::Read, this)
    {
        connect(&czytaj_, &QSocketNotifier::activated, this, &Rozmowa::Czytaj);
        QTimer::singleShot(5000, this, [this] { Koniec(); });
    }
    ~Rozmowa() override { ::close(fd_); }

private:
    void Czytaj()
    {
        char b[256];
        const ssize_t n = ::recv(fd_, b, sizeof b, MSG_DONTWAIT);
        if (n < 0 && (errno == EAGAIN || errno == EINTR))
            return;
        if (n > 0)
            linia_.append(b, int(n));
        const int koniec = int(linia_.indexOf('\n'));
        if (n > 0 && koniec < 0 && linia_.size() <= NajdluzszaLinia)
            return;
        const QList<QByteArray> czesci = linia_.left(koniec < 0 ? linia_.size() : koniec).split(' ');
        if (koniec >= 0 && czesci.value(0) == Wezwanie && naWezwanie_)
            naWezwanie_(Zeton(czesci.value(1)));
        Koniec();
    }
    void Koniec()
    {
        czytaj_.setEnabled(false);
        deleteLater();
    }

    int fd_;
    std::function<void(const QString&)> naWezwanie_;
    QSocketNotifier czytaj_;
    QByteArray linia_;
};

}  // namespace

bool NasluchujDrugiejKopii(const std::string& plikDanych, std::function<void(const QString& zeton)> naWezwanie)
{
    sockaddr_un a;
    const QString sciezka = GniazdoKopii(plikDanych);
    if (!QCoreApplication::instance() || !Adres(sciezka, a))
        return false;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return false;
    // This copy holds the lock: a socket left there is a dead copy's.
    ::unlink(a.sun_path);
    // Made the owner's alone from the start.
    const mode_t maska = ::umask(077);
    const bool dobrze = ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    ::umask(maska);
    if (!dobrze || ::listen(fd, 8) != 0) {
        ::close(fd);
        return false;
    }
    auto* nasluch = new QSocketNotifier(fd, QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(nasluch, &QSocketNotifier::activated, nasluch, [fd, nasluch, naWezwanie] {
        const int k = ::accept4(fd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (k < 0)
            return;
        // Another user may never call, whatever the folder's rights.
        ucred kto{};
        socklen_t n = sizeof kto;
        if (::getsockopt(k, SOL_SOCKET, SO_PEERCRED, &kto, &n) != 0 || kto.uid != ::getuid()) {
            ::close(k);
            return;
        }
        new Rozmowa(k, naWezwanie, nasluch);
    });
    return true;
}

bool WezwijDzialajacaKopie(const std::string& plikDanych)
{
    sockaddr_un a;
    if (!Adres(GniazdoKopii(plikDanych), a))
        return false;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    // A copy that hangs does not hold this one up for long.
    timeval czas{2, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &czas, sizeof czas);
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &czas, sizeof czas);
    bool dobrze = ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    if (dobrze) {
        // The desktop's token for this start (Wayland, then X11's startup id).
        QByteArray zeton = qgetenv("XDG_ACTIVATION_TOKEN");
        if (zeton.isEmpty())
            zeton = qgetenv("DESKTOP_STARTUP_ID");
        if (Zeton(zeton).isEmpty() || zeton.size() > NajdluzszaLinia - 16)
            zeton.clear();
        const QByteArray linia = QByteArray(Wezwanie) + ' ' + zeton + '\n';
        dobrze = ::send(fd, linia.constData(), size_t(linia.size()), MSG_NOSIGNAL) == linia.size();
        // Until the running copy has read it and let go.
        char c;
        if (dobrze)
            while (::recv(fd, &c, 1, 0) > 0) {}
    }
    ::close(fd);
    return dobrze;
}

#else

bool NasluchujDrugiejKopii(const std::string&, std::function<void(const QString&)>)
{
    return false;
}

bool WezwijDzialajacaKopie(const std::string&)
{
    return false;
}

#endif
