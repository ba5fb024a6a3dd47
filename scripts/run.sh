#!/usr/bin/env bash
# Installs the packages, builds the program (Release) and starts it on the X display.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
if [[ -z "${DISPLAY:-}" ]]; then
  echo "Trov needs an X display: start it from a desktop session, or under a virtual one" \
       "(e.g. xvfb-run ./scripts/run.sh)." >&2
  exit 1
fi
"$top/scripts/install-packages.sh"
build="$top/build/release"
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTROV_TESTS=OFF -DTROV_BENCH=OFF
cmake --build "$build"
exec "$build/app/ui/trov" "$@"
