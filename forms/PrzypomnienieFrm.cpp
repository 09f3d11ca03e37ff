// SPDX-License-Identifier: GPL-3.0-or-later
// The reminder window and the postponement of the task it shows.
#include "PrzypomnienieFrm.h"
#include "ui_PrzypomnienieFrm.h"

#include "Bezpiecznie.h"
#include "Dostepnosc.h"
#include "InputFrm.h"
#include "MainFrm.h"
#include "Obrazki.h"
#include "Platforma.h"
#include "Powiadomienia.h"
#include "TekstWRamce.h"
#include "WersjaProgramu.h"
#include "Widocznosc.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QWindow>

#include <utility>

TPrzypomnienieForm* PrzypomnienieForm = nullptr;
int TPrzypomnienieForm::MsOchrony = 1000;
int TPrzypomnienieForm::MsPauzy = 2000;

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
    // Return and Enter anywhere in the window confirm (keyPressEvent).
    ui->BitBtn1->setAutoDefault(true);
    ui->BitBtn1->setDefault(true);
    connect(ui->BitBtn1, &QPushButton::clicked, this, Bezpiecznie(this, &TPrzypomnienieForm::BitBtn1Click));

    // Kept in sight: every virtual desktop, never shaded or below (X11).
    TrzymajNaWidoku(this);
    // Above the program's other windows too: the options window also stays
    // above the others, and a click in it would otherwise cover the reminder.
    connect(qApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow* w) {
        if (w && isVisible() && w != windowHandle())
            UstapMiejsca();
    });
}

TPrzypomnienieForm::~TPrzypomnienieForm()
{
    if (trwa_)
        Powiadomienia::Wycofaj();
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

void TPrzypomnienieForm::Pokaz()
{
    trwa_ = true;
    if (OknaNadInnymi())
        PokazOkno(false);
}

void TPrzypomnienieForm::PokazOkno(bool ostroznie)
{
    // Only where a new window takes the keyboard by itself.
    ostrozne_ = ostroznie && !OknaNadInnymi();
    stracilo_ = false;
    cisza_.start();
    show();
    raise();
    UstapMiejsca();
}

void TPrzypomnienieForm::UstapMiejsca()
{
    // A window manager raises the window clicked within its layer and
    // refuses to raise another one over it, so the others leave the layer.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w == this || !w->isVisible() || !(w->windowFlags() & Qt::WindowStaysOnTopHint))
            continue;
        NadInnymi(w, false);
        if (!ustapily_.contains(w))
            ustapily_.append(w);
    }
}

QList<QPair<QString, QString>> TPrzypomnienieForm::AkcjePowiadomienia() const
{
    QList<QPair<QString, QString>> akcje{{QStringLiteral("ok"), ui->BitBtn1->text()}};
    // The postponements people pick most; the rest are in the window.
    if (ui->PFOdloz->isEnabled())
        for (int pozycja : {1, 3, 5, 8})
            akcje.append({QStringLiteral("odloz-%1").arg(pozycja), ui->PFOdloz->itemText(pozycja)});
    return akcje;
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
    if (OknaNadInnymi())
        return;
    // What a screen reader says of the window: the subject as the summary,
    // the other rows as the body.
    const QString tekst = WierszePrzypomnienia(this).mid(1).join(QLatin1Char('\n'));
    QList<Powiadomienia::Akcja> akcje;
    for (const auto& [klucz, napis] : AkcjePowiadomienia())
        akcje.append({klucz, napis});
    // Without an answer from the notification the reminder is never left
    // unseen: the window comes up, wary of keys meant for elsewhere.
    QPointer<TPrzypomnienieForm> ja(this);
    const auto wSwietle = [ja] {
        if (ja && ja->trwa_ && !ja->isVisible())
            ja->PokazOkno(true);
    };
    Powiadomienia::Obsluga obsluga;
    obsluga.naAkcje = [ja](const QString& klucz) {
        if (ja)
            ja->OdpowiedzZPowiadomienia(klucz);
    };
    obsluga.naZamkniecie = wSwietle;
    obsluga.bezAkcji = wSwietle;
    Powiadomienia::Pokaz(QString::fromStdString(ZadanieNaEkranie.Temat), tekst, akcje, std::move(obsluga));
}

void TPrzypomnienieForm::OdpowiedzZPowiadomienia(const QString& klucz)
{
    if (!trwa_)
        return;
    if (klucz == QLatin1String("default")) {
        Przywolaj();
        return;
    }
    if (klucz.startsWith(QLatin1String("odloz-"))) {
        const int pozycja = klucz.mid(6).toInt();
        if (!ui->PFOdloz->isEnabled() || pozycja <= 0 || pozycja >= ui->PFOdloz->count())
            return;
        ui->PFOdloz->setCurrentIndex(pozycja);
    } else if (klucz != QLatin1String("ok")) {
        return;
    }
    // As OK in the window: the postponement the list shows.
    Bezpiecznie(this, &TPrzypomnienieForm::BitBtn1Click)();
}

void TPrzypomnienieForm::Przywolaj()
{
    if (!trwa_)
        return;
    // The user asked for it: what comes now is meant for it.
    ostrozne_ = false;
    // A window mapped right after the user's click gets the keyboard.
    if (!isVisible()) {
        PokazOkno(false);
        return;
    }
    if (isMinimized())
        showNormal();
    raise();
    if (OknaNadInnymi() || qEnvironmentVariableIsSet("XDG_ACTIVATION_TOKEN")) {
        activateWindow();
    } else if (!isActiveWindow()) {
        // Without a token a Wayland compositor refuses to bring a window
        // forward, but it focuses one mapped anew.
        hide();
        PokazOkno(false);
    }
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
    trwa_ = false;
    ostrozne_ = false;
    for (const QPointer<QWidget>& w : std::exchange(ustapily_, {}))
        if (w)
            NadInnymi(w, true);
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

void TPrzypomnienieForm::keyPressEvent(QKeyEvent* event)
{
    // OK is the default button: Return and Enter confirm from anywhere in
    // the window, with the postponement the list shows. (The first second
    // and keys meant for elsewhere never get here.)
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        event->accept();
        ui->BitBtn1->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TPrzypomnienieForm::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::ActivationChange) {
        // Seen: the mark asking for attention goes.
        if (isActiveWindow())
            UwagaOkna(this, false);
        // Turned to from another window: the user means it.
        if (isActiveWindow() && stracilo_)
            ostrozne_ = false;
        else if (!isActiveWindow() && isVisible())
            stracilo_ = true;
    }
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
        if (czekaNaObraz_ && obj == this) {
            czekaNaObraz_ = false;
            Pojawienie.start();
        }
        break;
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
        // Typed at another window as this one came up, or still typing on:
        // the keys go nowhere until the typing pauses.
        if (Pojawienie.elapsed() < MsOchrony || (ostrozne_ && cisza_.elapsed() < MsPauzy)) {
            if (event->type() == QEvent::KeyPress)
                cisza_.start();
            return true;
        }
        if (event->type() != QEvent::KeyRelease)
            ostrozne_ = false;
        if (!czekaNaObraz_ && !ostrozne_)
            qApp->removeEventFilter(this);
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
        // Clicked at another window as this one came up.
        if (Pojawienie.elapsed() < MsOchrony)
            return true;
        // A click into it is meant for it.
        if (event->type() == QEvent::MouseButtonPress)
            ostrozne_ = false;
        if (!czekaNaObraz_ && !ostrozne_)
            qApp->removeEventFilter(this);
        break;
    default:
        break;
    }
    return false;
}

void TPrzypomnienieForm::showEvent(QShowEvent* event)
{
    // A window coming back from the window manager (unminimised) is the
    // same reminder the user was just dealing with: its first click counts.
    if (!event->spontaneous()) {
        Pojawienie.start();
        czekaNaObraz_ = true;
        qApp->installEventFilter(this);
        if (QScreen* ekran = QGuiApplication::primaryScreen()) {
            QRect r = frameGeometry();
            r.moveCenter(ekran->availableGeometry().center());
            move(r.topLeft());
        }
    }
    QWidget::showEvent(event);
}
