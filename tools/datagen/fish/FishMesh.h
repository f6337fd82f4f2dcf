// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#pragma once
// The model of a fish kind: body, fins and eyes, with one frame per step of its swimming cycle.

#include "MeshData.h"
#include "fish/FishDesign.h"

namespace datagen {

// The mesh of the kind: +y up, head toward +z, its length Length() from nose to tail tip,
// centred on the origin; texture coordinates follow the skin layout; every frame carries
// unit normals, and the last frame leads smoothly back into the first.
writers::MeshData BuildFishMesh(const FishDesign& design);

// The physical length of one unit of the body's around-coordinate f over that of one unit of
// its length-coordinate s, at the body's thickest cross-section: the skin painters need it to
// draw round spots and scales round.
float BodyAspect(const FishDesign& design);

}  // namespace datagen
