// SPDX-License-Identifier: GPL-3.0-or-later
// The data file: written whole, read by the general INI reader (or the one-pass one), a backup imported.
#include "PlikDanych.h"
#include "EngineUnit.h"
#include "FormatPliku.h"
#include "OdczytJednymPrzebiegiem.h"
#include "PlikPrywatny.h"
#include "Wczytywanie.h"
#include "ZmianyZZewnatrz.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

void ZapiszDane()
{
    if (ZapisWstrzymany)
        return;
    // Never over a version that was not read: another program's is read
    // first, and what this save is for is done again on it.
    // (A file of another version found there goes to the converter.)
    SprawdzPlikNaDysku();
    if (ZapisWstrzymany || ZapisCzekaNaWersje())
        return;

    const std::size_t ile = Zadania.size() + (ZadanieWEdycji ? 1 : 0);
    // The task under edit goes where DodajZadanie will put it back.
    std::size_t miejsceEdycji = ile;
    if (ZadanieWEdycji) {
        miejsceEdycji = 0;
        while (miejsceEdycji < Zadania.size() && PorownajMs(Zadania[miejsceEdycji].Czas, ZadanieWEdycji->Czas) < 0)
            ++miejsceEdycji;
    }

    // The text goes to the file a piece at a time: a long list never needs
    // a text of the whole file in memory, nor the page faults of one.
    constexpr std::size_t Kawalek = std::size_t(1) << 20;
    PisarzPliku w;
    w.Zarezerwuj(Kawalek + 4096);
    ZacznijZapis(ile, Notatki.size());
    const TozsamoscPliku zapisany = ZapiszPlik(PlikDanych, [&](std::FILE* f) {
        auto oddaj = [&w](std::FILE* f) {
            std::string& t = w.Tekst();
            const bool dobrze = std::fwrite(t.data(), 1, t.size(), f) == t.size();
            t.clear();
            return dobrze;
        };
        w.Sekcja(SekcjaMain);
        w.Wpis(KluczWersji, WersjaPliku);
        w.Wpis(KluczIlosci, std::to_string(static_cast<long long>(ile) - 1));
        w.Wpis(KluczBeep, Beep);
        w.Wpis(KluczCzysc, FlagaMain(Czysc));
        w.Wpis(KluczAktualizacji, FlagaMain(Aktualizacja));
        // Our mark: the file is UTF-8 with our escapes, and its dates are in the
        // form this reference date shows, whatever the settings of the next start.
        w.Wpis(KluczWlasny, std::string(ZnacznikWlasny) + FormatujDomyslnie(WzorcowaData()));

        char nazwa[48];
        std::string czas;
        for (std::size_t k = 0, i = 0; k < ile; ++k) {
            const Zadanie& z = k == miejsceEdycji ? *ZadanieWEdycji : Zadania[i++];
            w.Sekcja(NazwaZNumerem(nazwa, PrzedrostekZadania, static_cast<long long>(k)));
            w.Wpis(NazwaPola(PTemat), z.Temat);
            czas.clear();
            DopiszDomyslnie(czas, z.Czas);
            w.Wpis(NazwaPola(PCzas), czas);
            w.Wpis(NazwaPola(PTresc), z.Tresc);
            w.Wpis(NazwaPola(POkresowosc), z.Okresowosc);
            w.Wpis(NazwaPola(PPokazane), FlagaZadania(z.Pokazane));
            if (!z.Uid.empty())
                w.Wpis(NazwaPola(PUid), z.Uid);
            ZapisaneZadanie(z);
            if (w.Tekst().size() >= Kawalek && !oddaj(f))
                return false;
        }

        w.Sekcja(SekcjaNotatek);
        w.Wpis(KluczIlosci, std::to_string(static_cast<long long>(Notatki.size()) - 1));
        for (std::size_t i = 0; i < Notatki.size(); ++i) {
            w.Wpis(NazwaZNumerem(nazwa, PrzedrostekNotatki, static_cast<long long>(i)), Notatki[i]);
            ZapisanaNotatka(Notatki[i]);
            if (w.Tekst().size() >= Kawalek && !oddaj(f))
                return false;
        }
        return oddaj(f);
    });
    ZakonczZapis(PlikDanych, zapisany);
    if (PoZapisieDanych)
        PoZapisieDanych();
}

namespace {

// MAIN's settings; the number of the last task, DomyslnaIlosc for none.
std::int32_t UstawieniaGlowne(const TekstPliku& ini)
{
    const int sekcjaMain = ini.Ini().Sekcja(SekcjaMain);
    std::string wartosc;
    if (ini.Wartosc(sekcjaMain, KluczWersji, wartosc) && !wartosc.empty() && wartosc != WersjaPliku) {
        // Never overwrite a file of another version; the converter takes it.
        ZapisWstrzymany = true;
        if (PrzekazDoKonwertera)
            PrzekazDoKonwertera();
    }

    Beep = ini.Czytaj(SekcjaMain, KluczBeep, DomyslnyBeep);
    auto flaga = [&](std::string_view klucz, bool domyslna) {
        const bool jest = ini.Wartosc(sekcjaMain, klucz, wartosc);
        return FlagaLub(jest, wartosc, domyslna);
    };
    Czysc = flaga(KluczCzysc, DomyslnieCzysc);
    Aktualizacja = flaga(KluczAktualizacji, DomyslnieAktualizacja);
    return IloscZadan(ini);
}

// The largest K for which the section has a key "Notatka" + K.
std::int32_t OstatniaNotatka(const TekstPliku& ini, int sekcja)
{
    std::int32_t k = -1;
    for (std::string_view klucz : ini.Ini().Klucze(sekcja))
        k = std::max(k, NumerPoPrzedrostku(klucz, PrzedrostekNotatki));
    return k;
}

// The tasks read, in list order, become the list.
void NaListe(std::vector<Zadanie>&& wczytane)
{
    for (auto& z : wczytane)
        if (!RegulaPoprawna(z.Okresowosc))
            z.Okresowosc.clear();
    Zadania = std::move(wczytane);
}

// A file that did not read whole is kept beside itself and the user told
// once. wstrzymaj: nothing may be written over it (as when no copy could
// be made); otherwise saves go on with what was read.
[[noreturn]] void ZglosNieodczytane(const std::string& plik, std::string komunikat, bool wstrzymaj)
{
    const std::string kopia = ZachowajKopie(plik);
    if (kopia.empty())
        wstrzymaj = true;
    else
        komunikat += "\n\nNieodczytany plik zachowano jako: " + kopia;
    if (wstrzymaj) {
        ZapisWstrzymany = true;
        komunikat += "\n\nZmiany nie zostaną zapisane, aby nie nadpisać tego pliku.";
    }
    throw BladProgramu(komunikat);
}

// The notes, as many as the file holds: the count stops at the last note
// present, and a missing note becomes "STOP" only while the file could have
// held that many notes (ten bytes a line); past that only those present are
// read, in their order.
void WczytajNotatki(const TekstPliku& ini, std::size_t rozmiarPliku)
{
    const int sn = ini.Ini().Sekcja(SekcjaNotatek);
    std::string wartosc;
    std::int32_t m = DomyslnaIlosc;
    if (ini.Wartosc(sn, KluczIlosci, wartosc))
        m = std::max(LiczbaLub(wartosc, DomyslnaIlosc), DomyslnaIlosc);
    std::vector<std::string> notatki;
    char nazwa[48];
    if (m >= static_cast<std::int32_t>(ini.Ini().IleKluczy(sn)))
        m = std::min(m, OstatniaNotatka(ini, sn));
    if (static_cast<std::size_t>(m) + 1 > rozmiarPliku / 10 + 1) {
        std::vector<std::int32_t> numery;
        for (std::string_view klucz : ini.Ini().Klucze(sn))
            if (const std::int32_t k = NumerPoPrzedrostku(klucz, PrzedrostekNotatki); k >= 0 && k <= m)
                numery.push_back(k);
        std::sort(numery.begin(), numery.end());
        numery.erase(std::unique(numery.begin(), numery.end()), numery.end());
        notatki.resize(numery.size());
        for (std::size_t i = 0; i < numery.size(); ++i)
            ini.Wartosc(sn, NazwaZNumerem(nazwa, PrzedrostekNotatki, numery[i]), notatki[i]);
    } else {
        notatki.resize(static_cast<std::size_t>(m + 1));
        for (std::int32_t i = 0; i <= m; ++i)
            if (!ini.Wartosc(sn, NazwaZNumerem(nazwa, PrzedrostekNotatki, i), notatki[static_cast<std::size_t>(i)]))
                notatki[static_cast<std::size_t>(i)] = "STOP";
    }
    Notatki = std::move(notatki);
}

// A dane.dat beside the program (portable setup) is read and then written
// back there, so what is saved is what the next start reads.
std::string PlikDoOdczytu()
{
    if (!FolderProgramu.empty()) {
        std::string przenosny = FolderProgramu + "/dane.dat";
        std::error_code ec;
        if (fs::exists(Sciezka(przenosny), ec))
            return przenosny;
    }
    return PlikDanych;
}

// The tasks up to n through the general reader, from the sections the file holds:
// a count far beyond them costs nothing.
OdczytZadan CzytajZadania(const TekstPliku& ini, std::int32_t n)
{
    bool pewna = false;
    FormatyRegionalne f = FormatyPliku(ini, pewna);
    std::vector<std::pair<std::int32_t, int>> numery;
    {
        const auto nazwy = ini.Ini().Sekcje();
        for (std::size_t s = 0; s < nazwy.size(); ++s)
            if (const std::int32_t k = NumerZadania(nazwy[s]); k >= 0 && k <= n)
                numery.emplace_back(k, static_cast<int>(s));
    }
    if (!std::is_sorted(numery.begin(), numery.end()))
        std::sort(numery.begin(), numery.end());

    OdczytZadan o;
    std::string wartosc;
    if (!pewna) {
        // The file does not say what form its dates are in: they say it
        // themselves, or nothing may be written over it.
        std::vector<std::string> czasy(numery.size());
        for (std::size_t i = 0; i < numery.size(); ++i)
            ini.Wartosc(numery[i].second, NazwaPola(PCzas), czasy[i]);
        o.innaForma = FormaZDat(czasy, f) == FormaDat::Niepewna;
    }
    o.zadania.reserve(numery.size());
    long long dalej = 0;
    for (const auto& [k, s] : numery) {
        if (k > dalej)
            o.Pomin(k - dalej, BrakCzasu());
        dalej = static_cast<long long>(k) + 1;
        Zadanie z;
        ini.Wartosc(s, NazwaPola(PTemat), z.Temat);
        wartosc.clear();
        ini.Wartosc(s, NazwaPola(PCzas), wartosc);
        try {
            z.Czas = ParsujDateCzas(wartosc, f);
        } catch (const BladProgramu& e) {
            o.Pomin(1, e.what());
            continue;
        }
        ini.Wartosc(s, NazwaPola(PTresc), z.Tresc);
        ini.Wartosc(s, NazwaPola(POkresowosc), z.Okresowosc);
        wartosc.clear();
        ini.Wartosc(s, NazwaPola(PPokazane), wartosc);
        try {
            z.Pokazane = NaBoolean(wartosc);
        } catch (const BladProgramu& e) {
            o.Pomin(1, e.what());
            continue;
        }
        ini.Wartosc(s, NazwaPola(PUid), z.Uid);
        o.zadania.push_back(std::move(z));
    }
    if (n >= dalej)
        o.Pomin(n - dalej + 1, BrakCzasu());
    return o;
}

// A file with content but not one section of ours is not a data file read
// as empty: the next save would replace it with nothing.
bool BezSekcji(const TekstPliku& ini)
{
    if (!ini.Ini().MaTresc())
        return false;
    for (std::string_view nazwa : ini.Ini().Sekcje())
        if (RowneBezWielkosci(nazwa, SekcjaMain) || RowneBezWielkosci(nazwa, SekcjaNotatek) || NumerZadania(nazwa) >= 0)
            return false;
    return true;
}

// gotowy: a pass over the file already made to the end, or null.
void CzytajPlikDanych(const std::string& plik, OdczytJednymPrzebiegiem* gotowy)
{
    PlikDanych = plik;
    Zadania.clear();
    Notatki.clear();

    std::error_code ec;
    const bool jest = fs::exists(Sciezka(plik), ec);
    // A file we cannot read must not pass for a missing one: the next save
    // would replace it with an empty list.
    auto nieczytelny = [&plik] {
        ZapisWstrzymany = true;
        return BladProgramu("Unable to read " + plik + "\n\nZmiany nie zostaną zapisane, aby nie nadpisać tego pliku.");
    };
    // Whatever of the tasks did not read is told once, after the notes.
    auto zglos = [&plik](const OdczytZadan& o) {
        if (o.pominiete == 0)
            return;
        std::string komunikat = o.pierwszyBlad + "\n\nNie wczytano zadań: " + std::to_string(o.pominiete) + ".";
        if (o.innaForma)
            komunikat += "\n\nDaty w pliku zapisano w innym formacie niż obecne ustawienia regionalne, a z samych "
                         "dat nie wynika, w którym.";
        ZglosNieodczytane(plik, komunikat, o.innaForma);
    };

    if (gotowy || (jest && JednymPrzebiegiem)) {
        OdczytJednymPrzebiegiem tutaj;
        OdczytJednymPrzebiegiem& o = gotowy ? *gotowy : tutaj;
        const auto wynik = gotowy ? OdczytJednymPrzebiegiem::Gotowe : o.Czytaj(plik);
        if (wynik == OdczytJednymPrzebiegiem::BladOdczytu)
            throw nieczytelny();
        if (wynik == OdczytJednymPrzebiegiem::Gotowe) {
            UstawieniaGlowne(o.CzytnikMain());
            OdczytZadan z;
            o.Zakoncz(z);
            NaListe(std::move(z.zadania));
            WczytajNotatki(o.CzytnikNotatek(), o.Rozmiar());
            zglos(z);
            return;
        }
    }

    TekstPliku ini;
    std::size_t rozmiar = 0;
    if (jest) {
        std::string bajty;
        if (!CzytajPlik(plik, bajty))
            throw nieczytelny();
        rozmiar = bajty.size();
        ini = TekstPliku(std::move(bajty));
    }
    if (BezSekcji(ini))
        ZglosNieodczytane(plik, "Unable to read " + plik + "\n\nNie ma w nim żadnej sekcji danych.", true);

    const std::int32_t n = UstawieniaGlowne(ini);
    OdczytZadan z = CzytajZadania(ini, n);
    NaListe(std::move(z.zadania));
    WczytajNotatki(ini, rozmiar);
    zglos(z);
}

// Any failure not foreseen (out of memory, say) ends the load as one that
// could not read the file: it is kept, and nothing is written over it.
void Wczytaj(const std::string& plik, OdczytJednymPrzebiegiem* gotowy)
{
    // The version on disk as the read began: one that comes while it reads
    // is another version, read when it is noticed.
    const TozsamoscPliku wersja = gotowy ? WersjaPrzedOdczytem(plik) : Tozsamosc(plik);
    std::string powod;
    try {
        CzytajPlikDanych(plik, gotowy);
        ZapamietajOdczyt(plik, wersja);
        return;
    } catch (const BladProgramu&) {
        ZapamietajOdczyt(plik, wersja);
        throw;
    } catch (const std::exception& e) {
        powod = e.what();
    } catch (...) {
    }
    ZglosNieodczytane(plik, "Unable to read " + plik + (powod.empty() ? std::string() : " (" + powod + ")"), true);
}

}  // namespace

void WczytajDane()
{
    Wczytaj(PlikDoOdczytu(), nullptr);
}

void WczytajZPrzebiegu(const std::string& plik, OdczytJednymPrzebiegiem& gotowy)
{
    Wczytaj(plik, &gotowy);
}

std::string PlikDanychWUzyciu()
{
    return PlikDoOdczytu();
}

bool ImportujKopie(const std::string& zrodlo)
{
    // From here until the program ends nothing may write the data file, or
    // a save would overwrite the import.
    const bool wstrzymany = ZapisWstrzymany;
    ZapisWstrzymany = true;
    // The data file is unchanged: the program goes on as it was.
    const auto nieudany = [wstrzymany] {
        ZapisWstrzymany = wstrzymany;
        return false;
    };
    // Through a link its target is replaced, as a save replaces it.
    const fs::path dane = ZaDowiazaniami(Sciezka(PlikDanych));
    fs::path nowy = dane, poprzedni = Sciezka(PlikDanych);
    nowy += ".import";
    poprzedni += ".poprzedni";

    // The imported file takes the permissions of the data file it replaces,
    // as a save does; the kept one is private.
    std::error_code ec;
    fs::perms prawa = TylkoWlasciciel;
    const fs::file_status stary = fs::status(dane, ec);
    const bool jest = !ec && fs::exists(stary);
    if (jest)
        prawa = stary.permissions() & fs::perms::all;
    fs::remove(nowy, ec);
    if (!KopiujPrywatnie(Sciezka(zrodlo), nowy, prawa))
        return nieudany();
    if (jest) {
        fs::remove(poprzedni, ec);
        if (!KopiujPrywatnie(dane, poprzedni)) {
            fs::remove(nowy, ec);
            return nieudany();
        }
    }
    fs::rename(nowy, dane, ec);
    if (!ec)
        return true;
    fs::remove(nowy, ec);
    return nieudany();
}
