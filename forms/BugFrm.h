// SPDX-License-Identifier: GPL-3.0-or-later
// A window with an in-memory log, reached only through a hidden button.
#pragma once

#include <QWidget>

namespace Ui {
class BugForm;
}

class TBugForm : public QWidget {
    Q_OBJECT

public:
    explicit TBugForm(QWidget* parent = nullptr);
    ~TBugForm() override;

    Ui::BugForm* ui;

    // Appends one line to the log; user-interface thread only.
    Q_INVOKABLE void MSGX(const QString& tekst);
    void Button1Click();
};

extern TBugForm* BugForm;
