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
#include <QVariantMap>

namespace {

const QString Usluga = QStringLiteral("org.freedesktop.Notifications");
const QString Sciezka = QStringLiteral("/org/freedesktop/Notifications");

// Every call is asynchronous: a service that hangs never holds up the
// program, and one that fails is simply not used.
class Klient : public QObject {
    Q_OBJECT

public:
    std::function<void()> naAkcje;

    void Pokaz(const QString& temat, const QString& tekst)
    {
        QDBusConnection szyna = QDBusConnection::sessionBus();
        if (!szyna.isConnected())
            return;
        if (!podlaczony) {
            szyna.connect(Usluga, Sciezka, Usluga, QStringLiteral("ActionInvoked"), this, SLOT(Akcja(uint, QString)));
            szyna.connect(Usluga, Sciezka, Usluga, QStringLiteral("NotificationClosed"), this,
                          SLOT(Zamknieta(uint, uint)));
            szyna.connect(Usluga, Sciezka, Usluga, QStringLiteral("ActivationToken"), this, SLOT(Zeton(uint, QString)));
            podlaczony = true;
        }
        Wycofaj();
        const quint64 numer = ++wyslane;
        // A service that reads markup in the body gets the text escaped:
        // what the user typed is shown as it is.
        auto* pytanie = new QDBusPendingCallWatcher(
            szyna.asyncCall(QDBusMessage::createMethodCall(Usluga, Sciezka, Usluga, QStringLiteral("GetCapabilities"))),
            this);
        connect(pytanie, &QDBusPendingCallWatcher::finished, this,
                [this, numer, temat, tekst](QDBusPendingCallWatcher* w) {
                    w->deleteLater();
                    QDBusPendingReply<QStringList> mozliwosci = *w;
                    // A newer reminder, or this one confirmed already.
                    if (mozliwosci.isError() || numer != wyslane)
                        return;
                    const bool znaczniki = mozliwosci.value().contains(QStringLiteral("body-markup"));
                    Wyslij(numer, temat, znaczniki ? tekst.toHtmlEscaped() : tekst);
                });
    }

    void Wycofaj()
    {
        ++wyslane;
        if (id == 0)
            return;
        QDBusMessage m = QDBusMessage::createMethodCall(Usluga, Sciezka, Usluga, QStringLiteral("CloseNotification"));
        m << id;
        id = 0;
        zeton.clear();
        QDBusConnection::sessionBus().call(m, QDBus::NoBlock);
    }

public slots:
    void Akcja(uint numer, const QString& klucz)
    {
        if (numer == 0 || numer != id || klucz != QLatin1String("default") || !naAkcje)
            return;
        // A Wayland compositor lets a window come forward with the token the
        // service handed over for this click; Qt takes it from here.
        const bool zZetonem = !zeton.isEmpty();
        if (zZetonem)
            qputenv("XDG_ACTIVATION_TOKEN", zeton.toUtf8());
        zeton.clear();
        naAkcje();
        if (zZetonem)
            qunsetenv("XDG_ACTIVATION_TOKEN");
    }

    void Zeton(uint numer, const QString& wartosc)
    {
        if (numer != 0 && numer == id)
            zeton = wartosc;
    }

    void Zamknieta(uint numer, uint)
    {
        if (numer == id)
            id = 0;
    }

private:
    void Wyslij(quint64 numer, const QString& temat, const QString& tekst)
    {
        QDBusMessage m = QDBusMessage::createMethodCall(Usluga, Sciezka, Usluga, QStringLiteral("Notify"));
        QVariantMap wskazowki;
        // Critical: the desktop keeps it until the user answers.
        wskazowki.insert(QStringLiteral("urgency"), QVariant::fromValue(uchar(2)));
        wskazowki.insert(QStringLiteral("desktop-entry"), QStringLiteral("kalmiro"));
        m << QStringLiteral("Kalmiro") << uint(0) << QStringLiteral("kalmiro") << temat << tekst
          << QStringList{QStringLiteral("default"), QStringLiteral("Pokaż")} << wskazowki << int(0);
        auto* w = new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(m), this);
        connect(w, &QDBusPendingCallWatcher::finished, this, [this, numer](QDBusPendingCallWatcher* w) {
            w->deleteLater();
            QDBusPendingReply<uint> odpowiedz = *w;
            if (odpowiedz.isError())
                return;
            id = odpowiedz.value();
            // Confirmed while the service was answering: take it back.
            if (numer != wyslane)
                Wycofaj();
        });
    }

    bool podlaczony = false;
    quint64 wyslane = 0;
    uint id = 0;
    QString zeton;
};

// Made with the first notification: until a reminder needs one, the
// program does not touch the session bus.
Klient* klient = nullptr;

}  // namespace

namespace Powiadomienia {

void Pokaz(const QString& temat, const QString& tekst, std::function<void()> naAkcje)
{
    try {
        if (!klient) {
            klient = new Klient;
            klient->setObjectName(QStringLiteral("KlientPowiadomien"));
            klient->setParent(QCoreApplication::instance());
        }
        klient->naAkcje = std::move(naAkcje);
        klient->Pokaz(temat, tekst);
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
