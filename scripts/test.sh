#!/usr/bin/env bash
# Installs what is missing and runs the whole test suite: the unit and tool
# tests, the release build free of warnings, the same tests under
# AddressSanitizer and UndefinedBehaviorSanitizer, and a bounded run of every
# fuzz target.
#   ZEPHYRA_FUZZ_SECONDS   seconds per fuzz target (default 45; 0 skips fuzzing)
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)

scripts/setup.sh test

echo "== unit tests"
cmake -S . -B build/test -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZEPHYRA_WERROR=ON >/dev/null
cmake --build build/test -j "$jobs"
ctest --test-dir build/test --output-on-failure -j "$jobs"

# The build of scripts/run.sh (its folder and options), here with warnings as
# errors; the option stays in the folder's cache, so the two scripts share
# the build and neither builds it again for the other.
echo "== release build with warnings as errors"
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DZEPHYRA_TESTS=OFF -DZEPHYRA_BENCH=OFF \
  -DZEPHYRA_WERROR=ON >/dev/null
cmake --build build/release -j "$jobs"

echo "== unit tests under AddressSanitizer and UndefinedBehaviorSanitizer"
cmake -S . -B build/asan -DCMAKE_BUILD_TYPE=Debug -DZEPHYRA_SANITIZE=ON -DZEPHYRA_BENCH=OFF >/dev/null
cmake --build build/asan -j "$jobs"
# Leaks inside the font library under Qt are suppressed (tests/lsan_qt.supp).
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  LSAN_OPTIONS="suppressions=$PWD/tests/lsan_qt.supp:print_suppressions=0" \
  ctest --test-dir build/asan --output-on-failure -j "$jobs"

seconds=${ZEPHYRA_FUZZ_SECONDS:-45}
if [ "$seconds" -gt 0 ]; then
  echo "== fuzzing, ${seconds}s per target"
  CXX=clang++ CC=clang cmake -S . -B build/fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZEPHYRA_FUZZ=ON >/dev/null
  cmake --build build/fuzz -j "$jobs"
  scripts/fuzz.sh build/fuzz "$seconds"
fi
echo "== all tests passed"
