#!/usr/bin/env bash
# Sets up the machine, builds the sanitizer build and passes every test, then runs each fuzz target briefly.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/setup.sh"
bash "$root/scripts/build.sh" release
bash "$root/scripts/build.sh" test
export OMRA_RELEASE_DIR=$root/build-release
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy OMRA_NO_BOXES=1
ctest --test-dir "$root/build" --output-on-failure -j "$(nproc)"
bash "$root/scripts/build.sh" fuzz
bash "$root/scripts/fuzz.sh"
