#!/usr/bin/env bash
# Builds what the program needs and starts it: the window (run_gui), the
# command line (anonimiseer) and the lookup cache they load, and nothing
# else; tests, benchmarks and tools are built by scripts/test.sh. Without a
# display it says how to run the window under Xvfb or use the command line.
# Extra arguments go to the program.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build"
"$root/scripts/setup.sh"
cmake -S "$root" -B "$build" -G Ninja -DCL_WERROR=ON >/dev/null
targets=(anonimiseer deid_lookup_cache)
if grep -q '^CL_BUILD_GUI:BOOL=ON$' "$build/CMakeCache.txt"; then targets+=(run_gui); fi
cmake --build "$build" --parallel "$(nproc)" --target "${targets[@]}"
if [ -x "$build/bin/run_gui" ]; then
  if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "Geen beeldscherm gevonden. Start het venster onder Xvfb met:"
    echo "  xvfb-run -a $build/bin/run_gui"
    echo "of gebruik de opdrachtregel: $build/bin/anonimiseer --help"
    exit 0
  fi
  exec "$build/bin/run_gui" "$@"
fi
exec "$build/bin/anonimiseer" "${@:---help}"
