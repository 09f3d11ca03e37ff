// SPDX-License-Identifier: GPL-3.0-or-later
// The calendar synchronisation: settings, state, the network thread and the passes.
#include "Synchronizacja.h"

#include "EngineUnit.h"
#include "Moduly.h"
#include "PlikPrywatny.h"
#include "ZmianyZZewnatrz.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QPointer>
#include <QRegularExpression>
#include <QThread>
#include <QTimer>
#include <QUuid>

#include <memory>
#include <set>

namespace Synchronizacja {

// Gap between the periodic full passes, five minutes. The timer is started only once the password
// has been read, in Start, so a change made later takes effect at the next start.
int MsMiedzyPrzebiegami = 5 * 60 * 1000;
// Wait before the first retry after a failure. Blad doubles it each time up to ten times this
// value: 30, 60, 120, 240 and then 300 seconds.
int MsPierwszejPonowy = 30 * 1000;
// Each save restarts this wait, so a burst of saves ends in one upload-only pass, 1.5 seconds
// after the last of them.
int MsPoZapisie = 1500;
// The longest Zatrzymaj blocks its caller while the network thread finishes. A thread that takes
// longer is left to delete itself.
int MsNaKoniecWatku = 10000;
// Copied when a network thread is started and passed to its new client, so setting it later does
// not touch a client already running.
bool BezTokenow = false;

namespace {

// Filled by Modul(). It is loaded on the calling thread before a worker is started, so the workers
// only read the pointer.
ModulKalendarza* modul = nullptr;

// Worked out from PlikDanych on each call, so the settings and state files follow when another
// data file is opened.
QString Folder()
{
    return QFileInfo(QString::fromStdString(PlikDanych)).absolutePath();
}

// A short write makes the callback return false to ZapiszPlik. ZapiszStan catches an exception
// from here; ZapiszUstawienia lets it through to its caller.
void ZapiszBajty(const QString& plik, const QByteArray& bajty)
{
    ZapiszPlik(plik.toStdString(), [&](std::FILE* f) {
        return std::fwrite(bajty.constData(), 1, size_t(bajty.size()), f) == size_t(bajty.size());
    });
}

// Each CR and each LF becomes one space, so "a\r\nb" gives two spaces. The settings file has one
// entry per line, and a line break inside a value would start a false entry there.
QString JednaLinia(QString s)
{
    s.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    return s;
}

// ---------------------------------------------------------------------------
// The state kept between passes, in a file of its own beside the data file.

constexpr quint32 ZnakStanu = 0x4b53594e;  // "KSYN"
// OdczytStanu accepts exactly this number. Raise it with any change to the order or type of the
// fields below, or an old file would be read with its fields shifted.
constexpr quint32 WersjaStanu = 1;

// Copies by length and not up to a zero byte, with no change of encoding; S is the exact reverse.
QByteArray B(const std::string& s)
{
    return QByteArray(s.data(), qsizetype(s.size()));
}

std::string S(const QByteArray& b)
{
    return std::string(b.constData(), size_t(b.size()));
}

// The stream carries no field names: the order here must stay the same as in Czytaj for the same
// type.
void Pisz(QDataStream& d, const Zadanie& z)
{
    d << B(z.Temat) << z.Czas << B(z.Tresc) << B(z.Okresowosc) << z.Pokazane << B(z.Uid);
}

// Does not check the stream itself. On a short file the remaining fields come out empty or zero,
// and OdczytStanu throws the whole result away.
void Czytaj(QDataStream& d, Zadanie& z)
{
    QByteArray t, tr, o, u;
    d >> t >> z.Czas >> tr >> o >> z.Pokazane >> u;
    z.Temat = S(t);
    z.Tresc = S(tr);
    z.Okresowosc = S(o);
    z.Uid = S(u);
}

// Lists go out as a count followed by their items, and dates as six numbers without the
// milliseconds, which Czytaj sets back to 0.
void Pisz(QDataStream& d, const ElementKalendarza& e)
{
    const auto czas = [&](const CzesciDaty& c) {
        d << qint32(c.rok) << qint32(c.miesiac) << qint32(c.dzien) << qint32(c.godzina) << qint32(c.minuta)
          << qint32(c.sekunda);
    };
    d << qint8(e.rodzaj) << B(e.uid) << B(e.temat) << B(e.tresc) << e.maTermin;
    czas(e.termin);
    d << e.pokazane << qint8(e.powtarzanie.czestosc) << qint32(e.powtarzanie.co) << B(e.powtarzanie.dni)
      << qint32(e.powtarzanie.dniMiesiaca.size());
    for (int x : e.powtarzanie.dniMiesiaca)
        d << qint32(x);
    d << qint32(e.powtarzanie.pozycje.size());
    for (int x : e.powtarzanie.pozycje)
        d << qint32(x);
    d << e.powtarzanie.reszta << B(e.regulaWlasna) << e.maZmiane;
    czas(e.zmieniono);
}

void Czytaj(QDataStream& d, ElementKalendarza& e)
{
    const auto czas = [&](CzesciDaty& c) {
        qint32 r, m, dz, g, mi, s;
        d >> r >> m >> dz >> g >> mi >> s;
        c = CzesciDaty{r, m, dz, g, mi, s, 0};
    };
    qint8 rodzaj, czestosc;
    qint32 co, n;
    QByteArray uid, temat, tresc, dni, wlasna;
    d >> rodzaj >> uid >> temat >> tresc >> e.maTermin;
    czas(e.termin);
    d >> e.pokazane >> czestosc >> co >> dni >> n;
    e.rodzaj = ElementKalendarza::Rodzaj(rodzaj);
    e.uid = S(uid);
    e.temat = S(temat);
    e.tresc = S(tresc);
    e.powtarzanie.czestosc = Powtarzanie::Czestosc(czestosc);
    e.powtarzanie.co = co;
    e.powtarzanie.dni = S(dni);
    // The status test stops a damaged count, say two billion, at the first failed read. A negative
    // count runs no rounds at all.
    for (qint32 i = 0; i < n && d.status() == QDataStream::Ok; ++i) {
        qint32 x;
        d >> x;
        e.powtarzanie.dniMiesiaca.push_back(x);
    }
    d >> n;
    for (qint32 i = 0; i < n && d.status() == QDataStream::Ok; ++i) {
        qint32 x;
        d >> x;
        e.powtarzanie.pozycje.push_back(x);
    }
    d >> e.powtarzanie.reszta >> wlasna >> e.maZmiane;
    e.regulaWlasna = S(wlasna);
    czas(e.zmieniono);
}

// The layout is the header, the tasks, the notes, the overdue server changes and then the two
// address sets, each list led by its count. OdczytStanu reads in the same order.
QByteArray ZapisStanu(const StanSynchronizacji& s)
{
    QByteArray b;
    QDataStream d(&b, QIODevice::WriteOnly);
    // Pins the encoding, so a newer Qt library still writes bytes that the reader, set to the same
    // version, understands.
    d.setVersion(QDataStream::Qt_6_4);
    d << ZnakStanu << WersjaStanu << B(s.kalendarz) << B(s.token) << s.pobrany << qint32(s.zadania.size());
    for (const auto& [uid, w] : s.zadania) {
        d << B(uid) << qint8(w.stan) << B(w.href) << B(w.etag) << B(w.ics) << w.zmianaTutaj;
        Pisz(d, w.zadanie);
    }
    d << qint32(s.notatki.size());
    for (const auto& [uid, w] : s.notatki)
        d << B(uid) << B(w.href) << B(w.etag) << B(w.ics) << B(w.tekst);
    d << qint32(s.zalegle.size());
    for (const ZmianaNaSerwerze& z : s.zalegle) {
        d << B(z.href) << B(z.etag) << B(z.ics) << z.usunieta;
        Pisz(d, z.element);
    }
    // The sets have nothing in the file to tell them apart but their order, so the reader must go
    // through them in this same order.
    for (const std::set<std::string>* zbior : {&s.doPobrania, &s.zapisanePoTokenie}) {
        d << qint32(zbior->size());
        for (const std::string& h : *zbior)
            d << B(h);
    }
    return b;
}

// An unreadable state is no state: the next pass starts over, matching the
// tasks here to the server's by their content.
StanSynchronizacji OdczytStanu(const QByteArray& b)
{
    StanSynchronizacji s;
    QDataStream d(b);
    d.setVersion(QDataStream::Qt_6_4);
    quint32 znak = 0, wersja = 0;
    d >> znak >> wersja;
    // Checked before anything else is read: the counts of a foreign file or of another layout
    // would mean nothing.
    if (znak != ZnakStanu || wersja != WersjaStanu)
        return {};
    QByteArray kal, token;
    qint32 n = 0;
    d >> kal >> token >> s.pobrany >> n;
    s.kalendarz = S(kal);
    s.token = S(token);
    for (qint32 i = 0; i < n && d.status() == QDataStream::Ok; ++i) {
        QByteArray uid, href, etag, ics;
        qint8 stan;
        WpisZadania w;
        d >> uid >> stan >> href >> etag >> ics >> w.zmianaTutaj;
        Czytaj(d, w.zadanie);
        w.stan = WpisZadania::Stan(stan);
        w.href = S(href);
        w.etag = S(etag);
        w.ics = S(ics);
        s.zadania.emplace(S(uid), std::move(w));
    }
    d >> n;
    for (qint32 i = 0; i < n && d.status() == QDataStream::Ok; ++i) {
        QByteArray uid, href, etag, ics, tekst;
        d >> uid >> href >> etag >> ics >> tekst;
        s.notatki.emplace(S(uid), WpisNotatki{S(href), S(etag), S(ics), S(tekst)});
    }
    d >> n;
    for (qint32 i = 0; i < n && d.status() == QDataStream::Ok; ++i) {
        QByteArray href, etag, ics;
        ZmianaNaSerwerze z;
        d >> href >> etag >> ics >> z.usunieta;
        Czytaj(d, z.element);
        z.href = S(href);
        z.etag = S(etag);
        z.ics = S(ics);
        s.zalegle.push_back(std::move(z));
    }
    for (std::set<std::string>* zbior : {&s.doPobrania, &s.zapisanePoTokenie}) {
        d >> n;
        for (qint32 i = 0; i < n && d.status() == QDataStream::Ok; ++i) {
            QByteArray h;
            d >> h;
            zbior->insert(S(h));
        }
    }
    // One check at the end is enough, because a QDataStream keeps its first error until it is
    // reset. A half-read state is dropped whole, as missing entries would look like tasks the
    // server never had.
    if (d.status() != QDataStream::Ok)
        return {};
    return s;
}

// Both parts are padded to two digits, so five past nine gives "09:05".
QString Godzina()
{
    const CzesciDaty c = Rozloz(Teraz());
    return QStringLiteral("%1:%2").arg(c.godzina, 2, 10, QLatin1Char('0')).arg(c.minuta, 2, 10, QLatin1Char('0'));
}

// A new item's address in the collection: its UID where that makes a plain
// file name, a fresh one otherwise.
QString NowyAdres(const QUrl& kalendarz, const std::string& uid)
{
    // A UID of letters, digits, dots, underscores and hyphens, up to 100 characters, can go into a
    // path without escaping. One with "@" or "/" gets a random name instead; the UID inside the
    // item is not changed by this.
    static const QRegularExpression prosta(QStringLiteral("^[A-Za-z0-9._-]{1,100}$"));
    QString nazwa = QString::fromStdString(uid);
    if (!prosta.match(nazwa).hasMatch())
        nazwa = QUuid::createUuid().toString(QUuid::WithoutBraces);
    // Only the path is returned, still percent-encoded and without the host. A calendar at
    // "/kal/dom" and the UID "abc-1" give "/kal/dom/abc-1.ics"; the slash is added only where it
    // is missing.
    QString sciezka = kalendarz.path(QUrl::FullyEncoded);
    if (!sciezka.endsWith(QLatin1Char('/')))
        sciezka += QLatin1Char('/');
    return sciezka + nazwa + QStringLiteral(".ics");
}

// ---------------------------------------------------------------------------
// The passes.

// Lives on the network thread; its client was made there.
class Pracownik : public QObject {
public:
    // Made by the first call UruchomWatek queues to the worker and destroyed along with it, so it
    // is used on the network thread alone.
    std::unique_ptr<KlientCalDAV> klient;
};

// Runs the passes one at a time. Przebieg marks local changes and has the worker fetch, Pobrano
// merges and has the worker send, Wyslano books the answers, and Koniec or Blad closes the pass.
// The task lists and stan_ are touched only on the controller's own thread; the worker gets copies
// and posts its results back through qApp. Each result carries the generation it was started in
// and is dropped when that has passed.
class Kontroler : public QObject {
public:
    Kontroler()
    {
        okresowy_.setSingleShot(false);
        connect(&okresowy_, &QTimer::timeout, this, [this] { Przebieg(true); });
        poZapisie_.setSingleShot(true);
        // A change here goes up at once; what changed there comes with the
        // next whole pass (periodic, or on demand).
        connect(&poZapisie_, &QTimer::timeout, this, [this] { Przebieg(false); });
        ponowa_.setSingleShot(true);
        // A failure may have come before there was a worker, with the module missing or the
        // password unreadable. The retry then has to begin at Start, since Przebieg does nothing
        // without a worker.
        connect(&ponowa_, &QTimer::timeout, this, [this] {
            if (pracownik_)
                Przebieg(true);
            else
                Start();
        });
        // Stops the network thread and keeps a changed state while the application object still
        // exists.
        connect(qApp, &QCoreApplication::aboutToQuit, this, [this] { Zatrzymaj(); });
    }

    // Called after a merge has changed the tasks or notes here. An exception from it is taken to
    // mean that the data file was not saved.
    std::function<void()> poZmianach;
    std::function<void(const Stan&)> naStan;
    Ustawienia u;
    Stan stan;
    bool wlaczona = false;
    // Set by Przebieg and cleared by Koniec, Blad and Zatrzymaj. Every way out of a pass must
    // reach one of them, or all later passes would only be queued.
    bool wToku = false;

    // Also serves to change the settings while running: the old thread, timers and state go first,
    // so nothing of the former account or calendar is carried over.
    void Wlacz(const Ustawienia& nowe)
    {
        Zatrzymaj();
        u = nowe;
        wlaczona = true;
        bylyZadania_ = !Zadania.empty();
        ponowaMs_ = 0;
        // The hook for saves of the data file. Saves made by the controller itself are left out,
        // as they would otherwise set off a new pass after each merge.
        PoZapisieDanych = [this] {
            if (!wlasnyZapis_ && wlaczona)
                poZapisie_.start(MsPoZapisie);
        };
        Start();
    }

    // May be called in any state, also twice. The generation moves on first, so answers already
    // waiting in the event queue are ignored when they arrive.
    void Zatrzymaj()
    {
        ++pokolenie_;
        okresowy_.stop();
        poZapisie_.stop();
        ponowa_.stop();
        PoZapisieDanych = nullptr;
        // Kept before the wait, which may end with the thread still busy.
        if (stanWczytany_ && stanZmieniony_)
            ZapiszStan(false);
        if (watek_) {
            // The interruption is seen between items of a pass, while quit() ends the thread's
            // event loop after the call in hand. Neither breaks off a request that is being made.
            watek_->requestInterruption();
            watek_->quit();
            // Deleting a running QThread ends the program: one still in a
            // request goes when it has finished (or with the process). Its
            // answers are dropped: the generation has moved on.
            if (watek_->wait(MsNaKoniecWatku))
                delete watek_;
            else
                connect(watek_, &QThread::finished, watek_, &QObject::deleteLater);
            watek_ = nullptr;
            pracownik_ = nullptr;
        }
        // Read again at the next start: the data file may be another one.
        stan_ = {};
        stanWczytany_ = false;
        wToku = false;
        jeszczeRaz_ = jeszczeRazPelny_ = false;
        // The listener hears of the stop only if synchronisation was on, so the first Wlacz does
        // not report it as turned off.
        if (wlaczona) {
            wlaczona = false;
            Ustaw(Stan::Wylaczona, QString());
        }
    }

    // A pass under way, or one due at once.
    bool WToku() const { return wToku || jeszczeRaz_ || poZapisie_.isActive(); }

    // Without a worker the last start failed or is not finished. The waiting retry is cancelled,
    // because Start runs a full pass by itself once it succeeds.
    void Synchronizuj()
    {
        if (!wlaczona)
            return;
        if (!pracownik_) {
            ponowa_.stop();
            Start();
            return;
        }
        Przebieg(true);
    }

private:
    void Ustaw(Stan::Rodzaj r, const QString& tekst)
    {
        stan.rodzaj = r;
        stan.tekst = tekst;
        if (naStan)
            naStan(stan);
    }

    // Closes the pass, drops any follow-up asked for and leaves the next attempt to the retry
    // timer. The periodic timer is not touched.
    void Blad(const QString& tekst)
    {
        wToku = false;
        jeszczeRaz_ = jeszczeRazPelny_ = false;
        // Starts at 30 seconds when the last pass went well, then doubles: after 240 the result
        // would be 480, and the limit makes it 300.
        ponowaMs_ = ponowaMs_ == 0 ? MsPierwszejPonowy : std::min(ponowaMs_ * 2, MsPierwszejPonowy * 10);
        ponowa_.start(ponowaMs_);
        // A failed pass may still have had some items accepted, and their new versions must not be
        // forgotten.
        if (stanZmieniony_)
            ZapiszStan();
        Ustaw(Stan::Blad, QStringLiteral("Błąd synchronizacji (%1): %2").arg(Godzina(), tekst));
    }

    // Another program left a version of the data file that cannot be read:
    // nothing would be saved, so the server's changes are not taken as
    // agreed, and the list here is not the truth to send. True (the pass
    // failed) then.
    bool NieczytelnaWersja()
    {
        if (!ZapisCzekaNaWersje())
            return false;
        Blad(QStringLiteral("plik danych na dysku to wersja innego programu, której nie można odczytać; "
                            "synchronizacja czeka, aż da się ją odczytać."));
        return true;
    }

    // The password, then the thread and its client, then the first pass.
    void Start()
    {
        ModulKalendarza* m = Modul();
        if (!m) {
            Blad(QStringLiteral("brak modułu kalendarza (libkalmiro_kalendarz.so)."));
            return;
        }
        Ustaw(Stan::Trwa, QStringLiteral("Synchronizacja…"));
        // The password arrives through a callback, by which time the user may have turned
        // synchronisation off or changed the account.
        const quint64 p = pokolenie_;
        m->Haslo(ModulKalendarza::Sejf::Czytaj, KluczHasla(u), QString(),
                 [this, p](bool ok, const QString& haslo, const QString& blad) {
                     if (p != pokolenie_)
                         return;
                     if (!ok) {
                         Blad(QStringLiteral("nie można odczytać hasła z bezpiecznego schowka (") + blad +
                              QStringLiteral(")."));
                         return;
                     }
                     // The thread has to come first: Przebieg returns at once when there is no
                     // worker.
                     UruchomWatek(haslo);
                     okresowy_.start(MsMiedzyPrzebiegami);
                     Przebieg(true);
                 });
    }

    // The client is made by a call queued before any pass. Calls queued to one object run in
    // order, so a pass finds it ready.
    void UruchomWatek(const QString& haslo)
    {
        watek_ = new QThread;
        watek_->setObjectName(QStringLiteral("Synchronizacja"));
        pracownik_ = new Pracownik;
        pracownik_->moveToThread(watek_);
        // The worker lives on that thread, so its deferred deletion is carried out there as the
        // thread ends.
        connect(watek_, &QThread::finished, pracownik_, &QObject::deleteLater);
        watek_->start();
        // Local copies, because the call below runs on the network thread and must not read the
        // controller's members.
        Pracownik* pr = pracownik_;
        const QString uzytkownik = u.uzytkownik;
        const bool bezTokenow = BezTokenow;
        QMetaObject::invokeMethod(pr, [pr, uzytkownik, haslo, bezTokenow] {
            pr->klient = Modul()->Klient(uzytkownik, haslo);
            if (bezTokenow)
                pr->klient->BezTokenow();
        });
    }

    // Reads the file once per start. The state belongs to one calendar address, and under another
    // its addresses and versions would match nothing.
    void WczytajStan()
    {
        if (stanWczytany_)
            return;
        // Set before the file is opened: a missing or unreadable file counts as loaded and leaves
        // an empty state, which makes the next pass a full one.
        stanWczytany_ = true;
        QFile f(PlikStanu());
        if (f.open(QIODevice::ReadOnly))
            stan_ = OdczytStanu(f.readAll());
        // The state of another calendar (or none) starts over.
        if (stan_.kalendarz != u.kalendarz.toString().toStdString()) {
            stan_ = {};
            stan_.kalendarz = u.kalendarz.toString().toStdString();
        }
    }

    // Written on the network thread, in turn with its requests, unless it
    // is ending. A failure is tried again at the end of the next pass; what
    // was not kept is found again by matching the tasks to the server's.
    void ZapiszStan(bool naWatku = true)
    {
        // Turned into bytes here, on the controller's thread, so the network thread never reads
        // stan_ while a merge is changing it.
        const QByteArray bajty = ZapisStanu(stan_);
        const QString plik = PlikStanu();
        stanZmieniony_ = false;
        // A thread left busy at a stop may still hold an older state to
        // write: the newest written wins, whichever thread writes last.
        static QMutex zapisy;
        // The number of the newest state whose writing has begun. If a stop writes number 5
        // directly and the slow thread then comes with number 4, the older one is skipped.
        static quint64 zapisany = 0;
        static quint64 ostatni = 0;
        const quint64 numer = ++ostatni;
        auto zapisz = [bajty, plik, numer] {
            QMutexLocker blokada(&zapisy);
            if (numer <= zapisany)
                return;
            zapisany = numer;
            try {
                ZapiszBajty(plik, bajty);
            } catch (const std::exception&) {
            }
        };
        // The direct way is for a stop, when the thread's event loop is about to end and a queued
        // call might never run.
        if (naWatku && pracownik_)
            QMetaObject::invokeMethod(pracownik_, zapisz);
        else
            zapisz();
    }

    // pelny: the server's changes first; otherwise only what changed here
    // goes up (after a save), once the server's list was fetched at all.
    void Przebieg(bool pelny)
    {
        if (!wlaczona || !pracownik_)
            return;
        // Requests during a pass are folded into one follow-up, which is full if any of them was:
        // an upload-only and a full request together give one full pass.
        if (wToku) {
            jeszczeRaz_ = true;
            jeszczeRazPelny_ = jeszczeRazPelny_ || pelny;
            return;
        }
        // A data file that did not read is not the truth about the tasks.
        if (ZapisWstrzymany) {
            Blad(QStringLiteral("plik danych nie został wczytany w całości, więc nic nie zostanie wysłane."));
            return;
        }
        if (NieczytelnaWersja())
            return;
        WczytajStan();
        // Needs the loaded state to compare with. Run before the fetch, it records local edits
        // against the last agreed versions, so the merge can tell them from the server's changes.
        if (ZnaczZmianyTutaj(stan_, Zadania, ZadanieWEdycji, Teraz()))
            stanZmieniony_ = true;
        wToku = true;
        // A save still waiting for its own pass is covered by this one, since its changes have
        // just been marked.
        poZapisie_.stop();
        Ustaw(Stan::Trwa, QStringLiteral("Synchronizacja…"));
        // With nothing ever fetched, an upload alone could send tasks the server already holds, so
        // the first pass is full whatever was asked for.
        if (!pelny && stan_.pobrany) {
            Pobrano(true, QString(), QString(), {}, {}, true);
            return;
        }

        // The address and version of each task and note in the state, passed to Pobierz along with
        // the token.
        QHash<QString, QString> znane;
        for (const auto& [uid, w] : stan_.zadania)
            znane.insert(QString::fromStdString(w.href), QString::fromStdString(w.etag));
        for (const auto& [uid, w] : stan_.notatki)
            znane.insert(QString::fromStdString(w.href), QString::fromStdString(w.etag));
        QStringList doPobrania;
        for (const std::string& h : stan_.doPobrania)
            doPobrania << QString::fromStdString(h);
        const QString token = QString::fromStdString(stan_.token);
        const QUrl kalendarz = u.kalendarz;
        const quint64 p = pokolenie_;
        Pracownik* pr = pracownik_;
        // Copied through the worker but looked at only back on the application's thread, where the
        // controller lives.
        QPointer<Kontroler> ja(this);
        QMetaObject::invokeMethod(pr, [=] {
            ZmianyKalendarza z;
            QString blad;
            const bool ok = pr->klient && pr->klient->Pobierz(kalendarz, token, znane, doPobrania, z, blad);
            // Shared, so the list travels through the queued call without being copied and is
            // moved out at the end.
            auto zmiany = std::make_shared<std::vector<ZmianaNaSerwerze>>();
            if (ok) {
                // Read here, off the user-interface thread: a first pass may
                // bring thousands.
                for (const auto& r : z.zmienione) {
                    // Stopped: the answer would be dropped anyway.
                    if (QThread::currentThread()->isInterruptionRequested())
                        return;
                    ZmianaNaSerwerze c;
                    c.href = r.href.toStdString();
                    c.etag = r.etag.toStdString();
                    c.ics = S(r.ics);
                    std::vector<ElementKalendarza> el;
                    QString b;
                    // Only the first element counts. When the data cannot be read, the change is
                    // still passed on with its address, version and raw data, and a default
                    // element.
                    if (Modul()->Czytaj(r.ics, el, b) && !el.empty())
                        c.element = el.front();
                    zmiany->push_back(std::move(c));
                }
                for (const QString& h : z.usuniete) {
                    ZmianaNaSerwerze c;
                    c.href = h.toStdString();
                    c.usunieta = true;
                    zmiany->push_back(std::move(c));
                }
            }
            auto zgloszone = std::make_shared<std::set<std::string>>();
            for (const QString& h : z.zgloszone)
                zgloszone->insert(h.toStdString());
            // Posted to the application's thread, because the merge works on the task lists the
            // user interface also uses.
            QMetaObject::invokeMethod(qApp, [=] {
                if (ja && p == ja->pokolenie_)
                    ja->Pobrano(ok, blad, z.token, std::move(*zmiany), *zgloszone, false);
            });
        });
    }

    // tylkoWysylka: nothing was fetched; only what changed here goes up.
    void Pobrano(bool ok, const QString& blad, const QString& token, std::vector<ZmianaNaSerwerze> zmiany,
                 const std::set<std::string>& zgloszone, bool tylkoWysylka)
    {
        // A failed fetch stops here, before the token, the pending addresses or the tasks are
        // touched, so the retry asks for the same again.
        if (!ok) {
            Blad(blad);
            return;
        }
        // It may have come while the server answered.
        if (NieczytelnaWersja())
            return;
        stanZmieniony_ = true;
        if (!tylkoWysylka) {
            stan_.doPobrania.clear();
            // Written since the token and not named now: made and deleted since.
            for (const std::string& h : stan_.zapisanePoTokenie)
                if (!zgloszone.count(h)) {
                    // Added as an ordinary deletion, so the merge treats it like one the server
                    // named itself.
                    ZmianaNaSerwerze c;
                    c.href = h;
                    c.usunieta = true;
                    zmiany.push_back(std::move(c));
                }
            stan_.zapisanePoTokenie.clear();
        }
        WarunkiScalania w;
        w.teraz = Teraz();
        w.czysc = Czysc;
        w.notatki = u.notatki;
        // Once a task has been seen, or is being edited, this stays true until the next Wlacz. A
        // list emptied by the user is thus told apart from one that was empty from the start,
        // perhaps because its file was lost.
        bylyZadania_ = bylyZadania_ || !Zadania.empty() || ZadanieWEdycji;
        w.pustaOdStartu = !bylyZadania_;
        WynikScalania wynik = Scal(stan_, Zadania, ZadanieWEdycji, Notatki, std::move(zmiany), w);
        // An upload-only pass brings no token, and the one from the last fetch has to stay valid.
        if (!token.isEmpty())
            stan_.token = token.toStdString();
        if (!tylkoWysylka)
            stan_.pobrany = true;
        konflikty_ = wynik.konflikty;
        przywrocone_ = wynik.przywrocone;
        if (wynik.ZmianyTutaj()) {
            ZastosujTutaj(wynik);
            // Set around the callback so that the save it makes does not start the after-save
            // timer. It must be cleared on the exception path as well.
            wlasnyZapis_ = true;
            try {
                if (poZmianach)
                    poZmianach();
            } catch (const std::exception& e) {
                // The changes are in the store and reach the file with the
                // next save; the server's versions are not taken as agreed.
                wlasnyZapis_ = false;
                // The merged state is forgotten without being written; the flag is cleared before
                // Blad, which would otherwise save it. The next pass reads the older state from
                // disk and goes through the same server changes again.
                stan_ = {};
                stanWczytany_ = false;
                stanZmieniony_ = false;
                Blad(QStringLiteral("nie można zapisać pliku danych (") + QString::fromUtf8(e.what()) +
                     QStringLiteral(")."));
                return;
            }
            wlasnyZapis_ = false;
        }
        if (wynik.wysylki.empty()) {
            Koniec(QString());
            return;
        }
        auto wysylki = std::make_shared<std::vector<Wysylka>>(std::move(wynik.wysylki));
        // An upload without a time of its own is given the time of the merge, as the item's
        // timestamps are made from it.
        for (Wysylka& ws : *wysylki)
            if (ws.zmiana == 0)
                ws.zmiana = w.teraz;
        const QUrl kalendarz = u.kalendarz;
        const quint64 p = pokolenie_;
        Pracownik* pr = pracownik_;
        QPointer<Kontroler> ja(this);
        QMetaObject::invokeMethod(pr, [=] {
            auto zapisy = std::make_shared<QList<ZapisSerwera>>();
            for (const Wysylka& ws : *wysylki) {
                if (QThread::currentThread()->isInterruptionRequested())
                    return;
                ZapisSerwera z;
                z.etag = QString::fromStdString(ws.etag);
                // A deletion needs only the address and the version it was based on; no calendar
                // data is built for it.
                if (ws.rodzaj == Wysylka::Usuniecie) {
                    z.href = QString::fromStdString(ws.href);
                    z.usun = true;
                } else {
                    ElementKalendarza e;
                    if (ws.notatka) {
                        e.rodzaj = ElementKalendarza::Dziennik;
                        e.uid = ws.uid;
                        e.temat = ws.tekst;
                    } else {
                        // The server's earlier item, where it can be read, is handed to
                        // ElementZadania beside the task. Without one the element is built from
                        // the task alone.
                        std::vector<ElementKalendarza> stare;
                        QString b;
                        const bool jest = !ws.ics.empty() && Modul()->Czytaj(B(ws.ics), stare, b) && !stare.empty();
                        e = ElementZadania(ws.zadanie, jest ? &stare.front() : nullptr);
                    }
                    // The item's times say when the change was made here.
                    CzesciDaty kiedy = Rozloz(ws.zmiana);
                    // Calendar times have whole seconds.
                    kiedy.ms = 0;
                    z.ics = Modul()->Zasob(B(ws.ics), e, kiedy);
                    // An item without an address has never been stored on the server and gets a
                    // new one; the others are written where they were.
                    z.href = ws.href.empty() ? NowyAdres(kalendarz, ws.uid) : QString::fromStdString(ws.href);
                }
                // Exactly one entry for each upload, deletions included: Wyslano pairs the two
                // lists by position.
                zapisy->append(z);
            }
            QString blad;
            const bool ok = pr->klient && pr->klient->Wyslij(kalendarz, *zapisy, blad);
            QMetaObject::invokeMethod(qApp, [=] {
                if (ja && p == ja->pokolenie_)
                    ja->Wyslano(*wysylki, *zapisy, ok, blad);
            });
        });
    }

    // Goes through the answers one by one, as some items may be accepted in a pass that fails for
    // others. Each result is entered in the state, then the pass ends in Koniec or Blad.
    void Wyslano(const std::vector<Wysylka>& wysylki, const QList<ZapisSerwera>& zapisy, bool ok, QString blad)
    {
        bool ponow = false;
        WynikScalania noweUid;
        for (qsizetype i = 0; i < zapisy.size() && size_t(i) < wysylki.size(); ++i) {
            const Wysylka& ws = wysylki[size_t(i)];
            const ZapisSerwera& z = zapisy[i];
            WynikWysylki r = WynikWysylki::Blad;
            // Deleting something the server no longer has is as good as done, so 404 counts as
            // success there. The codes 412 and 409 mean the write clashed with what the server
            // holds.
            if ((z.status >= 200 && z.status < 300) || (z.usun && z.status == 404))
                r = WynikWysylki::Zapisano;
            else if (z.status == 412 || z.status == 409)
                r = WynikWysylki::Zmienione;
            const QString co = ws.notatka ? QString::fromStdString(ws.tekst) : QString::fromStdString(ws.zadanie.Temat);
            // Only the first refusal is put into words. Status 0 means there was no answer for the
            // item, and the message of the whole send covers that.
            if (r == WynikWysylki::Blad && z.status != 0 && blad.isEmpty())
                blad = QStringLiteral("serwer nie przyjął „%1” (HTTP %2).").arg(JednaLinia(co)).arg(z.status);
            const int odmowy = PoWysylce(stan_, ws, r, z.href.toStdString(), z.nowyEtag.toStdString(), S(z.ics));
            if (r != WynikWysylki::Zmienione)
                continue;
            // Once: the item is fetched again at once and the write goes
            // with its new version. Again: the back-off after a failure, not
            // a pass after pass for ever.
            if (odmowy < 2) {
                ponow = true;
                continue;
            }
            // A new task whose UID the server holds where we cannot see it
            // goes up under a fresh one.
            bool nowyUid = false;
            // Only for a first upload refused with 409, and not while a task is being edited, as
            // the edit may hold the old UID.
            if (ws.rodzaj == Wysylka::Zapis && !ws.notatka && ws.href.empty() && z.status == 409 && !ZadanieWEdycji)
                for (const Zadanie& t : Zadania)
                    if (t.Uid == ws.uid) {
                        // A copy filed under the old UID. The list itself is changed by
                        // ZastosujTutaj after the loop, so nothing is replaced while it is being
                        // walked.
                        Zadanie inne = t;
                        inne.Uid = NowyUid();
                        noweUid.zmienione[ws.uid] = inne;
                        // The refusals belonged to the old UID; the new one starts its count from
                        // nothing.
                        stan_.odmowy.erase(ws.uid);
                        nowyUid = true;
                        break;
                    }
            if (blad.isEmpty())
                blad = QStringLiteral("serwer ponownie odrzucił „%1” (HTTP %2)%3.")
                           .arg(JednaLinia(co))
                           .arg(z.status)
                           .arg(nowyUid ? QStringLiteral("; zadanie zostanie wysłane z nowym identyfikatorem (UID)")
                                        : QString());
        }
        stanZmieniony_ = true;
        if (!noweUid.zmienione.empty()) {
            ZastosujTutaj(noweUid);
            wlasnyZapis_ = true;
            try {
                if (poZmianach)
                    poZmianach();
            } catch (const std::exception&) {
                // The new UIDs reach the file with the next save.
            }
            wlasnyZapis_ = false;
        }
        // Asks for a full pass right after this one, to fetch the newer version. If the pass ends
        // in Blad below, the request is cleared and the back-off decides instead.
        if (ponow)
            jeszczeRaz_ = jeszczeRazPelny_ = true;
        if (!ok || !blad.isEmpty()) {
            Blad(blad.isEmpty() ? QStringLiteral("brak połączenia z serwerem.") : blad);
            return;
        }
        Koniec(QString());
    }

    // The good end of a pass: the back-off starts from its first step again and a changed state is
    // written.
    void Koniec(const QString&)
    {
        wToku = false;
        ponowaMs_ = 0;
        if (stanZmieniony_)
            ZapiszStan();
        QString tekst = QStringLiteral("Zsynchronizowano o %1.").arg(Godzina());
        if (konflikty_ > 0)
            tekst += QStringLiteral(" Zadania zmienione jednocześnie tutaj i na serwerze: %1; druga wersja "
                                    "każdego z nich jest osobnym zadaniem z dopiskiem „%2”.")
                         .arg(konflikty_)
                         .arg(QString::fromUtf8(ZnakKonfliktu.data(), qsizetype(ZnakKonfliktu.size())).trimmed());
        if (przywrocone_)
            tekst += QStringLiteral(" Lista zadań była pusta od startu, więc przywrócono zadania z serwera.");
        Ustaw(Stan::Gotowa, tekst);
        if (jeszczeRaz_) {
            // Copied before the flags are cleared. The follow-up starts from the event loop, since
            // an upload-only pass with nothing to send would otherwise call itself from within its
            // own end.
            const bool pelny = jeszczeRazPelny_;
            jeszczeRaz_ = jeszczeRazPelny_ = false;
            QTimer::singleShot(0, this, [this, pelny] { Przebieg(pelny); });
        }
    }

    QThread* watek_ = nullptr;
    Pracownik* pracownik_ = nullptr;
    StanSynchronizacji stan_;
    // Whether stan_ holds what was read for this start, and whether it has changed since it was
    // last handed over for writing.
    bool stanWczytany_ = false, stanZmieniony_ = false;
    QTimer okresowy_, poZapisie_, ponowa_;
    int ponowaMs_ = 0;
    // The follow-up asked for during a pass, whether it must be a full one, and the mark for the
    // controller's own saves.
    bool jeszczeRaz_ = false, jeszczeRazPelny_ = false, wlasnyZapis_ = false;
    int konflikty_ = 0;
    bool przywrocone_ = false;
    // Whether the list here held a task at any time since it was turned on.
    bool bylyZadania_ = false;
    // Raised at every stop. A callback keeps the value it was started with and does nothing if the
    // two differ.
    quint64 pokolenie_ = 0;
};

// Made by the first Ustaw or Wlacz. The other functions below check for null, so asking for the
// state or turning off creates nothing.
Kontroler* kontroler = nullptr;

Kontroler& K()
{
    if (!kontroler)
        kontroler = new Kontroler;
    return *kontroler;
}

// A blocking call on a thread of its own while this thread's loop runs.
template <class F>
bool NaWatku(F f)
{
    // Written by the helper thread and read only after wait(), so it needs no lock.
    bool wynik = false;
    QThread* t = QThread::create([&] { wynik = f(); });
    QEventLoop petla;
    // The signal reaches the loop as a queued event, so a thread that finishes before exec() still
    // ends it.
    QObject::connect(t, &QThread::finished, &petla, &QEventLoop::quit);
    t->start();
    petla.exec();
    // The signal is sent while the thread is still closing down, and deleting it before it has
    // really ended would stop the program.
    t->wait();
    delete t;
    return wynik;
}

}  // namespace

QString PlikUstawien()
{
    return Folder() + QStringLiteral("/synchronizacja.ini");
}

QString PlikStanu()
{
    return Folder() + QStringLiteral("/synchronizacja.stan");
}

// Starts from the defaults, so missing keys keep them and a file that cannot be opened gives false
// with default settings. Unknown keys are passed over.
bool CzytajUstawienia(Ustawienia& u)
{
    u = Ustawienia();
    QFile f(PlikUstawien());
    if (!f.open(QIODevice::ReadOnly))
        return false;
    for (const QByteArray& linia : f.readAll().split('\n')) {
        // Only the first "=" divides a line, so a value may contain more of them: "Adres=a=b"
        // gives "a=b". Lines without one, or beginning with it, are skipped.
        const qsizetype r = linia.indexOf('=');
        if (r <= 0)
            continue;
        const QByteArray klucz = linia.left(r).trimmed();
        const QString wartosc = QString::fromUtf8(linia.mid(r + 1)).trimmed();
        if (klucz == "Wlaczona")
            u.wlaczona = wartosc == QLatin1String("1");
        else if (klucz == "Adres")
            u.adres = wartosc;
        else if (klucz == "Uzytkownik")
            u.uzytkownik = wartosc;
        else if (klucz == "Kalendarz")
            u.kalendarz = QUrl(wartosc);
        else if (klucz == "NazwaKalendarza")
            u.nazwaKalendarza = wartosc;
        else if (klucz == "Notatki")
            u.notatki = wartosc == QLatin1String("1");
    }
    return true;
}

// Rewrites the whole file with the keys CzytajUstawienia knows. The password is not among them; it
// is kept in the system's secret store under KluczHasla.
void ZapiszUstawienia(const Ustawienia& u)
{
    QByteArray b;
    auto wpis = [&](const char* klucz, const QString& wartosc) {
        b += QByteArray(klucz) + '=' + JednaLinia(wartosc).toUtf8() + '\n';
    };
    wpis("Wlaczona", u.wlaczona ? QStringLiteral("1") : QStringLiteral("0"));
    wpis("Adres", u.adres);
    wpis("Uzytkownik", u.uzytkownik);
    wpis("Kalendarz", u.kalendarz.toString());
    wpis("NazwaKalendarza", u.nazwaKalendarza);
    wpis("Notatki", u.notatki ? QStringLiteral("1") : QStringLiteral("0"));
    ZapiszBajty(PlikUstawien(), b);
}

// User "ala" on host "serwer" with port 8443 gives "caldav:ala@serwer:8443"; without an explicit
// port the end is left out. The path plays no part, so another path on the same server finds the
// same password.
QString KluczHasla(const Ustawienia& u)
{
    return QStringLiteral("caldav:") + u.uzytkownik + QLatin1Char('@') + QUrl(u.adres).host() +
           (QUrl(u.adres).port() > 0 ? QLatin1Char(':') + QString::number(QUrl(u.adres).port()) : QString());
}

// A failed load is not remembered: the next call tries again, which lets a retry succeed once the
// module is there.
ModulKalendarza* Modul()
{
    if (!modul)
        modul = Moduly::Laduj<ModulKalendarza>(QStringLiteral("libkalmiro_kalendarz.so"));
    return modul;
}

void Ustaw(std::function<void()> poZmianach, std::function<void(const Stan&)> naStan)
{
    K().poZmianach = std::move(poZmianach);
    K().naStan = std::move(naStan);
}

void Wlacz(const Ustawienia& u)
{
    K().Wlacz(u);
}

void Wylacz()
{
    if (kontroler)
        kontroler->Zatrzymaj();
}

// Stops first, because stopping may write a changed state and would bring the removed file back.
void ZapomnijStan()
{
    Wylacz();
    QFile::remove(PlikStanu());
}

bool Wlaczona()
{
    return kontroler && kontroler->wlaczona;
}

// A reference to the live state, which changes with the passes; a caller that needs it to stay the
// same must copy it.
const Stan& ObecnyStan()
{
    static const Stan wylaczona;
    return kontroler ? kontroler->stan : wylaczona;
}

void Synchronizuj()
{
    if (kontroler)
        kontroler->Synchronizuj();
}

bool WToku()
{
    return kontroler && kontroler->WToku();
}

// Blocks its caller for the whole search, but the caller's event loop goes on, so other events are
// handled meanwhile. The module is loaded before the helper thread starts.
bool Znajdz(const QUrl& adres, const QString& uzytkownik, const QString& haslo, QList<KalendarzSerwera>& kalendarze,
            QUrl& domowy, QString& blad)
{
    if (!AdresDozwolony(adres)) {
        blad = QStringLiteral("Adres serwera musi zaczynać się od https:// (zwykłe http tylko do tego komputera).");
        return false;
    }
    if (!Modul()) {
        blad = QStringLiteral("Brak modułu kalendarza (libkalmiro_kalendarz.so).");
        return false;
    }
    // Capturing by reference works because NaWatku returns only when the thread has ended. The
    // client is made and used on that one thread.
    return NaWatku([&] { return Modul()->Klient(uzytkownik, haslo)->Znajdz(adres, kalendarze, domowy, blad); });
}

// Works like Znajdz, with a client of its own for this one request, and does not depend on
// synchronisation being turned on.
bool UtworzKalendarz(const QUrl& domowy, const QString& uzytkownik, const QString& haslo, const QString& nazwa,
                     KalendarzSerwera& wynik, QString& blad)
{
    if (!Modul()) {
        blad = QStringLiteral("Brak modułu kalendarza (libkalmiro_kalendarz.so).");
        return false;
    }
    return NaWatku([&] { return Modul()->Klient(uzytkownik, haslo)->Utworz(domowy, nazwa, wynik, blad); });
}

}  // namespace Synchronizacja
