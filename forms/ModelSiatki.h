// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's grids: the model that reads their rows from the task
// list as they are painted, and the set-up that makes a table view behave
// as a string grid.
#pragma once

#include "EngineUnit.h"

#include <QAbstractTableModel>
#include <QStringList>

#include <string>
#include <vector>

class QTableView;

// A grid's content. A task grid reads its rows through its row map from
// Zadania as they are painted, so it holds no copy of 10,000 subjects; the
// texts are made only for the rows on screen. While a task is out of the list
// for editing the rows are frozen as they were (Zamroz) until the next rebuild.
// The notes grid holds its lines itself.
class TModelSiatki : public QAbstractTableModel {
public:
    TModelSiatki(int kolumny, QObject* rodzic);

    // Rows from the row map `w` (task indices as decimal text), which must
    // outlive the next call.
    void UstawZadania(const QStringList* w);
    void UstawNotatki(QStringList n);
    // Copies the rows as they read now; the rebuild after the change lets go.
    void Zamroz();
    // The columns' names a screen reader gives (the grids show no header).
    void UstawNaglowki(QStringList n);

    int rowCount(const QModelIndex& rodzic = QModelIndex()) const override;
    int columnCount(const QModelIndex& rodzic = QModelIndex()) const override;
    QVariant data(const QModelIndex& i, int rola) const override;
    Qt::ItemFlags flags(const QModelIndex& i) const override;
    QVariant headerData(int sekcja, Qt::Orientation kierunek, int rola) const override;

private:
    struct Wiersz {
        TDateTime Czas = 0;
        std::string Temat;
        std::string Okresowosc;
        bool jest = false;
    };

    const Zadanie* ZadanieWiersza(int r) const;

    int kolumny_;
    int liczba_ = 0;
    const QStringList* indeksy_ = nullptr;
    std::vector<Wiersz> zamrozone_;
    QStringList notatki_;
    QStringList naglowki_;
};

// Makes `siatka` a grid of `kolumny` columns over a TModelSiatki owned by
// `rodzic`: fixed rows and columns, the current row always selected.
void UstawSiatke(QTableView* siatka, int kolumny, QObject* rodzic);
// The model UstawSiatke gave the grid.
TModelSiatki* ModelSiatki(QTableView* siatka);
// First row selected and scrolled into view, as after a string grid shrank.
void NaPoczatek(QTableView* siatka);

// The decimal text of a task index (never negative) for the row maps, equal
// to QString::number(k). The texts live in blocks made once and kept for the
// program's life, so a rebuild of 10,000 rows allocates nothing per row and
// a copy of a text stays valid however long it is kept. GUI thread only.
QString TekstIndeksu(int k);
