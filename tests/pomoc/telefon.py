#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# The second client of the synchronisation tests: python3-caldav, working on
# the calendar the way a phone's task app does. Run with Debian's own Python:
#   telefon.py KALENDARZ UZYTKOWNIK HASLO lista
#   telefon.py KALENDARZ UZYTKOWNIK HASLO dodaj UID TEMAT DUE_UTC   (20090330T080000Z)
#   telefon.py KALENDARZ UZYTKOWNIK HASLO temat UID NOWY_TEMAT
#   telefon.py KALENDARZ UZYTKOWNIK HASLO wykonaj UID
#   telefon.py KALENDARZ UZYTKOWNIK HASLO usun UID
#   telefon.py KALENDARZ UZYTKOWNIK HASLO surowy NAZWA TEKST   (an item as given)
# "lista" prints one JSON object per item: uid, kind, summary, due (as
# written), rrule, x-kalmiro, the first alarm's trigger (seconds from what it
# is related to, or its moment) and RELATED, acknowledged, status.
import datetime
import json
import sys

import caldav
import icalendar


def elementy(kalendarz):
    for obj in kalendarz.objects_by_sync_token(load_objects=True):
        if not obj.data:
            continue
        cal = icalendar.Calendar.from_ical(obj.data)
        for c in cal.walk():
            if c.name in ("VTODO", "VJOURNAL", "VEVENT"):
                yield obj, cal, c


def tekst(v):
    if v is None:
        return ""
    if hasattr(v, "to_ical"):
        return v.to_ical().decode()
    return str(v)


def trigger(alarm):
    """Seconds from the time it is related to, or the moment as written."""
    if alarm is None:
        return ""
    t = alarm["trigger"].dt
    if isinstance(t, datetime.timedelta):
        return str(int(t.total_seconds()))
    return alarm["trigger"].to_ical().decode()


def znajdz(kalendarz, uid):
    for obj, cal, c in elementy(kalendarz):
        if str(c.get("uid")) == uid:
            return obj, cal, c
    sys.exit("no item " + uid)


def zapisz(obj, cal, c):
    now = datetime.datetime.now(datetime.timezone.utc)
    for k in ("last-modified", "dtstamp"):
        if k in c:
            del c[k]
    c.add("last-modified", now)
    c.add("dtstamp", now)
    obj.data = cal.to_ical().decode()
    obj.save()


def main():
    url, user, password, cmd = sys.argv[1:5]
    args = sys.argv[5:]
    client = caldav.DAVClient(url=url, username=user, password=password)
    kalendarz = caldav.Calendar(client=client, url=url)
    if cmd == "lista":
        for obj, cal, c in elementy(kalendarz):
            alarm = next((a for a in c.walk("VALARM")), None)
            print(json.dumps({
                "uid": str(c.get("uid")),
                "kind": c.name,
                "summary": str(c.get("summary", "")),
                "due": tekst(c.get("due")),
                "rrule": tekst(c.get("rrule")),
                "x": str(c.get("x-kalmiro-okresowosc", "")),
                "trigger": trigger(alarm),
                "related": str(alarm["trigger"].params.get("RELATED", "")) if alarm is not None else "",
                "ack": any("acknowledged" in a for a in c.walk("VALARM")),
                "status": str(c.get("status", "")),
            }, ensure_ascii=False))
    elif cmd == "dodaj":
        uid, summary, due = args
        now = datetime.datetime.now(datetime.timezone.utc).strftime("%Y%m%dT%H%M%SZ")
        kalendarz.save_todo(
            "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Telefon//Zadania 1.0//EN\r\n"
            "BEGIN:VTODO\r\nUID:%s\r\nDTSTAMP:%s\r\nLAST-MODIFIED:%s\r\nSUMMARY:%s\r\nDUE:%s\r\n"
            "CATEGORIES:Telefon\r\nBEGIN:VALARM\r\nACTION:DISPLAY\r\nDESCRIPTION:%s\r\n"
            "TRIGGER;RELATED=END:-PT15M\r\nEND:VALARM\r\nEND:VTODO\r\nEND:VCALENDAR\r\n"
            % (uid, now, now, summary, due, summary))
    elif cmd == "temat":
        uid, summary = args
        obj, cal, c = znajdz(kalendarz, uid)
        c["summary"] = icalendar.vText(summary)
        zapisz(obj, cal, c)
    elif cmd == "wykonaj":
        obj, cal, c = znajdz(kalendarz, args[0])
        c["status"] = icalendar.vText("COMPLETED")
        zapisz(obj, cal, c)
    elif cmd == "usun":
        obj, cal, c = znajdz(kalendarz, args[0])
        obj.delete()
    elif cmd == "surowy":
        nazwa, tresc = args
        r = client.put(str(kalendarz.url.join(nazwa)), tresc.encode("utf-8"),
                       {"Content-Type": "text/calendar; charset=utf-8"})
        if r.status >= 300:
            sys.exit("HTTP %d" % r.status)
    else:
        sys.exit("unknown command " + cmd)


main()
