#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks that every C++ file follows .clang-format; with --fix, formats them.
# Files are passed as C++ by name, since clang-format takes a header with a
# templated lambda for Objective-C.
set -euo pipefail
cd "$(dirname "$0")/.."
fix=${1:-}
bad=0
while IFS= read -r f; do
  if ! out=$(clang-format --style=file --assume-filename="${f%.*}.cpp" <"$f"); then
    echo "clang-format failed on $f" >&2
    exit 1
  fi
  if [ "$out" != "$(cat "$f")" ]; then
    if [ "$fix" = --fix ]; then
      printf '%s\n' "$out" >"$f"
    else
      echo "not formatted: $f" >&2
      bad=1
    fi
  fi
done < <(git ls-files '*.cpp' '*.h')
if [ "$bad" = 1 ]; then
  echo "run: bash tools/format.sh --fix" >&2
  exit 1
fi
