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
// FormCreate had enabled MainTimer). The version check goes to a closed local
// port, and FolderProgramu is an empty folder of the test's own.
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

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QList>
#include <QTemporaryDir>
#include <QTimer>

#include <vector>

inline TDateTime Data(int rok, int miesiac, int dzien, int godzina = 0, int minuta = 0,
                      int sekunda = 0, int ms = 0)
{
    return KodujDate(rok, miesiac, dzien) + KodujCzas(godzina, minuta, sekunda, ms);
}

inline Zadanie Zad(const std::string& temat, TDateTime czas, const std::string& okresowosc = {},
                   bool pokazane = false, const std::string& tresc = {})
{
    Zadanie z;
    z.Temat = temat;
    z.Czas = czas;
    z.Tresc = tresc;
    z.Okresowosc = okresowosc;
    z.Pokazane = pokazane;
    return z;
}

class Srodowisko {
public:
    QTemporaryDir katalog;
    QList<Dialogi::Wywolanie> wywolania;
    QList<Dialogi::Odpowiedz> odpowiedzi;
    bool mainTimerPoStarcie = false;
    int przekazaniaDoKonwertera = 0;

    explicit Srodowisko(TDateTime teraz)
    {
        static bool przygotowana = false;
        if (!przygotowana) {
            PrzygotujAplikacje(*qApp);
            przygotowana = true;
        }
        const QString k = katalog.path();
        for (const char* d : {"data", "config", "runtime", "program"})
            QDir(k).mkpath(QString::fromLatin1(d));
        QFile::setPermissions(k + QStringLiteral("/runtime"),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("XDG_DATA_HOME", (k + QStringLiteral("/data")).toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", (k + QStringLiteral("/config")).toLocal8Bit());
        qputenv("XDG_RUNTIME_DIR", (k + QStringLiteral("/runtime")).toLocal8Bit());

        Zadania.clear();
        Oczekujace.clear();
        Notatki.clear();
        Beep.clear();
        Czysc = true;
        Aktualizacja = true;
        PlikDanych.clear();
        OstatniIndeks = 0;
        IndeksPrzypomnienia = 0;
        FolderProgramu = (k + QStringLiteral("/program")).toStdString();
        ZapisWstrzymany = false;
        ZadanieWEdycji = nullptr;
        PrzekazDoKonwertera = [this] { ++przekazaniaDoKonwertera; };
        Formaty = FormatyStale();
        AdresPlikuWersji = QStringLiteral("http://127.0.0.1:1/wersja.txt");
        ZasobnikWymuszony = -1;
        UstawTeraz(teraz);

        Dialogi::Automat = [this](const Dialogi::Wywolanie& w) {
            wywolania.append(w);
            if (!odpowiedzi.isEmpty())
                return odpowiedzi.takeFirst();
            Dialogi::Odpowiedz o;
            o.ok = w.rodzaj == Dialogi::Rodzaj::Informacja || w.rodzaj == Dialogi::Rodzaj::Blad;
            return o;
        };
    }

    ~Srodowisko()
    {
        ZwolnijOkna();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Dialogi::Automat = nullptr;
        PrzekazDoKonwertera = nullptr;
        ZasobnikWymuszony = -1;
        ZegarSystemowy();
    }

    QString FolderDanych() const { return katalog.path() + QStringLiteral("/data/Kalmiro"); }
    QString Plik() const { return FolderDanych() + QStringLiteral("/dane.dat"); }

    // Writes dane.dat through the store's own writer, then empties the store
    // again, so the windows find the file as a previous run left it.
    void ZapiszPlik(const std::vector<Zadanie>& zadania, const std::vector<std::string>& notatki = {},
                    bool czysc = false, bool aktualizacja = false)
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

    // Writes dane.dat as given, byte for byte.
    void ZapiszTekst(const QByteArray& tekst)
    {
        QDir().mkpath(FolderDanych());
        QFile f(Plik());
        if (f.open(QIODevice::WriteOnly))
            f.write(tekst);
    }

    QByteArray CzytajPlik() const
    {
        QFile f(Plik());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    void UtworzOkna()
    {
        ::UtworzOkna();
        mainTimerPoStarcie = MainForm->MainTimer->isActive();
        MainForm->MainTimer->stop();
        MainForm->MFSekundnik->stop();
    }

    // Calls of one kind, in order.
    QList<Dialogi::Wywolanie> Wywolania(Dialogi::Rodzaj r) const
    {
        QList<Dialogi::Wywolanie> w;
        for (const auto& x : wywolania)
            if (x.rodzaj == r)
                w.append(x);
        return w;
    }
};
