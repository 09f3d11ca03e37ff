// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's grids: their model over the task list, and their set-up.
#include "ModelSiatki.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QScrollBar>
#include <QTableView>

#include <algorithm>
#include <memory>
#include <utility>

TModelSiatki::TModelSiatki(int kolumny, QObject* rodzic) : QAbstractTableModel(rodzic), kolumny_(kolumny) {}

void TModelSiatki::UstawZadania(const QStringList* w)
{
    beginResetModel();
    indeksy_ = w;
    zamrozone_.clear();
    zamrozone_.shrink_to_fit();
    notatki_.clear();
    liczba_ = int(w->size());
    endResetModel();
}

void TModelSiatki::UstawNotatki(QStringList n)
{
    beginResetModel();
    indeksy_ = nullptr;
    notatki_ = std::move(n);
    liczba_ = int(notatki_.size());
    endResetModel();
}

void TModelSiatki::Zamroz()
{
    if (!indeksy_ || !zamrozone_.empty())
        return;
    zamrozone_.reserve(size_t(liczba_));
    for (int r = 0; r < liczba_; ++r) {
        const Zadanie* z = ZadanieWiersza(r);
        zamrozone_.push_back(z ? Wiersz{z->Czas, z->Temat, z->Okresowosc, true} : Wiersz{});
    }
}

int TModelSiatki::rowCount(const QModelIndex& rodzic) const
{
    // A string grid never has fewer than one row.
    return rodzic.isValid() ? 0 : std::max(1, liczba_);
}

int TModelSiatki::columnCount(const QModelIndex& rodzic) const
{
    return rodzic.isValid() ? 0 : kolumny_;
}

QVariant TModelSiatki::data(const QModelIndex& i, int rola) const
{
    // The rule column tells its whole text on hover: a long list of
    // weekdays does not fit the column.
    if (rola == Qt::ToolTipRole && i.column() == 2)
        return data(i, Qt::DisplayRole).toString().trimmed();
    if (rola != Qt::DisplayRole || !i.isValid())
        return QVariant();
    if (i.row() >= liczba_)
        return QString();
    if (!indeksy_)
        return i.column() == 0 ? QLatin1Char(' ') + notatki_[i.row()] : QString();
    const Zadanie* z = ZadanieWiersza(i.row());
    const Wiersz* w = zamrozone_.empty() ? nullptr : &zamrozone_[size_t(i.row())];
    if (w ? !w->jest : !z)
        return QString();
    switch (i.column()) {
    case 0:
        return QStringLiteral("  ") + QString::fromStdString(FormatujDomyslnie(w ? w->Czas : z->Czas));
    case 1:
        return QLatin1Char(' ') + QString::fromStdString(w ? w->Temat : z->Temat);
    case 2:
        // A grid is painted from the event loop, which must see no failure:
        // a text that cannot be made leaves the cell empty.
        try {
            return QLatin1Char(' ') + QString::fromStdString(OpisReguly(w ? w->Okresowosc : z->Okresowosc));
        } catch (const std::exception&) {
            return QString();
        }
    }
    return QString();
}

void TModelSiatki::UstawNaglowki(QStringList n)
{
    naglowki_ = std::move(n);
    emit headerDataChanged(Qt::Horizontal, 0, kolumny_ - 1);
}

QVariant TModelSiatki::headerData(int sekcja, Qt::Orientation kierunek, int rola) const
{
    if (kierunek == Qt::Horizontal && rola == Qt::DisplayRole && sekcja >= 0 && sekcja < naglowki_.size())
        return naglowki_[sekcja];
    return QAbstractTableModel::headerData(sekcja, kierunek, rola);
}

Qt::ItemFlags TModelSiatki::flags(const QModelIndex& i) const
{
    return i.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

const Zadanie* TModelSiatki::ZadanieWiersza(int r) const
{
    if (!indeksy_ || r < 0 || r >= indeksy_->size())
        return nullptr;
    bool ok = false;
    const int k = (*indeksy_)[r].toInt(&ok);
    return ok && k >= 0 && size_t(k) < Zadania.size() ? &Zadania[size_t(k)] : nullptr;
}

TModelSiatki* ModelSiatki(QTableView* siatka)
{
    return static_cast<TModelSiatki*>(siatka->model());
}

void NaPoczatek(QTableView* siatka)
{
    siatka->setCurrentIndex(siatka->model()->index(0, 0));
    siatka->scrollToTop();
    siatka->horizontalScrollBar()->setValue(0);
}

void UstawSiatke(QTableView* siatka, int kolumny, QObject* rodzic)
{
    siatka->setModel(new TModelSiatki(kolumny, rodzic));
    siatka->horizontalHeader()->setMinimumSectionSize(0);
    siatka->horizontalHeader()->setStretchLastSection(false);
    siatka->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    siatka->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    siatka->verticalHeader()->setMinimumSectionSize(18);
    siatka->verticalHeader()->setDefaultSectionSize(18);
    siatka->setTabKeyNavigation(false);
    // A string grid never scrolls sideways: its columns may be wider than
    // the grid (120 + 460 in 561), and a click on a cell cut at the right
    // edge would scroll it into view, cutting the dates off on the left.
    QScrollBar* wBok = siatka->horizontalScrollBar();
    QObject::connect(wBok, &QScrollBar::valueChanged, siatka, [wBok](int v) {
        if (v != 0)
            wBok->setValue(0);
    });
    // A string grid always shows its selected row: a click below the rows
    // or a Ctrl+click would clear the highlight while the commands still
    // act on the current row, so the current row is selected again.
    QItemSelectionModel* wybor = siatka->selectionModel();
    QObject::connect(wybor, &QItemSelectionModel::selectionChanged, siatka, [wybor] {
        const QModelIndex biezacy = wybor->currentIndex();
        if (!wybor->hasSelection() && biezacy.isValid())
            wybor->select(biezacy, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    });
}

QString TekstIndeksu(int k)
{
    // Every text of a block takes as many places as its largest number; a
    // QString made over raw data points into the block without a copy.
    constexpr unsigned Blok = 4096;
    static std::vector<std::unique_ptr<char16_t[]>> bloki;
    auto cyfry = [](unsigned v) {
        int n = 1;
        for (; v >= 10; v /= 10)
            ++n;
        return n;
    };
    const auto v = static_cast<unsigned>(k);
    const std::size_t b = v / Blok;
    if (b >= bloki.size())
        bloki.resize(b + 1);
    const auto szer = static_cast<std::size_t>(cyfry(unsigned(b) * Blok + (Blok - 1)));
    if (!bloki[b]) {
        bloki[b] = std::make_unique<char16_t[]>(Blok * szer);
        for (unsigned i = 0; i < Blok; ++i) {
            char16_t* d = bloki[b].get() + i * szer;
            unsigned x = unsigned(b) * Blok + i;
            for (int j = cyfry(x) - 1; j >= 0; --j, x /= 10)
                d[j] = char16_t(u'0' + x % 10);
        }
    }
    const char16_t* t = bloki[b].get() + (v % Blok) * szer;
    return QString::fromRawData(reinterpret_cast<const QChar*>(t), cyfry(v));
}
