#include "PrzypomnienieFrm.h"
#include "ui_PrzypomnienieFrm.h"

#include "Dialogi.h"
#include "MainFrm.h"
#include "Obrazki.h"
#include "Platforma.h"
#include "WersjaProgramu.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QStyle>
#include <QTimer>

TPrzypomnienieForm* PrzypomnienieForm = nullptr;

TPrzypomnienieForm::TPrzypomnienieForm(QWidget* parent)
    : QWidget(parent), ui(new Ui::TPrzypomnienieForm)
{
    ui->setupUi(this);
    setWindowTitle(QString::fromUtf8(WersjaProgramu::Tytul));
    // A dialog frame without any title-bar button, above every other window,
    // so OK is the only way to dismiss it.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowStaysOnTopHint);
    setFixedSize(356, 296);

    // The title keeps its size relation to the base font, whatever face that is.
    QFont f = ui->Label1->font();
    f.setPointSizeF(f.pointSizeF() * SkalaCzcionki());
    ui->Label1->setFont(f);
    ui->Label1->adjustSize();

    QPalette biel = ui->Panel2->palette();
    biel.setColor(QPalette::Window, Qt::white);
    ui->Panel2->setPalette(biel);

    for (QWidget* w : findChildren<QWidget*>())
        if (w != ui->PFOdloz && w != ui->BitBtn1)
            w->setFocusPolicy(Qt::NoFocus);
    setTabOrder(ui->PFOdloz, ui->BitBtn1);

    ui->BitBtn1->setIcon(Obrazek("ok"));
    connect(ui->BitBtn1, &QPushButton::clicked, this, &TPrzypomnienieForm::BitBtn1Click);
}

TPrzypomnienieForm::~TPrzypomnienieForm()
{
    delete ui;
}

TDateTime TPrzypomnienieForm::CzasPoOdlozeniu(TDateTime czas, int pozycja)
{
    switch (pozycja) {
    case 1: return DodajMinuty(czas, 5);
    case 2: return DodajMinuty(czas, 10);
    case 3: return DodajMinuty(czas, 15);
    case 4: return DodajMinuty(czas, 30);
    case 5: return DodajGodziny(czas, 1);
    case 6: return DodajGodziny(czas, 3);
    case 7: return DodajGodziny(czas, 6);
    case 8: return DodajDni(czas, 1);
    case 9: return DodajDni(czas, 3);
    case 10: return DodajDni(czas, 7);
    default: return czas;
    }
}

static bool TenSam(const Zadanie& z, const Zadanie& kopia)
{
    return z.Pokazane && z.Temat == kopia.Temat && z.Tresc == kopia.Tresc &&
           z.Okresowosc == kopia.Okresowosc && PorownajMs(z.Czas, kopia.Czas) == 0;
}

int TPrzypomnienieForm::IndeksZadaniaNaEkranie() const
{
    const int n = static_cast<int>(Zadania.size());
    if (IndeksPrzypomnienia >= 0 && IndeksPrzypomnienia < n &&
        TenSam(Zadania[IndeksPrzypomnienia], ZadanieNaEkranie))
        return IndeksPrzypomnienia;
    // The list changed while the window was open: look the task up.
    for (int i = 0; i < n; ++i)
        if (TenSam(Zadania[i], ZadanieNaEkranie))
            return i;
    return -1;
}

void TPrzypomnienieForm::BitBtn1Click()
{
    try {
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
            }
        }
    } catch (const std::exception& e) {
        Dialogi::Blad(this, e);
        return;
    }
    close();
}

void TPrzypomnienieForm::FormClose()
{
    if (MainForm)
        MainForm->MainTimer->start();
}

void TPrzypomnienieForm::closeEvent(QCloseEvent* event)
{
    // However the window goes (OK, or the window system closing it), the
    // scheduler runs again; a close without OK postpones nothing.
    FormClose();
    event->accept();
}

void TPrzypomnienieForm::showEvent(QShowEvent* event)
{
    if (!event->spontaneous()) {
        if (QScreen* ekran = QGuiApplication::primaryScreen()) {
            QRect r = frameGeometry();
            r.moveCenter(ekran->availableGeometry().center());
            move(r.topLeft());
        }
    }
    QWidget::showEvent(event);
}
