// SPDX-License-Identifier: GPL-3.0-or-later
// Shared set-up of the GUI tests: private folders, a clean task store, a
// frozen clock, dialogs answered by the test, and the five windows created
// as the program creates them.
//
//   Srodowisko s(Data(2009, 3, 30, 10, 0));          // clock frozen here
//   s.ZapiszPlik({Zad("A", Data(2009, 3, 30, 8, 30))}); // optional dane.dat
//   s.UtworzOkna();                                   // FormCreate reads it
//   s.odpowiedzi << Dialogi::Odpowiedz{true};         // next question: "Tak"
//
// Dialogs are answered from `odpowiedzi` in order; when it is empty a
// question gets "Nie", an input box "Anuluj", a notice or error box OK. Every
// dialog is recorded in `wywolania`. Both timers are stopped once the windows
// exist, so ticks come only from the test (`mainTimerPoStarcie` tells whether
// FormCreate had enabled MainTimer). There is no version check (as in a build
// without a web site) until a test sets AdresPlikuWersji, and FolderProgramu
// is an empty folder of the test's own.
#pragma once

#include "BugFrm.h"
#include "Dialogi.h"
#include "EngineUnit.h"
#include "InputFrm.h"
#include "MainFrm.h"
#include "OptionsFrm.h"
#include "Platforma.h"
#include "PrzypomnienieFrm.h"
#include "SprawdzNowaWersja.h"
#include "daty_pomoc.h"
#include "magazyn_pomoc.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QList>
#include <QTemporaryDir>
#include <QTimer>

#include <string>
#include <vector>

class Srodowisko {
public:
    QTemporaryDir katalog;
    QList<Dialogi::Wywolanie> wywolania;
    QList<Dialogi::Odpowiedz> odpowiedzi;
    bool mainTimerPoStarcie = false;
    int przekazaniaDoKonwertera = 0;

    explicit Srodowisko(TDateTime teraz);
    ~Srodowisko();

    QString FolderDanych() const { return katalog.path() + QStringLiteral("/data/Kalmiro"); }
    QString Plik() const { return FolderDanych() + QStringLiteral("/dane.dat"); }

    // Writes dane.dat through the store's own writer, then empties the store
    // again, so the windows find the file as a previous run left it.
    void ZapiszPlik(const std::vector<Zadanie>& zadania, const std::vector<std::string>& notatki = {},
                    bool czysc = false, bool aktualizacja = false);
    // Writes dane.dat as given, byte for byte.
    void ZapiszTekst(const QByteArray& tekst);
    QByteArray CzytajPlik() const;
    void UtworzOkna();
    // Calls of one kind, in order.
    QList<Dialogi::Wywolanie> Wywolania(Dialogi::Rodzaj r) const;
};

// A control by its name, in `okno` or else the main window; ends the test
// when there is none.
template <class T = QWidget>
T* W(const QString& nazwa, QObject* okno = nullptr)
{
    T* w = (okno ? okno : MainForm)->findChild<T*>(nazwa);
    if (!w)
        qFatal("no control %s", qPrintable(nazwa));
    return w;
}

inline QString Q(const std::string& s)
{
    return QString::fromStdString(s);
}
