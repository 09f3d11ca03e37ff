// SPDX-License-Identifier: GPL-3.0-or-later
// Small downloads, made by the network module in a helper process.
#include "Siec.h"

#include "Moduly.h"

#include <QEventLoop>
#include <QProcess>
#include <QTimer>

namespace Siec {

namespace {

// What the helper may take beyond the download's own time: its start and
// loading Qt Network, on a loaded machine.
constexpr int CzasNaStart = 10000;

}  // namespace

bool Pobierz(const QString& adres, qint64 limit, int ms, QByteArray& dane)
{
    dane.clear();
    if (limit <= 0)
        return false;
    // Run apart, Qt Network and the libraries and threads it brings end with
    // the helper instead of staying in this process for the rest of its run.
    const QString pomocnik = Moduly::Program(QStringLiteral("kalmiro_pobieranie"));
    if (pomocnik.isEmpty())
        return false;
    QProcess proces;
    proces.setStandardInputFile(QProcess::nullDevice());
    proces.setStandardErrorFile(QProcess::nullDevice());
    QByteArray wynik;
    bool zaDuzo = false, blad = false;
    QEventLoop petla;
    QObject::connect(&proces, &QProcess::readyReadStandardOutput, &petla, [&] {
        wynik += proces.readAllStandardOutput();
        if (wynik.size() > limit) {
            zaDuzo = true;
            petla.quit();
        }
    });
    QObject::connect(&proces, &QProcess::finished, &petla, &QEventLoop::quit);
    QObject::connect(&proces, &QProcess::errorOccurred, &petla, [&] {
        blad = true;
        petla.quit();
    });
    QTimer::singleShot(ms + CzasNaStart, &petla, &QEventLoop::quit);
    proces.start(pomocnik, {adres, QString::number(limit), QString::number(ms)});
    // The thread's quit() ends the loop, also one not entered yet.
    if (!blad)
        petla.exec();
    if (zaDuzo || proces.state() != QProcess::NotRunning) {
        proces.kill();
        proces.waitForFinished();
        return false;
    }
    wynik += proces.readAllStandardOutput();
    // Anything but the helper's own "done" with at most `limit` bytes is no answer.
    if (blad || proces.exitStatus() != QProcess::NormalExit || proces.exitCode() != 0 || wynik.size() > limit)
        return false;
    dane = wynik;
    return true;
}

}  // namespace Siec
