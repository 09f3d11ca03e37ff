// SPDX-License-Identifier: GPL-3.0-or-later
// What the program needs of the system: folders, regional formats, the lock, the tray, the window system.
#include "Platforma.h"

#include "Dialogi.h"
#include "EngineUnit.h"
#include "FolderDanych.h"
#include "UstawieniaBudowy.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QLockFile>
#include <QStandardPaths>
#include <QSystemTrayIcon>
#include <QTranslator>
#include <QUrl>
#include <QWidget>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif
#ifdef KALMIRO_XCB
#include <QtGui/qguiapplication_platform.h>
#include <cstdlib>
#include <xcb/xcb.h>
#endif
#ifdef Q_OS_LINUX
#include <pthread.h>
#include <sched.h>
#endif
#ifdef Q_OS_WIN
#include <windows.h>
#endif

std::string PodajFolderSpecjalny(int)
{
    // Only the per-user data folder is ever asked for: XDG data home here.
    QString f = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    while (f.size() > 1 && f.endsWith(QLatin1Char('/')))
        f.chop(1);
    return f.toStdString();
}

std::string FolderProgramuSystemu()
{
    QString plik;
#if defined(Q_OS_WIN)
    std::wstring bufor(32768, L'\0');
    const DWORD n = GetModuleFileNameW(nullptr, bufor.data(), DWORD(bufor.size()));
    if (n > 0 && n < bufor.size())
        plik = QString::fromWCharArray(bufor.data(), int(n));
#elif defined(Q_OS_LINUX)
    plik = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
#endif
    if (plik.isEmpty() && QCoreApplication::instance())
        return QCoreApplication::applicationDirPath().toStdString();
    return plik.isEmpty() ? std::string() : QFileInfo(plik).absolutePath().toStdString();
}

Blokada ZablokujInstancje(const std::string& plikDanych, QString* kto)
{
    static std::string zablokowany;
    if (!zablokowany.empty() && zablokowany == plikDanych)
        return Blokada::Wzieta;
    const QString plik = QString::fromStdString(plikDanych) + QStringLiteral(".lock");
#ifdef Q_OS_UNIX
    // The kernel lets go of the lock when its holder ends, however it ends,
    // so a killed copy never keeps the next one out. Held until the end.
    const QByteArray nazwa = QFile::encodeName(plik);
    int fd = ::open(nazwa.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    // Another user's copy of a shared data file: reading is enough to lock.
    if (fd < 0 && errno == EACCES)
        fd = ::open(nazwa.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return Blokada::Niemozliwa;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const bool zajete = errno == EWOULDBLOCK;
        // Another user's process is no copy of ours: it must not pass for one.
        const QString obcy = zajete ? ObcyTrzymajacyBlokade(fd) : QString();
        ::close(fd);
        if (!obcy.isEmpty()) {
            if (kto)
                *kto = obcy;
            return Blokada::Obca;
        }
        return zajete ? Blokada::Zajeta : Blokada::Niemozliwa;
    }
#else
    (void)kto;
    // Held until the process ends; a copy that was killed leaves its file
    // behind, and since its process is gone the next start takes it over.
    static std::unique_ptr<QLockFile> blokada;
    auto b = std::make_unique<QLockFile>(plik);
    // Stale only when its holder is gone, never by age.
    b->setStaleLockTime(0);
    if (!b->tryLock(0))
        return b->error() == QLockFile::LockFailedError ? Blokada::Zajeta : Blokada::Niemozliwa;
    blokada = std::move(b);
#endif
    zablokowany = plikDanych;
    return Blokada::Wzieta;
}

bool StartBezBlokady(const std::string& plikDanych)
{
    return Dialogi::Pytanie(nullptr, QStringLiteral("Nie można zablokować pliku danych:\n%1\n\n"
                                                    "Druga kopia programu nie zostanie zatrzymana, a dwie "
                                                    "kopie zapisujące ten sam plik zastępują nawzajem swoje "
                                                    "zmiany. Uruchomić program mimo to?")
                                         .arg(QString::fromStdString(plikDanych)));
}

bool UtworzFolderPrywatny(const QString& folder)
{
    const QString pelny = QDir::cleanPath(QDir(folder).absolutePath());
    if (QFileInfo(pelny).isDir())
        return true;
    // Each missing level is made 0700 at once rather than narrowed afterwards.
    const QString wyzej = QFileInfo(pelny).absolutePath();
    if (wyzej != pelny && !UtworzFolderPrywatny(wyzej))
        return false;
    return QDir().mkdir(pelny, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner) ||
           QFileInfo(pelny).isDir();
}

bool KopiujPrywatnie(const QString& zrodlo, const QString& cel, QFileDevice::Permissions prawa)
{
    QFile z(zrodlo);
    if (!z.open(QIODevice::ReadOnly))
        return false;
    QFile c(cel);
    // NewOnly: an existing file is never touched; the permissions come with
    // the file, so it is never open to others, not even while empty.
    if (!c.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        return false;
    bool dobrze = true;
    char bufor[1 << 16];
    qint64 n;
    while (dobrze && (n = z.read(bufor, sizeof bufor)) > 0)
        dobrze = c.write(bufor, n) == n;
    dobrze = dobrze && n == 0 && c.flush();
    if (dobrze && prawa != (QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        dobrze = c.setPermissions(prawa);
    c.close();
    if (!dobrze || c.error() != QFileDevice::NoError) {
        c.remove();
        return false;
    }
    return true;
}

bool StartUkryty(int argc, char* argv[])
{
    return argc > 1 && argv[1] && std::strcmp(argv[1], "h") == 0;
}

int ZasobnikWymuszony = -1;

bool ZasobnikDostepny()
{
    if (ZasobnikWymuszony >= 0)
        return ZasobnikWymuszony != 0;
    return QSystemTrayIcon::isSystemTrayAvailable();
}

bool OknaNadInnymi()
{
    return !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

void UwagaOkna(QWidget* okno, bool potrzebna)
{
    if (!okno)
        return;
    // _NET_WM_STATE_DEMANDS_ATTENTION on X11, taken back by Qt on activation.
    if (potrzebna)
        QApplication::alert(okno);
#ifdef KALMIRO_XCB
    // The ICCCM urgency hint, which the client sets and clears itself.
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    if (QGuiApplication::platformName() != QLatin1String("xcb") || !x11 || !x11->connection())
        return;
    xcb_connection_t* c = x11->connection();
    const auto w = static_cast<xcb_window_t>(okno->winId());
    constexpr std::uint32_t Pilne = 1u << 8;
    std::uint32_t wskazowki[9] = {};
    const auto pytanie = xcb_get_property(c, 0, w, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, 0, 9);
    if (xcb_get_property_reply_t* r = xcb_get_property_reply(c, pytanie, nullptr)) {
        const int n = std::min(xcb_get_property_value_length(r), int(sizeof wskazowki));
        if (n > 0)
            std::memcpy(wskazowki, xcb_get_property_value(r), size_t(n));
        std::free(r);
    }
    if (((wskazowki[0] & Pilne) != 0) == potrzebna)
        return;
    wskazowki[0] = potrzebna ? wskazowki[0] | Pilne : wskazowki[0] & ~Pilne;
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, 32, 9, wskazowki);
    xcb_flush(c);
#endif
}

void WatekBezczynny()
{
#if defined(Q_OS_LINUX)
    sched_param p{};
    pthread_setschedparam(pthread_self(), SCHED_IDLE, &p);
#endif
    // Not on Windows: a file another thread still has open cannot be
    // replaced there, and a starved reader would keep the data file from
    // being saved.
}

void UstawFormatyRegionalne()
{
    Formaty = FormatyLokalizacji(QLocale::system());
}

FormatyRegionalne FormatyLokalizacji(const QLocale& l)
{
    // Names left empty keep the fixed Polish ones.
    std::array<std::string, 12> miesiace;
    if (l.language() != QLocale::C)
        for (int i = 1; i <= 12; ++i)
            miesiace[i - 1] = l.monthName(i, QLocale::LongFormat).toStdString();
    return DostosujFormaty(l.dateFormat(QLocale::ShortFormat).toStdString(),
                           l.timeFormat(QLocale::LongFormat).toStdString(), miesiace);
}

void PrzygotujAplikacje(QApplication& aplikacja)
{
    // The title "Kalmiro 2.0" is carried by the windows and the tray icon:
    // a display name would be appended to every window's caption here.
    QApplication::setApplicationName(QStringLiteral("Kalmiro"));
    // Wayland compositors match the windows to the menu entry, and so to
    // the icon, by this name.
    const QString id = IdPiaskownicy();
    QGuiApplication::setDesktopFileName(id.isEmpty() ? QString::fromUtf8(UstawieniaBudowy::IdAplikacji) : id);
    QApplication::setQuitOnLastWindowClosed(false);
    ZaladujTlumaczenia(aplikacja);
    UstawCzcionke(aplikacja);
}

QString PlikPiaskownicy = QStringLiteral("/.flatpak-info");

QString IdPiaskownicy()
{
    // An INI file: the ID is "name" of the group [Application].
    QFile plik(PlikPiaskownicy);
    if (!plik.open(QIODevice::ReadOnly | QIODevice::Text))
        return QString();
    bool wGrupie = false;
    while (!plik.atEnd()) {
        const QString wiersz = QString::fromUtf8(plik.readLine()).trimmed();
        if (wiersz.startsWith('['))
            wGrupie = wiersz == QStringLiteral("[Application]");
        else if (wGrupie && wiersz.startsWith(QStringLiteral("name=")))
            return wiersz.mid(5).trimmed();
    }
    return QString();
}

void ZaladujTlumaczenia(QApplication& aplikacja)
{
    // The interface is Polish whatever the user's locale.
    auto* t = new QTranslator(&aplikacja);
    if (t->load(QStringLiteral("qtbase_pl"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        aplikacja.installTranslator(t);
    else
        delete t;
}

namespace {
double skala = 1.0;
// A sample of the program's texts and its width in pixels in Tahoma 8 pt at 96 dpi.
const char* const Probka = "Zarz\xc4\x85"
                           "dzanie zadaniami: Wszystkie przysz\xc5\x82"
                           "e zadania, Archiwum";
constexpr double SzerokoscProbkiTahoma = 301.36;
}  // namespace

double SkalaCzcionki()
{
    return skala;
}

QString PlikTahomy()
{
    // fontconfig does not list Wine's fonts (package fonts-wine), so they
    // are looked for in the data folders, where a sandbox has its own.
    return QStandardPaths::locate(QStandardPaths::GenericDataLocation, QStringLiteral("wine/fonts/tahoma.ttf"));
}

void UstawCzcionke(QApplication& aplikacja)
{
    // Wine's bold Tahoma has the bold widths but the regular strokes, so bold
    // text looked merely spaced out; Qt emboldens the regular face instead.
    bool jest = false;
    if (const QString p = PlikTahomy(); !p.isEmpty())
        jest = QFontDatabase::addApplicationFont(p) >= 0;
    // Asking for an installed one first lists every font of the system.
    jest = jest || QFontDatabase::hasFamily(QStringLiteral("Tahoma"));
    QFont f = jest ? QFont(QStringLiteral("Tahoma")) : QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    f.setPointSizeF(8);
    skala = 1.0;
    if (!jest) {
        // A wider face is made smaller until the sample is as wide as in Tahoma.
        const double szerokosc = QFontMetricsF(f).horizontalAdvance(QString::fromUtf8(Probka));
        const double dpi = QFontMetricsF(f).fontDpi();
        if (szerokosc > 0 && dpi > 0)
            skala = std::min(1.0, SzerokoscProbkiTahoma * dpi / 96.0 / szerokosc);
        f.setPointSizeF(8 * skala);
    }
    aplikacja.setFont(f);
}

void OtworzAdres(const QString& adres)
{
    QDesktopServices::openUrl(QUrl(adres));
}
