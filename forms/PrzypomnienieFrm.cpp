// SPDX-License-Identifier: GPL-3.0-or-later
// The reminder window and the postponement of the task it shows.
#include "PrzypomnienieFrm.h"
#include "ui_PrzypomnienieFrm.h"

#include "Bezpiecznie.h"
#include "InputFrm.h"
#include "MainFrm.h"
#include "Obrazki.h"
#include "Platforma.h"
#include "Powiadomienia.h"
#include "TekstWRamce.h"
#include "WersjaProgramu.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QWindow>

TPrzypomnienieForm* PrzypomnienieForm = nullptr;
int TPrzypomnienieForm::MsOchrony = 1000;

TPrzypomnienieForm::TPrzypomnienieForm(QWidget* parent) : QWidget(parent), ui(new Ui::TPrzypomnienieForm)
{
    ui->setupUi(this);
    setWindowTitle(QString::fromUtf8(WersjaProgramu::Tytul));
    // A dialog frame without any title-bar button, above every other window,
    // so OK is the only way to dismiss it.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint);
    // It comes while the user works in another program: above it, but the
    // keyboard stays where it was.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFixedSize(356, 296);

    // The title keeps its size relation to the base font, whatever face that is.
    QFont f = ui->Label1->font();
    f.setPointSizeF(f.pointSizeF() * SkalaCzcionki());
    ui->Label1->setFont(f);
    ui->Label1->adjustSize();

    QPalette biel = ui->Panel2->palette();
    biel.setColor(QPalette::Window, Qt::white);
    ui->Panel2->setPalette(biel);

    // The task's texts stay inside the frame, as wide as the body's box; a
    // long word ends in "…" (the body's breaks where it must), and the
    // window never grows.
    for (QLabel* l : {ui->PFTemat, ui->PFCzas, ui->PFOkresowosc}) {
        l->setMaximumWidth(ui->PFTresc->width());
        TekstWRamce(l);
    }
    TekstWRamce(ui->PFTresc);

    for (QWidget* w : findChildren<QWidget*>())
        if (w != ui->PFOdloz && w != ui->BitBtn1)
            w->setFocusPolicy(Qt::NoFocus);
    setTabOrder(ui->PFOdloz, ui->BitBtn1);

    ui->BitBtn1->setIcon(Obrazek("ok"));
    // Enter on OK confirms as Space does.
    ui->BitBtn1->setAutoDefault(true);
    connect(ui->BitBtn1, &QPushButton::clicked, this, Bezpiecznie(this, &TPrzypomnienieForm::BitBtn1Click));
}

TPrzypomnienieForm::~TPrzypomnienieForm()
{
    delete ui;
}

TDateTime TPrzypomnienieForm::CzasPoOdlozeniu(TDateTime czas, int pozycja)
{
    switch (pozycja) {
    case 1:
        return DodajMinuty(czas, 5);
    case 2:
        return DodajMinuty(czas, 10);
    case 3:
        return DodajMinuty(czas, 15);
    case 4:
        return DodajMinuty(czas, 30);
    case 5:
        return DodajGodziny(czas, 1);
    case 6:
        return DodajGodziny(czas, 3);
    case 7:
        return DodajGodziny(czas, 6);
    case 8:
        return DodajDni(czas, 1);
    case 9:
        return DodajDni(czas, 3);
    case 10:
        return DodajDni(czas, 7);
    default:
        return czas;
    }
}

static bool TenSam(const Zadanie& z, const Zadanie& kopia)
{
    return z.Pokazane && z.Temat == kopia.Temat && z.Tresc == kopia.Tresc && z.Okresowosc == kopia.Okresowosc &&
           PorownajMs(z.Czas, kopia.Czas) == 0;
}

int TPrzypomnienieForm::IndeksZadaniaNaEkranie() const
{
    const int n = static_cast<int>(Zadania.size());
    if (IndeksPrzypomnienia >= 0 && IndeksPrzypomnienia < n && TenSam(Zadania[IndeksPrzypomnienia], ZadanieNaEkranie))
        return IndeksPrzypomnienia;
    // The list changed while the window was open: look the task up.
    for (int i = 0; i < n; ++i)
        if (TenSam(Zadania[i], ZadanieNaEkranie))
            return i;
    return -1;
}

void TPrzypomnienieForm::ZwrocUwage()
{
    // Every time, so a second reminder does not start where the first ended.
    if (ui->PFOdloz->isEnabled())
        ui->PFOdloz->setFocus(Qt::OtherFocusReason);
    else
        ui->BitBtn1->setFocus(Qt::OtherFocusReason);
    // The desktop marks the window; nothing moves, the keys stay where they are.
    UwagaOkna(this, true);
    if (!OknaNadInnymi()) {
        QString tekst = ui->PFCzas->text();
        const QString tresc = QString::fromStdString(ZadanieNaEkranie.Tresc).simplified();
        if (!tresc.isEmpty())
            tekst += QLatin1Char('\n') + (tresc.size() > 120 ? tresc.left(120) + QChar(0x2026) : tresc);
        Powiadomienia::Pokaz(QString::fromStdString(ZadanieNaEkranie.Temat), tekst, [] {
            if (StartDokonczony())
                PrzypomnienieForm->Przywolaj();
        });
    }
}

void TPrzypomnienieForm::Przywolaj()
{
    if (!isVisible())
        return;
    if (isMinimized())
        showNormal();
    raise();
    activateWindow();
}

void TPrzypomnienieForm::BitBtn1Click()
{
    // A failure leaves the window open.
    const int pozycja = ui->PFOdloz->currentIndex();
    if (pozycja > 0) {
        const int i = IndeksZadaniaNaEkranie();
        if (i >= 0) {
            // The base is the due time that was reminded, not now.
            Zadania[i].Czas = CzasPoOdlozeniu(Zadania[i].Czas, pozycja);
            Zadania[i].Pokazane = false;
            PrzesunZadanie(i);
            ZbierzOczekujace();
            if (MainForm)
                MainForm->WyswietlDane();
            ZapiszDane();
        } else if (ZadanieWEdycji == &KopiaZadania && TenSam(KopiaZadania, ZadanieNaEkranie)) {
            // The editor holds it out of the list: its copy is postponed,
            // so whichever button ends the edit, the task is waiting
            // again; the file keeps the copy at its place.
            InputForm->OdlozZadanieWEdycji(CzasPoOdlozeniu(KopiaZadania.Czas, pozycja));
            ZapiszDane();
        }
    }
    close();
}

void TPrzypomnienieForm::FormClose()
{
    Powiadomienia::Wycofaj();
    if (MainForm)
        MainForm->MainTimer->start();
}

void TPrzypomnienieForm::closeEvent(QCloseEvent* event)
{
    qApp->removeEventFilter(this);
    // However the window goes (OK, or the window system closing it), the
    // scheduler runs again; a close without OK postpones nothing.
    Bezpiecznie(this, &TPrzypomnienieForm::FormClose)();
    event->accept();
}

void TPrzypomnienieForm::changeEvent(QEvent* event)
{
    // Seen: the mark asking for attention goes.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        UwagaOkna(this, false);
    // Some window managers minimise it whatever it asks for; the scheduler
    // waits for this window, so it may not vanish from the screen. (Wayland
    // never tells a window it was minimised: there the notification's action
    // brings it back.)
    if (event->type() == QEvent::WindowStateChange && isMinimized() && OknaNadInnymi()) {
        QTimer::singleShot(0, this, [this] {
            if (isVisible() && isMinimized()) {
                showNormal();
                raise();
            }
        });
    }
    QWidget::changeEvent(event);
}

bool TPrzypomnienieForm::eventFilter(QObject* obj, QEvent* event)
{
    // Installed on the application while the window comes up, so input is
    // seen before Qt acts on it (a click would move the focus even if the
    // button never saw it).
    bool nasze = obj == static_cast<QObject*>(windowHandle());
    for (QObject* o = obj; o && !nasze; o = o->parent())
        nasze = o == this;
    if (!nasze)
        return false;
    switch (event->type()) {
    case QEvent::Paint:
        // On screen from its first picture, which may come well after show().
        if (czekaNaObraz && obj == this) {
            czekaNaObraz = false;
            Pojawienie.start();
        }
        break;
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
        // Typed or clicked at another window as this one came up.
        if (Pojawienie.elapsed() < MsOchrony)
            return true;
        if (!czekaNaObraz)
            qApp->removeEventFilter(this);
        break;
    default:
        break;
    }
    return false;
}

void TPrzypomnienieForm::showEvent(QShowEvent* event)
{
    Pojawienie.start();
    czekaNaObraz = true;
    qApp->installEventFilter(this);
    if (!event->spontaneous()) {
        if (QScreen* ekran = QGuiApplication::primaryScreen()) {
            QRect r = frameGeometry();
            r.moveCenter(ekran->availableGeometry().center());
            move(r.topLeft());
        }
    }
    QWidget::showEvent(event);
}
