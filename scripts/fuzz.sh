#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for SECONDS seconds.
# Usage: scripts/fuzz.sh [SECONDS]   (default 20)
# CI runs `scripts/fuzz.sh 15` (15 s per target); a longer search, e.g.
# before a release or after a change to a decoder or a list reader, is
# `scripts/fuzz.sh 600` (ten minutes per target); its corpus is kept.
# The corpus grows in build-fuzz/corpus/<target>, seeded from tests/fuzz/seeds
# (tests/fuzz/make_seeds.py writes the seeds of the library and pipeline
# targets). Those two load the lookup cache that the fuzz build makes in
# build-fuzz/bin/bundled_assets/deduce_cache; building them builds it.
set -euo pipefail
seconds="${1:-20}"
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build-fuzz"
targets=(text_io_fuzz lists_fuzz csv_fuzz deid_fuzz pipeline_fuzz)

if ! command -v clang++ >/dev/null; then
  echo "fuzz.sh: clang++ not found; fuzzing skipped" >&2
  exit 0
fi
if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCL_BUILD_FUZZ=ON -DCL_BUILD_GUI=OFF -DCL_BUILD_TESTS=OFF -DCL_BUILD_BENCH=OFF -DCL_WERROR=ON >/dev/null
fi
nice cmake --build "$build" --target "${targets[@]}" --parallel 2

# Scratch files of the targets go to memory when possible.
if [ -d /dev/shm ] && [ -w /dev/shm ]; then export TMPDIR=/dev/shm; fi
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
export ASAN_OPTIONS=detect_leaks=1
for t in "${targets[@]}"; do
  corpus="$build/corpus/$t"
  mkdir -p "$corpus"
  seeds=()
  [ -d "$root/tests/fuzz/seeds/$t" ] && seeds=("$root/tests/fuzz/seeds/$t")
  echo "fuzz.sh: running $t for ${seconds}s"
  (cd "$build" && "$build/bin/$t" -max_total_time="$seconds" -timeout=25 -print_final_stats=0 \
      -artifact_prefix="$build/crash-$t-" "$corpus" "${seeds[@]}" 2>"$build/$t.log") || {
    tail -n 60 "$build/$t.log" >&2
    echo "fuzz.sh: $t found a failure; see $build/$t.log" >&2
    exit 1
  }
  grep -E "^(Done|#[0-9]+ +DONE)" "$build/$t.log" | tail -n 1 || true
done
