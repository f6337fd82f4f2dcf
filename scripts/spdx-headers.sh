#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 The Guppex developers
#
# scripts/spdx-headers.sh [--check] [SOURCE_DIR]: gives every source file of the tree the
# licence line, SPDX-License-Identifier: GPL-3.0-or-later, with the copyright line below it,
# in the file's own comment style, where the first lines lack it. Files that have it are left
# alone, so running it again changes nothing. With --check it changes nothing and prints every
# source file that lacks the line, exiting 1 when there is one (the unit suite runs this).
#
# Source files: C++ (.cpp, .h), GLSL (.glsl), CMake (CMakeLists.txt, .cmake), shell and Python
# (.sh, .py, and any file that starts with #!), the desktop entry, the sanitizer suppressions,
# the XML templates (.xml.in) and the fish design files (after the XML declaration), the manual
# page templates (dist/*.6) and debian/rules. The build folders (build, build-*, obj-* and any
# folder holding a CMakeCache.txt), .git and debhelper's working folders under debian/ are not
# looked at. Run it from anywhere after adding files: scripts/spdx-headers.sh
set -euo pipefail

check=false
if [ "${1:-}" = --check ]; then
  check=true
  shift
fi
root=${1:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}
cd "$root"

licence="SPDX-License-Identifier: GPL-3.0-or-later"
copyright="Copyright (C) 2026 The Guppex developers"

# The comment style of a source file ("" for a file that is no source file).
style_of() {
  case "$1" in
    *.cpp | *.h | *.glsl) echo slashes ;;
    */CMakeLists.txt | *.cmake | *.sh | *.py | *.desktop | *.supp | ./debian/rules) echo hash ;;
    *.xml.in | ./tools/datagen/designs/*.xml) echo xml ;;
    ./dist/*.6) echo roff ;;
    *)
      # Scripts without an extension (.ci/run): their first two bytes are #!.
      if [ "$(head -c 2 "$1")" = '#!' ]; then echo hash; fi
      ;;
  esac
}

# The number of leading lines that must stay first: a #! line, an XML declaration.
kept_lines() {
  local first
  first=$(head -n 1 "$1")
  case "$first" in
    '#!'* | '<?xml'*) echo 1 ;;
    *) echo 0 ;;
  esac
}

header_for() { # header_for STYLE
  case "$1" in
    slashes) printf '// %s\n// %s\n' "$licence" "$copyright" ;;
    hash) printf '# %s\n# %s\n' "$licence" "$copyright" ;;
    xml) printf '<!-- %s -->\n<!-- %s -->\n' "$licence" "$copyright" ;;
    roff) printf '.\\" %s\n.\\" %s\n' "$licence" "$copyright" ;;
  esac
}

missing=0
while IFS= read -r -d '' file; do
  style=$(style_of "$file")
  [ -n "$style" ] || continue
  # The line counts where the file's first five lines hold it.
  if head -n 5 "$file" | grep -qF "$licence"; then continue; fi
  if $check; then
    echo "${file#./}: no '$licence' line at the top"
    missing=$((missing + 1))
    continue
  fi
  keep=$(kept_lines "$file")
  {
    head -n "$keep" "$file"
    header_for "$style"
    tail -n "+$((keep + 1))" "$file"
  } > "$file.spdx-new"
  chmod --reference="$file" "$file.spdx-new"
  mv "$file.spdx-new" "$file"
  echo "added the licence line to ${file#./}"
done < <(find . \( -name .git -o -path ./build -o -path './build-*' -o -path './obj-*' \
                   -o -path './debian/*' -type d \
                   -o -type d -exec test -e '{}/CMakeCache.txt' \; \) -prune \
              -o -type f -print0 | sort -z)

if $check && [ "$missing" -gt 0 ]; then
  echo "$missing source file(s) without the licence line: run scripts/spdx-headers.sh" >&2
  exit 1
fi
exit 0
