// SPDX-License-Identifier: GPL-3.0-or-later
// Message boxes, the input box and file dialogs behind one seam, so that
// GUI tests can answer them without a person.
#pragma once

#include <QString>
#include <exception>
#include <functional>

class QWidget;

namespace Dialogi {

enum class Rodzaj { Pytanie, Informacja, Blad, Tekst, PlikZapisu, PlikOdczytu };

// One request to the user, as a test sees it.
struct Wywolanie {
    Rodzaj rodzaj;
    QString tytul;
    QString tekst;    // message, prompt, or the suggested file name
    QString wartosc;  // default text of the input box
};

// An answer from a test: for Pytanie, true means "Tak"; for Tekst and the file
// dialogs, ok=false means cancelled and `tekst` is the typed text or chosen path.
struct Odpowiedz {
    bool ok = false;
    QString tekst;
};

// When set, every dialog is answered by this function instead of a person.
extern std::function<Odpowiedz(const Wywolanie&)> Automat;

// A question with Tak/Nie and the caption "Kalmiro 2.0"; true only for Tak.
bool Pytanie(QWidget* rodzic, const QString& tekst);
// A notice with the information icon and OK.
void Informacja(QWidget* rodzic, const QString& tekst);
// The error box for a failure the event being handled ends with.
void Blad(QWidget* rodzic, const QString& tekst);
void Blad(QWidget* rodzic, const std::exception& e);
// The input box; returns false when cancelled.
bool WprowadzTekst(QWidget* rodzic, const QString& tytul, const QString& pytanie, QString& wynik);
// File dialogs; an empty result means cancelled.
QString PlikDoZapisu(QWidget* rodzic, const QString& sugestia, const QString& filtr);
// The open dialog starts in `folder` (the request's text for a test) and
// accepts only a file that exists.
QString PlikDoOtwarcia(QWidget* rodzic, const QString& folder, const QString& filtr);

}  // namespace Dialogi
