#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test:
#   1. the release build in build/ and all its tests (unit, end-to-end, window);
#   2. formatting and static checks on that build (scripts/lint.sh);
#   3. the unit and end-to-end tests again under AddressSanitizer and
#      UndefinedBehaviorSanitizer, in build-asan/ (set CL_SKIP_SANITIZE=1 to skip);
#   4. the pipeline's worker-thread tests (suites Stream*) under
#      ThreadSanitizer, in build-tsan/, building only their test program and
#      borrowing the lookup cache of build/ (CL_SKIP_SANITIZE=1 skips it too);
#   5. a short run of every fuzz target (scripts/fuzz.sh, 15 seconds each).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
jobs="$(nproc)"

"$root/scripts/build.sh"
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$root/build" --output-on-failure --parallel "$jobs" --timeout 600

"$root/scripts/lint.sh" "$root/build"

if [ "${CL_SKIP_SANITIZE:-0}" != "1" ]; then
  cmake -S "$root" -B "$root/build-asan" -G Ninja -DCMAKE_BUILD_TYPE=Debug "-DCMAKE_CXX_FLAGS_DEBUG=-g -O1" \
    -DCL_SANITIZE=ON -DCL_BUILD_GUI=OFF -DCL_BUILD_BENCH=OFF -DCL_WERROR=ON >/dev/null
  cmake --build "$root/build-asan" --parallel "$jobs"
  ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
    ctest --test-dir "$root/build-asan" -L 'unit|e2e' --output-on-failure --parallel "$jobs" --timeout 900

  cmake -S "$root" -B "$root/build-tsan" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCL_SANITIZE_THREAD=ON -DCL_BUILD_GUI=OFF -DCL_BUILD_BENCH=OFF -DCL_WERROR=ON >/dev/null
  cmake --build "$root/build-tsan" --parallel "$jobs" --target engine_tests
  CL_DEID_CACHE_DIR="$root/build/bin/bundled_assets/deduce_cache" TSAN_OPTIONS=halt_on_error=1 \
    "$root/build-tsan/bin/engine_tests" --gtest_filter='Stream*'
fi

"$root/scripts/fuzz.sh" 15
