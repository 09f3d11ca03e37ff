// SPDX-License-Identifier: GPL-3.0-or-later
// The synchronisation window, the iCalendar files, and the synchronisation's state in the main window.
#include "SynchronizacjaFrm.h"
#include "ui_SynchronizacjaFrm.h"

#include "Bezpiecznie.h"
#include "Dialogi.h"
#include "EngineUnit.h"
#include "EtykietaKlikalna.h"
#include "MainFrm.h"
#include "ModelSiatki.h"
#include "Obrazki.h"
#include "OptionsFrm.h"
#include "PlikPrywatny.h"
#include "Scalanie.h"
#include "WersjaProgramu.h"
#include "ui_PanelZarzadzania.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QScreen>
#include <QSystemTrayIcon>
#include <QTabWidget>
#include <QTableView>
#include <QTextDocument>
#include <QTimer>

#include <map>
#include <optional>
#include <set>

// Lets the user set up calendar synchronisation, moves tasks and notes to and from iCalendar
// files, and shows the synchronisation's state in the main window. The window works on a copy of
// the settings read each time it is shown; finding or creating a calendar changes just its list,
// and the settings are stored and the synchronisation switched when OK is accepted. Before it is
// switched on, two callbacks are registered: one refreshes and saves the tasks after a pass, the
// other brings each new state to the error line, the tray tooltip and this window.
TSynchronizacjaForm* SynchronizacjaForm = nullptr;

namespace {

const QString FiltrIcs = QStringLiteral("Kalendarz iCalendar (*.ics)");

// The main window's line for a failed synchronisation, right in its header.
QLabel* LiniaBledu()
{
    if (!MainForm)
        return nullptr;
    // The label is found again by its object name, so it is created once, at the first error, and
    // reused afterwards.
    if (auto* l = MainForm->findChild<QLabel*>(QStringLiteral("MFSynchronizacja"), Qt::FindDirectChildrenOnly))
        return l;
    auto* l = new QLabel(MainForm);
    l->setObjectName(QStringLiteral("MFSynchronizacja"));
    l->setTextFormat(Qt::PlainText);
    l->setText(QStringLiteral("Błąd synchronizacji"));
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, QColor(192, 0, 0));
    l->setPalette(p);
    l->setCursor(Qt::PointingHandCursor);
    l->adjustSize();
    // Right-aligned at the window's edge, clear of the version notice.
    l->move(MainForm->width() - 8 - l->width(), 20);
    // The handler fetches the window when the line is clicked, not now, so it holds no pointer to
    // a window that may be gone by then.
    UstawKlikanie(l, Bezpiecznie(MainForm, [] { OknoSynchronizacji()->Pokaz(); }));
    l->hide();
    return l;
}

// What the program does after a pass changed the tasks here: the rule after
// every change.
void PoZmianachSynchronizacji()
{
    ZbierzOczekujace();
    if (MainForm)
        MainForm->WyswietlDane();
    ZapiszDane();
}

// Both callers run this before Synchronizacja::Wlacz, so the callbacks are in place when the first
// pass reports anything.
void Podlacz()
{
    Synchronizacja::Ustaw(PoZmianachSynchronizacji, PokazStanSynchronizacji);
}

// The task selected in the management view's grid on show, or -1.
int ZaznaczoneZadanie()
{
    // Visibility is asked relative to the main window, so the panel still counts as shown when the
    // main window itself is hidden.
    if (!MainForm || !MainForm->MFPanelZarzadzanie || !MainForm->MFPanelZarzadzanie->isVisibleTo(MainForm))
        return -1;
    Ui::MFPanelZarzadzanie* z = MainForm->Zarzadzanie();
    const int t = z->MFPageControl->currentIndex();
    QTableView* siatki[3] = {z->MFTWszystkie, z->MFTOkresowe, z->MFTArchiwum};
    if (t < 0 || t > 2)
        return -1;
    const int r = siatki[t]->currentIndex().row();
    // Grid rows are not positions in Zadania: each tab has its own list that translates them. With
    // a list of 5, 7, 9 the selected row 2 means task 9. A grid without a current cell gives row
    // -1, and the result is -1.
    const QStringList& mapa = IndeksyZakladek[size_t(t)];
    if (r < 0 || r >= mapa.size())
        return -1;
    return mapa[r].toInt();
}

// A call to the secret store, waited for while the event loop runs.
bool Sejf(ModulKalendarza::Sejf co, const QString& klucz, const QString& haslo, QString& wynik, QString& blad)
{
    ModulKalendarza* m = Synchronizacja::Modul();
    if (!m) {
        blad = QStringLiteral("brak modułu kalendarza");
        return false;
    }
    bool gotowe = false, ok = false;
    QEventLoop petla;
    // The callback writes to this function's locals by reference, so the function must not return
    // before it has run; the event loop below keeps it here until then.
    m->Haslo(co, klucz, haslo, [&](bool udane, const QString& h, const QString& b) {
        ok = udane;
        wynik = h;
        blad = b;
        gotowe = true;
        petla.quit();
    });
    // The answer may come before Haslo returns. The quit() has then been called on a loop that was
    // not running and has no effect, so entering the loop now would wait for ever.
    if (!gotowe)
        petla.exec();
    return ok;
}

ModulKalendarza* ModulLubBlad(QWidget* okno)
{
    ModulKalendarza* m = Synchronizacja::Modul();
    if (!m)
        Dialogi::Blad(okno, QStringLiteral("Nie można wczytać modułu kalendarza (libkalmiro_kalendarz.so)."));
    return m;
}

}  // namespace

TSynchronizacjaForm::TSynchronizacjaForm(QWidget* parent) : QWidget(parent), ui(new Ui::TSynchronizacjaForm)
{
    ui->setupUi(this);
    setWindowTitle(QString::fromUtf8(WersjaProgramu::Tytul) + QStringLiteral(" - Synchronizacja"));
    // Above the options window it comes from.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::WindowStaysOnTopHint);
    setFixedSize(480, 440);
    // The size has to be fixed first, because rect() is used to centre the window: at 480 by 440
    // its centre is (239, 219), and that much is taken off the centre of the screen's free area.
    if (QScreen* ekran = QGuiApplication::primaryScreen())
        move(ekran->availableGeometry().center() - rect().center());
    ui->Label1->adjustSize();
    ui->SFOK->setIcon(Obrazek("ok"));
    ui->SFAnuluj->setIcon(Obrazek("odrzuc"));

    connect(ui->SFZnajdz, &QPushButton::clicked, this, Bezpiecznie(this, &TSynchronizacjaForm::SFZnajdzClick));
    connect(ui->SFNowy, &QPushButton::clicked, this, Bezpiecznie(this, &TSynchronizacjaForm::SFNowyClick));
    connect(ui->SFKalendarz, &QComboBox::currentIndexChanged, this,
            Bezpiecznie(this, &TSynchronizacjaForm::SFKalendarzChange));
    connect(ui->SFOK, &QPushButton::clicked, this, Bezpiecznie(this, &TSynchronizacjaForm::SFOKClick));
    connect(ui->SFAnuluj, &QPushButton::clicked, this, Bezpiecznie(this, &TSynchronizacjaForm::SFAnulujClick));
    connect(ui->SFTeraz, &QPushButton::clicked, this, Bezpiecznie(this, &TSynchronizacjaForm::SFTerazClick));
    connect(ui->SFEksport, &QPushButton::clicked, this, Bezpiecznie(this, &TSynchronizacjaForm::SFEksportClick));
    connect(ui->SFImport, &QPushButton::clicked, this, Bezpiecznie(this, &TSynchronizacjaForm::SFImportClick));
}

TSynchronizacjaForm::~TSynchronizacjaForm()
{
    // The parent may delete this window; with the pointer cleared, OknoSynchronizacji builds a new
    // one at the next call.
    if (SynchronizacjaForm == this)
        SynchronizacjaForm = nullptr;
    delete ui;
}

TSynchronizacjaForm* OknoSynchronizacji()
{
    if (!SynchronizacjaForm)
        SynchronizacjaForm = new TSynchronizacjaForm(Okno(OptionsForm));
    return SynchronizacjaForm;
}

void TSynchronizacjaForm::Pokaz()
{
    // The settings are read anew at every showing, so edits abandoned with Cancel do not come
    // back.
    Synchronizacja::CzytajUstawienia(ustawienia_);
    kalendarze_.clear();
    // Without the home address SFNowyClick has to search the server again, so a new calendar is
    // not created at an address found in an earlier showing.
    domowy_ = QUrl();
    ui->SFAdres->setText(ustawienia_.adres);
    ui->SFUzytkownik->setText(ustawienia_.uzytkownik);
    ui->SFHaslo->clear();
    // The password is not filled in; the placeholder merely says that one is kept, judged by
    // whether a calendar has been saved.
    ui->SFHaslo->setPlaceholderText(ustawienia_.kalendarz.isEmpty() ? QString()
                                                                    : QStringLiteral("zapisane w schowku haseł"));
    // Signals are off while the list is rebuilt, so that SFKalendarzChange does not run on a
    // half-filled list; it is called once by hand afterwards. Until a search is made, the saved
    // calendar is the one entry.
    ui->SFKalendarz->blockSignals(true);
    ui->SFKalendarz->clear();
    if (!ustawienia_.kalendarz.isEmpty()) {
        KalendarzSerwera k;
        k.adres = ustawienia_.kalendarz;
        k.nazwa = ustawienia_.nazwaKalendarza;
        k.notatki = ustawienia_.notatki;
        kalendarze_ << k;
        ui->SFKalendarz->addItem(k.nazwa.isEmpty() ? k.adres.path() : k.nazwa);
    }
    ui->SFKalendarz->blockSignals(false);
    SFKalendarzChange(ui->SFKalendarz->currentIndex());
    ui->SFWlacz->setChecked(ustawienia_.wlaczona);
    PokazStan(Synchronizacja::ObecnyStan());
    const int zaznaczone = ZaznaczoneZadanie();
    ui->SFZaznaczone->setEnabled(zaznaczone >= 0);
    ui->SFZaznaczone->setChecked(false);
    show();
    raise();
    activateWindow();
}

void TSynchronizacjaForm::PokazStan(const Synchronizacja::Stan& s)
{
    ui->SFStan->setText(s.rodzaj == Synchronizacja::Stan::Wylaczona ? QStringLiteral("Synchronizacja jest wyłączona.")
                                                                    : s.tekst);
}

QUrl TSynchronizacjaForm::Adres() const
{
    QString t = ui->SFAdres->text().trimmed();
    // An address typed without a scheme gets https. One typed with a scheme is left as it is, so
    // plain http reaches the AdresDozwolony check as http.
    if (!t.isEmpty() && !t.contains(QStringLiteral("://")))
        t.prepend(QStringLiteral("https://"));
    return QUrl(t);
}

// Gives the typed password, or else the one in the secret store. False means that neither was
// found and the user has already been told, so callers just return.
bool TSynchronizacjaForm::Haslo(QString& haslo)
{
    haslo = ui->SFHaslo->text();
    if (!haslo.isEmpty())
        return true;
    Synchronizacja::Ustawienia u = ustawienia_;
    // The key is built from the address on screen, not the saved one, so the password kept for one
    // server is not looked up for another.
    u.adres = Adres().toString();
    u.uzytkownik = ui->SFUzytkownik->text().trimmed();
    QString blad;
    if (u.uzytkownik == ustawienia_.uzytkownik && !ustawienia_.kalendarz.isEmpty() &&
        Sejf(ModulKalendarza::Sejf::Czytaj, Synchronizacja::KluczHasla(u), QString(), haslo, blad))
        return true;
    Dialogi::Informacja(this, QStringLiteral("Wpisz hasło (hasło aplikacji) do serwera."));
    return false;
}

// Turning the controls back on does not restore the status text, so callers follow Zajety(false)
// with PokazStan.
void TSynchronizacjaForm::Zajety(bool zajety)
{
    for (QWidget* w : {static_cast<QWidget*>(ui->SFZnajdz), static_cast<QWidget*>(ui->SFNowy),
                       static_cast<QWidget*>(ui->SFOK), static_cast<QWidget*>(ui->SFAnuluj),
                       static_cast<QWidget*>(ui->GroupBox2), static_cast<QWidget*>(ui->SFTeraz)})
        w->setEnabled(!zajety);
    if (zajety)
        ui->SFStan->setText(QStringLiteral("Łączenie z serwerem…"));
}

void TSynchronizacjaForm::SFZnajdzClick()
{
    const QUrl adres = Adres();
    if (!AdresDozwolony(adres)) {
        Dialogi::Blad(this, QStringLiteral("Adres serwera musi zaczynać się od https:// "
                                           "(zwykłe http tylko do tego komputera: 127.0.0.1, ::1, localhost)."));
        return;
    }
    QString haslo;
    if (!Haslo(haslo))
        return;
    // The results go into locals first: after a failed search the previous list and home address
    // are still in place.
    QList<KalendarzSerwera> znalezione;
    QUrl domowy;
    QString blad;
    Zajety(true);
    const bool ok = Synchronizacja::Znajdz(adres, ui->SFUzytkownik->text().trimmed(), haslo, znalezione, domowy, blad);
    Zajety(false);
    PokazStan(Synchronizacja::ObecnyStan());
    if (!ok) {
        Dialogi::Blad(this, blad);
        return;
    }
    domowy_ = domowy;
    kalendarze_ = znalezione;
    ui->SFKalendarz->blockSignals(true);
    ui->SFKalendarz->clear();
    // The saved calendar stays selected if the server still has it; otherwise the first one is
    // taken, and an empty list selects nothing (-1).
    int wybrany = 0;
    for (int i = 0; i < kalendarze_.size(); ++i) {
        ui->SFKalendarz->addItem(kalendarze_[i].nazwa);
        if (kalendarze_[i].adres == ustawienia_.kalendarz)
            wybrany = i;
    }
    ui->SFKalendarz->setCurrentIndex(kalendarze_.isEmpty() ? -1 : wybrany);
    ui->SFKalendarz->blockSignals(false);
    SFKalendarzChange(ui->SFKalendarz->currentIndex());
    if (kalendarze_.isEmpty())
        Dialogi::Informacja(this, QStringLiteral("Na serwerze nie ma kalendarza na zadania. "
                                                 "Utwórz go przyciskiem „Nowy kalendarz”."));
}

void TSynchronizacjaForm::SFNowyClick()
{
    // A new calendar needs the home address, which a successful search supplies. If the search
    // started here fails, it has shown its own message, so nothing more is said.
    if (domowy_.isEmpty()) {
        SFZnajdzClick();
        if (domowy_.isEmpty())
            return;
    }
    QString nazwa = QStringLiteral("Kalmiro");
    if (!Dialogi::WprowadzTekst(this, QString::fromUtf8(WersjaProgramu::Tytul),
                                QStringLiteral("Nazwa nowego kalendarza:"), nazwa) ||
        nazwa.trimmed().isEmpty())
        return;
    QString haslo;
    if (!Haslo(haslo))
        return;
    KalendarzSerwera k;
    QString blad;
    Zajety(true);
    const bool ok =
        Synchronizacja::UtworzKalendarz(domowy_, ui->SFUzytkownik->text().trimmed(), haslo, nazwa.trimmed(), k, blad);
    Zajety(false);
    PokazStan(Synchronizacja::ObecnyStan());
    if (!ok) {
        Dialogi::Blad(this, blad);
        return;
    }
    // The list grows before the combo box does: adding to an empty box selects the entry and calls
    // SFKalendarzChange at once, which looks up the same index in kalendarze_.
    kalendarze_ << k;
    ui->SFKalendarz->addItem(k.nazwa);
    ui->SFKalendarz->setCurrentIndex(int(kalendarze_.size()) - 1);
}

void TSynchronizacjaForm::SFKalendarzChange(int i)
{
    // Positions in the combo box and in kalendarze_ match one to one; -1 stands for no selection
    // and clears the note.
    if (i < 0 || i >= kalendarze_.size()) {
        ui->SFNotatki->clear();
        return;
    }
    ui->SFNotatki->setText(kalendarze_[i].notatki
                               ? QStringLiteral("Notatki też: kalendarz przyjmuje wpisy dziennika (VJOURNAL).")
                               : QStringLiteral("Notatki zostają tutaj: kalendarz nie przyjmuje wpisów dziennika."));
}

// Everything that can be refused comes before ZapiszUstawienia, so an early return leaves the
// window open and the stored settings as they were.
void TSynchronizacjaForm::SFOKClick()
{
    Synchronizacja::Ustawienia u;
    u.adres = Adres().toString();
    u.uzytkownik = ui->SFUzytkownik->text().trimmed();
    u.wlaczona = ui->SFWlacz->isChecked();
    const int i = ui->SFKalendarz->currentIndex();
    if (i >= 0 && i < kalendarze_.size()) {
        u.kalendarz = kalendarze_[i].adres;
        u.nazwaKalendarza = kalendarze_[i].nazwa;
        u.notatki = kalendarze_[i].notatki;
    }
    // Address and calendar are checked just when the synchronisation is to be on; switched off, it
    // can be saved with these fields incomplete.
    if (u.wlaczona) {
        if (!AdresDozwolony(Adres())) {
            Dialogi::Blad(this, QStringLiteral("Adres serwera musi zaczynać się od https:// "
                                               "(zwykłe http tylko do tego komputera: 127.0.0.1, ::1, localhost)."));
            return;
        }
        if (u.kalendarz.isEmpty()) {
            Dialogi::Informacja(this, QStringLiteral("Wybierz kalendarz: najpierw „Znajdź kalendarze”."));
            return;
        }
    }
    const QString haslo = ui->SFHaslo->text();
    // The password is stored before the settings, so a failing secret store does not leave new
    // settings behind without their password.
    if (!haslo.isEmpty()) {
        QString nic, blad;
        if (!Sejf(ModulKalendarza::Sejf::Zapisz, Synchronizacja::KluczHasla(u), haslo, nic, blad)) {
            Dialogi::Blad(this, QStringLiteral("Nie można zapisać hasła w schowku haseł systemu (Secret Service): ") +
                                    blad + QStringLiteral("\n\nHasło nie jest zapisywane w żadnym pliku."));
            return;
        }
    } else if (u.wlaczona && (Synchronizacja::KluczHasla(u) != Synchronizacja::KluczHasla(ustawienia_) ||
                              ustawienia_.kalendarz.isEmpty())) {
        // The kept password is for another server (a port too) or user.
        Dialogi::Informacja(this, QStringLiteral("Wpisz hasło (hasło aplikacji) do serwera."));
        return;
    }
    Synchronizacja::ZapiszUstawienia(u);
    ustawienia_ = u;
    if (u.wlaczona) {
        Podlacz();
        Synchronizacja::Wlacz(u);
    } else {
        Synchronizacja::Wylacz();
    }
    hide();
}

void TSynchronizacjaForm::SFAnulujClick()
{
    hide();
}

void TSynchronizacjaForm::SFTerazClick()
{
    // This runs the synchronisation with the settings already in force; changes in the fields
    // above count after OK.
    if (!Synchronizacja::Wlaczona()) {
        Dialogi::Informacja(this, QStringLiteral("Synchronizacja jest wyłączona."));
        return;
    }
    Synchronizacja::Synchronizuj();
}

void TSynchronizacjaForm::SFEksportClick()
{
    ModulKalendarza* m = ModulLubBlad(this);
    if (!m)
        return;
    const int jedno = ui->SFZaznaczone->isChecked() ? ZaznaczoneZadanie() : -1;
    if (ui->SFZaznaczone->isChecked() && jedno < 0) {
        Dialogi::Informacja(this, QStringLiteral("Zaznacz zadanie w zarządzaniu zadaniami."));
        return;
    }
    // The dialogs and the save below may let another version of the data
    // file in: the task is found again by its content afterwards.
    std::optional<Zadanie> wybrane;
    if (jedno >= 0)
        wybrane = Zadania[size_t(jedno)];
    QString cel = Dialogi::PlikDoZapisu(this, QDir::homePath() + QStringLiteral("/Kalmiro.ics"), FiltrIcs);
    if (cel.isEmpty())
        return;
    // The ending is added before the existence check, so the question concerns the file really
    // written: "Zadania" becomes "Zadania.ics", while "Zadania.txt" stays.
    if (QFileInfo(cel).suffix().isEmpty())
        cel += QStringLiteral(".ics");
    if (QFileInfo::exists(cel) && !Dialogi::Pytanie(this, QStringLiteral("Plik ") + QFileInfo(cel).fileName() +
                                                              QStringLiteral(" już istnieje. Czy go zastąpić?")))
        return;
    // Each task keeps its UID, so a file exported again (or imported back)
    // names the same items.
    bool nadane = false;
    // All tasks get a missing UID, also when one is exported, and they are saved before the file
    // is written, so that the UIDs in the file are those in the data.
    for (Zadanie& z : Zadania)
        if (z.Uid.empty()) {
            z.Uid = NowyUid();
            nadane = true;
        }
    if (nadane)
        ZapiszDane();
    std::vector<ElementKalendarza> elementy;
    if (wybrane) {
        const int k = TenSamPoPytaniu(*wybrane, jedno);
        if (k < 0) {
            Dialogi::Informacja(this, QStringLiteral("Zaznaczonego zadania już nie ma na liście: zostało zmienione "
                                                     "lub usunięte. Nic nie zostało wyeksportowane."));
            return;
        }
        elementy.push_back(ElementZadania(Zadania[size_t(k)]));
    } else {
        for (const Zadanie& z : Zadania)
            elementy.push_back(ElementZadania(z));
        for (const std::string& n : Notatki) {
            ElementKalendarza e;
            e.rodzaj = ElementKalendarza::Dziennik;
            // A note is a bare string with no UID of its own, so it gets a fresh one at each
            // export; the import recognises notes by their text instead.
            e.uid = NowyUid();
            e.temat = n;
            elementy.push_back(e);
        }
    }
    CzesciDaty teraz = Rozloz(Teraz());
    // Time stamps in iCalendar are in whole seconds.
    teraz.ms = 0;
    const QByteArray plik = m->Plik(elementy, teraz);
    ZapiszPlik(cel.toStdString(), [&](std::FILE* f) {
        return std::fwrite(plik.constData(), 1, size_t(plik.size()), f) == size_t(plik.size());
    });
    // The number covers tasks; exported notes are not counted.
    Dialogi::Informacja(this, QStringLiteral("Wyeksportowano zadania: %1.").arg(wybrane ? 1 : Zadania.size()));
}

void TSynchronizacjaForm::SFImportClick()
{
    // A task held by the editor is out of the list, so its UID would be missing below and its copy
    // in the file would be taken for a new task.
    if (ZadanieWEdycji) {
        Dialogi::Informacja(this, QStringLiteral("Zamknij najpierw okno edycji zadania."));
        return;
    }
    ModulKalendarza* m = ModulLubBlad(this);
    if (!m)
        return;
    const QString zrodlo = Dialogi::PlikDoOtwarcia(this, QDir::homePath(), FiltrIcs);
    if (zrodlo.isEmpty())
        return;
    QFile f(zrodlo);
    if (!f.open(QIODevice::ReadOnly)) {
        Dialogi::Blad(this, QStringLiteral("Nie można otworzyć pliku ") + zrodlo);
        return;
    }
    std::vector<ElementKalendarza> elementy;
    QString blad;
    if (!m->Czytaj(f.readAll(), elementy, blad)) {
        Dialogi::Blad(this, QStringLiteral("Nie zaimportowano pliku ") + QFileInfo(zrodlo).fileName() +
                                QStringLiteral(": ") + blad);
        return;
    }
    // Everything is read first: a file that fails changes nothing.
    WynikScalania w;
    std::set<std::string> sa;
    for (const Zadanie& z : Zadania)
        if (!z.Uid.empty())
            sa.insert(z.Uid);
    // The new ones by UID: their place in w.nowe.
    std::map<std::string, size_t> wPliku;
    int pominiete = 0, przeszle = 0;
    WarunkiScalania warunki;
    warunki.teraz = Teraz();
    warunki.czysc = Czysc;
    // The set starts with the notes already here and takes in each new one, so a text known here
    // or repeated in the file is added no second time.
    std::set<std::string> notatki(Notatki.begin(), Notatki.end());
    for (const ElementKalendarza& e : elementy) {
        if (e.rodzaj == ElementKalendarza::Dziennik) {
            const std::string t = TekstNotatki(e);
            if (!t.empty() && notatki.insert(t).second) {
                // The result carries the whole list of notes, not just the additions, so it starts
                // as a copy of the current one when the first new note turns up.
                if (!w.notatkiZmienione)
                    w.notatki = Notatki;
                w.notatkiZmienione = true;
                w.notatki.push_back(t);
            }
            continue;
        }
        std::optional<Zadanie> z = ZadanieElementu(e, warunki.teraz, true);
        if (!z) {
            ++pominiete;
            continue;
        }
        // As the synchronisation brings a one-off item: not at all where the
        // pruning would take it, and one already past as reminded, not as a
        // row of reminders for what is over.
        if (z->Okresowosc.empty()) {
            if (Przycinany(*z, warunki)) {
                ++przeszle;
                continue;
            }
            // A task due exactly now counts as past: at 12:00 those of 11:59 and 12:00 are marked
            // as reminded, while that of 12:01 will still come up. Recurring tasks skip both
            // tests.
            if (PorownajMs(z->Czas, warunki.teraz) <= 0)
                z->Pokazane = true;
        }
        if (z->Uid.empty())
            z->Uid = NowyUid();
        // The same UID again in the file: the later item stands for it.
        if (sa.count(z->Uid)) {
            w.zmienione[z->Uid] = *z;
        } else if (const auto b = wPliku.find(z->Uid); b != wPliku.end()) {
            w.nowe[b->second] = *z;
        } else {
            wPliku.emplace(z->Uid, w.nowe.size());
            w.nowe.push_back(*z);
        }
    }
    // The changes are applied in one go after the loop, and the views and the data file follow
    // once.
    ZastosujTutaj(w);
    PoZmianachSynchronizacji();
    QString tekst = QStringLiteral("Zaimportowano zadania: %1").arg(w.nowe.size() + w.zmienione.size());
    if (!w.zmienione.empty())
        tekst += QStringLiteral(" (już były i zostały zastąpione: %1)").arg(w.zmienione.size());
    tekst += QLatin1Char('.');
    if (pominiete > 0)
        tekst += QStringLiteral(" Pominięto pozycje bez terminu: %1.").arg(pominiete);
    if (przeszle > 0)
        tekst += QStringLiteral(" Pominięto zadania starsze niż tydzień: %1.").arg(przeszle);
    Dialogi::Informacja(this, tekst);
}

void PokazStanSynchronizacji(const Synchronizacja::Stan& s)
{
    const bool blad = s.rodzaj == Synchronizacja::Stan::Blad;
    // The error line is created just for an error; in other states an existing one is looked up so
    // that it can be hidden.
    if (QLabel* l = blad ? LiniaBledu()
                         : (MainForm ? MainForm->findChild<QLabel*>(QStringLiteral("MFSynchronizacja"),
                                                                    Qt::FindDirectChildrenOnly)
                                     : nullptr)) {
        // A task's subject, a server's message or address: never markup.
        l->setToolTip(Qt::convertFromPlainText(s.tekst, Qt::WhiteSpaceNormal));
        l->setVisible(blad);
        if (blad)
            l->raise();
    }
    if (MainForm && MainForm->TrayIcon) {
        // Plain text: its first line, the program's name, holds no markup,
        // which is all Qt looks at before it takes a tooltip as rich text.
        QString podpowiedz = QString::fromUtf8(WersjaProgramu::Tytul);
        if (s.rodzaj != Synchronizacja::Stan::Wylaczona)
            podpowiedz += QLatin1Char('\n') + s.tekst;
        MainForm->TrayIcon->setToolTip(podpowiedz);
    }
    if (SynchronizacjaForm)
        SynchronizacjaForm->PokazStan(s);
}

void UruchomSynchronizacje()
{
    // One look at the folder; while the synchronisation is off nothing more.
    Synchronizacja::Ustawienia u;
    if (!Synchronizacja::CzytajUstawienia(u) || !u.wlaczona)
        return;
    Podlacz();
    // A moment after the start, which it must not lengthen.
    QTimer::singleShot(2000, qApp, [u] {
        // The settings are read again because the user may have changed them in these two seconds.
        // If they differ, or the synchronisation is already on, the delayed start does nothing.
        Synchronizacja::Ustawienia teraz;
        if (Synchronizacja::CzytajUstawienia(teraz) && teraz == u && !Synchronizacja::Wlaczona())
            Synchronizacja::Wlacz(u);
    });
}
