#!/usr/bin/env bash
# Installs the packages, builds the program (Release) and starts it on the X display. On the very
# first start (no program home yet and TROV_HOME unset) it also writes the demo season, which the
# program's first-run search offers to import.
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

data="${XDG_DATA_HOME:-$HOME/.local/share}"
if [[ -z "${TROV_HOME:-}" && ! -e "$data/trov" ]]; then
  demo="$data/Trov demo season"
  "$build/tools/demoseason/make_demo_season" "$demo"
  echo "A demo season of run files was written to '$demo'." \
       "Answer Yes when Trov offers to browse for run files, or import them later with Data > Import test file."
fi
exec "$build/app/ui/trov" "$@"
