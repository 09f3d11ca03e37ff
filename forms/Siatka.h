// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's grids as table views that tell a screen reader of
// their current cell only where the keyboard focus really is.
#pragma once

#include <QPoint>
#include <QTableView>

class TSiatka : public QTableView {
    Q_OBJECT

public:
    using QTableView::QTableView;

protected:
    void currentChanged(const QModelIndex& biezacy, const QModelIndex& poprzedni) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    // The cell last told of while the grid has the focus (column, row).
    QPoint zgloszona_{-1, -1};
};
