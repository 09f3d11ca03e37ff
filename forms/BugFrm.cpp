// SPDX-License-Identifier: GPL-3.0-or-later
// The diagnostics window and its log.
#include "BugFrm.h"

#include "Bezpiecznie.h"
#include "ui_BugFrm.h"

#include <QGuiApplication>
#include <QScreen>

// Keeps a plain-text log in the Memo1 widget of its own window: MSGX adds a line at the end, the
// button empties it, and the window opens at the top left of the primary screen's usable area.
TBugForm* BugForm = nullptr;

TBugForm::TBugForm(QWidget* parent) : QWidget(parent), ui(new Ui::BugForm)
{
    ui->setupUi(this);
    if (QScreen* s = QGuiApplication::primaryScreen())
        move(s->availableGeometry().topLeft());
    connect(ui->Button1, &QPushButton::clicked, this, Bezpiecznie(this, &TBugForm::Button1Click));
}

TBugForm::~TBugForm()
{
    delete ui;
}

void TBugForm::MSGX(const QString& tekst)
{
    ui->Memo1->appendPlainText(tekst);
}

void TBugForm::Button1Click()
{
    ui->Memo1->clear();
}
