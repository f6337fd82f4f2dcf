// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#include "game/FishInstance.h"

#include "assets/ModelInstance.h"
#include "assets/Texture.h"
#include "config/FishKind.h"

// Builds a fish from its kind: the check for no skins must come before front(), which is undefined
// on an empty vector, and the texture name found goes into the new instance.
uint32_t firstSkinTexture(const FishType& kind) {
  if (kind.skins.empty() || !kind.skins.front().standardtexture) return 0;
  return kind.skins.front().standardtexture->textureId;
}

std::unique_ptr<ModelInstance> makeFishInstance(const FishType& kind, const Transform& placement) {
  return std::make_unique<ModelInstance>(kind.model, kind.fps, firstSkinTexture(kind), placement,
                                         kind.speed, kind.size);
}
