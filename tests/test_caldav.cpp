// SPDX-License-Identifier: GPL-3.0-or-later
// The synchronisation against real CalDAV servers the test starts on
// 127.0.0.1 (Radicale and Xandikos, the same tests against both), with the
// password in gnome-keyring on a private session bus, two profiles of this
// program syncing through one calendar, and python3-caldav on the other
// side the way a phone's task app works on it.
#include "EngineUnit.h"
#include "PlikPrywatny.h"
#include "Synchronizacja.h"
#include "ZmianyZZewnatrz.h"
#include "caldav_pomoc.h"
#include "daty_pomoc.h"
#include "magazyn_pomoc.h"
#include "opis_pomoc.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <memory>

#include <signal.h>
#include <sys/wait.h>

namespace {

SerweryCalDavTestu* serwery = nullptr;
SerwerCalDav radicale, xandikos;

// One profile of the program: its own data folder, settings and state.
struct Profil {
    QString folder;
    Synchronizacja::Ustawienia u;
};

int konce = 0;
QList<Synchronizacja::Stan> stany;

QStringList Lista()
{
    QStringList l;
    for (const Zadanie& z : Zadania)
        l << OpisZadania(z, false);
    return l;
}

// Takes over the store as the program does when it starts with that profile.
void Wejdz(Profil& p)
{
    Synchronizacja::Wylacz();
    WyczyscMagazyn();
    Czysc = false;
    QDir().mkpath(p.folder);
    PlikDanych = (p.folder + QStringLiteral("/dane.dat")).toStdString();
    if (QFile::exists(QString::fromStdString(PlikDanych)))
        WczytajDane();
    Synchronizacja::Ustaw(
        [] {
            ZbierzOczekujace();
            ZapiszDane();
        },
        [](const Synchronizacja::Stan& s) {
            stany << s;
            if (s.rodzaj == Synchronizacja::Stan::Gotowa || s.rodzaj == Synchronizacja::Stan::Blad)
                ++konce;
        });
}

// One pass of the profile's synchronisation (turned on if it is not),
// waited for; its state.
Synchronizacja::Stan Synchronizuj(Profil& p)
{
    const int przed = konce;
    if (Synchronizacja::Wlaczona())
        Synchronizacja::Synchronizuj();
    else
        Synchronizacja::Wlacz(p.u);
    [&] { QTRY_VERIFY_WITH_TIMEOUT(konce > przed && !Synchronizacja::WToku(), 120000); }();
    if (Synchronizacja::ObecnyStan().rodzaj != Synchronizacja::Stan::Gotowa)
        qInfo("%s", qPrintable(Synchronizacja::ObecnyStan().tekst));
    return Synchronizacja::ObecnyStan();
}

void Zapisz()
{
    ZbierzOczekujace();
    ZapiszDane();
}

int Znajdz(const std::string& temat)
{
    for (size_t i = 0; i < Zadania.size(); ++i)
        if (Zadania[i].Temat == temat)
            return int(i);
    return -1;
}

QByteArray Czytaj(const QString& sciezka)
{
    QFile f(sciezka);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Whether a request to the server at `port` lies unread on its side.
bool ZapytanieCzeka(int port)
{
    QFile f(QStringLiteral("/proc/net/tcp"));
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QString lokalny = QStringLiteral(":%1").arg(port, 4, 16, QLatin1Char('0')).toUpper();
    for (const QByteArray& linia : f.readAll().split('\n')) {
        const QList<QByteArray> p = linia.simplified().split(' ');
        // sl local rem st tx:rx; 01 is ESTABLISHED.
        if (p.size() > 4 && p[1].endsWith(lokalny.toLatin1()) && p[3] == "01" &&
            p[4].split(':').value(1).toInt(nullptr, 16) > 0)
            return true;
    }
    return false;
}

QJsonObject ElementTelefonu(const QList<QJsonObject>& lista, const QString& temat)
{
    for (const QJsonObject& o : lista)
        if (o.value(QStringLiteral("summary")).toString() == temat)
            return o;
    return {};
}

}  // namespace

class TestCalDav : public QObject {
    Q_OBJECT

    QTemporaryDir katalog;
    int numer = 0;

    SerwerCalDav& Serwer(const QString& nazwa) { return nazwa == QLatin1String("Radicale") ? radicale : xandikos; }

    // A new calendar of its own for each test, and two profiles on it.
    bool Przygotuj(const SerwerCalDav& s, Profil& a, Profil& b, QString& kalendarz)
    {
        QList<KalendarzSerwera> k;
        QUrl domowy;
        QString blad;
        if (!Synchronizacja::Znajdz(QUrl(s.Adres()), Uzytkownik, Haslo, k, domowy, blad)) {
            qWarning("%s", qPrintable(blad));
            return false;
        }
        KalendarzSerwera nowy;
        if (!Synchronizacja::UtworzKalendarz(domowy, Uzytkownik, Haslo, QStringLiteral("Test"), nowy, blad)) {
            qWarning("%s", qPrintable(blad));
            return false;
        }
        ++numer;
        for (Profil* p : {&a, &b}) {
            p->folder = katalog.path() + QStringLiteral("/%1-%2/Kalmiro").arg(numer).arg(p == &a ? 'A' : 'B');
            p->u.wlaczona = true;
            p->u.adres = s.Adres();
            p->u.uzytkownik = Uzytkownik;
            p->u.kalendarz = nowy.adres;
            p->u.notatki = nowy.notatki;
        }
        kalendarz = nowy.adres.toString();
        return ZapiszHaslo(a.u);
    }

    // The password as the settings window leaves it: in the keyring.
    bool ZapiszHaslo(const Synchronizacja::Ustawienia& u)
    {
        bool ok = false, gotowe = false;
        Synchronizacja::Modul()->Haslo(ModulKalendarza::Sejf::Zapisz, Synchronizacja::KluczHasla(u), Haslo,
                                       [&](bool u, const QString&, const QString& b) {
                                           ok = u;
                                           gotowe = true;
                                           if (!u)
                                               qWarning("%s", qPrintable(b));
                                       });
        for (int i = 0; i < 3000 && !gotowe; ++i)
            QTest::qWait(10);
        return ok;
    }

    void serwery_data()
    {
        QTest::addColumn<QString>("serwer");
        QTest::addColumn<bool>("bezTokenow");
        QTest::newRow("Radicale") << QStringLiteral("Radicale") << false;
        QTest::newRow("Xandikos") << QStringLiteral("Xandikos") << false;
        // As a server without sync-tokens: by its ctag and the items' ETags.
        QTest::newRow("Radicale, ETagi") << QStringLiteral("Radicale") << true;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(katalog.isValid());
        QVERIFY(Synchronizacja::Modul());
        radicale = serwery->Uruchom(SerwerCalDav::Radicale, "radicale");
        xandikos = serwery->Uruchom(SerwerCalDav::Xandikos, "xandikos");
        QVERIFY(radicale.pid > 0);
        QVERIFY(xandikos.pid > 0);
        Synchronizacja::MsPoZapisie = 20;
        Synchronizacja::MsPierwszejPonowy = 3600000;
    }

    void init()
    {
        Synchronizacja::BezTokenow = QTest::currentDataTag() && QByteArray(QTest::currentDataTag()).endsWith("ETagi");
    }

    void cleanup()
    {
        Synchronizacja::Wylacz();
        WyczyscMagazyn();
        Synchronizacja::BezTokenow = false;
    }

    void odkrywanie_data() { serwery_data(); }

    // From the server's address alone: the well-known address, the user's
    // principal and calendar home, its calendars; and a new one for tasks
    // and notes.
    void odkrywanie()
    {
        QFETCH(QString, serwer);
        const SerwerCalDav& s = Serwer(serwer);
        QList<KalendarzSerwera> k;
        QUrl domowy;
        QString blad;
        QVERIFY2(Synchronizacja::Znajdz(QUrl(s.Adres()), Uzytkownik, Haslo, k, domowy, blad), qPrintable(blad));
        QVERIFY(!domowy.isEmpty());
        KalendarzSerwera nowy;
        QVERIFY2(
            Synchronizacja::UtworzKalendarz(domowy, Uzytkownik, Haslo, QStringLiteral("Zadania z Kalmiro"), nowy, blad),
            qPrintable(blad));
        QVERIFY(nowy.notatki);
        QVERIFY(Synchronizacja::Znajdz(QUrl(s.Adres()), Uzytkownik, Haslo, k, domowy, blad));
        bool jest = false;
        for (const KalendarzSerwera& x : k)
            jest = jest || (x.adres == nowy.adres && x.nazwa == QStringLiteral("Zadania z Kalmiro") && x.notatki);
        QVERIFY(jest);
        if (s.rodzaj == SerwerCalDav::Radicale) {
            QVERIFY(!Synchronizacja::Znajdz(QUrl(s.Adres()), Uzytkownik, QStringLiteral("złe"), k, domowy, blad));
            QVERIFY2(blad.contains(QStringLiteral("hasła")), qPrintable(blad));
        }
    }

    void dwaProfileITelefon_data() { serwery_data(); }

    // Added on one profile, the task is on the other and on the phone;
    // reminded, postponed, edited, deleted on one, so on the others; and
    // what the phone adds, edits, completes and deletes comes here.
    void dwaProfileITelefon()
    {
        QFETCH(QString, serwer);
        Profil a, b;
        QString kal;
        QVERIFY(Przygotuj(Serwer(serwer), a, b, kal));

        Wejdz(a);
        DodajZadanie("Dentysta", Data(2031, 4, 1, 10, 15), "Zabrać kartę", "", false);
        DodajZadanie("Podlać kwiaty", Data(2031, 3, 30, 8), "", "D3P0", false);
        DodajZadanie("Basen", Data(2031, 3, 31, 18), "", "E15P2", false);
        Notatki = {"Kupić mleko"};
        Zapisz();
        QCOMPARE(Synchronizuj(a).rodzaj, Synchronizacja::Stan::Gotowa);

        QList<QJsonObject> tel = Telefon(kal, {QStringLiteral("lista")});
        QCOMPARE(tel.size(), 4);
        QJsonObject d = ElementTelefonu(tel, QStringLiteral("Dentysta"));
        QCOMPARE(d.value("due").toString(), QStringLiteral("20310401T101500"));
        QCOMPARE(d.value("trigger").toString(), QStringLiteral("0"));
        QCOMPARE(d.value("related").toString(), QStringLiteral("END"));
        QVERIFY(!d.value("ack").toBool());
        QCOMPARE(ElementTelefonu(tel, QStringLiteral("Podlać kwiaty")).value("rrule").toString(),
                 QStringLiteral("FREQ=DAILY;INTERVAL=3"));
        QCOMPARE(ElementTelefonu(tel, QStringLiteral("Basen")).value("rrule").toString(),
                 QStringLiteral("FREQ=WEEKLY;BYDAY=MO,FR"));
        QCOMPARE(ElementTelefonu(tel, QStringLiteral("Basen")).value("x").toString(), QStringLiteral("E15P2"));
        QCOMPARE(ElementTelefonu(tel, QStringLiteral("Kupić mleko")).value("kind").toString(),
                 QStringLiteral("VJOURNAL"));

        Wejdz(b);
        QCOMPARE(Synchronizuj(b).rodzaj, Synchronizacja::Stan::Gotowa);
        QCOMPARE(Lista(), QStringList({"Podlać kwiaty|2031-3-30 8:00|D3P0|", "Basen|2031-3-31 18:00|E15P2|",
                                       "Dentysta|2031-4-1 10:15||"}));
        QCOMPARE(Notatki, std::vector<std::string>{"Kupić mleko"});

        // On B: the reminder of one task shown, then postponed; a recurring
        // one moved on; one edited; the note deleted.
        int i = Znajdz("Dentysta");
        Zadania[size_t(i)].Pokazane = true;
        Zapisz();
        QCOMPARE(Synchronizuj(b).rodzaj, Synchronizacja::Stan::Gotowa);
        QVERIFY(
            ElementTelefonu(Telefon(kal, {QStringLiteral("lista")}), QStringLiteral("Dentysta")).value("ack").toBool());
        i = Znajdz("Dentysta");
        Zadania[size_t(i)].Czas = DodajMinuty(Zadania[size_t(i)].Czas, 15);
        Zadania[size_t(i)].Pokazane = false;
        PrzesunZadanie(i);
        i = Znajdz("Podlać kwiaty");
        NastepnyTermin(i);
        PrzesunZadanie(i);
        Zadania[size_t(Znajdz("Basen"))].Tresc = "Czepek!";
        Notatki.clear();
        Zapisz();
        QCOMPARE(Synchronizuj(b).rodzaj, Synchronizacja::Stan::Gotowa);

        Wejdz(a);
        QCOMPARE(Synchronizuj(a).rodzaj, Synchronizacja::Stan::Gotowa);
        QCOMPARE(Lista(), QStringList({"Basen|2031-3-31 18:00|E15P2|", "Dentysta|2031-4-1 10:30||",
                                       "Podlać kwiaty|2031-4-2 8:00|D3P1|"}));
        QCOMPARE(Zadania[size_t(Znajdz("Basen"))].Tresc, std::string("Czepek!"));
        QVERIFY(Notatki.empty());

        // The phone: a new task due in UTC with its alarm a quarter before,
        // one renamed, one completed, one deleted.
        bool ok = false;
        Telefon(kal, {"dodaj", "tel-1", "Odebrać paczkę", "20310402T150000Z"}, &ok);
        QVERIFY(ok);
        Telefon(kal, {"temat", QString::fromStdString(Zadania[size_t(Znajdz("Basen"))].Uid), "Basen z Olą"}, &ok);
        QVERIFY(ok);
        Telefon(kal, {"wykonaj", QString::fromStdString(Zadania[size_t(Znajdz("Dentysta"))].Uid)}, &ok);
        QVERIFY(ok);
        Telefon(kal, {"usun", QString::fromStdString(Zadania[size_t(Znajdz("Podlać kwiaty"))].Uid)}, &ok);
        QVERIFY(ok);
        QCOMPARE(Synchronizuj(a).rodzaj, Synchronizacja::Stan::Gotowa);
        // Due 15:00 UTC, reminded a quarter before, in local time.
        const QDateTime paczka = QDateTime(QDate(2031, 4, 2), QTime(15, 0), Qt::UTC).toLocalTime().addSecs(-900);
        QCOMPARE(Lista(), QStringList({"Basen z Olą|2031-3-31 18:00|E15P2|", "Dentysta|2031-4-1 10:30||pokazane",
                                       QStringLiteral("Odebrać paczkę|%1-%2-%3 %4:%5||")
                                           .arg(paczka.date().year())
                                           .arg(paczka.date().month())
                                           .arg(paczka.date().day())
                                           .arg(paczka.time().hour())
                                           .arg(paczka.time().minute(), 2, 10, QLatin1Char('0'))}));

        // Everything settled: a pass more changes nothing on either side.
        const QByteArray plik = [] {
            std::string t;
            CzytajPlik(PlikDanych, t);
            return QByteArray::fromStdString(t);
        }();
        QCOMPARE(Synchronizuj(a).rodzaj, Synchronizacja::Stan::Gotowa);
        std::string t;
        CzytajPlik(PlikDanych, t);
        QCOMPARE(QByteArray::fromStdString(t), plik);
        QCOMPARE(Telefon(kal, {QStringLiteral("lista")}).size(), 3);
    }

    void obaOfflineJednoZadanie_data() { serwery_data(); }

    // Both profiles change one task while the server is away: the later
    // change wins, the other stays as a second task, marked; a postponement
    // on one and a new subject on the other merge without one.
    void obaOfflineJednoZadanie()
    {
        QFETCH(QString, serwer);
        SerwerCalDav s = serwery->Uruchom(Serwer(serwer).rodzaj, "offline-" + serwer.toStdString());
        QVERIFY(s.pid > 0);
        Profil a, b;
        QString kal;
        QVERIFY(Przygotuj(s, a, b, kal));
        Wejdz(a);
        DodajZadanie("Spotkanie", Data(2031, 5, 5, 9), "", "", false);
        DodajZadanie("Fryzjer", Data(2031, 5, 6, 9), "", "", false);
        Zapisz();
        QCOMPARE(Synchronizuj(a).rodzaj, Synchronizacja::Stan::Gotowa);
        Wejdz(b);
        QCOMPARE(Synchronizuj(b).rodzaj, Synchronizacja::Stan::Gotowa);
        QCOMPARE(Zadania.size(), size_t(2));

        serwery->Zabij(s);
        UstawTeraz(Data(2031, 5, 1, 10));
        Wejdz(a);
        Zadania[size_t(Znajdz("Spotkanie"))].Temat = "Spotkanie w sali 2";
        Zadania[size_t(Znajdz("Fryzjer"))].Czas = Data(2031, 5, 6, 10);
        Zapisz();
        QCOMPARE(Synchronizuj(a).rodzaj, Synchronizacja::Stan::Blad);
        UstawTeraz(Data(2031, 5, 1, 11));
        Wejdz(b);
        Zadania[size_t(Znajdz("Spotkanie"))].Temat = "Spotkanie w sali 5";
        Zadania[size_t(Znajdz("Fryzjer"))].Temat = "Fryzjer i kosmetyczka";
        Zapisz();
        QCOMPARE(Synchronizuj(b).rodzaj, Synchronizacja::Stan::Blad);

        s = serwery->Uruchom(s.rodzaj, "offline-" + serwer.toStdString(), s.port);
        QVERIFY(s.pid > 0);
        UstawTeraz(Data(2031, 5, 1, 12));
        Wejdz(a);
        QCOMPARE(Synchronizuj(a).rodzaj, Synchronizacja::Stan::Gotowa);
        Wejdz(b);
        const Synchronizacja::Stan st = Synchronizuj(b);
        QCOMPARE(st.rodzaj, Synchronizacja::Stan::Gotowa);
        QVERIFY2(st.tekst.contains(QStringLiteral("kopia z konfliktu")), qPrintable(st.tekst));
        QStringList oczekiwana{"Fryzjer i kosmetyczka|2031-5-6 10:00||", "Spotkanie w sali 5|2031-5-5 9:00||",
                               "Spotkanie w sali 2 (kopia z konfliktu)|2031-5-5 9:00||"};
        oczekiwana.sort();
        QStringList lista = Lista();
        lista.sort();
        QCOMPARE(lista, oczekiwana);
        Wejdz(a);
        QCOMPARE(Synchronizuj(a).rodzaj, Synchronizacja::Stan::Gotowa);
        lista = Lista();
        lista.sort();
        QCOMPARE(lista, oczekiwana);
        QCOMPARE(Telefon(kal, {QStringLiteral("lista")}).size(), 3);
        ZegarSystemowy();
    }

    void serwerPadaWTrakcie_data() { serwery_data(); }

    // The server killed in the middle of a first pass and started again:
    // the next pass ends the work, with every task there once.
    void serwerPadaWTrakcie()
    {
        QFETCH(QString, serwer);
        SerwerCalDav s = serwery->Uruchom(Serwer(serwer).rodzaj, "pada-" + serwer.toStdString());
        QVERIFY(s.pid > 0);
        Profil a, b;
        QString kal;
        QVERIFY(Przygotuj(s, a, b, kal));
        const QString sciezka = QUrl(kal).path();
        Wejdz(a);
        constexpr int Ile = 150;
        for (int i = 0; i < Ile; ++i)
            DodajZadanie("Zadanie " + std::to_string(i), Data(2031, 6, 1 + i % 28, 8 + i % 12), "", "", false);
        Zapisz();
        const int przed = konce;
        Synchronizacja::Wlacz(a.u);
        QTRY_VERIFY_WITH_TIMEOUT(s.IleElementow(sciezka) >= 10, 120000);
        serwery->Zabij(s);
        QTRY_VERIFY_WITH_TIMEOUT(konce > przed && !Synchronizacja::WToku(), 120000);
        QCOMPARE(Synchronizacja::ObecnyStan().rodzaj, Synchronizacja::Stan::Blad);
        QVERIFY(s.IleElementow(sciezka) < Ile);

        s = serwery->Uruchom(s.rodzaj, "pada-" + serwer.toStdString(), s.port);
        QVERIFY(s.pid > 0);
        QCOMPARE(Synchronizuj(a).rodzaj, Synchronizacja::Stan::Gotowa);
        QCOMPARE(s.IleElementow(sciezka), Ile);
        QCOMPARE(Zadania.size(), size_t(Ile));
        // A second profile sees each task once.
        Wejdz(b);
        QCOMPARE(Synchronizuj(b).rodzaj, Synchronizacja::Stan::Gotowa);
        QCOMPARE(Zadania.size(), size_t(Ile));
        serwery->Zabij(s);
    }

    void plikPrzepisanyWWindows_data() { serwery_data(); }

    // The Windows program rewrote the data file, dropping every UID: the
    // next pass finds the tasks on the server and doubles none of them.
    void plikPrzepisanyWWindows()
    {
        QFETCH(QString, serwer);
        Profil a, b;
        QString kal;
        QVERIFY(Przygotuj(Serwer(serwer), a, b, kal));
        Wejdz(a);
        DodajZadanie("Przegląd auta", Data(2031, 7, 1, 9), "", "", false);
        DodajZadanie("Czynsz", Data(2031, 7, 10, 9), "", "M1P0", false);
        Zapisz();
        QCOMPARE(Synchronizuj(a).rodzaj, Synchronizacja::Stan::Gotowa);
        const std::string uid = Zadania[0].Uid;
        Synchronizacja::Wylacz();
        // As that program writes it: our keys gone, one task changed.
        for (Zadanie& z : Zadania)
            z.Uid.clear();
        Zadania[size_t(Znajdz("Przegląd auta"))].Czas = Data(2031, 7, 2, 9);
        ZapiszDane();
        std::string t;
        CzytajPlik(PlikDanych, t);
        QVERIFY(t.find("UID=") == std::string::npos);

        Wejdz(a);
        QCOMPARE(Synchronizuj(a).rodzaj, Synchronizacja::Stan::Gotowa);
        QCOMPARE(Zadania[size_t(Znajdz("Przegląd auta"))].Uid, uid);
        const QList<QJsonObject> tel = Telefon(kal, {QStringLiteral("lista")});
        QCOMPARE(tel.size(), 2);
        QCOMPARE(ElementTelefonu(tel, QStringLiteral("Przegląd auta")).value("due").toString(),
                 QStringLiteral("20310702T090000"));
    }

    void kopiaZapasowa_data() { serwery_data(); }

    // An imported backup lacks the tasks made since: they are no deletions
    // for the calendar, and come back from it.
    void kopiaZapasowa()
    {
        QFETCH(QString, serwer);
        Profil a, b;
        QString kal;
        QVERIFY(Przygotuj(Serwer(serwer), a, b, kal));
        Wejdz(a);
        DodajZadanie("Stare", Data(2031, 8, 1, 9), "", "", false);
        Zapisz();
        QCOMPARE(Synchronizuj(a).rodzaj, Synchronizacja::Stan::Gotowa);
        const QString kopia = a.folder + QStringLiteral("/../kopia.dat");
        QVERIFY(QFile::copy(QString::fromStdString(PlikDanych), kopia));
        DodajZadanie("Nowe", Data(2031, 8, 2, 9), "", "", false);
        Zapisz();
        QCOMPARE(Synchronizuj(a).rodzaj, Synchronizacja::Stan::Gotowa);

        Synchronizacja::ZapomnijStan();
        ImportujKopie(kopia.toStdString());
        ZapisWstrzymany = false;
        Wejdz(a);
        QCOMPARE(Zadania.size(), size_t(1));
        QCOMPARE(Synchronizuj(a).rodzaj, Synchronizacja::Stan::Gotowa);
        QCOMPARE(Lista(), QStringList({"Stare|2031-8-1 9:00||", "Nowe|2031-8-2 9:00||"}));
        QCOMPARE(Telefon(kal, {QStringLiteral("lista")}).size(), 2);
    }

    void pierwszePobranie_data()
    {
        QTest::addColumn<QString>("serwer");
        QTest::addColumn<QString>("tryb");
        for (const char* s : {"Radicale", "Xandikos"})
            for (const char* t : {"przepusc", "403", "501", "400", "ucieta", "polowa"})
                QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(QLatin1String(s), QLatin1String(t))))
                    << QString::fromLatin1(s) << QString::fromLatin1(t);
    }

    // A first pass takes the whole calendar in one report. Through a relay
    // that refuses it, cuts its answer or leaves out half the items, the
    // pass still ends with what a pass fetching by portions brings: the
    // tasks, the note and another program's event.
    void pierwszePobranie()
    {
        QFETCH(QString, serwer);
        QFETCH(QString, tryb);
        const SerwerCalDav& s = Serwer(serwer);
        Profil a, b;
        QString kal;
        QVERIFY(Przygotuj(s, a, b, kal));
        Wejdz(a);
        for (int i = 1; i <= 7; ++i)
            DodajZadanie("Zadanie " + std::to_string(i), Data(2031, 6, i, 9), "", "", false);
        Notatki = {"Kupić mleko"};
        Zapisz();
        QCOMPARE(Synchronizuj(a).rodzaj, Synchronizacja::Stan::Gotowa);
        bool ok = false;
        Telefon(kal,
                {"surowy", "wydarzenie.ics",
                 "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Inny//Program//EN\r\nBEGIN:VEVENT\r\nUID:wydarzenie-1\r\n"
                 "DTSTAMP:20310301T000000Z\r\nDTSTART:20310610T100000Z\r\nDTEND:20310610T110000Z\r\n"
                 "SUMMARY:Koncert\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n"},
                &ok);
        QVERIFY(ok);
        Telefon(kal,
                {"surowy", "notatka.ics",
                 "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Inny//Program//EN\r\nBEGIN:VJOURNAL\r\nUID:notatka-1\r\n"
                 "DTSTAMP:20310301T000000Z\r\nSUMMARY:Kupić chleb\r\nDESCRIPTION:Kupić chleb\r\nEND:VJOURNAL\r\n"
                 "END:VCALENDAR\r\n"},
                &ok);
        QVERIFY(ok);
        // With a token and two new items: by portions.
        QCOMPARE(Synchronizuj(a).rodzaj, Synchronizacja::Stan::Gotowa);
        QStringList wzor = Lista();
        wzor.sort();
        std::vector<std::string> notatki = Notatki;
        std::sort(notatki.begin(), notatki.end());
        QCOMPARE(notatki.size(), size_t(2));
        QVERIFY(wzor.size() >= 7);

        const int port = WolnyPort();
        const QString dziennik = katalog.path() + QStringLiteral("/zapytania-%1").arg(numer);
        const pid_t posrednik = serwery->Serwery::Uruchom(
            {"/usr/bin/python3",
             QFileInfo(QStringLiteral(KALMIRO_TELEFON)).dir().filePath("zapytanie.py").toStdString(),
             std::to_string(port), std::to_string(s.port), tryb.toStdString(), dziennik.toStdString()});
        QVERIFY(CzekajNa([&] { return Slucha(port); }, 30000));
        QUrl adres(s.Adres()), kalendarz(kal);
        adres.setPort(port);
        kalendarz.setPort(port);
        b.u.adres = adres.toString();
        b.u.kalendarz = kalendarz;
        QVERIFY(ZapiszHaslo(b.u));
        Wejdz(b);
        const Synchronizacja::Stan st = Synchronizuj(b);
        kill(posrednik, SIGTERM);
        waitpid(posrednik, nullptr, 0);
        auto& l = serwery->procesy;
        l.erase(std::remove(l.begin(), l.end(), posrednik), l.end());
        QCOMPARE(st.rodzaj, Synchronizacja::Stan::Gotowa);
        QVERIFY2(QString::fromUtf8(Czytaj(dziennik)).startsWith(tryb + QLatin1Char(' ')), qPrintable(dziennik));
        QStringList lista = Lista();
        lista.sort();
        QCOMPARE(lista, wzor);
        std::vector<std::string> tu = Notatki;
        std::sort(tu.begin(), tu.end());
        QCOMPARE(tu, notatki);
    }

    // A new task whose UID the server holds in an item this program cannot
    // read: the write is refused (409) however often it is sent. Tried
    // again at once only once; then a plain failure naming the task, and
    // the task goes up under a new UID.
    void uidZajetyNaSerwerze()
    {
        Profil a, b;
        QString kal;
        QVERIFY(Przygotuj(radicale, a, b, kal));
        bool ok = false;
        // libical refuses its GEO and PERCENT-COMPLETE; the server takes it.
        Telefon(kal,
                {"surowy", "obcy.ics",
                 "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Inny//Program//EN\r\nBEGIN:VTODO\r\nUID:zajety\r\n"
                 "DTSTAMP:20310301T000000Z\r\nSUMMARY:Obce\r\nGEO:daleko\r\nPERCENT-COMPLETE:sporo\r\nDUE:"
                 "20310801T090000\r\n"
                 "END:VTODO\r\nEND:VCALENDAR\r\n"},
                &ok);
        QVERIFY(ok);
        const QString sciezka = QUrl(kal).path();
        QCOMPARE(radicale.IleElementow(sciezka), 1);
        Wejdz(a);
        DodajZadanie("Zajęty UID", Data(2031, 8, 1, 9), "", "", false, "zajety");
        Zapisz();
        stany.clear();
        const Synchronizacja::Stan s = Synchronizuj(a);
        QCOMPARE(s.rodzaj, Synchronizacja::Stan::Blad);
        QVERIFY2(s.tekst.contains(QStringLiteral("„Zajęty UID” (HTTP 409)")), qPrintable(s.tekst));
        // The first refusal was retried at once, the second was not.
        int przebiegi = 0;
        for (const Synchronizacja::Stan& t : stany)
            przebiegi += t.rodzaj == Synchronizacja::Stan::Trwa;
        QVERIFY2(przebiegi <= 3, qPrintable(QString::number(przebiegi)));
        QCOMPARE(Zadania.size(), size_t(1));
        QVERIFY(Zadania[0].Uid != "zajety" && !Zadania[0].Uid.empty());
        QVERIFY(Czytaj(QString::fromStdString(PlikDanych)).contains(QByteArray::fromStdString(Zadania[0].Uid)));

        QCOMPARE(Synchronizuj(a).rodzaj, Synchronizacja::Stan::Gotowa);
        QCOMPARE(radicale.IleElementow(sciezka), 2);
        QCOMPARE(Zadania.size(), size_t(1));
    }

    // Another program left a version of the data file that cannot be read
    // (half-synced): no pass runs, so the server's changes are neither
    // taken as agreed nor lost, until a readable version comes.
    void nieczytelnaWersjaPliku()
    {
        Profil a, b;
        QString kal;
        QVERIFY(Przygotuj(radicale, a, b, kal));
        Wejdz(a);
        DodajZadanie("Basen", Data(2031, 8, 1, 9), "", "", false);
        DodajZadanie("Fryzjer", Data(2031, 8, 2, 9), "", "", false);
        Zapisz();
        QCOMPARE(Synchronizuj(a).rodzaj, Synchronizacja::Stan::Gotowa);
        bool ok = false;
        Telefon(kal, {"temat", QString::fromStdString(Zadania[0].Uid), "Basen z Olą"}, &ok);
        QVERIFY(ok);

        const QString plik = QString::fromStdString(PlikDanych);
        const QByteArray caly = Czytaj(plik);
        const QByteArray polowa = caly.left(caly.indexOf("[Zadanie1]"));
        QVERIFY(polowa.size() < caly.size());
        const auto naMiejsce = [&](const QByteArray& tekst) {
            QFile f(plik + QStringLiteral(".tmp"));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(tekst);
            f.close();
            QVERIFY(::rename(QFile::encodeName(f.fileName()).constData(), QFile::encodeName(plik).constData()) == 0);
        };
        naMiejsce(polowa);
        QVERIFY(SprawdzPlikNaDysku());
        QVERIFY(ZapisCzekaNaWersje());
        const QByteArray stan = Czytaj(Synchronizacja::PlikStanu());
        const Synchronizacja::Stan s = Synchronizuj(a);
        QCOMPARE(s.rodzaj, Synchronizacja::Stan::Blad);
        QVERIFY2(s.tekst.contains(QStringLiteral("innego programu")), qPrintable(s.tekst));
        QCOMPARE(Zadania[0].Temat, std::string("Basen"));
        QCOMPARE(Czytaj(plik), polowa);
        QCOMPARE(Czytaj(Synchronizacja::PlikStanu()), stan);

        naMiejsce(caly);
        SprawdzPlikNaDysku();
        QVERIFY(!ZapisCzekaNaWersje());
        QCOMPARE(Synchronizuj(a).rodzaj, Synchronizacja::Stan::Gotowa);
        QCOMPARE(Lista(), QStringList({"Basen z Olą|2031-8-1 9:00||", "Fryzjer|2031-8-2 9:00||"}));
        QVERIFY(Czytaj(plik).contains("Basen z Olą"));
    }

    // Stopped (the program ending, the settings changed) while the network
    // thread is still busy when the wait for it ends (here at once, with a
    // request out to a server that does not answer): the state is kept
    // first, the running thread is not deleted (which would end the
    // program), and the next start ends the work.
    void zatrzymanieWTrakcie()
    {
        SerwerCalDav s = serwery->Uruchom(SerwerCalDav::Radicale, "wstrzymany");
        QVERIFY(s.pid > 0);
        Profil a, b;
        QString kal;
        QVERIFY(Przygotuj(s, a, b, kal));
        Wejdz(a);
        DodajZadanie("Przed", Data(2031, 8, 1, 9), "", "", false);
        Zapisz();
        QCOMPARE(Synchronizuj(a).rodzaj, Synchronizacja::Stan::Gotowa);
        QTRY_VERIFY_WITH_TIMEOUT(!Synchronizacja::WToku() && QFile::exists(Synchronizacja::PlikStanu()), 30000);
        const QByteArray stanPrzed = Czytaj(Synchronizacja::PlikStanu());

        QCOMPARE(::kill(s.pid, SIGSTOP), 0);
        Zadania[0].Temat = "Po";
        Zapisz();
        QTRY_VERIFY_WITH_TIMEOUT(ZapytanieCzeka(s.port), 30000);
        const int przed = Synchronizacja::MsNaKoniecWatku;
        Synchronizacja::MsNaKoniecWatku = 0;
        Synchronizacja::Wylacz();
        Synchronizacja::MsNaKoniecWatku = przed;
        QVERIFY(!Synchronizacja::Wlaczona());
        // The change seen here is in the state, stamped.
        QVERIFY(Czytaj(Synchronizacja::PlikStanu()) != stanPrzed);

        QCOMPARE(::kill(s.pid, SIGCONT), 0);
        QCOMPARE(Synchronizuj(a).rodzaj, Synchronizacja::Stan::Gotowa);
        QCOMPARE(Telefon(kal, {QStringLiteral("lista")}).size(), 1);
        QCOMPARE(Telefon(kal, {QStringLiteral("lista")})[0].value(QStringLiteral("summary")).toString(),
                 QStringLiteral("Po"));
        serwery->Zabij(s);
    }

    // Plain http only to this computer; a certificate nobody vouches for
    // is refused, not waved through.
    void bezpieczenstwo()
    {
        QList<KalendarzSerwera> k;
        QUrl domowy;
        QString blad;
        QVERIFY(
            !Synchronizacja::Znajdz(QUrl(QStringLiteral("http://example.com/")), Uzytkownik, Haslo, k, domowy, blad));
        QVERIFY2(blad.contains(QStringLiteral("https://")), qPrintable(blad));

        QVERIFY(serwery->Certyfikat());
        SerwerCalDav s = serwery->Uruchom(SerwerCalDav::Radicale, "tls", 0, true);
        QVERIFY(s.pid > 0);
        QVERIFY(!Synchronizacja::Znajdz(QUrl(s.Adres()), Uzytkownik, Haslo, k, domowy, blad));
        QVERIFY2(blad.contains(QStringLiteral("nie jest bezpieczne")), qPrintable(blad));
        serwery->Zabij(s);
    }
};

int main(int argc, char* argv[])
{
    const std::string folder = FolderTestuCalDav("caldav");
    if (folder.empty())
        return 1;
    int wynik = 1;
    {
        SerweryCalDavTestu s(folder);
        serwery = &s;
        if (!s.Sejf()) {
            std::fprintf(stderr, "dbus-daemon or gnome-keyring-daemon did not start\n");
        } else {
            QCoreApplication aplikacja(argc, argv);
            TestCalDav test;
            wynik = QTest::qExec(&test, argc, argv);
            Synchronizacja::Wylacz();
        }
        serwery = nullptr;
    }
    Wyjscie("rm -rf '" + folder + "'");
    return wynik;
}

#include "test_caldav.moc"
