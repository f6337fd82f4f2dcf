#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 The Guppex developers
# tools/screenshots.sh [OUT_DIR]: pictures of what players see, taken from the game playing
# itself in demo mode on its own Xvfb display at 800 x 600:
#   start.png            the start screen
#   level1.png ... level5.png   each level in play, some seconds after it began
#   nextlevel.png        the next-level screen after level 1
#   victory.png          the victory screen
#   gameover.png         the game-over screen, from a second run on a sea of predators that
#                        nobody steers through
#   ownfish.png          level 1 with a kind brought in by the README's "Bring your own fish":
#                        the duck of Debian's assimp-testmodels, imported with guppex-import,
#                        its own picture made its skins with guppex-skin
# tools/screenshots.sh [OUT_DIR [PART...]] takes only the named parts: game (start to victory),
# lost (game over) and ownfish; all three by default.
# The game must be built (./play.sh or cmake --build build); OUT_DIR defaults to
# build/screenshots. A whole game takes the demo some minutes of real time. GUPPEX_BUILD names
# another build folder, GUPPEX_XVFB_DISPLAY the display number to use.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${GUPPEX_BUILD:-$root/build}
out=$(mkdir -p "${1:-$build/screenshots}" && cd "${1:-$build/screenshots}" && pwd)
shift $(($# > 0 ? 1 : 0))
parts=" ${*:-game lost ownfish} "
wants() { [[ $parts == *" $1 "* ]]; }
game=$build/guppex
data=$build/data
[ -x "$game" ] && [ -f "$data/game.config" ] || {
  echo "screenshots.sh: build the game first (./play.sh or cmake --build build)" >&2
  exit 1
}
models=${GUPPEX_ASSIMP_MODELS:-/usr/share/assimp/models}
[ -f "$models/Collada/duck.dae" ] || {
  echo "screenshots.sh: no $models/Collada/duck.dae (Debian package assimp-testmodels)" >&2
  exit 1
}
for tool in Xvfb xdotool xwininfo import convert; do
  command -v "$tool" > /dev/null || { echo "screenshots.sh: $tool is missing" >&2; exit 1; }
done

work=$(mktemp -d)
xvfb_pid=""
game_pid=""
cleanup() {
  [ -n "$game_pid" ] && kill "$game_pid" 2> /dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2> /dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
trap "exit 130" INT TERM

# A display of our own: GUPPEX_XVFB_DISPLAY, or the first free number from 90 on; one that does
# not reset when its last client leaves (a program connecting meanwhile would be refused).
display=${GUPPEX_XVFB_DISPLAY:-90}
while [ -z "${GUPPEX_XVFB_DISPLAY:-}" ] && { [ -e "/tmp/.X$display-lock" ] || [ -e "/tmp/.X11-unix/X$display" ]; }; do
  display=$((display + 1))
done
Xvfb ":$display" -noreset -screen 0 800x600x24 -nolisten tcp > /dev/null 2>&1 &
xvfb_pid=$!
export DISPLAY=":$display" LIBGL_ALWAYS_SOFTWARE=1 SDL_AUDIODRIVER=dummy
for _ in $(seq 100); do xwininfo -root > /dev/null 2>&1 && break; sleep 0.1; done

# A play folder: the data folder's parts linked, game.config copied so a run may change it.
play_folder() {
  local folder=$1
  mkdir -p "$folder"
  for entry in "$data"/*; do
    [ "$(basename "$entry")" = game.config ] || ln -s "$entry" "$folder/"
  done
  cp "$data/game.config" "$folder/"
}

# Starts the game in demo mode in folder with its report going to folder/report.jsonl and
# waits for its window; sets game_pid and window.
start_game() {
  local folder=$1
  (cd "$folder" && exec "$game" --demo --report > report.jsonl) &
  game_pid=$!
  window=""
  for _ in $(seq 300); do
    window=$(xwininfo -root -tree 2> /dev/null | awk '/"Guppex": .*800x600/ {print $1; exit}')
    [ -n "$window" ] && break
    sleep 0.1
  done
  [ -n "$window" ] || { echo "screenshots.sh: the game's window did not appear" >&2; exit 1; }
}

stop_game() {
  xdotool key --window "$window" Escape 2> /dev/null || true
  wait "$game_pid" 2> /dev/null || true
  game_pid=""
}

shoot() {
  import -window "$window" "$out/$1.png"
  echo "  $out/$1.png"
}

# Waits (up to limit seconds) until the report holds a line matching the pattern.
wait_for_line() {
  local folder=$1 pattern=$2 limit=$3
  for _ in $(seq $((limit * 4))); do
    grep -q -- "$pattern" "$folder/report.jsonl" 2> /dev/null && return 0
    kill -0 "$game_pid" 2> /dev/null || return 1
    sleep 0.25
  done
  echo "screenshots.sh: gave up waiting for $pattern" >&2
  return 1
}

if wants game; then
echo "Playing a whole game in demo mode (some minutes):"
play_folder "$work/demo"
start_game "$work/demo"
# The start screen stands for a moment once the first frame is drawn (black before it).
for _ in $(seq 100); do
  pixel=$(import -window "$window" -crop 1x1+790+220 -depth 8 txt:- 2> /dev/null | tail -1)
  case "$pixel" in *"(0,0,0)"* | "") sleep 0.1 ;; *) break ;; esac
done
shoot start
levels=$(grep -c "<level>" "$data/game.config")
for level in $(seq "$levels"); do
  # Some seconds into the level: the start screen or the next-level screen has faded away.
  sleep 12
  shoot "level$level"
  wait_for_line "$work/demo" "\"level\":$level,.*\"cleared\"" 600
  if [ "$level" -lt "$levels" ]; then
    sleep 1.5
    if [ "$level" -eq 1 ]; then shoot nextlevel; fi
    # The demo waits on the screen and then presses Enter.
    sleep 3
  fi
done
wait_for_line "$work/demo" '"game":"victory"' 60
sleep 2
shoot victory
stop_game
fi

if wants lost; then
echo "Losing a game on a sea of predators:"
play_folder "$work/lost"
# Level 1 holds nothing but its largest kind, thickly, and nobody steers.
sed -i '0,/<foodRatio>[^<]*</s//<foodRatio>0</; 0,/<maxVisisbleFishes>[^<]*</s//<maxVisisbleFishes>400</' \
  "$work/lost/game.config"
start_game "$work/lost"
sleep 3
xdotool key --window "$window" space  # the player takes over, and does nothing
wait_for_line "$work/lost" '"game":"over"' 300
sleep 2
shoot gameover
stop_game
fi

if wants ownfish; then
echo "Bringing your own fish: the duck in level 1:"
# The README's steps, command by command, in a copy of the data folder.
mkdir -p "$work/own"
cp -r "$data"/. "$work/own"
(
  cd "$work/own"
  convert "$models/Collada/duckCM.tga" duck.png
  "$build/tools/skin/guppex-skin" duck.png Models/Skins/duck.dds
  "$build/tools/skin/guppex-skin" duck.png Models/Skins/duck_detail.dds --kind detail
  "$build/tools/skin/guppex-skin" duck.png Models/Skins/duck_normal.dds --kind normal --from-height
  "$build/tools/import/guppex-import" "$models/Collada/duck.dae" Models/duck.gpx \
    --forward +x --size 0.6 --fish duck
  sed -i '0,/<fishes>/s//<fishes><fish>duck.xml<\/fish>/' game.config
) > /dev/null
start_game "$work/own"
sleep 12
shoot ownfish
stop_game
fi
