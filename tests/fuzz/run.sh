#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 The Guppex developers
# run.sh BUILD_DIR SECONDS [TARGET...]: runs each fuzz target (all when none is named) for
# SECONDS, one after another, from its seeds, the hand-made regression inputs and the corpus it
# has grown so far. Needs an X display for the targets that upload textures. Prints the number
# of runs per target; exits non-zero when a target fails, with its log and the input kept.
set -euo pipefail
build=$(cd "$1" && pwd)
seconds=$2
shift 2
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(gpxf md2 detail_file dds_layout dds_upload game_config fish_kind scenery picture kept_files import skin)
here=$(cd "$(dirname "$0")" && pwd)
fuzz_dir=$build/tests/fuzz

export LIBGL_ALWAYS_SOFTWARE=1 LP_NUM_THREADS=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# What system libraries keep, or leak on their own, is not the game's (the suite's list).
export LSAN_OPTIONS=suppressions=$here/../support/lsan.supp:print_suppressions=0
status=0
for target in "${targets[@]}"; do
  corpus=$fuzz_dir/corpus/$target
  mkdir -p "$corpus" "$fuzz_dir/crashes"
  # The leak check stays off where the software GL driver is loaded: what it keeps is its own.
  leaks=1
  case $target in dds_upload | fish_kind | scenery) leaks=0 ;; esac
  inputs=("$corpus" "$fuzz_dir/seeds/$target")
  [ -d "$here/regressions/$target" ] && inputs+=("$here/regressions/$target")
  log=$fuzz_dir/$target.log
  if ASAN_OPTIONS=detect_leaks=$leaks:abort_on_error=1 "$fuzz_dir/${target}_fuzz" \
      -max_total_time="$seconds" -timeout=60 -print_final_stats=1 -detect_leaks=$leaks \
      -artifact_prefix="$fuzz_dir/crashes/$target-" "${inputs[@]}" >"$log" 2>&1; then
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
    echo "fuzz $target: ${runs:-?} runs in $seconds s, no failure"
  else
    echo "fuzz $target: FAILED; the input is in $fuzz_dir/crashes, the log in $log"
    tail -n 60 "$log"
    status=1
  fi
done
exit $status
