// SPDX-License-Identifier: GPL-3.0-or-later
// The calendar synchronisation's logic: recurrences, items as tasks, the merge of both sides.
#include "Scalanie.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <deque>
#include <random>
#include <unordered_map>

namespace {

int Liczba(const std::string& cyfry)
{
    long long v = 0;
    for (char c : cyfry) {
        v = v * 10 + (c - '0');
        if (v > 999999999)
            return 999999999;
    }
    return static_cast<int>(v);
}

std::string Jedna(std::string s)
{
    for (char& c : s)
        if (c == '\r' || c == '\n')
            c = ' ';
    return s;
}

}  // namespace

Powtarzanie PowtarzanieReguly(const std::string& regula, TDateTime czas)
{
    Powtarzanie p;
    if (regula.empty() || !RegulaPoprawna(regula))
        return p;
    const CzesciReguly r = RozbierzRegule(regula);
    switch (r.rodzaj) {
    case 'D':
        p.czestosc = Powtarzanie::Dziennie;
        p.co = Liczba(r.ilosc);
        break;
    case 'E': {
        p.czestosc = Powtarzanie::Tygodniowo;
        std::string dni = r.ilosc;
        std::sort(dni.begin(), dni.end());
        dni.erase(std::unique(dni.begin(), dni.end()), dni.end());
        p.dni = dni;
        break;
    }
    case 'M': {
        p.czestosc = Powtarzanie::Miesiecznie;
        p.co = Liczba(r.ilosc);
        const int dzien = Rozloz(czas).dzien;
        if (dzien > 28) {
            for (int d = 28; d <= dzien; ++d)
                p.dniMiesiaca.push_back(d);
            p.pozycje = {-1};
        }
        break;
    }
    }
    return p;
}

bool PowtarzanieDokladne(const std::string& regula, TDateTime czas)
{
    if (regula.empty() || !RegulaPoprawna(regula))
        return false;
    // The cut day carries on in the rule, where an RRULE goes back to the
    // 29th-31st wherever the month has one.
    return RozbierzRegule(regula).rodzaj != 'M' || Rozloz(czas).dzien <= 28;
}

std::string RegulaPowtarzania(const Powtarzanie& p, TDateTime czas, const std::string& wlasna)
{
    const bool wlasnaDobra = !wlasna.empty() && RegulaPoprawna(wlasna);
    if (wlasnaDobra && PowtarzanieReguly(wlasna, czas) == p)
        return wlasna;
    CzesciReguly r;
    r.licznik = wlasnaDobra ? PodajLicznik(wlasna) : 0;
    const int co = std::max(1, p.co);
    switch (p.czestosc) {
    case Powtarzanie::Dziennie:
        if (!p.dni.empty() && co == 1) {
            r.rodzaj = 'E';
            r.ilosc = p.dni;
        } else {
            r.rodzaj = 'D';
            r.ilosc = std::to_string(co);
        }
        break;
    case Powtarzanie::Tygodniowo:
        // Every week on some days; an interval of weeks only where one day
        // (or none) is chosen, as every 7n days.
        if (!p.dni.empty() && (co == 1 || p.dni.size() > 1)) {
            r.rodzaj = 'E';
            r.ilosc = p.dni;
        } else {
            r.rodzaj = 'D';
            r.ilosc = std::to_string(std::min(co, 99999999) * 7);
        }
        break;
    case Powtarzanie::Miesiecznie:
        r.rodzaj = 'M';
        r.ilosc = std::to_string(co);
        break;
    case Powtarzanie::Rocznie:
        r.rodzaj = 'M';
        r.ilosc = std::to_string(std::min(co, 9999) * 12);
        break;
    case Powtarzanie::Brak:
    case Powtarzanie::Inna:
        return {};
    }
    return ZlozRegule(r);
}

std::optional<Zadanie> ZadanieElementu(const ElementKalendarza& e, TDateTime teraz, bool wydarzenia)
{
    if (!e.maTermin)
        return std::nullopt;
    if (e.rodzaj != ElementKalendarza::Todo && !(wydarzenia && e.rodzaj == ElementKalendarza::Wydarzenie))
        return std::nullopt;
    if (!PoprawnaData(e.termin.rok, e.termin.miesiac, e.termin.dzien))
        return std::nullopt;
    Zadanie z;
    z.Uid = e.uid;
    z.Temat = Jedna(e.temat);
    if (z.Temat.find_first_not_of(' ') == std::string::npos)
        z.Temat = "(bez tematu)";
    z.Tresc = e.tresc;
    CzesciDaty c = e.termin;
    c.ms = 0;
    z.Czas = Zloz(c);
    z.Okresowosc = RegulaPowtarzania(e.powtarzanie, z.Czas, e.regulaWlasna);
    z.Pokazane = e.pokazane;
    if (!z.Okresowosc.empty()) {
        // A recurring task here is never reminded: it moves on.
        z.Pokazane = false;
        if (z.Okresowosc != e.regulaWlasna && PorownajMs(z.Czas, teraz) < 0)
            PrzesunZaProg(z.Okresowosc, z.Czas, teraz);
    }
    return z;
}

ElementKalendarza ElementZadania(const Zadanie& z, const ElementKalendarza* dotychczas)
{
    ElementKalendarza e;
    e.rodzaj = ElementKalendarza::Todo;
    e.uid = z.Uid;
    e.temat = z.Temat;
    e.tresc = z.Tresc;
    e.maTermin = true;
    e.termin = Rozloz(z.Czas);
    e.termin.ms = 0;
    e.pokazane = z.Pokazane;
    e.powtarzanie = PowtarzanieReguly(z.Okresowosc, z.Czas);
    if (!z.Okresowosc.empty()) {
        e.regulaWlasna = z.Okresowosc;
        if (dotychczas && dotychczas->maTermin) {
            const std::string tam =
                RegulaPowtarzania(dotychczas->powtarzanie, Zloz(dotychczas->termin), dotychczas->regulaWlasna);
            const auto bezLicznika = [](const std::string& r) { return r.substr(0, r.find('P')); };
            if (!tam.empty() && bezLicznika(tam) == bezLicznika(z.Okresowosc))
                e.powtarzanie = dotychczas->powtarzanie;
        }
    }
    return e;
}

std::string TekstNotatki(const ElementKalendarza& e)
{
    std::string t = e.temat;
    if (t.find_first_not_of(" \r\n\t") == std::string::npos)
        t = e.tresc.substr(0, e.tresc.find('\n'));
    return Jedna(t);
}

bool TaSamaWersja(const Zadanie& a, const Zadanie& b)
{
    return a.Temat == b.Temat && a.Tresc == b.Tresc && a.Okresowosc == b.Okresowosc && a.Pokazane == b.Pokazane &&
           std::fabs(a.Czas - b.Czas) * 86400.0 < 0.5;
}

std::string NowyUid()
{
    static std::mt19937_64 los = [] {
        std::random_device rd;
        std::seed_seq s{rd(), rd(), rd(), rd(), rd(), rd(), rd(), rd()};
        return std::mt19937_64(s);
    }();
    const std::uint64_t a = los(), b = los();
    char t[40];
    std::snprintf(t, sizeof t, "%08x-%04x-4%03x-%04x-%012llx", static_cast<unsigned>(a >> 32),
                  static_cast<unsigned>((a >> 16) & 0xffff), static_cast<unsigned>(a & 0xfff),
                  static_cast<unsigned>(0x8000 | ((b >> 48) & 0x3fff)),
                  static_cast<unsigned long long>(b & 0xffffffffffffULL));
    return t;
}

bool ZnaczZmianyTutaj(StanSynchronizacji& stan, const std::vector<Zadanie>& tutaj, const Zadanie* wEdycji,
                      TDateTime teraz)
{
    bool znaczone = false;
    auto znacz = [&](const Zadanie& z) {
        if (z.Uid.empty())
            return;
        const auto w = stan.zadania.find(z.Uid);
        if (w == stan.zadania.end() || w->second.zmianaTutaj != 0 || TaSamaWersja(w->second.zadanie, z))
            return;
        w->second.zmianaTutaj = teraz;
        znaczone = true;
    };
    for (const Zadanie& z : tutaj)
        znacz(z);
    if (wEdycji)
        znacz(*wEdycji);
    return znaczone;
}

namespace {

// The three parts of a task that change together.
enum Czesc { CzTemat = 1, CzTresc = 2, CzTermin = 4 };

bool RownaCzesc(const Zadanie& a, const Zadanie& b, Czesc c)
{
    switch (c) {
    case CzTemat:
        return a.Temat == b.Temat;
    case CzTresc:
        return a.Tresc == b.Tresc;
    case CzTermin:
        return a.Okresowosc == b.Okresowosc && a.Pokazane == b.Pokazane && std::fabs(a.Czas - b.Czas) * 86400.0 < 0.5;
    }
    return true;
}

void WezCzesc(Zadanie& cel, const Zadanie& z, Czesc c)
{
    switch (c) {
    case CzTemat:
        cel.Temat = z.Temat;
        break;
    case CzTresc:
        cel.Tresc = z.Tresc;
        break;
    case CzTermin:
        cel.Czas = z.Czas;
        cel.Okresowosc = z.Okresowosc;
        cel.Pokazane = z.Pokazane;
        break;
    }
}

// The rule without its counter.
std::string BezLicznika(const std::string& regula)
{
    return regula.substr(0, regula.find('P'));
}

// Both sides moved one series on by their reminders: the later occurrence
// is where it stands, whichever side got there.
bool TaSamaSeria(const Zadanie& baza, const Zadanie& a, const Zadanie& b)
{
    return !a.Okresowosc.empty() && BezLicznika(a.Okresowosc) == BezLicznika(b.Okresowosc) &&
           BezLicznika(a.Okresowosc) == BezLicznika(baza.Okresowosc) && PorownajMs(a.Czas, baza.Czas) >= 0 &&
           PorownajMs(b.Czas, baza.Czas) >= 0;
}

struct Scalone {
    Zadanie wynik;
    std::optional<Zadanie> kopia;  // the losing side, kept as a second task
};

// A task changed on both sides since `baza` (or added on both without one):
// each part changed on one side only takes that side's value; a part both
// changed differently goes to the later change, and the other side's whole
// version stays as a second task, its subject marked.
Scalone ScalObie(const Zadanie* baza, const Zadanie& tutaj, const Zadanie& tam, TDateTime zmianaTutaj,
                 TDateTime zmianaTam)
{
    Scalone s{tutaj, std::nullopt};
    int sporne = 0;
    for (Czesc c : {CzTemat, CzTresc, CzTermin}) {
        const bool zmTutaj = !baza || !RownaCzesc(*baza, tutaj, c);
        const bool zmTam = !baza || !RownaCzesc(*baza, tam, c);
        if (RownaCzesc(tutaj, tam, c) || !zmTam)
            continue;
        if (!zmTutaj) {
            WezCzesc(s.wynik, tam, c);
            continue;
        }
        if (c == CzTermin && baza && TaSamaSeria(*baza, tutaj, tam)) {
            if (PorownajMs(tam.Czas, tutaj.Czas) > 0)
                WezCzesc(s.wynik, tam, c);
            continue;
        }
        sporne |= c;
    }
    if (!sporne)
        return s;
    const bool wygrywaTam = zmianaTam > zmianaTutaj;
    const Zadanie& przegrany = wygrywaTam ? tutaj : tam;
    for (Czesc c : {CzTemat, CzTresc, CzTermin})
        if (sporne & c)
            WezCzesc(s.wynik, wygrywaTam ? tam : tutaj, c);
    Zadanie kopia = przegrany;
    kopia.Uid = NowyUid();
    kopia.Temat += ZnakKonfliktu;
    s.kopia = std::move(kopia);
    return s;
}

// The tasks here by UID, as the pass leaves them: the list's own where they
// stay as they are, copies where the pass changes them.
class Lokalne {
public:
    void Wskaz(const Zadanie& z) { po_[z.Uid] = &z; }
    void Dodaj(const Zadanie& z)
    {
        wlasne_.push_back(z);
        const Zadanie& w = wlasne_.back();
        if (const auto it = po_.find(w.Uid); it != po_.end())
            it->second = &w;
        else
            po_.emplace(w.Uid, &w);
    }
    void Usun(std::string_view uid) { po_.erase(uid); }
    const Zadanie* Znajdz(std::string_view uid) const
    {
        const auto it = po_.find(uid);
        return it == po_.end() ? nullptr : it->second;
    }
    bool Jest(std::string_view uid) const { return po_.count(uid) > 0; }
    const std::unordered_map<std::string_view, const Zadanie*>& Wszystkie() const { return po_; }

private:
    // The keys are views of the tasks' own UIDs, which outlive the pass.
    std::unordered_map<std::string_view, const Zadanie*> po_;
    std::deque<Zadanie> wlasne_;
};

TDateTime CzasZmiany(const ElementKalendarza& e)
{
    if (!e.maZmiane || !PoprawnaData(e.zmieniono.rok, e.zmieniono.miesiac, e.zmieniono.dzien))
        return 0;
    return Zloz(e.zmieniono);
}

WpisZadania WpisZSerwera(const ZmianaNaSerwerze& z, const Zadanie& zadanie, WpisZadania::Stan stan)
{
    WpisZadania w;
    w.stan = stan;
    w.href = z.href;
    w.etag = z.etag;
    w.ics = z.ics;
    w.zadanie = zadanie;
    return w;
}

// The notes: texts without identity here, so matched to the server's by
// text; a note here is never edited, only added or deleted.
void ScalNotatki(StanSynchronizacji& stan, const std::vector<std::string>& tutaj,
                 const std::vector<ZmianaNaSerwerze>& zmiany, const std::unordered_map<std::string, std::string>& uidy,
                 WynikScalania& wynik)
{
    // Each note here takes the first unmatched entry of its text.
    std::vector<std::string> uidNotatki(tutaj.size());
    {
        std::multimap<std::string, std::string> wolne;
        for (const auto& [uid, w] : stan.notatki)
            wolne.emplace(w.tekst, uid);
        for (std::size_t i = 0; i < tutaj.size(); ++i) {
            const auto it = wolne.find(tutaj[i]);
            if (it != wolne.end()) {
                uidNotatki[i] = it->second;
                wolne.erase(it);
            }
        }
    }
    std::vector<std::string> notatki = tutaj;
    std::vector<bool> usun(notatki.size(), false);
    auto pozycja = [&](const std::string& uid) -> std::ptrdiff_t {
        const auto it = std::find(uidNotatki.begin(), uidNotatki.end(), uid);
        return it == uidNotatki.end() ? -1 : it - uidNotatki.begin();
    };
    for (const ZmianaNaSerwerze& z : zmiany) {
        const auto u = uidy.find(z.href);
        const std::string uid = !z.usunieta ? z.element.uid : u != uidy.end() ? u->second : std::string();
        if (uid.empty())
            continue;
        const auto w = stan.notatki.find(uid);
        const std::ptrdiff_t i = pozycja(uid);
        if (z.usunieta) {
            if (i >= 0)
                usun[static_cast<std::size_t>(i)] = true;
            if (w != stan.notatki.end())
                stan.notatki.erase(w);
            continue;
        }
        const std::string tekst = TekstNotatki(z.element);
        WpisNotatki nowy{z.href, z.etag, z.ics, tekst};
        if (i >= 0) {
            notatki[static_cast<std::size_t>(i)] = tekst;
        } else if (w == stan.notatki.end() || w->second.tekst != tekst) {
            // New there, changed there, or changed there after it was
            // deleted here: here it is. A note added here with the same
            // text takes its identity instead of going up twice.
            std::ptrdiff_t sama = -1;
            for (std::size_t k = 0; k < notatki.size(); ++k)
                if (uidNotatki[k].empty() && notatki[k] == tekst) {
                    sama = static_cast<std::ptrdiff_t>(k);
                    break;
                }
            if (sama >= 0) {
                uidNotatki[static_cast<std::size_t>(sama)] = uid;
            } else {
                notatki.push_back(tekst);
                uidNotatki.push_back(uid);
                usun.push_back(false);
            }
        }
        stan.notatki[uid] = std::move(nowy);
    }
    std::vector<std::string> zostaja, uidZostaja;
    for (std::size_t i = 0; i < notatki.size(); ++i)
        if (!usun[i]) {
            zostaja.push_back(notatki[i]);
            uidZostaja.push_back(uidNotatki[i]);
        }
    if (zostaja != tutaj) {
        wynik.notatkiZmienione = true;
        wynik.notatki = zostaja;
    }
    // Up go the notes added here and away the ones deleted here.
    std::set<std::string> obecne;
    for (std::size_t i = 0; i < zostaja.size(); ++i) {
        if (uidZostaja[i].empty()) {
            Wysylka w;
            w.notatka = true;
            w.uid = NowyUid();
            w.tekst = zostaja[i];
            wynik.wysylki.push_back(std::move(w));
        } else {
            obecne.insert(uidZostaja[i]);
        }
    }
    for (const auto& [uid, n] : stan.notatki)
        if (!obecne.count(uid)) {
            Wysylka w;
            w.rodzaj = Wysylka::Usuniecie;
            w.notatka = true;
            w.uid = uid;
            w.href = n.href;
            w.etag = n.etag;
            wynik.wysylki.push_back(std::move(w));
        }
}

}  // namespace

bool Przycinany(const Zadanie& z, const WarunkiScalania& w)
{
    return w.czysc && z.Okresowosc.empty() && PorownajMs(z.Czas, DodajDni(w.teraz, -7)) <= 0;
}

WynikScalania Scal(StanSynchronizacji& stan, const std::vector<Zadanie>& tutaj, const Zadanie* wEdycji,
                   const std::vector<std::string>& notatkiTutaj, std::vector<ZmianaNaSerwerze> zmiany,
                   const WarunkiScalania& w)
{
    WynikScalania wynik;
    const std::string zablokowany = wEdycji ? wEdycji->Uid : std::string();

    // The changes left over from earlier passes go first; a later one of the
    // same item replaces them.
    {
        std::vector<ZmianaNaSerwerze> wszystkie = std::move(stan.zalegle);
        stan.zalegle.clear();
        for (auto& z : zmiany)
            wszystkie.push_back(std::move(z));
        std::map<std::string, std::size_t> ostatnia;
        for (std::size_t i = 0; i < wszystkie.size(); ++i)
            ostatnia[wszystkie[i].href] = i;
        zmiany.clear();
        for (std::size_t i = 0; i < wszystkie.size(); ++i)
            if (ostatnia[wszystkie[i].href] == i)
                zmiany.push_back(std::move(wszystkie[i]));
    }
    // The server names a deleted item by its address alone.
    std::unordered_map<std::string, std::string> uidy;
    if (std::any_of(zmiany.begin(), zmiany.end(), [](const ZmianaNaSerwerze& z) { return z.usunieta; })) {
        for (const auto& [uid, wpis] : stan.zadania)
            uidy.emplace(wpis.href, uid);
        for (const auto& [uid, wpis] : stan.notatki)
            uidy.emplace(wpis.href, uid);
    }
    auto uidZmiany = [&](const ZmianaNaSerwerze& z) {
        if (!z.usunieta)
            return z.element.uid;
        const auto u = uidy.find(z.href);
        return u != uidy.end() ? u->second : std::string();
    };
    std::vector<ZmianaNaSerwerze> zmianyNotatek;
    std::vector<ZmianaNaSerwerze> zmianyZadan;
    for (auto& z : zmiany) {
        const std::string uid = uidZmiany(z);
        if (z.usunieta && uid.empty())
            continue;
        const bool notatka = z.usunieta ? stan.notatki.count(uid) > 0 : z.element.rodzaj == ElementKalendarza::Dziennik;
        if (notatka)
            zmianyNotatek.push_back(std::move(z));
        else
            zmianyZadan.push_back(std::move(z));
    }

    // UIDs for the tasks without one: a task the server's list already holds
    // (the Windows program rewrote the file, dropping its UIDs; or the same
    // file started a second computer) takes its UID back; first the very same
    // task, then one whose subject alone is left to match it.
    Lokalne lokalne;
    std::vector<std::size_t> bezUid;
    // A UID twice here (a task copied by hand) leaves the second without one.
    for (std::size_t i = 0; i < tutaj.size(); ++i) {
        if (tutaj[i].Uid.empty() || lokalne.Jest(tutaj[i].Uid))
            bezUid.push_back(i);
        else
            lokalne.Wskaz(tutaj[i]);
    }
    if (!bezUid.empty()) {
        std::vector<std::pair<std::string, Zadanie>> kandydaci;
        for (const auto& [uid, wpis] : stan.zadania)
            if (!lokalne.Jest(uid) && uid != zablokowany && wpis.stan != WpisZadania::NieZadanie)
                kandydaci.emplace_back(uid, wpis.zadanie);
        for (const auto& z : zmianyZadan)
            if (!z.usunieta && !stan.zadania.count(z.element.uid) && !lokalne.Jest(z.element.uid))
                if (auto t = ZadanieElementu(z.element, w.teraz))
                    kandydaci.emplace_back(z.element.uid, *t);
        std::vector<bool> wziety(kandydaci.size(), false);
        std::vector<bool> dopasowany(bezUid.size(), false);
        auto nadaj = [&](std::size_t k, std::size_t c) {
            dopasowany[k] = true;
            wziety[c] = true;
            Zadanie z = tutaj[bezUid[k]];
            z.Uid = kandydaci[c].first;
            wynik.nadaneUid.emplace_back(bezUid[k], z.Uid);
            lokalne.Dodaj(z);
        };
        // The very same task: every field but the flag, the time to the second.
        auto klucz = [](const Zadanie& z) {
            return z.Temat + '\n' + z.Tresc + '\n' + z.Okresowosc + '\n' +
                   std::to_string(std::llround(z.Czas * 86400.0));
        };
        std::unordered_multimap<std::string, std::size_t> poTresci, poTemacie;
        for (std::size_t c = 0; c < kandydaci.size(); ++c)
            poTresci.emplace(klucz(kandydaci[c].second), c);
        for (std::size_t k = 0; k < bezUid.size(); ++k) {
            auto [od, doK] = poTresci.equal_range(klucz(tutaj[bezUid[k]]));
            for (auto it = od; it != doK; ++it)
                if (!wziety[it->second]) {
                    nadaj(k, it->second);
                    break;
                }
        }
        // Then the subject alone, where one task on each side is left with it.
        std::unordered_map<std::string, std::size_t> ileTutaj;
        for (std::size_t k = 0; k < bezUid.size(); ++k)
            if (!dopasowany[k])
                ++ileTutaj[tutaj[bezUid[k]].Temat];
        for (std::size_t c = 0; c < kandydaci.size(); ++c)
            if (!wziety[c])
                poTemacie.emplace(kandydaci[c].second.Temat, c);
        for (std::size_t k = 0; k < bezUid.size(); ++k) {
            const std::string& temat = tutaj[bezUid[k]].Temat;
            if (dopasowany[k] || ileTutaj[temat] != 1 || poTemacie.count(temat) != 1)
                continue;
            nadaj(k, poTemacie.find(temat)->second);
        }
        for (std::size_t k = 0; k < bezUid.size(); ++k)
            if (!dopasowany[k]) {
                Zadanie z = tutaj[bezUid[k]];
                z.Uid = NowyUid();
                wynik.nadaneUid.emplace_back(bezUid[k], z.Uid);
                lokalne.Dodaj(z);
            }
    }
    // A task taken out of the list by the editor counts as here; one
    // without a UID holds back every deletion, as any entry might be it.
    const bool wstrzymajUsuniecia = wEdycji && wEdycji->Uid.empty();

    // The list here empty since the start while the server's was not: the
    // data file was lost or replaced by an empty one, not emptied by the user.
    if (tutaj.empty() && !wEdycji && w.pustaOdStartu) {
        std::vector<const Zadanie*> wroc;
        for (const auto& [uid, wpis] : stan.zadania)
            if (wpis.stan == WpisZadania::Normalny && !Przycinany(wpis.zadanie, w))
                wroc.push_back(&wpis.zadanie);
        if (wroc.size() > 5) {
            for (const Zadanie* z : wroc) {
                wynik.nowe.push_back(*z);
                lokalne.Dodaj(*z);
            }
            wynik.przywrocone = true;
        }
    }

    // A task that came in this pass (back from the server's list) changes
    // or goes as it is, without coming twice.
    auto wsrodNowych = [&](const std::string& uid) {
        return std::find_if(wynik.nowe.begin(), wynik.nowe.end(), [&](const Zadanie& z) { return z.Uid == uid; });
    };
    auto zmienTutaj = [&](const Zadanie& z) {
        lokalne.Dodaj(z);
        if (const auto n = wsrodNowych(z.Uid); n != wynik.nowe.end())
            *n = z;
        else
            wynik.zmienione[z.Uid] = z;
    };
    auto dodajTutaj = [&](const Zadanie& z) {
        lokalne.Dodaj(z);
        wynik.nowe.push_back(z);
    };
    auto usunTutaj = [&](const std::string& uid) {
        lokalne.Usun(uid);
        wynik.zmienione.erase(uid);
        if (const auto n = wsrodNowych(uid); n != wynik.nowe.end())
            wynik.nowe.erase(n);
        else
            wynik.usuniete.insert(uid);
    };
    auto kopiaKonfliktu = [&](const Scalone& s) {
        if (s.kopia) {
            dodajTutaj(*s.kopia);
            ++wynik.konflikty;
        }
    };

    for (const ZmianaNaSerwerze& z : zmianyZadan) {
        const std::string uid = uidZmiany(z);
        if (uid.empty())
            continue;
        if (uid == zablokowany) {
            stan.zalegle.push_back(z);
            continue;
        }
        const auto b = stan.zadania.find(uid);
        const Zadanie* l = lokalne.Znajdz(uid);
        const bool jestTutaj = l != nullptr;

        if (z.usunieta) {
            if (b == stan.zadania.end())
                continue;
            // A task changed here since stays, and goes up again as new.
            if (jestTutaj && TaSamaWersja(*l, b->second.zadanie))
                usunTutaj(uid);
            stan.zadania.erase(b);
            continue;
        }

        const std::optional<Zadanie> tam = ZadanieElementu(z.element, w.teraz);
        const TDateTime zmianaTam = CzasZmiany(z.element);
        if (!tam) {
            // No task here: followed, not brought. A task here keeps its
            // version; a change made here goes up over it.
            Zadanie zostaje = jestTutaj ? *l : Zadanie{};
            if (jestTutaj && b != stan.zadania.end() && !TaSamaWersja(*l, b->second.zadanie))
                zostaje = b->second.zadanie;
            zostaje.Uid = uid;
            stan.zadania[uid] = WpisZSerwera(z, zostaje, WpisZadania::NieZadanie);
            continue;
        }
        const bool przycinany = Przycinany(*tam, w);

        if (b == stan.zadania.end() || b->second.stan != WpisZadania::Normalny) {
            const bool bylTylkoTam = b != stan.zadania.end();
            if (!jestTutaj) {
                if (przycinany) {
                    stan.zadania[uid] = WpisZSerwera(z, *tam, WpisZadania::TylkoNaSerwerze);
                    continue;
                }
                dodajTutaj(*tam);
            } else if (!TaSamaWersja(*l, *tam)) {
                if (bylTylkoTam && TaSamaWersja(*l, b->second.zadanie)) {
                    zmienTutaj(*tam);
                } else {
                    // Added on both sides (the same file on two computers),
                    // or changed on both.
                    const TDateTime zmianaTutaj =
                        bylTylkoTam && b->second.zmianaTutaj != 0 ? b->second.zmianaTutaj : w.teraz;
                    const Scalone s =
                        ScalObie(bylTylkoTam ? &b->second.zadanie : nullptr, *l, *tam, zmianaTutaj, zmianaTam);
                    if (!TaSamaWersja(s.wynik, *l))
                        zmienTutaj(s.wynik);
                    kopiaKonfliktu(s);
                }
            }
            stan.zadania[uid] = WpisZSerwera(z, *tam, WpisZadania::Normalny);
            if (jestTutaj && !TaSamaWersja(*lokalne.Znajdz(uid), *tam))
                stan.zadania[uid].zmianaTutaj = w.teraz;
            continue;
        }

        WpisZadania& wpis = b->second;
        if (!jestTutaj) {
            // Deleted here, changed there: kept. Only re-sent there, the
            // deletion stands.
            if (!TaSamaWersja(*tam, wpis.zadanie) && !przycinany)
                dodajTutaj(*tam);
            else if (przycinany)
                wpis.stan = WpisZadania::TylkoNaSerwerze;
            wpis.href = z.href;
            wpis.etag = z.etag;
            wpis.ics = z.ics;
            wpis.zadanie = *tam;
            wpis.zmianaTutaj = 0;
            continue;
        }
        const Zadanie& teraz = *l;
        const bool zmienioneTutaj = !TaSamaWersja(teraz, wpis.zadanie);
        const bool zmienioneTam = !TaSamaWersja(*tam, wpis.zadanie);
        TDateTime zmianaTutaj = wpis.zmianaTutaj;
        if (!zmienioneTutaj) {
            if (zmienioneTam)
                zmienTutaj(*tam);
        } else if (zmienioneTam && !TaSamaWersja(teraz, *tam)) {
            const Scalone s = ScalObie(&wpis.zadanie, teraz, *tam, zmianaTutaj != 0 ? zmianaTutaj : w.teraz, zmianaTam);
            if (!TaSamaWersja(s.wynik, teraz))
                zmienTutaj(s.wynik);
            kopiaKonfliktu(s);
            zmianaTutaj = w.teraz;
        }
        wpis.href = z.href;
        wpis.etag = z.etag;
        wpis.ics = z.ics;
        wpis.zadanie = *tam;
        wpis.zmianaTutaj = TaSamaWersja(*lokalne.Znajdz(uid), *tam) ? 0 : (zmianaTutaj != 0 ? zmianaTutaj : w.teraz);
    }

    // What the server has to take: every task here that it lacks or holds
    // in another version, and the deletions made here.
    for (const auto& [uid, wsk] : lokalne.Wszystkie()) {
        const Zadanie& z = *wsk;
        if (uid == zablokowany)
            continue;
        const auto b = stan.zadania.find(z.Uid);
        Wysylka ws;
        ws.uid = z.Uid;
        ws.zadanie = z;
        ws.zmiana = w.teraz;
        if (b != stan.zadania.end()) {
            if (b->second.zmianaTutaj != 0)
                ws.zmiana = b->second.zmianaTutaj;
            if (TaSamaWersja(b->second.zadanie, z)) {
                if (b->second.stan == WpisZadania::TylkoNaSerwerze)
                    b->second.stan = WpisZadania::Normalny;
                continue;
            }
            ws.href = b->second.href;
            ws.etag = b->second.etag;
            ws.ics = b->second.ics;
        }
        wynik.wysylki.push_back(std::move(ws));
    }
    if (!wstrzymajUsuniecia)
        for (auto& [uid, wpis] : stan.zadania) {
            if (wpis.stan != WpisZadania::Normalny || lokalne.Jest(uid) || uid == zablokowany)
                continue;
            if (Przycinany(wpis.zadanie, w)) {
                wpis.stan = WpisZadania::TylkoNaSerwerze;
                continue;
            }
            Wysylka ws;
            ws.rodzaj = Wysylka::Usuniecie;
            ws.uid = uid;
            ws.href = wpis.href;
            ws.etag = wpis.etag;
            wynik.wysylki.push_back(std::move(ws));
        }

    if (w.notatki)
        ScalNotatki(stan, notatkiTutaj, zmianyNotatek, uidy, wynik);
    return wynik;
}

void ZastosujTutaj(const WynikScalania& wynik)
{
    for (const auto& [i, uid] : wynik.nadaneUid)
        if (i < Zadania.size())
            Zadania[i].Uid = uid;
    if (wynik.notatkiZmienione)
        Notatki = wynik.notatki;
    if (wynik.zmienione.empty() && wynik.usuniete.empty() && wynik.nowe.empty())
        return;

    // The ones that change leave and come back as new ones do: in front of
    // the tasks with their own time.
    std::vector<Zadanie> zostaja, wchodza;
    zostaja.reserve(Zadania.size());
    for (Zadanie& z : Zadania) {
        const auto zm = wynik.zmienione.find(z.Uid);
        if (!z.Uid.empty() && zm != wynik.zmienione.end())
            wchodza.push_back(zm->second);
        else if (z.Uid.empty() || !wynik.usuniete.count(z.Uid))
            zostaja.push_back(std::move(z));
    }
    for (const Zadanie& z : wynik.nowe)
        wchodza.push_back(z);
    std::stable_sort(wchodza.begin(), wchodza.end(),
                     [](const Zadanie& a, const Zadanie& b) { return PorownajMs(a.Czas, b.Czas) < 0; });
    Zadania.clear();
    Zadania.reserve(zostaja.size() + wchodza.size());
    std::size_t j = 0;
    for (Zadanie& z : zostaja) {
        while (j < wchodza.size() && PorownajMs(z.Czas, wchodza[j].Czas) >= 0)
            Zadania.push_back(std::move(wchodza[j++]));
        Zadania.push_back(std::move(z));
    }
    while (j < wchodza.size())
        Zadania.push_back(std::move(wchodza[j++]));
}

int PoWysylce(StanSynchronizacji& stan, const Wysylka& w, WynikWysylki wynik, const std::string& href,
              const std::string& etag, const std::string& ics)
{
    if (wynik == WynikWysylki::Blad)
        return 0;
    if (wynik == WynikWysylki::Zmienione) {
        if (!w.href.empty())
            stan.doPobrania.insert(w.href);
        else
            // Its UID is taken somewhere we have not seen: the whole list again.
            stan.token.clear();
        return ++stan.odmowy[w.uid];
    }
    stan.odmowy.erase(w.uid);
    if (w.rodzaj == Wysylka::Usuniecie) {
        if (w.notatka)
            stan.notatki.erase(w.uid);
        else
            stan.zadania.erase(w.uid);
        return 0;
    }
    stan.zapisanePoTokenie.insert(href);
    if (w.notatka) {
        stan.notatki[w.uid] = WpisNotatki{href, etag, ics, w.tekst};
        return 0;
    }
    WpisZadania& wpis = stan.zadania[w.uid];
    wpis.stan = WpisZadania::Normalny;
    wpis.href = href;
    wpis.etag = etag;
    wpis.ics = ics;
    wpis.zadanie = w.zadanie;
    wpis.zmianaTutaj = 0;
    return 0;
}
