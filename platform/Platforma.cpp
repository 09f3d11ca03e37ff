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
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QLibraryInfo>
#include <QLocale>
#include <QLockFile>
#include <QMargins>
#include <QPainter>
#include <QStandardPaths>
#include <QSystemTrayIcon>
#include <QTranslator>
#include <QUrl>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cmath>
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

namespace {

class TRozroznionyTytul : public QObject {
public:
    TRozroznionyTytul(QWidget* okno, int numer) : QObject(okno), okno_(okno), numer_(numer) { Ustaw(); }

protected:
    bool eventFilter(QObject* obj, QEvent* event) override
    {
        if (obj == okno_ && (event->type() == QEvent::WinIdChange || event->type() == QEvent::WindowTitleChange))
            Ustaw();
        return false;
    }

private:
    // Qt gives the window its plain title again as it shows it; the marks
    // follow every change.
    void Ustaw()
    {
        QWindow* w = okno_->windowHandle();
        if (!w)
            return;
        if (w != okno_nasze_) {
            okno_nasze_ = w;
            connect(w, &QWindow::windowTitleChanged, this, [this] { Ustaw(); });
        }
        const QString tytul = okno_->windowTitle() + QString(numer_, QChar(0x2800));
        if (w->title() != tytul)
            w->setTitle(tytul);
    }

    QWidget* okno_;
    QWindow* okno_nasze_ = nullptr;
    int numer_;
};

}  // namespace

void RozroznijTytul(QWidget* okno, int numer)
{
    okno->installEventFilter(new TRozroznionyTytul(okno, numer));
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

quint32 Czytaj32(const QByteArray& d, qsizetype i)
{
    return quint32(quint8(d[i])) << 24 | quint32(quint8(d[i + 1])) << 16 | quint32(quint8(d[i + 2])) << 8 |
           quint32(quint8(d[i + 3]));
}

}  // namespace

QStringList PlikiTahomy = {QStringLiteral("wine/fonts/tahoma.ttf")};

QByteArray MiaryWindowsa(QByteArray czcionka)
{
    // The table directory: 12 bytes, then 16 per table (tag, checksum,
    // offset, length). FreeType checks no checksum.
    if (czcionka.size() < 12)
        return czcionka;
    const qsizetype tabel = qsizetype(quint8(czcionka[4])) << 8 | quint8(czcionka[5]);
    for (qsizetype t = 0; t < tabel && 12 + 16 * (t + 1) <= czcionka.size(); ++t) {
        const qsizetype wpis = 12 + 16 * t;
        const QByteArray znacznik = czcionka.mid(wpis, 4);
        const qsizetype poczatek = qsizetype(Czytaj32(czcionka, wpis + 8));
        if (znacznik == "OS/2" && poczatek + 64 <= czcionka.size()) {
            // fsSelection bit 7, USE_TYPO_METRICS: the short typographic
            // ascent instead of the Windows one, which holds the accents.
            czcionka[poczatek + 63] = char(quint8(czcionka[poczatek + 63]) & ~0x80u);
        } else if (znacznik == "EBLC" || znacznik == "EBDT" || znacznik == "EBSC") {
            // The bitmap strikes carry short metrics of their own for the
            // small sizes; the outlines are what is drawn anyway.
            czcionka[wpis] = 'x';
        }
    }
    return czcionka;
}

namespace {

// How far, in pixels, the letters of a font reach above its ascent and below
// its descent as they are drawn (accents of capitals, descenders, hinting and
// synthetic bold), once per font and pixel ratio. At one pixel per point the
// glyphs' own boxes tell it (rounded outwards); on a screen with more, where
// Qt draws them scaled and unhinted, the letters are drawn and looked at.
QMargins WystajaceLitery(QFont f, qreal dpr)
{
    // Lines drawn under or through the text stay inside the letters' reach.
    f.setUnderline(false);
    f.setStrikeOut(false);
    static QHash<QString, QMargins> znane;
    const QString klucz = f.key() + QLatin1Char('@') + QString::number(dpr);
    if (const auto it = znane.constFind(klucz); it != znane.cend())
        return *it;
    // The letters that reach highest and lowest in common faces.
    static const QString probka =
        QString::fromUtf8("\xc4\x86\xc5\x83\xc5\x9a\xc5\xb9\xc3\x85\xc3\x89gjpy\xc4\x85\xc4\x99|");
    const QFontMetrics m(f);
    double gora = 0, dol = 0;
    if (dpr == 1.0) {
        for (const QChar c : probka) {
            const QRect r = m.tightBoundingRect(QString(c));
            gora = std::max(gora, double(-r.top()));
            dol = std::max(dol, double(r.bottom() + 1));
        }
    } else {
        const int linia = 2 * m.height();
        QImage obraz(QSize(3 * m.height(), 4 * m.height()) * dpr, QImage::Format_Grayscale8);
        obraz.setDevicePixelRatio(dpr);
        obraz.fill(Qt::white);
        {
            QPainter p(&obraz);
            p.setFont(f);
            p.setPen(Qt::black);
            for (const QChar c : probka)
                p.drawText(QPoint(m.height() / 2, linia), QString(c));
        }
        for (int y = 0; y < obraz.height(); ++y) {
            const uchar* w = obraz.constScanLine(y);
            if (std::any_of(w, w + obraz.width(), [](uchar c) { return c < 0xff; })) {
                gora = std::max(gora, linia * dpr - y);
                dol = std::max(dol, y + 1 - linia * dpr);
            }
        }
    }
    // In the label's own pixels, rounded up.
    const auto naZewnatrz = [dpr](double px) { return std::max(0, int(std::ceil(px / dpr - 0.001))); };
    const QMargins wystaja(0, naZewnatrz(gora - m.ascent() * dpr), 0, naZewnatrz(dol - m.descent() * dpr));
    znane.insert(klucz, wystaja);
    return wystaja;
}

// Gives every label, at least, the room its letters take beyond the font's
// ascent and descent, so none is cut at the label's edge, whatever the font.
class ZapasNaLitery : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* obj, QEvent* event) override
    {
        if ((event->type() == QEvent::Polish || event->type() == QEvent::FontChange) && obj->isWidgetType())
            if (auto* l = qobject_cast<QLabel*>(obj)) {
                // A frame's width is part of the margins.
                const QMargins w = WystajaceLitery(l->font(), l->devicePixelRatioF()) +
                                   QMargins(0, l->frameWidth(), 0, l->frameWidth());
                const QMargins m = l->contentsMargins();
                if (m.top() < w.top() || m.bottom() < w.bottom())
                    l->setContentsMargins(m.left(), std::max(m.top(), w.top()), m.right(),
                                          std::max(m.bottom(), w.bottom()));
            }
        return false;
    }
};

}  // namespace

double SkalaCzcionki()
{
    return skala;
}

namespace {

QString SciezkaCzcionki(const QString& w)
{
    return QDir::isAbsolutePath(w) ? w : QStandardPaths::locate(QStandardPaths::GenericDataLocation, w);
}

}  // namespace

QString PlikTahomy()
{
    for (const QString& w : std::as_const(PlikiTahomy))
        if (const QString p = SciezkaCzcionki(w); QFileInfo::exists(p))
            return p;
    return {};
}

void UstawCzcionke(QApplication& aplikacja)
{
    // Wine's bold Tahoma has the bold widths but the regular strokes, so bold
    // text looked merely spaced out; Qt emboldens the regular face instead.
    // Its regular face is loaded with the metrics Windows lays it out with:
    // as the file declares them, a label sized to its text cuts the accents
    // off Ś, Ć, Ż, Ń, Ó.
    static QList<int> zaladowane;
    for (int id : std::as_const(zaladowane))
        QFontDatabase::removeApplicationFont(id);
    zaladowane.clear();
    for (const QString& w : std::as_const(PlikiTahomy)) {
        QFile plik(SciezkaCzcionki(w));
        const int id = plik.open(QIODevice::ReadOnly)
                           ? QFontDatabase::addApplicationFontFromData(MiaryWindowsa(plik.readAll()))
                           : -1;
        if (id >= 0)
            zaladowane.append(id);
    }
    bool jest = !zaladowane.isEmpty();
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
    static ZapasNaLitery* zapas = nullptr;
    if (!zapas) {
        zapas = new ZapasNaLitery(&aplikacja);
        aplikacja.installEventFilter(zapas);
    }
}

void OtworzAdres(const QString& adres)
{
    QDesktopServices::openUrl(QUrl(adres));
}
