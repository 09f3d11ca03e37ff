// SPDX-License-Identifier: GPL-3.0-or-later
// The one-pass reader of the data file as our own writer lays it out.
#include "OdczytJednymPrzebiegiem.h"
#include "Kodowanie.h"
#include "PlikPrywatny.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

OdczytJednymPrzebiegiem::Wynik OdczytJednymPrzebiegiem::Czytaj(const std::string& plik, const std::atomic<bool>* dosc)
{
    std::FILE* f = Otworz(Sciezka(plik), false);
    if (!f)
        return BladOdczytu;
    std::error_code ec;
    rozmiar_ = static_cast<std::size_t>(fs::file_size(Sciezka(plik), ec));
    if (ec)
        rozmiar_ = 0;
    struct Zamknij {
        std::FILE* f;
        ~Zamknij() { std::fclose(f); }
    } zamknij{f};

    std::vector<char> b(std::size_t(1) << 16);
    std::size_t od = 0, ile = 0;
    bool koniec = false, pierwszy = true;
    for (;;) {
        if (dosc && dosc->load(std::memory_order_relaxed))
            return Inaczej;
        if (!koniec) {
            if (od > 0) {
                std::memmove(b.data(), b.data() + od, ile - od);
                ile -= od;
                od = 0;
            }
            if (ile == b.size())
                b.resize(b.size() * 2);
            const std::size_t r = std::fread(b.data() + ile, 1, b.size() - ile, f);
            if (r == 0) {
                if (std::ferror(f))
                    return BladOdczytu;
                koniec = true;
            }
            ile += r;
            if (pierwszy && (ile >= 3 || koniec)) {
                pierwszy = false;
                if (ile >= 3 && std::memcmp(b.data(), "\xEF\xBB\xBF", 3) == 0)
                    od = 3;
            } else if (pierwszy) {
                continue;
            }
        }
        // Whole lines; one that may go on in the next block waits for it.
        // A line ends at LF, CR LF or a lone CR.
        while (od < ile) {
            const char* s = b.data() + od;
            const std::size_t reszta = ile - od;
            const void* lf = std::memchr(s, '\n', reszta);
            const std::size_t dl = lf ? static_cast<std::size_t>(static_cast<const char*>(lf) - s) : reszta;
            std::size_t linia, nastepna;
            if (const void* cr = std::memchr(s, '\r', dl)) {
                linia = static_cast<std::size_t>(static_cast<const char*>(cr) - s);
                if (linia + 1 < reszta)
                    nastepna = linia + 1 + (s[linia + 1] == '\n' ? 1 : 0);
                else if (koniec)
                    nastepna = linia + 1;
                else
                    break;
            } else if (lf) {
                linia = dl;
                nastepna = dl + 1;
            } else if (koniec) {
                linia = nastepna = reszta;
            } else {
                break;
            }
            if (!Linia(std::string_view(s, linia)))
                return Inaczej;
            od += nastepna;
        }
        if (koniec)
            break;
    }
    return KoniecSekcji() && wlasny_ ? Gotowe : Inaczej;
}

bool OdczytJednymPrzebiegiem::KoniecSekcji()
{
    if (gdzie_ == WMain && !poMain_) {
        poMain_ = true;
        const TekstPliku ini = CzytnikMain();
        // Only our own files, whose dates say their form.
        formaty_ = FormatyPliku(ini, wlasny_);
        if (!wlasny_)
            return false;
        n_ = IloscZadan(ini);
        // A count beyond any file we write: the general reader keeps its own limits.
        if (n_ >= (std::int32_t(1) << 20))
            return false;
        // Room for as many tasks as the file can hold, a section taking at
        // least ten bytes; a count larger than that fails to read anyway.
        const std::size_t ile = std::min(static_cast<std::size_t>(n_ + 1), rozmiar_ / 10 + 1);
        zadania_.reserve(ile);
        stan_.reserve(ile);
    }
    return true;
}

bool OdczytJednymPrzebiegiem::Linia(std::string_view linia)
{
    // A line that is not UTF-8 (one added in Windows-1250) is the general
    // reader's to read.
    if (!PoprawnyUtf8(linia))
        return false;
    const LiniaIni l = RozbierzLinieIni(linia);
    if (l.rodzaj == LiniaIni::Sekcja) {
        if (!KoniecSekcji())
            return false;
        gdzie_ = Nigdzie;
        // Only the first section of a name is read.
        if (RowneBezWielkosci(l.nazwa, SekcjaMain)) {
            if (!jestMain_)
                gdzie_ = WMain;
            jestMain_ = true;
        } else if (RowneBezWielkosci(l.nazwa, SekcjaNotatek)) {
            if (!jestNotatki_)
                gdzie_ = WNotatkach;
            jestNotatki_ = true;
        } else if (const std::int32_t k = NumerZadania(l.nazwa); k >= 0) {
            if (!poMain_)
                return false;
            const auto kk = static_cast<std::size_t>(k);
            if (k > n_)
                return true;
            if (kk >= stan_.size()) {
                // More tasks than the file has room for: the general reader.
                if (kk > rozmiar_ / 10)
                    return false;
                zadania_.resize(kk + 1);
                stan_.resize(kk + 1);
            }
            if (!(stan_[kk] & Jest)) {
                stan_[kk] |= Jest;
                gdzie_ = WZadaniu;
                biezace_ = k;
            }
        }
        return true;
    }
    if (l.rodzaj != LiniaIni::Wpis)
        return true;
    switch (gdzie_) {
    case WMain:
        main_.append(linia).push_back('\n');
        break;
    case WNotatkach:
        notatki_.append(linia).push_back('\n');
        break;
    case WZadaniu:
        WpisZadania(l);
        break;
    case Nigdzie:
        break;
    }
    return true;
}

void OdczytJednymPrzebiegiem::WpisZadania(const LiniaIni& l)
{
    unsigned char& s = stan_[static_cast<std::size_t>(biezace_)];
    Zadanie& z = zadania_[static_cast<std::size_t>(biezace_)];
    for (const auto& [nazwa, bit] : KluczeZadania) {
        if (!RowneBezWielkosci(l.nazwa, nazwa))
            continue;
        // The first key of a name wins.
        if (s & bit)
            return;
        s |= bit;
        // A value that fails to read is kept to be thrown once the pass is over.
        constexpr TrybWartosci Tryb = TrybWartosci::Wlasne;
        auto przetworz = [&](auto& pole, auto parsuj, std::string Bledy::*blad) {
            OdczytajWartosc(l.wartosc, bufor_, Tryb);
            try {
                pole = parsuj(bufor_);
            } catch (const BladProgramu& e) {
                bledy_[biezace_].*blad = e.what();
            }
        };
        switch (bit) {
        case PTemat:
            OdczytajWartosc(l.wartosc, z.Temat, Tryb);
            break;
        case PCzas:
            przetworz(
                z.Czas, [this](const std::string& w) { return ParsujDateCzas(w, formaty_); }, &Bledy::czasu);
            break;
        case PTresc:
            OdczytajWartosc(l.wartosc, z.Tresc, Tryb);
            break;
        case POkresowosc:
            OdczytajWartosc(l.wartosc, z.Okresowosc, Tryb);
            break;
        case PPokazane:
            przetworz(
                z.Pokazane, [](const std::string& w) { return NaBoolean(w); }, &Bledy::flagi);
            break;
        case PUid:
            OdczytajWartosc(l.wartosc, z.Uid, Tryb);
            break;
        }
        return;
    }
}

void OdczytJednymPrzebiegiem::Zakoncz(OdczytZadan& o)
{
    const std::size_t ile = std::min(static_cast<std::size_t>(n_ + 1), zadania_.size());
    std::size_t dobre = 0;
    for (std::size_t i = 0; i < ile; ++i) {
        const unsigned char s = stan_[i];
        const auto b = bledy_.find(static_cast<std::int32_t>(i));
        const Bledy* bl = b != bledy_.end() ? &b->second : nullptr;
        if (!(s & Jest) || !(s & PCzas))
            o.Pomin(1, BrakCzasu());
        else if (bl && !bl->czasu.empty())
            o.Pomin(1, bl->czasu);
        else if (!(s & PPokazane))
            o.Pomin(1, BrakFlagi());
        else if (bl && !bl->flagi.empty())
            o.Pomin(1, bl->flagi);
        else {
            if (dobre != i)
                zadania_[dobre] = std::move(zadania_[i]);
            ++dobre;
        }
    }
    zadania_.erase(zadania_.begin() + static_cast<std::ptrdiff_t>(dobre), zadania_.end());
    // Past the last section found the tasks are missing.
    if (static_cast<long long>(n_) + 1 > static_cast<long long>(ile))
        o.Pomin(static_cast<long long>(n_) + 1 - static_cast<long long>(ile), BrakCzasu());
    o.zadania = std::move(zadania_);
}

TekstPliku OdczytJednymPrzebiegiem::CzytnikMain() const
{
    return TekstPliku("[" + std::string(SekcjaMain) + "]\n" + main_);
}

TekstPliku OdczytJednymPrzebiegiem::CzytnikNotatek() const
{
    if (!jestNotatki_)
        return TekstPliku();
    return TekstPliku("[" + std::string(SekcjaNotatek) + "]\n" + notatki_, TrybWartosci::Wlasne);
}
