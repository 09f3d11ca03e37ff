// SPDX-License-Identifier: GPL-3.0-or-later
// Date-time values: the calendar, comparisons, day and month steps, and the settable clock.
#include "DataCzas.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <mutex>
#include <optional>
#include <stdexcept>

namespace ch = std::chrono;

namespace {

constexpr ch::sys_days Epoka = ch::sys_days{ch::year{1899} / ch::December / 30};
constexpr long long MsDoby = 86400000LL;
constexpr double JednaMs = 1.0 / MsNaDobe;

std::optional<TDateTime> zamrozonyCzas;

long long numerDnia(int rok, int miesiac, int dzien)
{
    const ch::year_month_day ymd{ch::year{rok}, ch::month{static_cast<unsigned>(miesiac)},
                                 ch::day{static_cast<unsigned>(dzien)}};
    return (ch::sys_days{ymd} - Epoka).count();
}

ch::year_month_day dataDnia(long long numer)
{
    return ch::year_month_day{Epoka + ch::days{numer}};
}

}  // namespace

TDateTime NajwczesniejszaData()
{
    static const TDateTime v = static_cast<TDateTime>(numerDnia(1, 1, 1));
    return v;
}

TDateTime NajpozniejszaData()
{
    static const TDateTime v = static_cast<TDateTime>(numerDnia(9999, 12, 31)) + (MsDoby - 1) / MsNaDobe;
    return v;
}

TDateTime WKalendarzu(TDateTime a)
{
    // Before the epoch a day runs from its whole number downwards, so the
    // numerically smallest value is the last millisecond of 1 January of year 1.
    if (a < NajwczesniejszaData() - (MsDoby - 1) / MsNaDobe)
        return NajwczesniejszaData();
    return std::min(a, NajpozniejszaData());
}

bool PoprawnaData(int rok, int miesiac, int dzien)
{
    if (rok < 1 || rok > 9999 || miesiac < 1 || miesiac > 12 || dzien < 1)
        return false;
    return dzien <= DniWMiesiacu(rok, miesiac);
}

int DniWMiesiacu(int rok, int miesiac)
{
    const ch::year_month_day_last ostatni{ch::year{rok} / ch::month{static_cast<unsigned>(miesiac)} / ch::last};
    return static_cast<int>(static_cast<unsigned>(ostatni.day()));
}

TDateTime KodujDate(int rok, int miesiac, int dzien)
{
    if (!PoprawnaData(rok, miesiac, dzien))
        throw std::invalid_argument("invalid date");
    return static_cast<TDateTime>(numerDnia(rok, miesiac, dzien));
}

TDateTime KodujCzas(int godzina, int minuta, int sekunda, int ms)
{
    return (((godzina * 60LL + minuta) * 60LL + sekunda) * 1000LL + ms) / MsNaDobe;
}

TDateTime Zloz(const CzesciDaty& c)
{
    const TDateTime data = KodujDate(c.rok, c.miesiac, c.dzien);
    const TDateTime czas = KodujCzas(c.godzina, c.minuta, c.sekunda, c.ms);
    // Before the epoch the fraction still counts forward from midnight.
    return data < 0 ? data - czas : data + czas;
}

CzesciDaty Rozloz(TDateTime a)
{
    a = WKalendarzu(a);
    long long dzien;
    long long ms;
    if (a >= 0) {
        const long long razem = std::llround(a * MsNaDobe);
        dzien = razem / MsDoby;
        ms = razem % MsDoby;
    } else {
        dzien = static_cast<long long>(std::trunc(a));
        ms = std::llround((static_cast<TDateTime>(dzien) - a) * MsNaDobe);
        // Rounded up to midnight: the next day, which lies above this one.
        if (ms >= MsDoby) {
            ++dzien;
            ms -= MsDoby;
        }
    }
    const ch::year_month_day ymd = dataDnia(dzien);
    CzesciDaty c;
    c.rok = static_cast<int>(ymd.year());
    c.miesiac = static_cast<int>(static_cast<unsigned>(ymd.month()));
    c.dzien = static_cast<int>(static_cast<unsigned>(ymd.day()));
    c.godzina = static_cast<int>(ms / 3600000);
    c.minuta = static_cast<int>(ms / 60000 % 60);
    c.sekunda = static_cast<int>(ms / 1000 % 60);
    c.ms = static_cast<int>(ms % 1000);
    return c;
}

int PorownajMs(TDateTime a, TDateTime b)
{
    if (std::fabs(a - b) < JednaMs)
        return 0;
    return a < b ? -1 : 1;
}

int PorownajDni(TDateTime a, TDateTime b)
{
    const TDateTime da = std::trunc(a);
    const TDateTime db = std::trunc(b);
    if (da == db)
        return 0;
    return a < b ? -1 : 1;
}

int PorownajGodziny(TDateTime a, TDateTime b)
{
    return PorownajMs(SamCzas(a), SamCzas(b));
}

bool JestDzisiaj(TDateTime a)
{
    return JestDzisiaj(a, Teraz());
}

bool JestDzisiaj(TDateTime a, TDateTime teraz)
{
    const TDateTime polnoc = std::floor(teraz);
    return polnoc <= a && a < polnoc + 1;
}

int DzienTygodnia(TDateTime a)
{
    const CzesciDaty c = Rozloz(a);
    const ch::weekday wd{ch::sys_days{ch::year{c.rok} / c.miesiac / c.dzien}};
    return static_cast<int>(wd.iso_encoding());
}

TDateTime SamaData(TDateTime a)
{
    const CzesciDaty c = Rozloz(a);
    return KodujDate(c.rok, c.miesiac, c.dzien);
}

TDateTime SamCzas(TDateTime a)
{
    return std::fabs(a - std::trunc(a));
}

TDateTime DodajDni(TDateTime a, double n)
{
    // Before the epoch the fraction counts from midnight below the day
    // (-1.25 is 29 December 1899 06:00), so a plain sum that crosses
    // 30 December 1899 would turn the time of day round. Whole days move the
    // date and keep the time.
    if (n != std::trunc(n))
        return a + n;
    const TDateTime dzien = std::trunc(a);
    const TDateTime czas = std::fabs(a - dzien);
    const TDateTime wynik = dzien + n;
    return wynik < 0 ? wynik - czas : wynik + czas;
}

TDateTime DodajGodziny(TDateTime a, double n)
{
    return (a * 24 + n) / 24;
}

TDateTime DodajMinuty(TDateTime a, double n)
{
    return (a * 1440 + n) / 1440;
}

TDateTime DodajSekundy(TDateTime a, double n)
{
    return (a * 86400 + n) / 86400;
}

TDateTime DodajMiesiace(TDateTime a, int n)
{
    CzesciDaty c = Rozloz(a);
    long long rok = c.rok + n / 12;
    long long miesiac = c.miesiac + n % 12;
    if (miesiac < 1 || miesiac > 12) {
        const int s = n >= 0 ? 1 : -1;
        rok += s;
        miesiac -= 12LL * s;
    }
    if (rok < 1)
        return NajwczesniejszaData();
    if (rok > 9999)
        return NajpozniejszaData();
    c.rok = static_cast<int>(rok);
    c.miesiac = static_cast<int>(miesiac);
    c.dzien = std::min(c.dzien, DniWMiesiacu(c.rok, c.miesiac));
    // Keep the exact fraction of `a` rather than the rounded parts.
    const TDateTime data = KodujDate(c.rok, c.miesiac, c.dzien);
    const TDateTime czas = SamCzas(a);
    return data < 0 ? data - czas : data + czas;
}

TDateTime Teraz()
{
    if (zamrozonyCzas)
        return *zamrozonyCzas;
    const auto teraz = ch::system_clock::now();
    const std::time_t t = ch::system_clock::to_time_t(teraz);
    const long long ms = ch::duration_cast<ch::milliseconds>(teraz.time_since_epoch()).count() % 1000;
    // localtime re-reads the zone file on every call; within one second the
    // broken-down time cannot change, so it is kept. The data file may be
    // read on another thread, hence the lock.
    static std::mutex blokada;
    static std::time_t ostatnieT = -1;
    static std::tm lokalnyWspolny{};
    std::tm lokalny;
    {
        const std::lock_guard<std::mutex> l(blokada);
        if (t != ostatnieT) {
            if (const std::tm* p = std::localtime(&t)) {
                lokalnyWspolny = *p;
                ostatnieT = t;
            }
        }
        lokalny = lokalnyWspolny;
    }
    CzesciDaty c;
    c.rok = lokalny.tm_year + 1900;
    c.miesiac = lokalny.tm_mon + 1;
    c.dzien = lokalny.tm_mday;
    c.godzina = lokalny.tm_hour;
    c.minuta = lokalny.tm_min;
    // A leap second shows as :60; hold it at :59.
    c.sekunda = std::min(lokalny.tm_sec, 59);
    c.ms = static_cast<int>(ms < 0 ? ms + 1000 : ms);
    return Zloz(c);
}

TDateTime Dzisiaj()
{
    return std::floor(Teraz());
}

void UstawTeraz(TDateTime a)
{
    zamrozonyCzas = a;
}

void ZegarSystemowy()
{
    zamrozonyCzas.reset();
}
