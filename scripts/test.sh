#!/usr/bin/env bash
# Installs the packages, builds with clang, AddressSanitizer and UndefinedBehaviorSanitizer, runs
# every test, runs each benchmark once briefly, then runs the fuzz targets with a fixed seed within
# one total time (TROV_FUZZ_BUDGET seconds, 300 by default) shared by all. One build serves the
# tests and the fuzz targets: the code under test carries the fuzzer's coverage instrumentation too.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/install-packages.sh"
jobs=$(nproc)

build="$top/build/ci"
CC=clang CXX=clang++ cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTROV_SANITIZE=ON \
  -DTROV_FUZZ=ON -DTROV_TEST_SHARDS=4
cmake --build "$build" -j "$jobs"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

# Twice as many tests as processors: the tests spend about half their time waiting on their X
# servers and on the program they drive.
ctest --test-dir "$build" --output-on-failure -j $((2 * jobs))

shopt -s nullglob
for bench in "$build"/bench/trov_bench_*; do
  [[ -x "$bench" ]] || continue
  echo "== $(basename "$bench")"
  "$bench" --benchmark_min_time=0.01 >/dev/null
done

TROV_FUZZ_TREE="$build" "$top/scripts/fuzz.sh" "${TROV_FUZZ_BUDGET:-300}"
