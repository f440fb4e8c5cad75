#!/usr/bin/env bash
# End-to-end throughput and memory of `anonimiseer`.
#
#   bench/e2e/run.sh [BUILD_DIR] [SMALL_MB] [LARGE_MB]
#
# Generates a synthetic notes file of SMALL_MB (default 100) and LARGE_MB
# (default 1024) megabytes in a temporary folder, measures in one run:
#   - the decode-and-copy baseline (line reader + UTF-8 writer) on the small file,
#   - anonimiseer on the small file (MB/s, and the ratio to the baseline),
#   - anonimiseer's peak resident memory on the small and the large file,
# prints the figures and removes everything it made.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="${1:-$root/build}"
small_mb="${2:-100}"
large_mb="${3:-1024}"
bin="$build/bin"
for exe in anonimiseer e2e_measure; do
  [ -x "$bin/$exe" ] || { echo "missing $bin/$exe: build the targets anonimiseer and e2e_measure" >&2; exit 2; }
done

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export LOCALAPPDATA="$work/localappdata"
mkdir -p "$work/out"

value() { awk -v k="$1" '$1 == k { print $2 }'; }

echo "Generating $small_mb MB and $large_mb MB of notes in $work ..."
"$bin/e2e_measure" notes "$work/small.txt" "$small_mb"
"$bin/e2e_measure" notes "$work/large.txt" "$large_mb"
small_bytes=$(stat -c %s "$work/small.txt")
large_bytes=$(stat -c %s "$work/large.txt")

# Warm the page cache and seed the per-user lookup cache once.
cat "$work/small.txt" > /dev/null
"$bin/anonimiseer" "$work/small.txt" -o "$work/out" --uit names > /dev/null 2>&1 || true
rm -f "$work/out"/*

copy=$("$bin/e2e_measure" copy "$work/small.txt" "$work/copy.txt")
rm -f "$work/copy.txt"
copy_mbs=$(echo "$copy" | value mb_per_s)

small=$("$bin/e2e_measure" run "$bin/anonimiseer" "$work/small.txt" -o "$work/out")
[ "$(echo "$small" | value exit)" = 0 ] || { echo "anonimiseer failed on the small file" >&2; exit 1; }
rm -f "$work/out"/*
small_s=$(echo "$small" | value seconds)
small_rss=$(echo "$small" | value peak_rss_mb)

large=$("$bin/e2e_measure" run "$bin/anonimiseer" "$work/large.txt" -o "$work/out")
[ "$(echo "$large" | value exit)" = 0 ] || { echo "anonimiseer failed on the large file" >&2; exit 1; }
rm -f "$work/out"/*
large_s=$(echo "$large" | value seconds)
large_rss=$(echo "$large" | value peak_rss_mb)

awk -v sb="$small_bytes" -v ss="$small_s" -v cm="$copy_mbs" -v sr="$small_rss" \
    -v lb="$large_bytes" -v ls="$large_s" -v lr="$large_rss" 'BEGIN {
  sm = sb / 1048576 / ss; lm = lb / 1048576 / ls
  printf "decode-and-copy baseline      : %8.1f MB/s\n", cm
  printf "anonimiseer, %6.0f MB input   : %8.1f MB/s (%.3f of the baseline), peak RSS %6.1f MB\n", sb / 1048576, sm, sm / cm, sr
  printf "anonimiseer, %6.0f MB input   : %8.1f MB/s, peak RSS %6.1f MB (%.2f x the small run; limit 200 MB)\n", lb / 1048576, lm, lr, lr / sr
  if (lr >= 200) { print "FAIL: peak memory on the large input is 200 MB or more"; exit 1 }
}'
