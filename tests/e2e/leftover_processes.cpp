// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
// Every test of the real binaries ends with nothing it started still running: a game's box or
// anything else left behind would hold the run's output open and stop the run from ending.
#include "support/Process.h"

namespace {

const bool installed = (testsupport::CheckForLeftoverProcessesAfterEachTest(), true);

}  // namespace
