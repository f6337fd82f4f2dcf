// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#pragma once
// The swimming cycle a model without an animation of its own gets: a sideways bend that travels
// from the head (+z) to the tail, small at the head and growing toward the tail, over a whole
// period, so the last frame leads into the first.

#include <vector>

#include "SceneBake.h"

namespace modelimport {

// frameCount frames of the model's rest pose (in the game's axes, head toward +z) bent in x;
// normals bent with the body where the rest pose has them.
std::vector<BakedFrame> SwimFrames(const BakedFrame& rest, int frameCount);

}  // namespace modelimport
