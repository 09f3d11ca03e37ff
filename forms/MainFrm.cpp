// SPDX-License-Identifier: GPL-3.0-or-later
#include "MainFrm.h"

#include "BugFrm.h"
#include "Dialogi.h"
#include "InputFrm.h"
#include "Obrazki.h"
#include "OptionsFrm.h"
#include "Platforma.h"
#include "PrzypomnienieFrm.h"
#include "SprawdzNowaWersja.h"
#include "ui_MainFrm.h"
#include "ui_PanelZarzadzania.h"
#include "Wczytywanie.h"
#include "WersjaProgramu.h"

#include <QAbstractTableModel>
#include <QAction>
#include <QCalendarWidget>
#include <QCloseEvent>
#include <QDir>
#include <QGuiApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLocale>
#include <QMenu>
#include <QMouseEvent>
#include <QScreen>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QSystemTrayIcon>
#include <QTimer>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

TMainForm* MainForm = nullptr;

std::array<QStringList, 3> IndeksyZakladek;
QStringList& IndeksyPrzyszlych = IndeksyZakladek[0];
QStringList& IndeksyOkresowych = IndeksyZakladek[1];
QStringList& IndeksyArchiwalnych = IndeksyZakladek[2];
QStringList IndeksyDzisiejszych;
QList<QLabel*> EtykietyGodzin;
QList<QLabel*> EtykietyTematow;
std::array<QString, 8> NazwyDni;
TDateTime OstatniDzien = 0;

const QColor KolorSzaregoTekstu(128, 128, 128);

namespace {

// The grids' content. A task grid reads its rows through its row map from
// Zadania as they are painted, so it holds no copy of 10,000 subjects; the
// texts are made only for the rows on screen. While a task is out of the list
// for editing the rows are frozen as they were (Zamroz) until the next rebuild.
class TModelSiatki : public QAbstractTableModel {
public:
    TModelSiatki(int kolumny, QObject* rodzic) : QAbstractTableModel(rodzic), kolumny(kolumny) {}

    void UstawZadania(const QStringList* w)
    {
        beginResetModel();
        indeksy = w;
        zamrozone.clear();
        zamrozone.shrink_to_fit();
        notatki.clear();
        liczba = int(w->size());
        endResetModel();
    }

    void UstawNotatki(QStringList n)
    {
        beginResetModel();
        indeksy = nullptr;
        notatki = std::move(n);
        liczba = int(notatki.size());
        endResetModel();
    }

    // Copies the rows as they read now; the rebuild after the change lets go.
    void Zamroz()
    {
        if (!indeksy || !zamrozone.empty())
            return;
        zamrozone.reserve(size_t(liczba));
        for (int r = 0; r < liczba; ++r) {
            const Zadanie* z = ZadanieWiersza(r);
            zamrozone.push_back(z ? Wiersz{z->Czas, z->Temat, z->Okresowosc, true} : Wiersz{});
        }
    }

    int rowCount(const QModelIndex& rodzic = QModelIndex()) const override
    {
        // A string grid never has fewer than one row.
        return rodzic.isValid() ? 0 : std::max(1, liczba);
    }

    int columnCount(const QModelIndex& rodzic = QModelIndex()) const override
    {
        return rodzic.isValid() ? 0 : kolumny;
    }

    QVariant data(const QModelIndex& i, int rola) const override
    {
        // The rule column tells its whole text on hover: a long list of
        // weekdays does not fit the column.
        if (rola == Qt::ToolTipRole && i.column() == 2)
            return data(i, Qt::DisplayRole).toString().trimmed();
        if (rola != Qt::DisplayRole || !i.isValid())
            return QVariant();
        if (i.row() >= liczba)
            return QString();
        if (!indeksy)
            return i.column() == 0 ? QLatin1Char(' ') + notatki[i.row()] : QString();
        const Zadanie* z = ZadanieWiersza(i.row());
        const Wiersz* w = zamrozone.empty() ? nullptr : &zamrozone[size_t(i.row())];
        if (w ? !w->jest : !z)
            return QString();
        switch (i.column()) {
        case 0:
            return QStringLiteral("  ") + QString::fromStdString(FormatujDomyslnie(w ? w->Czas : z->Czas));
        case 1:
            return QLatin1Char(' ') + QString::fromStdString(w ? w->Temat : z->Temat);
        case 2:
            try {
                return QLatin1Char(' ') + QString::fromStdString(OpisReguly(w ? w->Okresowosc : z->Okresowosc));
            } catch (const std::exception&) {
                return QString();
            }
        }
        return QString();
    }

    Qt::ItemFlags flags(const QModelIndex& i) const override
    {
        return i.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
    }

private:
    struct Wiersz {
        TDateTime Czas = 0;
        std::string Temat;
        std::string Okresowosc;
        bool jest = false;
    };

    const Zadanie* ZadanieWiersza(int r) const
    {
        if (!indeksy || r < 0 || r >= indeksy->size())
            return nullptr;
        bool ok = false;
        const int k = (*indeksy)[r].toInt(&ok);
        return ok && k >= 0 && size_t(k) < Zadania.size() ? &Zadania[size_t(k)] : nullptr;
    }

    int kolumny;
    int liczba = 0;
    const QStringList* indeksy = nullptr;
    std::vector<Wiersz> zamrozone;
    QStringList notatki;
};

// QString::number for an index (never negative): the same text without the
// locale machinery, as a rebuild makes one for every task.
QString TekstIndeksu(int k)
{
    // The texts are made once, in blocks that are never freed, and the row
    // maps' entries point into them: rebuilding 10,000 rows allocates
    // nothing per row. Only the GUI thread asks.
    constexpr int Blok = 4096;
    static std::vector<std::unique_ptr<char16_t[]>> bloki;
    auto cyfry = [](unsigned v) {
        int n = 1;
        while (v >= 10) {
            v /= 10;
            ++n;
        }
        return n;
    };
    const auto v = static_cast<unsigned>(k);
    const std::size_t b = v / Blok;
    if (b >= bloki.size())
        bloki.resize(b + 1);
    // Every text of a block takes as many places as its largest number.
    const int szer = cyfry(unsigned(b * Blok + Blok - 1));
    if (!bloki[b]) {
        bloki[b] = std::make_unique<char16_t[]>(std::size_t(Blok) * std::size_t(szer));
        for (int i = 0; i < Blok; ++i) {
            char16_t* d = bloki[b].get() + std::size_t(i) * std::size_t(szer);
            unsigned x = unsigned(b * Blok) + unsigned(i);
            const int n = cyfry(x);
            for (int j = n - 1; j >= 0; --j, x /= 10)
                d[j] = char16_t(u'0' + x % 10);
        }
    }
    const char16_t* t = bloki[b].get() + std::size_t(v % Blok) * std::size_t(szer);
    return QString::fromRawData(reinterpret_cast<const QChar*>(t), cyfry(v));
}

TModelSiatki* Model(QTableView* siatka)
{
    return static_cast<TModelSiatki*>(siatka->model());
}

// First row selected and scrolled into view, as after a string grid shrank.
void NaPoczatek(QTableView* siatka)
{
    siatka->setCurrentIndex(siatka->model()->index(0, 0));
    siatka->scrollToTop();
    siatka->horizontalScrollBar()->setValue(0);
}

// Fonts set in a layout keep their size relation to the base font.
void SkalujCzcionki(QWidget* korzen)
{
    const double skala = SkalaCzcionki();
    if (skala == 1.0)
        return;
    for (QWidget* w : korzen->findChildren<QWidget*>()) {
        if (w->font().resolveMask() & QFont::SizeResolved) {
            QFont f = w->font();
            f.setPointSizeF(f.pointSizeF() * skala);
            w->setFont(f);
        }
    }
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

}  // namespace

TMainForm::TMainForm(QWidget* parent) : QWidget(parent), ui(new Ui::MainForm)
{
    ui->setupUi(this);
    setWindowTitle(QString::fromUtf8(WersjaProgramu::Tytul));
    // A fixed frame with only the close box.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(727, 553);
    // Disabled while the editor is open, the window keeps its look; only
    // input is refused.
    {
        QPalette p = palette();
        for (int r = 0; r < QPalette::NColorRoles; ++r) {
            const auto rola = QPalette::ColorRole(r);
            p.setColor(QPalette::Disabled, rola, p.color(QPalette::Active, rola));
        }
        setPalette(p);
    }

    SkalujCzcionki(this);
    // Labels that size themselves to their text.
    for (QLabel* l : {ui->Label8, ui->Label9, ui->Label12, ui->MFBrakZadan})
        l->adjustSize();

    // The today rows are made in the list's own font, Tahoma 10 pt, black.
    {
        QWidget* pudelko = ui->ScrollBox->widget();
        QFont f = pudelko->font();
        f.setPointSizeF(10 * SkalaCzcionki());
        pudelko->setFont(f);
        QPalette p = pudelko->palette();
        p.setColor(QPalette::WindowText, Qt::black);
        pudelko->setPalette(p);
    }

    // The view and large buttons are drawn in MS Sans Serif 8 pt on Windows.
    // They keep the window's Tahoma 8 pt here: its widths are that font's
    // (Tahoma was made to stand in for it), where the only MS Sans Serif at
    // hand, Wine's, is a 13-pixel bitmap that does not grow with the screen.
    ui->SpeedButton3->setIcon(Obrazek("dodaj"));
    ui->SpeedButton4->setIcon(Obrazek("usun"));
    ui->SpeedButton5->setIcon(Obrazek("edytuj"));
    ui->SpeedButton6->setIcon(Obrazek("opcje"));

    UstawSiatke(ui->MFTNotatki, 1, this);
    ui->MFTNotatki->setColumnWidth(0, 600);

    connect(ui->MFSpeed1, &QToolButton::clicked, this, Bezpiecznie(&TMainForm::MFSpeed1Click));
    connect(ui->MFSpeed2, &QToolButton::clicked, this, Bezpiecznie(&TMainForm::MFSpeed2Click));
    connect(ui->SpeedButton3, &QToolButton::clicked, this, Bezpiecznie(&TMainForm::SpeedButton3Click));
    connect(ui->SpeedButton4, &QToolButton::clicked, this, Bezpiecznie(&TMainForm::SpeedButton4Click));
    connect(ui->SpeedButton5, &QToolButton::clicked, this, Bezpiecznie(&TMainForm::SpeedButton5Click));
    connect(ui->SpeedButton6, &QToolButton::clicked, this, Bezpiecznie(&TMainForm::SpeedButton6Click));
    connect(ui->SpeedButton7, &QToolButton::clicked, this, Bezpiecznie(&TMainForm::SpeedButton7Click));
    connect(ui->SpeedButton1, &QToolButton::clicked, this, Bezpiecznie(&TMainForm::SpeedButton1Click));
    connect(ui->SpeedButton2, &QToolButton::clicked, this, Bezpiecznie(&TMainForm::SpeedButton2Click));
    connect(ui->Button1, &QPushButton::clicked, this, Bezpiecznie(&TMainForm::Button1Click));
    // A grid's double-click anywhere in it, also below its last row; the
    // notes grid shares the first grid's handler.
    ui->MFTNotatki->viewport()->installEventFilter(this);
    ui->Label13->installEventFilter(this);

    MainTimer = new QTimer(this);
    MainTimer->setObjectName(QStringLiteral("MainTimer"));
    MainTimer->setInterval(1000);
    connect(MainTimer, &QTimer::timeout, this, Bezpiecznie(&TMainForm::MainTimerTimer));
    MFSekundnik = new QTimer(this);
    MFSekundnik->setObjectName(QStringLiteral("MFSekundnik"));
    MFSekundnik->setInterval(1000);
    connect(MFSekundnik, &QTimer::timeout, this, Bezpiecznie(&TMainForm::MFSekundnikTimer));
    MFSekundnik->start();

    // Not a child of this window: disabled while the editor is open, it
    // would grey the menu out with it.
    TrayMenu = new QMenu;
    TrayMenu->setObjectName(QStringLiteral("TrayMenu"));
    QAction* a = TrayMenu->addAction(QStringLiteral("Otwórz okno"));
    a->setObjectName(QStringLiteral("Otwrzokno1"));
    connect(a, &QAction::triggered, this, Bezpiecznie(&TMainForm::Otwrzokno1Click));
    TrayMenu->addSeparator()->setObjectName(QStringLiteral("N1"));
    a = TrayMenu->addAction(QStringLiteral("Zamknij"));
    a->setObjectName(QStringLiteral("Zamknij1"));
    connect(a, &QAction::triggered, this, Bezpiecznie(&TMainForm::Zamknij1Click));

    TrayIcon = new QSystemTrayIcon(Obrazek("kalmiro"), this);
    TrayIcon->setObjectName(QStringLiteral("TrayIcon"));
    TrayIcon->setToolTip(QString::fromUtf8(WersjaProgramu::Tytul));
    TrayIcon->setContextMenu(TrayMenu);
    connect(TrayIcon, &QSystemTrayIcon::activated, this,
            [this, h = Bezpiecznie(&TMainForm::TrayIconDblClick)](QSystemTrayIcon::ActivationReason p) {
                if (p == QSystemTrayIcon::DoubleClick)
                    h();
            });

    // Centred on the screen.
    if (QScreen* s = QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - QPoint(width() / 2, height() / 2));

    MainForm = this;
    FormCreate();
}

TMainForm::~TMainForm()
{
    if (MainForm == this)
        MainForm = nullptr;
    delete TrayIcon;
    delete TrayMenu;
    EtykietyGodzin.clear();
    EtykietyTematow.clear();
    delete uz;
    delete ui;
}

std::function<void()> TMainForm::Bezpiecznie(void (TMainForm::*h)())
{
    // Every handler ends its event at a failure, which is shown; the program goes on.
    return [this, h] {
        try {
            (this->*h)();
        } catch (const std::exception& e) {
            Dialogi::Blad(this, e);
        }
    };
}

Ui::MFPanelZarzadzanie* TMainForm::Zarzadzanie()
{
    if (uz)
        return uz;
    auto* z = new Ui::MFPanelZarzadzanie;
    auto* panel = new QFrame(this);
    z->setupUi(panel);
    // A form's own position is not applied to its top widget.
    panel->move(145, 0);
    panel->hide();
    // Where it stood among the window's panels: under the menu strip and
    // the calendar.
    panel->stackUnder(ui->Panel1);
    SkalujCzcionki(panel);
    for (QLabel* l : {z->Label1, z->Label2, z->Label3, z->Label4, z->Label5, z->Label6, z->Label7, z->Label10})
        l->adjustSize();

    UstawSiatke(z->MFTWszystkie, 2, this);
    UstawSiatke(z->MFTOkresowe, 3, this);
    UstawSiatke(z->MFTArchiwum, 2, this);
    z->MFTWszystkie->setColumnWidth(0, 120);
    z->MFTWszystkie->setColumnWidth(1, 460);
    z->MFTArchiwum->setColumnWidth(0, 120);
    z->MFTArchiwum->setColumnWidth(1, 460);
    z->MFTOkresowe->setColumnWidth(0, 176);
    z->MFTOkresowe->setColumnWidth(1, 245);
    // The rule column starts under its caption and ends at the grid's edge
    // (left of the scroll bar when there is one), not 75 pixels past it; a
    // rule too long for it ends in an ellipsis and shows whole as a tooltip.
    z->MFTOkresowe->horizontalHeader()->setStretchLastSection(true);
    z->MFTOkresowe->setTextElideMode(Qt::ElideRight);
    // The page tabs are flat buttons, the one of the page on show pressed in.
    z->MFPageControl->tabBar()->setDrawBase(false);
    z->MFPageControl->tabBar()->setStyleSheet(QStringLiteral(
        "QTabBar::tab { background: transparent; border: 1px solid transparent;"
        " padding: 3px 8px; margin: 2px 4px 2px 0px; }"
        "QTabBar::tab:selected { background: palette(midlight);"
        " border-color: palette(dark) palette(light) palette(light) palette(dark); }"));
    for (QTableView* g : {z->MFTWszystkie, z->MFTOkresowe, z->MFTArchiwum})
        g->viewport()->installEventFilter(this);
    connect(z->BitBtn1, &QPushButton::clicked, this, Bezpiecznie(&TMainForm::BitBtn1Click));
    uz = z;
    MFPanelZarzadzanie = panel;
    UstawSiatkiZadan();
    return uz;
}

void TMainForm::UstawSiatkiZadan()
{
    if (!uz)
        return;
    QTableView* siatki[3] = {uz->MFTWszystkie, uz->MFTOkresowe, uz->MFTArchiwum};
    for (int t = 0; t < 3; ++t) {
        Model(siatki[t])->UstawZadania(&IndeksyZakladek[size_t(t)]);
        NaPoczatek(siatki[t]);
    }
}

void TMainForm::FormCreate()
{
    try {
        // A read already under way was given its file by the start.
        if (!WczytywanieWToku())
            PrzygotujPlikDanych();

        for (QStringList& l : IndeksyZakladek)
            l.clear();
        IndeksyDzisiejszych.clear();
        Oczekujace.clear();
        EtykietyTematow.clear();
        EtykietyGodzin.clear();

        OstatniDzien = Teraz();

        NazwyDni = {QString(), QStringLiteral("Poniedziałek"), QStringLiteral("Wtorek"),
                    QStringLiteral("Środa"), QStringLiteral("Czwartek"), QStringLiteral("Piątek"),
                    QStringLiteral("Sobota"), QStringLiteral("Niedziela")};

        // A file that fails part-way has been kept aside under another name:
        // say so, and go on with what was read so reminders still run.
        try {
            DokonczWczytywanie();
        } catch (const std::exception& e) {
            Dialogi::Blad(this, e);
        }

        if (Czysc)
            CzyscArchiwum(true);
        ZbierzOczekujace();
        WyswietlDane();
        MainTimer->start();
        MFSekundnikTimer();
        if (Aktualizacja)
            UruchomSprawdzanieWersji();
    } catch (const std::exception& e) {
        Dialogi::Blad(this, e);
    }
}

void TMainForm::WyswietlDane()
{
    for (QStringList& l : IndeksyZakladek)
        l.clear();
    IndeksyDzisiejszych.clear();

    // One reading of the clock for the whole list.
    const TDateTime teraz = Teraz();
    const int n = int(Zadania.size());
    // The tab of every task first, so each list is allocated once.
    std::vector<unsigned char> zakladki(static_cast<size_t>(n));
    qsizetype ile[3] = {0, 0, 0};
    for (int k = 0; k < n; ++k) {
        const Zadanie& z = Zadania[size_t(k)];
        int t;
        if (!z.Okresowosc.empty())
            t = 1;
        else if (PorownajMs(z.Czas, teraz) > 0)
            t = 0;
        else
            t = 2;
        zakladki[size_t(k)] = static_cast<unsigned char>(t);
        ++ile[t];
    }
    for (int t = 0; t < 3; ++t)
        IndeksyZakladek[size_t(t)].reserve(ile[t]);
    for (int k = 0; k < n; ++k) {
        const Zadanie& z = Zadania[size_t(k)];
        const QString ks = TekstIndeksu(k);
        // A recurring task stays on today's list through its previous
        // occurrence once its reminder of today has moved it on.
        if (JestDzisiaj(z.Czas, teraz) ||
            (!z.Okresowosc.empty() && PodajLicznik(z.Okresowosc) > 0 &&
             JestDzisiaj(PoprzedniaData(k), teraz)))
            IndeksyDzisiejszych.append(ks);
        IndeksyZakladek[zakladki[size_t(k)]].append(ks);
    }

    SortujBiezace();

    UstawSiatkiZadan();

    // The old rows go first. They may be the sender of the event being
    // handled, so they are freed only once control is back in the loop;
    // until then they are hidden and nameless.
    // The rows are made with the list hidden: they come up with it in one
    // go, where showing each by itself would ask the window system where
    // the mouse is, every time.
    QWidget* pudelko = ui->ScrollBox->widget();
    const bool widoczne = !pudelko->isHidden();
    pudelko->hide();
    struct Pokaz {
        QWidget* w;
        bool widoczne;
        ~Pokaz() { w->setVisible(widoczne); }
    } pokaz{pudelko, widoczne};
    for (int r = 0; r < EtykietyGodzin.size(); ++r) {
        for (QLabel* l : {EtykietyGodzin[r], EtykietyTematow[r]}) {
            l->hide();
            l->removeEventFilter(this);
            l->setObjectName(QString());
            l->deleteLater();
        }
    }
    EtykietyGodzin.clear();
    EtykietyTematow.clear();

    // The rows take the list's 10 pt font and black text from the list itself.
    QPalette szary = pudelko->palette();
    szary.setColor(QPalette::WindowText, KolorSzaregoTekstu);

    int dol = 0;
    for (int r = 0; r < IndeksyDzisiejszych.size(); ++r) {
        const int k = IndeksyDzisiejszych[r].toInt();
        const Zadanie& z = Zadania[size_t(k)];
        const bool przyszle = PorownajGodziny(z.Czas, teraz) > 0;
        QString temat = QString::fromStdString(z.Temat);
        if (!z.Okresowosc.empty())
            temat += QStringLiteral(" (") + QString::fromStdString(OpisOkresowosci(k)) +
                     QLatin1Char(')');
        const QString teksty[2] = {QString::fromStdString(FormatujGodzinyMinuty(z.Czas)), temat};
        const QString nazwy[2] = {QStringLiteral("LDGodzina"), QStringLiteral("LDTemat")};
        const int lewo[2] = {39, 79};
        for (int i = 0; i < 2; ++i) {
            auto* l = new QLabel(pudelko);
            l->setObjectName(nazwy[i] + QString::number(r));
            l->setTextFormat(Qt::PlainText);
            l->setText(teksty[i]);
            if (!przyszle)
                l->setPalette(szary);
            l->setCursor(Qt::PointingHandCursor);
            l->move(lewo[i], 62 + 23 * r);
            l->resize(l->sizeHint());
            l->installEventFilter(this);
            dol = std::max(dol, l->geometry().bottom() + 1);
            (i == 0 ? EtykietyGodzin : EtykietyTematow).append(l);
        }
    }
    // The list scrolls when the rows reach below it.
    pudelko->setMinimumHeight(dol);

    ui->MFBrakZadan->setVisible(IndeksyDzisiejszych.isEmpty());

    QStringList notatki;
    notatki.reserve(qsizetype(Notatki.size()));
    for (const std::string& s : Notatki)
        notatki.append(QString::fromStdString(s));
    Model(ui->MFTNotatki)->UstawNotatki(std::move(notatki));
    NaPoczatek(ui->MFTNotatki);
}

namespace {

// Both labels of today's row r: plain style, underlined or not.
void PodkreslWiersz(const QList<QLabel*>& godziny, const QList<QLabel*>& tematy, int r, bool podkreslony)
{
    for (QLabel* l : {godziny.value(r), tematy.value(r)}) {
        if (!l)
            continue;
        QFont f = l->font();
        f.setBold(false);
        f.setItalic(false);
        f.setStrikeOut(false);
        f.setUnderline(podkreslony);
        l->setFont(f);
    }
}

}  // namespace

void TMainForm::Podkresl(QObject* Sender)
{
    PodkreslWiersz(EtykietyGodzin, EtykietyTematow, PodajNumerD(Sender->objectName()), true);
}

void TMainForm::Odkresl(QObject* Sender)
{
    PodkreslWiersz(EtykietyGodzin, EtykietyTematow, PodajNumerD(Sender->objectName()), false);
}

int TMainForm::PodajNumerD(const QString& nazwa)
{
    QString s;
    if (nazwa.size() > 2 && nazwa[2] == QLatin1Char('G'))
        s += nazwa.mid(9);
    if (nazwa.size() > 2 && nazwa[2] == QLatin1Char('T'))
        s += nazwa.mid(7);
    return s.toInt();
}

void TMainForm::ZaznaczPoEdycji()
{
    Ui::MFPanelZarzadzanie* z = Zarzadzanie();
    QTableView* siatki[3] = {z->MFTWszystkie, z->MFTOkresowe, z->MFTArchiwum};
    const QString szukany = QString::number(OstatniIndeks);
    for (int t = 0; t < 3; ++t) {
        const int r = int(IndeksyZakladek[size_t(t)].indexOf(szukany));
        if (r < 0)
            continue;
        z->MFPageControl->setCurrentIndex(t);
        const QModelIndex i = siatki[t]->model()->index(r, 0);
        siatki[t]->setCurrentIndex(i);
        siatki[t]->scrollTo(i);
    }
}

void TMainForm::SortujBiezace()
{
    // By time of day only, equal times keeping their date order.
    std::vector<std::pair<TDateTime, QString>> w;
    w.reserve(size_t(IndeksyDzisiejszych.size()));
    for (const QString& k : IndeksyDzisiejszych)
        w.emplace_back(Zadania[size_t(k.toInt())].Czas, k);
    std::stable_sort(w.begin(), w.end(), [](const auto& a, const auto& b) {
        return PorownajGodziny(a.first, b.first) < 0;
    });
    for (size_t i = 0; i < w.size(); ++i)
        IndeksyDzisiejszych[qsizetype(i)] = w[i].second;
}

void TMainForm::FormClose(QCloseEvent* Action)
{
    Action->ignore();
    // Without a tray a hidden window could never be brought back.
    if (ZasobnikDostepny())
        hide();
    else
        showMinimized();
}

void PrzygotujPlikDanych()
{
    const std::string folder = PodajFolderSpecjalny(CSIDL_APPDATA) + "/Kalmiro";
    PlikDanych = folder + "/dane.dat";
    // The data home may be missing on a fresh account, so the whole path;
    // what is made is the user's alone.
    UtworzFolderPrywatny(QString::fromStdString(folder));
    Notatki.clear();
}

void UtworzOkna()
{
    UtworzGlowneOkno();
    DokonczStart();
}

void UtworzGlowneOkno()
{
    MainForm = new TMainForm;
}

bool StartDokonczony()
{
    // The last one made and the first one released.
    return OptionsForm != nullptr;
}

void DokonczStart()
{
    if (StartDokonczony())
        return;
    // Every window of the program carries the program's icon. Set once the
    // main window is up: the window system gets it drawn at five sizes.
    QGuiApplication::setWindowIcon(Obrazek("kalmiro"));
    MainForm->Zarzadzanie();
    // The offscreen platform never has a tray; elsewhere Qt waits for one.
    if (QGuiApplication::platformName() != QLatin1String("offscreen"))
        MainForm->TrayIcon->show();
    // Owned by the main window: kept above it by the window system.
    InputForm = new TInputForm(MainForm);
    PrzypomnienieForm = new TPrzypomnienieForm;
    BugForm = new TBugForm;
    OptionsForm = new TOptionsForm;
}

void ZwolnijOkna()
{
    delete OptionsForm;
    OptionsForm = nullptr;
    delete BugForm;
    BugForm = nullptr;
    delete PrzypomnienieForm;
    PrzypomnienieForm = nullptr;
    delete InputForm;
    InputForm = nullptr;
    delete MainForm;
    MainForm = nullptr;
}

void PokazNaStarcie(bool ukryty)
{
    if (!ukryty)
        MainForm->show();
    else if (!ZasobnikDostepny())
        MainForm->showMinimized();
}

void TMainForm::ZamrozSiatki()
{
    if (uz)
        for (QTableView* g : {uz->MFTWszystkie, uz->MFTOkresowe, uz->MFTArchiwum})
            Model(g)->Zamroz();
}

QCalendarWidget* TMainForm::Kalendarz()
{
    if (!MonthCalendar1) {
        MonthCalendar1 = new QCalendarWidget(ui->MFPKalendarz);
        MonthCalendar1->setObjectName(QStringLiteral("MonthCalendar1"));
        MonthCalendar1->setGeometry(5, 6, 162, 154);
        MonthCalendar1->setGridVisible(false);
        MonthCalendar1->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
        MonthCalendar1->setHorizontalHeaderFormat(QCalendarWidget::SingleLetterDayNames);
        // Polish like the rest of the window, whatever the user's locale.
        MonthCalendar1->setLocale(QLocale(QLocale::Polish, QLocale::Poland));
        MonthCalendar1->show();
    }
    return MonthCalendar1;
}

void TMainForm::MFSpeed1Click()
{
    ui->MFPanelBiezace->show();
    if (uz)
        MFPanelZarzadzanie->hide();
    UstawPrzyciskWidoku(ui->MFSpeed1, true);
    UstawPrzyciskWidoku(ui->MFSpeed2, false);
}

void TMainForm::MFSpeed2Click()
{
    Ui::MFPanelZarzadzanie* z = Zarzadzanie();
    MFPanelZarzadzanie->show();
    ui->MFPanelBiezace->hide();
    UstawPrzyciskWidoku(ui->MFSpeed2, true);
    UstawPrzyciskWidoku(ui->MFSpeed1, false);
    z->MFPageControl->setCurrentIndex(0);
}

void TMainForm::UstawPrzyciskWidoku(QToolButton* przycisk, bool aktywny)
{
    przycisk->setAutoRaise(!aktywny);
    QPalette p = przycisk->palette();
    for (auto g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        p.setColor(g, QPalette::ButtonText, aktywny ? Qt::black : Qt::white);
    przycisk->setPalette(p);
}

void TMainForm::BitBtn1Click()
{
    if (IndeksyArchiwalnych.isEmpty())
        return;
    if (!Dialogi::Pytanie(this, QStringLiteral("Czy na pewno chcesz usunąć wszystkie zadania z archiwum?")))
        return;
    CzyscArchiwum(false);
    ZbierzOczekujace();
    WyswietlDane();
}

void TMainForm::MFSekundnikTimer()
{
    // One reading, so the labels cannot straddle a second or midnight.
    const TDateTime teraz = Teraz();
    const QString dzien = NazwyDni[size_t(DzienTygodnia(teraz))];
    ui->MFT1->setText(QString::fromStdString(FormatujDlugiCzas(teraz)));
    ui->MFT2->setText(QString::fromStdString(FormatujKrotkaDate(teraz)));
    ui->MFT3->setText(dzien);
    ui->Label11->setText(dzien + QStringLiteral(", ") + QString::fromStdString(FormatujDlugaDate(teraz)));
    if (!JestDzisiaj(OstatniDzien)) {
        OstatniDzien = teraz;
        ZbierzOczekujace();
        WyswietlDane();
    }
}

void TMainForm::TrayIconDblClick()
{
    if (isMinimized())
        showNormal();
    else
        show();
    raise();
    activateWindow();
    // An open editor comes with the window it belongs to, and takes the keys.
    PrzywolajEdytor();
}

// The editor, when open, in front and with the keys.
void TMainForm::PrzywolajEdytor()
{
    if (!StartDokonczony() || !InputForm->isVisible())
        return;
    if (InputForm->isMinimized())
        InputForm->showNormal();
    InputForm->raise();
    InputForm->activateWindow();
}

void TMainForm::Zamknij1Click()
{
    ZapiszDane();
    // Not quit(): that first asks the windows to close, and this one refuses.
    QCoreApplication::exit(0);
}

void TMainForm::Otwrzokno1Click()
{
    TrayIconDblClick();
}

void TMainForm::Button1Click()
{
    BugForm->show();
}

void TMainForm::changeEvent(QEvent* event)
{
    // A click on the window disabled by the editor turns to the editor.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        PrzywolajEdytor();
    QWidget::changeEvent(event);
}

void TMainForm::closeEvent(QCloseEvent* event)
{
    FormClose(event);
}

bool TMainForm::eventFilter(QObject* obj, QEvent* event)
{
    auto bezpiecznie = [this](auto&& h) {
        try {
            h();
        } catch (const std::exception& e) {
            Dialogi::Blad(this, e);
        }
    };
    const QEvent::Type typ = event->type();

    if (obj == ui->Label13) {
        if (typ == QEvent::MouseButtonRelease &&
            static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton &&
            ui->Label13->rect().contains(static_cast<QMouseEvent*>(event)->position().toPoint())) {
            bezpiecznie([this] { Label13Click(); });
            return true;
        }
        // Sized to its text, its right edge staying where it was laid out.
        if (typ == QEvent::Show) {
            const int prawa = ui->Label13->geometry().right();
            const QSize s = ui->Label13->sizeHint();
            ui->Label13->setGeometry(prawa + 1 - s.width(), ui->Label13->y(), s.width(), s.height());
        }
        return false;
    }

    if (typ == QEvent::MouseButtonDblClick) {
        if (obj == ui->MFTNotatki->viewport() || (uz && obj == uz->MFTWszystkie->viewport()))
            bezpiecznie([this] { MFTWszystkieDblClick(); });
        else if (uz && obj == uz->MFTOkresowe->viewport())
            bezpiecznie([this] { MFTOkresoweDblClick(); });
        else if (uz && obj == uz->MFTArchiwum->viewport())
            bezpiecznie([this] { MFTArchiwumDblClick(); });
        return false;
    }

    if (typ != QEvent::Enter && typ != QEvent::Leave && typ != QEvent::MouseButtonRelease)
        return QWidget::eventFilter(obj, event);
    auto* l = qobject_cast<QLabel*>(obj);
    if (l && (EtykietyGodzin.contains(l) || EtykietyTematow.contains(l))) {
        switch (typ) {
        case QEvent::Enter:
            bezpiecznie([this, l] { Podkresl(l); });
            break;
        case QEvent::Leave:
            bezpiecznie([this, l] { Odkresl(l); });
            break;
        case QEvent::MouseButtonRelease: {
            auto* m = static_cast<QMouseEvent*>(event);
            if (m->button() == Qt::LeftButton && l->rect().contains(m->position().toPoint())) {
                bezpiecznie([this, l] { DEdytujZadanie(l); });
                return true;
            }
            break;
        }
        default:
            break;
        }
    }
    return QWidget::eventFilter(obj, event);
}
