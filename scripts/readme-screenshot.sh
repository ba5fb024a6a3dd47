#!/usr/bin/env bash
# Regenerates docs/analysis-view.png, the README's picture of the analysis view: the end-to-end
# test that loads a demo run under Xvfb saves it, and this copies it into the repository.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/install-packages.sh"
build="$top/build/test"
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTROV_SANITIZE=ON
cmake --build "$build" --target trov trov_tests_app_ui
shots=$(mktemp -d)
trap 'rm -rf "$shots"' EXIT
TROV_PNG_DIR="$shots" "$build/tests/app/ui/trov_tests_app_ui" \
  --gtest_filter='EndToEnd.ALoadedRunShowsItsAnalysisView*'
mkdir -p "$top/docs"
cp "$shots/trov_e2e_loaded.png" "$top/docs/analysis-view.png"
echo "docs/analysis-view.png regenerated"
