// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#pragma once
// The models of the sea floor's scenery, built from a few shapes: bodies turned about the
// vertical (rocks, coral heads, shells), tapered branches, flat fans and swaying ribbons (kelp,
// sea grass). Every model stands on its y = 0 with its foot at the origin; texture coordinates
// run u around and v from the top (v = 0) to the foot.

#include "MeshData.h"

#include <cstdint>

namespace datagen {

writers::MeshData RockMesh(uint32_t seed);
writers::MeshData CoralHeadMesh(uint32_t seed);
writers::MeshData BranchCoralMesh(uint32_t seed);
writers::MeshData CoralFanMesh(uint32_t seed);
writers::MeshData ShellMesh();
// Animated: frames of a sway that loops.
writers::MeshData KelpMesh(uint32_t seed, int frames);
writers::MeshData SeaGrassMesh(uint32_t seed, int frames);

}  // namespace datagen
