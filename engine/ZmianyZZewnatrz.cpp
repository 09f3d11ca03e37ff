// SPDX-License-Identifier: GPL-3.0-or-later
// The data file changed by another program: the version last read or written, and what is merged into a newer one.
#include "ZmianyZZewnatrz.h"
#include "EngineUnit.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <exception>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

std::function<void(const std::string&, bool)> PoZmianieNaDysku;

namespace {

std::uint64_t Rozprosz(std::uint64_t x)
{
    x += 0x9e3779b97f4a7c15ULL;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
    return x ^ (x >> 31);
}

// Eight bytes a step: a save of a million tasks hashes some 150 MB, where
// std::hash took a third of the save's time.
std::uint64_t Skrot(std::string_view s)
{
    std::uint64_t h = 0x243f6a8885a308d3ULL ^ s.size();
    std::size_t i = 0;
    for (; i + 8 <= s.size(); i += 8) {
        std::uint64_t w;
        std::memcpy(&w, s.data() + i, 8);
        h = (h ^ w) * 0x9e3779b97f4a7c15ULL;
        h ^= h >> 29;
    }
    std::uint64_t reszta = 0;
    std::memcpy(&reszta, s.data() + i, s.size() - i);
    return Rozprosz(h ^ reszta);
}

// A task as the file holds it, reduced to a number; its subject alone, to
// tell which task a change was made to.
struct Slad {
    std::uint64_t zadanie = 0;
    std::uint64_t temat = 0;
};

Slad SladZadania(const Zadanie& z)
{
    // To the second, as the file holds the time.
    const CzesciDaty c = Rozloz(z.Czas);
    const auto czas = static_cast<std::uint64_t>(
        ((((static_cast<std::int64_t>(c.rok) * 13 + c.miesiac) * 32 + c.dzien) * 24 + c.godzina) * 60 + c.minuta) * 60 +
        c.sekunda);
    Slad s;
    s.temat = Skrot(z.Temat);
    std::uint64_t h = Rozprosz(s.temat ^ Skrot(z.Tresc));
    h = Rozprosz(h ^ Skrot(z.Okresowosc));
    h = Rozprosz(h ^ czas);
    s.zadanie = Rozprosz(h ^ (z.Pokazane ? 1u : 2u));
    return s;
}

// What the data file held as it was last read or written here.
struct Wersja {
    bool znana = false;
    std::string plik;
    TozsamoscPliku tozsamosc;
    std::vector<Slad> zadania;
    std::vector<std::uint64_t> notatki;
    std::string beep;
    bool czysc = false;
    bool aktualizacja = false;
};

Wersja ostatnia;
// Filled as a write goes, then swapped with `ostatnia`: the two keep their
// room from one save to the next.
Wersja zapisywana;
// Another program's version that could not be read: while it is on disk,
// nothing is written over it.
bool czekaNaWersje = false;
TozsamoscPliku nieczytelna;

std::string plikPrzedOdczytem;
TozsamoscPliku przedOdczytem;

// Counts of each trace, for taking out one per match.
using Liczniki = std::unordered_map<std::uint64_t, int>;

bool Zabierz(Liczniki& l, std::uint64_t h)
{
    const auto i = l.find(h);
    if (i == l.end() || i->second <= 0)
        return false;
    --i->second;
    return true;
}

std::string Cytat(const std::string& temat)
{
    return "„" + temat + "”";
}

// Theirs, less what was taken out here since `baza`, plus what was added
// here, each at its date place. A task changed here and there as well (or
// taken out on one side and changed on the other) is kept in every version
// still standing, and its subject goes into `sporne`.
std::vector<Zadanie> ScalZadania(const std::vector<Slad>& baza, std::vector<Zadanie>&& nasze,
                                 std::vector<Zadanie>&& ich, std::vector<std::string>& sporne)
{
    Liczniki wBazie;
    std::unordered_map<std::uint64_t, std::uint64_t> tematy;
    wBazie.reserve(baza.size());
    for (const Slad& s : baza) {
        ++wBazie[s.zadanie];
        tematy.emplace(s.zadanie, s.temat);
    }
    Liczniki usuniete = wBazie;
    std::vector<Zadanie> dodane;
    Liczniki naszeNowe;
    for (Zadanie& z : nasze) {
        const Slad s = SladZadania(z);
        if (Zabierz(usuniete, s.zadanie))
            continue;
        ++naszeNowe[s.zadanie];
        dodane.push_back(std::move(z));
    }

    // The same change made on both sides (a reminder shown by both copies,
    // a recurring task moved on by both) is one task, and no conflict.
    Liczniki wspolne;
    Liczniki zBazy = wBazie;
    std::unordered_map<std::uint64_t, std::string> ichTematy;
    std::vector<Zadanie> wynik;
    wynik.reserve(ich.size() + dodane.size());
    for (Zadanie& z : ich) {
        const Slad s = SladZadania(z);
        if (Zabierz(usuniete, s.zadanie)) {
            Zabierz(zBazy, s.zadanie);
            continue;
        }
        if (!Zabierz(zBazy, s.zadanie)) {
            if (Zabierz(naszeNowe, s.zadanie))
                ++wspolne[s.zadanie];
            else
                ichTematy.emplace(s.temat, z.Temat);
        }
        wynik.push_back(std::move(z));
    }
    std::erase_if(dodane, [&wspolne](const Zadanie& z) { return Zabierz(wspolne, SladZadania(z).zadanie); });
    std::unordered_map<std::uint64_t, std::string> naszeTematy;
    for (const Zadanie& z : dodane)
        naszeTematy.emplace(SladZadania(z).temat, z.Temat);

    // Taken out or changed here, and no longer there as it was: changed or
    // deleted there too. Deleted on both sides is no conflict.
    for (const auto& [h, ile] : usuniete) {
        if (ile <= 0)
            continue;
        const std::uint64_t t = tematy[h];
        const auto tu = naszeTematy.find(t);
        const auto tam = ichTematy.find(t);
        if (tu != naszeTematy.end() && tam != ichTematy.end())
            sporne.push_back(Cytat(tu->second) + " – zmienione tu i w innym programie: zachowano obie wersje.");
        else if (tu != naszeTematy.end())
            sporne.push_back(Cytat(tu->second) +
                             " – usunięte w innym programie, a zmienione tutaj: zachowano wersję stąd.");
        else if (tam != ichTematy.end())
            sporne.push_back(Cytat(tam->second) +
                             " – usunięte tutaj, a zmienione w innym programie: zachowano wersję z tamtego programu.");
    }

    for (Zadanie& z : dodane) {
        // In front of the first task not earlier, as DodajZadanie puts it.
        const auto miejsce = std::find_if(wynik.begin(), wynik.end(),
                                          [&z](const Zadanie& x) { return PorownajMs(x.Czas, z.Czas) >= 0; });
        wynik.insert(miejsce, std::move(z));
    }
    return wynik;
}

// Theirs, less the notes taken out here, with the ones added here at the end.
std::vector<std::string> ScalNotatki(const std::vector<std::uint64_t>& baza, std::vector<std::string>&& nasze,
                                     std::vector<std::string>&& ich)
{
    Liczniki wBazie;
    for (std::uint64_t h : baza)
        ++wBazie[h];
    Liczniki usuniete = wBazie;
    std::vector<std::string> dodane;
    Liczniki naszeNowe;
    for (std::string& n : nasze)
        if (const std::uint64_t h = Skrot(n); !Zabierz(usuniete, h)) {
            ++naszeNowe[h];
            dodane.push_back(std::move(n));
        }
    // A note added (or changed alike) on both sides is kept once.
    Liczniki wspolne;
    Liczniki zBazy = wBazie;
    std::vector<std::string> wynik;
    wynik.reserve(ich.size() + dodane.size());
    for (std::string& n : ich) {
        const std::uint64_t h = Skrot(n);
        if (Zabierz(usuniete, h)) {
            Zabierz(zBazy, h);
            continue;
        }
        if (!Zabierz(zBazy, h) && Zabierz(naszeNowe, h))
            ++wspolne[h];
        wynik.push_back(std::move(n));
    }
    for (std::string& n : dodane)
        if (!Zabierz(wspolne, Skrot(n)))
            wynik.push_back(std::move(n));
    return wynik;
}

// A setting changed here wins; one changed only there is taken.
template <class T>
void ScalUstawienie(T& wynik, const T& nasze, const T& baza, bool& sporne)
{
    if (nasze == baza)
        return;
    if (wynik != baza && wynik != nasze)
        sporne = true;
    wynik = nasze;
}

void Zapamietaj(Wersja& w, const std::string& plik, const TozsamoscPliku& wersja)
{
    w.plik = plik;
    w.tozsamosc = wersja;
    w.zadania.clear();
    w.zadania.reserve(Zadania.size());
    for (const Zadanie& z : Zadania)
        w.zadania.push_back(SladZadania(z));
    w.notatki.clear();
    w.notatki.reserve(Notatki.size());
    for (const std::string& n : Notatki)
        w.notatki.push_back(Skrot(n));
    w.beep = Beep;
    w.czysc = Czysc;
    w.aktualizacja = Aktualizacja;
    w.znana = true;
}

}  // namespace

void ZapamietajOdczyt(const std::string& plik, const TozsamoscPliku& wersja)
{
    try {
        ostatnia.znana = false;
        Zapamietaj(ostatnia, plik, wersja);
    } catch (const std::exception&) {
        // Out of memory: with nothing known the next save writes as before.
        ostatnia = Wersja();
    }
    czekaNaWersje = false;
}

void ZacznijZapis(std::size_t zadan, std::size_t notatek)
{
    zapisywana.zadania.clear();
    zapisywana.notatki.clear();
    zapisywana.zadania.reserve(zadan);
    zapisywana.notatki.reserve(notatek);
}

void ZapisaneZadanie(const Zadanie& z)
{
    zapisywana.zadania.push_back(SladZadania(z));
}

void ZapisanaNotatka(const std::string& n)
{
    zapisywana.notatki.push_back(Skrot(n));
}

void ZakonczZapis(const std::string& plik, const TozsamoscPliku& wersja)
{
    zapisywana.plik = plik;
    zapisywana.tozsamosc = wersja;
    zapisywana.beep = Beep;
    zapisywana.czysc = Czysc;
    zapisywana.aktualizacja = Aktualizacja;
    zapisywana.znana = true;
    std::swap(ostatnia, zapisywana);
    czekaNaWersje = false;
}

void ZapomnijWersje()
{
    ostatnia = Wersja();
    czekaNaWersje = false;
    plikPrzedOdczytem.clear();
}

bool ZapisCzekaNaWersje()
{
    return czekaNaWersje && ostatnia.znana && ostatnia.plik == PlikDanych;
}

void ZapamietajPrzedOdczytem(const std::string& plik)
{
    plikPrzedOdczytem = plik;
    przedOdczytem = Tozsamosc(plik);
}

TozsamoscPliku WersjaPrzedOdczytem(const std::string& plik)
{
    if (!plikPrzedOdczytem.empty() && plikPrzedOdczytem == plik) {
        plikPrzedOdczytem.clear();
        return przedOdczytem;
    }
    return Tozsamosc(plik);
}

bool SprawdzPlikNaDysku()
{
    if (ZapisWstrzymany || !ostatnia.znana || ostatnia.plik != PlikDanych)
        return false;
    const TozsamoscPliku naDysku = Tozsamosc(PlikDanych);
    if (naDysku == ostatnia.tozsamosc)
        return false;
    // A file removed from outside is not read as an empty one: the next
    // save writes what is shown.
    if (!naDysku.jest) {
        czekaNaWersje = false;
        return false;
    }
    if (czekaNaWersje && naDysku == nieczytelna)
        return false;

    // Ours: the store as it stands, with the task the editor holds.
    std::vector<Zadanie> nasze = std::move(Zadania);
    if (ZadanieWEdycji)
        nasze.push_back(*ZadanieWEdycji);
    std::vector<std::string> naszeNotatki = std::move(Notatki);
    const std::string beep = Beep;
    const bool czysc = Czysc, aktualizacja = Aktualizacja;
    const std::string plik = PlikDanych;
    Wersja baza = std::move(ostatnia);
    const bool czekal = czekaNaWersje;
    try {
        WczytajDane();
    } catch (const std::exception& e) {
        // Half-synced or damaged: shown as before, kept (the reader made the
        // copy), never written over.
        if (ZadanieWEdycji)
            nasze.pop_back();
        Zadania = std::move(nasze);
        Notatki = std::move(naszeNotatki);
        Beep = beep;
        Czysc = czysc;
        Aktualizacja = aktualizacja;
        PlikDanych = plik;
        ostatnia = std::move(baza);
        ZapisWstrzymany = false;
        czekaNaWersje = true;
        nieczytelna = naDysku;
        // Until then nothing is written, and no longer than that.
        std::string powod = e.what();
        const std::string_view zbedne = "\n\nZmiany nie zostaną zapisane, aby nie nadpisać tego pliku.";
        if (const auto i = powod.find(zbedne); i != std::string::npos)
            powod.erase(i, zbedne.size());
        if (PoZmianieNaDysku)
            PoZmianieNaDysku("Inny program zmienił plik danych, ale tej wersji nie można odczytać w całości.\n\n" +
                                 powod +
                                 "\n\nKalmiro pokazuje dane sprzed tej zmiany i nie zapisze niczego w tym pliku, "
                                 "dopóki nie pojawi się wersja, którą da się odczytać.",
                             true);
        return true;
    }
    // A file of another version went to the converter: the program ends.
    if (ZapisWstrzymany)
        return true;

    std::vector<std::string> sporne;
    Zadania = ScalZadania(baza.zadania, std::move(nasze), std::move(Zadania), sporne);
    Notatki = ScalNotatki(baza.notatki, std::move(naszeNotatki), std::move(Notatki));
    bool ustawienia = false;
    ScalUstawienie(Beep, beep, baza.beep, ustawienia);
    ScalUstawienie(Czysc, czysc, baza.czysc, ustawienia);
    ScalUstawienie(Aktualizacja, aktualizacja, baza.aktualizacja, ustawienia);

    // The editor holds its task out of the list: it comes out again, or, if
    // the other program changed or deleted it, stays held and goes back
    // beside what that program left.
    if (ZadanieWEdycji) {
        const std::uint64_t h = SladZadania(*ZadanieWEdycji).zadanie;
        const auto i =
            std::find_if(Zadania.begin(), Zadania.end(), [h](const Zadanie& z) { return SladZadania(z).zadanie == h; });
        if (i != Zadania.end())
            Zadania.erase(i);
        else
            sporne.push_back(Cytat(ZadanieWEdycji->Temat) +
                             " – edytowane tutaj, a zmienione lub usunięte w innym programie: po zamknięciu edytora "
                             "wróci obok tamtych zmian.");
    }

    std::sort(sporne.begin(), sporne.end());
    sporne.erase(std::unique(sporne.begin(), sporne.end()), sporne.end());
    std::string komunikat;
    if (!sporne.empty()) {
        komunikat = "Inny program zmienił plik danych, gdy zmieniano go także tutaj. Zachowano zmiany z obu stron; "
                    "sprawdź te zadania:\n";
        for (const std::string& s : sporne)
            komunikat += "\n" + s;
    }
    if (ustawienia)
        komunikat += std::string(komunikat.empty() ? "" : "\n\n") +
                     "Ustawienia zmieniono tu i w innym programie: zachowano ustawienia z tego programu.";
    if (czekal)
        komunikat += std::string(komunikat.empty() ? "" : "\n\n") +
                     "Plik danych znowu daje się odczytać: Kalmiro pokazuje go i zapisuje zmiany.";
    if (PoZmianieNaDysku)
        PoZmianieNaDysku(komunikat, false);
    return true;
}
