#!/usr/bin/env bash
# Runs every fuzz target of a fuzzing build for a bounded time, starting from
# the corpus kept in tests/fuzz/corpus/<target> (copied, so the repository
# stays unchanged). Fails when a target crashes, hangs or leaks.
#   scripts/fuzz.sh BUILD_DIR SECONDS
set -euo pipefail
cd "$(dirname "$0")/.."
build=$1
seconds=$2
work=$build/fuzz-work
mkdir -p "$work"
ran=0
for target in "$build"/tests/fuzz/fuzz_*; do
  [ -f "$target" ] && [ -x "$target" ] || continue
  ran=$((ran + 1))
  name=$(basename "$target")
  corpus=$work/$name
  mkdir -p "$corpus"
  [ -d "tests/fuzz/corpus/$name" ] && cp -r "tests/fuzz/corpus/$name/." "$corpus/"
  log=$work/$name.log
  echo "-- $name"
  # The target's status is kept by hand: under set -e a failing command
  # would end the script before it could say which target failed.
  status=0
  "$target" "$corpus" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -max_len=65536 -print_final_stats=1 -artifact_prefix="$work/$name-" >"$log" 2>&1 || status=$?
  if [ "$status" -ne 0 ]; then
    tail -n 60 "$log"
    echo "fuzz target $name failed (exit $status; whole log in $log)" >&2
    exit 1
  fi
  tail -n 12 "$log"
done
if [ "$ran" -eq 0 ]; then
  echo "no fuzz targets in $build/tests/fuzz" >&2
  exit 1
fi
