// SPDX-License-Identifier: GPL-3.0-or-later
// iCalendar text through libical: items read as this program means them, and
// written back changing only what changed here.
#include "KalendarzIcal.h"
#include "WersjaProgramu.h"

#include <libical/ical.h>

#include <QDateTime>
#include <QUuid>

#include <algorithm>
#include <cstdlib>
#include <optional>

namespace {

// The x-property that carries `regulaWlasna` as plain text. It is found again without regard to
// case, and its value is neither parsed nor checked here.
constexpr const char* Wlasna = "X-KALMIRO-OKRESOWOSC";

// Frees a whole component tree at the end of the scope. Components added to a tree are freed with
// its root, so only a root may be held here; holding a child as well, or copying this struct,
// would free the same memory twice. A null pointer is allowed, as when parsing failed.
struct Zwolnij {
    icalcomponent* c;
    ~Zwolnij()
    {
        if (c)
            icalcomponent_free(c);
    }
};

// libical gives a null pointer for a text that is not there, which becomes an empty string here.
QString Tekst(const char* s)
{
    return s ? QString::fromUtf8(s) : QString();
}

std::string Napis(const char* s)
{
    return s ? std::string(s) : std::string();
}

// A libical time as local wall-clock time: one in UTC or with a known zone
// is converted, a floating one taken as it is, a date is its midnight.
std::optional<QDateTime> Lokalnie(icaltimetype t)
{
    // An absent time and an impossible one both come back as no value, so callers treat an
    // unreadable date as if the item had none.
    if (icaltime_is_null_time(t) || !icaltime_is_valid_time(t))
        return std::nullopt;
    if (t.is_date)
        return QDateTime(QDate(t.year, t.month, t.day), QTime(0, 0));
    if (icaltime_is_utc(t) || t.zone) {
        const time_t s = icaltime_as_timet_with_zone(t, t.zone ? t.zone : icaltimezone_get_utc_timezone());
        return QDateTime::fromSecsSinceEpoch(static_cast<qint64>(s), Qt::UTC).toLocalTime();
    }
    return QDateTime(QDate(t.year, t.month, t.day), QTime(t.hour, t.minute, t.second));
}

// Milliseconds are set to zero because iCalendar times end at whole seconds.
CzesciDaty Czesci(const QDateTime& d)
{
    CzesciDaty c;
    c.rok = d.date().year();
    c.miesiac = d.date().month();
    c.dzien = d.date().day();
    c.godzina = d.time().hour();
    c.minuta = d.time().minute();
    c.sekunda = d.time().second();
    c.ms = 0;
    return c;
}

// The parts are taken as local wall-clock time; `ms` is dropped, so the result can be compared
// exactly with times read from a calendar.
QDateTime ZCzesci(const CzesciDaty& c)
{
    return QDateTime(QDate(c.rok, c.miesiac, c.dzien), QTime(c.godzina, c.minuta, c.sekunda));
}

// Local time written floating: as the program keeps it, whatever the zone.
icaltimetype Plywajacy(const QDateTime& d)
{
    icaltimetype t = icaltime_null_time();
    t.year = d.date().year();
    t.month = d.date().month();
    t.day = d.date().day();
    t.hour = d.time().hour();
    t.minute = d.time().minute();
    t.second = d.time().second();
    t.is_date = 0;
    t.zone = nullptr;
    return t;
}

// Stamps, acknowledgements and absolute triggers are written in UTC, unlike due and start times,
// which go through `Plywajacy`.
icaltimetype Utc(const QDateTime& d)
{
    return icaltime_from_timet_with_zone(static_cast<time_t>(d.toSecsSinceEpoch()), 0, icaltimezone_get_utc_timezone());
}

// A snooze is an alarm with a RELATED-TO whose RELTYPE is SNOOZE. libical reports that type as an
// extension value, so the text itself is compared, without regard to case.
bool Drzemka(icalcomponent* alarm)
{
    for (icalproperty* p = icalcomponent_get_first_property(alarm, ICAL_RELATEDTO_PROPERTY); p;
         p = icalcomponent_get_next_property(alarm, ICAL_RELATEDTO_PROPERTY)) {
        icalparameter* r = icalproperty_get_first_parameter(p, ICAL_RELTYPE_PARAMETER);
        if (r && icalparameter_get_reltype(r) == ICAL_RELTYPE_X && icalparameter_get_xvalue(r) &&
            qstricmp(icalparameter_get_xvalue(r), "SNOOZE") == 0)
            return true;
    }
    return false;
}

// One alarm with its time worked out. `c` is borrowed from the item's tree and is valid only until
// that component is removed; `kiedy` and `potwierdzony` are local times.
struct Alarm {
    icalcomponent* c = nullptr;
    QDateTime kiedy;
    bool drzemka = false;
    std::optional<QDateTime> potwierdzony;
};

// The times an item's alarms are relative to.
struct Terminy {
    std::optional<QDateTime> start, koniec;
};

Terminy TerminyElementu(icalcomponent* c)
{
    Terminy t;
    const icalcomponent_kind k = icalcomponent_isa(c);
    t.start = Lokalnie(icalcomponent_get_dtstart(c));
    if (k == ICAL_VTODO_COMPONENT) {
        // libical would work out a due time from DTSTART and DURATION when DUE is absent. The
        // check keeps `koniec` empty then, so that it stands only for a DUE that is really there.
        if (icalcomponent_get_first_property(c, ICAL_DUE_PROPERTY))
            t.koniec = Lokalnie(icalcomponent_get_due(c));
    } else if (k == ICAL_VEVENT_COMPONENT) {
        t.koniec = Lokalnie(icalcomponent_get_dtend(c));
    }
    return t;
}

// Lists the alarms whose time can be worked out; one without a trigger, or relative to a date the
// item lacks, is left out. The result is a snapshot: after the item's dates or alarms change it
// must be read again.
std::vector<Alarm> Alarmy(icalcomponent* c, const Terminy& t)
{
    std::vector<Alarm> wynik;
    for (icalcomponent* a = icalcomponent_get_first_component(c, ICAL_VALARM_COMPONENT); a;
         a = icalcomponent_get_next_component(c, ICAL_VALARM_COMPONENT)) {
        icalproperty* p = icalcomponent_get_first_property(a, ICAL_TRIGGER_PROPERTY);
        if (!p)
            continue;
        const icaltriggertype tr = icalproperty_get_trigger(p);
        Alarm al;
        al.c = a;
        // A trigger is either a fixed time or a duration from the item's start or end. A null
        // `time` is what marks the second kind.
        if (!icaltime_is_null_time(tr.time)) {
            const auto k = Lokalnie(tr.time);
            if (!k)
                continue;
            al.kiedy = *k;
        } else {
            icalparameter* r = icalproperty_get_first_parameter(p, ICAL_RELATED_PARAMETER);
            const bool odKonca = r && icalparameter_get_related(r) == ICAL_RELATED_END;
            // A to-do without a start counts from its due time.
            const std::optional<QDateTime> od =
                odKonca ? (t.koniec ? t.koniec : t.start) : (t.start ? t.start : t.koniec);
            if (!od)
                continue;
            // The duration is signed: 15 minutes before a due time of 12:00 is -900 seconds, which
            // gives 11:45.
            al.kiedy = od->addSecs(icaldurationtype_as_int(tr.duration));
        }
        al.drzemka = Drzemka(a);
        if (icalproperty* ack = icalcomponent_get_first_property(a, ICAL_ACKNOWLEDGED_PROPERTY))
            al.potwierdzony = Lokalnie(icalproperty_get_acknowledged(ack));
        wynik.push_back(al);
    }
    return wynik;
}

// The alarm that reminds now: the last snooze of one, else the first alarm.
const Alarm* Aktywny(const std::vector<Alarm>& alarmy)
{
    // With a main alarm at 9:00 and snoozes at 9:10 and 9:30, the 9:30 one is chosen. The pointer
    // leads into the vector given, so it is lost when that vector is refilled.
    const Alarm* a = nullptr;
    for (const Alarm& x : alarmy)
        if (x.drzemka && (!a || x.kiedy > a->kiedy))
            a = &x;
    if (a)
        return a;
    for (const Alarm& x : alarmy)
        if (!x.drzemka && (!a || x.kiedy < a->kiedy))
            a = &x;
    return a;
}

// The earliest alarm that is not a snooze, or null. Snoozes come and go, so moving or postponing
// an item is reckoned from this one.
const Alarm* Glowny(const std::vector<Alarm>& alarmy)
{
    const Alarm* a = nullptr;
    for (const Alarm& x : alarmy)
        if (!x.drzemka && (!a || x.kiedy < a->kiedy))
            a = &x;
    return a;
}

// Either sign is enough, as an item may carry a completion time without the status or the status
// without the time.
bool Wykonane(icalcomponent* c)
{
    return icalcomponent_get_status(c) == ICAL_STATUS_COMPLETED ||
           icalcomponent_get_first_property(c, ICAL_COMPLETED_PROPERTY) != nullptr;
}

// Reads the first RRULE into the simpler form used here. Whatever that form cannot hold is only
// marked in `reszta`, so a rule read and written back through `RegulaIcal` may lose parts.
Powtarzanie PowtarzanieZ(icalcomponent* c)
{
    Powtarzanie p;
    icalproperty* rr = icalcomponent_get_first_property(c, ICAL_RRULE_PROPERTY);
    if (!rr)
        return p;
    const icalrecurrencetype r = icalproperty_get_rrule(rr);
    switch (r.freq) {
    case ICAL_DAILY_RECURRENCE:
        p.czestosc = Powtarzanie::Dziennie;
        break;
    case ICAL_WEEKLY_RECURRENCE:
        p.czestosc = Powtarzanie::Tygodniowo;
        break;
    case ICAL_MONTHLY_RECURRENCE:
        p.czestosc = Powtarzanie::Miesiecznie;
        break;
    case ICAL_YEARLY_RECURRENCE:
        p.czestosc = Powtarzanie::Rocznie;
        break;
    case ICAL_NO_RECURRENCE:
        return p;
    default:
        // Hourly and finer rules have no counterpart here. `RegulaIcal` cannot write them back, so
        // such a rule survives only while it is left untouched.
        p.czestosc = Powtarzanie::Inna;
        break;
    }
    // Zero or a negative interval is read as 1.
    p.co = r.interval > 0 ? r.interval : 1;
    bool dni[8] = {};
    // libical ends each of these lists with ICAL_RECURRENCE_ARRAY_MAX; the size is checked as
    // well, in case a list is full.
    for (int i = 0; i < ICAL_BY_DAY_SIZE && r.by_day[i] != ICAL_RECURRENCE_ARRAY_MAX; ++i) {
        const int dzien = icalrecurrencetype_day_day_of_week(r.by_day[i]);
        // A position, as in "the second Monday", is not kept: the weekday goes into `dni` and
        // `reszta` records that something was left out.
        if (icalrecurrencetype_day_position(r.by_day[i]) != 0)
            p.reszta = true;
        // libical counts from Sunday 1, this program from Monday 1.
        if (dzien >= 1 && dzien <= 7)
            dni[dzien == 1 ? 7 : dzien - 1] = true;
    }
    // Going through the flags gives the digits in rising order without duplicates, whatever the
    // order in the file: Sunday, Monday, Wednesday becomes "137". Equal sets of days therefore
    // compare equal.
    for (int d = 1; d <= 7; ++d)
        if (dni[d])
            p.dni += char('0' + d);
    for (int i = 0; i < ICAL_BY_MONTHDAY_SIZE && r.by_month_day[i] != ICAL_RECURRENCE_ARRAY_MAX; ++i)
        p.dniMiesiaca.push_back(r.by_month_day[i]);
    for (int i = 0; i < ICAL_BY_SETPOS_SIZE && r.by_set_pos[i] != ICAL_RECURRENCE_ARRAY_MAX; ++i)
        p.pozycje.push_back(r.by_set_pos[i]);
    // An end by count or date and the remaining BY lists are not stored, only noted as present.
    if (r.count > 0 || !icaltime_is_null_time(r.until) || r.by_month[0] != ICAL_RECURRENCE_ARRAY_MAX ||
        r.by_year_day[0] != ICAL_RECURRENCE_ARRAY_MAX || r.by_week_no[0] != ICAL_RECURRENCE_ARRAY_MAX ||
        r.by_hour[0] != ICAL_RECURRENCE_ARRAY_MAX || r.by_minute[0] != ICAL_RECURRENCE_ARRAY_MAX ||
        r.by_second[0] != ICAL_RECURRENCE_ARRAY_MAX)
        p.reszta = true;
    return p;
}

// The reverse of `PowtarzanieZ` for the parts that `Powtarzanie` holds. What `reszta` stands for
// cannot be written, which is why `ZmienZadanie` calls this only when the repetition has changed.
icalrecurrencetype RegulaIcal(const Powtarzanie& p)
{
    icalrecurrencetype r;
    // Clearing fills the BY lists with their end marker, so the loops below need to write only the
    // values.
    icalrecurrencetype_clear(&r);
    switch (p.czestosc) {
    case Powtarzanie::Dziennie:
        r.freq = ICAL_DAILY_RECURRENCE;
        break;
    case Powtarzanie::Tygodniowo:
        r.freq = ICAL_WEEKLY_RECURRENCE;
        break;
    case Powtarzanie::Miesiecznie:
        r.freq = ICAL_MONTHLY_RECURRENCE;
        break;
    case Powtarzanie::Rocznie:
        r.freq = ICAL_YEARLY_RECURRENCE;
        break;
    default:
        r.freq = ICAL_NO_RECURRENCE;
        break;
    }
    // The field is a short, so the interval is kept within 1 to 32767; 0 becomes 1.
    r.interval = static_cast<short>(std::clamp(p.co, 1, 32767));
    int i = 0;
    // Monday '1' becomes 2 and Sunday '7' becomes 1. Other characters are skipped, and the last
    // slot stays free for the end marker; the two lists below keep theirs in the same way.
    for (char d : p.dni)
        if (d >= '1' && d <= '7' && i < ICAL_BY_DAY_SIZE - 1)
            r.by_day[i++] = static_cast<short>(d == '7' ? ICAL_SUNDAY_WEEKDAY : d - '0' + 1);
    i = 0;
    for (int d : p.dniMiesiaca)
        if (i < ICAL_BY_MONTHDAY_SIZE - 1)
            r.by_month_day[i++] = static_cast<short>(d);
    i = 0;
    for (int d : p.pozycje)
        if (i < ICAL_BY_SETPOS_SIZE - 1)
            r.by_set_pos[i++] = static_cast<short>(d);
    return r;
}

// The property found still belongs to `c`; whoever removes it must also free it.
icalproperty* WlasnaWlasciwosc(icalcomponent* c)
{
    for (icalproperty* p = icalcomponent_get_first_property(c, ICAL_X_PROPERTY); p;
         p = icalcomponent_get_next_property(c, ICAL_X_PROPERTY))
        if (icalproperty_get_x_name(p) && qstricmp(icalproperty_get_x_name(p), Wlasna) == 0)
            return p;
    return nullptr;
}

// The first property is fetched anew each time because removing one disturbs libical's own
// iteration. Removal only detaches it, so it has to be freed separately.
void UsunWszystkie(icalcomponent* c, icalproperty_kind k)
{
    while (icalproperty* p = icalcomponent_get_first_property(c, k)) {
        icalcomponent_remove_property(c, p);
        icalproperty_free(p);
    }
}

// Puts `nowa` in place of every property of its kind, and `c` takes ownership of it. Meant for
// properties an item has once, such as its stamps.
void Ustaw(icalcomponent* c, icalproperty* nowa)
{
    UsunWszystkie(c, icalproperty_isa(nowa));
    icalcomponent_add_property(c, nowa);
}

// Reads one component into the program's own form. `Zasob` also uses it to learn the state before
// a change, so whatever is read differently here changes what is later seen as edited.
ElementKalendarza Element(icalcomponent* c)
{
    ElementKalendarza e;
    switch (icalcomponent_isa(c)) {
    case ICAL_VTODO_COMPONENT:
        e.rodzaj = ElementKalendarza::Todo;
        break;
    case ICAL_VEVENT_COMPONENT:
        e.rodzaj = ElementKalendarza::Wydarzenie;
        break;
    case ICAL_VJOURNAL_COMPONENT:
        e.rodzaj = ElementKalendarza::Dziennik;
        break;
    default:
        break;
    }
    e.uid = Napis(icalcomponent_get_uid(c));
    e.temat = Napis(icalcomponent_get_summary(c));
    e.tresc = Napis(icalcomponent_get_description(c));

    const Terminy t = TerminyElementu(c);
    // A to-do is placed by its due time and falls back to its start; other kinds use the start.
    const std::optional<QDateTime> baza = e.rodzaj == ElementKalendarza::Todo && t.koniec ? t.koniec : t.start;
    const std::vector<Alarm> alarmy = Alarmy(c, t);
    const Alarm* a = Aktywny(alarmy);
    // The alarm outranks the item's own date, since `termin` is when the reminder comes: due at
    // 12:00 with an alarm 15 minutes before gives 11:45.
    if (a) {
        e.maTermin = true;
        e.termin = Czesci(a->kiedy);
    } else if (baza) {
        e.maTermin = true;
        e.termin = Czesci(*baza);
    }
    // An acknowledgement counts only if it is not older than the alarm: a snooze set for 9:30 and
    // acknowledged at 9:00 still waits.
    e.pokazane = Wykonane(c) || (a && a->potwierdzony && *a->potwierdzony >= a->kiedy);
    e.powtarzanie = PowtarzanieZ(c);
    if (icalproperty* w = WlasnaWlasciwosc(c))
        e.regulaWlasna = Napis(icalproperty_get_x(w));
    std::optional<QDateTime> zmiana;
    if (icalproperty* p = icalcomponent_get_first_property(c, ICAL_LASTMODIFIED_PROPERTY))
        zmiana = Lokalnie(icalproperty_get_lastmodified(p));
    // DTSTAMP stands in when LAST-MODIFIED is missing or unreadable.
    if (!zmiana)
        if (icalproperty* p = icalcomponent_get_first_property(c, ICAL_DTSTAMP_PROPERTY))
            zmiana = Lokalnie(icalproperty_get_dtstamp(p));
    if (zmiana) {
        e.maZmiane = true;
        e.zmieniono = Czesci(*zmiana);
    }
    return e;
}

// Everything libical could not read, as its own error properties say.
QString Bledy(icalcomponent* c)
{
    // The search goes depth first and stops at the first message, which is enough to refuse the
    // text.
    if (icalproperty* p = icalcomponent_get_first_property(c, ICAL_XLICERROR_PROPERTY))
        return Tekst(icalproperty_get_xlicerror(p));
    for (icalcomponent* d = icalcomponent_get_first_component(c, ICAL_ANY_COMPONENT); d;
         d = icalcomponent_get_next_component(c, ICAL_ANY_COMPONENT)) {
        const QString b = Bledy(d);
        if (!b.isEmpty())
            return b;
    }
    return {};
}

std::string NowyIdentyfikator()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString();
}

// An empty calendar with the version and product properties. The caller owns it.
icalcomponent* NowyKalendarz()
{
    icalcomponent* k = icalcomponent_new(ICAL_VCALENDAR_COMPONENT);
    icalcomponent_add_property(k, icalproperty_new_version("2.0"));
    icalcomponent_add_property(
        k, icalproperty_new_prodid((std::string("-//Kalmiro//") + WersjaProgramu::Tytul + "//PL").c_str()));
    return k;
}

// An alarm with an identifier of its own, so that a later snooze can refer to it. The caller owns
// it until it is added to an item.
icalcomponent* NowyAlarm(const QString& opis)
{
    icalcomponent* a = icalcomponent_new(ICAL_VALARM_COMPONENT);
    icalcomponent_add_property(a, icalproperty_new_uid(NowyIdentyfikator().c_str()));
    icalcomponent_add_property(a, icalproperty_new_action(ICAL_ACTION_DISPLAY));
    icalcomponent_add_property(a, icalproperty_new_description(opis.toUtf8().constData()));
    // A null time makes the trigger relative, and a zero duration from the end puts it exactly at
    // the due time. It then follows the item when DUE moves.
    icaltriggertype tr;
    tr.time = icaltime_null_time();
    tr.duration = icaldurationtype_null_duration();
    icalproperty* t = icalproperty_new_trigger(tr);
    icalproperty_add_parameter(t, icalparameter_new_related(ICAL_RELATED_END));
    icalcomponent_add_property(a, t);
    return a;
}

// The `_r` call hands over a buffer that must be freed here; if it gives null, the result is
// empty.
QByteArray Serializuj(icalcomponent* k)
{
    char* s = icalcomponent_as_ical_string_r(k);
    QByteArray b(s ? s : "");
    std::free(s);
    return b;
}

// Builds a component from nothing: a journal entry for `Dziennik`, a to-do for every other kind,
// events included. The caller owns it until it is added to a calendar.
icalcomponent* NowyElement(const ElementKalendarza& e, const QDateTime& teraz)
{
    const bool notatka = e.rodzaj == ElementKalendarza::Dziennik;
    icalcomponent* c = icalcomponent_new(notatka ? ICAL_VJOURNAL_COMPONENT : ICAL_VTODO_COMPONENT);
    icalcomponent_set_uid(c, e.uid.c_str());
    icalcomponent_add_property(c, icalproperty_new_dtstamp(Utc(teraz)));
    icalcomponent_add_property(c, icalproperty_new_created(Utc(teraz)));
    icalcomponent_add_property(c, icalproperty_new_lastmodified(Utc(teraz)));
    icalcomponent_set_summary(c, e.temat.c_str());
    // A journal entry gets only its title and today's date, so it returns before the text, due
    // time, repetition and alarm are written.
    if (notatka) {
        icaltimetype dzien = Plywajacy(teraz);
        dzien.is_date = 1;
        dzien.hour = dzien.minute = dzien.second = 0;
        icalcomponent_add_property(c, icalproperty_new_dtstart(dzien));
        return c;
    }
    if (!e.tresc.empty())
        icalcomponent_set_description(c, e.tresc.c_str());
    const QDateTime termin = ZCzesci(e.termin);
    icalcomponent_add_property(c, icalproperty_new_due(Plywajacy(termin)));
    if (e.powtarzanie.czestosc != Powtarzanie::Brak) {
        // A series starts where its next occurrence is.
        icalcomponent_add_property(c, icalproperty_new_dtstart(Plywajacy(termin)));
        icalcomponent_add_property(c, icalproperty_new_rrule(RegulaIcal(e.powtarzanie)));
    }
    if (!e.regulaWlasna.empty()) {
        icalproperty* w = icalproperty_new_x(e.regulaWlasna.c_str());
        icalproperty_set_x_name(w, Wlasna);
        icalcomponent_add_property(c, w);
    }
    icalcomponent* a = NowyAlarm(QString::fromStdString(e.temat));
    // The later of the two times is used so that `Element` reads the item back as shown: at 12:00,
    // an item due at 15:00 is acknowledged at 15:00, as 12:00 would come before the alarm.
    if (e.pokazane)
        icalcomponent_add_property(a, icalproperty_new_acknowledged(Utc(std::max(teraz, termin))));
    icalcomponent_add_component(c, a);
    return c;
}

// Moves a time by `s` seconds of wall-clock time, keeping its kind (floating,
// UTC or zoned); a date becomes a floating date-time.
icaltimetype Przesun(icaltimetype t, qint64 s)
{
    // A date has no time of day to move, so it is counted from midnight: 10 May moved by 32400
    // seconds becomes 9:00 on 10 May.
    if (t.is_date) {
        const QDateTime d = QDateTime(QDate(t.year, t.month, t.day), QTime(0, 0)).addSecs(s);
        return Plywajacy(d);
    }
    icaltime_adjust(&t, 0, 0, 0, static_cast<int>(s));
    return t;
}

// Handles DUE and DTSTART only. A missing property is left missing, so both can be asked for
// without checking first.
void PrzesunWlasciwosc(icalcomponent* c, icalproperty_kind k, qint64 s)
{
    icalproperty* p = icalcomponent_get_first_property(c, k);
    if (!p)
        return;
    // The zone parameter stays with the property; only its value moves.
    const bool due = k == ICAL_DUE_PROPERTY;
    const icaltimetype t = Przesun(due ? icalproperty_get_due(p) : icalproperty_get_dtstart(p), s);
    // A date may have just become a date-time, and a VALUE=DATE parameter left in place would
    // contradict the new value.
    icalproperty_remove_parameter_by_kind(p, ICAL_VALUE_PARAMETER);
    if (due)
        icalproperty_set_due(p, t);
    else
        icalproperty_set_dtstart(p, t);
}

// Earlier acknowledgements are removed first, so the alarm ends with exactly one.
void Potwierdz(icalcomponent* alarm, const QDateTime& kiedy)
{
    UsunWszystkie(alarm, ICAL_ACKNOWLEDGED_PROPERTY);
    icalcomponent_add_property(alarm, icalproperty_new_acknowledged(Utc(kiedy)));
}

// The snoozes are gathered before any is removed, as removing one inside the loop would disturb
// libical's iteration. `Alarm` entries pointing at them are dangling afterwards; one returned by
// `Glowny` stays valid, because it is not a snooze.
void UsunDrzemki(icalcomponent* c)
{
    std::vector<icalcomponent*> drzemki;
    for (icalcomponent* a = icalcomponent_get_first_component(c, ICAL_VALARM_COMPONENT); a;
         a = icalcomponent_get_next_component(c, ICAL_VALARM_COMPONENT))
        if (Drzemka(a))
            drzemki.push_back(a);
    for (icalcomponent* a : drzemki) {
        icalcomponent_remove_component(c, a);
        icalcomponent_free(a);
    }
}

// Milliseconds are left out, as a calendar cannot keep them; comparing them would make an
// unchanged time look edited.
bool RowneCzesci(const CzesciDaty& a, const CzesciDaty& b)
{
    return a.rok == b.rok && a.miesiac == b.miesiac && a.dzien == b.dzien && a.godzina == b.godzina &&
           a.minuta == b.minuta && a.sekunda == b.sekunda;
}

// Whether `po` is `przed` moved on by one of the reminder's postponements
// (5 minutes to a week); any other new time is an edit.
bool Odlozenie(const QDateTime& przed, const QDateTime& po)
{
    // The match is exact to the second: 9:00 to 9:15 is a postponement, 9:00 to 9:20 an edit.
    for (int minut : {5, 10, 15, 30, 60, 180, 360})
        if (przed.addSecs(minut * 60) == po)
            return true;
    // Whole days are added by calendar, so the hour stays the same across a change to or from
    // summer time.
    for (int dni : {1, 3, 7})
        if (przed.addDays(dni) == po)
            return true;
    return false;
}

// The to-do `c` (read as `stary`) takes what changed in `nowy`.
void ZmienZadanie(icalcomponent* c, const ElementKalendarza& stary, const ElementKalendarza& nowy,
                  const QDateTime& teraz)
{
    // Each property is written only if its value differs, so an untouched one keeps its parameters
    // and any details this program does not read.
    if (nowy.temat != stary.temat)
        icalcomponent_set_summary(c, nowy.temat.c_str());
    if (nowy.tresc != stary.tresc) {
        UsunWszystkie(c, ICAL_DESCRIPTION_PROPERTY);
        if (!nowy.tresc.empty())
            icalcomponent_set_description(c, nowy.tresc.c_str());
    }
    const QDateTime termin = ZCzesci(nowy.termin);
    // A changed rule is replaced whole; an unchanged one stays as the file has it, including the
    // parts that `reszta` only marks.
    if (!(nowy.powtarzanie == stary.powtarzanie)) {
        UsunWszystkie(c, ICAL_RRULE_PROPERTY);
        if (nowy.powtarzanie.czestosc != Powtarzanie::Brak)
            icalcomponent_add_property(c, icalproperty_new_rrule(RegulaIcal(nowy.powtarzanie)));
    }
    if (nowy.regulaWlasna != stary.regulaWlasna) {
        if (icalproperty* w = WlasnaWlasciwosc(c)) {
            icalcomponent_remove_property(c, w);
            icalproperty_free(w);
        }
        if (!nowy.regulaWlasna.empty()) {
            icalproperty* w = icalproperty_new_x(nowy.regulaWlasna.c_str());
            icalproperty_set_x_name(w, Wlasna);
            icalcomponent_add_property(c, w);
        }
    }

    // Read before any date is touched, since the shift below is measured from the old alarm time.
    Terminy t = TerminyElementu(c);
    std::vector<Alarm> alarmy = Alarmy(c, t);
    if (!stary.maTermin || !RowneCzesci(stary.termin, nowy.termin)) {
        const Alarm* glowny = Glowny(alarmy);
        // It is a postponement only if the item had been shown and now waits again, does not
        // repeat before or after the change, and moved by one of the fixed steps. Anything else
        // moves the item itself.
        const bool odlozone =
            stary.maTermin && stary.pokazane && !nowy.pokazane && nowy.powtarzanie.czestosc == Powtarzanie::Brak &&
            stary.powtarzanie.czestosc == Powtarzanie::Brak && Odlozenie(ZCzesci(stary.termin), termin);
        if (odlozone && glowny) {
            // Postponed after the reminder: the alarm is acknowledged and
            // snoozed (RFC 9074); the item stays due when it was.
            const char* uid = nullptr;
            if (icalproperty* u = icalcomponent_get_first_property(glowny->c, ICAL_UID_PROPERTY))
                uid = icalproperty_get_uid(u);
            // The snooze names its main alarm by UID, so an alarm without one is given one first.
            if (!uid) {
                icalcomponent_add_property(glowny->c, icalproperty_new_uid(NowyIdentyfikator().c_str()));
                uid = icalproperty_get_uid(icalcomponent_get_first_property(glowny->c, ICAL_UID_PROPERTY));
            }
            // Copied because the pointer belongs to the property inside the tree.
            const std::string uidGlownego = uid;
            // An existing acknowledgement is kept. A new one is never earlier than the alarm, or
            // it would not count as one.
            if (!glowny->potwierdzony)
                Potwierdz(glowny->c, std::max(teraz, glowny->kiedy));
            UsunDrzemki(c);
            icalcomponent* d = icalcomponent_new(ICAL_VALARM_COMPONENT);
            icalcomponent_add_property(d, icalproperty_new_uid(NowyIdentyfikator().c_str()));
            icalcomponent_add_property(d, icalproperty_new_action(ICAL_ACTION_DISPLAY));
            icalcomponent_add_property(d, icalproperty_new_description(nowy.temat.c_str()));
            icaltriggertype tr;
            // For an item due at 9:00 and put off to 9:15, DUE stays at 9:00 and the snooze gets
            // 9:15 as a fixed time. `Aktywny` prefers snoozes, so the item reads back with
            // `termin` 9:15.
            tr.time = Utc(termin);
            tr.duration = icaldurationtype_null_duration();
            icalcomponent_add_property(d, icalproperty_new_trigger(tr));
            icalproperty* r = icalproperty_new_relatedto(uidGlownego.c_str());
            icalparameter* typ = icalparameter_new_reltype(ICAL_RELTYPE_X);
            icalparameter_set_xvalue(typ, "SNOOZE");
            icalproperty_add_parameter(r, typ);
            icalcomponent_add_property(d, r);
            icalcomponent_add_component(c, d);
        } else {
            // A new due time (an edit, a series moving on): the item moves
            // so that its first alarm comes then; its snoozes go.
            const QDateTime bylo = glowny ? glowny->kiedy : ZCzesci(stary.termin);
            const qint64 s = stary.maTermin ? bylo.secsTo(termin) : 0;
            UsunDrzemki(c);
            if (!t.koniec && !t.start) {
                icalcomponent_add_property(c, icalproperty_new_due(Plywajacy(termin)));
            } else {
                // Both dates move by the same amount, which keeps the distance between start and
                // due time.
                PrzesunWlasciwosc(c, ICAL_DUE_PROPERTY, s);
                PrzesunWlasciwosc(c, ICAL_DTSTART_PROPERTY, s);
            }
            if (glowny) {
                icalproperty* p = icalcomponent_get_first_property(glowny->c, ICAL_TRIGGER_PROPERTY);
                icaltriggertype tr = icalproperty_get_trigger(p);
                // A relative trigger has already moved with the item; a fixed one has to be set to
                // the new time.
                if (!icaltime_is_null_time(tr.time)) {
                    tr.time = Utc(termin);
                    icalproperty_set_trigger(p, tr);
                }
                // The old acknowledgement belonged to the old time. If the item is to count as
                // shown, it is acknowledged again further down.
                UsunWszystkie(glowny->c, ICAL_ACKNOWLEDGED_PROPERTY);
            }
        }
        // Snoozes were freed or added and the times moved, so the earlier list can no longer be
        // used.
        t = TerminyElementu(c);
        alarmy = Alarmy(c, t);
    }
    // A repetition rule needs a start to count from, also when only the repetition was changed.
    if (nowy.powtarzanie.czestosc != Powtarzanie::Brak && !icalcomponent_get_first_property(c, ICAL_DTSTART_PROPERTY))
        icalcomponent_add_property(c, icalproperty_new_dtstart(Plywajacy(termin)));

    const Alarm* a = Aktywny(alarmy);
    // Worked out from the item as it now stands, since the steps above may have added or removed
    // acknowledgements.
    const bool potwierdzony = a && a->potwierdzony && *a->potwierdzony >= a->kiedy;
    if (nowy.pokazane && !potwierdzony && !Wykonane(c)) {
        // The shown state is kept on an alarm, so an item without one gets an alarm just to hold
        // the acknowledgement. `a` can still be null afterwards if the item has no date to count
        // from.
        if (!a) {
            icalcomponent_add_component(c, NowyAlarm(QString::fromStdString(nowy.temat)));
            alarmy = Alarmy(c, TerminyElementu(c));
            a = Aktywny(alarmy);
        }
        if (a)
            Potwierdz(a->c, std::max(teraz, a->kiedy));
    } else if (!nowy.pokazane && (potwierdzony || Wykonane(c))) {
        // A completed item may have no alarm at all, in which case only its completion is undone
        // below.
        if (a)
            UsunWszystkie(a->c, ICAL_ACKNOWLEDGED_PROPERTY);
        // Waiting for its reminder again: no longer done.
        if (Wykonane(c)) {
            UsunWszystkie(c, ICAL_COMPLETED_PROPERTY);
            UsunWszystkie(c, ICAL_PERCENTCOMPLETE_PROPERTY);
            icalcomponent_set_status(c, ICAL_STATUS_NEEDSACTION);
        }
    }
}

}  // namespace

namespace Ical {

// `elementy` is emptied first and stays empty on failure; `blad` is written only when the result
// is false.
bool Czytaj(const QByteArray& tekst, std::vector<ElementKalendarza>& elementy, QString& blad)
{
    elementy.clear();
    icalcomponent* k = icalparser_parse_string(tekst.constData());
    Zwolnij z{k};
    // A text holding several calendars is returned by libical under one XROOT component, so both
    // kinds of root are accepted.
    if (!k || (icalcomponent_isa(k) != ICAL_VCALENDAR_COMPONENT && icalcomponent_isa(k) != ICAL_XROOT_COMPONENT)) {
        blad = QStringLiteral("To nie jest plik iCalendar.");
        return false;
    }
    const QString b = Bledy(k);
    // One unreadable property refuses the whole text, so that a partly read calendar is not taken
    // for a complete one.
    if (!b.isEmpty()) {
        blad = QStringLiteral("Błąd w pliku iCalendar: ") + b;
        return false;
    }
    auto zKalendarza = [&](icalcomponent* kal) {
        for (icalcomponent* c = icalcomponent_get_first_component(kal, ICAL_ANY_COMPONENT); c;
             c = icalcomponent_get_next_component(kal, ICAL_ANY_COMPONENT)) {
            const icalcomponent_kind kind = icalcomponent_isa(c);
            // Time zones and other helper components are passed over.
            if (kind != ICAL_VTODO_COMPONENT && kind != ICAL_VEVENT_COMPONENT && kind != ICAL_VJOURNAL_COMPONENT)
                continue;
            // An instance moved out of its series belongs to the series.
            if (icalcomponent_get_first_property(c, ICAL_RECURRENCEID_PROPERTY))
                continue;
            elementy.push_back(Element(c));
        }
    };
    if (icalcomponent_isa(k) == ICAL_XROOT_COMPONENT) {
        for (icalcomponent* kal = icalcomponent_get_first_component(k, ICAL_VCALENDAR_COMPONENT); kal;
             kal = icalcomponent_get_next_component(k, ICAL_VCALENDAR_COMPONENT))
            zKalendarza(kal);
    } else {
        zKalendarza(k);
    }
    return true;
}

// Each new item passes to the calendar, so freeing `k` frees them all. `teraz` is local time and
// becomes the created and modified stamp of every item.
QByteArray Plik(const std::vector<ElementKalendarza>& elementy, const CzesciDaty& teraz)
{
    icalcomponent* k = NowyKalendarz();
    Zwolnij z{k};
    const QDateTime t = ZCzesci(teraz);
    for (const ElementKalendarza& e : elementy)
        icalcomponent_add_component(k, NowyElement(e, t));
    return Serializuj(k);
}

// Either edits the item inside `stary` or, when there is nothing to edit, builds a new calendar
// holding `nowy` alone.
QByteArray Zasob(const QByteArray& stary, const ElementKalendarza& nowy, const CzesciDaty& teraz)
{
    const QDateTime t = ZCzesci(teraz);
    icalcomponent* k = stary.isEmpty() ? nullptr : icalparser_parse_string(stary.constData());
    Zwolnij z{k};
    icalcomponent* c = nullptr;
    if (k && icalcomponent_isa(k) == ICAL_VCALENDAR_COMPONENT) {
        const icalcomponent_kind kind =
            nowy.rodzaj == ElementKalendarza::Dziennik ? ICAL_VJOURNAL_COMPONENT : ICAL_VTODO_COMPONENT;
        // Takes the first component of the right kind that is the item itself; one with a
        // RECURRENCE-ID changes a single occurrence and is left as it is.
        for (icalcomponent* x = icalcomponent_get_first_component(k, kind); x;
             x = icalcomponent_get_next_component(k, kind))
            if (!icalcomponent_get_first_property(x, ICAL_RECURRENCEID_PROPERTY)) {
                c = x;
                break;
            }
    }
    // Reached when `stary` is empty, cannot be parsed, is not a single calendar or holds no
    // matching item.
    if (!c) {
        icalcomponent* nowyKal = NowyKalendarz();
        Zwolnij zn{nowyKal};
        icalcomponent_add_component(nowyKal, NowyElement(nowy, t));
        return Serializuj(nowyKal);
    }
    // The comparison is with what `stary` says, read before any change, so only differences from
    // that text are written.
    const ElementKalendarza stare = Element(c);
    // Only the title of a journal entry is updated; its text and date stay as they were.
    if (nowy.rodzaj == ElementKalendarza::Dziennik) {
        if (nowy.temat != stare.temat)
            icalcomponent_set_summary(c, nowy.temat.c_str());
    } else {
        ZmienZadanie(c, stare, nowy, t);
    }
    // Both stamps are renewed on every call, even when nothing else differed.
    Ustaw(c, icalproperty_new_lastmodified(Utc(t)));
    Ustaw(c, icalproperty_new_dtstamp(Utc(t)));
    // The whole old tree is written out, so time zones, changed occurrences and unknown properties
    // stay in the text.
    return Serializuj(k);
}

}  // namespace Ical
