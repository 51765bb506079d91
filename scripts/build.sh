#!/usr/bin/env bash
# Builds one flavour: release (programs, benchmarks), test (programs, tests and benchmarks with
# sanitizers: what CI runs, the end-to-end tests included) or fuzz (clang, libFuzzer).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
flavour=${1:-release}
jobs=$(nproc)
# Paths relative to the folder above the checkout, so several checkouts share cached objects.
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$(dirname "$root")}
case "$flavour" in
  # Warnings are errors in the two flavours CI builds, not in the one users build.
  release) dir=$root/build-release; args=(-DCMAKE_BUILD_TYPE=Release -DOMRA_TESTS=OFF -DOMRA_WERROR=OFF) ;;
  # The benchmarks are only compiled here (a check that they build, at little cost over the
  # libraries); their figures come from the release flavour.
  test)    dir=$root/build; args=(-DCMAKE_BUILD_TYPE=Debug -DOMRA_SANITIZE=ON -DOMRA_BENCH=ON -DOMRA_WERROR=ON) ;;
  fuzz)    dir=$root/build-fuzz; args=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DOMRA_FUZZ=ON -DOMRA_WERROR=ON
             -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14) ;;
  *) echo "usage: $0 [release|test|fuzz]" >&2; exit 2 ;;
esac
gen=()
command -v ninja >/dev/null && gen=(-G Ninja)
if [ ! -f "$dir/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$dir" "${gen[@]}" "${args[@]}" >/dev/null
else
  # An existing tree takes the flavour's settings too (a quick re-configure).
  cmake -S "$root" -B "$dir" "${args[@]}" >/dev/null
fi
cmake --build "$dir" -j "$jobs"
