// The program's entry: one copy per user, the "h" argument, the five windows.
#include "MainFrm.h"
#include "Platforma.h"

#include <QApplication>
#include <QProcess>
#include <QTimer>

int main(int argc, char* argv[])
{
    // A second copy ends here, before anything is read or written.
    if (!ZablokujInstancje())
        return 0;
    // Read before Qt takes its own options out: the command line as given.
    const bool ukryty = StartUkryty(argc, argv);

    QApplication aplikacja(argc, argv);
    UstawFormatyRegionalne();

    FolderProgramu = QCoreApplication::applicationDirPath().toStdString();
    bool przekazany = false;
    PrzekazDoKonwertera = [&przekazany] {
        QProcess::startDetached(QString::fromStdString(FolderProgramu) + QStringLiteral("/Konwerter.exe"));
        przekazany = true;
        // Ending before the loop runs would be lost, so it is queued.
        QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
    };
    // The data file is read while the windows are built; the main window
    // waits for it where it would have read it.
    PrzygotujPlikDanych();
    RozpocznijWczytywanie();

    PrzygotujAplikacje(aplikacja);

    UtworzGlowneOkno();
    // Handed over to the converter: the program ends as soon as the loop runs.
    if (!przekazany)
        PokazNaStarcie(ukryty);
    // The other windows are made in the loop's first turn, after the main
    // window has gone to the screen.
    QTimer::singleShot(0, qApp, [] { UtworzPozostaleOkna(); });

    const int wynik = aplikacja.exec();
    ZwolnijOkna();
    return wynik;
}
