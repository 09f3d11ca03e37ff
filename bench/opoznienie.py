#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# A TCP relay on 127.0.0.1 that holds everything it passes for DELAY_MS in
# each direction, as a server across a network would (a round trip of twice
# DELAY_MS), for the synchronisation's benchmark:
#   opoznienie.py LISTEN_PORT SERVER_PORT DELAY_MS [COUNTS_FILE]
# It counts the HTTP requests it relays, the 401 answers among them and the
# connections, and on SIGTERM writes them to COUNTS_FILE:
# "N requests, M unauthorised, C connections".
import asyncio
import signal
import sys

zadania = 0
odmowy = 0
polaczenia = 0


async def przekaz(czytnik, pisarz, opoznienie, liczy):
    global zadania, odmowy
    kolejka = asyncio.Queue()

    async def wysylaj():
        while True:
            kiedy, dane = await kolejka.get()
            if dane is None:
                break
            czekaj = kiedy - asyncio.get_running_loop().time()
            if czekaj > 0:
                await asyncio.sleep(czekaj)
            pisarz.write(dane)
            await pisarz.drain()
        pisarz.close()

    nadawca = asyncio.create_task(wysylaj())
    try:
        while True:
            dane = await czytnik.read(65536)
            if not dane:
                break
            # Request lines and status lines start a chunk as a rule; what
            # is counted is only reported, never acted on.
            if liczy == "zadania":
                for m in (b"PUT ", b"GET ", b"DELETE ", b"REPORT ", b"PROPFIND ", b"MKCALENDAR "):
                    zadania += dane.count(b"\r\n" + m) + (1 if dane.startswith(m) else 0)
            else:
                odmowy += dane.count(b"HTTP/1.1 401") + dane.count(b"HTTP/1.0 401")
            await kolejka.put((asyncio.get_running_loop().time() + opoznienie, dane))
    except ConnectionError:
        pass
    await kolejka.put((0, None))
    try:
        await nadawca
    except ConnectionError:
        pass


async def main():
    port, cel, ms = int(sys.argv[1]), int(sys.argv[2]), float(sys.argv[3])
    opoznienie = ms / 1000

    async def klient(czytnik, pisarz):
        global polaczenia
        polaczenia += 1
        try:
            c2, p2 = await asyncio.open_connection("127.0.0.1", cel)
        except OSError:
            pisarz.close()
            return
        await asyncio.gather(przekaz(czytnik, p2, opoznienie, "zadania"), przekaz(c2, pisarz, opoznienie, "odpowiedzi"))

    serwer = await asyncio.start_server(klient, "127.0.0.1", port)
    koniec = asyncio.Event()
    asyncio.get_running_loop().add_signal_handler(signal.SIGTERM, koniec.set)
    async with serwer:
        await koniec.wait()
    if len(sys.argv) > 4:
        with open(sys.argv[4], "w") as f:
            f.write("%d requests, %d unauthorised, %d connections\n" % (zadania, odmowy, polaczenia))


asyncio.run(main())
