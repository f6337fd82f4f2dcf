// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
// The caustics: the bright, shifting web that sunlight makes on the bottom after the waves
// have bent it. Light falls through a wavy surface, each ray is bent by the surface's slope
// and lands displaced; where rays crowd together the floor is bright. The surface is a sum of
// waves whose wave numbers are whole per tile, so every frame tiles, and whose phases advance
// by whole turns over the 32 frames, so the last frame leads back into the first as smoothly
// as any frame into the next.
#include "pictures/Pictures.h"
#include "pictures/Random.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace datagen {

namespace {

constexpr int kFrames = 32;
constexpr int kSize = 256;
constexpr int kRaysPerSide = 3 * kSize;  // nine rays land on each texel on average
constexpr float kTwoPi = 6.2831853f;

struct Wave {
  float kx, ky;     // whole cycles per tile
  float amplitude;  // tile units
  int turns;        // whole phase turns over the loop of frames
  float phase;
};

std::vector<Wave> SurfaceWaves() {
  Random random(7001);
  const int directions[][2] = {{3, 1},  {-2, 3}, {1, -4}, {4, 2}, {-3, -3},
                               {5, -1}, {2, 5},  {-5, 2}, {1, 6}, {-6, -1}};
  const int turns[] = {1, -1, 2, 1, -2, 2, -1, 1, -2, 2};
  std::vector<Wave> waves;
  float curvature = 0;
  for (size_t i = 0; i < std::size(directions); ++i) {
    const float kx = static_cast<float>(directions[i][0]);
    const float ky = static_cast<float>(directions[i][1]);
    const float k = std::sqrt(kx * kx + ky * ky);
    const float amplitude = random.Range(0.7f, 1.0f) / (k * k * k);
    waves.push_back({kx, ky, amplitude, turns[i], random.Range(0.0f, kTwoPi)});
    curvature += amplitude * kTwoPi * kTwoPi * k * k;
  }
  // Scale the surface so that its steepest bends focus the light just above the floor: sharp
  // bright lines, with dim cells between them.
  const float focus = 2.6f;
  for (Wave& wave : waves) wave.amplitude *= focus / curvature;
  return waves;
}

// Lands each ray and counts the light per texel (bilinear, wrapping round the tile).
std::vector<float> LightFor(int frame, const std::vector<Wave>& waves,
                            const std::vector<float>& cosines, const std::vector<float>& sines) {
  std::vector<float> light(static_cast<size_t>(kSize) * kSize, 0.0f);
  std::vector<float> timeCos, timeSin;
  for (const Wave& wave : waves) {
    const float angle = kTwoPi * static_cast<float>(wave.turns * frame) / kFrames + wave.phase;
    timeCos.push_back(std::cos(angle));
    timeSin.push_back(std::sin(angle));
  }
  const size_t count = waves.size();
  for (int ry = 0; ry < kRaysPerSide; ++ry) {
    for (int rx = 0; rx < kRaysPerSide; ++rx) {
      const size_t ray = static_cast<size_t>(ry) * kRaysPerSide + rx;
      float slopeX = 0, slopeY = 0;
      for (size_t w = 0; w < count; ++w) {
        // cos(space + time) from the ray's own and the frame's parts.
        const float c = cosines[ray * count + w] * timeCos[w] - sines[ray * count + w] * timeSin[w];
        const float s = waves[w].amplitude * kTwoPi * c;
        slopeX += s * waves[w].kx;
        slopeY += s * waves[w].ky;
      }
      const float u = (static_cast<float>(rx) + 0.5f) / kRaysPerSide + slopeX;
      const float v = (static_cast<float>(ry) + 0.5f) / kRaysPerSide + slopeY;
      const float tx = u * kSize - 0.5f;
      const float ty = v * kSize - 0.5f;
      const float fx = std::floor(tx);
      const float fy = std::floor(ty);
      const float ax = tx - fx;
      const float ay = ty - fy;
      const int x0 = ((static_cast<int>(fx) % kSize) + kSize) % kSize;
      const int y0 = ((static_cast<int>(fy) % kSize) + kSize) % kSize;
      const int x1 = (x0 + 1) % kSize;
      const int y1 = (y0 + 1) % kSize;
      light[static_cast<size_t>(y0) * kSize + x0] += (1 - ax) * (1 - ay);
      light[static_cast<size_t>(y0) * kSize + x1] += ax * (1 - ay);
      light[static_cast<size_t>(y1) * kSize + x0] += (1 - ax) * ay;
      light[static_cast<size_t>(y1) * kSize + x1] += ax * ay;
    }
  }
  return light;
}

// Softens the counted light a little (a 3 x 3 tent, wrapping), so single rays do not speckle.
std::vector<float> Softened(const std::vector<float>& light) {
  std::vector<float> out(light.size());
  const float weights[3] = {0.25f, 0.5f, 0.25f};
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      float sum = 0;
      for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
          const int sx = (x + dx + kSize) % kSize;
          const int sy = (y + dy + kSize) % kSize;
          sum += weights[dx + 1] * weights[dy + 1] * light[static_cast<size_t>(sy) * kSize + sx];
        }
      }
      out[static_cast<size_t>(y) * kSize + x] = sum;
    }
  }
  return out;
}

writers::RgbaImage ToGrey(const std::vector<float>& light) {
  const float mean = static_cast<float>(kRaysPerSide * kRaysPerSide) / (kSize * kSize);
  writers::RgbaImage image;
  image.width = kSize;
  image.height = kSize;
  image.pixels.resize(static_cast<size_t>(kSize) * kSize * 4);
  for (size_t i = 0; i < light.size(); ++i) {
    // Average light maps to a dim grey; the focused lines saturate towards white.
    const float relative = light[i] / mean;
    const float value = 1 - std::exp(-0.32f * relative * relative);
    const auto byte = static_cast<uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255));
    image.pixels[i * 4 + 0] = byte;
    image.pixels[i * 4 + 1] = byte;
    image.pixels[i * 4 + 2] = byte;
    image.pixels[i * 4 + 3] = 255;
  }
  return image;
}

}  // namespace

std::vector<writers::RgbaImage> MakeCaustics() {
  const std::vector<Wave> waves = SurfaceWaves();
  // The spatial part of each wave's phase at each ray, the same in every frame.
  const size_t count = waves.size();
  std::vector<float> cosines(static_cast<size_t>(kRaysPerSide) * kRaysPerSide * count);
  std::vector<float> sines(cosines.size());
  for (int ry = 0; ry < kRaysPerSide; ++ry) {
    for (int rx = 0; rx < kRaysPerSide; ++rx) {
      const float u = (static_cast<float>(rx) + 0.5f) / kRaysPerSide;
      const float v = (static_cast<float>(ry) + 0.5f) / kRaysPerSide;
      for (size_t w = 0; w < count; ++w) {
        const float angle = kTwoPi * (waves[w].kx * u + waves[w].ky * v);
        const size_t at = (static_cast<size_t>(ry) * kRaysPerSide + rx) * count + w;
        cosines[at] = std::cos(angle);
        sines[at] = std::sin(angle);
      }
    }
  }
  std::vector<writers::RgbaImage> frames;
  for (int frame = 0; frame < kFrames; ++frame) {
    frames.push_back(ToGrey(Softened(LightFor(frame, waves, cosines, sines))));
  }
  return frames;
}

}  // namespace datagen
