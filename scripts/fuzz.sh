#!/usr/bin/env bash
# Runs every built fuzz target for a fixed number of runs over its seed corpus.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
runs=${FUZZ_RUNS:-20000}
shopt -s nullglob
count=0
for t in "$root"/build-fuzz/fuzz_*; do
  [ -x "$t" ] || continue
  name=${t##*/fuzz_}
  corpus=$root/fuzz/corpus/$name
  work=$(mktemp -d)
  [ -d "$corpus" ] && cp -r "$corpus"/. "$work"/
  echo "fuzz $name: $runs runs"
  "$t" -runs="$runs" -max_len=4096 -timeout=10 "$work" >"$work.log" 2>&1 || { tail -50 "$work.log"; exit 1; }
  rm -rf "$work" "$work.log"
  count=$((count + 1))
done
echo "fuzz: $count targets passed"
