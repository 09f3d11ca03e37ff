// SPDX-License-Identifier: GPL-3.0-or-later
// The check for a newer version, run once a start on a worker thread.
#include "SprawdzNowaWersja.h"

#include "MainFrm.h"
#include "Siec.h"
#include "UstawieniaBudowy.h"
#include "WersjaProgramu.h"
#include "ui_MainFrm.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QPointer>
#include <QStringDecoder>
#include <QUrl>

namespace {

// Empty in a build without a check: no web site, or the check turned off.
QString AdresZBudowy()
{
    if (!UstawieniaBudowy::SprawdzanieWersji)
        return QString();
    const QUrl strona(QString::fromUtf8(UstawieniaBudowy::StronaWww));
    QUrl adres;
    adres.setScheme(QStringLiteral("http"));
    adres.setHost(strona.host());
    adres.setPort(strona.port());
    adres.setPath(QStringLiteral("/wersja.txt"));
    return adres.toString(QUrl::FullyEncoded);
}

// The check under way; the windows' end stops it and waits for it.
QPointer<TSprawdzNowaWersja> biezace;

}  // namespace

QString AdresPlikuWersji = AdresZBudowy();

bool SprawdzanieWersjiDostepne()
{
    return !AdresPlikuWersji.isEmpty();
}

namespace {

const QByteArray NaszaWersja = QByteArray(WersjaProgramu::Tekst);
// A version file is two short lines; nothing bigger is read.
constexpr qint64 NajwiekszyPlik = 4096;
constexpr int CzasNaPobranie = 15000;

// Line n (from 0) of the file; a line ends at LF, a CR before it is dropped.
// A missing line is empty.
QByteArray Wiersz(const QByteArray& dane, int n)
{
    qsizetype poczatek = 0;
    for (int i = 0; i < n; ++i) {
        const qsizetype lf = dane.indexOf('\n', poczatek);
        if (lf < 0)
            return QByteArray();
        poczatek = lf + 1;
    }
    qsizetype koniec = dane.indexOf('\n', poczatek);
    if (koniec < 0)
        koniec = dane.size();
    QByteArray w = dane.mid(poczatek, koniec - poczatek);
    if (w.endsWith('\r'))
        w.chop(1);
    return w;
}

// A file cut at the size limit may end inside a letter: the bytes of an
// unfinished UTF-8 sequence at its end go, so the rest still reads as UTF-8.
QByteArray BezUcietejLitery(QByteArray dane)
{
    qsizetype i = dane.size();
    int ciag = 0;
    while (i > 0 && ciag < 3 && (quint8(dane[i - 1]) & 0xc0) == 0x80) {
        --i;
        ++ciag;
    }
    if (i > 0) {
        const quint8 c = quint8(dane[i - 1]);
        const int dlugosc = c >= 0xf0 ? 4 : c >= 0xe0 ? 3 : c >= 0xc0 ? 2 : 1;
        if (dlugosc > ciag + 1)
            dane.truncate(i - 1);
    }
    return dane;
}

// The notice is UTF-8, or the Polish Windows code page of older files.
QString Tekst(const QByteArray& bajty)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString tekst = utf8(bajty);
    if (!utf8.hasError())
        return tekst;
    QStringDecoder cp1250("windows-1250");
    if (cp1250.isValid())
        return cp1250(bajty);
    return QString::fromLatin1(bajty);
}

void PokazNowaWersje(const QString& tekst)
{
    if (!MainForm)
        return;
    QLabel* l = MainForm->ui->Label13;
    l->setTextFormat(Qt::PlainText);
    l->setText(tekst);
    l->show();
}

}  // namespace

void TSprawdzNowaWersja::run()
{
    if (isInterruptionRequested())
        return;
    QByteArray dane;
    if (!Siec::Pobierz(adres_, NajwiekszyPlik, CzasNaPobranie, dane))
        return;
    if (dane.size() >= NajwiekszyPlik)
        dane = BezUcietejLitery(dane);
    if (isInterruptionRequested())
        return;
    if (Wiersz(dane, 0) == NaszaWersja)
        return;
    const QString tekst = Tekst(Wiersz(dane, 1));
    // Window changes belong to the user-interface thread.
    QMetaObject::invokeMethod(
        qApp, [tekst] { PokazNowaWersje(tekst); }, Qt::QueuedConnection);
}

TSprawdzNowaWersja* UruchomSprawdzanieWersji()
{
    if (!Aktualizacja || !SprawdzanieWersjiDostepne())
        return nullptr;
    ZatrzymajSprawdzanieWersji();
    auto* watek = new TSprawdzNowaWersja(AdresPlikuWersji);
    QObject::connect(watek, &QThread::finished, watek, &QObject::deleteLater);
    biezace = watek;
    watek->start();
    return watek;
}

TSprawdzNowaWersja* BiezaceSprawdzanie()
{
    return biezace;
}

bool ZatrzymajSprawdzanieWersji(int ms)
{
    if (!biezace)
        return true;
    // quit() ends the download's event loop, also one not entered yet.
    biezace->requestInterruption();
    biezace->quit();
    if (!biezace->wait(ms < 0 ? QDeadlineTimer(QDeadlineTimer::Forever) : QDeadlineTimer(ms)))
        return false;
    delete biezace.data();
    return true;
}
