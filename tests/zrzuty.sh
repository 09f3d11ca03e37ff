#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Screenshots of Kalmiro's windows for the README, taken under Xvfb.
#
#   bash tests/zrzuty.sh [folder]          # default folder: docs/zrzuty
#
# Environment:
#   KALMIRO  the program to start (default: build/kalmiro)
#   SKALA    1 for 96 dpi (default), 2 for 192 dpi (Qt's scale factor 2)
#
# Needs xvfb, xdotool and imagemagick. Not part of the test run.
# The program runs with its own temporary data, config and runtime folders
# on a display of its own, so a running Kalmiro of the user is not touched.
set -euo pipefail

REPO=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
WYJSCIE=${1:-$REPO/docs/zrzuty}
PROGRAM=${KALMIRO:-$REPO/build/kalmiro}
SKALA=${SKALA:-1}

for narzedzie in Xvfb xdotool import convert; do
    command -v "$narzedzie" >/dev/null || { echo "brak programu: $narzedzie" >&2; exit 1; }
done
[ -x "$PROGRAM" ] || { echo "brak programu: $PROGRAM (zbuduj go najpierw)" >&2; exit 1; }
# The windows' caption, "Kalmiro" and the version.
TYTUL=$("$PROGRAM" --version)
case $SKALA in 1 | 2) ;; *) echo "SKALA musi być 1 albo 2" >&2; exit 1 ;; esac
mkdir -p "$WYJSCIE"
WYJSCIE=$(cd "$WYJSCIE" && pwd)

TMP=$(mktemp -d /tmp/kalmiro-zrzuty.XXXXXX)
XVFB_PID=
PROGRAM_PID=
sprzatnij() {
    if [ -n "$PROGRAM_PID" ]; then kill "$PROGRAM_PID" 2>/dev/null || true; fi
    if [ -n "$XVFB_PID" ]; then kill "$XVFB_PID" 2>/dev/null || true; fi
    rm -rf "$TMP"
}
trap sprzatnij EXIT

# A display of our own: the first free number from 161 on.
for numer in $(seq 161 199); do
    [ -e "/tmp/.X$numer-lock" ] || [ -e "/tmp/.X11-unix/X$numer" ] && continue
    Xvfb ":$numer" -screen 0 $((1280 * SKALA))x$((1024 * SKALA))x24 -dpi 96 -nolisten tcp -noreset \
        >"$TMP/xvfb.log" 2>&1 &
    XVFB_PID=$!
    for _ in $(seq 50); do
        [ -e "/tmp/.X11-unix/X$numer" ] && break
        kill -0 "$XVFB_PID" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$XVFB_PID" 2>/dev/null && [ -e "/tmp/.X11-unix/X$numer" ] && break
    XVFB_PID=
done
[ -n "$XVFB_PID" ] || { echo "Xvfb nie wystartował" >&2; cat "$TMP/xvfb.log" >&2; exit 1; }
export DISPLAY=:$numer

mkdir -p "$TMP/dane/Kalmiro" "$TMP/config" "$TMP/run"
chmod 700 "$TMP/run"
export XDG_DATA_HOME=$TMP/dane XDG_CONFIG_HOME=$TMP/config XDG_RUNTIME_DIR=$TMP/run
unset QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS QT_AUTO_SCREEN_SCALE_FACTOR QT_ENABLE_HIGHDPI_SCALING
[ "$SKALA" = 2 ] && export QT_SCALE_FACTOR=2
export QT_QPA_PLATFORM=xcb

# Moments as seconds since 1970: an offset from now, or a day counted from
# today with a time of day.
teraz() { date +%s; }
dnia() { date -d "$(date +%F) $1 days $2" +%s; }
# The Polish short date and long time form ("15.03.2026 08:30:00").
czas() { date -d "@$1" '+%-d.%m.%Y %H:%M:%S'; }

# Tasks of today around the current time: those already past have their
# reminders shown, so nothing fires while the windows are photographed.
dane_glowne() {
    local t zadania=()
    t=$(teraz)
    # moment|subject|body|rule|shown
    zadania=(
        "$((t - 10800))|Przegląd poczty|Odpowiedzieć na zaległe wiadomości.||-1"
        "$((t - 3600))|Spotkanie zespołu|Sala 2, omówić plan na przyszły tydzień.||-1"
        "$((t + 3600))|Zadzwonić do pani Łucji|W sprawie źródła danych do raportu.||0"
        "$((t + 7200))|Odebrać paczkę z poczty|Awizo leży na biurku.||0"
        "$(dnia 3 18:00)|Urodziny Małgosi|Kupić kwiaty i tort.||0"
        "$(dnia 9 09:30)|Wizyta u dentysty|Gabinet na ul. Żeromskiego.||0"
        "$(dnia 24 00:00)|Przegląd samochodu|||0"
        "$((t + 86400))|Podlać kwiaty||D1P1|0"
        "$(dnia 2 19:00)|Trening na siłowni||E24P4|0"
        "$(dnia 12 10:00)|Opłacić czynsz||M1P3|0"
        "$(dnia -6 17:00)|Zebranie w szkole|Świadectwa i wycieczka.||-1"
        "$(dnia -2 08:00)|Wysłać życzenia|||-1"
    )
    # The data file keeps its tasks in date order.
    mapfile -t zadania < <(printf '%s\n' "${zadania[@]}" | sort -n)
    zapisz_dane "${zadania[@]}" -- "Kupić mleko i chleb" "Oddać książkę do biblioteki" "Hasło do Wi-Fi: źdźbło123"
}

# One task due a few seconds after the start: its reminder comes up by itself.
dane_przypomnienie() {
    zapisz_dane "$(($(teraz) + 3))|Zadzwonić do pani Łucji|W sprawie źródła danych do kwartalnego raportu sprzedaży; przygotować zestawienie.||0" --
}

# zapisz_dane "moment|subject|body|rule|shown"... -- note...
zapisz_dane() {
    local zadania=() notatki=() i=0 z n c t r o p
    while [ $# -gt 0 ] && [ "$1" != "--" ]; do zadania+=("$1"); shift; done
    [ $# -gt 0 ] && shift
    notatki=("$@")
    {
        printf '[MAIN]\r\nWersja=2,0\r\nIlosc=%d\r\nBeep=-\r\nCzysc=0\r\nAktualizacja=0\r\n' $((${#zadania[@]} - 1))
        for z in "${zadania[@]}"; do
            IFS='|' read -r c t r o p <<<"$z"
            printf '[Zadanie%d]\r\nTemat=%s\r\nCzas=%s\r\nTresc=%s\r\nOkresowosc=%s\r\nPokazane=%s\r\n' \
                "$i" "$t" "$(czas "$c")" "$r" "$o" "$p"
            i=$((i + 1))
        done
        printf '[Notatki]\r\nIlosc=%d\r\n' $((${#notatki[@]} - 1))
        i=0
        for n in "${notatki[@]}"; do
            printf 'Notatka%d=%s\r\n' "$i" "$n"
            i=$((i + 1))
        done
    } >"$TMP/dane/Kalmiro/dane.dat"
}

uruchom() {
    # Polish regional formats: the data file's dates above follow them.
    LANG=pl_PL.UTF-8 LC_ALL=pl_PL.UTF-8 LANGUAGE=pl "$PROGRAM" >>"$TMP/kalmiro.log" 2>&1 &
    PROGRAM_PID=$!
}

zakoncz() {
    kill "$PROGRAM_PID" 2>/dev/null || true
    wait "$PROGRAM_PID" 2>/dev/null || true
    PROGRAM_PID=
}

# The visible window of our program with the given caption, other than $2.
# The editor's and the reminder's captions end in Braille blanks (U+2800),
# so KWin does not number them: anything but printable ASCII may follow.
okno() {
    local nazwa=$1 inne=${2:-} w
    for _ in $(seq 100); do
        for w in $(xdotool search --onlyvisible --all --pid "$PROGRAM_PID" --name "^$nazwa[^ -~]*\$" 2>/dev/null); do
            [ "$w" != "$inne" ] && { echo "$w"; return 0; }
        done
        sleep 0.1
    done
    echo "nie ma okna \"$nazwa\"" >&2
    cat "$TMP/kalmiro.log" >&2
    return 1
}

# A click at a point of the window given in pixels at 96 dpi.
kliknij() {
    xdotool mousemove --window "$1" $(($2 * SKALA)) $(($3 * SKALA)) click 1
    sleep 0.6
}

zrzut() {
    # The pointer is moved away so that no hover effect is photographed.
    xdotool mousemove 0 0
    sleep 0.5
    import -window "$1" "$TMP/zrzut.png"
    # A palette of 256 colours is plenty for a window and keeps the file small.
    convert "$TMP/zrzut.png" -strip +dither -colors 256 -define png:compression-level=9 "PNG8:$WYJSCIE/$2"
    echo "$WYJSCIE/$2"
}

# The main window, its two views and the management view's three pages.
dane_glowne
uruchom
GLOWNE=$(okno "$TYTUL")
sleep 1
zrzut "$GLOWNE" glowne-biezace.png
kliknij "$GLOWNE" 74 113 # "Zarządzanie zadaniami"
zrzut "$GLOWNE" glowne-zarzadzanie.png
# The pages by the keyboard, from the first grid's first row: the tabs'
# places depend on the font.
kliknij "$GLOWNE" 400 122
xdotool key ctrl+Tab
zrzut "$GLOWNE" glowne-okresowe.png
xdotool key ctrl+Tab
zrzut "$GLOWNE" glowne-archiwum.png
kliknij "$GLOWNE" 74 71 # "Bieżące"

# The task editor, for a new task, collapsed and with the recurrence panel.
kliknij "$GLOWNE" 72 190 # "Dodaj zadanie"
EDYTOR=$(okno "$TYTUL" "$GLOWNE")
sleep 0.5
kliknij "$EDYTOR" 280 60 # subject box
LC_ALL=C.UTF-8 xdotool type --delay 40 "Zadzwonić do pani Łucji"
sleep 0.3
zrzut "$EDYTOR" edytor.png
kliknij "$EDYTOR" 500 99 # "Okresowość:"
zrzut "$EDYTOR" edytor-okresowosc.png
kliknij "$EDYTOR" 465 20 # "Odrzuć"

# The options window.
kliknij "$GLOWNE" 72 446 # "Opcje"
OPCJE=$(okno "$TYTUL - Opcje")
sleep 0.5
zrzut "$OPCJE" opcje.png
zakoncz

# A reminder, in a run of its own.
dane_przypomnienie
uruchom
GLOWNE=$(okno "$TYTUL")
PRZYPOMNIENIE=$(okno "$TYTUL" "$GLOWNE")
sleep 1
zrzut "$PRZYPOMNIENIE" przypomnienie.png
zakoncz
