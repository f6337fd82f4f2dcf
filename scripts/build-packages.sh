#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 The Guppex developers
#
# scripts/build-packages.sh OUT_DIR: builds the Debian packages guppex and guppex-data from a
# clean copy of this tree (without .git, the build folders or debhelper's leftovers) in
# OUT_DIR/src, with `dpkg-buildpackage -us -uc -b`, then runs lintian on the .changes; the
# packages, the .changes and the build log (OUT_DIR/build.log) end in OUT_DIR, which is emptied
# first. Exits non-zero when the build fails or lintian reports an error or a warning.
# DEB_BUILD_OPTIONS=parallel=N sets the build's jobs (all cores by default).
set -euo pipefail
out=${1:?usage: scripts/build-packages.sh OUT_DIR}
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

rm -rf "$out"
mkdir -p "$out/src"
out=$(cd "$out" && pwd)
tar -C "$root" --exclude=./.git --exclude=./build --exclude='./build-*' --exclude='./obj-*' \
  --exclude=./debian/.debhelper --exclude=./debian/tmp --exclude=./debian/files \
  --exclude='./debian/*.substvars' --exclude=./debian/debhelper-build-stamp \
  --exclude=./debian/guppex --exclude=./debian/guppex-data --exclude=./debian/guppex-dbgsym \
  -cf - . | tar -C "$out/src" -xf -

export DEB_BUILD_OPTIONS=${DEB_BUILD_OPTIONS:-parallel=$(nproc 2>/dev/null || echo 2)}
echo "building the packages in $out/src ($DEB_BUILD_OPTIONS); log: $out/build.log"
start=$(date +%s)
if ! (cd "$out/src" && dpkg-buildpackage -us -uc -b) > "$out/build.log" 2>&1; then
  tail -n 40 "$out/build.log"
  echo "dpkg-buildpackage failed: see $out/build.log" >&2
  exit 1
fi
echo "built in $(( $(date +%s) - start )) s:"
ls "$out"
changes=("$out"/guppex_*.changes)
lintian --fail-on error,warning "${changes[0]}"
echo "lintian: no error and no warning"
