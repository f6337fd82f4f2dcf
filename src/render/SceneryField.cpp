// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#include "render/SceneryField.h"

#include <algorithm>
#include <cmath>

#include "assets/ModelInstance.h"
#include "assets/Texture.h"
#include "config/Scenery.h"
#include "geometry/Angles.h"
#include "render/OceanFloor.h"
#include "render/SceneLighting.h"

namespace {

// A piece this far from the player (on screen, after the zoom) keeps under 1 % of its colour
// in the fog: the repeating square is twice as wide, so no piece jumps within sight.
const float HiddenDistance = SceneLighting::FogDistance(0.01f);

// The scatter's own numbers, apart from the game's: the same recurrence, a state of its own.
class Scatter {
 public:
  explicit Scatter(uint32_t seed) : state_(seed) {}
  // Evenly in [0, 1).
  float Unit() {
    state_ = state_ * 214013u + 2531011u;
    const uint32_t high = (state_ >> 8) & 0xffffffu;
    return static_cast<float>(high) / 16777216.0f;
  }
  float Between(float low, float high) { return low + (high - low) * Unit(); }

 private:
  uint32_t state_;
};

}  // namespace

float NearestCopy(float v, float period) { return v - period * std::floor(v / period + 0.5f); }

std::vector<SceneryPiece> ScatterScenery(const Scenery& scenery, float period) {
  std::vector<SceneryPiece> pieces;
  for (size_t i = 0; i < scenery.items.size(); ++i) {
    const SceneryItem& item = scenery.items[i];
    // Each item from a sequence of its own, so that adding an item moves no other.
    Scatter scatter(scenery.seed + 7919u * static_cast<uint32_t>(i));
    const double wanted = std::round(double(item.density) * double(period) * double(period));
    const size_t count = static_cast<size_t>(std::min(wanted, double(MostPiecesPerItem)));
    for (size_t n = 0; n < count; ++n) {
      SceneryPiece piece;
      piece.item = i;
      piece.x = std::min(scatter.Unit() * period, std::nextafter(period, 0.0f));
      piece.z = std::min(scatter.Unit() * period, std::nextafter(period, 0.0f));
      piece.scale = scatter.Between(item.smallestScale, item.largestScale);
      piece.turn = scatter.Between(0.0f, item.turn) * (Pi / 180.0f);
      piece.phase = scatter.Unit();
      pieces.push_back(piece);
    }
  }
  return pieces;
}

float SceneryField::PeriodFor(const OceanFloor& floor, float scaleFactor) {
  const float wanted = 2.0f * HiddenDistance / scaleFactor;
  const float sandRepeat = 1.0f / floor.textureUnitsPerWorldUnit;
  return std::max(1.0f, std::ceil(wanted / sandRepeat)) * sandRepeat;
}

SceneryField::SceneryField(const Scenery& scenery, float period)
    : period_(period), pieces_(ScatterScenery(scenery, period)) {
  instances_.reserve(pieces_.size());
  for (const SceneryPiece& piece : pieces_) {
    const SceneryItem& item = scenery.items[piece.item];
    Transform placement;
    placement.Rotate({0.0f, 1.0f, 0.0f}, piece.turn);
    placement.scale = piece.scale;
    placement.dirty |= Transform::ScaleChanged;
    auto instance = std::make_unique<ModelInstance>(
        item.model, item.fps, item.texture ? item.texture->textureId : 0, placement, 0.0f, 0.0f);
    instance->Update(0);
    if (instance->IsAnimated()) {
      // Started apart, so that a stand of kelp does not sway in step.
      const float frames = static_cast<float>(item.model->frameCount);
      instance->frame = std::min(piece.phase * frames, std::nextafter(frames, 0.0f));
      instance->Update(0);
    }
    drawn_.push_back(instance.get());
    instances_.push_back(std::move(instance));
  }
}

SceneryField::~SceneryField() = default;

void SceneryField::Update(uint32_t elapsed) {
  for (const std::unique_ptr<ModelInstance>& instance : instances_)
    if (instance->IsAnimated()) instance->Update(elapsed);
}

void SceneryField::Arrange(const OceanFloor& floor) {
  // How far the sand has moved with the world, in world units (see the floor's scroll).
  const float shiftX = -floor.sOffset / floor.textureUnitsPerWorldUnit;
  const float shiftZ = floor.tOffset / floor.textureUnitsPerWorldUnit;
  for (size_t i = 0; i < pieces_.size(); ++i) {
    float* matrix = instances_[i]->transform.matrix;
    matrix[12] = NearestCopy(pieces_[i].x + shiftX, period_);
    matrix[13] = -floor.depth;
    matrix[14] = NearestCopy(pieces_[i].z + shiftZ, period_);
  }
}
