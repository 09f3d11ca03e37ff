// SPDX-License-Identifier: GPL-3.0-or-later
// The options window: autostart, pruning, sound, the version check, the
// program's information with its links, and backup and import of the data.
#pragma once

#include <QWidget>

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
