// SPDX-License-Identifier: GPL-3.0-or-later
// The data file among the user's other programs: which file it is, and
// changes made to it from outside.
#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <string>

class QFileSystemWatcher;
class QTimer;

// Decides, in this one place, which data file the program uses: PlikDanych
// becomes <data home>/Kalmiro/dane.dat, its folders made for the user alone
// where missing, and the file returned is the one the program reads and
// writes (a "dane.dat" beside the executable instead, when there is one).
std::string UstalPlikDanych();

// Watches a file (through its links) and the folders it and its target lie
// in, and calls `zmiana` once they have been quiet for a moment after a
// change: a write in place, a file renamed into place, a link made anew.
// Our own writes call it too; it is for the caller to tell them apart.
class ObserwatorPliku : public QObject {
public:
    ObserwatorPliku(const std::string& plik, std::function<void()> zmiana, QObject* rodzic = nullptr);

private:
    void Obserwuj();

    QString plik_;
    std::function<void()> zmiana_;
    QFileSystemWatcher* obserwator_;
    QTimer* cisza_;
};
