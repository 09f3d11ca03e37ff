// SPDX-License-Identifier: GPL-3.0-or-later
// The program's entry: one copy per data file, the "h" argument, the five windows.
#include "Bezpiecznie.h"
#include "FolderDanych.h"
#include "JednaKopia.h"
#include "LiniaPolecen.h"
#include "MainFrm.h"
#include "Platforma.h"
#include "SprawdzNowaWersja.h"
#include "Wczytywanie.h"

#include <QApplication>
#include <QEvent>
#include <QProcess>
#include <QTimer>

#include <cstdlib>

namespace {

// Finishes the start right after the first paint of the window it watches.
class PoPierwszymMalowaniu : public QObject {
protected:
    bool eventFilter(QObject* obj, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            obj->removeEventFilter(this);
            QTimer::singleShot(0, qApp, [] { DokonczStart(); });
        }
        return false;
    }
};

}  // namespace

int main(int argc, char* argv[])
{
    // --version and --help answer at once: no lock, no data file, no window.
    if (const int wynik = OdpowiedzNaArgumenty(argc, argv); wynik >= 0)
        return wynik;
    // Read before Qt takes its own options out: the command line as given.
    const bool ukryty = StartUkryty(argc, argv);

    // The data file is gone through while Qt starts and the windows are
    // built, on a thread given only the time Qt and the X server leave idle,
    // so it slows them as little as it can. The main window takes that pass
    // where it would have read the file, or reads the file itself if the pass
    // is not over. The pass needs only the regional forms and the executable's
    // folder (for a data file beside it); the converter is started after it,
    // with Qt running.
    UstawFormatyRegionalne();
    FolderProgramu = FolderProgramuSystemu();
    bool przekazany = false;
    PrzekazDoKonwertera = [&przekazany] {
        QProcess::startDetached(QString::fromStdString(FolderProgramu) + QStringLiteral("/Konwerter.exe"));
        przekazany = true;
        // Ending before the loop runs would be lost, so it is queued.
        QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
    };
    // The data file is settled once: the file, whether it and its folders
    // are the user's alone, and the lock that lets one copy at a time work
    // on it (a second one asks the running copy to show its window and ends
    // here, before anything is read or written).
    std::string plik;
    QString problem, obcy;
    Blokada blokada = Blokada::Wzieta;
    auto ustal = [&] {
        plik = UstalPlikDanych();
        problem = ProblemZDostepem(plik);
        if (problem.isEmpty())
            blokada = ZablokujInstancje(plik, &obcy);
    };
    if (!FolderProgramu.empty()) {
        ustal();
        if (blokada == Blokada::Zajeta) {
            WezwijDzialajacaKopie(plik);
            return 0;
        }
        if (problem.isEmpty() && blokada == Blokada::Wzieta)
            RozpocznijWczytywanie(WatekBezczynny);
    }

    QApplication aplikacja(argc, argv);
    // A system that names the executable only to Qt settles it here.
    if (FolderProgramu.empty()) {
        FolderProgramu = FolderProgramuSystemu();
        ustal();
        if (blokada == Blokada::Zajeta) {
            WezwijDzialajacaKopie(plik);
            return 0;
        }
    }
    PrzygotujAplikacje(aplikacja);
    // Data another user can change, or whose lock another user holds, is
    // not run on: said plainly, where ending in silence would look like a
    // copy already running.
    if (!problem.isEmpty())
        return OdmowaStartu(problem);
    if (blokada == Blokada::Obca)
        return OdmowaStartu(OpisObcejBlokady(plik, obcy));
    // Without the lock nothing keeps a second copy out: the user decides.
    if (blokada == Blokada::Niemozliwa && !StartBezBlokady(plik))
        return 0;
    if (!WczytywanieWToku())
        RozpocznijWczytywanie(WatekBezczynny);
    // A second start shows the window, as the tray does; the desktop may
    // have no tray to bring it from.
    if (blokada == Blokada::Wzieta)
        NasluchujDrugiejKopii(plik, [](const QString& zeton) {
            if (MainForm)
                Bezpiecznie(MainForm, [zeton] { MainForm->OtworzNaWezwanie(zeton); })();
        });

    UtworzGlowneOkno();
    // Handed over to the converter: the program ends as soon as the loop runs.
    if (!przekazany)
        PokazNaStarcie(ukryty);
    // The tray icon and the other windows come once the main window has
    // been painted; a hidden start, or a window that is never painted,
    // gets them from the timer.
    PoPierwszymMalowaniu dokoncz;
    const bool naEkranie = MainForm->isVisible() && !MainForm->isMinimized();
    if (naEkranie)
        MainForm->installEventFilter(&dokoncz);
    QTimer::singleShot(naEkranie ? 1000 : 0, qApp, [] { DokonczStart(); });

    const int wynik = aplikacja.exec();
    // A version check whose thread does not end in time (its download runs
    // in a helper process, which is killed) is abandoned: the process ends
    // at once rather than destroy what the check still uses. Everything was
    // written before the loop ended.
    if (!ZatrzymajSprawdzanieWersji(3000))
        std::_Exit(wynik);
    ZwolnijOkna();
    return wynik;
}
