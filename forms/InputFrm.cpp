// SPDX-License-Identifier: GPL-3.0-or-later
// The task editor.
#include "InputFrm.h"
#include "ui_InputFrm.h"

#include "Bezpiecznie.h"
#include "Dialogi.h"
#include "Dostepnosc.h"
#include "MainFrm.h"
#include "Obrazki.h"
#include "WersjaProgramu.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <utility>

// Fills a dialog with defaults or with a task from Zadania, and turns its widgets back into a task
// through DodajZadanie. CzyszczenieFormy prepares a new task; FormaEdytujZadanie calls it first,
// then copies the task to KopiaZadania and points ZadanieWEdycji at the copy. Saving reads the
// widgets through BudujRegule and PodajTermin, while discarding an edit puts KopiaZadania back.
// Both clear ZadanieWEdycji once the task is inserted, so that it is not inserted or written
// twice. The toggled signals enable and reset the recurrence fields, also when code sets a button.
TInputForm* InputForm = nullptr;
bool TrybEdycji = false;
Zadanie KopiaZadania;

namespace {

// Heights of the client area with the recurrence panel hidden and shown.
constexpr int WysokoscZwinieta = 282;
constexpr int WysokoscRozwinieta = 405;
constexpr int Szerokosc = 518;

// The quick list's rows and the rules they stand for.
struct SzybkaRegula {
    char rodzaj;
    int ilosc;
};
// The row order must match the items of IFComboBox, as the index is used in both directions: a
// rule of kind D with count 7 selects row 1, and row 1 gives back D and 7.
constexpr SzybkaRegula SzybkieReguly[] = {{'D', 1}, {'D', 7}, {'M', 1}, {'M', 3}, {'M', 12}};

// True for a press of the main Return key or the keypad's Enter. The type is tested first because
// the cast to QKeyEvent holds only for key events.
bool JestEnter(QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const int klawisz = static_cast<QKeyEvent*>(event)->key();
    return klawisz == Qt::Key_Return || klawisz == Qt::Key_Enter;
}

}  // namespace

TInputForm::TInputForm(QWidget* parent) : QWidget(parent), ui(new Ui::InputForm)
{
    ui->setupUi(this);
    setWindowTitle(QString::fromUtf8(WersjaProgramu::Tytul));
    // Left only through its two buttons: no close box, no system menu.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(Szerokosc, WysokoscZwinieta);

    QPalette pasek = ui->Panel2->palette();
    pasek.setColor(QPalette::Window, Qt::white);
    ui->Panel2->setPalette(pasek);
    QFont tytul = ui->Label6->font();
    tytul.setPixelSize(19);
    ui->Label6->setFont(tytul);
    ui->IFZapiszZamknij->setIcon(Obrazek("zapisz"));
    ui->IFOdrzuc->setIcon(Obrazek("odrzuc"));
    ui->IFData->setMinimumDate(QDate(1, 1, 1));
    ui->IFData->setMaximumDate(QDate(9999, 12, 31));
    dniTygodnia_ = {ui->IFDay1, ui->IFDay2, ui->IFDay3, ui->IFDay4, ui->IFDay5, ui->IFDay6, ui->IFDay7};

    // The up-down arrows of the count box.
    UpDown1 = new QWidget(ui->IFOkrPanel);
    UpDown1->setObjectName("UpDown1");
    UpDown1->setGeometry(236, 36, 16, 21);
    UpDown1->setFocusPolicy(Qt::TabFocus);
    strzalkaWGore_ = new QToolButton(UpDown1);
    strzalkaWGore_->setArrowType(Qt::UpArrow);
    strzalkaWGore_->setGeometry(0, 0, 16, 10);
    strzalkaWDol_ = new QToolButton(UpDown1);
    strzalkaWDol_->setArrowType(Qt::DownArrow);
    strzalkaWDol_->setGeometry(0, 10, 16, 11);
    for (QToolButton* s : {strzalkaWGore_, strzalkaWDol_}) {
        s->setFocusPolicy(Qt::NoFocus);
        s->setAutoRepeat(true);
    }
    connect(strzalkaWGore_, &QToolButton::clicked, this, Bezpiecznie(this, [this] { KrokLicznika(1); }));
    connect(strzalkaWDol_, &QToolButton::clicked, this, Bezpiecznie(this, [this] { KrokLicznika(-1); }));

    for (QObject* o :
         {static_cast<QObject*>(ui->IFTemat), static_cast<QObject*>(ui->IFTresc), static_cast<QObject*>(ui->IFSpin),
          static_cast<QObject*>(UpDown1), static_cast<QObject*>(ui->IFData), static_cast<QObject*>(ui->IFGodzina)})
        o->installEventFilter(this);
    // A click lands in the pickers' text, which takes the mouse.
    for (QDateTimeEdit* p : {static_cast<QDateTimeEdit*>(ui->IFData), static_cast<QDateTimeEdit*>(ui->IFGodzina)})
        if (auto* tekst = p->findChild<QLineEdit*>())
            tekst->installEventFilter(this);

    connect(ui->IFCheckOkr, &QCheckBox::toggled, this, Bezpiecznie(this, &TInputForm::IFCheckOkrClick));
    connect(ui->IFChoice1, &QRadioButton::toggled, this, Bezpiecznie(this, [this](bool wl) {
                if (wl)
                    IFChoice1Click();
            }));
    connect(ui->IFChoice2, &QRadioButton::toggled, this, Bezpiecznie(this, [this](bool wl) {
                if (wl)
                    IFChoice2Click();
            }));
    connect(ui->IFChoice3, &QRadioButton::toggled, this, Bezpiecznie(this, [this](bool wl) {
                if (wl)
                    IFChoice3Click();
            }));
    connect(ui->IFZapiszZamknij, &QPushButton::clicked, this, Bezpiecznie(this, &TInputForm::IFZapiszZamknijClick));
    connect(ui->IFOdrzuc, &QPushButton::clicked, this, Bezpiecznie(this, &TInputForm::IFOdrzucClick));

    QList<QWidget*> kolejnosc = {ui->IFTemat,         ui->IFData,   ui->IFGodzina, ui->IFTresc,    ui->IFCheckOkr,
                                 ui->IFZapiszZamknij, ui->IFOdrzuc, ui->IFChoice3, ui->IFChoice1,  ui->IFChoice2,
                                 ui->IFComboBox,      ui->IFSpin,   UpDown1,       ui->IFSpinCombo};
    for (QCheckBox* d : dniTygodnia_)
        kolejnosc << d;
    for (int i = 1; i < kolejnosc.size(); ++i)
        setTabOrder(kolejnosc[i - 1], kolejnosc[i]);

    // Ending the program while a task is under edit puts the task back first.
    connect(qApp, &QCoreApplication::aboutToQuit, this, Bezpiecznie(this, [this] {
                if (isVisible())
                    IFOdrzucClick();
            }));
}

TInputForm::~TInputForm()
{
    if (ZadanieWEdycji == &KopiaZadania)
        ZadanieWEdycji = nullptr;
    delete ui;
}

// Builds the pickers' display formats from Formaty. Day, month, year order with two-digit fields
// and the separator "." gives "dd.MM.yyyy". In Qt's formats MM is the month and mm the minutes. It
// runs at each opening, so changed settings show the next time.
void TInputForm::UstawFormatyPol()
{
    const QString dzien = Formaty.dzienDwucyfrowy ? "dd" : "d";
    const QString miesiac = Formaty.miesiacDwucyfrowy ? "MM" : "M";
    const QString sep = QString::fromStdString(Formaty.separatorDaty);
    QString data;
    switch (Formaty.kolejnosc) {
    case FormatyRegionalne::Kolejnosc::DMR:
        data = dzien + sep + miesiac + sep + "yyyy";
        break;
    case FormatyRegionalne::Kolejnosc::MDR:
        data = miesiac + sep + dzien + sep + "yyyy";
        break;
    case FormatyRegionalne::Kolejnosc::RMD:
        data = "yyyy" + sep + miesiac + sep + dzien;
        break;
    }
    const QString sepCzasu = QString::fromStdString(Formaty.separatorCzasu);
    const QString czas = (Formaty.godzinaDwucyfrowa ? "HH" : "H") + sepCzasu + "mm" + sepCzasu + "ss";
    ui->IFData->setDisplayFormat(data);
    ui->IFGodzina->setDisplayFormat(czas);
}

void TInputForm::CzyszczenieFormy()
{
    TrybEdycji = false;
    ui->Label6->setText("Nowe zadanie:");
    NazwijOknoNaglowkiem(this, ui->Label6);
    ui->IFTemat->clear();
    if (ui->IFCheckOkr->isChecked())
        ui->IFCheckOkr->setChecked(false);
    ui->IFComboBox->setCurrentIndex(0);

    UstawFormatyPol();
    const CzesciDaty teraz = Rozloz(Teraz());
    ui->IFData->setDate(QDate(teraz.rok, teraz.miesiac, teraz.dzien));
    // The next full minute strictly after now; the date stays as it is.
    QTime godzina(teraz.godzina, teraz.minuta, teraz.sekunda, teraz.ms);
    do
        godzina = godzina.addSecs(1);
    while (godzina.second() != 0);
    ui->IFGodzina->setTime(godzina);

    ui->IFSpin->setText("1");
    pozycjaLicznika_ = 1;
    ui->IFSpinCombo->setCurrentIndex(0);
    for (QCheckBox* d : dniTygodnia_)
        d->setChecked(false);
    ui->IFTresc->clear();

    if (ui->IFChoice1->isChecked())
        CzyscWybory(1);
    else
        ui->IFChoice1->setChecked(true);
}

void TInputForm::FormaEdytujZadanie(int indeks)
{
    if (indeks < 0 || static_cast<std::size_t>(indeks) >= Zadania.size())
        throw BladProgramu("List index out of bounds (" + std::to_string(indeks) + ")");
    CzyszczenieFormy();
    TrybEdycji = true;
    ui->Label6->setText("Edycja zadania:");
    NazwijOknoNaglowkiem(this, ui->Label6);
    KopiaZadania = Zadania[indeks];
    // From here the copy is written with the data file until the task is back.
    ZadanieWEdycji = &KopiaZadania;

    ui->IFTemat->setText(QString::fromStdString(KopiaZadania.Temat));
    const CzesciDaty c = Rozloz(KopiaZadania.Czas);
    ui->IFData->setDate(QDate(c.rok, c.miesiac, c.dzien));
    ui->IFGodzina->setTime(QTime(c.godzina, c.minuta, c.sekunda, c.ms));
    ui->IFTresc->setPlainText(QString::fromStdString(KopiaZadania.Tresc));

    if (KopiaZadania.Okresowosc.empty())
        return;
    ui->IFCheckOkr->setChecked(true);

    // A rule from a hand-edited file opens as far as it can be read.
    const CzesciReguly regula = RozbierzRegule(KopiaZadania.Okresowosc);
    const QString ilosc = QString::fromStdString(regula.ilosc);
    if (regula.rodzaj == 'D' || regula.rodzaj == 'M') {
        bool ok = false;
        const int n = ilosc.toInt(&ok);
        for (int i = 0; ok && i < int(std::size(SzybkieReguly)); ++i) {
            if (SzybkieReguly[i].rodzaj == regula.rodzaj && SzybkieReguly[i].ilosc == n) {
                ui->IFComboBox->setCurrentIndex(i);
                return;
            }
        }
        ui->IFChoice2->setChecked(true);
        ui->IFSpin->setText(ilosc);
        ui->IFSpinCombo->setCurrentIndex(regula.rodzaj == 'D' ? 0 : 1);
    } else if (regula.rodzaj == 'E') {
        ui->IFChoice3->setChecked(true);
        for (const char c : regula.ilosc)
            if (c >= '1' && c <= '7')
                dniTygodnia_[size_t(c - '1')]->setChecked(true);
    }
    // Any other kind letter cannot come from this dialog: the box stays
    // ticked on the quick choice's default.
}

void TInputForm::CzyscWybory(int wybor)
{
    if (wybor != 1) {
        ui->IFComboBox->setCurrentIndex(0);
        ui->IFComboBox->setEnabled(false);
    }
    if (wybor != 2) {
        ui->IFSpin->setText("1");
        pozycjaLicznika_ = 1;
        ui->IFSpinCombo->setCurrentIndex(0);
        ui->IFSpin->setEnabled(false);
        UpDown1->setEnabled(false);
        ui->IFSpinCombo->setEnabled(false);
    }
    if (wybor != 3) {
        for (QCheckBox* d : dniTygodnia_) {
            d->setChecked(false);
            d->setEnabled(false);
        }
    }
    switch (wybor) {
    case 1:
        ui->IFComboBox->setEnabled(true);
        break;
    case 2:
        ui->IFSpin->setEnabled(true);
        UpDown1->setEnabled(true);
        ui->IFSpinCombo->setEnabled(true);
        break;
    case 3:
        for (QCheckBox* d : dniTygodnia_)
            d->setEnabled(true);
        break;
    }
}

// Runs each time the window becomes active, so the focus returns to the subject after another
// window, such as the error box, has had it.
void TInputForm::FormActivate()
{
    ui->IFTemat->setFocus();
}

void TInputForm::IFCheckOkrClick()
{
    const bool rozwiniety = ui->IFCheckOkr->isChecked();
    // The line and the text box both move by 120 pixels to make room for the panel. The positions
    // are absolute, so repeated calls do not add up.
    ui->Bevel2->move(ui->Bevel2->x(), rozwiniety ? 238 : 118);
    ui->IFTresc->move(ui->IFTresc->x(), rozwiniety ? 260 : 140);
    setFixedSize(Szerokosc, rozwiniety ? WysokoscRozwinieta : WysokoscZwinieta);
    ui->IFOkrPanel->setVisible(rozwiniety);
}

void TInputForm::IFChoice1Click()
{
    CzyscWybory(1);
}

void TInputForm::IFChoice2Click()
{
    CzyscWybory(2);
}

void TInputForm::IFChoice3Click()
{
    CzyscWybory(3);
}

// Reads only the group of the selected radio button. An unticked recurrence box returns true with
// an empty rule, so the caller must take false, not emptiness, as the sign of a bad choice.
bool TInputForm::BudujRegule(int licznik, std::string& regula) const
{
    regula.clear();
    if (!ui->IFCheckOkr->isChecked())
        return true;
    CzesciReguly czesci;
    czesci.licznik = licznik;
    if (ui->IFChoice3->isChecked()) {
        czesci.rodzaj = 'E';
        // Monday and Wednesday ticked give "13", with the digits in ascending order.
        for (size_t i = 0; i < dniTygodnia_.size(); ++i)
            if (dniTygodnia_[i]->isChecked())
                czesci.ilosc += char('1' + i);
    } else if (ui->IFChoice2->isChecked()) {
        czesci.rodzaj = ui->IFSpinCombo->currentIndex() == 1 ? 'M' : 'D';
        czesci.ilosc = ui->IFSpin->text().toStdString();
    } else {
        // With no row selected the index is -1, which is taken as row 0, that is D with count 1.
        const int i = std::clamp(ui->IFComboBox->currentIndex(), 0, int(std::size(SzybkieReguly)) - 1);
        czesci.rodzaj = SzybkieReguly[i].rodzaj;
        czesci.ilosc = std::to_string(SzybkieReguly[i].ilosc);
    }
    // No day ticked, or a count the rules cannot hold, makes no rule.
    regula = ZlozRegule(czesci);
    return !regula.empty();
}

TDateTime TInputForm::PodajTermin() const
{
    const QDate d = ui->IFData->date();
    const QTime t = ui->IFGodzina->time();
    CzesciDaty c;
    c.rok = d.year();
    c.miesiac = d.month();
    c.dzien = d.day();
    c.godzina = t.hour();
    c.minuta = t.minute();
    c.sekunda = t.second();
    // The time picker may have been given milliseconds that its format does not show.
    c.ms = 0;
    return Zloz(c);
}

void TInputForm::OdlozZadanieWEdycji(TDateTime czas)
{
    // Pickers that still show the old due moment follow it, so "Zapisz i
    // zamknij" keeps the postponement; a time the user chose stays theirs.
    const CzesciDaty s = Rozloz(KopiaZadania.Czas);
    // This has to be worked out before the copy's time is overwritten, as the pickers are compared
    // with the old one.
    const bool bezZmian = ui->IFData->date() == QDate(s.rok, s.miesiac, s.dzien) &&
                          ui->IFGodzina->time() == QTime(s.godzina, s.minuta, s.sekunda, s.ms);
    KopiaZadania.Czas = czas;
    // The new moment has not been shown yet. A discard hands this flag back to the list with the
    // task.
    KopiaZadania.Pokazane = false;
    if (bezZmian) {
        const CzesciDaty c = Rozloz(czas);
        ui->IFData->setDate(QDate(c.rok, c.miesiac, c.dzien));
        ui->IFGodzina->setTime(QTime(c.godzina, c.minuta, c.sekunda, c.ms));
    }
}

// Hides the dialog and gives input back to the main window, which is disabled while the editor is
// open. Each way of closing has to end here, or the main window would go on refusing input.
void TInputForm::Zamknij()
{
    hide();
    if (MainForm)
        MainForm->setEnabled(true);
}

void TInputForm::IFZapiszZamknijClick()
{
    bool wstawione = false;
    try {
        if (ui->IFTemat->text().isEmpty())
            return;
        // An edited task keeps its occurrence counter.
        std::string regula;
        if (!BudujRegule(TrybEdycji ? PodajLicznik(KopiaZadania.Okresowosc) : 0, regula))
            return;
        const TDateTime termin = PierwszyTerminReguly(regula, PodajTermin());

        // An edited task stays the same item of a synchronised calendar.
        DodajZadanie(ui->IFTemat->text().toStdString(), termin, ui->IFTresc->toPlainText().toStdString(), regula, false,
                     TrybEdycji ? KopiaZadania.Uid : std::string());
        wstawione = true;
        if (ZadanieWEdycji == &KopiaZadania)
            ZadanieWEdycji = nullptr;
        ZbierzOczekujace();
        if (MainForm) {
            MainForm->WyswietlDane();
            MainForm->ZaznaczPoEdycji();
        }
        ZapiszDane();
        Zamknij();
    } catch (const std::exception& e) {
        // Not the common handler: once the task is in the list the dialog
        // must close, as a second save or a discard would insert it again.
        if (wstawione)
            Zamknij();
        Dialogi::Blad(this, e);
    }
}

void TInputForm::IFOdrzucClick()
{
    try {
        if (TrybEdycji && ZadanieWEdycji == &KopiaZadania) {
            DodajZadanie(KopiaZadania.Temat, KopiaZadania.Czas, KopiaZadania.Tresc, KopiaZadania.Okresowosc,
                         KopiaZadania.Pokazane, KopiaZadania.Uid);
            ZadanieWEdycji = nullptr;
            ZbierzOczekujace();
            if (MainForm) {
                MainForm->WyswietlDane();
                MainForm->ZaznaczPoEdycji();
            }
            Zamknij();
            ZapiszDane();
        } else {
            Zamknij();
        }
    } catch (const std::exception& e) {
        // A discard ends the edit whatever failed: the dialog goes first,
        // then the error box.
        Zamknij();
        Dialogi::Blad(this, e);
    }
}

void TInputForm::KrokLicznika(int krok)
{
    bool ok = false;
    const int wpisana = ui->IFSpin->text().toInt(&ok);
    if (ok)
        pozycjaLicznika_ = std::clamp(wpisana, 1, 100);
    pozycjaLicznika_ = std::clamp(pozycjaLicznika_ + krok, 1, 100);
    ui->IFSpin->setText(QString::number(pozycjaLicznika_));
}

bool TInputForm::focusNextPrevChild(bool next)
{
    // Qt leaves only the focused radio button of a group as a Tab stop; each
    // of the three is one here, in the panel's order.
    for (QRadioButton* r : {ui->IFChoice1, ui->IFChoice2, ui->IFChoice3})
        r->setFocusPolicy(Qt::StrongFocus);
    return QWidget::focusNextPrevChild(next);
}

bool TInputForm::PisanieWPolu(QDateTimeEdit* pole, QEvent* event)
{
    switch (event->type()) {
    case QEvent::FocusIn:
        // Clicked into: typing starts with the first part (the hours, the
        // day), as after Tab, where Qt would leave nothing selected and
        // ignore the digits.
        if (static_cast<QFocusEvent*>(event)->reason() == Qt::MouseFocusReason) {
            klikniecie_ = true;
            QTimer::singleShot(0, pole, [pole] {
                pole->setCurrentSectionIndex(0);
                pole->setSelectedSection(pole->sectionAt(0));
            });
        }
        break;
    case QEvent::KeyPress: {
        // Qt moves on to the next part once one is full ("14" of the hours);
        // the separator typed next ("14:30") would skip the minutes.
        const QString t = static_cast<QKeyEvent*>(event)->text();
        // Shift on its way to ":" types nothing.
        if (t.isEmpty())
            break;
        const bool cyfra = t.size() == 1 && t[0].isDigit();
        const bool separator = t.size() == 1 && !t[0].isLetterOrNumber() && !t[0].isSpace() && t[0].isPrint();
        const int sekcja = pole->currentSectionIndex();
        if (separator && poCyfrze_ && sekcja != sekcjaPrzedCyfra_) {
            poCyfrze_ = false;
            return true;
        }
        poCyfrze_ = cyfra;
        sekcjaPrzedCyfra_ = sekcja;
        break;
    }
    default:
        break;
    }
    return false;
}

bool TInputForm::eventFilter(QObject* obj, QEvent* event)
{
    for (QDateTimeEdit* pole : {static_cast<QDateTimeEdit*>(ui->IFData), static_cast<QDateTimeEdit*>(ui->IFGodzina)}) {
        if (obj == pole && PisanieWPolu(pole, event))
            return true;
        // A click into a picker that has the keys already selects the part
        // under the mouse, so typed digits replace it.
        if (obj->parent() == pole && event->type() == QEvent::MouseButtonRelease &&
            static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            if (!std::exchange(klikniecie_, false))
                QTimer::singleShot(0, pole, [pole] { pole->setSelectedSection(pole->currentSection()); });
        }
    }
    // A picker is one Tab stop: Qt's pickers would step through their
    // sections with Tab; the arrow keys still reach every section.
    if ((obj == ui->IFData || obj == ui->IFGodzina) && event->type() == QEvent::KeyPress) {
        const auto* k = static_cast<QKeyEvent*>(event);
        if (!(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) &&
            (k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab)) {
            focusNextPrevChild(k->key() == Qt::Key_Tab && !(k->modifiers() & Qt::ShiftModifier));
            return true;
        }
    }
    if (obj == ui->IFTemat && JestEnter(event)) {
        Bezpiecznie(this, &TInputForm::IFZapiszZamknijClick)();
        return true;
    }
    if (obj == ui->IFTresc && JestEnter(event))
        return true;
    if ((obj == ui->IFSpin || obj == UpDown1) && event->type() == QEvent::KeyPress) {
        const int klawisz = static_cast<QKeyEvent*>(event)->key();
        if (klawisz == Qt::Key_Up || klawisz == Qt::Key_Down) {
            Bezpiecznie(this, &TInputForm::KrokLicznika)(klawisz == Qt::Key_Up ? 1 : -1);
            return true;
        }
    }
    // The arrows take the keys as a Tab stop of their own: they show it in
    // the selection's colours, as the other controls show their focus.
    if (obj == UpDown1 && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
        const bool fokus = event->type() == QEvent::FocusIn;
        QPalette p;
        if (fokus) {
            p.setColor(QPalette::Button, UpDown1->palette().color(QPalette::Highlight));
            p.setColor(QPalette::ButtonText, UpDown1->palette().color(QPalette::HighlightedText));
        }
        for (QToolButton* s : {strzalkaWGore_, strzalkaWDol_})
            s->setPalette(p);
    }
    return QWidget::eventFilter(obj, event);
}

void TInputForm::changeEvent(QEvent* event)
{
    // The event comes both when the window gains activation and when it loses it; only the gain
    // counts.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        Bezpiecznie(this, &TInputForm::FormActivate)();
    // Minimised (window managers offer it whatever the dialog asks for), it
    // would leave only a disabled main window: it comes straight back.
    if (event->type() == QEvent::WindowStateChange && isMinimized())
        QTimer::singleShot(0, this, [this] {
            // Checked again because the dialog may have been closed or restored before the timer
            // ran.
            if (isVisible() && isMinimized())
                showNormal();
        });
    QWidget::changeEvent(event);
}

void TInputForm::closeEvent(QCloseEvent* event)
{
    // A close by the window system (a close shortcut, the window manager,
    // the session ending) acts as "Odrzuć".
    if (isVisible())
        Bezpiecznie(this, &TInputForm::IFOdrzucClick)();
    // Accepted in either case. The handler above uses hide(), not close(), so it does not lead
    // back here.
    event->accept();
}

void TInputForm::showEvent(QShowEvent* event)
{
    // A show by the window system, such as a restore, keeps the place the user gave the window.
    // Otherwise it is centred: at a width of 518 the left edge lies 259 pixels left of the middle.
    if (!event->spontaneous()) {
        if (QScreen* ekran = screen())
            move(ekran->availableGeometry().center() - QPoint(width() / 2, height() / 2));
    }
    QWidget::showEvent(event);
}
