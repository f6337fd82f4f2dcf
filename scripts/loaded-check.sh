#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 The Guppex developers
# A check by hand, not part of test.sh or CI: runs a build's whole suite several times in a row
# on a machine kept busy, with twice as many tests at once as there are cores and a process
# burning each core, and reports every run's failures and duration. Tests that wait a fixed
# time instead of for what they expect fail here first.
#   scripts/loaded-check.sh [RUNS] [BUILD_DIR]     (5 runs of build/ by default)
# Build first (./test.sh, or build_tree from scripts/common.sh). For a sanitizer build, set the
# sanitizer options test.sh uses. Exits non-zero when any run failed.
set -euo pipefail
source "$(dirname "$0")/common.sh"
runs=${1:-5}
build=${2:-$root_dir/build}
cores=$(jobs)
[ -f "$build/CTestTestfile.cmake" ] || { echo "no build in $build: build it first" >&2; exit 2; }

burners=()
cleanup() {
  [ ${#burners[@]} -eq 0 ] || kill "${burners[@]}" 2>/dev/null || true
  [ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2>/dev/null || true
}
trap cleanup EXIT
ensure_display
export LIBGL_ALWAYS_SOFTWARE=1
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"

for _ in $(seq "$cores"); do
  (while :; do :; done) &
  burners+=($!)
done

logs=$(mktemp -d)
failed_runs=0
for run in $(seq "$runs"); do
  start=$(date +%s)
  status=passed
  # As in test.sh: the end-to-end tests after the rest, so no GL test's window takes their focus.
  { ctest --test-dir "$build" --output-on-failure -j $((2 * cores)) -LE 'soak|e2e' &&
    ctest --test-dir "$build" --output-on-failure -j $((2 * cores)) -L e2e -LE soak; } \
    >"$logs/run$run.log" 2>&1 || status=failed
  summary=$(grep -E 'tests passed|tests failed' "$logs/run$run.log" | tail -1)
  echo "run $run of $runs: $status in $(($(date +%s) - start)) s: ${summary:-no summary}"
  if [ "$status" = failed ]; then
    failed_runs=$((failed_runs + 1))
    sed -n '/The following tests FAILED/,$p' "$logs/run$run.log"
  fi
done
echo "$failed_runs of $runs runs failed; logs in $logs"
[ "$failed_runs" -eq 0 ]
