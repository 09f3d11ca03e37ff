// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop tests' hands on the X server once Qt runs: another program
// waited for while this one keeps answering the server and the buses, and
// xdotool's clicks and keys.
#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QStringList>

// Waits for a process and keeps this program answering meanwhile: a test
// that blocked would leave its own windows unpainted and unmapped.
inline bool Czekaj(QProcess& p, int ms = 60000)
{
    QElapsedTimer t;
    t.start();
    while (p.state() != QProcess::NotRunning && t.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        p.waitForFinished(20);
    }
    return p.state() == QProcess::NotRunning;
}

inline bool Xdotool(const QStringList& argumenty)
{
    QProcess p;
    p.start(QStringLiteral("xdotool"), argumenty);
    return p.waitForStarted(10000) && Czekaj(p) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}
