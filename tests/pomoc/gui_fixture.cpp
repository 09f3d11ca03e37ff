// SPDX-License-Identifier: GPL-3.0-or-later
// The GUI tests' shared set-up (Srodowisko).
#include "gui_fixture.h"

// Gives a GUI test its own XDG folders, an emptied task store, a fixed clock and scripted dialogs,
// and undoes the hooks at the end. The store, clock and dialog handler are process-wide, so two of
// these objects must not overlap. A data file has to be written before UtworzOkna, and the
// destructor drops the windows before the hooks they may use.
Srodowisko::Srodowisko(TDateTime teraz)
{
    // Static because the application object outlives each Srodowisko: a second one in the same
    // process skips this step.
    static bool przygotowana = false;
    if (!przygotowana) {
        PrzygotujAplikacje(*qApp);
        przygotowana = true;
    }
    const QString k = katalog.path();
    for (const char* d : {"data", "config", "runtime", "program"})
        QDir(k).mkpath(QString::fromLatin1(d));
    QFile::setPermissions(k + QStringLiteral("/runtime"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_DATA_HOME", (k + QStringLiteral("/data")).toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (k + QStringLiteral("/config")).toLocal8Bit());
    qputenv("XDG_RUNTIME_DIR", (k + QStringLiteral("/runtime")).toLocal8Bit());

    WyczyscMagazyn();
    FolderProgramu = (k + QStringLiteral("/program")).toStdString();
    PrzekazDoKonwertera = [this] { ++przekazaniaDoKonwertera; };
    // No version check unless a test asks for one, whatever the build's web site.
    AdresPlikuWersji.clear();
    InformacjeOProgramie = OProgramie::ZBudowy();
    ZasobnikWymuszony = -1;
    UstawTeraz(teraz);

    // The handler captures `this`, so the destructor must clear it.
    Dialogi::Automat = [this](const Dialogi::Wywolanie& w) {
        wywolania.append(w);
        if (!odpowiedzi.isEmpty())
            return odpowiedzi.takeFirst();
        Dialogi::Odpowiedz o;
        o.ok = w.rodzaj == Dialogi::Rodzaj::Informacja || w.rodzaj == Dialogi::Rodzaj::Blad;
        return o;
    };
}

Srodowisko::~Srodowisko()
{
    ZwolnijOkna();
    // Deletions queued with deleteLater would otherwise wait for an event loop; this carries them
    // out while the dialog handler is still set.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Dialogi::Automat = nullptr;
    PrzekazDoKonwertera = nullptr;
    ZasobnikWymuszony = -1;
    ZegarSystemowy();
}

// ZapiszDane takes no arguments, so the values travel through the globals, which then return to
// the values WyczyscMagazyn sets.
void Srodowisko::ZapiszPlik(const std::vector<Zadanie>& zadania, const std::vector<std::string>& notatki, bool czysc,
                            bool aktualizacja)
{
    QDir().mkpath(FolderDanych());
    Zadania = zadania;
    Notatki = notatki;
    Czysc = czysc;
    Aktualizacja = aktualizacja;
    PlikDanych = Plik().toStdString();
    ZapiszDane();
    Zadania.clear();
    Notatki.clear();
    Czysc = true;
    Aktualizacja = true;
    PlikDanych.clear();
}

void Srodowisko::ZapiszTekst(const QByteArray& tekst)
{
    QDir().mkpath(FolderDanych());
    QFile f(Plik());
    if (f.open(QIODevice::WriteOnly))
        f.write(tekst);
}

// A file that cannot be opened and an empty one both give an empty array.
QByteArray Srodowisko::CzytajPlik() const
{
    QFile f(Plik());
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void Srodowisko::UtworzOkna()
{
    ::UtworzOkna();
    // Read before stop(), after which isActive() would be false.
    mainTimerPoStarcie = MainForm->MainTimer->isActive();
    MainForm->MainTimer->stop();
    MainForm->MFSekundnik->stop();
}

QList<Dialogi::Wywolanie> Srodowisko::Wywolania(Dialogi::Rodzaj r) const
{
    QList<Dialogi::Wywolanie> w;
    for (const auto& x : wywolania)
        if (x.rodzaj == r)
            w.append(x);
    return w;
}
