#!/usr/bin/env bash
# Sets up the machine, builds the programs, converts the demo game and plays it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/setup.sh"
bash "$root/scripts/build.sh" release
bin=$root/build-release
cd "$root/games/demo"
if [ -d t_info ]; then
  "$bin/omrabake" --batch
fi
if [ -f b_info.dat ]; then
  if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
    exec "$bin/omrarun" "$@"
  fi
  exec xvfb-run -a "$bin/omrarun" "$@"
fi
echo "The demo game has no data file yet; the programs built are in $bin."
