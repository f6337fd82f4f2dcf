// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#pragma once
// Fish for tests of the contact test, the fish population and the game progress, made in code:
// a model that is nothing but one frame's box, a texture that is only a name, and fish kinds
// over them. None of them needs an OpenGL context.

#include "assets/Model.h"
#include "assets/ModelInstance.h"
#include "assets/Texture.h"
#include "config/FishKind.h"
#include "geometry/BoundingBox.h"

#include <cstdint>
#include <memory>

namespace testsupport {

// A one-frame model whose frame 0 has the given box and no vertices.
class BoxModel : public Model {
 public:
  explicit BoxModel(const BoundingBox& box);
  bool Load(const char* path, ModelRefusal* refusal) override;  // always refuses: made in code
};

// A texture that owns no OpenGL object, only carries a name for instances to draw with.
class NamedTexture : public Texture {
 public:
  explicit NamedTexture(uint32_t name);
  ~NamedTexture() override;
  bool Load(const std::string& path) override;  // always refuses
};

// The box from -half to +half on every axis.
BoundingBox CubeBox(float half);

// A kind of size over model, drawn at standardScale with randomRange, one skin with texture
// (none when null), 10 frames a second and 20 units a second.
std::unique_ptr<FishType> MakeKind(Model* model, float size, float standardScale = 1.0f,
                                   float randomRange = 0.0f, Texture* texture = nullptr);

// An unanimated, still instance of model at (x, y, z), turned by yawRadians about the vertical
// axis and drawn at scale.
std::unique_ptr<ModelInstance> PlaceFish(Model* model, float x, float y, float z,
                                         float yawRadians = 0.0f, float scale = 1.0f);

}  // namespace testsupport
