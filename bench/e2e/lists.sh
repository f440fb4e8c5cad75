#!/usr/bin/env bash
# What lists cost a run of `anonimiseer`, as processor time beside the same
# run without lists.
#
#   bench/e2e/lists.sh [BUILD_DIR] [MEGABYTES] [ROUNDS]
#
# Generates, from fixed seeds, MEGABYTES (default 20) of dense notes, a
# patient list of 20,000 names (the clients of the notes among them), an
# employee list of 2,000, a location list of 5,000 and a whitelist, then runs
# anonimiseer with one thread ROUNDS times (default 3) in turn without lists,
# with the patient list, with all three lists and with all three lists and
# the whitelist, and prints the median processor time of each and its ratio
# to the run without lists. Each round runs every configuration once, so
# the machine's drift hits all of them alike.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="${1:-$root/build}"
mb="${2:-20}"
rounds="${3:-3}"
bin="$build/bin"
# shellcheck source=bench/e2e/common.sh
. "$root/bench/e2e/common.sh"

echo "Generating $mb MiB of dense notes and the lists in $work ..."
"$bin/e2e_measure" notes "$work/dense.txt" "$mb"
"$bin/e2e_measure" patients "$work/patients.txt" 20000
"$bin/e2e_measure" patients "$work/employees.txt" 2000 7
"$bin/e2e_measure" locations "$work/locations.txt" 5000
"$bin/e2e_measure" whitelist "$work/whitelist.txt"

# Warm the page cache and seed the per-user lookup cache once.
cat "$work/dense.txt" > /dev/null
"$bin/anonimiseer" "$work/dense.txt" -o "$work/out" --uit names > /dev/null 2>&1 || true
rm -f "$work/out"/*

names=(none patients "three lists" "three lists, whitelist")
args=(""
  "--patienten $work/patients.txt"
  "--patienten $work/patients.txt --medewerkers $work/employees.txt --locaties $work/locations.txt"
  "--patienten $work/patients.txt --medewerkers $work/employees.txt --locaties $work/locations.txt --whitelist $work/whitelist.txt")

declare -A cpu
for ((r = 0; r < rounds; r++)); do
  for i in "${!names[@]}"; do
    # shellcheck disable=SC2086  # the list options split into words
    out=$("$bin/e2e_measure" run "$bin/anonimiseer" "$work/dense.txt" -o "$work/out" --threads 1 ${args[$i]})
    [ "$(echo "$out" | value exit)" = 0 ] || { echo "anonimiseer failed: ${names[$i]}" >&2; exit 1; }
    rm -f "$work/out"/*
    cpu[$i]="${cpu[$i]:-} $(echo "$out" | value cpu_seconds)"
  done
done

median() { tr ' ' '\n' | grep . | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
base=$(echo "${cpu[0]}" | median)
for i in "${!names[@]}"; do
  m=$(echo "${cpu[$i]}" | median)
  awk -v name="${names[$i]}" -v m="$m" -v base="$base" -v mb="$mb" 'BEGIN {
    printf "%-24s %6.2f s processor (%5.1f MiB/s), %.2fx the run without lists\n", name, m, mb / m, m / base
  }'
done
echo "target: a 20,000-name patient list costs at most 1.3x the run without lists"
