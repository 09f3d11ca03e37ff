// SPDX-License-Identifier: GPL-3.0-or-later
// The options window: the settings, the program's information and links, backup and import.
#include "OptionsFrm.h"
#include "ui_OptionsFrm.h"

#include "Autostart.h"
#include "Bezpiecznie.h"
#include "Dialogi.h"
#include "EngineUnit.h"
#include "EtykietaKlikalna.h"
#include "MainFrm.h"
#include "Obrazki.h"
#include "Platforma.h"
#include "SprawdzNowaWersja.h"
#include "Synchronizacja.h"
#include "SynchronizacjaFrm.h"
#include "UstawieniaBudowy.h"
#include "WersjaProgramu.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QScreen>
#include <QStyle>
#include <QTimer>

TOptionsForm* OptionsForm = nullptr;

OProgramie OProgramie::ZBudowy()
{
    return {QString::fromUtf8(UstawieniaBudowy::Autor), QString::fromUtf8(UstawieniaBudowy::Email),
            QString::fromUtf8(UstawieniaBudowy::StronaWww), QString::fromUtf8(UstawieniaBudowy::SerwisPlatnosci),
            QString::fromUtf8(UstawieniaBudowy::KontoPlatnosci)};
}

OProgramie InformacjeOProgramie = OProgramie::ZBudowy();

namespace {

const QString FiltrPlikow = QStringLiteral("Plik programu Kalmiro (*.dat)");

// Whether the file name ends in an extension: text after its last dot with a
// letter and no blank in it. The date in the suggested "Kalmiro - kopia
// 15.12.2026" is no extension, so that name still gets ".dat".
bool MaRozszerzenie(const QString& sciezka)
{
    const QString nazwa = QFileInfo(sciezka).fileName();
    const qsizetype kropka = nazwa.lastIndexOf(u'.');
    if (kropka < 0)
        return false;
    const QString rozszerzenie = nazwa.mid(kropka + 1);
    bool litera = false;
    for (const QChar c : rozszerzenie) {
        if (c.isSpace())
            return false;
        litera = litera || c.isLetter();
    }
    return litera;
}

const char* const TekstInformacji[] = {
    " ",
    " ",
    " ",
    " ",
    "",
    "",
    "Jeśli zauważyłeś jakiś błąd/nieprawidłowe ",
    "działanie programu proszę napisz o tym na ",
    "mój e-mail. Postaram się szybko usunąć ",
    "usterkę. Jeśli również masz jakieś propozycje ",
    "lub pomysły związane z rozwijaniem programu ",
    "wyślij mi e-maila! Dzięki nim mogę dalej ",
    "rozwijać aplikację.",
    "",
    "Jeśli jesteś zadowolony z używania programu ",
    "i uważasz że Kalmiro wart jest Twoich ",
    "pieniędzy możesz wspomóc projekt wpłacając",
    "dowolną kwotę na konto autora korzystając ",
    "z wielu sposobów płatności. Dziękuję.",
};

}  // namespace

TOptionsForm::TOptionsForm(QWidget* parent) : QWidget(parent), ui(new Ui::TOptionsForm)
{
    ui->setupUi(this);
    // The information panel is white like a text box; Designer keeps no background role.
    ui->ScrollBox1->setBackgroundRole(QPalette::Base);
    ui->ScrollBox1Zawartosc->setBackgroundRole(QPalette::Base);
    setWindowTitle(QString::fromUtf8(WersjaProgramu::Tytul) + QStringLiteral(" - Opcje"));
    // A fixed dialog without title-bar buttons: OK is the only way out.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint);
    setFixedSize(536, 408);
    if (QScreen* ekran = QGuiApplication::primaryScreen())
        move(ekran->availableGeometry().center() - rect().center());

#ifdef Q_OS_WIN
    ui->CheckBox1->setText(QStringLiteral("Uruchom program wraz ze startem Windows"));
#endif
    ui->Label7->setText(QStringLiteral("Kalmiro - wersja ") + QString::fromUtf8(WersjaProgramu::Numer));
    const OProgramie& o = InformacjeOProgramie;
    ui->Label4->setText(QStringLiteral("Autor:  ") + o.Autor);
    ui->Label1->setText(o.Email);
    ui->Label3->setText(o.StronaWww);
    ui->Label4->setVisible(!o.Autor.isEmpty());
    ui->Label5->setVisible(!o.Email.isEmpty());
    ui->Label1->setVisible(!o.Email.isEmpty());
    ui->Label6->setVisible(!o.StronaWww.isEmpty());
    ui->Label3->setVisible(!o.StronaWww.isEmpty());
    ui->Label9->setVisible(!o.SerwisPlatnosci.isEmpty() && !o.KontoPlatnosci.isEmpty());
    for (QLabel* l :
         {ui->Label8, ui->Label2, ui->Label7, ui->Label4, ui->Label5, ui->Label1, ui->Label6, ui->Label3, ui->Label9})
        l->adjustSize();

    QStringList wiersze;
    for (const char* w : TekstInformacji)
        wiersze << QString::fromUtf8(w);
    // The lines are broken by hand to fill the box's width.
    ui->RichEdit1->setLineWrapMode(QTextEdit::NoWrap);
    ui->RichEdit1->document()->setDocumentMargin(1);
    ui->RichEdit1->setPlainText(wiersze.join('\n'));

    ui->OFOK->setIcon(Obrazek("ok"));

    connect(ui->OFOK, &QPushButton::clicked, this, Bezpiecznie(this, &TOptionsForm::OFOKClick));
    connect(ui->Button1, &QPushButton::clicked, this, Bezpiecznie(this, &TOptionsForm::Button1Click));
    connect(ui->Button2, &QPushButton::clicked, this, Bezpiecznie(this, &TOptionsForm::Button2Click));
    connect(ui->OFSynchronizacja, &QPushButton::clicked, this, Bezpiecznie(this, &TOptionsForm::OFSynchronizacjaClick));
    UstawKlikanie(ui->Label1, Bezpiecznie(this, &TOptionsForm::Label1Click));
    UstawKlikanie(ui->Label3, Bezpiecznie(this, &TOptionsForm::Label3Click));
    UstawKlikanie(ui->Label9, Bezpiecznie(this, &TOptionsForm::Label9Click));
}

TOptionsForm::~TOptionsForm()
{
    delete ui;
}

void TOptionsForm::OFOKClick()
{
    // Should the autostart entry fail, the choices are not taken over; should
    // the write fail, the window stays open.
    if (ui->CheckBox1->isChecked())
        Autostart::Zapisz(Autostart::LiniaPolecenia(ui->CheckBox2->isChecked()));
    else
        Autostart::Usun();
    Beep = ui->CheckBox6->isChecked() ? std::string() : std::string("-");
    Czysc = ui->CheckBox3->isChecked();
    // A build without the check keeps the stored setting as it is.
    if (SprawdzanieWersjiDostepne())
        Aktualizacja = ui->CheckBox5->isChecked();
    ZapiszDane();
    hide();
}

void TOptionsForm::Label1Click()
{
    OtworzAdres(QStringLiteral("mailto:") + InformacjeOProgramie.Email + QStringLiteral("?Subject=") +
                QString::fromUtf8(WersjaProgramu::Tytul));
}

void TOptionsForm::Label3Click()
{
    OtworzAdres(InformacjeOProgramie.StronaWww);
}

void TOptionsForm::Label9Click()
{
    OtworzAdres(QStringLiteral("https://") + InformacjeOProgramie.SerwisPlatnosci + QStringLiteral("/pay.php?id=") +
                InformacjeOProgramie.KontoPlatnosci +
                QStringLiteral("&amount=\"\"&currency=\"PLN\"&description="
                               "\"Wpłata%20na%20konto%20Kalmiro.%20Dziękuję.\""));
}

void TOptionsForm::Button1Click()
{
    QString nazwa = QStringLiteral("Kalmiro - kopia ") + QString::fromStdString(FormatujKrotkaDate(Teraz()));
    // A date separator such as "/" would turn the suggestion into a path.
    nazwa.replace('/', '-').replace('\\', '-');
    QString cel = Dialogi::PlikDoZapisu(this, QDir::homePath() + '/' + nazwa, FiltrPlikow);
    if (cel.isEmpty())
        return;
    // The default extension, only where the name has none.
    if (!MaRozszerzenie(cel))
        cel += cel.endsWith(u'.') ? QStringLiteral("dat") : QStringLiteral(".dat");
    // Never over an existing file; the copy is as private as the data.
    if (KopiujPrywatnie(QString::fromStdString(PlikDanych), cel))
        Dialogi::Informacja(this, QStringLiteral("Kopia została wykonana"));
}

void TOptionsForm::Button2Click()
{
    const QString zrodlo = Dialogi::PlikDoOtwarcia(this, QDir::homePath(), FiltrPlikow);
    if (zrodlo.isEmpty())
        return;
    // From here until the program ends nothing may write the data file, or a
    // reminder falling due under the message below would overwrite the import:
    // the clock stops here, and the import holds every save.
    if (MainForm)
        MainForm->MainTimer->stop();
    if (!ImportujKopie(zrodlo.toStdString())) {
        Dialogi::Blad(this, QStringLiteral("Nie można zaimportować kopii zapasowej z pliku ") + zrodlo +
                                QStringLiteral(". Plik danych pozostał bez zmian."));
        if (MainForm)
            MainForm->MainTimer->start();
        return;
    }
    // The tasks the backup lacks are no deletions for the calendar.
    Synchronizacja::ZapomnijStan();
    Dialogi::Informacja(this, QStringLiteral("Musisz ponownie uruchomić program"));
    // Not quit(): that first asks the windows to close, and the main one refuses.
    QCoreApplication::exit(0);
}

void TOptionsForm::OFSynchronizacjaClick()
{
    OknoSynchronizacji()->Pokaz();
}
