// SPDX-License-Identifier: GPL-3.0-or-later
// The calendar plugin: libical, Qt Network and QtKeychain, mapped only while
// the synchronisation is on or a calendar file is exported or imported.
#include "KalendarzIcal.h"
#include "KlientCalDav.h"
#include "ModulKalendarza.h"

#include <qt6keychain/keychain.h>

#include <QObject>

namespace {

const QString Usluga = QStringLiteral("Kalmiro");

}  // namespace

class KalendarzQt : public QObject, public ModulKalendarza {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID ModulKalendarza_iid)
    Q_INTERFACES(ModulKalendarza)

public:
    bool Czytaj(const QByteArray& tekst, std::vector<ElementKalendarza>& elementy, QString& blad) override
    {
        return Ical::Czytaj(tekst, elementy, blad);
    }

    QByteArray Plik(const std::vector<ElementKalendarza>& elementy, const CzesciDaty& teraz) override
    {
        return Ical::Plik(elementy, teraz);
    }

    QByteArray Zasob(const QByteArray& stary, const ElementKalendarza& nowy, const CzesciDaty& teraz) override
    {
        return Ical::Zasob(stary, nowy, teraz);
    }

    std::unique_ptr<KlientCalDAV> Klient(const QString& uzytkownik, const QString& haslo) override
    {
        return NowyKlientCalDav(uzytkownik, haslo);
    }

    void Haslo(Sejf co, const QString& klucz, const QString& haslo,
               std::function<void(bool, const QString&, const QString&)> gotowe) override
    {
        QKeychain::Job* zadanie = nullptr;
        switch (co) {
        case Sejf::Czytaj:
            zadanie = new QKeychain::ReadPasswordJob(Usluga);
            break;
        case Sejf::Zapisz: {
            auto* z = new QKeychain::WritePasswordJob(Usluga);
            z->setTextData(haslo);
            zadanie = z;
            break;
        }
        case Sejf::Usun:
            zadanie = new QKeychain::DeletePasswordJob(Usluga);
            break;
        }
        // Never a file in the clear when the desktop has no secret store.
        zadanie->setInsecureFallback(false);
        zadanie->setAutoDelete(true);
        zadanie->setKey(klucz);
        QObject::connect(zadanie, &QKeychain::Job::finished, zadanie, [gotowe = std::move(gotowe)](QKeychain::Job* j) {
            const bool ok = j->error() == QKeychain::NoError;
            QString tekst;
            if (auto* r = qobject_cast<QKeychain::ReadPasswordJob*>(j); r && ok)
                tekst = r->textData();
            // A password that is not there is no failure to remove it.
            const bool brak = j->error() == QKeychain::EntryNotFound;
            gotowe(ok || (brak && qobject_cast<QKeychain::DeletePasswordJob*>(j)), tekst,
                   ok ? QString() : j->errorString());
        });
        zadanie->start();
    }
};

#include "KalendarzModul.moc"
