#!/usr/bin/env bash
# Runs every built fuzz target over a copy of its seed corpus.
#   FUZZ_RUNS=N     runs per target (default 1000: a short check that fits CI)
#   FUZZ_SECONDS=S  instead, fuzz each target for S seconds (a long run, when asked for)
#   FUZZ_JOBS=J     targets run side by side (default: the number of processors)
# Each target starts in a fresh folder with its corpus given by a relative path, as a person
# would run it, and with a private temporary folder that must be empty again when it ends.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
runs=${FUZZ_RUNS:-1000}
seconds=${FUZZ_SECONDS:-}
jobs=${FUZZ_JOBS:-$(nproc)}

runone() {
  local t=$1 name=${1##*/fuzz_}
  local work
  work=$(mktemp -d)
  mkdir "$work/corpus" "$work/tmp" "$work/artefacts"
  [ -d "$root/fuzz/corpus/$name" ] && cp -r "$root/fuzz/corpus/$name"/. "$work/corpus"/
  local limit=(-runs="$runs")
  [ -n "$seconds" ] && limit=(-max_total_time="$seconds")
  if ! (cd "$work" && TMPDIR="$work/tmp" "$t" "${limit[@]}" -max_len=4096 -timeout=10 \
          -artifact_prefix="$work/artefacts/" corpus >"$work/log" 2>&1); then
    echo "fuzz $name: FAILED"; tail -50 "$work/log"; echo "(inputs kept in $work/artefacts)"
    return 1
  fi
  if [ -n "$(ls -A "$work/tmp")" ]; then
    echo "fuzz $name: left files in its temporary folder:"; ls -A "$work/tmp"
    rm -rf "$work"
    return 1
  fi
  echo "fuzz $name: $(grep -o 'Done [0-9]* runs in [0-9]* second(s)' "$work/log" || echo done)"
  rm -rf "$work"
}
export -f runone
export root runs seconds

shopt -s nullglob
targets=()
for t in "$root"/build-fuzz/fuzz_*; do
  [ -x "$t" ] && targets+=("$t")
done
[ ${#targets[@]} -gt 0 ] || { echo "fuzz: no targets built in $root/build-fuzz" >&2; exit 1; }
printf '%s\n' "${targets[@]}" | xargs -P "$jobs" -I{} bash -c 'runone "$1"' _ {}
echo "fuzz: ${#targets[@]} targets passed"
