// SPDX-License-Identifier: GPL-3.0-or-later
// The sound and download modules: loaded when first used, found built or installed, and missing without harm.
#include "Dzwiek.h"
#include "Moduly.h"
#include "Siec.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

bool Zmapowane(const char* nazwa)
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(nazwa);
}

void Zapisz(const QString& plik, const QByteArray& tresc)
{
    QFile f(plik);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(tresc);
}

}  // namespace

// The slots run in this order: the first must see no module loaded yet.
class TestModuly : public QObject {
    Q_OBJECT

    QStringList zgloszenia;
    std::function<void(const QString&)> Zglos()
    {
        return [this](const QString& t) { zgloszenia << t; };
    }

private slots:
    void nicNaStarcie();
    void bezModulu();
    void dzwiek();
    void pobieranie_data();
    void pobieranie();
    void czasNaPobranie();
    void pomocnik_data();
    void pomocnik();
    void ukladInstalacji();
};

void TestModuly::nicNaStarcie()
{
    QVERIFY(!Zmapowane("libQt6Multimedia"));
    QVERIFY(!Zmapowane("libQt6Network"));
}

// No module, or a file by its name that is no library: every sound is one
// that cannot be played, and no download works.
void TestModuly::bezModulu()
{
    QTemporaryDir pusty, zepsuty, dane;
    Zapisz(zepsuty.filePath(QStringLiteral("libkalmiro_dzwiek.so")), "to nie biblioteka");
    Zapisz(zepsuty.filePath(QStringLiteral("libkalmiro_siec.so")), "to nie biblioteka");
    for (const QString& folder : {pusty.path(), zepsuty.path()}) {
        Moduly::Zastepcze = {folder};
        const QString wav = dane.filePath(QFileInfo(folder).fileName() + QStringLiteral(".wav"));
        QVERIFY(QFile::copy(QStringLiteral(KALMIRO_DZWIEK), wav));
        zgloszenia.clear();
        Dzwiek::Graj(wav, Zglos());
        Dzwiek::Graj(wav, Zglos());
        QCOMPARE(zgloszenia, QStringList{QStringLiteral("Nie można odtworzyć dźwięku: ") + wav});

        QByteArray bajty = "stare";
        QVERIFY(!Siec::Pobierz(QStringLiteral("data:,2%2C1"), 4096, 1000, bajty));
        QVERIFY(bajty.isEmpty());
    }
    Moduly::Zastepcze = {QStringLiteral(KALMIRO_FOLDER_BUDOWY)};
    QVERIFY(!Zmapowane("libQt6Multimedia"));
    QVERIFY(!Zmapowane("libQt6Network"));
}

void TestModuly::dzwiek()
{
    QTemporaryDir d;
    zgloszenia.clear();
    // A missing file needs no module.
    const QString brak = d.filePath(QStringLiteral("brak.wav"));
    Dzwiek::Graj(brak, Zglos());
    QCOMPARE(zgloszenia.size(), 1);
    QVERIFY(!Zmapowane("libkalmiro_dzwiek"));

    // A bad file is found out by the module, in the background, once.
    const QString zly = d.filePath(QStringLiteral("zły.wav"));
    Zapisz(zly, "to nie jest plik dźwiękowy");
    Dzwiek::Graj(zly, Zglos());
    QVERIFY(Zmapowane("libkalmiro_dzwiek"));
    QTRY_COMPARE(zgloszenia.size(), 2);
    QCOMPARE(zgloszenia.last(), QStringLiteral("Nie można odtworzyć dźwięku: ") + zly);
    Dzwiek::Graj(zly, Zglos());
    QTest::qWait(300);
    QCOMPARE(zgloszenia.size(), 2);
}

void TestModuly::pobieranie_data()
{
    QTest::addColumn<QString>("adres");
    QTest::addColumn<qint64>("limit");
    QTest::addColumn<bool>("udane");
    QTest::addColumn<QByteArray>("bajty");

    QTest::newRow("krótki") << "data:,2%2C1%0ATekst" << qint64(4096) << true << QByteArray("2,1\nTekst");
    QTest::newRow("pusty") << "data:," << qint64(4096) << true << QByteArray();
    QTest::newRow("przycięty") << "data:," + QString(10000, 'x') << qint64(4096) << true << QByteArray(4096, 'x');
    QTest::newRow("zły schemat") << "nieznany://host/plik" << qint64(4096) << false << QByteArray();
    QTest::newRow("brak limitu") << "data:,abc" << qint64(0) << false << QByteArray();
}

void TestModuly::pobieranie()
{
    QFETCH(QString, adres);
    QFETCH(qint64, limit);
    QFETCH(bool, udane);
    QFETCH(QByteArray, bajty);
    QByteArray dane = "stare";
    QCOMPARE(Siec::Pobierz(adres, limit, 5000, dane), udane);
    QCOMPARE(dane, bajty);
    // The download ran in the helper: its module never came in here (Qt
    // Network itself came with the sound's Qt Multimedia above).
    QVERIFY(!Zmapowane("libkalmiro_siec"));
}

// A server that takes the connection and never answers.
void TestModuly::czasNaPobranie()
{
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    QVERIFY(s >= 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t dl = sizeof a;
    QVERIFY(bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 && listen(s, 4) == 0 &&
            getsockname(s, reinterpret_cast<sockaddr*>(&a), &dl) == 0);
    QElapsedTimer t;
    t.start();
    QByteArray dane;
    const bool udane =
        Siec::Pobierz(QStringLiteral("http://127.0.0.1:%1/wersja.txt").arg(ntohs(a.sin_port)), 4096, 500, dane);
    const qint64 ms = t.elapsed();
    close(s);
    QVERIFY(!udane);
    QVERIFY2(ms >= 450 && ms < 5000, qPrintable(QString::number(ms)));
}

// What the helper hands back is trusted only when it ended by itself, with 0,
// within its time and the limit; a stand-in shows each way it can go wrong.
void TestModuly::pomocnik_data()
{
    QTest::addColumn<QByteArray>("skrypt");
    QTest::addColumn<bool>("udane");
    QTest::addColumn<QByteArray>("bajty");

    QTest::newRow("udane") << QByteArray("printf '2,1\\nTekst'") << true << QByteArray("2,1\nTekst");
    QTest::newRow("kod 1") << QByteArray("printf '2,1'; exit 1") << false << QByteArray();
    QTest::newRow("zabity") << QByteArray("printf '2,1'; kill -9 $$") << false << QByteArray();
    QTest::newRow("za dużo") << QByteArray("head -c 4097 /dev/zero") << false << QByteArray();
    QTest::newRow("do limitu") << QByteArray("head -c 4096 /dev/zero") << true << QByteArray(4096, '\0');
    QTest::newRow("nie kończy") << QByteArray("printf '2,1'; exec sleep 60") << false << QByteArray();
}

void TestModuly::pomocnik()
{
    QFETCH(QByteArray, skrypt);
    QFETCH(bool, udane);
    QFETCH(QByteArray, bajty);
    QTemporaryDir d;
    const QString plik = d.filePath(QStringLiteral("kalmiro_pobieranie"));
    Zapisz(plik, "#!/bin/sh\n" + skrypt + "\n");
    QVERIFY(QFile::setPermissions(plik, QFile::ReadOwner | QFile::ExeOwner));
    Moduly::Zastepcze = {d.path()};
    QByteArray dane = "stare";
    // The helper's own time is 0 ms: one that never ends is stopped after its start's margin.
    QElapsedTimer t;
    t.start();
    QCOMPARE(Siec::Pobierz(QStringLiteral("http://127.0.0.1:1/wersja.txt"), 4096, 0, dane), udane);
    QVERIFY(t.elapsed() < 30000);
    QCOMPARE(dane, bajty);
    Moduly::Zastepcze = {QStringLiteral(KALMIRO_FOLDER_BUDOWY)};
}

// An installed tree under any prefix: the modules beside the executable win,
// else the library folder next to its bin folder.
void TestModuly::ukladInstalacji()
{
    QTemporaryDir prefiks;
    const QString bin = prefiks.filePath(QStringLiteral(KALMIRO_BINDIR));
    const QString lib = prefiks.filePath(QStringLiteral(KALMIRO_LIBDIR "/kalmiro"));
    QVERIFY(QDir().mkpath(bin) && QDir().mkpath(lib));
    const QString plik = QStringLiteral("libkalmiro_siec.so");
    QVERIFY(QFile::copy(QStringLiteral(KALMIRO_MODUL_SIEC), lib + '/' + plik));
    Moduly::Zastepcze = Moduly::Foldery(bin);
    QString sciezka;
    QVERIFY(Moduly::Laduj<ModulSieci>(plik, &sciezka));
    QCOMPARE(sciezka, lib + '/' + plik);

    QVERIFY(QFile::copy(QStringLiteral(KALMIRO_MODUL_SIEC), bin + '/' + plik));
    QVERIFY(Moduly::Laduj<ModulSieci>(plik, &sciezka));
    QCOMPARE(sciezka, bin + '/' + plik);
    // A module that does not implement the interface asked for is no module.
    QVERIFY(!Moduly::Laduj<ModulDzwieku>(plik));
    Moduly::Zastepcze = {QStringLiteral(KALMIRO_FOLDER_BUDOWY)};
}

QTEST_GUILESS_MAIN(TestModuly)
#include "test_moduly.moc"
