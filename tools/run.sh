#!/usr/bin/env bash
# Installs what is missing, builds and starts Kalmiro.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/tools/deps.sh"
bash "$root/tools/build.sh"
exec "$root/build/kalmiro" "$@"
