// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#include "fish/MeshPreview.h"

#include "geometry/Vec3.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace datagen {
namespace {

// The view's screen axes in model space: right, up and toward the viewer.
struct Axes {
  Vec3 right, up, toward;
};

// Each triple is right-handed (right cross up gives toward), so a triangle keeps its winding on
// screen. A mirrored triple would flip the sign of the area in RenderFishPreview and cull the
// visible faces instead. The head lies toward +z, so a right axis of -z puts it at the left.
Axes AxesOf(PreviewView view) {
  if (view == PreviewView::Side) return {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}};
  if (view == PreviewView::Back) return {{-1, 0, 0}, {0, 1, 0}, {0, 0, -1}};
  return {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}};
}

Vec3 At(const std::vector<writers::Float3>& v, size_t i) { return {v[i][0], v[i][1], v[i][2]}; }

// Bilinear sample of the skin at (u, v), v = 0 on the first row; channels 0..1.
Vec3 Sample(const writers::RgbaImage& skin, float u, float v) {
  // Texel centres lie at half-integers, hence the shift by 0.5: with a width of 256, u = 0.5 gives
  // x = 127.5, an equal mix of columns 127 and 128. The clamp repeats the rim texels and keeps x
  // from going negative, so the casts below round down.
  const float x = std::clamp(u * skin.width - 0.5f, 0.0f, skin.width - 1.0f);
  const float y = std::clamp(v * skin.height - 0.5f, 0.0f, skin.height - 1.0f);
  const int x0 = static_cast<int>(x), y0 = static_cast<int>(y);
  const int x1 = std::min(x0 + 1, skin.width - 1), y1 = std::min(y0 + 1, skin.height - 1);
  const float fx = x - x0, fy = y - y0;
  auto texel = [&](int tx, int ty) {
    const uint8_t* p = &skin.pixels[(static_cast<size_t>(ty) * skin.width + tx) * 4];
    return Vec3{p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f};
  };
  const Vec3 top = texel(x0, y0) * (1 - fx) + texel(x1, y0) * fx;
  const Vec3 bottom = texel(x0, y1) * (1 - fx) + texel(x1, y1) * fx;
  return top * (1 - fy) + bottom * fy;
}

uint8_t Byte(float value) {
  return static_cast<uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

writers::RgbaImage RenderFishPreview(const writers::MeshData& mesh, const writers::RgbaImage& skin,
                                     PreviewView view, int width, int height) {
  writers::RgbaImage image;
  image.width = width;
  image.height = height;
  // The cast comes first so that the product is computed in size_t and not in int.
  image.pixels.resize(static_cast<size_t>(width) * height * 4);
  for (int y = 0; y < height; ++y) {
    // The game's fog colour, a little lighter toward the top.
    const float light = 1.0f + 0.35f * (1.0f - static_cast<float>(y) / height);
    for (int x = 0; x < width; ++x) {
      uint8_t* p = &image.pixels[(static_cast<size_t>(y) * width + x) * 4];
      p[0] = 0;
      // The top row has light = 1.35, which gives green 129 and blue 172.
      p[1] = Byte(0.375f * light);
      p[2] = Byte(0.5f * light);
      p[3] = 255;
    }
  }
  if (mesh.frames.empty()) return image;
  const writers::MeshFrame& frame = mesh.frames[0];
  const Axes axes = AxesOf(view);

  // The limits start inverted, so the first position replaces all four.
  float minX = std::numeric_limits<float>::max(), maxX = -minX, minY = minX, maxY = -minX;
  for (size_t i = 0; i < frame.positions.size(); ++i) {
    const Vec3 p = At(frame.positions, i);
    minX = std::min(minX, Dot(p, axes.right));
    maxX = std::max(maxX, Dot(p, axes.right));
    minY = std::min(minY, Dot(p, axes.up));
    maxY = std::max(maxY, Dot(p, axes.up));
  }
  // The smaller ratio fits both extents without distortion and leaves 4 pixels free on each side:
  // extents of 2 by 0.5 in a 256 x 128 picture give min(124, 240) = 124. The floor of 1e-3 avoids
  // a division by zero for a flat model. Both picture sizes must exceed 8 to give a positive
  // scale.
  const float scale = std::min((width - 8) / std::max(maxX - minX, 1e-3f),
                               (height - 8) / std::max(maxY - minY, 1e-3f));
  const float centreX = 0.5f * (minX + maxX), centreY = 0.5f * (minY + maxY);
  // Screen coordinates with y up; the picture's rows run downward.
  auto project = [&](const Vec3& p) {
    // The projection is parallel. Depth stays in model units, larger meaning nearer, as it is only
    // compared.
    return Vec3{0.5f * width + (Dot(p, axes.right) - centreX) * scale,
                0.5f * height + (Dot(p, axes.up) - centreY) * scale, Dot(p, axes.toward)};
  };

  // Built from the view's own axes, so the light comes from above, in front and slightly left in
  // every view.
  Vec3 lightDirection = axes.toward * 0.6f + axes.up * 0.75f - axes.right * 0.3f;
  Normalize(lightDirection);
  // The direction to the viewer is the same at every pixel, so one halfway vector serves the whole
  // picture.
  Vec3 halfway = lightDirection + axes.toward;
  Normalize(halfway);
  std::vector<float> depth(static_cast<size_t>(width) * height, -std::numeric_limits<float>::max());

  for (const writers::MeshTriangle& triangle : mesh.triangles) {
    Vec3 s[3], n[3];
    writers::Float2 uv[3];
    for (int k = 0; k < 3; ++k) {
      // One index serves both position and normal; texture coordinates have their own.
      s[k] = project(At(frame.positions, triangle.position[k]));
      n[k] = At(frame.normals, triangle.position[k]);
      uv[k] = mesh.texCoords[triangle.texCoord[k]];
    }
    // Twice the signed area, positive for counter-clockwise corners with y up: (0,0), (4,0), (0,4)
    // give 16.
    const float area =
        (s[1].x - s[0].x) * (s[2].y - s[0].y) - (s[2].x - s[0].x) * (s[1].y - s[0].y);
    // This also drops triangles of zero area, which the weights below would divide by.
    if (area <= 0.0f) continue;  // back face: the game culls it
    // Clipping the bounding box to the picture keeps every index below in range.
    const int x0 = std::max(0, static_cast<int>(std::floor(std::min({s[0].x, s[1].x, s[2].x}))));
    const int x1 =
        std::min(width - 1, static_cast<int>(std::ceil(std::max({s[0].x, s[1].x, s[2].x}))));
    const int y0 = std::max(0, static_cast<int>(std::floor(std::min({s[0].y, s[1].y, s[2].y}))));
    const int y1 =
        std::min(height - 1, static_cast<int>(std::ceil(std::max({s[0].y, s[1].y, s[2].y}))));
    for (int py = y0; py <= y1; ++py) {
      for (int px = x0; px <= x1; ++px) {
        const float cx = px + 0.5f, cy = py + 0.5f;
        // Each weight is the share of the area opposite its corner. For the corners (0,0), (4,0),
        // (0,4), the centre of pixel (0,0) gets 0.75, 0.125 and 0.125.
        const float w0 = ((s[1].x - cx) * (s[2].y - cy) - (s[2].x - cx) * (s[1].y - cy)) / area;
        const float w1 = ((s[2].x - cx) * (s[0].y - cy) - (s[0].x - cx) * (s[2].y - cy)) / area;
        const float w2 = 1.0f - w0 - w1;
        // A centre exactly on an edge counts as inside, so neighbouring triangles leave no gap
        // there.
        if (w0 < 0.0f || w1 < 0.0f || w2 < 0.0f) continue;
        const float z = w0 * s[0].z + w1 * s[1].z + w2 * s[2].z;
        // py counts upward and rows run downward: at height 128, py = 0 lands in row 127.
        const size_t index = static_cast<size_t>(height - 1 - py) * width + px;
        // On equal depth the triangle drawn first stays.
        if (z <= depth[index]) continue;
        depth[index] = z;
        Vec3 normal = n[0] * w0 + n[1] * w1 + n[2] * w2;
        // Blending unit normals shortens them, so the length is restored before lighting.
        Normalize(normal);
        // Plain linear weights are exact here because the projection has no perspective.
        const Vec3 albedo = Sample(skin, w0 * uv[0][0] + w1 * uv[1][0] + w2 * uv[2][0],
                                   w0 * uv[0][1] + w1 * uv[1][1] + w2 * uv[2][1]);
        const float diffuse = std::max(0.0f, Dot(normal, lightDirection));
        const float specular = 0.25f * std::pow(std::max(0.0f, Dot(normal, halfway)), 24.0f);
        // Ambient plus full diffuse reaches 1.1 times the albedo, and the highlight adds up to
        // 0.25; Byte clips the excess.
        const Vec3 colour = albedo * (0.3f + 0.8f * diffuse) + Vec3{specular, specular, specular};
        uint8_t* p = &image.pixels[index * 4];
        p[0] = Byte(colour.x);
        p[1] = Byte(colour.y);
        p[2] = Byte(colour.z);
      }
    }
  }
  return image;
}

}  // namespace datagen
