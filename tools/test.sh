#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, checks the layout of the source, builds (warnings
# are errors) and runs every test; then builds the engine tests once more
# under AddressSanitizer and UndefinedBehaviorSanitizer (in build-san/,
# presets from CMakePresets.json) and runs them.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/tools/deps.sh"
bash "$root/tools/format.sh"
KALMIRO_WERROR=ON bash "$root/tools/build.sh"
cd "$root/build"
ctest --output-on-failure -j"$(nproc)"

cd "$root"
cmake --preset sanitize >/dev/null
cmake --build --preset sanitize-silnik -j"$(nproc)"
ctest --preset sanitize-silnik -j"$(nproc)"
