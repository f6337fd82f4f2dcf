// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#pragma once
// The calendar time, read here only: the level's start, the time a level took and the seed of
// every level's fish come from it. Tests fix it to know what the game sees.

#include <cstdint>
#include <optional>

namespace platform {

// Seconds since 1970-01-01 UTC: the system's clock, or the fixed value while one is set.
int64_t CalendarSeconds();

// Makes CalendarSeconds answer seconds from now on; none goes back to the system's clock.
void FixCalendarSeconds(std::optional<int64_t> seconds);

}  // namespace platform
