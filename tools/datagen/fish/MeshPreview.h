// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#pragma once
// Small software-rendered views of a fish model, for reviewing the models in the preview
// sheet without starting the game.

#include "DdsWriter.h"
#include "MeshData.h"

namespace datagen {

enum class PreviewView {
  Side,  // from the fish's +x side, head to the left
  Top,   // from above, head to the left
  Back,  // from behind, looking along the way it swims, as the player mostly sees other fish
};

// Frame 0 of the mesh, textured with the skin (rows top first as stored), lit from above
// and in front, culled and depth-tested as the game draws it, fitted into a width x height
// picture over the water colour; rows top first.
writers::RgbaImage RenderFishPreview(const writers::MeshData& mesh, const writers::RgbaImage& skin,
                                     PreviewView view, int width, int height);

}  // namespace datagen
