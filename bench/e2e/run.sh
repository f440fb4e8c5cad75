#!/usr/bin/env bash
# End-to-end throughput and memory of `anonimiseer`.
#
#   bench/e2e/run.sh [BUILD_DIR] [SMALL_MB] [LARGE_MB] [THREADS]
#
# Generates in a temporary folder, from fixed seeds: dense notes with names
# from pools (SMALL_MB, default 100), sparse long paragraphs (SMALL_MB), and
# dense notes whose names are all unique (LARGE_MB, default 1024), and
# measures in one run:
#   - the decode-and-copy baseline (line reader + UTF-8 writer) on the dense file,
#   - anonimiseer on the dense and on the sparse file with --threads 1 and
#     --threads THREADS (default: the number of processors): MiB/s of wall
#     time and of processor time, the wall-clock speed-up, peak RSS;
#   - anonimiseer on the unique-name file with THREADS: MiB/s, peak RSS.
# Prints the figures and removes everything it made.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="${1:-$root/build}"
small_mb="${2:-100}"
large_mb="${3:-1024}"
threads="${4:-$(nproc)}"
bin="$build/bin"
# shellcheck source=bench/e2e/common.sh
. "$root/bench/e2e/common.sh"

echo "Generating $small_mb MiB of dense and of sparse notes and $large_mb MiB of unique-name notes in $work ..."
"$bin/e2e_measure" notes "$work/dense.txt" "$small_mb"
"$bin/e2e_measure" sparse "$work/sparse.txt" "$small_mb"
"$bin/e2e_measure" unique "$work/unique.txt" "$large_mb"

# Warm the page cache and seed the per-user lookup cache once.
cat "$work/dense.txt" "$work/sparse.txt" > /dev/null
"$bin/anonimiseer" "$work/dense.txt" -o "$work/out" --uit names > /dev/null 2>&1 || true
rm -f "$work/out"/*

copy=$("$bin/e2e_measure" copy "$work/dense.txt" "$work/copy.txt")
rm -f "$work/copy.txt"
copy_mbs=$(echo "$copy" | value mb_per_s)

# measure FILE THREADS: "MiB wall_s cpu_s peak_rss_mb"
measure() {
  local r
  r=$("$bin/e2e_measure" run "$bin/anonimiseer" "$1" -o "$work/out" --threads "$2")
  [ "$(echo "$r" | value exit)" = 0 ] || { echo "anonimiseer failed on $1" >&2; exit 1; }
  rm -f "$work/out"/*
  echo "$(stat -c %s "$1") $(echo "$r" | value seconds) $(echo "$r" | value cpu_seconds) $(echo "$r" | value peak_rss_mb)"
}

report() {  # NAME "one-thread figures" "N-thread figures"
  awk -v name="$1" -v n="$threads" -v a="$2" -v b="$3" 'BEGIN {
    split(a, x, " "); split(b, y, " "); mib = x[1] / 1048576
    printf "%-7s 1 thread : %7.1f MiB/s wall, %6.1f MiB/s processor, peak RSS %6.1f MB\n", name, mib / x[2], mib / x[3], x[4]
    printf "%-7s %d threads: %7.1f MiB/s wall, %6.1f MiB/s processor, peak RSS %6.1f MB\n", name, n, mib / y[2], mib / y[3], y[4]
    printf "%-7s speed-up %d threads over 1: %.2fx wall\n", name, n, x[2] / y[2]
  }'
}

dense1=$(measure "$work/dense.txt" 1)
denseN=$(measure "$work/dense.txt" "$threads")
sparse1=$(measure "$work/sparse.txt" 1)
sparseN=$(measure "$work/sparse.txt" "$threads")
unique=$(measure "$work/unique.txt" "$threads")

printf "decode-and-copy baseline: %.1f MiB/s\n" "$copy_mbs"
report dense "$dense1" "$denseN"
report sparse "$sparse1" "$sparseN"
awk -v u="$unique" -v n="$threads" 'BEGIN {
  split(u, x, " "); mib = x[1] / 1048576
  printf "unique  %d threads, %.0f MiB: %7.1f MiB/s wall, %6.1f MiB/s processor, peak RSS %6.1f MB (target for 1 GiB: 400 MB)\n", n, mib, mib / x[2], mib / x[3], x[4]
}'
