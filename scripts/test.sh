#!/usr/bin/env bash
# Sets up the machine, checks the runtime's include floors, builds the sanitizer build (programs,
# tests, benchmarks) and passes every test, the end-to-end ones with these programs, then runs each
# fuzz target briefly.
# Two builds in all; the release programs come from scripts/run.sh.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/setup.sh"
# The runtime's includes keep to its floors (README, Layout) before anything is built.
bash "$root/scripts/checkfloors.sh"
bash "$root/scripts/build.sh" test
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy OMRA_NO_BOXES=1
ctest --test-dir "$root/build" --output-on-failure -j "$(nproc)"
bash "$root/scripts/build.sh" fuzz
bash "$root/scripts/fuzz.sh"
