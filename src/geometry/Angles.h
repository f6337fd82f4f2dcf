// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#pragma once
// Angle units: the game keeps degrees, transforms take radians.

constexpr float Pi = 3.1415927f;  // π rounded to single precision

// degrees / 180 × π, in single precision.
constexpr float DegreesToRadians(float degrees) { return degrees / 180.0f * Pi; }
