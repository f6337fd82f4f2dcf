// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#include "platform/CalendarTime.h"

#include <ctime>

namespace platform {
namespace {
std::optional<int64_t> g_fixed;
}

int64_t CalendarSeconds() {
  return g_fixed ? *g_fixed : static_cast<int64_t>(std::time(nullptr));
}

void FixCalendarSeconds(std::optional<int64_t> seconds) { g_fixed = seconds; }

}  // namespace platform
