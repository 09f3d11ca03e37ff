// SPDX-License-Identifier: GPL-3.0-or-later
// The options window: autostart, pruning, sound, the version check, the
// program's information with its links, and backup and import of the data.
#pragma once

#include <QString>
#include <QWidget>

// What the options window says of the program's maker. Each is empty where
// the build was given none, and the window then leaves out its line (a link
// to nowhere helps nobody); read when the window is made.
struct OProgramie {
    QString Autor, Email, StronaWww;
    // The donation link needs both.
    QString SerwisPlatnosci, KontoPlatnosci;
    // The build's settings.
    static OProgramie ZBudowy();
};
// The build's, unless a test set its own.
extern OProgramie InformacjeOProgramie;

namespace Ui {
class TOptionsForm;
}

class TOptionsForm : public QWidget {
    Q_OBJECT

public:
    explicit TOptionsForm(QWidget* parent = nullptr);
    ~TOptionsForm() override;

    Ui::TOptionsForm* ui;

    void OFOKClick();
    void Label1Click();
    void Label3Click();
    void Label9Click();
    void Button1Click();
    void Button2Click();
    void OFSynchronizacjaClick();
};

extern TOptionsForm* OptionsForm;
