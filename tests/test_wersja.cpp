// SPDX-License-Identifier: GPL-3.0-or-later
// The new-version check against a small web server on loopback.
#include "gui_fixture.h"

#include <QLabel>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

namespace {

// Answers every request with one status and body, and counts the requests.
class Serwer : public QObject {
public:
    // Listening on port 0, the default, lets the system pick a free port, so tests never compete
    // for a fixed one.
    QTcpServer tcp;
    // Status and body are read when a request is answered, so a test may set them after
    // construction but before the check starts.
    QByteArray status = "200 OK";
    QByteArray tresc;
    // Requested paths in order of arrival; the size is the number of requests answered.
    QStringList sciezki;

    Serwer()
    {
        tcp.listen(QHostAddress::LocalHost);
        connect(&tcp, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* s = tcp.nextPendingConnection()) {
                auto* zapytanie = new QByteArray;
                connect(s, &QTcpSocket::disconnected, s, [s, zapytanie] {
                    delete zapytanie;
                    s->deleteLater();
                });
                connect(s, &QTcpSocket::readyRead, s, [this, s, zapytanie] {
                    *zapytanie += s->readAll();
                    if (!zapytanie->contains("\r\n\r\n"))
                        return;
                    sciezki << QString::fromLatin1(zapytanie->split(' ').value(1));
                    zapytanie->clear();
                    s->write("HTTP/1.1 " + status + "\r\nContent-Type: text/plain\r\nContent-Length: " +
                             QByteArray::number(tresc.size()) + "\r\nConnection: close\r\n\r\n" + tresc);
                    s->disconnectFromHost();
                });
            }
        });
    }

    QString Adres() const { return QStringLiteral("http://127.0.0.1:%1/wersja.txt").arg(tcp.serverPort()); }
};

// The processes this one has started and not yet waited for.
QStringList Dzieci()
{
    QStringList dzieci;
    for (const QString& watek : QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile f(QStringLiteral("/proc/self/task/%1/children").arg(watek));
        if (f.open(QIODevice::ReadOnly))
            dzieci += QString::fromLatin1(f.readAll()).split(u' ', Qt::SkipEmptyParts);
    }
    return dzieci;
}

// Looked up by object name on each call, so it follows the current MainForm.
QLabel* Label13()
{
    return MainForm->findChild<QLabel*>(QStringLiteral("Label13"));
}

// Runs one check to its end, with the hand-off to the window delivered.
void Sprawdz()
{
    // Needs Aktualizacja on, otherwise no check starts and the pointer is null. The QPointer
    // clears itself when the check object is deleted, and that is the sign that the check has
    // ended.
    QPointer<TSprawdzNowaWersja> w = UruchomSprawdzanieWersji();
    QVERIFY(w);
    QTRY_VERIFY_WITH_TIMEOUT(w.isNull(), 20000);
    QCoreApplication::processEvents();
}

}  // namespace

class TestWersja : public QObject {
    Q_OBJECT

    QString adresZBudowy;

private slots:
    void initTestCase() { adresZBudowy = AdresPlikuWersji; }
    void bezStronyWww();
    void plikWersji_data();
    void plikWersji();
    void bladSerwera();
    void serwerNieodpowiada();
    void startPoPierwszymMalowaniu();
    void wylaczone();
    void konczySieZOknami();
};

// A build without a web site has no check at all: a start with Aktualizacja
// on starts none and asks nothing, and the options window does not offer it.
void TestWersja::bezStronyWww()
{
    if (!adresZBudowy.isEmpty())
        QSKIP("this build has a web site and the check");
    Srodowisko s(Data(2009, 3, 30, 10, 0));
    s.ZapiszPlik({}, {}, false, true);
    AdresPlikuWersji = adresZBudowy;
    s.UtworzOkna();
    QVERIFY(Aktualizacja);
    QVERIFY(!SprawdzanieWersjiDostepne());
    QCOMPARE(BiezaceSprawdzanie(), nullptr);
    QCOMPARE(UruchomSprawdzanieWersji(), nullptr);
    MainForm->SpeedButton6Click();
    QVERIFY(OptionsForm->isVisible());
    QVERIFY(!W<QWidget>(QStringLiteral("CheckBox5"), OptionsForm)->isVisible());
}

void TestWersja::plikWersji_data()
{
    QTest::addColumn<QByteArray>("tresc");
    QTest::addColumn<bool>("widoczny");
    QTest::addColumn<QString>("tekst");

    QTest::newRow("ta sama wersja") << QByteArray("2,0\nNowa wersja!\n") << false << QString();
    QTest::newRow("ta sama, CRLF") << QByteArray("2,0\r\nNowa wersja!\r\n") << false << QString();
    QTest::newRow("ta sama, jedna linia") << QByteArray("2,0") << false << QString();
    QTest::newRow("2,1") << QByteArray("2,1\nJest Kalmiro 2.1\nreszta\n") << true << "Jest Kalmiro 2.1";
    QTest::newRow("2,1 CRLF") << QByteArray("2,1\r\nJest Kalmiro 2.1\r\n") << true << "Jest Kalmiro 2.1";
    QTest::newRow("kropka") << QByteArray("2.0\nZ kropką\n") << true << "Z kropką";
    QTest::newRow("spacja przed") << QByteArray(" 2,0\nA\n") << true << "A";
    QTest::newRow("spacja po") << QByteArray("2,0 \nB\n") << true << "B";
    QTest::newRow("jedna linia") << QByteArray("2,1\n") << true << QString();
    QTest::newRow("pusty plik") << QByteArray() << true << QString();
    QTest::newRow("html jako tekst") << QByteArray("<html>\n<a href=\"http://x\">kliknij</a>\n") << true
                                     << "<a href=\"http://x\">kliknij</a>";
    QTest::newRow("duzy plik") << QByteArray("2,1\nDuży\n" + QByteArray(200000, 'x')) << true << "Duży";
    // Cut at 4 KiB inside the last "ż" (2 bytes), "ś" (2) or "€" (3), a
    // lone "ł" last: the letters before it stay Polish.
    const QByteArray zy = QString(2045, u'ż').toUtf8();
    QTest::newRow("ucięty w literze") << QByteArray("2,1\na" + zy + "żż") << true << "a" + QString(2045, u'ż');
    QTest::newRow("ucięty w znaku") << QByteArray("2,1\nab" + zy.left(4088) + "€") << true
                                    << "ab" + QString(2044, u'ż');
    QTest::newRow("ucięty po literze") << QByteArray("2,1\n" + zy + "ł") << true << QString(2045, u'ż') + "ł";
}

void TestWersja::plikWersji()
{
    QFETCH(QByteArray, tresc);
    QFETCH(bool, widoczny);
    QFETCH(QString, tekst);
    Srodowisko s(Data(2009, 3, 30, 10, 0));
    s.ZapiszPlik({});
    s.UtworzOkna();
    Serwer serwer;
    serwer.tresc = tresc;
    AdresPlikuWersji = serwer.Adres();
    const QStringList przed =
        QDir(QString::fromStdString(FolderProgramu)).entryList(QDir::NoDotAndDotDot | QDir::AllEntries);
    Aktualizacja = true;
    Sprawdz();

    QCOMPARE(serwer.sciezki, QStringList{"/wersja.txt"});
    QCOMPARE(!Label13()->isHidden(), widoczny);
    if (widoczny) {
        QCOMPARE(Label13()->text(), tekst);
        QCOMPARE(Label13()->textFormat(), Qt::PlainText);
    }
    // Nothing is stored in the program's folder.
    QCOMPARE(QDir(QString::fromStdString(FolderProgramu)).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), przed);
}

// An error status is a failed download, whatever its page says.
void TestWersja::bladSerwera()
{
    Srodowisko s(Data(2009, 3, 30, 10, 0));
    s.ZapiszPlik({});
    s.UtworzOkna();
    Serwer serwer;
    serwer.status = "404 Not Found";
    serwer.tresc = "2,1\nNie ma takiej strony\n";
    AdresPlikuWersji = serwer.Adres();
    Aktualizacja = true;
    Sprawdz();
    QCOMPARE(serwer.sciezki.size(), 1);
    QVERIFY(Label13()->isHidden());
    QVERIFY(s.wywolania.isEmpty());
}

// A refused connection ends the check quietly: no label and no message box.
void TestWersja::serwerNieodpowiada()
{
    Srodowisko s(Data(2009, 3, 30, 10, 0));
    s.ZapiszPlik({});
    s.UtworzOkna();
    quint16 port;
    {
        // Borrows a free port and gives it back at the end of the block, so nothing listens there
        // when the check connects.
        QTcpServer t;
        t.listen(QHostAddress::LocalHost);
        port = t.serverPort();
    }
    AdresPlikuWersji = QStringLiteral("http://127.0.0.1:%1/wersja.txt").arg(port);
    Aktualizacja = true;
    Sprawdz();
    QVERIFY(Label13()->isHidden());
    QVERIFY(s.wywolania.isEmpty());
}

// Making the main window, which reads the data, starts no check; finishing
// the start, which the program does after the window's first paint, starts
// it when Aktualizacja is on.
void TestWersja::startPoPierwszymMalowaniu()
{
    Srodowisko s(Data(2009, 3, 30, 10, 0));
    s.ZapiszPlik({}, {}, false, true);
    Serwer serwer;
    serwer.tresc = "2,5\nKalmiro 2.5 już jest!\n";
    AdresPlikuWersji = serwer.Adres();
    UtworzGlowneOkno();
    MainForm->MainTimer->stop();
    QVERIFY(Aktualizacja);
    QCOMPARE(BiezaceSprawdzanie(), nullptr);
    DokonczStart();
    QVERIFY(BiezaceSprawdzanie());
    QTRY_VERIFY_WITH_TIMEOUT(!Label13()->isHidden(), 20000);
    QCOMPARE(Label13()->text(), QStringLiteral("Kalmiro 2.5 już jest!"));
    QCOMPARE(serwer.sciezki.size(), 1);
}

void TestWersja::wylaczone()
{
    Srodowisko s(Data(2009, 3, 30, 10, 0));
    s.ZapiszPlik({}, {}, false, false);
    Serwer serwer;
    serwer.tresc = "2,5\nKalmiro 2.5 już jest!\n";
    AdresPlikuWersji = serwer.Adres();
    s.UtworzOkna();
    QVERIFY(!Aktualizacja);
    QCOMPARE(BiezaceSprawdzanie(), nullptr);
    QVERIFY(UruchomSprawdzanieWersji() == nullptr);
    QCoreApplication::processEvents();
    QVERIFY(serwer.sciezki.isEmpty());
    QVERIFY(Label13()->isHidden());
}

// A check still waiting for its server when the windows are taken down (the
// program's end, a test's end) is stopped and waited for there: neither its
// thread nor the process that downloads runs on into what is destroyed after
// them.
void TestWersja::konczySieZOknami()
{
    QTcpServer milczacy;
    QVERIFY(milczacy.listen(QHostAddress::LocalHost));
    QPointer<TSprawdzNowaWersja> w;
    const QStringList przed = Dzieci();
    {
        Srodowisko s(Data(2009, 3, 30, 10, 0));
        s.ZapiszPlik({});
        s.UtworzOkna();
        AdresPlikuWersji = QStringLiteral("http://127.0.0.1:%1/wersja.txt").arg(milczacy.serverPort());
        Aktualizacja = true;
        w = UruchomSprawdzanieWersji();
        QVERIFY(w);
        // Under way: connected, waiting for an answer that never comes.
        QTRY_VERIFY_WITH_TIMEOUT(milczacy.hasPendingConnections(), 20000);
        QVERIFY(w->isRunning());
        QCOMPARE(Dzieci().size(), przed.size() + 1);
    }
    QVERIFY(w.isNull());
    QCOMPARE(Dzieci(), przed);
    // The download ran apart: the network module never came into the program.
    QFile maps(QStringLiteral("/proc/self/maps"));
    QVERIFY(maps.open(QIODevice::ReadOnly));
    QVERIFY(!maps.readAll().contains("libkalmiro_siec"));
}

QTEST_MAIN(TestWersja)
#include "test_wersja.moc"
