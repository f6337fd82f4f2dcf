#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 The Guppex developers
# Builds the game and its data folder, then starts the game inside that folder.
set -euo pipefail
source "$(dirname "$0")/scripts/common.sh"
ensure_packages
configure_tree "$root_dir/build"
cmake --build "$root_dir/build" -j "$(jobs)" --target guppex guppex_data
cd "$root_dir/build/data"
exec ../guppex
