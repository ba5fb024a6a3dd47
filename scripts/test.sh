#!/usr/bin/env bash
# Installs the packages, builds with AddressSanitizer and UndefinedBehaviorSanitizer, runs every
# test, runs each benchmark once briefly, then builds the fuzz targets with clang and runs them with
# a fixed seed within one total time (TROV_FUZZ_BUDGET seconds, 300 by default) shared by all.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/install-packages.sh"
jobs=$(nproc)

build="$top/build/test"
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTROV_SANITIZE=ON
cmake --build "$build" -j "$jobs"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

# The fuzz build needs nothing of the test build. It compiles meanwhile at the lowest priority, so
# it takes only the processor time that the tests leave idle while they wait on their X servers;
# it runs in a process group of its own, ended with the script.
mkdir -p "$top/build"
fuzz_log="$top/build/fuzz-build.log"
setsid nice -n 19 "$top/scripts/fuzz.sh" build >"$fuzz_log" 2>&1 &
fuzz_build=$!
trap 'kill -- "-$fuzz_build" 2>/dev/null || true' EXIT

ctest --test-dir "$build" --output-on-failure -j "$jobs"

shopt -s nullglob
for bench in "$build"/bench/trov_bench_*; do
  [[ -x "$bench" ]] || continue
  echo "== $(basename "$bench")"
  "$bench" --benchmark_min_time=0.01 >/dev/null
done

if ! wait "$fuzz_build"; then
  tail -n 60 "$fuzz_log"
  echo "the fuzz build failed"
  exit 1
fi
trap - EXIT
"$top/scripts/fuzz.sh" "${TROV_FUZZ_BUDGET:-300}"
