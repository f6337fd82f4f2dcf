// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#include "fish/SkinPainter.h"

#include "fish/FishMesh.h"
#include "fish/SkinPatterns.h"
#include "geometry/Vec3.h"
#include "pictures/Noise.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace datagen {
namespace {

constexpr int kDetailSize = 128;
constexpr FinCell kFinCells[] = {FinCell::Caudal, FinCell::Dorsal, FinCell::Anal,
                                 FinCell::Pectoral};

// What a skin pixel shows.
struct Texel {
  enum Kind { kBody, kFin, kEye, kNone } kind = kNone;
  FinCell fin = FinCell::Caudal;
  float a = 0.0f;  // body: s; fin: along; eye: x from -1 (front) to 1
  float b = 0.0f;  // body: f; fin: out; eye: y from -1 (top) to 1
};

Texel Classify(int x, int y) {
  auto clamped = [](writers::Float2 p) {
    return writers::Float2{std::clamp(p[0], 0.0f, 1.0f), std::clamp(p[1], 0.0f, 1.0f)};
  };
  if (InCell(kBodyCell, x, y)) {
    const writers::Float2 p = clamped(CellPoint(kBodyCell, x, y));
    return {Texel::kBody, FinCell::Caudal, p[0], p[1]};
  }
  if (InCell(kEyeCell, x, y)) {
    const writers::Float2 p = CellPoint(kEyeCell, x, y);
    return {Texel::kEye, FinCell::Caudal, 2.0f * p[0] - 1.0f, 2.0f * p[1] - 1.0f};
  }
  for (FinCell fin : kFinCells) {
    if (!InCell(CellOf(fin), x, y)) continue;
    const writers::Float2 p = FinPoint(fin, clamped(CellPoint(CellOf(fin), x, y)));
    return {Texel::kFin, fin, p[0], p[1]};
  }
  return {};
}

// The body's proportions that the painters need.
struct Proportions {
  float aspect;      // see BodyTexel
  float eyeS, eyeF;  // the eye's centre in body coordinates
  float eyeRadiusS;  // the eye's radius in units of s
  float gillS;       // where the gill cover's rear edge crosses the flank
  int gillSlits;     // 0 for a gill cover
  float mouthS;      // where the corner of the mouth lies, behind the tip of the snout
  float snoutS;      // the tip of the snout (behind a bill)
};

Proportions ProportionsOf(const FishDesign& design) {
  const float bodyLength = design.Length() * (1.0f - design.body.caudalShare);
  const float eyeRadiusS = design.eye.radius * design.Length() / bodyLength;
  return {BodyAspect(design),
          design.eye.at,
          design.eye.around,
          eyeRadiusS,
          design.eye.at + 3.2f * eyeRadiusS + 0.02f,
          design.gillSlits,
          design.body.billShare + 0.75f * (design.eye.at - design.body.billShare),
          design.body.billShare};
}

// The eye seen straight on, x and y from -1 to 1 across it: black pupil, iris, dark rim and a
// highlight; beyond the rim a dark surround.
Colour EyeColour(float x, float y, const Colour& iris) {
  const float r = std::sqrt(x * x + y * y);
  const float hx = x + 0.32f, hy = y + 0.32f;
  if (hx * hx + hy * hy < 0.03f) return Hex(0xf4f8ff);
  if (r < 0.42f) return Hex(0x050608);
  if (r < 0.86f) return Shade(iris, 1.15f - 0.5f * (r - 0.42f));
  return Hex(0x141414);
}

// Offset of the point (in eye radii) from the eye centre, or a value above 1 outside it.
writers::Float2 EyeOffset(const Proportions& p, float s, float f) {
  const float x = (s - p.eyeS) / p.eyeRadiusS;
  const float y = (f - p.eyeF) * p.aspect / p.eyeRadiusS;
  return {x, y};
}

// Distance in s from the gill cover's rear edge, which bows back at mid-flank, or from the
// nearest of a shark's gill slits.
float GillDistance(const Proportions& p, float s, float f) {
  if (p.gillSlits > 0) {
    if (f < 0.36f || f > 0.66f) return 1.0f;
    float nearest = 1.0f;
    for (int i = 0; i < p.gillSlits; ++i)
      nearest = std::min(nearest, std::fabs(s - (p.gillS + 0.018f * i + 0.01f * (f - 0.5f))));
    return nearest;
  }
  if (f < 0.12f || f > 0.92f) return 1.0f;
  const float bow = 1.0f - std::pow((f - 0.52f) / 0.42f, 2.0f);
  return std::fabs(s - (p.gillS + 0.03f * bow));
}

// Distance in f from the line of the mouth, which runs from the snout back and a little down.
float MouthDistance(const Proportions& p, float s, float f) {
  if (s < p.snoutS || s > p.mouthS) return 1.0f;
  const float along = (s - p.snoutS) / (p.mouthS - p.snoutS);
  return std::fabs(f - (0.5f + 0.07f * along * along));
}

struct ScaleSample {
  float height = 0.0f;  // 0 at a scale's rim, 1 at its middle
  float rim = 0.0f;     // 1 on the visible rim of a scale
};

// Overlapping scales on a staggered grid, perLength rows along the body; where scales
// overlap, the one nearer the head lies on top, as on a fish.
ScaleSample Scales(float s, float f, float perLength, float aspect) {
  if (perLength <= 0.0f) return {};
  const float cellS = 1.0f / perLength;
  const float cellF = 0.8f * cellS / aspect;
  const int row = static_cast<int>(std::floor(f / cellF));
  ScaleSample best;
  float frontmost = 1e9f;
  for (int dr = -1; dr <= 1; ++dr) {
    const int r = row + dr;
    const float shift = (r & 1) ? 0.5f : 0.0f;
    const int column = static_cast<int>(std::floor(s / cellS - shift));
    for (int dc = -1; dc <= 1; ++dc) {
      const float centreS = (column + dc + shift + 0.5f) * cellS;
      const float centreF = (r + 0.5f) * cellF;
      const float ds = (s - centreS) / cellS;
      const float df = (f - centreF) / cellF;
      const float d = std::sqrt(ds * ds + df * df) / 0.8f;
      if (d >= 1.0f || centreS >= frontmost) continue;
      frontmost = centreS;
      best = {1.0f - d * d, SmoothStep(0.7f, 0.95f, d) * (ds > -0.2f ? 1.0f : 0.3f)};
    }
  }
  return best;
}

// The colour of the open water that a clear fin lets through.
const Colour kWater = Hex(0x2a6a80);

Colour FinColour(const FinLook& look, float along, float out) {
  Colour c = Mix(look.root, look.tip, out);
  const float ray = std::pow(std::fabs(std::cos(3.14159265f * look.rayCount * along)), 8.0f);
  c = Shade(c, 1.0f - look.rays * ray * (0.4f + 0.6f * out));
  c = Mix(c, look.edge,
          SmoothStep(1.0f - look.edgeWidth - 0.04f, 1.0f - look.edgeWidth + 0.02f, out));
  c = PaintLayers(look.pattern, c, {along, out, 1.0f});
  // A clear membrane shows the water through it: its colour goes toward the sea's, and the
  // texel stays opaque, so that nothing turns see-through where the frame is blended by alpha.
  const float opacity = look.rootAlpha + (look.tipAlpha - look.rootAlpha) * out;
  c = Mix(c, kWater, 1.0f - opacity);
  c.a = 1.0f;
  return c;
}

const FinLook& LookOf(const SkinDesign& skin, FinCell fin) {
  switch (fin) {
    case FinCell::Caudal:
      return skin.caudal;
    case FinCell::Dorsal:
      return skin.dorsal;
    case FinCell::Anal:
      return skin.anal;
    case FinCell::Pectoral:
      return skin.pectoral;
  }
  return skin.caudal;
}

Colour BodyColour(const FishDesign& design, const SkinDesign& skin, const Proportions& p, float s,
                  float f) {
  Colour c = PaintBody(skin.body, {s, f, p.aspect});
  const ScaleSample scale = Scales(s, f, design.detail.scalesPerLength, p.aspect);
  c = Shade(c, 1.0f - 0.14f * scale.rim + 0.05f * scale.height);
  c = Shade(c, 1.0f - 0.45f * (1.0f - SmoothStep(0.002f, 0.007f, GillDistance(p, s, f))));
  c = Shade(c, 1.0f - 0.55f * (1.0f - SmoothStep(0.004f, 0.012f, MouthDistance(p, s, f))));
  const writers::Float2 eye = EyeOffset(p, s, f);
  const float r = std::sqrt(eye[0] * eye[0] + eye[1] * eye[1]);
  if (r < 1.0f) c = EyeColour(eye[0], eye[1], skin.iris);
  c.a = 1.0f;
  return c;
}

uint8_t Byte(float value) {
  return static_cast<uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

void Put(writers::RgbaImage& image, int x, int y, const Colour& c) {
  uint8_t* px = &image.pixels[(static_cast<size_t>(y) * image.width + x) * 4];
  px[0] = Byte(c.r);
  px[1] = Byte(c.g);
  px[2] = Byte(c.b);
  px[3] = Byte(c.a);
}

writers::RgbaImage Blank(int size) {
  writers::RgbaImage image;
  image.width = image.height = size;
  image.pixels.assign(static_cast<size_t>(size) * size * 4, 0);
  return image;
}

// The relief of the skin for the normal map, 0..1.
float Height(const FishDesign& design, const Proportions& p, const Texel& t) {
  switch (t.kind) {
    case Texel::kBody: {
      const writers::Float2 eye = EyeOffset(p, t.a, t.b);
      const float r2 = eye[0] * eye[0] + eye[1] * eye[1];
      if (r2 < 1.0f) return 0.5f + 0.5f * std::sqrt(1.0f - r2);
      const ScaleSample scale = Scales(t.a, t.b, design.detail.scalesPerLength, p.aspect);
      const float gill = 1.0f - SmoothStep(0.002f, 0.008f, GillDistance(p, t.a, t.b));
      const float lateral = t.a > 0.2f ? Band(t.b, 0.36f + 0.06f * t.a, 0.004f, 0.004f) : 0.0f;
      return 0.45f + 0.25f * design.detail.scaleRelief * scale.height - 0.3f * gill -
             0.12f * lateral;
    }
    case Texel::kFin: {
      const int rays = LookOf(design.skins.front(), t.fin).rayCount;
      const float ray = std::pow(std::fabs(std::cos(3.14159265f * rays * t.a)), 4.0f);
      return 0.3f + 0.5f * ray * (1.0f - 0.6f * t.b);
    }
    case Texel::kEye: {
      const float r2 = t.a * t.a + t.b * t.b;
      return r2 < 1.0f ? std::sqrt(1.0f - r2) : 0.0f;
    }
    case Texel::kNone:
      break;
  }
  return 0.0f;
}

}  // namespace

writers::RgbaImage PaintSkin(const FishDesign& design, const SkinDesign& skin) {
  const Proportions p = ProportionsOf(design);
  writers::RgbaImage image = Blank(kSkinSize);
  const Colour filler = PaintBody(skin.body, {0.5f, 1.0f, p.aspect});
  for (int y = 0; y < kSkinSize; ++y) {
    for (int x = 0; x < kSkinSize; ++x) {
      const Texel t = Classify(x, y);
      Colour c = filler;
      if (t.kind == Texel::kBody) c = BodyColour(design, skin, p, t.a, t.b);
      if (t.kind == Texel::kFin) c = FinColour(LookOf(skin, t.fin), t.a, t.b);
      if (t.kind == Texel::kEye) c = EyeColour(t.a, t.b, skin.iris);
      Put(image, x, y, c);
    }
  }
  return image;
}

writers::RgbaImage PaintNormalMap(const FishDesign& design) {
  const Proportions p = ProportionsOf(design);
  std::vector<Texel> texels(kSkinSize * kSkinSize);
  std::vector<float> heights(kSkinSize * kSkinSize);
  for (int y = 0; y < kSkinSize; ++y) {
    for (int x = 0; x < kSkinSize; ++x) {
      texels[y * kSkinSize + x] = Classify(x, y);
      heights[y * kSkinSize + x] = Height(design, p, texels[y * kSkinSize + x]);
    }
  }
  // Slopes are taken within one part only: a neighbour in another cell counts as level.
  auto heightNear = [&](int x, int y, int nx, int ny) {
    if (nx < 0 || ny < 0 || nx >= kSkinSize || ny >= kSkinSize) return heights[y * kSkinSize + x];
    const Texel& here = texels[y * kSkinSize + x];
    const Texel& there = texels[ny * kSkinSize + nx];
    const bool same =
        here.kind == there.kind && (here.kind != Texel::kFin || here.fin == there.fin);
    return same ? heights[ny * kSkinSize + nx] : heights[y * kSkinSize + x];
  };
  constexpr float kStrength = 6.0f;
  writers::RgbaImage image = Blank(kSkinSize);
  for (int y = 0; y < kSkinSize; ++y) {
    for (int x = 0; x < kSkinSize; ++x) {
      const float dx = heightNear(x, y, x + 1, y) - heightNear(x, y, x - 1, y);
      const float dy = heightNear(x, y, x, y + 1) - heightNear(x, y, x, y - 1);
      Vec3 n{-dx * kStrength, dy * kStrength, 1.0f};
      Normalize(n);
      Put(image, x, y,
          {0.5f + 0.5f * n.x, 0.5f + 0.5f * n.y, 0.5f + 0.5f * n.z, heights[y * kSkinSize + x]});
    }
  }
  return image;
}

writers::RgbaImage PaintDetail(const FishDesign& design) {
  writers::RgbaImage image = Blank(kDetailSize);
  // Whole scales per tile, so the pattern repeats without a seam.
  const float perTile = design.detail.scalesPerLength > 0.0f ? 8.0f : 0.0f;
  uint32_t seed = 2166136261u;  // FNV-1a of the kind's name: each kind its own grain
  for (char c : design.name) seed = (seed ^ static_cast<uint8_t>(c)) * 16777619u;
  for (int y = 0; y < kDetailSize; ++y) {
    for (int x = 0; x < kDetailSize; ++x) {
      const float u = (x + 0.5f) / kDetailSize;
      const float v = (y + 0.5f) / kDetailSize;
      const ScaleSample scale = Scales(u, v, perTile, 0.8f);
      const float grain = PeriodicFractal(u, v, 16, 3, seed);
      const float value = 0.5f + 0.18f * (scale.height - 0.55f) - 0.14f * scale.rim +
                          0.22f * design.detail.grain * grain;
      Put(image, x, y, {value, value, value, 1.0f});
    }
  }
  return image;
}

}  // namespace datagen
