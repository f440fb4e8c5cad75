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
# The two tight cases: a 1366 x 768 laptop at 100 %, and a 1920 x 1080
# screen at 150 %, which leaves 1280 x 720 design pixels.
for run in "1:100:1366x768" "1.5:150:1920x1080"; do
  IFS=: read -r scale tag screen <<<"$run"
  LOCALAPPDATA="$scratch" XDG_CONFIG_HOME="$scratch" QT_SCALE_FACTOR="$scale" QT_QPA_PLATFORM=xcb \
    xvfb-run -a -s "-screen 0 ${screen}x24" "$build/bin/gui_screenshots" "$root/docs/screenshots" "$tag"
done
ls -l "$root/docs/screenshots"
