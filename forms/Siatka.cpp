// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's grids and what they tell a screen reader.
#include "Siatka.h"

#include "Dostepnosc.h"

#include <QTimer>

void TSiatka::currentChanged(const QModelIndex& biezacy, const QModelIndex& poprzedni)
{
    // A table view reports every new current cell as the focus, also in a
    // grid out of sight or without the focus: every rebuild of the views
    // would make the reader jump to cells of hidden pages.
    const QPoint komorka = biezacy.isValid() ? QPoint(biezacy.column(), biezacy.row()) : QPoint(-1, -1);
    if (hasFocus() && biezacy.isValid() && komorka != zgloszona_) {
        zgloszona_ = komorka;
        ZglosZmianeFokusu();
        QTableView::currentChanged(biezacy, poprzedni);
    } else {
        QAbstractItemView::currentChanged(biezacy, poprzedni);
    }
}

void TSiatka::focusInEvent(QFocusEvent* event)
{
    QTableView::focusInEvent(event);
    // The reader hears the grid first, then the row the commands act on;
    // the grid is told of only once this event is over.
    zgloszona_ = QPoint(-1, -1);
    QTimer::singleShot(0, this, [this] {
        if (hasFocus() && currentIndex().isValid())
            currentChanged(currentIndex(), currentIndex());
    });
}

void TSiatka::focusOutEvent(QFocusEvent* event)
{
    zgloszona_ = QPoint(-1, -1);
    QTableView::focusOutEvent(event);
}
