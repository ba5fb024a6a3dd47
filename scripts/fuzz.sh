#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each with a fixed seed. The argument is the total
# time in seconds for all targets together (default 300), shared out evenly, so that the time the
# fuzzing takes stays the same as targets are added. TROV_FUZZ_TREE names a build folder where
# they are built already (scripts/test.sh's).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
total=${1:-300}
shopt -s nullglob
targets=("$top"/fuzz/*.cmake)
if ((${#targets[@]} == 0)); then
  echo "No fuzz targets."
  exit 0
fi
build=${TROV_FUZZ_TREE:-}
if [[ -z "$build" ]]; then
  build="$top/build/fuzz"
  CC=clang CXX=clang++ cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTROV_FUZZ=ON \
    -DTROV_TESTS=OFF -DTROV_BENCH=OFF
  cmake --build "$build" -j "$(nproc)" --target trov_fuzzers
fi
fuzzers=()
for fuzzer in "$build"/fuzz/trov_fuzz_*; do
  [[ -x "$fuzzer" ]] && fuzzers+=("$fuzzer")
done
seconds=$((total / ${#fuzzers[@]}))
((seconds >= 1)) || seconds=1
for fuzzer in "${fuzzers[@]}"; do
  name=${fuzzer##*/trov_fuzz_}
  corpus="$build/corpus/$name"
  rm -rf "$corpus" && mkdir -p "$corpus"
  seeder="$build/fuzz/trov_fuzzseed_$name"
  if [[ -x "$seeder" ]]; then "$seeder" "$corpus"; fi
  echo "== fuzzing $name for ${seconds}s"
  log="$build/fuzz-$name.log"
  if ! "$fuzzer" -seed=1 -max_total_time="$seconds" -rss_limit_mb=4096 -print_final_stats=1 "$corpus" >"$log" 2>&1; then
    tail -n 60 "$log"
    echo "fuzz target $name failed"
    exit 1
  fi
  tail -n 8 "$log"
done
