// SPDX-License-Identifier: GPL-3.0-or-later
// The data file: every setting, task and note in one INI text, written whole.
#include "EngineUnit.h"
#include "Ini.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <map>
#include <memory>
#include <system_error>
#include <thread>
#include <utility>

#if defined(__unix__) || defined(__APPLE__)
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#define KALMIRO_FSYNC 1
#endif

namespace fs = std::filesystem;

namespace {

const char* const WersjaPliku = "2,0";

fs::path Sciezka(const std::string& utf8)
{
    return fs::path(std::u8string(utf8.begin(), utf8.end()));
}

std::FILE* Otworz(const fs::path& p, bool zapis)
{
#ifdef _WIN32
    return _wfopen(p.c_str(), zapis ? L"wb" : L"rb");
#else
    return std::fopen(p.c_str(), zapis ? "wb" : "rb");
#endif
}

constexpr fs::perms TylkoWlasciciel = fs::perms::owner_read | fs::perms::owner_write;

// A new file for writing, made with `prawa` before anything is in it, so no
// one else can open it in between; null when the name is taken or it cannot
// be made. The notes hold what people keep to themselves (codes, PINs).
std::FILE* UtworzPrywatny(const fs::path& p, fs::perms prawa = TylkoWlasciciel)
{
#ifdef KALMIRO_FSYNC
    const int fd = ::open(p.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd < 0)
        return nullptr;
    // fchmod, unlike open, is not narrowed by the umask: the exact permissions.
    if (prawa != TylkoWlasciciel)
        ::fchmod(fd, static_cast<mode_t>(prawa & fs::perms::all));
    std::FILE* f = ::fdopen(fd, "wb");
    if (!f)
        ::close(fd);
    return f;
#else
    // The profile folder is the user's own on Windows.
    (void)prawa;
    std::error_code ec;
    if (fs::exists(p, ec) || ec)
        return nullptr;
    return Otworz(p, true);
#endif
}

// Text to a 32-bit integer the way StrToIntDef reads it: blanks around,
// an optional sign, decimal digits or "$"/"0x" and hex digits.
bool NaLiczbe(std::string_view s, std::int32_t& wynik)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    bool minus = false;
    if (!s.empty() && (s.front() == '-' || s.front() == '+')) {
        minus = s.front() == '-';
        s.remove_prefix(1);
    }
    int podstawa = 10;
    if (!s.empty() && s.front() == '$') {
        podstawa = 16;
        s.remove_prefix(1);
    } else if (s.size() > 1 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
        podstawa = 16;
        s.remove_prefix(2);
    }
    if (s.empty())
        return false;
    long long v = 0;
    for (char c : s) {
        int cyfra;
        if (c >= '0' && c <= '9')
            cyfra = c - '0';
        else if (podstawa == 16 && c >= 'a' && c <= 'f')
            cyfra = c - 'a' + 10;
        else if (podstawa == 16 && c >= 'A' && c <= 'F')
            cyfra = c - 'A' + 10;
        else
            return false;
        v = v * podstawa + cyfra;
        if (v > 2147483648LL)
            return false;
    }
    if (minus)
        v = -v;
    if (v > 2147483647LL)
        return false;
    wynik = static_cast<std::int32_t>(v);
    return true;
}

std::int32_t LiczbaLub(const std::string& s, std::int32_t domyslna)
{
    std::int32_t v;
    return NaLiczbe(s, v) ? v : domyslna;
}

// A decimal number with an optional fraction (after "." or ",") and
// exponent: whether it is one, and whether it is not 0. Only that is asked
// of it, so nothing is converted and no locale comes into it.
bool NaLiczbeDziesietna(std::string_view t, bool& niezero)
{
    std::size_t p = 0;
    if (p < t.size() && (t[p] == '-' || t[p] == '+'))
        ++p;
    int cyfr = 0;
    niezero = false;
    auto cyfry = [&] {
        while (p < t.size() && t[p] >= '0' && t[p] <= '9') {
            niezero = niezero || t[p] != '0';
            ++cyfr;
            ++p;
        }
    };
    cyfry();
    if (p < t.size() && (t[p] == '.' || t[p] == ','))
        ++p, cyfry();
    if (cyfr == 0)
        return false;
    if (p < t.size() && (t[p] == 'e' || t[p] == 'E')) {
        ++p;
        if (p < t.size() && (t[p] == '-' || t[p] == '+'))
            ++p;
        const std::size_t od = p;
        while (p < t.size() && t[p] >= '0' && t[p] <= '9')
            ++p;
        if (p == od)
            return false;
    }
    return p == t.size();
}

bool NaBoolean(const std::string& s)
{
    std::int32_t v;
    if (NaLiczbe(s, v))
        return v != 0;
    std::string_view t(s);
    while (!t.empty() && (t.front() == ' ' || t.front() == '\t'))
        t.remove_prefix(1);
    while (!t.empty() && (t.back() == ' ' || t.back() == '\t'))
        t.remove_suffix(1);
    if (bool niezero; NaLiczbeDziesietna(t, niezero))
        return niezero;
    if (RowneBezWielkosci(t, "true"))
        return true;
    if (RowneBezWielkosci(t, "false"))
        return false;
    throw BladProgramu("'" + s + "' is not a valid boolean value");
}

std::string_view Nazwa(char* bufor, std::string_view przedrostek, long long i)
{
    std::copy(przedrostek.begin(), przedrostek.end(), bufor);
    auto r = std::to_chars(bufor + przedrostek.size(), bufor + 40, i);
    return std::string_view(bufor, static_cast<std::size_t>(r.ptr - bufor));
}

// Writes the file through `pisz`, which gets the temporary file and says
// whether all of it went there; the old file is replaced only then.
template <class Pisz>
void ZapiszPlik(const std::string& cel, Pisz&& pisz)
{
    const fs::path docelowa = Sciezka(cel);
    fs::path tymczasowa = docelowa;
    tymczasowa += ".tmp";
    bool dobrze = false;
    // The new file takes the permissions of the one it replaces, so a file
    // the user made private (or shared) stays so; a first file is private.
    fs::perms prawa = TylkoWlasciciel;
    std::error_code st;
    const fs::file_status stary = fs::status(docelowa, st);
    if (!st && fs::is_regular_file(stary))
        prawa = stary.permissions() & fs::perms::all;
    // One left behind by a crash may be open to others: never written into.
    fs::remove(tymczasowa, st);
    if (std::FILE* f = UtworzPrywatny(tymczasowa, prawa)) {
        try {
            dobrze = pisz(f);
        } catch (...) {
            std::fclose(f);
            std::error_code ec;
            fs::remove(tymczasowa, ec);
            throw;
        }
        dobrze = std::fflush(f) == 0 && dobrze;
#ifdef KALMIRO_FSYNC
        dobrze = dobrze && ::fsync(fileno(f)) == 0;
#endif
        dobrze = std::fclose(f) == 0 && dobrze;
        if (dobrze) {
            std::error_code ec;
            fs::rename(tymczasowa, docelowa, ec);
            dobrze = !ec;
        }
    }
    if (!dobrze) {
        std::error_code ec;
        fs::remove(tymczasowa, ec);
        throw BladProgramu("Unable to write to " + cel);
    }
}

// The whole file, or false when it cannot be read.
bool CzytajPlik(const std::string& sciezka, std::string& tekst)
{
    const fs::path p = Sciezka(sciezka);
    std::FILE* f = Otworz(p, false);
    if (!f)
        return false;
    tekst.clear();
    std::error_code ec;
    const auto rozmiar = fs::file_size(p, ec);
    if (!ec)
        tekst.reserve(static_cast<std::size_t>(rozmiar));
    char bufor[1 << 16];
    std::size_t n;
    while ((n = std::fread(bufor, 1, sizeof bufor, f)) > 0)
        tekst.append(bufor, n);
    const bool dobrze = !std::ferror(f);
    std::fclose(f);
    return dobrze;
}

// A copy only the owner can read; never over an existing file.
bool KopiujPrywatnie(const fs::path& zrodlo, const fs::path& cel)
{
    std::FILE* z = Otworz(zrodlo, false);
    if (!z)
        return false;
    std::FILE* c = UtworzPrywatny(cel);
    bool dobrze = c != nullptr;
    char bufor[1 << 16];
    std::size_t n;
    while (dobrze && (n = std::fread(bufor, 1, sizeof bufor, z)) > 0)
        dobrze = std::fwrite(bufor, 1, n, c) == n;
    dobrze = dobrze && !std::ferror(z);
    std::fclose(z);
    if (c) {
        dobrze = std::fclose(c) == 0 && dobrze;
        if (!dobrze) {
            std::error_code ec;
            fs::remove(cel, ec);
        }
    }
    return dobrze;
}

// Keeps a file that failed to load beside itself under a free name; the
// copy's path, or "" when no copy could be made.
std::string ZachowajKopie(const std::string& sciezka)
{
    for (int k = 0; k < 10000; ++k) {
        std::string kopia = sciezka + ".uszkodzony" + (k == 0 ? std::string() : std::to_string(k));
        std::error_code ec;
        if (fs::exists(Sciezka(kopia), ec) || ec)
            continue;
        if (KopiujPrywatnie(Sciezka(sciezka), Sciezka(kopia)))
            return kopia;
        return std::string();
    }
    return std::string();
}

// Przedrostek + K as the writer names it ("Zadanie5", "Notatka12"), the
// prefix in any case: K, or -1.
std::int32_t NumerPoPrzedrostku(std::string_view nazwa, std::string_view przedrostek)
{
    const std::size_t d = przedrostek.size();
    if (nazwa.size() <= d || !RowneBezWielkosci(nazwa.substr(0, d), przedrostek))
        return -1;
    const std::string_view liczba = nazwa.substr(d);
    if (liczba.size() > 1 && liczba[0] == '0')
        return -1;
    std::int32_t k = -1;
    const auto r = std::from_chars(liczba.data(), liczba.data() + liczba.size(), k);
    if (r.ec != std::errc() || r.ptr != liczba.data() + liczba.size() || k < 0)
        return -1;
    return k;
}

// The largest K for which the section has a key "Notatka" + K.
std::int32_t OstatniaNotatka(const CzytnikIni& ini, int sekcja)
{
    std::int32_t k = -1;
    for (std::string_view klucz : ini.Klucze(sekcja))
        k = std::max(k, NumerPoPrzedrostku(klucz, "Notatka"));
    return k;
}

} // namespace

void ZapiszDane()
{
    if (ZapisWstrzymany)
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
    PisarzIni w;
    w.Zarezerwuj(Kawalek + 4096);
    ZapiszPlik(PlikDanych, [&](std::FILE* f) {
        auto oddaj = [&w](std::FILE* f) {
            std::string& t = w.Tekst();
            const bool dobrze = std::fwrite(t.data(), 1, t.size(), f) == t.size();
            t.clear();
            return dobrze;
        };
        w.Sekcja("MAIN");
        w.Wpis("Wersja", WersjaPliku);
        w.Wpis("Ilosc", std::to_string(static_cast<long long>(ile) - 1));
        w.Wpis("Beep", Beep);
        w.Wpis("Czysc", Czysc ? "1" : "0");
        w.Wpis("Aktualizacja", Aktualizacja ? "1" : "0");
        // Our mark: the file is UTF-8 with our escapes, and its dates are in the
        // form this reference date shows, whatever the settings of the next start.
        w.Wpis(KluczWlasny, std::string(ZnacznikWlasny) + FormatujDomyslnie(WzorcowaData()));

        char nazwa[48];
        std::string czas;
        for (std::size_t k = 0, i = 0; k < ile; ++k) {
            const Zadanie& z = k == miejsceEdycji ? *ZadanieWEdycji : Zadania[i++];
            w.Sekcja(Nazwa(nazwa, "Zadanie", static_cast<long long>(k)));
            w.Wpis("Temat", z.Temat);
            czas.clear();
            DopiszDomyslnie(czas, z.Czas);
            w.Wpis("Czas", czas);
            w.Wpis("Tresc", z.Tresc);
            w.Wpis("Okresowosc", z.Okresowosc);
            w.Wpis("Pokazane", z.Pokazane ? "-1" : "0");
            if (w.Tekst().size() >= Kawalek && !oddaj(f))
                return false;
        }

        w.Sekcja("Notatki");
        w.Wpis("Ilosc", std::to_string(static_cast<long long>(Notatki.size()) - 1));
        for (std::size_t i = 0; i < Notatki.size(); ++i) {
            w.Wpis(Nazwa(nazwa, "Notatka", static_cast<long long>(i)), Notatki[i]);
            if (w.Tekst().size() >= Kawalek && !oddaj(f))
                return false;
        }
        return oddaj(f);
    });
}

namespace {

std::int32_t IloscZadan(const CzytnikIni& ini)
{
    std::string wartosc;
    std::int32_t n = -1;
    if (ini.Wartosc(ini.Sekcja("MAIN"), "Ilosc", wartosc))
        n = std::max(LiczbaLub(wartosc, -1), -1);
    return n;
}

// MAIN's settings; the number of the last task, -1 for none.
std::int32_t UstawieniaGlowne(const CzytnikIni& ini)
{
    const int sekcjaMain = ini.Sekcja("MAIN");
    std::string wartosc;
    if (ini.Wartosc(sekcjaMain, "Wersja", wartosc) && !wartosc.empty() && wartosc != WersjaPliku) {
        // Never overwrite a file of another version; the converter takes it.
        ZapisWstrzymany = true;
        if (PrzekazDoKonwertera)
            PrzekazDoKonwertera();
    }

    Beep = ini.Czytaj("MAIN", "Beep");
    auto flaga = [&](std::string_view klucz) {
        std::int32_t v;
        return !(ini.Wartosc(sekcjaMain, klucz, wartosc) && NaLiczbe(wartosc, v)) || v != 0;
    };
    Czysc = flaga("Czysc");
    Aktualizacja = flaga("Aktualizacja");
    return IloscZadan(ini);
}

// The forms the file's dates are read in: those our mark records, else the
// settings'. pewna: the file says its own form.
FormatyRegionalne FormatyPliku(const CzytnikIni& ini, bool& pewna)
{
    FormatyRegionalne f = Formaty;
    std::string znacznik;
    pewna = ini.Tryb() == TrybWartosci::Wlasne && ini.Wartosc(ini.Sekcja("MAIN"), KluczWlasny, znacznik) &&
            FormatyZWzoru(std::string_view(znacznik).substr(ZnacznikWlasny.size()), f);
    return f;
}

// The message a failed conversion gives, word for word.
template <class F>
std::string Komunikat(F f)
{
    try {
        f();
    } catch (const BladProgramu& e) {
        return e.what();
    }
    return std::string();
}

const std::string& BrakCzasu()
{
    static const std::string k = Komunikat([] { ParsujDateCzas(std::string()); });
    return k;
}

const std::string& BrakFlagi()
{
    static const std::string k = Komunikat([] { NaBoolean(std::string()); });
    return k;
}

// The tasks read whole, in file order, and what was left out: the message
// of the first (lowest) task that failed and how many did.
struct OdczytZadan {
    std::vector<Zadanie> zadania;
    std::string pierwszyBlad;
    long long pominiete = 0;
    // A date that reads in another usual form in a file that does not say
    // its own: written under other settings, so no task of it is safe to save.
    bool innaForma = false;

    void Pomin(long long ile, const std::string& blad)
    {
        if (pominiete == 0)
            pierwszyBlad = blad;
        pominiete += ile;
    }
};

// "Zadanie" + K as the writer names it, any case: K, or -1.
std::int32_t NumerZadania(std::string_view nazwa)
{
    return NumerPoPrzedrostku(nazwa, "Zadanie");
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
void WczytajNotatki(const CzytnikIni& ini, std::size_t rozmiarPliku)
{
    const int sn = ini.Sekcja("Notatki");
    std::string wartosc;
    std::int32_t m = -1;
    if (ini.Wartosc(sn, "Ilosc", wartosc))
        m = std::max(LiczbaLub(wartosc, -1), -1);
    std::vector<std::string> notatki;
    char nazwa[48];
    if (m >= static_cast<std::int32_t>(ini.IleKluczy(sn)))
        m = std::min(m, OstatniaNotatka(ini, sn));
    if (static_cast<std::size_t>(m) + 1 > rozmiarPliku / 10 + 1) {
        std::vector<std::int32_t> numery;
        for (std::string_view klucz : ini.Klucze(sn))
            if (const std::int32_t k = NumerPoPrzedrostku(klucz, "Notatka"); k >= 0 && k <= m)
                numery.push_back(k);
        std::sort(numery.begin(), numery.end());
        numery.erase(std::unique(numery.begin(), numery.end()), numery.end());
        notatki.resize(numery.size());
        for (std::size_t i = 0; i < numery.size(); ++i)
            ini.Wartosc(sn, Nazwa(nazwa, "Notatka", numery[i]), notatki[i]);
    } else {
        notatki.resize(static_cast<std::size_t>(m + 1));
        for (std::int32_t i = 0; i <= m; ++i)
            if (!ini.Wartosc(sn, Nazwa(nazwa, "Notatka", i), notatki[static_cast<std::size_t>(i)]))
                notatki[static_cast<std::size_t>(i)] = "STOP";
    }
    Notatki = std::move(notatki);
}

// The file as our own writer lays it out, UTF-8 with MAIN and our mark
// before the tasks, read in one pass: no copy of the whole text and no index
// of every key. A long list is read while the program starts, and those two
// were most of the memory it touched. Any other file goes to CzytnikIni.
class OdczytJednymPrzebiegiem {
public:
    enum Wynik { Gotowe, Inaczej, BladOdczytu };
    // dosc, when given, is asked between blocks whether to give up (Inaczej).
    Wynik Czytaj(const std::string& plik, const std::atomic<bool>* dosc = nullptr);

    // MAIN's and Notatki's lines, for CzytnikIni; the tasks by number.
    std::string main, notatki;
    bool jestMain = false, jestNotatki = false;
    std::int32_t n = -1;
    std::vector<Zadanie> zadania;
    // Once the pass is over: the tasks up to n that read whole go to o, in
    // order, and the others are counted there as left out.
    void Zakoncz(OdczytZadan& o);
    std::size_t Rozmiar() const { return rozmiar_; }

private:
    enum Klucz : unsigned char { KTemat = 1, KCzas = 2, KTresc = 4, KOkresowosc = 8, KPokazane = 16 };
    // A task's state is a byte: the keys found, and whether its section was.
    static constexpr unsigned char Jest = 0x80;
    // Failures to read a time or a flag, reported in the order the keys are
    // read once the pass is over; rare, so kept aside by task.
    struct Bledy {
        std::string czasu, flagi;
    };
    enum Gdzie { Nigdzie, WMain, WNotatkach, WZadaniu };

    bool Linia(std::string_view linia);
    bool KoniecSekcji();
    void WpisZadania(const LiniaIni& l);
    void Miejsce(std::size_t ile);

    std::vector<unsigned char> stan_;
    std::map<std::int32_t, Bledy> bledy_;
    // The forms our mark gives the file's dates.
    FormatyRegionalne formaty_;
    bool wlasny_ = false;
    // How much of the task list's memory has been taken up ahead, and where.
    const void* obszar_ = nullptr;
    std::size_t zajete_ = 0;
    Gdzie gdzie_ = Nigdzie;
    std::int32_t biezace_ = -1;
    bool poMain_ = false;
    std::size_t rozmiar_ = 0;
    std::string bufor_;
};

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
        const CzytnikIni ini("[MAIN]\n" + main);
        // Only our own files, whose dates say their form.
        formaty_ = FormatyPliku(ini, wlasny_);
        if (!wlasny_)
            return false;
        n = IloscZadan(ini);
        // A count beyond any file we write: CzytnikIni keeps its own limits.
        if (n >= (std::int32_t(1) << 20))
            return false;
        // Room for as many tasks as the file can hold, a section taking at
        // least ten bytes; a count larger than that fails to read anyway.
        const std::size_t ile = std::min(static_cast<std::size_t>(n + 1), rozmiar_ / 10 + 1);
        zadania.reserve(ile);
        stan_.reserve(ile);
    }
    return true;
}

bool OdczytJednymPrzebiegiem::Linia(std::string_view linia)
{
    // Any byte that is not UTF-8 makes it a Windows-1250 file, all of it.
    if (!PoprawnyUtf8(linia))
        return false;
    const LiniaIni l = RozbierzLinieIni(linia);
    if (l.rodzaj == LiniaIni::Sekcja) {
        if (!KoniecSekcji())
            return false;
        gdzie_ = Nigdzie;
        // Only the first section of a name is read.
        if (RowneBezWielkosci(l.nazwa, "MAIN")) {
            if (!jestMain)
                gdzie_ = WMain;
            jestMain = true;
        } else if (RowneBezWielkosci(l.nazwa, "Notatki")) {
            if (!jestNotatki)
                gdzie_ = WNotatkach;
            jestNotatki = true;
        } else if (const std::int32_t k = NumerZadania(l.nazwa); k >= 0) {
            if (!poMain_)
                return false;
            const auto kk = static_cast<std::size_t>(k);
            if (k > n)
                return true;
            if (kk >= stan_.size()) {
                // More tasks than the file has room for: CzytnikIni.
                if (kk > rozmiar_ / 10)
                    return false;
                Miejsce(kk + 1);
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
        main.append(linia).push_back('\n');
        break;
    case WNotatkach:
        notatki.append(linia).push_back('\n');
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
    static constexpr std::pair<std::string_view, Klucz> Klucze[] = {
        {"Temat", KTemat}, {"Czas", KCzas}, {"Tresc", KTresc}, {"Okresowosc", KOkresowosc}, {"Pokazane", KPokazane}};
    unsigned char& s = stan_[static_cast<std::size_t>(biezace_)];
    Zadanie& z = zadania[static_cast<std::size_t>(biezace_)];
    for (const auto& [nazwa, bit] : Klucze) {
        if (!RowneBezWielkosci(l.nazwa, nazwa))
            continue;
        // The first key of a name wins.
        if (s & bit)
            return;
        s |= bit;
        // A value that fails to read is kept to be thrown once the pass is over.
        constexpr TrybWartosci Tryb = TrybWartosci::Wlasne;
        auto przetworz = [&](auto& pole, auto parsuj, std::string Bledy::*blad) {
            OdczytajWartoscIni(l.wartosc, bufor_, Tryb);
            try {
                pole = parsuj(bufor_);
            } catch (const BladProgramu& e) {
                bledy_[biezace_].*blad = e.what();
            }
        };
        switch (bit) {
        case KTemat:
            OdczytajWartoscIni(l.wartosc, z.Temat, Tryb);
            break;
        case KCzas:
            przetworz(z.Czas, [this](const std::string& w) { return ParsujDateCzas(w, formaty_); }, &Bledy::czasu);
            break;
        case KTresc:
            OdczytajWartoscIni(l.wartosc, z.Tresc, Tryb);
            break;
        case KOkresowosc:
            OdczytajWartoscIni(l.wartosc, z.Okresowosc, Tryb);
            break;
        case KPokazane:
            przetworz(z.Pokazane, [](const std::string& w) { return NaBoolean(w); }, &Bledy::flagi);
            break;
        }
        return;
    }
}

void OdczytJednymPrzebiegiem::Zakoncz(OdczytZadan& o)
{
    const std::size_t ile = std::min(static_cast<std::size_t>(n + 1), zadania.size());
    std::size_t dobre = 0;
    for (std::size_t i = 0; i < ile; ++i) {
        const unsigned char s = stan_[i];
        const auto b = bledy_.find(static_cast<std::int32_t>(i));
        const Bledy* bl = b != bledy_.end() ? &b->second : nullptr;
        if (!(s & Jest) || !(s & KCzas))
            o.Pomin(1, BrakCzasu());
        else if (bl && !bl->czasu.empty())
            o.Pomin(1, bl->czasu);
        else if (!(s & KPokazane))
            o.Pomin(1, BrakFlagi());
        else if (bl && !bl->flagi.empty())
            o.Pomin(1, bl->flagi);
        else {
            if (dobre != i)
                zadania[dobre] = std::move(zadania[i]);
            ++dobre;
        }
    }
    zadania.erase(zadania.begin() + static_cast<std::ptrdiff_t>(dobre), zadania.end());
    // Past the last section found the tasks are missing.
    if (static_cast<long long>(n) + 1 > static_cast<long long>(ile))
        o.Pomin(static_cast<long long>(n) + 1 - static_cast<long long>(ile), BrakCzasu());
    o.zadania = std::move(zadania);
}

void OdczytJednymPrzebiegiem::Miejsce(std::size_t ile)
{
    zadania.resize(ile);
    if (!ZajmijPamiec)
        return;
    // Taken up a stretch at a time just ahead of the tasks, so a count in
    // the file larger than its tasks costs no memory.
    constexpr std::size_t Krok = std::size_t(256) << 10;
    if (zadania.data() != obszar_) {
        obszar_ = zadania.data();
        zajete_ = 0;
    }
    const std::size_t uzyte = ile * sizeof(Zadanie);
    if (uzyte <= zajete_)
        return;
    const std::size_t koniec = std::min(zadania.capacity() * sizeof(Zadanie), uzyte + Krok);
    ZajmijPamiec(reinterpret_cast<char*>(zadania.data()) + zajete_, koniec - zajete_);
    zajete_ = koniec;
}

} // namespace

// Chooses the one-pass read for files as we write them; anything else, and
// the tests' own choice, goes to CzytnikIni.
bool JednymPrzebiegiem = true;
void (*ZajmijPamiec)(void* od, std::size_t ile) = nullptr;

namespace {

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

// The tasks up to n through CzytnikIni, from the sections the file holds:
// a count far beyond them costs nothing.
OdczytZadan CzytajZadania(const CzytnikIni& ini, std::int32_t n)
{
    bool pewna = false;
    const FormatyRegionalne f = FormatyPliku(ini, pewna);
    std::vector<std::pair<std::int32_t, int>> numery;
    {
        const auto nazwy = ini.Sekcje();
        for (std::size_t s = 0; s < nazwy.size(); ++s)
            if (const std::int32_t k = NumerZadania(nazwy[s]); k >= 0 && k <= n)
                numery.emplace_back(k, static_cast<int>(s));
    }
    if (!std::is_sorted(numery.begin(), numery.end()))
        std::sort(numery.begin(), numery.end());

    OdczytZadan o;
    o.zadania.reserve(numery.size());
    long long dalej = 0;
    std::string wartosc;
    for (const auto& [k, s] : numery) {
        if (k > dalej)
            o.Pomin(k - dalej, BrakCzasu());
        dalej = static_cast<long long>(k) + 1;
        Zadanie z;
        ini.Wartosc(s, "Temat", z.Temat);
        wartosc.clear();
        ini.Wartosc(s, "Czas", wartosc);
        try {
            z.Czas = ParsujDateCzas(wartosc, f);
        } catch (const BladProgramu& e) {
            o.Pomin(1, e.what());
            o.innaForma = o.innaForma || (!pewna && DataWInnejFormie(wartosc, f));
            continue;
        }
        ini.Wartosc(s, "Tresc", z.Tresc);
        ini.Wartosc(s, "Okresowosc", z.Okresowosc);
        wartosc.clear();
        ini.Wartosc(s, "Pokazane", wartosc);
        try {
            z.Pokazane = NaBoolean(wartosc);
        } catch (const BladProgramu& e) {
            o.Pomin(1, e.what());
            continue;
        }
        o.zadania.push_back(std::move(z));
    }
    if (n >= dalej)
        o.Pomin(n - dalej + 1, BrakCzasu());
    return o;
}

// A file with content but not one section of ours is not a data file read
// as empty: the next save would replace it with nothing.
bool BezSekcji(const CzytnikIni& ini)
{
    if (!ini.MaTresc())
        return false;
    for (std::string_view nazwa : ini.Sekcje())
        if (RowneBezWielkosci(nazwa, "MAIN") || RowneBezWielkosci(nazwa, "Notatki") || NumerZadania(nazwa) >= 0)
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
            komunikat += "\n\nDaty w pliku zapisano w innym formacie niż obecne ustawienia regionalne.";
        ZglosNieodczytane(plik, komunikat, o.innaForma);
    };

    if (gotowy || (jest && JednymPrzebiegiem)) {
        OdczytJednymPrzebiegiem tutaj;
        OdczytJednymPrzebiegiem& o = gotowy ? *gotowy : tutaj;
        const auto wynik = gotowy ? OdczytJednymPrzebiegiem::Gotowe : o.Czytaj(plik);
        if (wynik == OdczytJednymPrzebiegiem::BladOdczytu)
            throw nieczytelny();
        if (wynik == OdczytJednymPrzebiegiem::Gotowe) {
            UstawieniaGlowne(CzytnikIni("[MAIN]\n" + o.main));
            OdczytZadan z;
            o.Zakoncz(z);
            NaListe(std::move(z.zadania));
            WczytajNotatki(o.jestNotatki ? CzytnikIni("[Notatki]\n" + o.notatki, TrybWartosci::Wlasne) : CzytnikIni(),
                           o.Rozmiar());
            zglos(z);
            return;
        }
    }

    CzytnikIni ini;
    std::size_t rozmiar = 0;
    if (jest) {
        std::string bajty;
        if (!CzytajPlik(plik, bajty))
            throw nieczytelny();
        rozmiar = bajty.size();
        ini = CzytnikIni(std::move(bajty));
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
    std::string powod;
    try {
        CzytajPlikDanych(plik, gotowy);
        return;
    } catch (const BladProgramu&) {
        throw;
    } catch (const std::exception& e) {
        powod = e.what();
    } catch (...) {
    }
    ZglosNieodczytane(plik, "Unable to read " + plik + (powod.empty() ? std::string() : " (" + powod + ")"), true);
}

} // namespace

void WczytajDane()
{
    Wczytaj(PlikDoOdczytu(), nullptr);
}

namespace {

// The pass the start makes on a thread of its own. The thread touches nothing
// but this; everything that sets the store, the settings or files on disk is
// done by DokonczWczytywanie on the caller's thread.
struct PrzebiegWTle {
    std::string plik;
    OdczytJednymPrzebiegiem odczyt;
    OdczytJednymPrzebiegiem::Wynik wynik = OdczytJednymPrzebiegiem::Inaczej;
    // Claimed once, by whichever comes first: the thread when its pass is
    // over, or DokonczWczytywanie when it will not wait for it.
    std::atomic<bool> rozstrzygniete{false};
    std::atomic<bool> dosc{false};
    std::atomic<bool> koniec{false};
};

struct WatekWczytywania {
    std::thread watek;
    std::shared_ptr<PrzebiegWTle> przebieg;
    bool wToku = false;

    // A pass given up on ends at its next block.
    void Zwolnij()
    {
        if (przebieg)
            przebieg->dosc = true;
        if (watek.joinable())
            watek.join();
        przebieg.reset();
    }
    ~WatekWczytywania() { Zwolnij(); }
};

// Made on first use, within main, so it is gone before anything the pass
// reads (the date formats) at the end of the program.
WatekWczytywania& Watek()
{
    static WatekWczytywania w;
    return w;
}

} // namespace

void RozpocznijWczytywanie(void (*naWatku)())
{
    WatekWczytywania& w = Watek();
    if (w.wToku)
        return;
    w.Zwolnij();
    w.wToku = true;
    if (!JednymPrzebiegiem)
        return;
    auto p = std::make_shared<PrzebiegWTle>();
    p->plik = PlikDoOdczytu();
    try {
        w.watek = std::thread([p, naWatku] {
            if (naWatku)
                naWatku();
            try {
                p->wynik = p->odczyt.Czytaj(p->plik, &p->dosc);
            } catch (...) {
                // Out of memory and the like: the caller reads it again itself.
                p->wynik = OdczytJednymPrzebiegiem::Inaczej;
            }
            p->rozstrzygniete.exchange(true);
            p->koniec = true;
        });
        w.przebieg = std::move(p);
    } catch (const std::system_error&) {
        // No thread to be had: DokonczWczytywanie reads it in place.
    }
}

bool WczytywanieWToku()
{
    return Watek().wToku;
}

bool PrzebiegWTleSkonczony()
{
    const WatekWczytywania& w = Watek();
    return !w.przebieg || w.przebieg->koniec;
}

void DokonczWczytywanie()
{
    WatekWczytywania& w = Watek();
    // A pass not over yet is left, not waited for: the thread may only get
    // time nobody else wants. The file is read here instead, as it is when
    // no read was started (a pass left before is never taken later).
    const bool wToku = std::exchange(w.wToku, false);
    if (!wToku || !w.przebieg || !w.przebieg->rozstrzygniete.exchange(true)) {
        if (w.przebieg)
            w.przebieg->dosc = true;
        WczytajDane();
        return;
    }
    // Its pass is over; what is left of the thread is only its return.
    w.watek.join();
    const std::shared_ptr<PrzebiegWTle> p = std::move(w.przebieg);
    if (p->wynik == OdczytJednymPrzebiegiem::Gotowe && p->plik == PlikDoOdczytu())
        Wczytaj(p->plik, &p->odczyt);
    else
        WczytajDane();
}

std::string PlikDanychWUzyciu()
{
    return PlikDoOdczytu();
}
