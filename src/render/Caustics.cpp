// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#include "render/Caustics.h"

#include <cstdio>

#include "assets/Texture.h"
#include "assets/TextureCache.h"

namespace {

// The loop advances one image once more than this many milliseconds have passed, so it runs
// at most 25 images a second.
constexpr uint32_t FrameMs = 40;

}  // namespace

void Caustics::LoadImages() {
  for (int i = 0; i < ImageCount; ++i) {
    char path[64];
    std::snprintf(path, sizeof path, "Models\\Caustics\\caust%02d.png", i);
    const Texture* image = GetGenericTexture(path);
    textures_[i] = image ? image->textureId : 0;
  }
}

void Caustics::BeginFrame(uint32_t nowMs) {
  if (frame_ == -1 || nowMs - frameTime_ > FrameMs) {
    frame_ = (frame_ + 1) % ImageCount;
    frameTime_ = nowMs;
  }
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, textures_[frame_]);
  glActiveTexture(GL_TEXTURE0);
}

void Caustics::EndFrame() {
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, 0);
  glActiveTexture(GL_TEXTURE0);
}
