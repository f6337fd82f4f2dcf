#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 The Guppex developers
# Where the game stands on this machine: runs the timedemo, the benchmarks and the data
# generator, and prints each figure as a ratio, one JSON line each. A figure whose benchmark
# this build does not have prints with "missing": true. RUNS=N sets the runs of each level's
# goal (3), TIMEDEMO_FRAMES=N the frames of every timedemo (600).
#
#   bench/ratios.sh [BUILD_DIR]     (default: build; build it first with ./test.sh or build_tree)
#
# Without DISPLAY it starts its own Xvfb, so the timedemo runs on the software renderer.
set -uo pipefail
root_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$(cd "${1:-$root_dir/build}" && pwd) || { echo "ratios.sh: no build folder" >&2; exit 2; }
game=$build/guppex
bench=$build/bench/guppex_bench
datagen=$build/tools/datagen/guppex-datagen
for program in "$game" "$bench" "$datagen"; do
  [ -x "$program" ] || { echo "ratios.sh: $program is missing; build first" >&2; exit 2; }
done
[ -f "$build/data/game.config" ] || { echo "ratios.sh: $build/data is missing; build first" >&2; exit 2; }

source "$root_dir/scripts/common.sh"
work=$(mktemp -d)
cleanup() {
  [ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
ensure_display || exit 2
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"

# The value of a number field of a one-line JSON object.
field() { sed -n "s/.*\"$2\":\\([-0-9.e+]*\\).*/\\1/p" <<<"$1"; }
# The value of a string field.
text_field() { sed -n "s/.*\"$2\":\"\\([^\"]*\\)\".*/\\1/p" <<<"$1"; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.3f", a / b; else print "null" }'; }
missing() { printf '{"figure":"%s","missing":true,"why":"%s"}\n' "$1" "$2"; }

# --- the timedemo --------------------------------------------------------------------------
timedemo() { # timedemo [options...]: the JSON line, or nothing
  (cd "$build/data" && "$game" --timedemo "${TIMEDEMO_FRAMES:-600}" "$@" 2>/dev/null)
}
compare() { # compare NAME FIRST SECOND: the first timedemo line's ratio over the second's
  if [[ $2 != *'"ratio":'* || $3 != *'"ratio":'* ]]; then
    missing "level-1 frame, $1" "the timedemo failed"
    return
  fi
  printf '{"figure":"level-1 frame, %s","ratio":%s,"first_ratio":%s,"second_ratio":%s}\n' \
    "$1" "$(ratio "$(field "$2" ratio)" "$(field "$3" ratio)")" \
    "$(field "$2" ratio)" "$(field "$3" ratio)"
}
echo "ratios.sh: timedemo at the default settings..." >&2
default=$(timedemo)
if [ -n "$default" ]; then
  renderer=$(text_field "$default" renderer)
  printf '{"figure":"level-1 frame / reference frame","ratio":%s,"frame_median_ms":%s,"reference_median_ms":%s,"frame_p95_ms":%s,"update_median_ms":%s,"renderer":"%s","limit":4}\n' \
    "$(field "$default" ratio)" "$(field "$default" frame_median_ms)" \
    "$(field "$default" reference_median_ms)" "$(field "$default" frame_p95_ms)" \
    "$(field "$default" update_median_ms)" "$renderer"
  # Each option's frame against another's, both as multiples of their own reference frame.
  # The software renderer starts at anisotropy 1 (anisotropic sampling freezes it at times) and
  # F12 steps 1 -> 2 -> 4 -> 8; elsewhere the game starts at 8 and F12 steps 8 -> 16 -> 1 where
  # 16 is the largest, 8 -> 1 where 8 is.
  if [[ $default == *'"anisotropy":1[,}]'* ]]; then
    echo "ratios.sh: timedemo at anisotropy 8..." >&2
    aniso8=$(timedemo --option F12 --option F12 --option F12)
    aniso1=$default
  else
    aniso8=$default
    echo "ratios.sh: timedemo at anisotropy 1..." >&2
    aniso1=$(timedemo --option F12 --option F12)
    [[ $aniso1 == *'"anisotropy":1[,}]'* ]] || aniso1=$(timedemo --option F12)
  fi
  echo "ratios.sh: timedemo without shaders..." >&2
  unshaded=$(timedemo --option F11)
  compare "anisotropy 8 / anisotropy 1" "$aniso8" "$aniso1"
  compare "shaders on / shaders off" "$default" "$unshaded"
else
  missing "level-1 frame / reference frame" "the timedemo failed"
fi

# --- every level's goal --------------------------------------------------------------------
# Level 1 and the busiest level (the most fish triangles in a short timedemo of each), each at
# 800 x 600 and 1920 x 1080, on all processors and pinned to two (taskset -c 0,1): the median
# of RUNS runs (3 by default), taken in turns so that a busy moment of the machine falls on
# every case alike. One JSON line a case; the goal is a ratio of at most 2.5.
level_count=$(grep -c '<level>' "$build/data/game.config")
# Also the scenery-heaviest level (the most triangles in its scenery, as the timedemo counts
# them) and the slowest level in that short timedemo, each when it is not one of those before.
busiest=1
most=0
heaviest=1
heaviest_scenery=0
slowest=1
slowest_ratio=0
for ((level = 1; level <= level_count; ++level)); do
  line=$(cd "$build/data" && "$game" --timedemo 30 --level "$level" 2>/dev/null)
  triangles=$(field "$line" fish_triangles_median)
  if [ -n "$triangles" ] && awk -v a="$triangles" -v b="$most" 'BEGIN { exit !(a > b) }'; then
    busiest=$level
    most=$triangles
  fi
  scenery=$(field "$line" scenery_triangles)
  if [ -n "$scenery" ] && awk -v a="$scenery" -v b="$heaviest_scenery" 'BEGIN { exit !(a > b) }'; then
    heaviest=$level
    heaviest_scenery=$scenery
  fi
  level_ratio=$(field "$line" ratio)
  if [ -n "$level_ratio" ] && awk -v a="$level_ratio" -v b="$slowest_ratio" 'BEGIN { exit !(a > b) }'; then
    slowest=$level
    slowest_ratio=$level_ratio
  fi
done
cases=()
levels=(1)
[ "$busiest" = 1 ] || levels+=("$busiest")
[ "$heaviest" = 1 ] || [ "$heaviest" = "$busiest" ] || levels+=("$heaviest")
[[ " ${levels[*]} " == *" $slowest "* ]] || levels+=("$slowest")
for level in "${levels[@]}"; do
  for size in 800x600 1920x1080; do
    for pinned in no yes; do cases+=("$level|$size|$pinned"); done
  done
done
runs=${RUNS:-3}
declare -A case_lines
echo "ratios.sh: levels ${levels[*]} (1, the busiest $busiest, the scenery-heaviest $heaviest, the slowest $slowest), $runs runs in turns..." >&2
for ((run = 1; run <= runs; ++run)); do
  for case in "${cases[@]}"; do
    IFS='|' read -r level size pinned <<<"$case"
    pin=()
    [ "$pinned" = yes ] && pin=(taskset -c 0,1)
    line=$(cd "$build/data" && "${pin[@]}" "$game" --timedemo "${TIMEDEMO_FRAMES:-600}" \
      --level "$level" --size "$size" 2>/dev/null)
    case_lines[$case]+="$line"$'\n'
  done
done
median() { sort -g | awk '{ v[NR] = $1 } END { if (NR == 0) print ""; else if (NR % 2) print v[(NR + 1) / 2]; else printf "%.3f", (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
for case in "${cases[@]}"; do
  IFS='|' read -r level size pinned <<<"$case"
  name="level-$level frame / reference frame, ${size/x/ x }, $([ "$pinned" = yes ] && echo "pinned to two cores" || echo "all cores")"
  lines=${case_lines[$case]}
  if [[ $lines != *'"ratio":'* ]]; then
    missing "$name" "the timedemo failed"
    continue
  fi
  of() { while IFS= read -r line; do [ -n "$line" ] && field "$line" "$1"; done <<<"$lines" | median; }
  frame=$(of frame_median_ms)
  printf '{"figure":"%s","ratio":%s,"runs":%s,"frame_median_ms":%s,"reference_median_ms":%s,"frames_per_second":%s,"fish_triangles":%s,"handed_over_triangles":%s,"limit":2.5}\n' \
    "$name" "$(of ratio)" "$runs" "$frame" "$(of reference_median_ms)" \
    "$(awk -v f="$frame" 'BEGIN { printf "%.1f", 1000 / f }')" "$(of fish_triangles_median)" \
    "$(of handed_over_triangles_median)"
done

# --- the benchmarks ------------------------------------------------------------------------
# FIGURE|NUMERATOR|DENOMINATOR|SCALE: the ratio is numerator time / denominator time x scale,
# with the benchmark names as Google Benchmark prints them.
bench_figures=(
  "collision pass per fish, 1000 fish / 30 fish|BM_CollisionPass/1000|BM_CollisionPass/30|0.03"
  "placing fish per fish, 100000 fish / 1000 fish|BM_PlaceFish/100000|BM_PlaceFish/1000|0.01"
  "frame interpolation speed / memcpy speed on the same bytes|BM_CopyDrawnFrame|BM_InterpolateFrames|1"
)
# FIGURE|BENCHMARK: benchmarks that work out their own ratio and report it as the counter "ratio".
# Each interpolation path is measured on its own as well, so that a machine with AVX-512 also
# gives the figure of one with AVX alone; a path this processor cannot run has no benchmark here
# and prints as missing.
counter_figures=(
  "placing fish per try on the game's ring, 100000 fish / 1000 fish|BM_PlaceFishPerTry100kTo1k"
  "placing fish per fish, equally crowded, 100000 fish / 1000 fish|BM_PlaceFishPerFish100kTo1k"
  "loading every generated model / reading its bytes|BM_LoadDataModelsOverReadingThem"
  "frame interpolation speed / memcpy speed, SSE path|BM_InterpolationSpeedOverMemcpy/sse"
  "frame interpolation speed / memcpy speed, AVX path|BM_InterpolationSpeedOverMemcpy/avx"
  "frame interpolation speed / memcpy speed, AVX-512 path|BM_InterpolationSpeedOverMemcpy/avx512"
)
# Each benchmark runs on its own, into its own CSV file: Google Benchmark's CSV reporter takes
# its columns from the first benchmark it reports and aborts the whole run at a later one with a
# counter those columns lack (BM_CollisionPass reports per_fish_ns, the loading benchmark ratio).
bench_csv() { printf '%s/%s.csv' "$work" "${1//\//_}"; }
run_bench() {
  "$bench" --benchmark_filter="^$1\$" --benchmark_format=csv --benchmark_repetitions=3 \
    --benchmark_report_aggregates_only=true >"$(bench_csv "$1")" 2>/dev/null
}
echo "ratios.sh: benchmarks..." >&2
for figure in "${bench_figures[@]}"; do
  IFS='|' read -r _ numerator denominator _ <<<"$figure"
  for name in "$numerator" "$denominator"; do run_bench "$name"; done
done
for figure in "${counter_figures[@]}"; do run_bench "${figure#*|}"; done
# The median real time of a benchmark in nanoseconds; nothing when the build has no such one.
bench_ns() {
  awk -F, -v name="\"$1_median\"" '$1 == name {
      t = $3; u = $5; gsub(/"/, "", u)
      if (u == "us") t *= 1e3; else if (u == "ms") t *= 1e6; else if (u == "s") t *= 1e9
      printf "%.3f", t; exit }' "$(bench_csv "$1")"
}
for figure in "${bench_figures[@]}"; do
  IFS='|' read -r name numerator denominator scale <<<"$figure"
  a=$(bench_ns "$numerator")
  b=$(bench_ns "$denominator")
  if [ -z "$a" ] || [ -z "$b" ]; then
    missing "$name" "no benchmark $([ -z "$a" ] && echo "$numerator" || echo "$denominator") in this build"
    continue
  fi
  printf '{"figure":"%s","ratio":%s,"numerator":"%s","numerator_ns":%s,"denominator":"%s","denominator_ns":%s}\n' \
    "$name" "$(awk -v a="$a" -v b="$b" -v s="$scale" 'BEGIN { printf "%.3f", a / b * s }')" \
    "$numerator" "$a" "$denominator" "$b"
done
for figure in "${counter_figures[@]}"; do
  name=${figure%%|*}
  benchmark=${figure#*|}
  value=$(awk -F, -v name="\"${benchmark}_median\"" 'NR == 1 { for (i = 1; i <= NF; ++i) if ($i == "\"ratio\"" || $i == "ratio") column = i }
      $1 == name && column { print $column; exit }' "$(bench_csv "$benchmark")")
  if [ -z "$value" ]; then
    missing "$name" "no benchmark $benchmark in this build"
    continue
  fi
  printf '{"figure":"%s","ratio":%s,"benchmark":"%s"}\n' "$name" "$value" "$benchmark"
done

# --- the data generator --------------------------------------------------------------------
if [ -x /usr/bin/time ]; then
  echo "ratios.sh: data generator..." >&2
  /usr/bin/time -v "$datagen" "$work/data" "$work/preview.png" >/dev/null 2>"$work/time.txt"
  peak_kb=$(sed -n 's/.*Maximum resident set size (kbytes): \([0-9]*\).*/\1/p' "$work/time.txt")
  if [ -n "$peak_kb" ]; then
    printf '{"figure":"data generator peak memory / 300 MB","ratio":%s,"peak_mb":%s,"limit":1}\n' \
      "$(awk -v k="$peak_kb" 'BEGIN { printf "%.3f", k / 1024 / 300 }')" \
      "$(awk -v k="$peak_kb" 'BEGIN { printf "%.1f", k / 1024 }')"
  else
    missing "data generator peak memory / 300 MB" "the generator failed"
  fi
else
  missing "data generator peak memory / 300 MB" "/usr/bin/time is not installed (package time)"
fi
