#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Kalmiro as a screen reader sees it over AT-SPI, for tests/test_dostepnosc.cpp.

Every command names the program by the path of its executable, which Qt
gives as the application's description, so the reader can listen before the
program starts; it answers in JSON, one object a line, and ends with 0 when
it did what it was asked.

  czytnik.py PROGRAM drzewo                  every object of the program's windows
  czytnik.py PROGRAM akcja ROLA NAZWA AKCJA  runs an action of the first object of that role and name
  czytnik.py PROGRAM tekst ROLA NAZWA        the text of the first object of that role and name
  czytnik.py PROGRAM sluchaj                 the program's events as they come; "gotowe" once listening
"""

import json
import sys
import time

import pyatspi


def program(sciezka, sekundy=30):
    """The program's accessible application, once it is on the bus."""
    koniec = time.monotonic() + sekundy
    while time.monotonic() < koniec:
        pulpit = pyatspi.Registry.getDesktop(0)
        for i in range(pulpit.childCount):
            a = pulpit.getChildAtIndex(i)
            try:
                if a is not None and a.description == sciezka:
                    return a
            except Exception:
                pass
        time.sleep(0.2)
    return None


def opis(o, okno=""):
    """What a reader gets of one object."""
    stany = o.getState()
    etykiety, akcje = [], []
    for r in o.getRelationSet():
        if r.getRelationType() == pyatspi.RELATION_LABELLED_BY:
            etykiety += [r.getTarget(i).name for i in range(r.getNTargets())]
    try:
        a = o.queryAction()
        akcje = [a.getName(i) for i in range(a.nActions)]
    except NotImplementedError:
        pass
    rodzic = o.parent
    return {
        "okno": okno,
        "rola": o.getRoleName(),
        "nazwa": o.name,
        "opis": o.description,
        "rodzic": rodzic.name if rodzic is not None else "",
        "rolaRodzica": rodzic.getRoleName() if rodzic is not None else "",
        "widoczny": stany.contains(pyatspi.STATE_SHOWING),
        "fokus": stany.contains(pyatspi.STATE_FOCUSABLE),
        "etykiety": etykiety,
        "akcje": akcje,
    }


def obiekty(aplikacja):
    """(window name, object) for every object, windows first in their order."""
    for i in range(aplikacja.childCount):
        okno = aplikacja.getChildAtIndex(i)
        if okno is None:
            continue
        stos = [okno]
        while stos:
            o = stos.pop()
            yield okno.name, o
            for j in reversed(range(o.childCount)):
                d = o.getChildAtIndex(j)
                if d is not None:
                    stos.append(d)


def znajdz(aplikacja, rola, nazwa):
    trafione = [o for _, o in obiekty(aplikacja) if o.getRoleName() == rola and o.name == nazwa]
    # One on screen before a hidden one of the same name.
    trafione.sort(key=lambda o: not o.getState().contains(pyatspi.STATE_SHOWING))
    return trafione[0] if trafione else None


def sluchaj(sciezka):
    def zdarzenie(e):
        try:
            if e.host_application is None or e.host_application.description != sciezka:
                return
            w = opis(e.source)
        except Exception:
            w = {"rola": "?", "nazwa": "?", "opis": "", "widoczny": False}
        w["typ"] = e.type
        w["szczegol"] = e.detail1
        print(json.dumps(w, ensure_ascii=False), flush=True)

    # The clock's name changes tell how far the program has got.
    # As a reader does, for every change of a name or a description, so the
    # bus library's copies of them stay true.
    for typ in ("focus:", "object:state-changed:showing", "window:activate",
                "object:property-change:accessible-name", "object:property-change:accessible-description"):
        pyatspi.Registry.registerEventListener(zdarzenie, typ)
    print(json.dumps("gotowe"), flush=True)
    pyatspi.Registry.start()


def main():
    sciezka, polecenie = sys.argv[1], sys.argv[2]
    if polecenie == "sluchaj":
        sluchaj(sciezka)
        return 0
    aplikacja = program(sciezka)
    if aplikacja is None:
        return 2
    if polecenie == "drzewo":
        for okno, o in obiekty(aplikacja):
            try:
                print(json.dumps(opis(o, okno), ensure_ascii=False))
            except Exception:
                pass
        return 0
    o = znajdz(aplikacja, sys.argv[3], sys.argv[4])
    if o is None:
        return 1
    if polecenie == "tekst":
        t = o.queryText()
        print(json.dumps(t.getText(0, t.characterCount), ensure_ascii=False))
        return 0
    if polecenie == "akcja":
        a = o.queryAction()
        for i in range(a.nActions):
            if a.getName(i) == sys.argv[5]:
                return 0 if a.doAction(i) else 1
    return 1


if __name__ == "__main__":
    sys.exit(main())
