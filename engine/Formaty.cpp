// SPDX-License-Identifier: GPL-3.0-or-later
// Regional date and time forms: formatting, parsing and the adaptation of
// the locale's patterns to forms that read back what they write.
#include "Formaty.h"

#include "Blad.h"

#include <cmath>
#include <cstddef>
#include <limits>
#include <string_view>
#include <vector>

// Writes dates and times in a regional form and reads them back, with one FormatyRegionalne value
// steering both directions. DostosujFormaty builds such a value from locale patterns split by
// Rozbierz, starting from FormatyStale() so that an unusable part keeps its fixed form. The
// formatting functions take a TDateTime apart with Rozloz and append to a string, while
// ParsujDateCzas moves a Czytnik cursor over the text, throws on anything it cannot read and ends
// in Zloz. FormatyZWzoru goes the other way round, recovering order and separators from the
// reference date as text. The global here is the form used when a caller passes none.
FormatyRegionalne Formaty = FormatyStale();

FormatyRegionalne FormatyStale()
{
    FormatyRegionalne f;
    f.kolejnosc = FormatyRegionalne::Kolejnosc::DMR;
    f.separatorDaty = "-";
    f.dzienDwucyfrowy = true;
    f.miesiacDwucyfrowy = true;
    f.separatorCzasu = ":";
    f.godzinaDwucyfrowa = true;
    f.nazwyMiesiecy = {"stycznia", "lutego",   "marca",    "kwietnia",     "maja",      "czerwca",
                       "lipca",    "sierpnia", "września", "października", "listopada", "grudnia"};
    return f;
}

namespace {

// One piece of a Qt date/time pattern: a run of one letter, or literal text.
struct Kawalek {
    char litera = 0;  // 0 for literal text
    int ile = 0;
    std::string tekst;  // the literal, or the letters as written
};

bool Litera(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Turns "dd.MM.yyyy" into five pieces: d twice, ".", M twice, ".", y four times. Letters of
// different kinds never share a piece, and neighbouring literals always do.
std::vector<Kawalek> Rozbierz(const std::string& wzor)
{
    std::vector<Kawalek> wynik;
    // Joining a literal to the one before it lets a quoted part and bare punctuation count as one
    // text between fields.
    auto dopiszLiteral = [&](std::string_view s) {
        if (wynik.empty() || wynik.back().litera != 0)
            wynik.push_back(Kawalek{});
        wynik.back().tekst += s;
    };
    std::size_t i = 0;
    while (i < wzor.size()) {
        char c = wzor[i];
        if (c == '\'') {
            // Quoted literal; '' is a quote character.
            std::size_t j = i + 1;
            std::string lit;
            while (j < wzor.size()) {
                if (wzor[j] == '\'') {
                    // Inside quotes a doubled quote stands for one and does not close the literal:
                    // 'o''clock' gives o'clock.
                    if (j + 1 < wzor.size() && wzor[j + 1] == '\'') {
                        lit += '\'';
                        j += 2;
                        continue;
                    }
                    break;
                }
                lit += wzor[j++];
            }
            // Closing right after the opening quote means the pair stood alone, so it is a quote
            // character and not an empty literal.
            if (j == i + 1 && j < wzor.size())
                lit = "'";
            dopiszLiteral(lit);
            // An unclosed quote takes the rest of the pattern as literal text; the index then
            // stays at the end and the loop stops.
            i = j < wzor.size() ? j + 1 : j;
        } else if (Litera(c)) {
            std::size_t j = i;
            while (j < wzor.size() && wzor[j] == c)
                ++j;
            Kawalek k;
            k.litera = c;
            k.ile = static_cast<int>(j - i);
            k.tekst = wzor.substr(i, j - i);
            wynik.push_back(k);
            i = j;
        } else {
            dopiszLiteral(std::string_view(&wzor[i], 1));
            ++i;
        }
    }
    return wynik;
}

// A separator must be something a reader can find again between numbers.
// Bytes above ASCII are taken as letters: we cannot tell a foreign letter
// from punctuation without the locale's tables.
bool SeparatorUzyteczny(const std::string& s)
{
    // Without a separator the numbers would run together: 1112009 could be 1 November or 11
    // January.
    if (s.empty())
        return false;
    for (unsigned char c : s) {
        if (c >= 0x80 || Litera(static_cast<char>(c)) || (c >= '0' && c <= '9'))
            return false;
    }
    return true;
}

bool PoleDaty(const Kawalek& k)
{
    // Longer runs of d are weekday names in Qt's notation. Outside the three fields they are
    // ignored, as in "dddd, d.MM.yyyy"; between two fields their letters make the separator
    // unusable.
    return k.litera == 'y' || k.litera == 'M' || (k.litera == 'd' && k.ile <= 2);
}

// Fills the date part from a short date pattern; false when it cannot be used.
bool UstawDate(const std::string& wzor, FormatyRegionalne& f)
{
    auto kawalki = Rozbierz(wzor);
    std::vector<std::size_t> pola;
    for (std::size_t i = 0; i < kawalki.size(); ++i)
        if (PoleDaty(kawalki[i]))
            pola.push_back(i);
    if (pola.size() != 3)
        return false;

    int ileD = 0, ileM = 0, ileY = 0;
    for (auto i : pola) {
        const auto& k = kawalki[i];
        if (k.litera == 'd')
            ileD = k.ile;
        else if (k.litera == 'M')
            ileM = k.ile;
        else
            ileY = k.ile;
    }
    if (ileD == 0 || ileM == 0 || ileY == 0)
        return false;
    if (ileM > 2)  // month written as a name
        return false;

    // The text between two fields, letters outside fields included.
    auto miedzy = [&](std::size_t a, std::size_t b) {
        std::string s;
        for (std::size_t i = a + 1; i < b; ++i)
            s += kawalki[i].tekst;
        return s;
    };
    std::string sep1 = miedzy(pola[0], pola[1]);
    std::string sep2 = miedzy(pola[1], pola[2]);
    if (!SeparatorUzyteczny(sep1) || sep1 != sep2)
        return false;

    char a = kawalki[pola[0]].litera, b = kawalki[pola[1]].litera, c = kawalki[pola[2]].litera;
    using K = FormatyRegionalne::Kolejnosc;
    if (a == 'd' && b == 'M' && c == 'y')
        f.kolejnosc = K::DMR;
    else if (a == 'M' && b == 'd' && c == 'y')
        f.kolejnosc = K::MDR;
    else if (a == 'y' && b == 'M' && c == 'd')
        f.kolejnosc = K::RMD;
    else
        return false;
    f.separatorDaty = sep1;
    f.dzienDwucyfrowy = ileD >= 2;
    f.miesiacDwucyfrowy = ileM >= 2;
    return true;
}

// Takes the hour's width and the text up to the minutes from the first hour run: "H.mm.ss" gives
// one digit and ".". A pattern without hours keeps the ":" and two digits set at the start.
void UstawCzas(const std::string& wzor, FormatyRegionalne& f)
{
    auto kawalki = Rozbierz(wzor);
    f.separatorCzasu = ":";
    f.godzinaDwucyfrowa = true;
    for (std::size_t i = 0; i < kawalki.size(); ++i) {
        const auto& k = kawalki[i];
        // h and H are treated alike because the time is written on a 24-hour clock whatever the
        // pattern says.
        if (k.litera != 'h' && k.litera != 'H')
            continue;
        f.godzinaDwucyfrowa = k.ile >= 2;
        std::string sep;
        std::size_t j = i + 1;
        while (j < kawalki.size() && kawalki[j].litera != 'm')
            sep += kawalki[j++].tekst;
        // Letters on the way to the minutes are part of sep, so "H 'h' mm" yields " h ", which is
        // refused, and ":" stays while the hour's width is still taken.
        if (j < kawalki.size() && SeparatorUzyteczny(sep))
            f.separatorCzasu = sep;
        break;
    }
}

// Collects the digits from the last to the first in buf, then copies them backwards. cyfr is a
// minimum: 5 with 2 gives "05", while 2009 with 2 stays "2009". A negative value is written as 0.
void DopiszLiczbe(std::string& s, int v, int cyfr)
{
    char buf[16];
    int n = 0;
    unsigned u = v < 0 ? 0u : static_cast<unsigned>(v);
    do {
        buf[n++] = static_cast<char>('0' + u % 10);
        u /= 10;
    } while (u != 0);
    for (int i = n; i < cyfr; ++i)
        s += '0';
    while (n > 0)
        s += buf[--n];
}

void DopiszDate(std::string& s, const CzesciDaty& c, const FormatyRegionalne& f)
{
    using K = FormatyRegionalne::Kolejnosc;
    struct Pole {
        int wartosc;
        int cyfr;
    };
    const Pole dzien{c.dzien, f.dzienDwucyfrowy ? 2 : 1};
    const Pole miesiac{c.miesiac, f.miesiacDwucyfrowy ? 2 : 1};
    const Pole rok{c.rok, 4};
    const Pole pola[3] = {f.kolejnosc == K::DMR   ? dzien
                          : f.kolejnosc == K::MDR ? miesiac
                                                  : rok,
                          f.kolejnosc == K::MDR ? dzien : miesiac, f.kolejnosc == K::RMD ? dzien : rok};
    for (int i = 0; i < 3; ++i) {
        if (i > 0)
            s += f.separatorDaty;
        DopiszLiczbe(s, pola[i].wartosc, pola[i].cyfr);
    }
}

void DopiszCzas(std::string& s, const CzesciDaty& c, const FormatyRegionalne& f)
{
    DopiszLiczbe(s, c.godzina, f.godzinaDwucyfrowa ? 2 : 1);
    s += f.separatorCzasu;
    DopiszLiczbe(s, c.minuta, 2);
    s += f.separatorCzasu;
    DopiszLiczbe(s, c.sekunda, 2);
}

// Sequential reader of a date-time text.
struct Czytnik {
    // Both pointers lead into the caller's text, which must outlive the reader. p never passes e,
    // and ParsujDateCzas may pull e back to cut the end off.
    const char* p;
    const char* e;

    bool Koniec() const { return p == e; }
    static bool Odstep(char c) { return c == ' ' || c == '\t'; }
    bool Cyfra() const { return p != e && *p >= '0' && *p <= '9'; }
    int Odstepy()
    {
        int n = 0;
        while (p != e && Odstep(*p)) {
            ++p;
            ++n;
        }
        return n;
    }
    // Digits at the cursor: their count (0 when none) and value.
    int Liczba(int& wartosc)
    {
        int n = 0;
        wartosc = 0;
        while (Cyfra()) {
            // Nine digits fit an int. Further ones are consumed and counted but not added, so a
            // long run cannot overflow and the caller refuses it by its count.
            if (n < 9)
                wartosc = wartosc * 10 + (*p - '0');
            ++p;
            ++n;
        }
        return n;
    }
    // Looks ahead without moving the cursor, so that the form of the date can be chosen before
    // anything is read.
    int IleCyfr() const
    {
        const char* q = p;
        while (q != e && *q >= '0' && *q <= '9')
            ++q;
        return static_cast<int>(q - p);
    }
    bool Tekst(std::string_view s)
    {
        // The length is compared first, so the view never reaches past e. On a mismatch the cursor
        // stays put, and the caller can try another text.
        if (static_cast<std::size_t>(e - p) < s.size() || std::string_view(p, s.size()) != s)
            return false;
        p += s.size();
        return true;
    }
};

// Two-digit years fall in the hundred years around the current one.
int RokZDwochCyfr(int rok)
{
    const int biezacy = Rozloz(Teraz()).rok;
    const int poczatek = biezacy - 50;
    // Puts the year in the century of the window's start, then moves it up if it falls before that
    // start. With 2030 as the current year the window is 1980 to 2079: 85 gives 1985, and 12 gives
    // 1912, then 2012.
    int r = rok + poczatek / 100 * 100;
    if (r < poczatek)
        r += 100;
    return r;
}

// The default date-time form read as ParsujDateCzas reads it; false where it would throw.
bool CzytajDateCzas(std::string_view tekst, const FormatyRegionalne& f, TDateTime& wynik)
{
    Czytnik r{tekst.data(), tekst.data() + tekst.size()};
    r.Odstepy();
    while (r.e != r.p && Czytnik::Odstep(r.e[-1]))
        --r.e;

    using K = FormatyRegionalne::Kolejnosc;
    int rok = 0, miesiac = 0, dzien = 0, cyfrRoku = 0;
    std::string_view sep = f.separatorDaty;

    if (r.IleCyfr() == 4) {
        // Year first: the settings' form, or yyyy-MM-dd with any of the
        // separators locales give it (". " before ".", which it starts with).
        cyfrRoku = r.Liczba(rok);
        sep = {};
        for (std::string_view s : {std::string_view(f.separatorDaty), std::string_view("-"), std::string_view(". "),
                                   std::string_view("."), std::string_view("/")}) {
            if (r.Tekst(s)) {
                sep = s;
                break;
            }
        }
        if (sep.empty())
            return false;
        int n = r.Liczba(miesiac);
        if (n < 1 || n > 2 || !r.Tekst(sep))
            return false;
        n = r.Liczba(dzien);
        if (n < 1 || n > 2)
            return false;
    } else {
        int* pola[3];
        switch (f.kolejnosc) {
        case K::DMR:
            pola[0] = &dzien;
            pola[1] = &miesiac;
            pola[2] = &rok;
            break;
        case K::MDR:
            pola[0] = &miesiac;
            pola[1] = &dzien;
            pola[2] = &rok;
            break;
        default:
            pola[0] = &rok;
            pola[1] = &miesiac;
            pola[2] = &dzien;
            break;
        }
        // Order and separator are the settings' alone: a text in another
        // form was written under other settings, and guessing its order
        // from its separator would read 5.03 as 3 May.
        for (int i = 0; i < 3; ++i) {
            if (i > 0 && !r.Tekst(sep))
                return false;
            const int n = r.Liczba(*pola[i]);
            const int max = pola[i] == &rok ? 4 : 2;
            if (n < 1 || n > max)
                return false;
            if (pola[i] == &rok)
                cyfrRoku = n;
        }
    }
    // Some locales end a date with its dot ("2009. 12. 31.", "31.12.2009.").
    if (sep.find('.') != std::string_view::npos)
        r.Tekst(".");
    if (cyfrRoku <= 2)
        rok = RokZDwochCyfr(rok);
    if (rok < 1 || rok > 9999 || !PoprawnaData(rok, miesiac, dzien))
        return false;

    CzesciDaty c;
    c.rok = rok;
    c.miesiac = miesiac;
    c.dzien = dzien;

    if (!r.Koniec()) {
        if (r.Odstepy() == 0)
            return false;
        // Colons, or dots as some locales write the time (8.15.00): the
        // time's fields are told apart by place alone.
        const auto separator = [&] { return r.Tekst(f.separatorCzasu) || r.Tekst(":") || r.Tekst("."); };
        int n = r.Liczba(c.godzina);
        if (n < 1 || n > 2 || !separator())
            return false;
        n = r.Liczba(c.minuta);
        if (n < 1 || n > 2)
            return false;
        if (separator()) {
            n = r.Liczba(c.sekunda);
            if (n < 1 || n > 2)
                return false;
            if (r.p != r.e && (*r.p == '.' || *r.p == ',')) {
                ++r.p;
                int ms = 0;
                n = r.Liczba(ms);
                if (n < 1 || n > 3)
                    return false;
                for (int i = n; i < 3; ++i)
                    ms *= 10;
                c.ms = ms;
            }
        }
        if (r.Odstepy() > 0 || r.p != r.e) {
            // An AM/PM suffix, as a 12-hour clock writes it.
            auto wielka = [](char ch) { return static_cast<char>(ch >= 'a' && ch <= 'z' ? ch - 32 : ch); };
            if (r.e - r.p != 2 || wielka(r.p[1]) != 'M' || (wielka(r.p[0]) != 'A' && wielka(r.p[0]) != 'P'))
                return false;
            const bool po = wielka(r.p[0]) == 'P';
            r.p = r.e;
            if (c.godzina > 12)
                return false;
            if (c.godzina == 12)
                c.godzina = 0;
            if (po)
                c.godzina += 12;
        }
        if (c.godzina > 23 || c.minuta > 59 || c.sekunda > 59)
            return false;
    }
    wynik = Zloz(c);
    return true;
}

}  // namespace

FormatyRegionalne DostosujFormaty(const std::string& krotkaData, const std::string& dlugiCzas,
                                  const std::array<std::string, 12>& nazwyMiesiecy)
{
    // UstawDate leaves the fixed date part in place when the pattern is unusable.
    FormatyRegionalne f = FormatyStale();
    UstawDate(krotkaData, f);
    UstawCzas(dlugiCzas, f);
    // The names are taken all or none, so one empty name keeps the whole Polish set and two
    // languages never mix.
    bool pelne = true;
    for (const auto& n : nazwyMiesiecy)
        pelne = pelne && !n.empty();
    if (pelne)
        f.nazwyMiesiecy = nazwyMiesiecy;
    return f;
}

std::string FormatujDomyslnie(TDateTime a, const FormatyRegionalne& f)
{
    std::string s;
    // "31-12-2009 23:58:59" has 19 characters, so the usual text fits without growing; longer
    // separators still work.
    s.reserve(24);
    DopiszDomyslnie(s, a, f);
    return s;
}

void DopiszDomyslnie(std::string& s, TDateTime a, const FormatyRegionalne& f)
{
    const CzesciDaty c = Rozloz(a);
    DopiszDate(s, c, f);
    // Milliseconds are not looked at: half a second past midnight is written as a bare date.
    if (c.godzina != 0 || c.minuta != 0 || c.sekunda != 0) {
        s += ' ';
        DopiszCzas(s, c, f);
    }
}

std::string FormatujKrotkaDate(TDateTime a, const FormatyRegionalne& f)
{
    std::string s;
    DopiszDate(s, Rozloz(a), f);
    return s;
}

std::string FormatujDlugiCzas(TDateTime a, const FormatyRegionalne& f)
{
    std::string s;
    DopiszCzas(s, Rozloz(a), f);
    return s;
}

std::string FormatujGodzinyMinuty(TDateTime a, const FormatyRegionalne& f)
{
    const CzesciDaty c = Rozloz(a);
    std::string s;
    // Two digits whatever godzinaDwucyfrowa says, unlike in DopiszCzas.
    DopiszLiczbe(s, c.godzina, 2);
    s += f.separatorCzasu;
    DopiszLiczbe(s, c.minuta, 2);
    return s;
}

std::string FormatujDlugaDate(TDateTime a, const FormatyRegionalne& f)
{
    const CzesciDaty c = Rozloz(a);
    std::string s;
    DopiszLiczbe(s, c.dzien, 2);
    s += ' ';
    // Guards the array index, as month 12 is element 11. A month out of range leaves its place
    // empty between the two blanks.
    if (c.miesiac >= 1 && c.miesiac <= 12)
        s += f.nazwyMiesiecy[static_cast<std::size_t>(c.miesiac - 1)];
    s += ' ';
    DopiszLiczbe(s, c.rok, 4);
    return s;
}

std::string FormatujSekundy(TDateTime a)
{
    std::string s;
    DopiszLiczbe(s, Rozloz(a).sekunda, 2);
    return s;
}

TDateTime ParsujDateCzas(const std::string& tekst, const FormatyRegionalne& f)
{
    TDateTime wynik = 0;
    if (!CzytajDateCzas(tekst, f, wynik))
        throw BladProgramu("'" + tekst + "' is not a valid date and time");
    return wynik;
}

FormaDat FormaZDat(const std::vector<std::string>& teksty, FormatyRegionalne& f)
{
    // What every text reads as in one form (NaN where it does not read);
    // the number of texts that do not.
    auto czytaj = [&teksty](const FormatyRegionalne& g, std::vector<double>& w) {
        w.assign(teksty.size(), std::numeric_limits<double>::quiet_NaN());
        std::size_t zle = 0;
        for (std::size_t i = 0; i < teksty.size(); ++i)
            if (!CzytajDateCzas(teksty[i], g, w[i]))
                ++zle;
        return zle;
    };
    std::vector<std::vector<double>> wartosci(1);
    if (czytaj(f, wartosci[0]) == 0)
        return FormaDat::Ustawien;

    // Every order with every separator locales write between the date's
    // numbers; the time reads in any of them.
    using K = FormatyRegionalne::Kolejnosc;
    std::vector<FormatyRegionalne> formy{f};
    for (K k : {K::DMR, K::MDR, K::RMD}) {
        for (const char* sep : {".", "-", "/", ". "}) {
            if (k == f.kolejnosc && f.separatorDaty == sep)
                continue;
            FormatyRegionalne g = f;
            g.kolejnosc = k;
            g.separatorDaty = sep;
            formy.push_back(g);
            wartosci.emplace_back();
            czytaj(g, wartosci.back());
        }
    }
    // A text that reads in no form is damaged, not written in another one.
    std::vector<bool> czytelny(teksty.size(), false);
    for (const auto& w : wartosci)
        for (std::size_t i = 0; i < w.size(); ++i)
            czytelny[i] = czytelny[i] || !std::isnan(w[i]);
    auto pasuje = [&](const std::vector<double>& w) {
        for (std::size_t i = 0; i < w.size(); ++i)
            if (czytelny[i] && std::isnan(w[i]))
                return false;
        return true;
    };
    if (pasuje(wartosci[0]))
        return FormaDat::Ustawien;
    std::size_t wybrana = 0;
    for (std::size_t k = 1; k < formy.size(); ++k) {
        if (!pasuje(wartosci[k]))
            continue;
        if (wybrana == 0) {
            wybrana = k;
        } else {
            // Two forms that read some date as two different days: nothing
            // in the file tells which one it was written in.
            for (std::size_t i = 0; i < teksty.size(); ++i)
                if (czytelny[i] && wartosci[k][i] != wartosci[wybrana][i])
                    return FormaDat::Niepewna;
        }
    }
    if (wybrana == 0)
        return FormaDat::Niepewna;
    f = formy[wybrana];
    return FormaDat::Inna;
}

bool FormatyZWzoru(std::string_view wzor, FormatyRegionalne& f)
{
    // Six runs of digits: the date's three in the form's order, a blank,
    // then hours, minutes and seconds.
    std::string_view liczby[6], miedzy[6];
    std::size_t p = 0;
    for (int i = 0; i < 6; ++i) {
        const std::size_t od = p;
        while (p < wzor.size() && (wzor[p] < '0' || wzor[p] > '9'))
            ++p;
        miedzy[i] = wzor.substr(od, p - od);
        const std::size_t cyfry = p;
        while (p < wzor.size() && wzor[p] >= '0' && wzor[p] <= '9')
            ++p;
        if (p == cyfry)
            return false;
        liczby[i] = wzor.substr(cyfry, p - cyfry);
    }
    if (p != wzor.size() || !miedzy[0].empty() || miedzy[1].empty() || miedzy[1] != miedzy[2] || miedzy[3] != " " ||
        miedzy[4].empty() || miedzy[4] != miedzy[5])
        return false;
    const CzesciDaty c = Rozloz(WzorcowaData());
    auto jest = [](std::string_view t, int v, int cyfr) {
        return t.size() <= 4 && static_cast<int>(t.size()) >= cyfr && std::stoi(std::string(t)) == v;
    };
    if (!jest(liczby[3], c.godzina, 1) || !jest(liczby[4], c.minuta, 2) || !jest(liczby[5], c.sekunda, 2))
        return false;
    using K = FormatyRegionalne::Kolejnosc;
    FormatyRegionalne w = f;
    if (jest(liczby[0], c.dzien, 1) && jest(liczby[1], c.miesiac, 1) && jest(liczby[2], c.rok, 4))
        w.kolejnosc = K::DMR;
    else if (jest(liczby[0], c.miesiac, 1) && jest(liczby[1], c.dzien, 1) && jest(liczby[2], c.rok, 4))
        w.kolejnosc = K::MDR;
    else if (jest(liczby[0], c.rok, 4) && jest(liczby[1], c.miesiac, 1) && jest(liczby[2], c.dzien, 1))
        w.kolejnosc = K::RMD;
    else
        return false;
    w.separatorDaty = std::string(miedzy[1]);
    w.separatorCzasu = std::string(miedzy[4]);
    f = w;
    return true;
}

TDateTime WzorcowaData()
{
    CzesciDaty c;
    c.rok = 2009;
    c.miesiac = 12;
    c.dzien = 31;
    c.godzina = 23;
    c.minuta = 58;
    c.sekunda = 59;
    return Zloz(c);
}
