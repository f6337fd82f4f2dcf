// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#pragma once
// The three textures of a fish skin, painted over the skin layout (SkinLayout.h).

#include "DdsWriter.h"
#include "fish/FishDesign.h"

namespace datagen {

// The colour texture: the body pattern with scale rims, gill cover and eye, the fins with
// their rays and edges (alpha: the membranes' opacity), the eye cell. Rows top first as
// stored in the file.
writers::RgbaImage PaintSkin(const FishDesign& design, const SkinDesign& skin);

// The normal map over the same layout: x along u, y toward the back (v = 0), z out of the
// surface, each as 128 + 127 x component; alpha holds the height (scales, grooves, fin rays).
writers::RgbaImage PaintNormalMap(const FishDesign& design);

// A 128 x 128 grey texture that tiles: the kind's scales or skin grain at close range, about
// mid-grey so that it brightens and darkens the skin equally.
writers::RgbaImage PaintDetail(const FishDesign& design);

}  // namespace datagen
