// SPDX-License-Identifier: GPL-3.0-or-later
// The windows as a screen reader sees them: roles, names, the today rows'
// Tab stops and the reminder's announcement.
#include "Dostepnosc.h"

#include "BugFrm.h"
#include "EtykietaKlikalna.h"
#include "InputFrm.h"
#include "MainFrm.h"
#include "ModelSiatki.h"
#include "OptionsFrm.h"
#include "PrzypomnienieFrm.h"
#include "ui_BugFrm.h"
#include "ui_InputFrm.h"
#include "ui_MainFrm.h"
#include "ui_OptionsFrm.h"
#include "ui_PanelZarzadzania.h"
#include "ui_PrzypomnienieFrm.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QCalendarWidget>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <exception>
#include <utility>

namespace {

unsigned long zmianyFokusu = 0;

struct {
    QPointer<QWidget> kontrolka;
    int wiersz = -1;
} fokusPrzedEdycja;

// Gives the main window its focus back once it is enabled again.
class TPowrotFokusu : public QObject {
public:
    explicit TPowrotFokusu(QWidget* okno) : QObject(okno), okno_(okno) { okno->installEventFilter(this); }

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (o != okno_ || e->type() != QEvent::EnabledChange || !okno_->isEnabled())
            return false;
        const auto f = std::exchange(fokusPrzedEdycja, {});
        // The window is not active yet: this is where its focus goes when it is.
        if (f.wiersz >= 0 && !EtykietyTematow.isEmpty())
            EtykietyTematow[std::min(f.wiersz, int(EtykietyTematow.size()) - 1)]->setFocus(Qt::OtherFocusReason);
        else if (f.kontrolka && f.wiersz < 0 && f.kontrolka->isVisibleTo(okno_) && f.kontrolka->isEnabled())
            f.kontrolka->setFocus(Qt::OtherFocusReason);
        return false;
    }

private:
    QWidget* okno_;
};

QString BezDwukropka(QString s)
{
    s = s.simplified();
    if (s.endsWith(QLatin1Char(':')))
        s.chop(1);
    return s;
}

// The count box's up-down arrows: a spin button whose value is the count.
class TInterfejsLicznika : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit TInterfejsLicznika(QWidget* w) : QAccessibleWidget(w, QAccessible::SpinBox) {}

    void* interface_cast(QAccessible::InterfaceType t) override
    {
        if (t == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }

    QVariant currentValue() const override
    {
        bool ok = false;
        const int v = Pole() ? Pole()->text().toInt(&ok) : 0;
        return ok ? QVariant(v) : QVariant();
    }
    void setCurrentValue(const QVariant& wartosc) override
    {
        if (Pole() && widget()->isEnabled())
            Pole()->setText(QString::number(std::clamp(wartosc.toInt(), 1, 100)));
    }
    QVariant maximumValue() const override { return 100; }
    QVariant minimumValue() const override { return 1; }
    QVariant minimumStepSize() const override { return 1; }

private:
    QLineEdit* Pole() const
    {
        QWidget* rodzic = widget()->parentWidget();
        return rodzic ? rodzic->findChild<QLineEdit*>(QStringLiteral("IFSpin"), Qt::FindDirectChildrenOnly) : nullptr;
    }
};

// Our windows are plain widgets, which Qt offers as fillers; the link
// labels and the count's arrows need interfaces of their own.
QAccessibleInterface* Fabryka(const QString& klasa, QObject* o)
{
    if (!o || !o->isWidgetType())
        return nullptr;
    auto* w = static_cast<QWidget*>(o);
    if (klasa == QLatin1String("TMainForm") || klasa == QLatin1String("TBugForm"))
        return new QAccessibleWidget(w, QAccessible::Window);
    if (klasa == QLatin1String("TInputForm") || klasa == QLatin1String("TOptionsForm"))
        return new QAccessibleWidget(w, QAccessible::Dialog);
    // A notification role is what a screen reader speaks by itself when it
    // appears, focused or not.
    if (klasa == QLatin1String("TPrzypomnienieForm"))
        return new QAccessibleWidget(w, QAccessible::Notification);
    if (klasa == QLatin1String("QLabel"))
        return InterfejsEtykietyKlikalnej(o);
    // Panels and divider lines, which Qt offers as frames (windows).
    if (klasa == QLatin1String("QFrame")) {
        const QFrame::Shape k = static_cast<QFrame*>(w)->frameShape();
        return new QAccessibleWidget(w, k == QFrame::HLine || k == QFrame::VLine ? QAccessible::Separator
                                                                                 : QAccessible::Pane);
    }
    if (klasa == QLatin1String("QWidget") && o->objectName() == QLatin1String("UpDown1"))
        return new TInterfejsLicznika(w);
    return nullptr;
}

// Makes the reminder's announcement say what the window shows. A screen
// reader speaks the window as it appears; a focus moved by the rebuild of
// the main window in the same tick would cut it off, so then it is made
// again once the tick is over.
class TOgloszenie : public QObject {
public:
    explicit TOgloszenie(TPrzypomnienieForm* okno) : QObject(okno), okno_(okno) { okno->installEventFilter(this); }

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (o != okno_ || e->type() != QEvent::Show)
            return false;
        okno_->setAccessibleDescription(WierszePrzypomnienia(okno_).join(QStringLiteral(", ")));
        const unsigned long przed = zmianyFokusu;
        QTimer::singleShot(0, this, [this, przed] {
            if (zmianyFokusu == przed || !okno_->isVisible())
                return;
            QAccessibleEvent ogloszenie(okno_, QAccessible::ObjectShow);
            QAccessible::updateAccessibility(&ogloszenie);
        });
        return false;
    }

private:
    TPrzypomnienieForm* okno_;
};

void OpiszEdytor(TInputForm* okno)
{
    Ui::InputForm* ui = okno->ui;
    ui->Label1->setBuddy(ui->IFTemat);
    ui->Label2->setBuddy(ui->IFData);
    ui->IFData->setAccessibleName(QStringLiteral("Data"));
    ui->IFGodzina->setAccessibleName(QStringLiteral("Godzina"));
    ui->IFTresc->setAccessibleName(QStringLiteral("Treść"));
    ui->IFOkrPanel->setAccessibleName(QStringLiteral("Okresowość"));
    // Its caption is spaced out to stand before the count box.
    ui->IFChoice2->setAccessibleName(ui->IFChoice2->text().simplified());
    // The lists are named by what they choose, not by their current item.
    // Qt on Linux gives a list's current item as its name and takes what
    // it is from a label whose buddy it is: these labels are never shown.
    const struct {
        QWidget* lista;
        const char* nazwa;
    } listy[] = {{ui->IFComboBox, "Jak często"}, {ui->IFSpinCombo, "Jednostka"}};
    for (const auto& l : listy) {
        auto* podpis = new QLabel(QString::fromUtf8(l.nazwa), l.lista->parentWidget());
        podpis->setObjectName(l.lista->objectName() + QStringLiteral("Podpis"));
        podpis->setBuddy(l.lista);
        podpis->hide();
    }
    ui->IFSpin->setAccessibleName(QStringLiteral("Co ile"));
    ui->Panel4->setAccessibleName(QStringLiteral("Dni tygodnia"));
    QWidget* strzalki = okno->UpDown1;
    strzalki->setAccessibleName(QStringLiteral("Co ile"));
    OdswiezInterfejs(strzalki);
    for (QToolButton* b : strzalki->findChildren<QToolButton*>())
        b->setAccessibleName(b->arrowType() == Qt::UpArrow ? QStringLiteral("Więcej") : QStringLiteral("Mniej"));
    // The arrows keep the focus while the count changes in the box beside them.
    QObject::connect(ui->IFSpin, &QLineEdit::textChanged, strzalki, [strzalki](const QString& tekst) {
        bool ok = false;
        const int v = tekst.toInt(&ok);
        if (!ok)
            return;
        QAccessibleValueChangeEvent zmiana(strzalki, v);
        QAccessible::updateAccessibility(&zmiana);
    });
    NazwijOknoNaglowkiem(okno, ui->Label6);
}

void OpiszPrzypomnienie(TPrzypomnienieForm* okno)
{
    Ui::TPrzypomnienieForm* ui = okno->ui;
    ui->Label2->setBuddy(ui->PFTemat);
    ui->Label3->setBuddy(ui->PFCzas);
    ui->Label4->setBuddy(ui->PFOkresowosc);
    ui->Label5->setBuddy(ui->PFTresc);
    ui->PFOdloz->setAccessibleName(ui->GroupBox1->title());
    NazwijOknoNaglowkiem(okno, ui->Label1);
    new TOgloszenie(okno);
}

void OpiszOpcje(TOptionsForm* okno)
{
    Ui::TOptionsForm* ui = okno->ui;
    ui->ScrollBox1->setAccessibleName(QStringLiteral("Informacje o programie"));
    ui->RichEdit1->setAccessibleName(QStringLiteral("Od autora"));
    ui->Label5->setBuddy(ui->Label1);
    ui->Label6->setBuddy(ui->Label3);
    ui->Label9->setAccessibleDescription(QStringLiteral("Wpłata na konto autora"));
}

}  // namespace

void WlaczDostepnosc()
{
    // The factory installed last is asked first, before the one for Qt's
    // own widgets that QApplication installs.
    QAccessible::installFactory(Fabryka);
}

void ZapamietajFokus(QWidget* okno)
{
    QWidget* f = okno->focusWidget();
    fokusPrzedEdycja.kontrolka = f;
    fokusPrzedEdycja.wiersz = -1;
    for (int r = 0; r < EtykietyTematow.size(); ++r)
        if (EtykietyTematow[r] == f)
            fokusPrzedEdycja.wiersz = r;
}

void ZglosZmianeFokusu()
{
    ++zmianyFokusu;
}

void NazwijOknoNaglowkiem(QWidget* okno, const QLabel* naglowek)
{
    okno->setAccessibleName(naglowek->text());
}

QStringList WierszePrzypomnienia(const TPrzypomnienieForm* okno)
{
    const Ui::TPrzypomnienieForm* ui = okno->ui;
    const Zadanie& z = okno->ZadanieNaEkranie;
    const QChar spacja(u' ');
    QStringList w;
    w << ui->Label2->text() + spacja + QString::fromStdString(z.Temat);
    // The date and the time as the window shows them.
    w << ui->Label3->text() + spacja +
             QString::fromStdString(FormatujKrotkaDate(z.Czas) + "   " + FormatujDlugiCzas(z.Czas));
    if (!z.Okresowosc.empty()) {
        // A rule that cannot be told in words is left out, as the grids leave its cell empty.
        try {
            w << ui->Label4->text() + spacja + QString::fromStdString(OpisReguly(z.Okresowosc));
        } catch (const std::exception&) {
        }
    }
    const QString tresc = QString::fromStdString(z.Tresc).simplified();
    if (!tresc.isEmpty())
        w << ui->Label5->text() + spacja + (tresc.size() > 120 ? tresc.left(120) + QChar(0x2026) : tresc);
    return w;
}

void OpiszOknoGlowne(TMainForm* okno)
{
    Ui::MainForm* ui = okno->ui;
    ui->MFPanelBiezace->setAccessibleName(BezDwukropka(ui->Label8->text()));
    ui->Panel1->setAccessibleName(ui->Label9->text());
    ui->ScrollBox->setAccessibleName(BezDwukropka(ui->Label12->text()));
    // Its rows are the Tab stops; the list itself would be an empty one.
    ui->ScrollBox->setFocusPolicy(Qt::NoFocus);
    for (QToolButton* b : {ui->SpeedButton3, ui->SpeedButton4, ui->SpeedButton5})
        b->setAccessibleName(b->text().simplified());
    ui->SpeedButton1->setAccessibleName(QStringLiteral("Dodaj notatkę"));
    ui->SpeedButton2->setAccessibleName(QStringLiteral("Usuń notatkę"));
    ui->SpeedButton7->setAccessibleName(QStringLiteral("Kalendarz"));
    ui->MFPKalendarz->setAccessibleName(QStringLiteral("Kalendarz"));
    ui->MFTNotatki->setAccessibleName(ui->Panel7->text());
    ModelSiatki(ui->MFTNotatki)->UstawNaglowki({QStringLiteral("Notatka")});
    new TPowrotFokusu(okno);
}

void OpiszZarzadzanie(Ui::MFPanelZarzadzanie* z, QWidget* panel)
{
    panel->setAccessibleName(BezDwukropka(z->Label1->text()));
    z->MFPageControl->setAccessibleName(QStringLiteral("Listy zadań"));
    // Each grid is named by its page's title; its columns by the captions above them.
    const struct {
        QTableView* siatka;
        QLabel* tytul;
        QList<QLabel*> podpisy;
    } siatki[] = {{z->MFTWszystkie, z->Panel3, {z->Label2, z->Label3}},
                  {z->MFTOkresowe, z->Panel4, {z->Label4, z->Label5, z->Label6}},
                  {z->MFTArchiwum, z->Panel5, {z->Label7, z->Label10}}};
    for (const auto& s : siatki) {
        s.siatka->setAccessibleName(s.tytul->text());
        QStringList naglowki;
        for (const QLabel* l : s.podpisy)
            naglowki << BezDwukropka(l->text());
        ModelSiatki(s.siatka)->UstawNaglowki(naglowki);
    }
}

void OpiszKalendarz(QWidget* kalendarz)
{
    kalendarz->setAccessibleName(QStringLiteral("Kalendarz"));
    // Qt's calendar leaves its arrow buttons, its year box and its days unnamed.
    const struct {
        const char* obiekt;
        const char* nazwa;
    } czesci[] = {{"qt_calendar_prevmonth", "Poprzedni miesiąc"},
                  {"qt_calendar_nextmonth", "Następny miesiąc"},
                  {"qt_calendar_yearedit", "Rok"},
                  {"qt_calendar_calendarview", "Dni miesiąca"}};
    for (const auto& c : czesci)
        if (auto* w = kalendarz->findChild<QWidget*>(QString::fromLatin1(c.obiekt)))
            w->setAccessibleName(QString::fromUtf8(c.nazwa));
}

void OpiszOkna()
{
    OpiszEdytor(InputForm);
    OpiszPrzypomnienie(PrzypomnienieForm);
    BugForm->ui->Memo1->setAccessibleName(QStringLiteral("Dziennik"));
    OpiszOpcje(OptionsForm);
    QObject::connect(qApp, &QApplication::focusChanged, PrzypomnienieForm, [] { ZglosZmianeFokusu(); });
}

int OddajFokusWiersza(const QList<QLabel*>& tematy)
{
    for (int r = 0; r < tematy.size(); ++r) {
        QLabel* l = tematy[r];
        if (l->window()->focusWidget() != l)
            continue;
        // Hidden with the focus, it would hand it on to the next control.
        if (l->hasFocus())
            l->clearFocus();
        return r;
    }
    return -1;
}

void PrzygotujWiersze(QWidget* przed, const QList<QLabel*>& godziny, const QList<QLabel*>& tematy, int fokus)
{
    QWidget* poprzedni = przed;
    for (int r = 0; r < tematy.size(); ++r) {
        QLabel* l = tematy[r];
        if (r < godziny.size()) {
            godziny[r]->setFocusPolicy(Qt::NoFocus);
            OdswiezInterfejs(godziny[r]);
            l->setAccessibleName(godziny[r]->text() + QLatin1Char(' ') + l->text());
        }
        QWidget::setTabOrder(poprzedni, l);
        poprzedni = l;
    }
    if (fokus < 0)
        return;
    if (!tematy.isEmpty()) {
        tematy[std::min(fokus, int(tematy.size()) - 1)]->setFocus(Qt::OtherFocusReason);
        return;
    }
    // No row left: on to the next control, as when the focused one goes.
    for (QWidget* w = przed->nextInFocusChain(); w && w != przed; w = w->nextInFocusChain()) {
        if ((w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisibleTo(w->window()) &&
            w->window() == przed->window()) {
            w->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}
