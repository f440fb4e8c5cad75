#!/usr/bin/env bash
# Peak memory and time of `anonimiseer` on a file without line breaks.
#
#   bench/e2e/long_line.sh [BUILD_DIR] [MEGABYTES]
#
# Generates MEGABYTES (default 200) of synthetic notes, and the same text
# with every line break turned into a space (one single line), then runs
# anonimiseer on both in one go and prints wall time and peak resident
# memory of each, with the single-line figures as ratios to the notes with
# line breaks. Long lines are read in pieces and cut near a bound, so the
# single line should cost about what the same text with line breaks costs.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="${1:-$root/build}"
mb="${2:-200}"
bin="$build/bin"
# shellcheck source=bench/e2e/common.sh
. "$root/bench/e2e/common.sh"

echo "Generating $mb MB of notes in $work ..."
"$bin/e2e_measure" notes "$work/lines.txt" "$mb"
tr '\n' ' ' < "$work/lines.txt" > "$work/one_line.txt"

# Seed the per-user lookup cache once.
"$bin/anonimiseer" "$work/lines.txt" -o "$work/out" --uit names > /dev/null 2>&1 || true
rm -f "$work/out"/*

lines=$("$bin/e2e_measure" run "$bin/anonimiseer" "$work/lines.txt" -o "$work/out")
[ "$(echo "$lines" | value exit)" = 0 ] || { echo "anonimiseer failed on the notes" >&2; exit 1; }
rm -f "$work/out"/*
one=$("$bin/e2e_measure" run "$bin/anonimiseer" "$work/one_line.txt" -o "$work/out")
[ "$(echo "$one" | value exit)" = 0 ] || { echo "anonimiseer failed on the single line" >&2; exit 1; }
rm -f "$work/out"/*

awk -v mb="$mb" -v ls="$(echo "$lines" | value seconds)" -v lr="$(echo "$lines" | value peak_rss_mb)" \
    -v os="$(echo "$one" | value seconds)" -v orss="$(echo "$one" | value peak_rss_mb)" 'BEGIN {
  printf "notes with line breaks, %4d MB : %7.1f s, peak RSS %7.1f MB\n", mb, ls, lr
  printf "one single line,        %4d MB : %7.1f s (%.2f x), peak RSS %7.1f MB (%.2f x)\n", mb, os, os / ls, orss, orss / lr
}'
