#!/usr/bin/env bash
# Refuses an include in runtime/ that runs up the floors (README, Layout): a file may include its
# own floor and those below. A folder without a floor is refused too, so a new room gets its place
# before it is used. Lists every include against the floors and exits 1 when there is any.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

# Bottom first; folders on one line share a floor.
floors=(
  "host rules"
  "script"
  "text"
  "members"
  "dialogs"
  "events"
  "field"
  "battle"
  "game"
)

# "including-file included-file  reason": the only includes allowed to run up.
allowed=(
)

declare -A floor
for i in "${!floors[@]}"; do
  for folder in ${floors[$i]}; do floor[$folder]=$i; done
done
declare -A allow
for entry in "${allowed[@]}"; do
  read -r from to _ <<<"$entry"
  allow["$from $to"]=1
done

faults=0
cd "$root"
for dir in runtime/*/; do
  folder=$(basename "$dir")
  if [ -z "${floor[$folder]+set}" ]; then
    echo "runtime/$folder/: a folder without a floor (add it to scripts/checkfloors.sh)" >&2
    faults=$((faults + 1))
  fi
done
while IFS=: read -r file line text; do
  folder=${file#runtime/}; folder=${folder%%/*}
  target=$(sed -E 's/^[[:space:]]*#[[:space:]]*include[[:space:]]+"([^"]+)".*/\1/' <<<"$text")
  to=${target#runtime/}; to=${to%%/*}
  [ -n "${floor[$folder]+set}" ] || continue
  if [ -z "${floor[$to]+set}" ]; then
    echo "$file:$line: $target: a folder without a floor" >&2
    faults=$((faults + 1))
  elif [ "${floor[$to]}" -gt "${floor[$folder]}" ] && [ -z "${allow["$file $target"]+set}" ]; then
    echo "$file:$line: $target runs up from $folder/ to $to/" >&2
    faults=$((faults + 1))
  fi
done < <(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]+"runtime/[^/"]+/' runtime --include='*.h' --include='*.cpp' | sort)
if [ "$faults" -gt 0 ]; then
  echo "checkfloors: $faults include(s) against the floors" >&2
  exit 1
fi
