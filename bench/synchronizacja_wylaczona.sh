#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# What the calendar synchronisation costs the start while it is off: two
# builds of kalmiro side by side (e.g. one without the synchronisation):
#   bash bench/synchronizacja_wylaczona.sh BUILD/kalmiro [OTHER/kalmiro]
# For each, with the same 10,000-task data file and a hidden start:
# (a) the instructions of the main thread from the process's start to the
#     end of the start (DokonczStart), counted by callgrind (valgrind);
#     medians of three;
# (b) VmRSS after 4 s idle, the threads, and whether libical, QtKeychain,
#     Qt Network or the calendar plugin are mapped, under a private Xvfb
#     with a private session bus; medians of seven, the builds alternating.
# Needs valgrind, xvfb and dbus-daemon; bench_start beside the first build
# writes the data file.
set -euo pipefail
[ $# -ge 1 ] || { echo "usage: $0 BUILD/kalmiro [OTHER/kalmiro]" >&2; exit 2; }
programy=("$@")
tmp=$(mktemp -d /tmp/kalmiro-wylaczona-XXXXXX)
trap 'kill "${x:-0}" 2>/dev/null || true; rm -rf "$tmp"' EXIT
"$(dirname "${programy[0]}")/bench/bench_start" --dane "$tmp/dane" >/dev/null

# A profile of its own for each run, as a fresh start finds it.
profil() {
  rm -rf "$tmp/p"; mkdir -p "$tmp/p/cfg" "$tmp/p/run" "$tmp/p/cache"; chmod 700 "$tmp/p/run"
  cp -r "$tmp/dane" "$tmp/p/data"
}
srodowisko=(XDG_DATA_HOME="$tmp/p/data" XDG_CONFIG_HOME="$tmp/p/cfg" XDG_RUNTIME_DIR="$tmp/p/run"
            XDG_CACHE_HOME="$tmp/p/cache" LANG=C.UTF-8)
mediana() { sort -n | awk '{v[NR]=$1} END {print v[int((NR+1)/2)]}'; }

echo "(a) main thread's instructions to the end of the start (callgrind, medians of 3)"
for p in "${programy[@]}"; do
  wyniki=()
  for i in 1 2 3; do
    profil
    env "${srodowisko[@]}" QT_QPA_PLATFORM=offscreen valgrind --tool=callgrind --separate-threads=yes \
      --dump-after='DokonczStart*' --callgrind-out-file="$tmp/cg.%p" "$p" h >/dev/null 2>&1 &
    pid=$!
    for _ in $(seq 1 300); do
      ls "$tmp"/cg.*.1-01 >/dev/null 2>&1 && break
      sleep 0.5
    done
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    wyniki+=("$(grep -h '^summary:' "$tmp"/cg.*.1-01 | awk '{print $2}')")
    rm -f "$tmp"/cg.*
  done
  printf '  %s: %s\n' "$p" "$(printf '%s\n' "${wyniki[@]}" | mediana)"
done

echo "(b) after 4 s idle, hidden (medians of 7)"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$tmp/ekran" >/dev/null 2>&1 &
x=$!
for _ in $(seq 1 100); do [ -s "$tmp/ekran" ] && break; sleep 0.1; done
ekran=":$(head -1 "$tmp/ekran")"
declare -A rss
for i in 1 2 3 4 5 6 7; do
  for p in "${programy[@]}"; do
    profil
    env -i PATH="$PATH" HOME="$tmp/p" DISPLAY="$ekran" "${srodowisko[@]}" dbus-run-session -- "$p" h \
      >/dev/null 2>&1 &
    sleep 4
    pid=$(pgrep -n -f "^$p h$" || true)
    [ -n "$pid" ] || { echo "  $p did not start" >&2; continue; }
    rss[$p]+="$(awk '/VmRSS/ {print $2}' "/proc/$pid/status") "
    watki=$(ls "/proc/$pid/task" | wc -l)
    biblioteki=$( (grep -oE 'lib(ical|qt6keychain|kalmiro_kalendarz|Qt6Network)[^ /]*\.so' "/proc/$pid/maps" || true) |
                 sort -u | tr '\n' ' ')
    [ "$i" = 1 ] && printf '  %s: %s threads, mapped: %s\n' "$p" "$watki" "${biblioteki:-none of them}"
    kill "$pid"
    sleep 0.5
  done
done
for p in "${programy[@]}"; do
  printf '  %s: VmRSS %s kB\n' "$p" "$(printf '%s\n' ${rss[$p]} | mediana)"
done
