# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 The Guppex developers
# Shared by play.sh and test.sh: install what is missing, configure and build.
root_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

ensure_packages() {
  local missing=()
  while read -r pkg; do
    pkg=${pkg%%#*}      # a line may end in a comment (the version Debian 12 has, say)
    pkg=${pkg//[[:space:]]/}
    [ -n "$pkg" ] || continue
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$pkg")
    fi
  done < "$root_dir/scripts/packages.txt"
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  "${sudo[@]}" apt-get update
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
}

# Starts a private Xvfb display when DISPLAY is not set, after the packages are in place (the
# server reads its fonts when it starts). Sets xvfb_pid ("" when none was started). A number
# another server holds (its socket may be out of sight, in another file system) is passed over.
# -noreset: by default the server resets whenever its last client leaves, and a program that
# connects during the reset is refused; with tests starting and ending in parallel that
# happens now and then, and SDL then falls back to a driver that shows nothing.
xvfb_pid=
ensure_display() {
  [ -z "${DISPLAY:-}" ] || return 0
  local n
  for n in $(seq 91 120); do
    [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] && continue
    Xvfb ":$n" -noreset -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 300); do
      DISPLAY=":$n" xdpyinfo >/dev/null 2>&1 && { export DISPLAY=":$n"; return 0; }
      kill -0 "$xvfb_pid" 2>/dev/null || break
      sleep 0.1
    done
    kill "$xvfb_pid" 2>/dev/null || true
    xvfb_pid=
  done
  echo "could not start Xvfb" >&2
  return 1
}

jobs() { nproc 2>/dev/null || echo 2; }

configure_tree() { # configure_tree DIR [cmake args...]
  local dir=$1; shift
  cmake -S "$root_dir" -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
}

build_tree() { # build_tree DIR [cmake args...]: everything, tests and benchmarks included
  configure_tree "$@"
  cmake --build "$1" -j "$(jobs)"
}
