// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#pragma once
// Every test process keeps the player's folders to itself: before any test runs, XDG_DATA_HOME
// and XDG_CONFIG_HOME point into a temporary folder of its own (removed at exit), so no test
// and no game it starts reads or writes the home of the machine it runs on. Built into each test
// program itself rather than the support library, so that no program can be linked without it.

#include <string>

namespace testsupport {

// The process's private XDG_DATA_HOME and XDG_CONFIG_HOME (absolute, existing).
const std::string& PrivateDataHome();
const std::string& PrivateConfigHome();

}  // namespace testsupport
