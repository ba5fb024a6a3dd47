#!/usr/bin/env bash
# Installs the packages, builds the program (Release) and starts it.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/install-packages.sh"
build="$top/build/release"
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTROV_TESTS=OFF -DTROV_BENCH=OFF
cmake --build "$build"
program="$build/app/ui/trov"
if [[ ! -x "$program" ]]; then
  echo "Built. The program has no main window yet, so there is nothing to start."
  exit 0
fi
exec "$program" "$@"
