// SPDX-License-Identifier: GPL-3.0-or-later
// The CalDAV client of the calendar plugin: WebDAV requests through Qt Network
// on the calling thread, their multistatus answers read with QXmlStreamReader.
#include "KlientCalDav.h"

#include <QAuthenticator>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QSet>
#include <QSslError>
#include <QUuid>
#include <QXmlStreamReader>

namespace {

// Finds, creates, reads and writes calendars on a CalDAV server for one user. PROPFIND, REPORT and
// MKCALENDAR go through Zadanie, which blocks in a local event loop, and Multistatus turns the 207
// bodies into lists of responses with their properties. Znajdz gives the home and the calendars,
// Utworz adds a calendar to that home, and Pobierz and Wyslij work on one calendar's address. The
// methods share one network manager, which supplies the name and password when the server asks.
// Item addresses are compared as encoded paths, so hrefs pass through Sciezka before they are
// looked up.
const QString Dav = QStringLiteral("DAV:");
const QString CalDav = QStringLiteral("urn:ietf:params:xml:ns:caldav");
const QString Cs = QStringLiteral("http://calendarserver.org/ns/");

// Milliseconds for setTransferTimeout. Qt counts the time in which no data moves, so a long answer
// that keeps arriving is not cut off.
constexpr int MsNaZadanie = 60000;
constexpr int NajwiecejPrzekierowan = 5;
// Both the number of hrefs in one multiget and the size above which Pobierz first tries to read
// the whole collection at once.
constexpr int PorcjaPobierania = 250;

// Builds the key used for elements and properties, such as "DAV:|href". The namespace comes from
// the parser, so the prefix a server picks (d:, D: or none) makes no difference.
QString Nazwa(const QString& ns, const QString& nazwa)
{
    return ns + QLatin1Char('|') + nazwa;
}

// One property of a multistatus answer: its text, the hrefs inside it, the
// names of its child elements and their "name" attributes (components).
struct Wlasciwosc {
    QString tekst;
    QStringList hrefy, dzieci, nazwy;
};

// One response element. The status stays 200 when the response has none of its own, as is usual
// when its properties come in propstats. The keys of wlasciwosci are in the form Nazwa gives.
struct OdpowiedzDav {
    QString href;
    int status = 200;
    QHash<QString, Wlasciwosc> wlasciwosci;
};

int Status(const QString& linia)
{
    // "HTTP/1.1 404 Not Found"
    const QStringList c = linia.simplified().split(QLatin1Char(' '));
    // The second word is the code, so the line above gives 404. A line with one word, or a second
    // word that is no number, gives 0, which is outside the 2xx range and drops the propstat.
    return c.size() >= 2 ? c[1].toInt() : 0;
}

// Walks the XML once, with two flags telling whether it is inside a response and inside a
// propstat. A response joins the result only at its end tag, so a body cut short still yields the
// complete responses before the break. Callers that must tell such a body from a whole one pass
// czytelna.
QList<OdpowiedzDav> Multistatus(const QByteArray& xml, QString* token = nullptr, bool* czytelna = nullptr)
{
    QList<OdpowiedzDav> wynik;
    QXmlStreamReader r(xml);
    OdpowiedzDav biezaca;
    bool wOdpowiedzi = false, wPropstat = false;
    int statusPropstat = 200;
    QHash<QString, Wlasciwosc> wlasciwosciPropstat;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement()) {
            const QString n = Nazwa(r.namespaceUri().toString(), r.name().toString());
            if (n == Nazwa(Dav, QStringLiteral("response"))) {
                biezaca = OdpowiedzDav();
                wOdpowiedzi = true;
            } else if (wOdpowiedzi && n == Nazwa(Dav, QStringLiteral("propstat"))) {
                // Properties are gathered aside until the propstat ends, because its status may
                // come after the prop element.
                wPropstat = true;
                statusPropstat = 200;
                wlasciwosciPropstat.clear();
            } else if (wOdpowiedzi && !wPropstat && n == Nazwa(Dav, QStringLiteral("href"))) {
                // Outside a propstat the href is the address of the item itself. Hrefs that are
                // property values are read in the prop branch below and never reach this one.
                biezaca.href = r.readElementText(QXmlStreamReader::IncludeChildElements).trimmed();
            } else if (wOdpowiedzi && !wPropstat && n == Nazwa(Dav, QStringLiteral("status"))) {
                biezaca.status = Status(r.readElementText());
            } else if (wPropstat && n == Nazwa(Dav, QStringLiteral("status"))) {
                statusPropstat = Status(r.readElementText());
            } else if (wPropstat && n == Nazwa(Dav, QStringLiteral("prop"))) {
                // Each child is one property; read it whole.
                while (!r.atEnd()) {
                    r.readNext();
                    // The inner loop consumes each property up to its own end tag, so an end tag
                    // seen here is that of prop.
                    if (r.isEndElement())
                        break;
                    if (!r.isStartElement())
                        continue;
                    const QString wn = Nazwa(r.namespaceUri().toString(), r.name().toString());
                    Wlasciwosc w;
                    // Counts the open elements, the property itself being 1. For a
                    // calendar-home-set holding one href it goes 1, 2, back to 1 after the href is
                    // read, and 0 at the property's end tag.
                    int glebokosc = 1;
                    while (glebokosc > 0 && !r.atEnd()) {
                        r.readNext();
                        if (r.isStartElement()) {
                            ++glebokosc;
                            const QString dn = Nazwa(r.namespaceUri().toString(), r.name().toString());
                            // Only direct children count: resourcetype is judged by their names
                            // and supported-calendar-component-set by their "name" attributes. An
                            // absent attribute adds an empty string, which keeps the two lists in
                            // step.
                            if (glebokosc == 2) {
                                w.dzieci << dn;
                                w.nazwy << r.attributes().value(QStringLiteral("name")).toString();
                            }
                            if (dn == Nazwa(Dav, QStringLiteral("href"))) {
                                w.hrefy << r.readElementText(QXmlStreamReader::IncludeChildElements).trimmed();
                                // readElementText has already consumed the end tag of the href, so
                                // the branch for end elements will not see it and the depth is
                                // lowered here.
                                --glebokosc;
                            }
                        } else if (r.isEndElement()) {
                            --glebokosc;
                        } else if (r.isCharacters()) {
                            // Appended, not assigned, as the reader may hand out one text in
                            // several pieces, for instance around a CDATA section.
                            w.tekst += r.text();
                        }
                    }
                    wlasciwosciPropstat.insert(wn, w);
                }
            } else if (!wOdpowiedzi && token && n == Nazwa(Dav, QStringLiteral("sync-token"))) {
                *token = r.readElementText().trimmed();
            }
        } else if (r.isEndElement()) {
            const QString n = Nazwa(r.namespaceUri().toString(), r.name().toString());
            if (n == Nazwa(Dav, QStringLiteral("propstat"))) {
                wPropstat = false;
                // Only properties from a 2xx propstat are kept. With getetag under 200 and
                // displayname under 404, the response ends up with getetag alone, so a missing key
                // means the server did not supply that property.
                if (statusPropstat >= 200 && statusPropstat < 300)
                    for (auto it = wlasciwosciPropstat.cbegin(); it != wlasciwosciPropstat.cend(); ++it)
                        biezaca.wlasciwosci.insert(it.key(), it.value());
            } else if (n == Nazwa(Dav, QStringLiteral("response"))) {
                wOdpowiedzi = false;
                wynik << biezaca;
            }
        }
    }
    if (czytelna)
        *czytelna = !r.hasError();
    return wynik;
}

QByteArray Xml(const QString& tresc)
{
    return QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n") + tresc.toUtf8();
}

QString Escape(const QString& s)
{
    // Escapes <, >, & and the double quote, which is enough for the element text it is used for
    // here.
    return s.toHtmlEscaped();
}

// A path as the server names it and as this program keeps it.
QString Sciezka(const QUrl& baza, const QString& href)
{
    return baza.resolved(QUrl(href)).path(QUrl::FullyEncoded);
}

// Holds the credentials and the network manager for one user. The public calls report failure
// through their return value and blad, while Zadanie reports through the Odpowiedz it returns.
class Klient : public KlientCalDAV {
public:
    Klient(QString uzytkownik, QString haslo) : uzytkownik_(std::move(uzytkownik)), haslo_(std::move(haslo))
    {
        // Zadanie follows redirects itself and checks each target first. Wyslij does not follow
        // them, so a 3xx answer to a write ends up in that write's status.
        siec_.setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
        QObject::connect(&siec_, &QNetworkAccessManager::authenticationRequired,
                         [this](QNetworkReply* r, QAuthenticator* a) {
                             // Once per request: a second ask means a wrong password.
                             if (r->property("kalmiroProba").toBool())
                                 return;
                             r->setProperty("kalmiroProba", true);
                             a->setUser(uzytkownik_);
                             a->setPassword(haslo_);
                         });
    }

    struct Odpowiedz {
        // 0 stands for no HTTP answer; Opis then uses blad in place of a code.
        int status = 0;
        QByteArray tresc;
        QString etag;
        QUrl adres;  // after redirects
        QString blad;
    };

    // Goes from the given address to the calendar home, either directly or by way of the user's
    // principal, and lists the home with Kalendarze. One PROPFIND body serves each step, since a
    // server may answer any of its properties at any of these addresses.
    bool Znajdz(const QUrl& adres, QList<KalendarzSerwera>& kalendarze, QUrl& domowy, QString& blad) override
    {
        kalendarze.clear();
        if (!Sprawdz(adres, blad))
            return false;
        const QString prop =
            QStringLiteral("<d:propfind xmlns:d=\"DAV:\" xmlns:c=\"urn:ietf:params:xml:ns:caldav\"><d:prop>"
                           "<d:current-user-principal/><c:calendar-home-set/><d:resourcetype/><d:displayname/>"
                           "<c:supported-calendar-component-set/></d:prop></d:propfind>");
        QList<QUrl> kandydaci;
        const QUrl znany = adres.resolved(QUrl(QStringLiteral("/.well-known/caldav")));
        if (adres.path().isEmpty() || adres.path() == QLatin1String("/"))
            kandydaci << znany << adres;
        else
            kandydaci << adres << znany;
        QUrl zasada;
        Odpowiedz ostatnia;
        for (const QUrl& k : kandydaci) {
            const Odpowiedz o = Zadanie("PROPFIND", k, Xml(prop), 0);
            ostatnia = o;
            // The other candidate would be asked with the same name and password, so a refusal
            // ends the search at once.
            if (o.status == 401) {
                blad = QStringLiteral("Serwer nie przyjął nazwy użytkownika lub hasła.");
                return false;
            }
            if (o.status != 207)
                continue;
            for (const OdpowiedzDav& r : Multistatus(o.tresc)) {
                // Hrefs are resolved against the address that answered, not the one asked: the
                // well-known address usually redirects, and relative paths belong to the target.
                const QUrl tu = o.adres.resolved(QUrl(r.href));
                if (const auto d = r.wlasciwosci.constFind(Nazwa(CalDav, QStringLiteral("calendar-home-set")));
                    d != r.wlasciwosci.cend() && !d->hrefy.isEmpty()) {
                    // A home in a response is preferred to a principal in the same response, as it
                    // saves the second request below.
                    domowy = tu.resolved(QUrl(d->hrefy.first()));
                } else if (const auto p = r.wlasciwosci.constFind(Nazwa(Dav, QStringLiteral("current-user-principal")));
                           p != r.wlasciwosci.cend() && !p->hrefy.isEmpty()) {
                    zasada = tu.resolved(QUrl(p->hrefy.first()));
                } else if (JestKalendarzem(r)) {
                    // The address of a calendar itself.
                    kalendarze << Kalendarz(r, tu);
                    // The parent collection serves as the home: for "/cal/anna/work/" it is
                    // "/cal/anna/". The search ends with this one calendar and does not list its
                    // neighbours.
                    domowy = tu.resolved(QUrl(QStringLiteral("..")));
                    return true;
                }
            }
            if (!domowy.isEmpty() || !zasada.isEmpty())
                break;
        }
        // The principal is asked only when no candidate gave the home itself.
        if (domowy.isEmpty() && !zasada.isEmpty()) {
            const Odpowiedz o = Zadanie("PROPFIND", zasada, Xml(prop), 0);
            if (o.status == 207)
                for (const OdpowiedzDav& r : Multistatus(o.tresc))
                    if (const auto d = r.wlasciwosci.constFind(Nazwa(CalDav, QStringLiteral("calendar-home-set")));
                        d != r.wlasciwosci.cend() && !d->hrefy.isEmpty())
                        domowy = o.adres.resolved(QUrl(d->hrefy.first()));
        }
        if (domowy.isEmpty()) {
            // A network message from the last candidate tried says more than the general one,
            // which remains for servers that answered without naming a home.
            blad = !ostatnia.blad.isEmpty()
                       ? ostatnia.blad
                       : QStringLiteral("Pod tym adresem nie ma serwera CalDAV (nie znaleziono kalendarzy).");
            return false;
        }
        // The home was read from the server's answer, so it is held to the same rule as the typed
        // address before anything is sent there.
        if (!Sprawdz(domowy, blad))
            return false;
        return Kalendarze(domowy, kalendarze, blad);
    }

    // Makes the collection under a fresh UUID, so two calendars with the same display name do not
    // clash. The calendar is then read back to learn what the server granted.
    bool Utworz(const QUrl& domowy, const QString& nazwa, KalendarzSerwera& wynik, QString& blad) override
    {
        if (!Sprawdz(domowy, blad))
            return false;
        QUrl baza = domowy;
        // Without the final slash, resolving would replace the last segment: "/cal/anna" would
        // give "/cal/kalmiro-…/" and not "/cal/anna/kalmiro-…/".
        if (!baza.path().endsWith(QLatin1Char('/')))
            baza.setPath(baza.path() + QLatin1Char('/'));
        const QUrl adres = baza.resolved(
            QUrl(QStringLiteral("kalmiro-") + QUuid::createUuid().toString(QUuid::WithoutBraces) + QLatin1Char('/')));
        // Both values go into one arg() call, which fills the places in a single pass. A calendar
        // name that contains "%2" therefore stays as it is.
        auto tresc = [&](bool dziennik) {
            return Xml(QStringLiteral("<c:mkcalendar xmlns:d=\"DAV:\" xmlns:c=\"urn:ietf:params:xml:ns:caldav\">"
                                      "<d:set><d:prop><d:displayname>%1</d:displayname>"
                                      "<c:supported-calendar-component-set><c:comp name=\"VTODO\"/>%2"
                                      "</c:supported-calendar-component-set></d:prop></d:set></c:mkcalendar>")
                           .arg(Escape(nazwa), dziennik ? QStringLiteral("<c:comp name=\"VJOURNAL\"/>") : QString()));
        };
        Odpowiedz o = Zadanie("MKCALENDAR", adres, tresc(true), -1);
        // A server without journals refuses them.
        if (o.status >= 400 && o.status != 401)
            o = Zadanie("MKCALENDAR", adres, tresc(false), -1);
        if (o.status != 201 && o.status != 200) {
            blad = Opis(o, QStringLiteral("Serwer nie utworzył kalendarza"));
            return false;
        }
        QList<KalendarzSerwera> k;
        // Depth 0 asks about the new collection alone. If this read fails the calendar still
        // exists, so the call succeeds with the values sent, and notes are taken as unsupported.
        if (Kalendarze(adres, k, blad, 0) && !k.isEmpty()) {
            wynik = k.first();
        } else {
            wynik.adres = adres;
            wynik.nazwa = nazwa;
            wynik.notatki = false;
        }
        return true;
    }

    // Works in three steps: find which items changed or went (by sync-token, else by ctag and
    // ETags), decide which to fetch, then fetch their text in bulk or in portions. lista holds the
    // ETags the server reported, and juz the paths already chosen for fetching.
    bool Pobierz(const QUrl& kalendarz, const QString& token, const QHash<QString, QString>& znane,
                 const QStringList& doPobrania, ZmianyKalendarza& wynik, QString& blad) override
    {
        wynik = ZmianyKalendarza();
        if (!Sprawdz(kalendarz, blad))
            return false;
        QHash<QString, QString> lista;  // href -> etag
        // True when lista names the whole collection. Only then does the absence of a known item
        // mean it was deleted; in an answer to a token it means the item is unchanged.
        bool pelna = false;
        bool przezToken = false;
        // A server without sync-tokens is followed by its ctag, kept in the
        // token's place with this mark.
        const QString ZnakCtag = QStringLiteral("ctag:");
        // A token with the ctag mark means nothing to sync-collection, so a calendar once followed
        // by ctag goes straight to the second way.
        if (!token.startsWith(ZnakCtag) && !bezTokenow_) {
            QString t = token;
            // Two tries at most: one with the caller's token and, if that is refused, one with an
            // empty token that asks for everything. Other refusals lead to the ctag way below.
            for (int proba = 0; proba < 2 && !przezToken; ++proba) {
                const QString tresc =
                    QStringLiteral("<d:sync-collection xmlns:d=\"DAV:\"><d:sync-token>%1</d:sync-token>"
                                   "<d:sync-level>1</d:sync-level><d:prop><d:getetag/></d:prop>"
                                   "</d:sync-collection>")
                        .arg(Escape(t));
                const Odpowiedz o = Zadanie("REPORT", kalendarz, Xml(tresc), 0);
                // Without a connection or a valid login the ctag way would fail as well, so the
                // call ends here.
                if (o.status == 0 || o.status == 401) {
                    blad = Opis(o, QString());
                    return false;
                }
                if (o.status == 207) {
                    przezToken = true;
                    pelna = t.isEmpty();
                    for (const OdpowiedzDav& r : Multistatus(o.tresc, &wynik.token)) {
                        const QString h = Sciezka(o.adres, r.href);
                        // The collection may appear in its own listing and is not an item.
                        if (h == Sciezka(o.adres, kalendarz.path()))
                            continue;
                        if (r.status == 404)
                            wynik.usuniete << h;
                        else
                            lista.insert(h, r.wlasciwosci.value(Nazwa(Dav, QStringLiteral("getetag"))).tekst.trimmed());
                    }
                } else if (!t.isEmpty() && (o.status == 403 || o.status == 409 || o.status == 400)) {
                    // The token is no longer valid: everything again.
                    t.clear();
                } else {
                    break;
                }
            }
        }
        if (!przezToken) {
            // No sync-token: the collection's ctag says whether anything
            // changed; if it did, every item's ETag, compared with the known ones.
            const QString ctagi =
                QStringLiteral("<d:propfind xmlns:d=\"DAV:\" xmlns:cs=\"http://calendarserver.org/ns/\">"
                               "<d:prop><cs:getctag/></d:prop></d:propfind>");
            const Odpowiedz c = Zadanie("PROPFIND", kalendarz, Xml(ctagi), 0);
            if (c.status == 0 || c.status == 401) {
                blad = Opis(c, QString());
                return false;
            }
            QString ctag;
            if (c.status == 207)
                for (const OdpowiedzDav& r : Multistatus(c.tresc))
                    if (const auto w = r.wlasciwosci.constFind(Nazwa(Cs, QStringLiteral("getctag")));
                        w != r.wlasciwosci.cend())
                        ctag = w->tekst.trimmed();
            if (!ctag.isEmpty()) {
                wynik.token = ZnakCtag + ctag;
                // An equal ctag means nothing changed, so the listing is skipped. The known items
                // are still reported as named, or the caller would see an empty collection. Items
                // in doPobrania need the fetch below and rule out this shortcut.
                if (wynik.token == token && doPobrania.isEmpty()) {
                    wynik.zgloszone = znane.keys();
                    return true;
                }
            }
            const QString tresc = QStringLiteral(
                "<d:propfind xmlns:d=\"DAV:\"><d:prop><d:getetag/><d:resourcetype/></d:prop></d:propfind>");
            // Depth 1 lists the members of the collection along with the collection itself, which
            // is skipped below together with any nested collections.
            const Odpowiedz o = Zadanie("PROPFIND", kalendarz, Xml(tresc), 1);
            if (o.status != 207) {
                blad = Opis(o, QStringLiteral("Serwer nie podał listy zadań"));
                return false;
            }
            pelna = true;
            for (const OdpowiedzDav& r : Multistatus(o.tresc)) {
                const QString h = Sciezka(o.adres, r.href);
                if (h == Sciezka(o.adres, kalendarz.path()) ||
                    r.wlasciwosci.value(Nazwa(Dav, QStringLiteral("resourcetype")))
                        .dzieci.contains(Nazwa(Dav, QStringLiteral("collection"))))
                    continue;
                lista.insert(h, r.wlasciwosci.value(Nazwa(Dav, QStringLiteral("getetag"))).tekst.trimmed());
            }
        }
        // Taken before the missing items are added to usuniete, so it holds only what the server
        // itself named, including the deletions it reported.
        wynik.zgloszone = lista.keys() + wynik.usuniete;
        if (pelna)
            for (auto it = znane.cbegin(); it != znane.cend(); ++it)
                if (!lista.contains(it.key()))
                    wynik.usuniete << it.key();
        QStringList pobierz;
        QSet<QString> juz;
        for (auto it = lista.cbegin(); it != lista.cend(); ++it)
            if (it.value().isEmpty() || znane.value(it.key()) != it.value()) {
                pobierz << it.key();
                juz.insert(it.key());
            }
        for (const QString& h : doPobrania) {
            // The caller's addresses are brought to the same form as the keys of lista. Items
            // already chosen, or known to be gone, are not asked for again.
            const QString s = Sciezka(kalendarz, h);
            if (!juz.contains(s) && !wynik.usuniete.contains(s)) {
                pobierz << s;
                juz.insert(s);
            }
        }
        // Adds one item to zmienione and tells whether the response carried its text. Without an
        // ETag in this response, the one from the listing is used.
        auto wez = [&](const OdpowiedzDav& r, const QString& h) {
            const auto dane = r.wlasciwosci.constFind(Nazwa(CalDav, QStringLiteral("calendar-data")));
            if (dane == r.wlasciwosci.cend())
                return false;
            ZmianyKalendarza::Zasob z;
            z.href = h;
            z.etag = r.wlasciwosci.value(Nazwa(Dav, QStringLiteral("getetag"))).tekst.trimmed();
            if (z.etag.isEmpty())
                z.etag = lista.value(h);
            z.ics = dane->tekst.toUtf8();
            wynik.zmienione << z;
            return true;
        };
        // Many items: the whole collection in one answer, as a multiget
        // costs some servers time in proportion to the collection for each
        // portion. What it leaves out, or a refusal, goes to the multigets.
        if (!pobierz.isEmpty() && (token.isEmpty() || pobierz.size() > PorcjaPobierania)) {
            const QString tresc = QStringLiteral(
                "<c:calendar-query xmlns:d=\"DAV:\" xmlns:c=\"urn:ietf:params:xml:ns:caldav\"><d:prop><d:getetag/>"
                "<c:calendar-data/></d:prop><c:filter><c:comp-filter name=\"VCALENDAR\"/></c:filter>"
                "</c:calendar-query>");
            const Odpowiedz o = Zadanie("REPORT", kalendarz, Xml(tresc), 1);
            bool czytelna = false;
            const QList<OdpowiedzDav> odpowiedzi =
                o.status == 207 ? Multistatus(o.tresc, nullptr, &czytelna) : QList<OdpowiedzDav>();
            // Only an answer that parsed to its end is used. Otherwise pobierz stays whole and the
            // multigets fetch it all.
            if (czytelna) {
                QSet<QString> reszta = juz;
                for (const OdpowiedzDav& r : odpowiedzi) {
                    const QString h = Sciezka(o.adres, r.href);
                    // The answer covers the whole collection, so items not asked for are passed
                    // over. Removing a path once taken also keeps a repeated response from adding
                    // the item twice.
                    if (r.status == 200 && reszta.contains(h) && wez(r, h))
                        reszta.remove(h);
                }
                QStringList brakujace;
                for (const QString& h : std::as_const(pobierz))
                    if (reszta.contains(h))
                        brakujace << h;
                pobierz = brakujace;
            }
        }
        // With 600 items this sends three requests, for 250, 250 and 100. It does nothing when the
        // bulk answer left no gaps.
        for (qsizetype od = 0; od < pobierz.size(); od += PorcjaPobierania) {
            QString hrefy;
            for (qsizetype i = od; i < std::min(pobierz.size(), od + PorcjaPobierania); ++i)
                hrefy += QStringLiteral("<d:href>") + Escape(pobierz[i]) + QStringLiteral("</d:href>");
            const QString tresc = QStringLiteral("<c:calendar-multiget xmlns:d=\"DAV:\" "
                                                 "xmlns:c=\"urn:ietf:params:xml:ns:caldav\"><d:prop><d:getetag/>"
                                                 "<c:calendar-data/></d:prop>%1</c:calendar-multiget>")
                                      .arg(hrefy);
            const Odpowiedz o = Zadanie("REPORT", kalendarz, Xml(tresc), -1);
            if (o.status != 207) {
                blad = Opis(o, QStringLiteral("Serwer nie wydał zadań"));
                return false;
            }
            for (const OdpowiedzDav& r : Multistatus(o.tresc)) {
                const QString h = Sciezka(o.adres, r.href);
                // The item vanished between the listing and this request, so it counts as deleted
                // rather than as an error.
                if (r.status == 404) {
                    if (!wynik.usuniete.contains(h))
                        wynik.usuniete << h;
                    continue;
                }
                wez(r, h);
            }
        }
        return true;
    }

    // Keeps up to ZapisowNaRaz requests in flight, and each finished one starts the next through
    // dalej. The handlers refer to zapisy by index and to the local variables by reference, so the
    // method must not return, nor the list change size, while they can still run.
    bool Wyslij(const QUrl& kalendarz, QList<ZapisSerwera>& zapisy, QString& blad) override
    {
        if (!Sprawdz(kalendarz, blad))
            return false;
        // A few requests at a time: a distant server is not waited on once per item.
        qsizetype nastepny = 0, wToku = 0;
        bool przerwane = false;
        QEventLoop petla;
        // Declared before wyslij, whose finished handler calls it, and given its body afterwards,
        // because the two refer to each other.
        std::function<void()> dalej;
        auto wyslij = [&](qsizetype i) {
            ZapisSerwera& z = zapisy[i];
            QNetworkRequest r(kalendarz.resolved(QUrl(z.href)));
            r.setTransferTimeout(MsNaZadanie);
            if (z.usun) {
                // If-Match makes the server refuse the write when the item has changed since that
                // ETag was seen. The refusal comes back as the item's status and is not a failure
                // of the whole call.
                if (!z.etag.isEmpty())
                    r.setRawHeader("If-Match", z.etag.toUtf8());
            } else {
                r.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("text/calendar; charset=utf-8"));
                if (!z.etag.isEmpty())
                    r.setRawHeader("If-Match", z.etag.toUtf8());
                else
                    r.setRawHeader("If-None-Match", "*");
            }
            QNetworkReply* o = z.usun ? siec_.deleteResource(r) : siec_.put(r, z.ics);
            ++wToku;
            // With petla as the context object the connection ends with this method, so a late
            // signal cannot reach variables that are gone. The values o and i are copied, as they
            // change from one request to the next.
            QObject::connect(o, &QNetworkReply::finished, &petla, [&, o, i] {
                ZapisSerwera& w = zapisy[i];
                w.status = o->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
                w.nowyEtag = QString::fromUtf8(o->rawHeader("ETag")).trimmed();
                // No HTTP status means the connection failed. No further writes are started, those
                // in flight are waited for, and the first message is kept.
                if (w.status == 0) {
                    przerwane = true;
                    if (blad.isEmpty())
                        blad = BladSieci(o);
                }
                o->deleteLater();
                --wToku;
                dalej();
            });
        };
        dalej = [&] {
            while (!przerwane && wToku < ZapisowNaRaz && nastepny < zapisy.size())
                wyslij(nastepny++);
            // Ends the wait once nothing is in flight, whether the list is used up or the writing
            // was broken off.
            if (wToku == 0)
                petla.quit();
        };
        dalej();
        // The thread's quit() ends this loop too.
        if (wToku > 0)
            petla.exec();
        if (wToku > 0) {
            // The thread is ending: the requests still out go with it.
            for (QNetworkReply* o : siec_.findChildren<QNetworkReply*>())
                o->abort();
            przerwane = true;
            if (blad.isEmpty())
                blad = QStringLiteral("Przerwano.");
        }
        return !przerwane;
    }

    void BezTokenow() override { bezTokenow_ = true; }

private:
    bool Sprawdz(const QUrl& adres, QString& blad)
    {
        if (AdresDozwolony(adres))
            return true;
        blad = QStringLiteral("Adres serwera musi zaczynać się od https:// (zwykłe http tylko do tego komputera).");
        return false;
    }

    // A calendar is known by a caldav "calendar" element directly inside resourcetype, beside the
    // usual "collection".
    static bool JestKalendarzem(const OdpowiedzDav& r)
    {
        return r.wlasciwosci.value(Nazwa(Dav, QStringLiteral("resourcetype")))
            .dzieci.contains(Nazwa(CalDav, QStringLiteral("calendar")));
    }

    static KalendarzSerwera Kalendarz(const OdpowiedzDav& r, const QUrl& adres)
    {
        KalendarzSerwera k;
        k.adres = adres;
        k.nazwa = r.wlasciwosci.value(Nazwa(Dav, QStringLiteral("displayname"))).tekst.trimmed();
        // A calendar without a display name is called by its last path segment: "/cal/anna/work/"
        // gives "work". The index is -2 because the final slash leaves an empty section at the
        // end.
        if (k.nazwa.isEmpty())
            k.nazwa = adres.path().section(QLatin1Char('/'), -2, -2);
        const auto zestaw = r.wlasciwosci.constFind(Nazwa(CalDav, QStringLiteral("supported-calendar-component-set")));
        // Without the property a calendar takes every kind.
        k.notatki = zestaw == r.wlasciwosci.cend() || zestaw->nazwy.contains(QStringLiteral("VJOURNAL"));
        return k;
    }

    // Like notatki above, a missing component set counts as no restriction, so such a calendar is
    // accepted for to-dos.
    static bool BierzeZadania(const OdpowiedzDav& r)
    {
        const auto zestaw = r.wlasciwosci.constFind(Nazwa(CalDav, QStringLiteral("supported-calendar-component-set")));
        return zestaw == r.wlasciwosci.cend() || zestaw->nazwy.contains(QStringLiteral("VTODO"));
    }

    // Appends to the list without clearing it. Depth 1 looks at the collections inside a home,
    // depth 0 at a single calendar, as Utworz needs.
    bool Kalendarze(const QUrl& domowy, QList<KalendarzSerwera>& kalendarze, QString& blad, int glebokosc = 1)
    {
        const QString prop = QStringLiteral(
            "<d:propfind xmlns:d=\"DAV:\" xmlns:c=\"urn:ietf:params:xml:ns:caldav\"><d:prop><d:resourcetype/>"
            "<d:displayname/><c:supported-calendar-component-set/></d:prop></d:propfind>");
        const Odpowiedz o = Zadanie("PROPFIND", domowy, Xml(prop), glebokosc);
        if (o.status != 207) {
            blad = Opis(o, QStringLiteral("Serwer nie podał listy kalendarzy"));
            return false;
        }
        for (const OdpowiedzDav& r : Multistatus(o.tresc))
            if (JestKalendarzem(r) && BierzeZadania(r))
                kalendarze << Kalendarz(r, o.adres.resolved(QUrl(r.href)));
        return true;
    }

    // Used when no HTTP status came. It reads the reply, so it must be called before the reply is
    // deleted.
    static QString BladSieci(QNetworkReply* o)
    {
        switch (o->error()) {
        case QNetworkReply::ConnectionRefusedError:
        case QNetworkReply::HostNotFoundError:
        case QNetworkReply::TimeoutError:
        case QNetworkReply::OperationCanceledError:
        case QNetworkReply::RemoteHostClosedError:
        case QNetworkReply::TemporaryNetworkFailureError:
        case QNetworkReply::NetworkSessionFailedError:
        case QNetworkReply::UnknownNetworkError:
            return QStringLiteral("Brak połączenia z serwerem (") + o->errorString() + QLatin1Char(')');
        case QNetworkReply::SslHandshakeFailedError:
            return QStringLiteral("Połączenie z serwerem nie jest bezpieczne (") + o->errorString() + QLatin1Char(')');
        default:
            return o->errorString();
        }
    }

    // Chooses the message by status: the network text for 0, the login message for 401, otherwise
    // co with the HTTP code. An empty co gives a general wording.
    static QString Opis(const Odpowiedz& o, const QString& co)
    {
        if (o.status == 0)
            return o.blad.isEmpty() ? QStringLiteral("Brak połączenia z serwerem.") : o.blad;
        if (o.status == 401)
            return QStringLiteral("Serwer nie przyjął nazwy użytkownika lub hasła.");
        return (co.isEmpty() ? QStringLiteral("Serwer odpowiedział błędem") : co) + QStringLiteral(" (HTTP ") +
               QString::number(o.status) + QStringLiteral(").");
    }

    // One request, waited for on this thread's event loop; redirects are
    // followed by hand, so that the method and body stay and no redirect
    // leads to plain http elsewhere. Depth -1: no Depth header.
    Odpowiedz Zadanie(const QByteArray& metoda, const QUrl& adres, const QByteArray& tresc, int glebokosc)
    {
        Odpowiedz wynik;
        QUrl url = adres;
        // The first request plus up to five redirects, so six requests at most; a redirect on the
        // sixth leaves the loop.
        for (int i = 0; i <= NajwiecejPrzekierowan; ++i) {
            // Checked on each round before anything is sent, so neither the body nor the password
            // goes to a redirect target that AdresDozwolony refuses.
            if (!AdresDozwolony(url)) {
                wynik.blad = QStringLiteral("Serwer przekierował na niedozwolony adres: ") + url.toDisplayString();
                return wynik;
            }
            QNetworkRequest r(url);
            r.setTransferTimeout(MsNaZadanie);
            r.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/xml; charset=utf-8"));
            if (glebokosc >= 0)
                r.setRawHeader("Depth", QByteArray::number(glebokosc));
            QNetworkReply* o = siec_.sendCustomRequest(r, metoda, tresc);
            QEventLoop petla;
            QObject::connect(o, &QNetworkReply::finished, &petla, &QEventLoop::quit);
            // The thread's quit() ends this loop too.
            if (!o->isFinished())
                petla.exec();
            // The loop can also end because the thread was told to quit. The reply is then still
            // running and has to be aborted before it is deleted.
            if (!o->isFinished()) {
                o->abort();
                delete o;
                wynik.blad = QStringLiteral("Przerwano.");
                return wynik;
            }
            wynik.status = o->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
            wynik.tresc = o->readAll();
            wynik.etag = QString::fromUtf8(o->rawHeader("ETag")).trimmed();
            // Overwritten on each hop, so callers resolve hrefs against the address that gave the
            // final answer.
            wynik.adres = url;
            if (wynik.status == 0)
                wynik.blad = BladSieci(o);
            const QUrl dalej = o->attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl();
            delete o;
            if (wynik.status >= 300 && wynik.status < 400 && dalej.isValid()) {
                // The target may be relative, so it is resolved against the current address, not
                // the first one.
                url = url.resolved(dalej);
                continue;
            }
            return wynik;
        }
        // The status still holds the last 3xx code; setting it to 0 makes Opis show the message
        // below instead of that code.
        wynik.status = 0;
        wynik.blad = QStringLiteral("Za dużo przekierowań.");
        return wynik;
    }

    QString uzytkownik_, haslo_;
    bool bezTokenow_ = false;
    // Declared last and so destroyed first, while the name and password its handler reads still
    // exist.
    QNetworkAccessManager siec_;
};

}  // namespace

// The only way to make a Klient from outside, since the class lives in the unnamed namespace. Call
// it on the thread that will use the client, because the network manager belongs to the thread
// that creates it.
std::unique_ptr<KlientCalDAV> NowyKlientCalDav(const QString& uzytkownik, const QString& haslo)
{
    return std::make_unique<Klient>(uzytkownik, haslo);
}
