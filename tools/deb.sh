#!/usr/bin/env bash
# Builds the Debian package kalmiro_<version>_<arch>.deb into build-deb/:
#   bash tools/deb.sh
#   apt-get install ./build-deb/kalmiro_*.deb
# The program is configured for /usr, where the package puts it; only what
# the package holds is built.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out="${DEB_BUILD_DIR:-$root/build-deb}"
bash "$root/tools/deps.sh"
cmake -S "$root" -B "$out" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
  -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON >/dev/null
cmake --build "$out" --target kalmiro kalmiro_ikony_png -j"$(nproc)"
cd "$out"
cpack -G DEB
ls -1 "$out"/kalmiro_*.deb
