// SPDX-License-Identifier: GPL-3.0-or-later
// The data file among the user's other programs: which file it is, who may
// change it, and changes made to it from outside.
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

// Empty when the data file (through its links) and the folders it lies in
// belong to the user and no other user can change them, as ssh and gpg ask
// of their folders; otherwise says which of them and what is wrong, for the
// user. A group's write is allowed when nobody else is in the group.
QString ProblemZDostepem(const std::string& plik);

// When another user's process holds the lock on the file open at `fd`:
// who it is, for the user; empty when it is the user's own process or
// cannot be told.
QString ObcyTrzymajacyBlokade(int fd);
// What the user is told when another user's process holds the data file's lock.
QString OpisObcejBlokady(const std::string& plik, const QString& kto);

// Ends a start that may not run on its data: the reason on standard error
// and in an error box. Returns the exit code.
int OdmowaStartu(const QString& powod);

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
