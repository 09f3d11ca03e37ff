#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds and starts Kalmiro.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/tools/deps.sh"
# Root on someone's desktop would keep the planner's data in root's home and
# leave build/ owned by root for the user's next build. The installs above
# are the only part that wants root.
if [ "$(id -u)" -eq 0 ] && [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}${SUDO_USER:-}${PKEXEC_UID:-}" ]; then
  echo "tools/run.sh: the packages are installed; Kalmiro is not started as root." >&2
  echo "Run \"bash tools/run.sh\" again as your own user, without sudo: it builds and starts it for you." >&2
  exit 1
fi
bash "$root/tools/build.sh"
exec "$root/build/kalmiro" "$@"
