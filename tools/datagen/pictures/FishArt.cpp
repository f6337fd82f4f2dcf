// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#include "pictures/FishArt.h"

#include "pictures/Shapes.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace datagen {

namespace {

constexpr float kNose = 0.5f;        // nose position along the body, in lengths from the centre
constexpr float kBodyLength = 0.8f;  // nose to the root of the tail, in lengths
constexpr int kContourSteps = 40;

// The fish's own frame: u along the body towards the nose, v across it towards the belly,
// both in pixels, mapped onto the canvas by the fish's place, facing and tilt.
struct Frame {
  float cx, cy;
  float dx, dy;  // canvas direction of +u
  float nx, ny;  // canvas direction of +v

  Point ToCanvas(float u, float v) const { return {cx + u * dx + v * nx, cy + u * dy + v * ny}; }
  float U(float x, float y) const { return (x - cx) * dx + (y - cy) * dy; }
  float V(float x, float y) const { return (x - cx) * nx + (y - cy) * ny; }
};

Frame FrameOf(const FishLook& fish) {
  const float c = std::cos(fish.tilt);
  const float s = std::sin(fish.tilt);
  const float facing = fish.facingRight ? 1.0f : -1.0f;
  return {fish.x, fish.y, facing * c, -s, facing * s, c};
}

// Half the body's height at t (0 at the nose, 1 at the root of the tail), in depths: a
// rounded head (pointed by snout), the deepest point a third of the way back, a slim tail
// root.
float HalfHeight(float t, float snout) {
  return 0.5f * (2.5f * std::pow(t, 0.5f + snout) * std::pow(1 - t, 1.1f) + 0.2f * t);
}

float BodyU(const FishLook& fish, float t) { return fish.length * (kNose - kBodyLength * t); }

// Upper (back) and lower (belly) edge of the body at t, in pixels across the body.
float BackV(const FishLook& fish, float t) {
  return -1.08f * fish.depth * HalfHeight(t, fish.snout);
}
float BellyV(const FishLook& fish, float t) {
  return 0.92f * fish.depth * HalfHeight(t, fish.snout);
}

std::vector<Point> BodyOutline(const FishLook& fish, const Frame& frame) {
  std::vector<Point> outline;
  for (int i = 0; i <= kContourSteps; ++i) {
    const float t = static_cast<float>(i) / kContourSteps;
    outline.push_back(frame.ToCanvas(BodyU(fish, t), BackV(fish, t)));
  }
  for (int i = kContourSteps; i >= 1; --i) {
    const float t = static_cast<float>(i) / kContourSteps;
    outline.push_back(frame.ToCanvas(BodyU(fish, t), BellyV(fish, t)));
  }
  return outline;
}

std::vector<Point> TailOutline(const FishLook& fish, const Frame& frame) {
  const float root = BodyU(fish, 1) + 0.03f * fish.length;
  const float tip = fish.length * (kNose - 1.0f);
  const float spread = std::max(0.42f * fish.depth, 0.16f * fish.length);
  const float rootHalf = 0.13f * fish.depth;
  const Point rootTop = frame.ToCanvas(root, -rootHalf);
  const Point upperTip = frame.ToCanvas(tip, -spread);
  const Point notch = frame.ToCanvas(tip + 0.09f * fish.length, 0);
  const Point lowerTip = frame.ToCanvas(tip, spread);
  const Point rootBottom = frame.ToCanvas(root, rootHalf);
  std::vector<Point> outline{rootTop};
  AppendQuadratic(outline, rootTop, frame.ToCanvas(tip + 0.12f * fish.length, -0.2f * spread),
                  upperTip, 10);
  AppendQuadratic(outline, upperTip, frame.ToCanvas(tip + 0.05f * fish.length, -0.3f * spread),
                  notch, 8);
  AppendQuadratic(outline, notch, frame.ToCanvas(tip + 0.05f * fish.length, 0.3f * spread),
                  lowerTip, 8);
  AppendQuadratic(outline, lowerTip, frame.ToCanvas(tip + 0.12f * fish.length, 0.2f * spread),
                  rootBottom, 10);
  return outline;
}

// A fin rising from the body edge between t0 and t1, its tip at tipT pushed out by height
// (negative above the back, positive below the belly).
std::vector<Point> EdgeFinOutline(const FishLook& fish, const Frame& frame, float t0, float t1,
                                  float tipT, float height) {
  const bool onBack = height < 0;
  auto edge = [&](float t) { return onBack ? BackV(fish, t) : BellyV(fish, t); };
  std::vector<Point> outline;
  constexpr int kSteps = 8;
  for (int i = 0; i <= kSteps; ++i) {
    const float t = t0 + (t1 - t0) * static_cast<float>(i) / kSteps;
    // Slightly inside the body, so that no gap shows between fin and body.
    outline.push_back(frame.ToCanvas(BodyU(fish, t), edge(t) * 0.9f));
  }
  const Point last = outline.back();
  const Point tip = frame.ToCanvas(BodyU(fish, tipT), edge(tipT) + height);
  AppendQuadratic(outline, last, frame.ToCanvas(BodyU(fish, t1), edge(t1) + height * 0.6f), tip, 8);
  AppendQuadratic(outline, tip, frame.ToCanvas(BodyU(fish, t0 + 0.1f), edge(t0) + height * 0.5f),
                  outline.front(), 8);
  return outline;
}

std::vector<Point> SideFinOutline(const FishLook& fish, const Frame& frame) {
  const float u = BodyU(fish, 0.3f);
  const float d = fish.depth;
  const float l = fish.length;
  const Point root = frame.ToCanvas(u, 0.12f * d);
  const Point tip = frame.ToCanvas(u - 0.16f * l, 0.3f * d);
  std::vector<Point> outline{root};
  AppendQuadratic(outline, root, frame.ToCanvas(u - 0.04f * l, 0.02f * d), tip, 10);
  AppendQuadratic(outline, tip, frame.ToCanvas(u - 0.04f * l, 0.32f * d), root, 10);
  return outline;
}

// The gape of an open mouth: a wedge cut into the head from the nose.
std::vector<Point> JawOutline(const FishLook& fish, const Frame& frame) {
  const float nose = BodyU(fish, 0);
  const float l = fish.length;
  const float d = fish.depth;
  return {frame.ToCanvas(nose + 0.02f * l, -0.12f * d), frame.ToCanvas(nose - 0.2f * l, 0.04f * d),
          frame.ToCanvas(nose + 0.01f * l, 0.28f * d)};
}

void DrawTeeth(Canvas& canvas, const FishLook& fish, const Frame& frame) {
  const float nose = BodyU(fish, 0);
  const float l = fish.length;
  const float d = fish.depth;
  const Colour white = Faded(Hex(0xf4f1e6), fish.opacity);
  constexpr int kTeeth = 7;
  for (int jaw = 0; jaw < 2; ++jaw) {
    const float tipV = jaw == 0 ? -0.12f : 0.28f;
    for (int i = 0; i < kTeeth; ++i) {
      const float a = (static_cast<float>(i) + 0.5f) / kTeeth;
      const float u = nose + 0.015f * l - a * 0.2f * l;
      const float v = (tipV + (0.04f - tipV) * a) * d;
      const float size = 0.022f * l * (1.2f - 0.6f * a);
      const float toward = jaw == 0 ? 1.0f : -1.0f;
      const std::vector<Point> tooth{frame.ToCanvas(u - size * 0.5f, v),
                                     frame.ToCanvas(u + size * 0.5f, v),
                                     frame.ToCanvas(u, v + toward * size * 1.6f)};
      Fill(canvas, FillPolygon(tooth), Solid(white));
    }
  }
}

void DrawFierceEye(Canvas& canvas, const FishLook& fish, const Frame& frame) {
  const float radius = std::max(1.2f, 0.055f * fish.depth);
  const Point centre = frame.ToCanvas(BodyU(fish, 0.13f), -0.14f * fish.depth);
  const float o = fish.opacity;
  Fill(canvas, Ellipse(centre.x, centre.y, radius * 1.3f, radius * 1.3f),
       Solid(Faded(Hex(0x0b0f14), 0.8f * o)));
  Fill(canvas, Ellipse(centre.x, centre.y, radius, radius),
       VerticalGradient(centre.y - radius, Faded(Hex(0xfff060), o), centre.y + radius,
                        Faded(Hex(0xe07010), o)));
  Fill(canvas, Ellipse(centre.x, centre.y, radius * 0.22f, radius * 0.85f),
       Solid(Faded(Hex(0x050505), o)));
  // The brow: a dark wedge slanting down towards the snout.
  const float u = BodyU(fish, 0.13f);
  const float v = -0.14f * fish.depth;
  const float r = radius;
  const std::vector<Point> brow{
      frame.ToCanvas(u - 1.8f * r, v - 1.9f * r), frame.ToCanvas(u + 1.9f * r, v - 0.4f * r),
      frame.ToCanvas(u + 1.6f * r, v + 0.1f * r), frame.ToCanvas(u - 1.6f * r, v - 1.2f * r)};
  Fill(canvas, FillPolygon(brow), Solid(Faded(Mix(fish.back, Hex(0x000000), 0.5f), o)));
}

void DrawEye(Canvas& canvas, const FishLook& fish, const Frame& frame) {
  if (fish.fierce) {
    DrawFierceEye(canvas, fish, frame);
    return;
  }
  const float radius = std::max(1.2f, 0.09f * fish.depth);
  const Point centre = frame.ToCanvas(BodyU(fish, 0.11f), -0.1f * fish.depth);
  const float o = fish.opacity;
  Fill(canvas, Ellipse(centre.x, centre.y, radius * 1.25f, radius * 1.25f),
       Solid(Faded(Hex(0x10202a), 0.5f * o)));
  Fill(canvas, Ellipse(centre.x, centre.y, radius, radius), Solid(Faded(Hex(0xf8fbf4), o)));
  Fill(canvas,
       Ellipse(centre.x + 0.15f * radius * frame.dx, centre.y, radius * 0.6f, radius * 0.6f),
       Solid(Faded(Hex(0x0b0f14), o)));
  Fill(canvas,
       Ellipse(centre.x - 0.25f * radius, centre.y - 0.3f * radius, radius * 0.25f, radius * 0.25f),
       Solid(Faded(Hex(0xffffff), 0.9f * o)));
}

// A part of the fish: a thin dark edge, then its paint.
void DrawPart(Canvas& canvas, const Mask& part, const Paint& paint, const FishLook& fish) {
  if (!fish.silhouette) {
    const Colour edge = Faded(Mix(fish.back, Hex(0x000000), 0.6f), 0.7f * fish.opacity);
    Fill(canvas, Dilated(part, std::max(0.6f, fish.depth * 0.02f)), Solid(edge));
  }
  Fill(canvas, part, paint, fish.opacity);
}

Paint BodyPaint(const FishLook& fish, const Frame& frame) {
  return [fish, frame](float x, float y) {
    const float u = frame.U(x, y);
    const float v = frame.V(x, y);
    const float across = std::clamp(v / fish.depth + 0.5f, 0.0f, 1.0f);
    // Dark back, light belly, and a soft sheen along the flank.
    Colour c = Mix(fish.back, fish.belly, across * across * (3 - 2 * across));
    const float sheen = std::exp(-std::pow((across - 0.38f) * 7.0f, 2.0f));
    c = Mix(c, Hex(0xffffff), 0.25f * sheen);
    if (fish.stripes > 0) {
      const float t = (kNose * fish.length - u) / (kBodyLength * fish.length);
      const float phase = t * static_cast<float>(fish.stripes + 1);
      const float band = std::abs(phase - std::round(phase));
      const bool inside = t > 0.5f / static_cast<float>(fish.stripes + 1) && t < 0.97f;
      const float weight = inside ? std::clamp((0.17f - band) * 20.0f, 0.0f, 1.0f) : 0.0f;
      c = Mix(c, fish.stripe, weight * fish.stripe.a);
      c.a = 1;
    }
    return c;
  };
}

}  // namespace

FishColours GoldfishColours() { return {Hex(0xf08a10), Hex(0xfff2c0), Hex(0xffb040, 0.85f)}; }

FishLook MakeFish(float x, float y, float length, float depth, const FishColours& colours) {
  FishLook fish;
  fish.x = x;
  fish.y = y;
  fish.length = length;
  fish.depth = depth;
  fish.back = colours.back;
  fish.belly = colours.belly;
  fish.fin = colours.fin;
  return fish;
}

void DrawFish(Canvas& canvas, const FishLook& fish) {
  const Frame frame = FrameOf(fish);
  const Colour finColour = fish.silhouette ? fish.back : fish.fin;
  const Paint fins = Solid(finColour);
  DrawPart(canvas, FillPolygon(TailOutline(fish, frame)), fins, fish);
  DrawPart(canvas,
           FillPolygon(
               EdgeFinOutline(fish, frame, 0.22f, 0.62f, 0.55f, -fish.dorsalHeight * fish.depth)),
           fins, fish);
  DrawPart(canvas, FillPolygon(EdgeFinOutline(fish, frame, 0.6f, 0.82f, 0.8f, 0.2f * fish.depth)),
           fins, fish);

  Mask body = FillPolygon(BodyOutline(fish, frame));
  if (fish.openJaws) body = Without(body, FillPolygon(JawOutline(fish, frame)));
  if (fish.silhouette) {
    Fill(canvas, body, Solid(fish.back), fish.opacity);
    return;
  }
  if (fish.openJaws) {
    Fill(canvas, FillPolygon(JawOutline(fish, frame)), Solid(Faded(Hex(0x3a0508), fish.opacity)));
    DrawTeeth(canvas, fish, frame);
  }
  DrawPart(canvas, body, BodyPaint(fish, frame), fish);

  // The gill cover's edge: a faint arc behind the eye.
  std::vector<Point> gill;
  std::vector<float> widths;
  const float gillU = BodyU(fish, 0.24f);
  for (int i = 0; i <= 10; ++i) {
    const float a = static_cast<float>(i) / 10.0f - 0.5f;
    gill.push_back(
        frame.ToCanvas(gillU + 0.05f * fish.length * (0.25f - a * a), a * 0.55f * fish.depth));
    widths.push_back(std::max(0.4f, 0.012f * fish.depth));
  }
  Fill(canvas, FillPolygon(RibbonOutline(gill, widths)),
       Solid(Faded(Mix(fish.back, Hex(0x000000), 0.5f), 0.45f * fish.opacity)));

  Fill(canvas, FillPolygon(SideFinOutline(fish, frame)), Solid(Faded(finColour, 0.85f)),
       fish.opacity);
  DrawEye(canvas, fish, frame);
}

}  // namespace datagen
