// SPDX-License-Identifier: GPL-3.0-or-later
// Message boxes, input boxes and file dialogs, answered by a test's Automat when set.
#include "Dialogi.h"

#include "WersjaProgramu.h"

#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>

namespace Dialogi {

std::function<Odpowiedz(const Wywolanie&)> Automat;

namespace {

const QString Tytul = QString::fromUtf8(WersjaProgramu::Tytul);

// Modal to the window it belongs to only: a reminder that comes meanwhile
// (its window is nobody's child) must stay usable.
void TylkoDlaOkna(QDialog& d)
{
    d.setWindowModality(Qt::WindowModal);
}

Odpowiedz Zapytaj(Rodzaj rodzaj, const QString& tytul, const QString& tekst, const QString& wartosc = QString())
{
    return Automat(Wywolanie{rodzaj, tytul, tekst, wartosc});
}

// Message boxes show their text as plain text: it may hold a user's subject.
int Skrzynka(QWidget* rodzic, QMessageBox::Icon ikona, const QString& tekst, QMessageBox::StandardButtons przyciski,
             QMessageBox::StandardButton domyslny)
{
    QMessageBox m(ikona, Tytul, tekst, przyciski, rodzic);
    m.setTextFormat(Qt::PlainText);
    // A selectable text is drawn clipped to its lines, which cuts the
    // accents off capitals in the first line.
    m.setTextInteractionFlags(Qt::NoTextInteraction);
    m.setDefaultButton(domyslny);
    TylkoDlaOkna(m);
    return m.exec();
}

}  // namespace

bool Pytanie(QWidget* rodzic, const QString& tekst)
{
    if (Automat)
        return Zapytaj(Rodzaj::Pytanie, Tytul, tekst).ok;
    return Skrzynka(rodzic, QMessageBox::Question, tekst, QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes) ==
           QMessageBox::Yes;
}

void Informacja(QWidget* rodzic, const QString& tekst)
{
    if (Automat) {
        Zapytaj(Rodzaj::Informacja, Tytul, tekst);
        return;
    }
    Skrzynka(rodzic, QMessageBox::Information, tekst, QMessageBox::Ok, QMessageBox::Ok);
}

void Blad(QWidget* rodzic, const QString& tekst)
{
    if (Automat) {
        Zapytaj(Rodzaj::Blad, Tytul, tekst);
        return;
    }
    Skrzynka(rodzic, QMessageBox::Critical, tekst, QMessageBox::Ok, QMessageBox::Ok);
}

void Blad(QWidget* rodzic, const std::exception& e)
{
    Blad(rodzic, QString::fromUtf8(e.what()));
}

bool WprowadzTekst(QWidget* rodzic, const QString& tytul, const QString& pytanie, QString& wynik)
{
    if (Automat) {
        Odpowiedz o = Zapytaj(Rodzaj::Tekst, tytul, pytanie, wynik);
        if (o.ok)
            wynik = o.tekst;
        return o.ok;
    }
    QInputDialog d(rodzic);
    d.setWindowTitle(tytul);
    d.setLabelText(pytanie);
    d.setTextValue(wynik);
    d.setInputMode(QInputDialog::TextInput);
    TylkoDlaOkna(d);
    if (d.exec() != QDialog::Accepted)
        return false;
    wynik = d.textValue();
    return true;
}

QString PlikDoZapisu(QWidget* rodzic, const QString& sugestia, const QString& filtr)
{
    if (Automat) {
        Odpowiedz o = Zapytaj(Rodzaj::PlikZapisu, Tytul, sugestia, filtr);
        return o.ok ? o.tekst : QString();
    }
    QFileDialog d(rodzic, QString(), sugestia, filtr);
    d.setAcceptMode(QFileDialog::AcceptSave);
    // The backup never overwrites, so asking whether to overwrite would mislead.
    d.setOption(QFileDialog::DontConfirmOverwrite);
    TylkoDlaOkna(d);
    return d.exec() == QDialog::Accepted ? d.selectedFiles().value(0) : QString();
}

QString PlikDoOtwarcia(QWidget* rodzic, const QString& folder, const QString& filtr)
{
    if (Automat) {
        Odpowiedz o = Zapytaj(Rodzaj::PlikOdczytu, Tytul, folder, filtr);
        return o.ok ? o.tekst : QString();
    }
    QFileDialog d(rodzic, QString(), folder, filtr);
    // A mistyped name is refused here, where the user can correct it: the
    // import ends the program, which would otherwise happen for nothing.
    d.setFileMode(QFileDialog::ExistingFile);
    TylkoDlaOkna(d);
    return d.exec() == QDialog::Accepted ? d.selectedFiles().value(0) : QString();
}

}  // namespace Dialogi
