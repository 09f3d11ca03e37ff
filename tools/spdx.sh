#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Gives every source file of the repository its licence line (the SPDX
# identifier of GPL-3.0-or-later) as the first comment line, in the comment
# syntax of the file's kind, after a "#!" line or an XML declaration where
# there is one. Files that already
# have an SPDX line are left as they are, so running it again changes
# nothing. Only files known to git are touched.
#   bash tools/spdx.sh          # the whole repository
#   bash tools/spdx.sh FILE...  # only these
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
id='SPDX-License-Identifier: GPL-3.0-or-later'

if [ $# -gt 0 ]; then
  pliki=("$@")
else
  mapfile -t pliki < <(git ls-files)
fi

# The comment line for one file, or nothing for a file that takes none.
linia() {
  case "$1" in
    LICENSE|*.png|*.wav|*.svgz|*.ico|*/changelog|changelog) ;;
    *.cpp|*.h|*.hpp|*.c|*.cc) echo "// $id" ;;
    *.h.in) echo "// $id" ;;
    *.cmake|*/CMakeLists.txt|CMakeLists.txt|*.sh|*.py|*.txt|*/run|*.desktop|.gitignore|*/.gitignore) echo "# $id" ;;
    *.1.in|*.1) echo ".\\\" $id" ;;
    *.ui|*.xml|*.xml.in|*.svg|*.qrc) echo "<!-- $id -->" ;;
    *.md) echo "<!-- $id -->" ;;
    *.in) ;;
  esac
}

zmienione=0
for plik in "${pliki[@]}"; do
  [ -f "$plik" ] || continue
  l=$(linia "$plik")
  [ -n "$l" ] || continue
  grep -q '^[^A-Za-z0-9]*SPDX-License-Identifier:' "$plik" && continue
  tmp=$(mktemp "$plik.XXXXXX")
  pierwszy=$(head -n 1 "$plik")
  case "$pierwszy" in
    '#!'*|'<?xml'*)
      { printf '%s\n' "$pierwszy"; printf '%s\n' "$l"; tail -n +2 "$plik"; } > "$tmp" ;;
    *)
      { printf '%s\n' "$l"; cat "$plik"; } > "$tmp" ;;
  esac
  chmod --reference="$plik" "$tmp"
  mv "$tmp" "$plik"
  zmienione=$((zmienione + 1))
done
echo "$zmienione file(s) given the licence line"
