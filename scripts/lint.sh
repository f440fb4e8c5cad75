#!/usr/bin/env bash
# Formatting and static checks; fails on the first finding of either:
#   1. clang-format (.clang-format) over every tracked *.cpp and *.h;
#   2. clang-tidy (.clang-tidy, warnings are errors) over the sources in src/
#      that the given build compiles, two files at a time.
# Usage: scripts/lint.sh [BUILD_DIR]   (default build/; it must be configured,
# since its compile_commands.json says how each file is compiled)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
cd "$root"

for tool in clang-format clang-tidy; do
  if ! command -v "$tool" >/dev/null; then
    echo "lint.sh: $tool not found (scripts/setup.sh installs it)" >&2
    exit 1
  fi
done
if [ ! -f "$build/compile_commands.json" ]; then
  echo "lint.sh: $build/compile_commands.json missing; configure that build first" >&2
  exit 1
fi

start=$SECONDS
echo "lint.sh: clang-format"
git ls-files -z -- '*.cpp' '*.h' | xargs -0 clang-format --dry-run -Werror

echo "lint.sh: clang-tidy"
# The build's own sources in src/ (the window's only when the build has it).
python3 - "$build/compile_commands.json" "$root/src/" >"$build/lint_files.txt" <<'PY'
import json, os, sys
entries = json.load(open(sys.argv[1]))
src = sys.argv[2]
files = sorted({os.path.realpath(e["file"]) for e in entries})
print("\n".join(f for f in files if f.startswith(src)))
PY
count=$(wc -l <"$build/lint_files.txt")
# GCC-only warning flags of the build are unknown to clang; the count of
# suppressed warnings that clang-tidy prints for every file is dropped.
tidy_one='clang-tidy -p "$0" --quiet --extra-arg=-Wno-unknown-warning-option "$1" 2>&1 |
  grep -v "^[0-9]* warnings\? generated\.$"; exit "${PIPESTATUS[0]}"'
tr '\n' '\0' <"$build/lint_files.txt" | xargs -0 -n 1 -P 2 bash -c "$tidy_one" "$build" || {
  echo "lint.sh: clang-tidy found problems (see above)" >&2
  exit 1
}
echo "lint.sh: $count files clean in $((SECONDS - start))s"
