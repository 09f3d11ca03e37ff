#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# The floor for the synchronisation's first upload: the same requests as the
# program's (one PUT a new item, If-None-Match: *, each answer checked), sent
# by a bare client with nothing else to do, WINDOW at a time, each on a
# connection of its own that is kept while the server keeps it.
#   wysylka_wzorcowa.py COLLECTION_URL USER PASSWORD FOLDER WINDOW
# FOLDER holds the items (*.ics), each sent to COLLECTION_URL/<its name>.
# Prints the milliseconds it took; exits 1 when any PUT was not taken.
import base64
import http.client
import os
import queue
import sys
import threading
import time
import urllib.parse


def main():
    adres, uzytkownik, haslo, folder, okno = sys.argv[1:6]
    u = urllib.parse.urlsplit(adres)
    sciezka = u.path if u.path.endswith("/") else u.path + "/"
    pliki = sorted(f for f in os.listdir(folder) if f.endswith(".ics"))
    tresci = []
    for f in pliki:
        with open(os.path.join(folder, f), "rb") as p:
            tresci.append((sciezka + urllib.parse.quote(f), p.read()))
    kolejka = queue.Queue()
    for t in tresci:
        kolejka.put(t)
    haslo_b = base64.b64encode((uzytkownik + ":" + haslo).encode()).decode()
    bledy = []

    def pracuj():
        polaczenie = None
        while True:
            try:
                cel, tresc = kolejka.get_nowait()
            except queue.Empty:
                break
            for proba in range(2):
                if polaczenie is None:
                    polaczenie = http.client.HTTPConnection(u.hostname, u.port)
                try:
                    polaczenie.request("PUT", cel, body=tresc, headers={
                        "Authorization": "Basic " + haslo_b,
                        "Content-Type": "text/calendar; charset=utf-8",
                        "If-None-Match": "*"})
                    o = polaczenie.getresponse()
                    o.read()
                    if o.status != 201 and o.status != 204:
                        bledy.append((cel, o.status))
                    if o.getheader("Connection", "").lower() == "close" or o.version == 10:
                        polaczenie.close()
                        polaczenie = None
                    break
                except (http.client.HTTPException, OSError):
                    # The server closed a kept connection: once more on a new one.
                    polaczenie.close()
                    polaczenie = None
                    if proba == 1:
                        bledy.append((cel, 0))

    t0 = time.monotonic()
    watki = [threading.Thread(target=pracuj) for _ in range(int(okno))]
    for w in watki:
        w.start()
    for w in watki:
        w.join()
    ms = (time.monotonic() - t0) * 1000
    print("%.0f" % ms)
    if bledy:
        print("not taken: %d, e.g. %s" % (len(bledy), bledy[:3]), file=sys.stderr)
        sys.exit(1)


main()
