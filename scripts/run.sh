#!/usr/bin/env bash
# Builds the project and starts the program. Without a display it says how to
# run the window under Xvfb or use the command-line front end instead.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/build.sh"
if [ -x "$root/build/bin/run_gui" ]; then
  if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "Geen beeldscherm gevonden. Start het venster onder Xvfb met:"
    echo "  xvfb-run -a $root/build/bin/run_gui"
    echo "of gebruik de opdrachtregel: $root/build/bin/anonimiseer --help"
    exit 0
  fi
  exec "$root/build/bin/run_gui" "$@"
fi
if [ -x "$root/build/bin/anonimiseer" ]; then
  exec "$root/build/bin/anonimiseer" "${@:---help}"
fi
echo "Gebouwd in $root/build/bin:"; ls "$root/build/bin"
