// SPDX-License-Identifier: GPL-3.0-or-later
// The main window: its making, the today view, the views' rebuild, the clock, the windows' start and end.
#include "MainFrm.h"

#include "Bezpiecznie.h"
#include "BugFrm.h"
#include "Dialogi.h"
#include "Dostepnosc.h"
#include "EtykietaKlikalna.h"
#include "FolderDanych.h"
#include "InputFrm.h"
#include "Kolory.h"
#include "ModelSiatki.h"
#include "Obrazki.h"
#include "OptionsFrm.h"
#include "Platforma.h"
#include "PrzypomnienieFrm.h"
#include "SprawdzNowaWersja.h"
#include "StylPrzyciskow.h"
#include "SynchronizacjaFrm.h"
#include "Wczytywanie.h"
#include "WersjaProgramu.h"
#include "ui_MainFrm.h"
#include "ui_PanelZarzadzania.h"

#include <QAction>
#include <QCalendarWidget>
#include <QCloseEvent>
#include <QCursor>
#include <QDir>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLocale>
#include <QMenu>
#include <QScreen>
#include <QSystemTrayIcon>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>

#include <algorithm>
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
// The face of the raised view button: the light face of a classic desktop.
const QColor KolorPrzycisku(240, 240, 240);

namespace {

// The widget looks the same disabled as enabled.
void ZawszeJakWlaczony(QWidget* w)
{
    QPalette p = w->palette();
    for (int r = 0; r < QPalette::NColorRoles; ++r) {
        const auto rola = QPalette::ColorRole(r);
        p.setColor(QPalette::Disabled, rola, p.color(QPalette::Active, rola));
    }
    w->setPalette(p);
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

}  // namespace

TMainForm::TMainForm(QWidget* parent) : QWidget(parent), ui(new Ui::MainForm)
{
    ui->setupUi(this);
    setWindowTitle(QString::fromUtf8(WersjaProgramu::Tytul));
    // A fixed frame with only the close box.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(727, 553);
    // Disabled while the editor is open, the window keeps its look; only
    // input is refused.
    ZawszeJakWlaczony(this);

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
    UstawPrzyciskWidoku(ui->MFSpeed1, true);
    UstawPrzyciskWidoku(ui->MFSpeed2, false);
    DopelnijKolory(this);

    // The view and large buttons are drawn in MS Sans Serif 8 pt on Windows.
    // They keep the window's Tahoma 8 pt here: its widths are that font's
    // (Tahoma was made to stand in for it), where the only MS Sans Serif at
    // hand, Wine's, is a 13-pixel bitmap that does not grow with the screen.
    ui->SpeedButton3->setIcon(Obrazek("dodaj"));
    ui->SpeedButton4->setIcon(Obrazek("usun"));
    ui->SpeedButton5->setIcon(Obrazek("edytuj"));
    ui->SpeedButton6->setIcon(Obrazek("opcje"));
    for (QToolButton* b : {ui->SpeedButton3, ui->SpeedButton4, ui->SpeedButton5})
        UstawStylPrzycisku(b, 1, this);
    UstawStylPrzycisku(ui->SpeedButton6, 6, this);
    for (QToolButton* b : {ui->MFSpeed1, ui->MFSpeed2, ui->SpeedButton7, ui->SpeedButton1, ui->SpeedButton2})
        UstawStylPrzycisku(b, -1, this);

    UstawSiatke(ui->MFTNotatki, 1, this);
    ui->MFTNotatki->setColumnWidth(0, 600);

    connect(ui->MFSpeed1, &QToolButton::clicked, this, Bezpiecznie(this, &TMainForm::MFSpeed1Click));
    connect(ui->MFSpeed2, &QToolButton::clicked, this, Bezpiecznie(this, &TMainForm::MFSpeed2Click));
    connect(ui->SpeedButton3, &QToolButton::clicked, this, Bezpiecznie(this, &TMainForm::SpeedButton3Click));
    connect(ui->SpeedButton4, &QToolButton::clicked, this, Bezpiecznie(this, &TMainForm::SpeedButton4Click));
    connect(ui->SpeedButton5, &QToolButton::clicked, this, Bezpiecznie(this, &TMainForm::SpeedButton5Click));
    connect(ui->SpeedButton6, &QToolButton::clicked, this, Bezpiecznie(this, &TMainForm::SpeedButton6Click));
    connect(ui->SpeedButton7, &QToolButton::clicked, this, Bezpiecznie(this, &TMainForm::SpeedButton7Click));
    connect(ui->SpeedButton1, &QToolButton::clicked, this, Bezpiecznie(this, &TMainForm::SpeedButton1Click));
    connect(ui->SpeedButton2, &QToolButton::clicked, this, Bezpiecznie(this, &TMainForm::SpeedButton2Click));
    connect(ui->Button1, &QPushButton::clicked, this, Bezpiecznie(this, &TMainForm::Button1Click));
    // A grid's double-click anywhere in it, also below its last row; the
    // notes grid shares the first grid's handler. Enter on a grid does the same.
    ui->MFTNotatki->viewport()->installEventFilter(this);
    ui->MFTNotatki->installEventFilter(this);
    // The new-version notice links to the web site and is sized to its text
    // as it is shown.
    UstawKlikanie(ui->Label13, Bezpiecznie(this, &TMainForm::Label13Click));
    ui->Label13->installEventFilter(this);

    MainTimer = new QTimer(this);
    MainTimer->setObjectName(QStringLiteral("MainTimer"));
    MainTimer->setInterval(1000);
    connect(MainTimer, &QTimer::timeout, this, Bezpiecznie(this, &TMainForm::MainTimerTimer));
    MFSekundnik = new QTimer(this);
    MFSekundnik->setObjectName(QStringLiteral("MFSekundnik"));
    MFSekundnik->setInterval(1000);
    connect(MFSekundnik, &QTimer::timeout, this, Bezpiecznie(this, &TMainForm::MFSekundnikTimer));
    MFSekundnik->start();

    // Centred on the screen.
    if (QScreen* s = QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - QPoint(width() / 2, height() / 2));

    MainForm = this;
    Bezpiecznie(this, &TMainForm::FormCreate)();
}

TMainForm::~TMainForm()
{
    if (MainForm == this) {
        MainForm = nullptr;
        PoZmianieNaDysku = nullptr;
    }
    delete TrayIcon;
    delete TrayMenu;
    EtykietyGodzin.clear();
    EtykietyTematow.clear();
    delete uz_;
    delete ui;
}

void TMainForm::UtworzIkoneZasobnika()
{
    if (TrayIcon)
        return;
    // Not a child of this window: disabled while the editor is open, it
    // would grey the menu out with it.
    TrayMenu = new QMenu;
    TrayMenu->setObjectName(QStringLiteral("TrayMenu"));
    QAction* a = TrayMenu->addAction(QStringLiteral("Otwórz okno"));
    a->setObjectName(QStringLiteral("Otwrzokno1"));
    connect(a, &QAction::triggered, this, Bezpiecznie(this, &TMainForm::Otwrzokno1Click));
    TrayMenu->addSeparator()->setObjectName(QStringLiteral("N1"));
    a = TrayMenu->addAction(QStringLiteral("Zamknij"));
    a->setObjectName(QStringLiteral("Zamknij1"));
    connect(a, &QAction::triggered, this, Bezpiecznie(this, &TMainForm::Zamknij1Click));

    TrayIcon = new QSystemTrayIcon(Obrazek("kalmiro"), this);
    TrayIcon->setObjectName(QStringLiteral("TrayIcon"));
    TrayIcon->setToolTip(QString::fromUtf8(WersjaProgramu::Tytul));
    TrayIcon->setContextMenu(TrayMenu);
    // A StatusNotifierItem host reports a click as Trigger, never as a
    // double-click; swaybar draws no menu of its own and asks for it
    // (Context), where an X11 tray has Qt open it already.
    connect(TrayIcon, &QSystemTrayIcon::activated, this, Bezpiecznie(this, [this](QSystemTrayIcon::ActivationReason p) {
                if (p == QSystemTrayIcon::DoubleClick || p == QSystemTrayIcon::Trigger ||
                    p == QSystemTrayIcon::MiddleClick)
                    TrayIconDblClick();
                else if (p == QSystemTrayIcon::Context && !TrayMenu->isVisible())
                    TrayMenu->popup(QCursor::pos());
            }));
}

Ui::MFPanelZarzadzanie* TMainForm::Zarzadzanie()
{
    if (uz_)
        return uz_;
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
    DopelnijKolory(panel);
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
    z->MFPageControl->tabBar()->setStyleSheet(
        QStringLiteral("QTabBar::tab { background: transparent; border: 1px solid transparent;"
                       " padding: 3px 8px; margin: 2px 4px 2px 0px; }"
                       "QTabBar::tab:selected { background: palette(midlight);"
                       " border-color: palette(dark) palette(light) palette(light) palette(dark); }"));
    // The style sheet takes its colours from the tab bar's own palette: it
    // too keeps its look while the editor disables the window.
    ZawszeJakWlaczony(z->MFPageControl->tabBar());
    for (QTableView* g : {z->MFTWszystkie, z->MFTOkresowe, z->MFTArchiwum}) {
        g->viewport()->installEventFilter(this);
        g->installEventFilter(this);
    }
    OpiszZarzadzanie(z, panel);
    connect(z->BitBtn1, &QPushButton::clicked, this, Bezpiecznie(this, &TMainForm::BitBtn1Click));
    uz_ = z;
    MFPanelZarzadzanie = panel;
    UstawSiatkiZadan();
    return uz_;
}

void TMainForm::UstawSiatkiZadan()
{
    for (QStringList& l : IndeksyZakladek)
        l.clear();
    if (!uz_)
        return;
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
    for (int k = 0; k < n; ++k)
        IndeksyZakladek[zakladki[size_t(k)]].append(TekstIndeksu(k));

    QTableView* siatki[3] = {uz_->MFTWszystkie, uz_->MFTOkresowe, uz_->MFTArchiwum};
    for (int t = 0; t < 3; ++t) {
        ModelSiatki(siatki[t])->UstawZadania(&IndeksyZakladek[size_t(t)]);
        NaPoczatek(siatki[t]);
    }
}

void TMainForm::FormCreate()
{
    // A read already under way was given its file by the start.
    if (!WczytywanieWToku())
        UstalPlikDanych();

    for (QStringList& l : IndeksyZakladek)
        l.clear();
    IndeksyDzisiejszych.clear();
    Oczekujace.clear();
    EtykietyTematow.clear();
    EtykietyGodzin.clear();

    OstatniDzien = Teraz();

    NazwyDni = {QString(),
                QStringLiteral("Poniedziałek"),
                QStringLiteral("Wtorek"),
                QStringLiteral("Środa"),
                QStringLiteral("Czwartek"),
                QStringLiteral("Piątek"),
                QStringLiteral("Sobota"),
                QStringLiteral("Niedziela")};

    // A file that fails part-way has been kept aside under another name:
    // say so, and go on with what was read so reminders still run.
    try {
        DokonczWczytywanie();
    } catch (const std::exception& e) {
        Dialogi::Blad(this, e);
    }

    // What another program changes in the file from now on is read and shown.
    PoZmianieNaDysku = [this](const std::string& komunikat, bool blad) { PokazZmianeNaDysku(komunikat, blad); };

    if (Czysc)
        CzyscArchiwum(true);
    ZbierzOczekujace();
    WyswietlDane();
    MainTimer->start();
    MFSekundnikTimer();
}

void TMainForm::WyswietlDane()
{
    IndeksyDzisiejszych.clear();

    // One reading of the clock for the whole list.
    const TDateTime teraz = Teraz();
    const int n = int(Zadania.size());
    for (int k = 0; k < n; ++k) {
        const Zadanie& z = Zadania[size_t(k)];
        // A recurring task stays on today's list through its previous
        // occurrence once its reminder of today has moved it on.
        if (JestDzisiaj(z.Czas, teraz) ||
            (!z.Okresowosc.empty() && PodajLicznik(z.Okresowosc) > 0 && JestDzisiaj(PoprzedniaData(k), teraz)))
            IndeksyDzisiejszych.append(TekstIndeksu(k));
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
    const int fokus = OddajFokusWiersza(EtykietyTematow);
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
            ZdejmijKlikanie(l);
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
            temat += QStringLiteral(" (") + QString::fromStdString(OpisOkresowosci(k)) + QLatin1Char(')');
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
            l->move(lewo[i], 62 + 23 * r);
            l->resize(l->sizeHint());
            UstawKlikanie(l, Bezpiecznie(this, [this, l] { DEdytujZadanie(l); }),
                          Bezpiecznie(this, [this, l](bool nad) { nad ? Podkresl(l) : Odkresl(l); }));
            dol = std::max(dol, l->geometry().bottom() + 1);
            (i == 0 ? EtykietyGodzin : EtykietyTematow).append(l);
        }
    }
    // The list scrolls when the rows reach below it.
    pudelko->setMinimumHeight(dol);
    PrzygotujWiersze(ui->Label13, EtykietyGodzin, EtykietyTematow, fokus);

    ui->MFBrakZadan->setVisible(IndeksyDzisiejszych.isEmpty());

    QStringList notatki;
    notatki.reserve(qsizetype(Notatki.size()));
    for (const std::string& s : Notatki)
        notatki.append(QString::fromStdString(s));
    ModelSiatki(ui->MFTNotatki)->UstawNotatki(std::move(notatki));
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
    std::stable_sort(w.begin(), w.end(),
                     [](const auto& a, const auto& b) { return PorownajGodziny(a.first, b.first) < 0; });
    for (size_t i = 0; i < w.size(); ++i)
        IndeksyDzisiejszych[qsizetype(i)] = w[i].second;
}

void TMainForm::FormClose(QCloseEvent* Action)
{
    Action->ignore();
    // Without a tray the close box is the only way to end the program; a
    // hidden window comes back when the program is started again.
    if (!ZasobnikDostepny() &&
        Dialogi::Pytanie(this, QStringLiteral("Na tym pulpicie nie ma zasobnika systemowego. Zakończyć program?\n\n"
                                              "„Nie” tylko ukrywa okno: przypomnienia będą się pojawiać, a okno "
                                              "wróci po ponownym uruchomieniu programu Kalmiro."))) {
        Zamknij1Click();
        return;
    }
    hide();
}

void TMainForm::PokazZmianeNaDysku(const std::string& komunikat, bool blad)
{
    ZbierzOczekujace();
    WyswietlDane();
    if (komunikat.empty())
        return;
    // Not from inside the save that may have found the change: the box's
    // event loop would run reminders in the middle of it.
    QTimer::singleShot(0, this, [this, tekst = QString::fromStdString(komunikat), blad] {
        if (blad)
            Dialogi::Blad(this, tekst);
        else
            Dialogi::Informacja(this, tekst);
    });
}

void TMainForm::ObserwujPlikDanych()
{
    if (obserwator_)
        return;
    obserwator_ = new ObserwatorPliku(PlikDanych, Bezpiecznie(this, [] { SprawdzPlikNaDysku(); }), this);
    // Whatever came between the read and now.
    SprawdzPlikNaDysku();
}

void UtworzOkna()
{
    UtworzGlowneOkno();
    DokonczStart();
}

void UtworzGlowneOkno()
{
    WlaczDostepnosc();
    MainForm = new TMainForm;
    OpiszOknoGlowne(MainForm);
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
    MainForm->UtworzIkoneZasobnika();
    MainForm->ObserwujPlikDanych();
    // The offscreen platform never has a tray; elsewhere Qt waits for one.
    if (QGuiApplication::platformName() != QLatin1String("offscreen"))
        MainForm->TrayIcon->show();
    // Owned by the main window: kept above it by the window system.
    InputForm = new TInputForm(MainForm);
    PrzypomnienieForm = new TPrzypomnienieForm;
    BugForm = new TBugForm;
    OptionsForm = new TOptionsForm;
    for (QWidget* w : {static_cast<QWidget*>(InputForm), static_cast<QWidget*>(PrzypomnienieForm),
                       static_cast<QWidget*>(BugForm), static_cast<QWidget*>(OptionsForm)})
        DopelnijKolory(w);
    // The editor and the reminder carry the main window's title; KWin, which
    // numbers equal titles, shows them as they are.
    RozroznijTytul(InputForm, 1);
    RozroznijTytul(PrzypomnienieForm, 2);
    OpiszOkna();
    // Its download starts a process of its own, which loads Qt Network and
    // what that pulls in: not before the window is on the screen.
    UruchomSprawdzanieWersji();
    UruchomSynchronizacje();
}

void ZwolnijOkna()
{
    // Its thread hands its result to the main window.
    ZatrzymajSprawdzanieWersji();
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
    // Hidden also without a tray: starting the program again brings the window.
    if (!ukryty)
        MainForm->show();
}

void TMainForm::ZamrozSiatki()
{
    if (uz_)
        for (QTableView* g : {uz_->MFTWszystkie, uz_->MFTOkresowe, uz_->MFTArchiwum})
            ModelSiatki(g)->Zamroz();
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
        OpiszKalendarz(MonthCalendar1);
        MonthCalendar1->show();
    }
    return MonthCalendar1;
}

void TMainForm::MFSpeed1Click()
{
    ui->MFPanelBiezace->show();
    if (uz_)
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
    // Both colours fixed: black on a raised face of its own, white on the
    // strip (also under the mouse), whatever the theme's buttons look like.
    QPalette p = przycisk->palette();
    for (auto g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        p.setColor(g, QPalette::ButtonText, aktywny ? Qt::black : Qt::white);
        p.setColor(g, QPalette::Button, aktywny ? KolorPrzycisku : ui->Panel1->palette().color(QPalette::Window));
    }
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

void TMainForm::OtworzNaWezwanie(const QString& zeton)
{
    const bool zZetonem = !zeton.isEmpty();
    if (zZetonem)
        qputenv("XDG_ACTIVATION_TOKEN", zeton.toUtf8());
    // Without a token a Wayland compositor keeps a window where it is, but
    // focuses one mapped anew. (Not while the editor is open: it is what
    // comes forward then.)
    else if (!OknaNadInnymi() && isVisible() && !isActiveWindow() && isEnabled())
        hide();
    TrayIconDblClick();
    if (zZetonem)
        qunsetenv("XDG_ACTIVATION_TOKEN");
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
    Bezpiecznie(this, &TMainForm::FormClose)(event);
}

bool TMainForm::eventFilter(QObject* obj, QEvent* event)
{
    const QEvent::Type typ = event->type();

    // Sized to its text, its right edge staying where it was laid out.
    if (obj == ui->Label13 && typ == QEvent::Show) {
        const int prawa = ui->Label13->geometry().right();
        const QSize s = ui->Label13->sizeHint();
        ui->Label13->setGeometry(prawa + 1 - s.width(), ui->Label13->y(), s.width(), s.height());
        return false;
    }

    if (typ == QEvent::MouseButtonDblClick) {
        if (obj == ui->MFTNotatki->viewport() || (uz_ && obj == uz_->MFTWszystkie->viewport()))
            Bezpiecznie(this, &TMainForm::MFTWszystkieDblClick)();
        else if (uz_ && obj == uz_->MFTOkresowe->viewport())
            Bezpiecznie(this, &TMainForm::MFTOkresoweDblClick)();
        else if (uz_ && obj == uz_->MFTArchiwum->viewport())
            Bezpiecznie(this, &TMainForm::MFTArchiwumDblClick)();
        return false;
    }

    // Enter on a grid's row does what a double-click on it does.
    if (typ == QEvent::KeyPress) {
        const auto* k = static_cast<QKeyEvent*>(event);
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) &&
            (k->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            if (obj == ui->MFTNotatki || (uz_ && obj == uz_->MFTWszystkie)) {
                Bezpiecznie(this, &TMainForm::MFTWszystkieDblClick)();
                return true;
            }
            if (uz_ && obj == uz_->MFTOkresowe) {
                Bezpiecznie(this, &TMainForm::MFTOkresoweDblClick)();
                return true;
            }
            if (uz_ && obj == uz_->MFTArchiwum) {
                Bezpiecznie(this, &TMainForm::MFTArchiwumDblClick)();
                return true;
            }
        }
    }
    return QWidget::eventFilter(obj, event);
}
