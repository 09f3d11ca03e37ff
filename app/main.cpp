// SPDX-License-Identifier: GPL-3.0-or-later
// The program's entry: one copy per data file, the "h" argument, the five windows.
#include "Bezpiecznie.h"
#include "JednaKopia.h"
#include "LiniaPolecen.h"
#include "MainFrm.h"
#include "Platforma.h"
#include "Wczytywanie.h"

#include <QApplication>
#include <QEvent>
#include <QProcess>
#include <QTimer>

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
    DuzeStrony = DuzeStronyPamieci;
    bool przekazany = false;
    PrzekazDoKonwertera = [&przekazany] {
        QProcess::startDetached(QString::fromStdString(FolderProgramu) + QStringLiteral("/Konwerter.exe"));
        przekazany = true;
        // Ending before the loop runs would be lost, so it is queued.
        QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
    };
    // One copy per data file: a second one asks the running copy to show
    // its window and ends here, before anything is read or written.
    Blokada blokada = Blokada::Wzieta;
    if (!FolderProgramu.empty()) {
        PrzygotujPlikDanych();
        blokada = ZablokujInstancje(PlikDanychWUzyciu());
        if (blokada == Blokada::Zajeta) {
            WezwijDzialajacaKopie(PlikDanychWUzyciu());
            return 0;
        }
        if (blokada == Blokada::Wzieta)
            RozpocznijWczytywanie(WatekBezczynny);
    }

    QApplication aplikacja(argc, argv);
    // A system that names the executable only to Qt starts the read here.
    if (FolderProgramu.empty()) {
        FolderProgramu = FolderProgramuSystemu();
        PrzygotujPlikDanych();
        blokada = ZablokujInstancje(PlikDanychWUzyciu());
        if (blokada == Blokada::Zajeta) {
            WezwijDzialajacaKopie(PlikDanychWUzyciu());
            return 0;
        }
    }
    PrzygotujAplikacje(aplikacja);
    // Without the lock nothing keeps a second copy out: the user decides.
    if (blokada == Blokada::Niemozliwa && !StartBezBlokady(PlikDanychWUzyciu()))
        return 0;
    if (!WczytywanieWToku())
        RozpocznijWczytywanie(WatekBezczynny);
    // A second start shows the window, as the tray does; the desktop may
    // have no tray to bring it from.
    if (blokada == Blokada::Wzieta)
        NasluchujDrugiejKopii(PlikDanychWUzyciu(), [](const QString& zeton) {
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
    ZwolnijOkna();
    return wynik;
}
