#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 The Guppex developers
# Builds everything and runs every test: once in a normal build, once under ASan and UBSan.
# Starts Xvfb when there is no display. Exits non-zero on any failure.
set -euo pipefail
source "$(dirname "$0")/scripts/common.sh"
ensure_packages

cleanup() { [ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2>/dev/null || true; }
trap cleanup EXIT
ensure_display
export LIBGL_ALWAYS_SOFTWARE=1
# A test machine has no sound card: programs under test play into SDL's null device unless a
# test chooses another driver itself.
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"

build_tree "$root_dir/build"
# The half-hour soak runs in the sanitizer build only, below. The end-to-end tests run on their
# own, after the rest: a GL test's window opening on the shared display can take the focus from
# the game under test, which then pauses and lets its keys go.
ctest --test-dir "$root_dir/build" --output-on-failure -j "$(jobs)" -LE 'soak|e2e'
ctest --test-dir "$root_dir/build" --output-on-failure -j "$(jobs)" -L e2e

# The benchmarks are built once, in the normal build: nothing runs them under the sanitizers.
build_tree "$root_dir/build-sanitize" -DGUPPEX_SANITIZE=ON -DGUPPEX_BENCHMARKS=OFF
# llvmpipe renders on the calling thread: fewer threads for the sanitizers to follow.
sanitize_options=(
  LP_NUM_THREADS=0
  LSAN_OPTIONS=suppressions="$root_dir/tests/support/lsan.supp":print_suppressions=0
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
)
env "${sanitize_options[@]}" ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
  ctest --test-dir "$root_dir/build-sanitize" --output-on-failure -j "$(jobs)" -LE 'gl|soak'
# The GL tests run without the leak checker: at exit its stop-the-world pass crashes now and
# then inside the software GL driver's threads on a loaded machine ("Tracer caught signal 11"),
# and what it finds there is the driver's. Memory errors are still caught; the game's own
# textures, models and buffers are leak-checked by the end-to-end runs of the real binary.
env "${sanitize_options[@]}" ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 \
  ctest --test-dir "$root_dir/build-sanitize" --output-on-failure -j "$(jobs)" -L gl
# The soak alone, with the leak checker on, since what the half hour of play leaves behind at
# exit is part of what it checks; nothing else draws on the display meanwhile.
env "${sanitize_options[@]}" ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
  ctest --test-dir "$root_dir/build-sanitize" --output-on-failure -L soak

# Every reader under libFuzzer (clang, with ASan and UBSan) for 20 s, from seeds made out of the
# normal build's data folder and the writers.
configure_tree "$root_dir/build-fuzz" -DGUPPEX_FUZZ=ON -DCMAKE_C_COMPILER=clang \
  -DCMAKE_CXX_COMPILER=clang++ -DGUPPEX_FUZZ_DATA_DIR="$root_dir/build/data"
cmake --build "$root_dir/build-fuzz" -j "$(jobs)" --target fuzz
"$root_dir/tests/fuzz/run.sh" "$root_dir/build-fuzz" 20
