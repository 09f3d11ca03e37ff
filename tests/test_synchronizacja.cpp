// SPDX-License-Identifier: GPL-3.0-or-later
// The synchronisation where the user meets it: off, nothing of it is loaded;
// the options window's button and the window behind it, set up against a
// Radicale the test starts; the password in gnome-keyring on a private bus;
// a failure shown in the main window and the tray's tooltip, not in a box;
// iCalendar files exported and imported.
#include "SynchronizacjaFrm.h"
#include "caldav_pomoc.h"
#include "gui_fixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDirIterator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSystemTrayIcon>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTextDocument>

namespace {

SerweryCalDavTestu* serwery = nullptr;
SerwerCalDav radicale;

// Every file under `folder`, read whole.
QByteArray WszystkiePliki(const QString& folder)
{
    QByteArray b;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        if (f.open(QIODevice::ReadOnly))
            b += f.readAll();
    }
    return b;
}

bool Zmapowane(const char* nazwa)
{
    QFile f(QStringLiteral("/proc/self/maps"));
    return f.open(QIODevice::ReadOnly) && f.readAll().contains(nazwa);
}

bool JestWatek(const char* nazwa)
{
    QDirIterator it(QStringLiteral("/proc/self/task"), QDir::Dirs | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        QFile f(it.next() + QStringLiteral("/comm"));
        if (f.open(QIODevice::ReadOnly) && f.readAll().trimmed() == nazwa)
            return true;
    }
    return false;
}

template <class T>
T* SF(const char* nazwa)
{
    return W<T>(QString::fromLatin1(nazwa), SynchronizacjaForm);
}

QLabel* LiniaBledu()
{
    return MainForm->findChild<QLabel*>(QStringLiteral("MFSynchronizacja"));
}

const char* const Ics =
    "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Poczta//Zaproszenie//EN\r\nBEGIN:VEVENT\r\nUID:zaproszenie-1\r\n"
    "DTSTAMP:20090301T000000Z\r\nSUMMARY:Zebranie zarządu\r\nDTSTART:20310415T130000\r\nDTEND:20310415T140000\r\n"
    "BEGIN:VALARM\r\nACTION:DISPLAY\r\nDESCRIPTION:x\r\nTRIGGER:-PT10M\r\nEND:VALARM\r\nEND:VEVENT\r\n"
    "BEGIN:VTODO\r\nUID:bez-terminu\r\nDTSTAMP:20090301T000000Z\r\nSUMMARY:Kiedyś\r\nEND:VTODO\r\n"
    "END:VCALENDAR\r\n";

// What a tooltip shows, read as QToolTip reads it.
QString Widac(const QString& podpowiedz)
{
    QTextDocument d;
    if (Qt::mightBeRichText(podpowiedz))
        d.setHtml(podpowiedz);
    else
        d.setPlainText(podpowiedz);
    return d.toPlainText();
}

}  // namespace

class TestSynchronizacja : public QObject {
    Q_OBJECT

    // The user picks a file holding `ics` in the window's import.
    static void Importuj(Srodowisko& s, const QString& nazwa, const QByteArray& ics)
    {
        const QString plik = s.katalog.path() + QLatin1Char('/') + nazwa;
        QFile f(plik);
        QVERIFY(f.open(QIODevice::WriteOnly) && f.write(ics) == ics.size());
        f.close();
        OknoSynchronizacji()->Pokaz();
        s.odpowiedzi << Dialogi::Odpowiedz{true, plik};
        SF<QPushButton>("SFImport")->click();
    }

private slots:
    void init() { Synchronizacja::MsPierwszejPonowy = 3600000; }
    void cleanup() { Synchronizacja::Wylacz(); }

    // Off (never set up): the start loads nothing of it and starts no
    // thread; only the settings file was looked for.
    void wylaczonaNicNieLaduje()
    {
        Srodowisko s(Data(2031, 3, 30, 10, 0));
        s.ZapiszPlik({Zad("Fryzjer", Data(2031, 4, 1, 9))});
        s.UtworzOkna();
        QTest::qWait(2500);
        QVERIFY(!Synchronizacja::Wlaczona());
        for (const char* biblioteka : {"libkalmiro_kalendarz", "libical", "libqt6keychain", "libQt6Network"})
            QVERIFY2(!Zmapowane(biblioteka), biblioteka);
        QVERIFY(!JestWatek("Synchronizacja"));
        QVERIFY(!LiniaBledu() || LiniaBledu()->isHidden());
    }

    // From the options window to a running synchronisation: the address
    // checked, the calendars found or made, the password in the keyring
    // and in no file; a failure is a line in the main window and the
    // tray's tooltip, no box, and goes once the server is back.
    void ustawienieIBlad()
    {
        Srodowisko s(Data(2031, 3, 30, 10, 0));
        s.ZapiszPlik({Zad("Fryzjer", Data(2031, 4, 1, 9))}, {"Kupić chleb"});
        s.UtworzOkna();
        MainForm->SpeedButton6Click();
        QPushButton* przycisk = W<QPushButton>("OFSynchronizacja", OptionsForm);
        QCOMPARE(przycisk->text(), QStringLiteral("Synchronizacja"));
        QCOMPARE(przycisk->geometry(), QRect(56, 379, 177, 25));
        przycisk->click();
        QVERIFY(SynchronizacjaForm && SynchronizacjaForm->isVisible());
        QCOMPARE(SF<QLabel>("SFStan")->text(), QStringLiteral("Synchronizacja jest wyłączona."));

        // Plain http to another computer is refused before anything is sent.
        SF<QLineEdit>("SFAdres")->setText(QStringLiteral("http://example.com"));
        SF<QPushButton>("SFZnajdz")->click();
        QCOMPARE(s.Wywolania(Dialogi::Rodzaj::Blad).size(), 1);
        QVERIFY(s.Wywolania(Dialogi::Rodzaj::Blad)[0].tekst.contains(QStringLiteral("https://")));

        SF<QLineEdit>("SFAdres")->setText(radicale.Adres());
        SF<QLineEdit>("SFUzytkownik")->setText(QString::fromLatin1(Uzytkownik));
        SF<QLineEdit>("SFHaslo")->setText(QStringLiteral("złe hasło"));
        SF<QPushButton>("SFZnajdz")->click();
        QCOMPARE(s.Wywolania(Dialogi::Rodzaj::Blad).size(), 2);
        QVERIFY(s.Wywolania(Dialogi::Rodzaj::Blad)[1].tekst.contains(QStringLiteral("hasła")));

        SF<QLineEdit>("SFHaslo")->setText(QString::fromUtf8(Haslo));
        // The server has no calendar yet: said so, then the new one's name.
        s.odpowiedzi << Dialogi::Odpowiedz{true, {}} << Dialogi::Odpowiedz{true, QStringLiteral("Kalmiro")};
        SF<QPushButton>("SFNowy")->click();
        QCOMPARE(SF<QComboBox>("SFKalendarz")->currentText(), QStringLiteral("Kalmiro"));
        QVERIFY(SF<QLabel>("SFNotatki")->text().contains(QStringLiteral("VJOURNAL")));
        SF<QCheckBox>("SFWlacz")->setChecked(true);
        SF<QPushButton>("SFOK")->click();
        QVERIFY(!SynchronizacjaForm->isVisible());
        QTRY_COMPARE_WITH_TIMEOUT(Synchronizacja::ObecnyStan().rodzaj, Synchronizacja::Stan::Gotowa, 60000);
        QTRY_VERIFY_WITH_TIMEOUT(!Synchronizacja::WToku(), 60000);
        QVERIFY(MainForm->TrayIcon->toolTip().contains(QStringLiteral("Zsynchronizowano")));
        Synchronizacja::Ustawienia u;
        QVERIFY(Synchronizacja::CzytajUstawienia(u));
        QCOMPARE(radicale.IleElementow(u.kalendarz.path()), 2);

        // The password is in the Secret Service and nowhere in the data folder.
        const std::string sejf = Wyjscie("secret-tool search --all server Kalmiro 2>&1");
        QVERIFY2(sejf.find(Haslo) != std::string::npos, sejf.c_str());
        QVERIFY(!WszystkiePliki(s.FolderDanych()).contains(QByteArray(Haslo)));
        QVERIFY(WszystkiePliki(s.FolderDanych()).contains(QByteArray("Uzytkownik=ala")));

        // A save starts a pass; the server gone, the next one fails plainly.
        DodajZadanie("Basen", Data(2031, 4, 2, 18), "", "", false);
        ZbierzOczekujace();
        MainForm->WyswietlDane();
        ZapiszDane();
        QTRY_COMPARE_WITH_TIMEOUT(radicale.IleElementow(u.kalendarz.path()), 3, 60000);
        QTRY_VERIFY_WITH_TIMEOUT(!Synchronizacja::WToku(), 60000);
        const int okna = s.wywolania.size();
        serwery->Zabij(radicale);
        Synchronizacja::Synchronizuj();
        QTRY_COMPARE_WITH_TIMEOUT(Synchronizacja::ObecnyStan().rodzaj, Synchronizacja::Stan::Blad, 60000);
        QVERIFY(LiniaBledu() && !LiniaBledu()->isHidden());
        QCOMPARE(LiniaBledu()->text(), QStringLiteral("Błąd synchronizacji"));
        QVERIFY(Widac(LiniaBledu()->toolTip()).contains(QStringLiteral("Brak połączenia")));
        QVERIFY(MainForm->TrayIcon->toolTip().contains(QStringLiteral("Błąd synchronizacji")));
        QVERIFY(MainForm->rect().contains(LiniaBledu()->geometry()));
        QCOMPARE(s.wywolania.size(), okna);

        radicale = serwery->Uruchom(SerwerCalDav::Radicale, "radicale", radicale.port);
        QVERIFY(radicale.pid > 0);
        Synchronizacja::Synchronizuj();
        QTRY_COMPARE_WITH_TIMEOUT(Synchronizacja::ObecnyStan().rodzaj, Synchronizacja::Stan::Gotowa, 60000);
        QVERIFY(LiniaBledu()->isHidden());
    }

    // Turned on, it starts by itself a moment after the program's start.
    void startZWlaczona()
    {
        Srodowisko s(Data(2031, 3, 30, 10, 0));
        s.ZapiszPlik({});
        QList<KalendarzSerwera> k;
        QUrl domowy;
        QString blad;
        QVERIFY2(Synchronizacja::Znajdz(QUrl(radicale.Adres()), Uzytkownik, Haslo, k, domowy, blad), qPrintable(blad));
        KalendarzSerwera nowy;
        QVERIFY(Synchronizacja::UtworzKalendarz(domowy, Uzytkownik, Haslo, QStringLiteral("Start"), nowy, blad));
        bool zapisane = false;
        PlikDanych = s.Plik().toStdString();
        Synchronizacja::Ustawienia u;
        u.wlaczona = true;
        u.adres = radicale.Adres();
        u.uzytkownik = Uzytkownik;
        u.kalendarz = nowy.adres;
        Synchronizacja::ZapiszUstawienia(u);
        Synchronizacja::Modul()->Haslo(ModulKalendarza::Sejf::Zapisz, Synchronizacja::KluczHasla(u), Haslo,
                                       [&](bool, const QString&, const QString&) { zapisane = true; });
        QTRY_VERIFY_WITH_TIMEOUT(zapisane, 30000);
        s.UtworzOkna();
        QVERIFY(!Synchronizacja::Wlaczona());
        QTRY_COMPARE_WITH_TIMEOUT(Synchronizacja::ObecnyStan().rodzaj, Synchronizacja::Stan::Gotowa, 60000);
        QVERIFY(JestWatek("Synchronizacja"));
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(Synchronizacja::PlikStanu()), 60000);

        // An imported backup: what was last synchronised is forgotten, so the
        // tasks it lacks are brought back rather than deleted there.
        const QString kopia = s.katalog.path() + QStringLiteral("/kopia.dat");
        QVERIFY(QFile::copy(s.Plik(), kopia));
        s.odpowiedzi << Dialogi::Odpowiedz{true, kopia};
        MainForm->SpeedButton6Click();
        QTimer::singleShot(0, OptionsForm, [] { W<QPushButton>("Button2", OptionsForm)->click(); });
        QTimer::singleShot(30000, qApp, [] { QCoreApplication::exit(1); });
        QCOMPARE(QCoreApplication::exec(), 0);
        QVERIFY(!Synchronizacja::Wlaczona());
        QVERIFY(!QFile::exists(Synchronizacja::PlikStanu()));
    }

    // Every task (and note) to a file and back: the same items, none doubled;
    // another program's file brings its event with its alarm; a broken file
    // changes nothing.
    void plikiIcs()
    {
        Srodowisko s(Data(2031, 3, 30, 10, 0));
        s.ZapiszPlik({Zad("Fryzjer", Data(2031, 4, 1, 9)), Zad("Lek", Data(2031, 3, 30, 8), "D1P2")}, {"Kupić chleb"});
        s.UtworzOkna();
        OknoSynchronizacji()->Pokaz();
        const QString plik = s.katalog.path() + QStringLiteral("/zadania.ics");
        s.odpowiedzi << Dialogi::Odpowiedz{true, s.katalog.path() + QStringLiteral("/zadania")};
        SF<QPushButton>("SFEksport")->click();
        QCOMPARE(s.Wywolania(Dialogi::Rodzaj::Informacja).last().tekst, QStringLiteral("Wyeksportowano zadania: 2."));
        QFile f(plik);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray tekst = f.readAll();
        QCOMPARE(tekst.count("BEGIN:VTODO"), 2);
        QCOMPARE(tekst.count("BEGIN:VJOURNAL"), 1);
        QCOMPARE(f.permissions() & (QFile::ReadGroup | QFile::ReadOther), QFileDevice::Permissions());
        // Each task keeps the UID it went out with.
        QVERIFY(s.CzytajPlik().contains("UID=" + QByteArray::fromStdString(Zadania[0].Uid)));

        s.odpowiedzi << Dialogi::Odpowiedz{true, plik};
        SF<QPushButton>("SFImport")->click();
        QCOMPARE(Zadania.size(), size_t(2));
        QCOMPARE(Notatki.size(), size_t(1));
        QVERIFY(s.Wywolania(Dialogi::Rodzaj::Informacja).last().tekst.contains(QStringLiteral("zastąpione: 2")));

        const QString obcy = s.katalog.path() + QStringLiteral("/zaproszenie.ics");
        QFile o(obcy);
        QVERIFY(o.open(QIODevice::WriteOnly));
        o.write(Ics);
        o.close();
        s.odpowiedzi << Dialogi::Odpowiedz{true, obcy};
        SF<QPushButton>("SFImport")->click();
        QCOMPARE(Zadania.size(), size_t(3));
        QCOMPARE(Zadania[2].Temat, std::string("Zebranie zarządu"));
        QCOMPARE(Zadania[2].Czas, Data(2031, 4, 15, 12, 50));
        QVERIFY(s.Wywolania(Dialogi::Rodzaj::Informacja).last().tekst.contains(QStringLiteral("bez terminu: 1")));
        QVERIFY(s.CzytajPlik().contains("Zebranie zarz"));

        const QByteArray przed = s.CzytajPlik();
        QVERIFY(o.open(QIODevice::WriteOnly));
        o.write(QByteArray(Ics).replace("DTSTART:20310415T130000", "DTSTART:jutro"));
        o.close();
        const int bledy = s.Wywolania(Dialogi::Rodzaj::Blad).size();
        s.odpowiedzi << Dialogi::Odpowiedz{true, obcy};
        SF<QPushButton>("SFImport")->click();
        QCOMPARE(s.Wywolania(Dialogi::Rodzaj::Blad).size(), bledy + 1);
        QVERIFY(s.Wywolania(Dialogi::Rodzaj::Blad).last().tekst.contains(QStringLiteral("zaproszenie.ics")));
        QCOMPARE(Zadania.size(), size_t(3));
        QCOMPARE(s.CzytajPlik(), przed);
    }

    // Another program's file with events long over: one-off ones already
    // past come in as reminded (no row of reminders for what is over), or
    // not at all where the pruning would take them; a series moves on.
    void importPrzeszlych_data()
    {
        QTest::addColumn<bool>("czysc");
        QTest::addColumn<QStringList>("zadania");  // subject, "!" when reminded
        QTest::addColumn<QString>("komunikat");
        const QStringList zawsze{"Codziennie", "Jutro", "Rano!", "Wczoraj!", "Przedwczoraj!", "Pięć dni!"};
        QTest::newRow("czyszczenie") << true << zawsze
                                     << "Zaimportowano zadania: 6. Pominięto zadania starsze niż tydzień: 1.";
        QTest::newRow("bez czyszczenia") << false << (QStringList(zawsze) << "Dawno!") << "Zaimportowano zadania: 7.";
    }
    void importPrzeszlych()
    {
        QFETCH(bool, czysc);
        QFETCH(QStringList, zadania);
        QFETCH(QString, komunikat);
        Srodowisko s(Data(2031, 3, 30, 10, 0));
        s.ZapiszPlik({}, {}, czysc);
        s.UtworzOkna();
        QByteArray ics = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Poczta//Zaproszenie//EN\r\n";
        int n = 0;
        auto wydarzenie = [&](const char* temat, const char* poczatek, const char* regula = nullptr) {
            ics += "BEGIN:VEVENT\r\nUID:w" + QByteArray::number(++n) +
                   "\r\nDTSTAMP:20310301T000000Z\r\nSUMMARY:" + temat + "\r\nDTSTART:" + poczatek + "\r\n";
            if (regula)
                ics += QByteArray("RRULE:") + regula + "\r\n";
            ics += "END:VEVENT\r\n";
        };
        wydarzenie("Dawno", "20310320T090000");
        wydarzenie("Pięć dni", "20310325T090000");
        wydarzenie("Przedwczoraj", "20310328T090000");
        wydarzenie("Wczoraj", "20310329T090000");
        wydarzenie("Rano", "20310330T080000");
        wydarzenie("Jutro", "20310331T080000");
        wydarzenie("Codziennie", "20310325T090000", "FREQ=DAILY");
        ics += "END:VCALENDAR\r\n";
        Importuj(s, QStringLiteral("zaproszenia.ics"), ics);
        QCOMPARE(s.Wywolania(Dialogi::Rodzaj::Informacja).last().tekst, komunikat);
        QStringList sa;
        for (const Zadanie& z : Zadania)
            sa << Q(z.Temat) + (z.Pokazane ? QStringLiteral("!") : QString());
        sa.sort();
        zadania.sort();
        QCOMPARE(sa, zadania);
        QVERIFY(Oczekujace.empty());
        // The series stands at its next occurrence.
        QCOMPARE(Zadania.back().Temat, std::string("Codziennie"));
        QCOMPARE(Zadania.back().Czas, Data(2031, 3, 31, 9, 0));
    }

    // A file naming one UID twice: the later item stands for it, once, and
    // the message counts what the list gained and what was replaced.
    void importTegoSamegoUid_data()
    {
        QTest::addColumn<bool>("jest");  // a task with that UID is here already
        QTest::addColumn<QString>("komunikat");
        QTest::newRow("nowe") << false << "Zaimportowano zadania: 1.";
        QTest::newRow("już jest") << true << "Zaimportowano zadania: 1 (już były i zostały zastąpione: 1).";
    }
    void importTegoSamegoUid()
    {
        QFETCH(bool, jest);
        QFETCH(QString, komunikat);
        Srodowisko s(Data(2031, 3, 30, 10, 0));
        Zadanie stare = Zad("Stare", Data(2031, 4, 5, 9));
        stare.Uid = "dwa-razy";
        std::vector<Zadanie> zadania{Zad("Inne", Data(2031, 4, 6, 9))};
        if (jest)
            zadania.push_back(stare);
        s.ZapiszPlik(zadania);
        s.UtworzOkna();
        QByteArray ics = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Poczta//Zaproszenie//EN\r\n";
        for (const char* temat : {"Pierwsze", "Drugie"})
            ics += QByteArray("BEGIN:VTODO\r\nUID:dwa-razy\r\nDTSTAMP:20310301T000000Z\r\nSUMMARY:") + temat +
                   "\r\nDUE:20310410T090000\r\nEND:VTODO\r\n";
        ics += "END:VCALENDAR\r\n";
        Importuj(s, QStringLiteral("dwa.ics"), ics);
        QCOMPARE(s.Wywolania(Dialogi::Rodzaj::Informacja).last().tekst, komunikat);
        QCOMPARE(Zadania.size(), size_t(2));
        QCOMPARE(Zadania[0].Temat, std::string("Inne"));
        QCOMPARE(Zadania[1].Temat, std::string("Drugie"));
        QCOMPARE(Zadania[1].Uid, std::string("dwa-razy"));
    }

    // OK without a password: only with the server and user the kept
    // password is for; another host, port or user asks for it.
    void hasloDlaInnegoSerwera_data()
    {
        QTest::addColumn<QString>("adres");  // %1: a port
        QTest::addColumn<int>("port");       // added to the server's
        QTest::addColumn<QString>("uzytkownik");
        QTest::addColumn<bool>("pyta");
        const QString ala = QString::fromLatin1(Uzytkownik);
        QTest::newRow("te same") << "http://127.0.0.1:%1/" << 0 << ala << false;
        QTest::newRow("inny port") << "http://127.0.0.1:%1/" << 1 << ala << true;
        QTest::newRow("inny komputer") << "http://localhost:%1/" << 0 << ala << true;
        QTest::newRow("inny użytkownik") << "http://127.0.0.1:%1/" << 0 << "ola" << true;
    }
    void hasloDlaInnegoSerwera()
    {
        QFETCH(QString, adres);
        QFETCH(int, port);
        QFETCH(QString, uzytkownik);
        QFETCH(bool, pyta);
        Srodowisko s(Data(2031, 3, 30, 10, 0));
        s.ZapiszPlik({});
        s.UtworzOkna();
        Synchronizacja::Ustawienia u;
        u.adres = radicale.Adres();
        u.uzytkownik = Uzytkownik;
        u.kalendarz = QUrl(radicale.Adres() + QStringLiteral("ala/kalendarz/"));
        u.nazwaKalendarza = QStringLiteral("Kalendarz");
        Synchronizacja::ZapiszUstawienia(u);
        const QByteArray przed = WszystkiePliki(s.FolderDanych());
        OknoSynchronizacji()->Pokaz();
        SF<QLineEdit>("SFAdres")->setText(adres.arg(radicale.port + port));
        SF<QLineEdit>("SFUzytkownik")->setText(uzytkownik);
        SF<QCheckBox>("SFWlacz")->setChecked(true);
        SF<QPushButton>("SFOK")->click();
        const auto info = s.Wywolania(Dialogi::Rodzaj::Informacja);
        if (!pyta) {
            QVERIFY(info.isEmpty());
            QVERIFY(!SynchronizacjaForm->isVisible());
            QVERIFY(Synchronizacja::Wlaczona());
            return;
        }
        QCOMPARE(info.size(), 1);
        QCOMPARE(info[0].tekst, QStringLiteral("Wpisz hasło (hasło aplikacji) do serwera."));
        QVERIFY(SynchronizacjaForm->isVisible());
        QVERIFY(!Synchronizacja::Wlaczona());
        QCOMPARE(WszystkiePliki(s.FolderDanych()), przed);
    }

    // A failure's text holds what came from outside (a task's subject, a
    // server's message, a redirect's address): the error line's and the
    // tray's tooltips show it as it is, never as markup.
    void podpowiedziBezZnacznikow_data()
    {
        QTest::addColumn<QString>("tekst");
        QTest::newRow("temat") << "Błąd synchronizacji (10:00): serwer nie przyjął „<b>Zebranie</b>” (HTTP 403).";
        QTest::newRow("adres") << "<a href=\"http://example.com/x?a=1&b=2\">tu</a>: przekierowanie odrzucone.";
        QTest::newRow("obraz") << "<img src=\"/etc/passwd\"> & <i>x</i>";
    }
    void podpowiedziBezZnacznikow()
    {
        QFETCH(QString, tekst);
        Srodowisko s(Data(2031, 3, 30, 10, 0));
        s.UtworzOkna();
        PokazStanSynchronizacji({Synchronizacja::Stan::Blad, tekst});
        QVERIFY(LiniaBledu() && !LiniaBledu()->isHidden());
        QCOMPARE(Widac(LiniaBledu()->toolTip()), tekst);
        QVERIFY(MainForm->TrayIcon);
        QCOMPARE(Widac(MainForm->TrayIcon->toolTip()).split(QLatin1Char('\n')).last(), tekst);
        PokazStanSynchronizacji({Synchronizacja::Stan::Wylaczona, QString()});
        QVERIFY(LiniaBledu()->isHidden());
    }

    // "Eksport" of the selected task while another program's version of the
    // data file comes in (under the file dialog, read by the save that keeps
    // the new UIDs): the same task goes out, or none when it is gone.
    void eksportZaznaczonego_data()
    {
        QTest::addColumn<QString>("zaznaczone");
        QTest::addColumn<QStringList>("inna");        // the subjects of the other version, in order
        QTest::addColumn<QString>("wyeksportowane");  // empty: nothing
        QTest::newRow("przesunięte") << "Fryzjer" << QStringList{"Dentysta", "Fryzjer", "Lek"} << "Fryzjer";
        QTest::newRow("usunięte") << "Fryzjer" << QStringList{"Lek"} << QString();
        // Its old index is past the end of the list now.
        QTest::newRow("lista krótsza") << "Lek" << QStringList{"Lek"} << "Lek";
    }
    void eksportZaznaczonego()
    {
        QFETCH(QString, zaznaczone);
        QFETCH(QStringList, inna);
        QFETCH(QString, wyeksportowane);
        Srodowisko s(Data(2031, 3, 30, 10, 0));
        const std::vector<Zadanie> zadania{Zad("Fryzjer", Data(2031, 4, 1, 9)), Zad("Lek", Data(2031, 4, 2, 8)),
                                           Zad("Dentysta", Data(2031, 4, 3, 8))};
        s.ZapiszPlik({zadania[0], zadania[1]});
        s.UtworzOkna();
        MainForm->MFSpeed2Click();
        W<QTabWidget>("MFPageControl")->setCurrentIndex(0);
        auto* siatka = W<QTableView>("MFTWszystkie");
        for (int r = 0; r < IndeksyZakladek[0].size(); ++r)
            if (Q(Zadania[size_t(IndeksyZakladek[0][r].toInt())].Temat) == zaznaczone)
                siatka->setCurrentIndex(siatka->model()->index(r, 0));
        OknoSynchronizacji()->Pokaz();
        SF<QCheckBox>("SFZaznaczone")->setChecked(true);

        std::vector<Zadanie> wersja;
        for (const QString& t : inna)
            for (const Zadanie& z : zadania)
                if (Q(z.Temat) == t)
                    wersja.push_back(z);
        const auto automat = Dialogi::Automat;
        Dialogi::Automat = [&](const Dialogi::Wywolanie& w) {
            if (w.rodzaj == Dialogi::Rodzaj::PlikZapisu) {
                const QString tymczasowy = s.Plik() + QStringLiteral(".tmp");
                QFile f(tymczasowy);
                if (f.open(QIODevice::WriteOnly))
                    f.write(QByteArray::fromStdString(TekstDanych(wersja)));
                f.close();
                std::rename(tymczasowy.toLocal8Bit().constData(), s.Plik().toLocal8Bit().constData());
            }
            return automat(w);
        };
        const QString plik = s.katalog.path() + QStringLiteral("/jedno.ics");
        s.odpowiedzi << Dialogi::Odpowiedz{true, plik};
        SF<QPushButton>("SFEksport")->click();
        Dialogi::Automat = automat;
        QCOMPARE(Zadania.size(), size_t(inna.size()));

        QFile f(plik);
        if (wyeksportowane.isEmpty()) {
            QVERIFY(!f.exists());
            QVERIFY(s.Wywolania(Dialogi::Rodzaj::Informacja).last().tekst.contains(QStringLiteral("już nie ma")));
            return;
        }
        QCOMPARE(s.Wywolania(Dialogi::Rodzaj::Informacja).last().tekst, QStringLiteral("Wyeksportowano zadania: 1."));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString tekst = QString::fromUtf8(f.readAll());
        QCOMPARE(tekst.count(QStringLiteral("BEGIN:VTODO")), 1);
        QVERIFY2(tekst.contains(QStringLiteral("SUMMARY:") + wyeksportowane), qPrintable(tekst));
    }
};

int main(int argc, char* argv[])
{
    const std::string folder = FolderTestuCalDav("synchronizacja");
    if (folder.empty())
        return 1;
    int wynik = 1;
    {
        SerweryCalDavTestu s(folder);
        serwery = &s;
        radicale = s.Uruchom(SerwerCalDav::Radicale, "radicale");
        if (!s.Sejf() || radicale.pid <= 0) {
            std::fprintf(stderr, "dbus-daemon, gnome-keyring-daemon or radicale did not start\n");
        } else {
            QApplication aplikacja(argc, argv);
            TestSynchronizacja test;
            wynik = QTest::qExec(&test, argc, argv);
            Synchronizacja::Wylacz();
        }
        serwery = nullptr;
    }
    Wyjscie("rm -rf '" + folder + "'");
    return wynik;
}

#include "test_synchronizacja.moc"
