#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package kalmiro_<version>_<arch>.deb into build-deb/:
#   bash tools/deb.sh [-DKALMIRO_WWW=https://... -DKALMIRO_OPIEKUN="Name <address>" ...]
#   apt-get install ./build-deb/kalmiro_*.deb
# The arguments go to cmake as they are: the settings of the README's
# "Settings of a build" (the web site, the maker, the maintainer, the version
# check). build-deb/ keeps them for the next run; a run without them says
# what the package goes without. The program is configured for /usr, where
# the package puts it; only what the package holds is built.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out="${DEB_BUILD_DIR:-$root/build-deb}"
bash "$root/tools/deps.sh"
# Built with Debian's own flags, as its packages are: fortified functions,
# and relocations made read-only once bound at start.
flagi=()
if command -v dpkg-buildflags >/dev/null; then
  export DEB_BUILD_MAINT_OPTIONS=hardening=+all
  cxx="$(cd "$root" && dpkg-buildflags --get CPPFLAGS) $(cd "$root" && dpkg-buildflags --get CXXFLAGS)"
  ld="$(dpkg-buildflags --get LDFLAGS)"
  flagi=(-DCMAKE_CXX_FLAGS="$cxx" -DCMAKE_EXE_LINKER_FLAGS="$ld"
         -DCMAKE_MODULE_LINKER_FLAGS="$ld" -DCMAKE_SHARED_LINKER_FLAGS="$ld")
fi
# cmake's own chatter goes, what it says of the settings stays.
cmake -S "$root" -B "$out" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
  -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON "${flagi[@]}" "$@" >/dev/null
# A package names its maintainer.
if ! grep -q '^KALMIRO_OPIEKUN_PACZKI:INTERNAL=.' "$out/CMakeCache.txt"; then
  echo "tools/deb.sh: the package needs a maintainer: give -DKALMIRO_OPIEKUN=\"Name <address>\"" \
       "(or set DEBFULLNAME and DEBEMAIL)" >&2
  exit 1
fi
cmake --build "$out" --target kalmiro kalmiro_ikony_png kalmiro_dokumenty -j"$(nproc)"
cd "$out"
cpack -G DEB
ls -1 "$out"/kalmiro_*.deb
