// SPDX-License-Identifier: GPL-3.0-or-later
// Desktop notifications through the freedesktop notification service on the session bus.
#include "Powiadomienia.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QObject>
#include <QStringList>
#include <QTimer>
#include <QVariantMap>

#include <utility>

namespace {

const QString Usluga = QStringLiteral("org.freedesktop.Notifications");
const QString Sciezka = QStringLiteral("/org/freedesktop/Notifications");

// Why the service says a notification went (NotificationClosed).
constexpr uint ZamknietaWywolaniem = 3;

// Every call is asynchronous: a service that hangs never holds up the
// program, and one that fails is simply not used.
class Klient : public QObject {
    Q_OBJECT

public:
    void Pokaz(const QString& temat, const QString& tekst, const QList<Powiadomienia::Akcja>& akcje,
               Powiadomienia::Obsluga o)
    {
        Wycofaj();
        obsluga_ = std::move(o);
        const quint64 numer = ++wyslane_;
        QDBusConnection szyna = QDBusConnection::sessionBus();
        if (!szyna.isConnected()) {
            BezAkcji(numer);
            return;
        }
        if (!podlaczony_) {
            szyna.connect(Usluga, Sciezka, Usluga, QStringLiteral("ActionInvoked"), this, SLOT(Akcja(uint, QString)));
            szyna.connect(Usluga, Sciezka, Usluga, QStringLiteral("NotificationClosed"), this,
                          SLOT(Zamknieta(uint, uint)));
            szyna.connect(Usluga, Sciezka, Usluga, QStringLiteral("ActivationToken"), this, SLOT(Zeton(uint, QString)));
            podlaczony_ = true;
        }
        // A service that reads markup in the body gets the text escaped:
        // what the user typed is shown as it is.
        auto* pytanie = new QDBusPendingCallWatcher(
            szyna.asyncCall(QDBusMessage::createMethodCall(Usluga, Sciezka, Usluga, QStringLiteral("GetCapabilities"))),
            this);
        connect(pytanie, &QDBusPendingCallWatcher::finished, this,
                [this, numer, temat, tekst, akcje](QDBusPendingCallWatcher* w) {
                    w->deleteLater();
                    QDBusPendingReply<QStringList> mozliwosci = *w;
                    // A newer reminder, or this one confirmed already.
                    if (numer != wyslane_)
                        return;
                    if (mozliwosci.isError()) {
                        BezAkcji(numer);
                        return;
                    }
                    const bool znaczniki = mozliwosci.value().contains(QStringLiteral("body-markup"));
                    const bool zAkcjami = mozliwosci.value().contains(QStringLiteral("actions"));
                    Wyslij(numer, temat, znaczniki ? tekst.toHtmlEscaped() : tekst, akcje);
                    if (!zAkcjami)
                        BezAkcji(numer);
                });
    }

    void Wycofaj()
    {
        ++wyslane_;
        obsluga_ = {};
        zeton_.clear();
        if (id_ != 0)
            Zamknij(std::exchange(id_, 0));
    }

public slots:
    void Akcja(uint numer, const QString& klucz)
    {
        if (numer == 0 || numer != id_ || !obsluga_.naAkcje)
            return;
        // A Wayland compositor lets a window come forward with the token the
        // service handed over for this click; Qt takes it from here.
        const bool zZetonem = !zeton_.isEmpty();
        if (zZetonem)
            qputenv("XDG_ACTIVATION_TOKEN", zeton_.toUtf8());
        zeton_.clear();
        // A copy: the handler may send the next notification.
        const auto naAkcje = obsluga_.naAkcje;
        naAkcje(klucz);
        if (zZetonem)
            qunsetenv("XDG_ACTIVATION_TOKEN");
    }

    void Zeton(uint numer, const QString& wartosc)
    {
        if (numer != 0 && numer == id_)
            zeton_ = wartosc;
    }

    void Zamknieta(uint numer, uint powod)
    {
        if (numer == 0 || numer != id_)
            return;
        id_ = 0;
        if (powod != ZamknietaWywolaniem && obsluga_.naZamkniecie) {
            const auto naZamkniecie = obsluga_.naZamkniecie;
            naZamkniecie();
        }
    }

private:
    void Wyslij(quint64 numer, const QString& temat, const QString& tekst, const QList<Powiadomienia::Akcja>& akcje)
    {
        QDBusMessage m = QDBusMessage::createMethodCall(Usluga, Sciezka, Usluga, QStringLiteral("Notify"));
        QVariantMap wskazowki;
        // Critical: the desktop keeps it until the user answers.
        wskazowki.insert(QStringLiteral("urgency"), QVariant::fromValue(uchar(2)));
        // Kept after its action where the service can, so it can bring the
        // window forward again.
        wskazowki.insert(QStringLiteral("resident"), true);
        wskazowki.insert(QStringLiteral("desktop-entry"), QStringLiteral("kalmiro"));
        QStringList lista{QStringLiteral("default"), QStringLiteral("Pokaż")};
        for (const Powiadomienia::Akcja& a : akcje)
            lista << a.klucz << a.tekst;
        m << QStringLiteral("Kalmiro") << uint(0) << QStringLiteral("kalmiro") << temat << tekst << lista << wskazowki
          << int(0);
        auto* w = new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(m), this);
        connect(w, &QDBusPendingCallWatcher::finished, this, [this, numer](QDBusPendingCallWatcher* w) {
            w->deleteLater();
            QDBusPendingReply<uint> odpowiedz = *w;
            if (odpowiedz.isError()) {
                BezAkcji(numer);
                return;
            }
            // Confirmed while the service was answering: take it back.
            if (numer != wyslane_)
                Zamknij(odpowiedz.value());
            else
                id_ = odpowiedz.value();
        });
    }

    static void Zamknij(uint numer)
    {
        QDBusMessage m = QDBusMessage::createMethodCall(Usluga, Sciezka, Usluga, QStringLiteral("CloseNotification"));
        m << numer;
        QDBusConnection::sessionBus().call(m, QDBus::NoBlock);
    }

    // Later, from the event loop, and only while `numer` is the last one.
    void BezAkcji(quint64 numer)
    {
        QTimer::singleShot(0, this, [this, numer] {
            if (numer == wyslane_ && obsluga_.bezAkcji) {
                const auto bezAkcji = obsluga_.bezAkcji;
                bezAkcji();
            }
        });
    }

    Powiadomienia::Obsluga obsluga_;
    bool podlaczony_ = false;
    quint64 wyslane_ = 0;
    uint id_ = 0;
    QString zeton_;
};

// Made with the first notification: until a reminder needs one, the
// program does not touch the session bus.
Klient* klient = nullptr;

}  // namespace

namespace Powiadomienia {

void Pokaz(const QString& temat, const QString& tekst, const QList<Akcja>& akcje, Obsluga obsluga)
{
    try {
        if (!klient) {
            klient = new Klient;
            klient->setObjectName(QStringLiteral("KlientPowiadomien"));
            klient->setParent(QCoreApplication::instance());
        }
        klient->Pokaz(temat, tekst, akcje, std::move(obsluga));
    } catch (...) {
        // The window shows all the same.
    }
}

void Wycofaj()
{
    try {
        // Nothing to withdraw unless a notification was ever sent.
        if (klient)
            klient->Wycofaj();
    } catch (...) {
    }
}

}  // namespace Powiadomienia

#include "Powiadomienia.moc"
