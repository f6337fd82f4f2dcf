// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#include "support/FishFixtures.h"

namespace testsupport {

// Builds models, textures, kinds and placed fish by filling in fields directly, with no file read
// and no OpenGL call made here. BoxModel and NamedTexture set up their inherited state in the
// constructor, which is why their Load can simply refuse; MakeKind and PlaceFish then take such
// models by pointer.
BoxModel::BoxModel(const BoundingBox& box) {
  frames = std::make_unique<ModelFrame[]>(1);
  frames[0].box = box;
  frameCount = 1;
}

bool BoxModel::Load(const char*, ModelRefusal*) { return false; }

NamedTexture::NamedTexture(uint32_t name) { textureId = name; }

// The name is not an OpenGL object, so the base must not delete it.
NamedTexture::~NamedTexture() { textureId = 0; }

bool NamedTexture::Load(const std::string&) { return false; }

BoundingBox CubeBox(float half) { return {-half, -half, -half, half, half, half}; }

std::unique_ptr<FishType> MakeKind(Model* model, float size, float standardScale,
                                   float randomRange, Texture* texture) {
  auto kind = std::make_unique<FishType>();
  kind->model = model;
  kind->size = size;
  kind->standardScaleFactor = standardScale;
  kind->playerScaleFactor = 0.5f;
  kind->randomScaleRange = randomRange;
  kind->fps = 10.0f;
  kind->speed = 20.0f;
  Skin skin;
  skin.standardtexture = texture;
  // The skin is added even when texture is null, so skins always has one entry.
  kind->skins.push_back(skin);
  return kind;
}

std::unique_ptr<ModelInstance> PlaceFish(Model* model, float x, float y, float z,
                                         float yawRadians, float scale) {
  Transform placement;
  placement.Rotate({0.0f, 1.0f, 0.0f}, yawRadians);
  placement.scale = scale;
  // Elements 12 to 14 hold the translation, set directly so the yaw does not turn the position.
  placement.matrix[12] = x;
  placement.matrix[13] = y;
  placement.matrix[14] = z;
  return std::make_unique<ModelInstance>(model, 0.0f, 0, placement, 0.0f, 1.0f);
}

}  // namespace testsupport
