#!/usr/bin/env bash
# Remakes docs/screenshots: the window at 100 % and 150 % scaling under Xvfb.
# Usage: tools/make_assets/screenshots.sh [build folder]  (default: build)
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="${1:-$root/build}"
cmake --build "$build" --target gui_screenshots run_gui
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$root/docs/screenshots"
# The 150 % screen has the same room in design pixels as the 100 % one
# (1600 x 1000), as a scaled laptop or monitor would.
for run in "1:100:1600x1000" "1.5:150:2400x1500"; do
  IFS=: read -r scale tag screen <<<"$run"
  LOCALAPPDATA="$scratch" QT_SCALE_FACTOR="$scale" QT_QPA_PLATFORM=xcb \
    xvfb-run -a -s "-screen 0 ${screen}x24" "$build/bin/gui_screenshots" "$root/docs/screenshots" "$tag"
done
ls -l "$root/docs/screenshots"
