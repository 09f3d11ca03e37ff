#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# An HTTP relay on 127.0.0.1 in front of a real CalDAV server that spoils its
# answers to calendar-query reports, as a server that refuses or garbles them:
#   zapytanie.py LISTEN_PORT SERVER_PORT MODE LOG_FILE
# MODE: "przepusc" (passed as they are), a status such as "403" (answered
# with it), "ucieta" (the server's answer cut in half) or "polowa" (every
# other item left out of it). Each such report adds a line to LOG_FILE before
# it is answered; everything else passes as it is, uncompressed.
import http.client
import http.server
import re
import sys

port, cel, tryb, dziennik = int(sys.argv[1]), int(sys.argv[2]), sys.argv[3], sys.argv[4]
POMIJANE = {"host", "accept-encoding", "connection", "keep-alive", "transfer-encoding", "content-length"}


class Posrednik(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def przekaz(self):
        dlugosc = int(self.headers.get("Content-Length") or 0)
        tresc = self.rfile.read(dlugosc) if dlugosc else None
        naglowki = {k: v for k, v in self.headers.items() if k.lower() not in POMIJANE}
        c = http.client.HTTPConnection("127.0.0.1", cel, timeout=60)
        c.request(self.command, self.path, tresc, naglowki)
        o = c.getresponse()
        status, odpowiedz, jej = o.status, o.read(), o.getheaders()
        c.close()
        if self.command == "REPORT" and tresc and b"calendar-query" in tresc:
            with open(dziennik, "a") as f:
                f.write("%s %d\n" % (tryb, status))
            if tryb.isdigit():
                status, odpowiedz = int(tryb), b""
            elif tryb == "ucieta":
                odpowiedz = odpowiedz[: len(odpowiedz) // 2]
            elif tryb == "polowa":
                czesci = re.split(rb"(?=<(?:[A-Za-z0-9]+:)?response[ >])", odpowiedz)
                koniec = re.split(rb"(?=</(?:[A-Za-z0-9]+:)?multistatus>)", czesci[-1])
                czesci[-1:] = koniec
                odpowiedz = b"".join(czesci[:1] + czesci[1:-1:2] + czesci[-1:])
        self.send_response(status)
        for k, v in jej:
            if k.lower() not in POMIJANE:
                self.send_header(k, v)
        self.send_header("Content-Length", str(len(odpowiedz)))
        self.send_header("Connection", "close")
        self.end_headers()
        self.wfile.write(odpowiedz)
        self.close_connection = True


for metoda in ("GET", "HEAD", "PUT", "DELETE", "REPORT", "PROPFIND", "PROPPATCH", "MKCALENDAR", "OPTIONS", "POST"):
    setattr(Posrednik, "do_" + metoda, Posrednik.przekaz)

http.server.ThreadingHTTPServer(("127.0.0.1", port), Posrednik).serve_forever()
