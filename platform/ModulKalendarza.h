// SPDX-License-Identifier: GPL-3.0-or-later
// The calendar plugin's interface: iCalendar text (libical), a CalDAV client
// (Qt Network) and the password in the desktop's secret store (QtKeychain).
// The plugin is loaded only when the synchronisation is on or a calendar file
// is exported or imported, so a start without them maps none of these
// libraries.
#pragma once

#include "Scalanie.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <memory>
#include <vector>

// A calendar collection on the server that takes to-dos.
struct KalendarzSerwera {
    QUrl adres;
    QString nazwa;
    bool notatki = false;  // it takes journal entries (VJOURNAL) too
};

// Items of a collection changed since a sync token: their addresses (paths
// as the server names them), ETags and iCalendar text, and the addresses of
// the items gone.
struct ZmianyKalendarza {
    struct Zasob {
        QString href, etag;
        QByteArray ics;
    };
    QString token;
    QList<Zasob> zmienione;
    QStringList usuniete;
    // Every item the server named, changed or not.
    QStringList zgloszone;
};

// One write: `ics` to `href` (a path of the collection), or a deletion when
// `usun`. `etag` is the If-Match; a write without one is If-None-Match: *.
// The answer: the HTTP status (0 when none came) and the new ETag, if given.
struct ZapisSerwera {
    QString href;
    QByteArray ics;
    QString etag;
    bool usun = false;
    int status = 0;
    QString nowyEtag;
};

// How many writes the client keeps in flight at once, so that a distant
// server is not waited on once per item: as many as the connections Qt
// opens to one host (the benchmark's bare client uses the same).
inline constexpr int ZapisowNaRaz = 6;

// A CalDAV client for one user. Every call blocks the thread that made the
// client (never the user-interface thread) and ends early when that thread
// is told to quit. A failure comes back as false with a message in Polish.
class KlientCalDAV {
public:
    virtual ~KlientCalDAV() = default;
    // From an address the user gave: the well-known address (RFC 6764), the
    // user's principal, its calendar home and the calendars in it that take
    // to-dos.
    virtual bool Znajdz(const QUrl& adres, QList<KalendarzSerwera>& kalendarze, QUrl& domowy, QString& blad) = 0;
    // A new calendar for to-dos and journal entries in the calendar home.
    virtual bool Utworz(const QUrl& domowy, const QString& nazwa, KalendarzSerwera& wynik, QString& blad) = 0;
    // Everything that changed since `token` (every item for an empty one):
    // by the collection's sync-token (RFC 6578), or where the server has
    // none by comparing the ETags of `znane` (href -> ETag). `doPobrania`
    // is fetched whatever the token says.
    virtual bool Pobierz(const QUrl& kalendarz, const QString& token, const QHash<QString, QString>& znane,
                         const QStringList& doPobrania, ZmianyKalendarza& wynik, QString& blad) = 0;
    // The writes, a few at a time; each gets its answer. False when the
    // server stopped answering (the rest are left without one).
    virtual bool Wyslij(const QUrl& kalendarz, QList<ZapisSerwera>& zapisy, QString& blad) = 0;
    // Tests: the server followed as one without sync-tokens would be.
    virtual void BezTokenow() = 0;
};

class ModulKalendarza {
public:
    virtual ~ModulKalendarza() = default;
    // The items of iCalendar text (a file or one resource); false, with the
    // reason, when it is no iCalendar or libical cannot read part of it.
    virtual bool Czytaj(const QByteArray& tekst, std::vector<ElementKalendarza>& elementy, QString& blad) = 0;
    // A file holding these items.
    virtual QByteArray Plik(const std::vector<ElementKalendarza>& elementy, const CzesciDaty& teraz) = 0;
    // The resource of one item: `stary` (the item as the server has it)
    // changed in place, so what this program does not know of it stays; a
    // new one when `stary` is empty. `teraz` is local time.
    virtual QByteArray Zasob(const QByteArray& stary, const ElementKalendarza& nowy, const CzesciDaty& teraz) = 0;
    virtual std::unique_ptr<KlientCalDAV> Klient(const QString& uzytkownik, const QString& haslo) = 0;
    // The password under `klucz` in the Secret Service, read, written or
    // removed; `gotowe` runs on the calling thread's event loop. Never a file.
    enum class Sejf { Czytaj, Zapisz, Usun };
    virtual void Haslo(Sejf co, const QString& klucz, const QString& haslo,
                       std::function<void(bool ok, const QString& haslo, const QString& blad)> gotowe) = 0;
};

#define ModulKalendarza_iid "pl.kalmiro.ModulKalendarza/1"
Q_DECLARE_INTERFACE(ModulKalendarza, ModulKalendarza_iid)

// Plain http only to this computer; anything else must be https.
inline bool AdresDozwolony(const QUrl& adres)
{
    const QString s = adres.scheme().toLower();
    if (s == QLatin1String("https"))
        return !adres.host().isEmpty();
    if (s != QLatin1String("http"))
        return false;
    const QString h = adres.host().toLower();
    return h == QLatin1String("127.0.0.1") || h == QLatin1String("::1") || h == QLatin1String("localhost");
}
