#!/usr/bin/env bash
# Formats the C++ sources of the given folders with the house style (.clang-format at the root of
# the repository), include blocks sorted. With --check nothing is written: the files that would
# change are listed and the exit status is 1 when there are any.
#   scripts/format.sh converter core/data
#   scripts/format.sh --check runtime
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
check=0
if [ "${1:-}" = "--check" ]; then
  check=1
  shift
fi
if [ $# -eq 0 ]; then
  echo "usage: scripts/format.sh [--check] FOLDER..." >&2
  exit 2
fi
format=""
for candidate in clang-format clang-format-14; do
  if command -v "$candidate" >/dev/null 2>&1; then
    format="$candidate"
    break
  fi
done
if [ -z "$format" ]; then
  echo "clang-format is not installed (scripts/setup.sh installs it)" >&2
  exit 2
fi
cd "$root"
files=()
for folder in "$@"; do
  folder="${folder%/}"
  if [ ! -d "$folder" ]; then
    echo "not a folder: $folder" >&2
    exit 2
  fi
  # Only the files under version control: build trees and generated files are left alone.
  while IFS= read -r -d '' f; do
    files+=("$f")
  done < <(git ls-files -z -- "$folder/*.cpp" "$folder/*.h")
done
if [ ${#files[@]} -eq 0 ]; then
  exit 0
fi
if [ $check -eq 1 ]; then
  changed=0
  for f in "${files[@]}"; do
    if ! "$format" --style=file "$f" | cmp -s - "$f"; then
      echo "$f"
      changed=1
    fi
  done
  exit $changed
fi
printf '%s\0' "${files[@]}" | xargs -0 -n 50 "$format" --style=file -i
