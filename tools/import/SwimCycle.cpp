// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#include "SwimCycle.h"

#include <algorithm>
#include <cmath>

#include "MeshBounds.h"

namespace modelimport {
namespace {

constexpr float kPi = 3.14159265358979f;
// The sideways swing, in body lengths: at the head and added toward the tail (times s squared).
constexpr float kHeadSwing = 0.015f;
constexpr float kTailSwing = 0.09f;
// Waves along the body at one moment: a little less than one, as a swimming fish shows.
constexpr float kWavesPerBody = 0.8f;

}  // namespace

std::vector<BakedFrame> SwimFrames(const BakedFrame& rest, int frameCount) {
  const writers::MeshBounds bounds = writers::BoundsOf(rest.positions);
  const float length = std::max(bounds.high[2] - bounds.low[2], 1e-6f);
  std::vector<BakedFrame> frames;
  for (int k = 0; k < frameCount; ++k) {
    const float phase = 2.0f * kPi * static_cast<float>(k) / static_cast<float>(frameCount);
    BakedFrame frame = rest;
    for (size_t v = 0; v < rest.positions.size(); ++v) {
      // s runs from 0 at the head to 1 at the tail; the crest moves toward the tail over time.
      const float s = (bounds.high[2] - rest.positions[v][2]) / length;
      const float swing = length * (kHeadSwing + kTailSwing * s * s);
      const float angle = 2.0f * kPi * kWavesPerBody * s - phase;
      frame.positions[v][0] += swing * std::sin(angle);
      if (rest.normals.empty()) continue;
      // x' = x + f(z): a normal n becomes (nx, ny, nz - f'(z) nx), f' taken along z = -s L.
      const float dSwingDs = length * 2.0f * kTailSwing * s;
      const float dfds = dSwingDs * std::sin(angle) +
                         swing * 2.0f * kPi * kWavesPerBody * std::cos(angle);
      const float dfdz = -dfds / length;
      writers::Float3& n = frame.normals[v];
      n[2] -= dfdz * n[0];
      const float norm = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
      if (norm > 0.0f) {
        for (float& c : n) c /= norm;
      }
    }
    frames.push_back(std::move(frame));
  }
  return frames;
}

}  // namespace modelimport
