// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#include "pictures/Scenery.h"

#include "pictures/Noise.h"
#include "pictures/Shapes.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace datagen {

namespace {

// Builds an underwater picture in passes over a shared Canvas, each painting over what is already
// there, so callers go from background to foreground. Water, rays, glow and vignette work out a
// strength for each pixel, while bubbles, plants, rocks and sea bed are turned into coverage masks
// and filled with a solid colour or vertical gradient. Canvas y runs downwards, so growing upwards
// means subtracting from y. Functions that take a Random advance the caller's generator, so
// adding, dropping or reordering draws changes everything drawn after them.
constexpr float kPi = 3.14159265f;

// Eases from 0 at edge0 to 1 at edge1, flat at both ends. The edges must differ, as their distance
// is the divisor. With edges 0.45 and 1, x = 0.725 gives t = 0.5 and a result of 0.5.
float SmoothStep(float edge0, float edge1, float x) {
  const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}

}  // namespace

void PaintWater(Canvas& canvas, const Colour& shallow, const Colour& deep, uint32_t seed) {
  const float w = static_cast<float>(canvas.Width());
  const float h = static_cast<float>(canvas.Height());
  for (int y = 0; y < canvas.Height(); ++y) {
    const float depth = static_cast<float>(y) / h;
    for (int x = 0; x < canvas.Width(); ++x) {
      const float cloud = PeriodicFractal(static_cast<float>(x) / w, depth, 4, 3, seed);
      // The squared term holds the shallow colour longer: halfway down the weight is 0.15 + 0.2 =
      // 0.35 before the cloud. The clamp is needed because the cloud can push the weight past
      // either end.
      Colour c = Mix(shallow, deep,
                     std::clamp(depth * depth * 0.6f + depth * 0.4f + cloud * 0.06f, 0.0f, 1.0f));
      c.a = 1;
      canvas.Blend(x, y, c);
    }
  }
}

void PaintLightRays(Canvas& canvas, float sourceX, int rays, float strength, float reach,
                    const Colour& light, uint32_t seed) {
  Random random(seed);
  struct Ray {
    float angle, halfWidth, weight;
  };
  std::vector<Ray> shafts;
  for (int i = 0; i < rays; ++i) {
    // Each ray gets its own slot of the fan and is jittered only inside it, so rays cannot bunch
    // up. With 5 rays the first lands between 0.2 / 5 - 0.5 = -0.46 and -0.34.
    const float spread = (static_cast<float>(i) + random.Range(0.2f, 0.8f)) / rays - 0.5f;
    shafts.push_back({spread * 1.3f, random.Range(0.025f, 0.07f), random.Range(0.5f, 1.0f)});
  }
  const float h = static_cast<float>(canvas.Height());
  // With the source above the canvas, the vertical distance below stays positive and the angle is
  // measured from straight down, positive to the right.
  const float sourceY = -0.45f * h;
  for (int y = 0; y < canvas.Height(); ++y) {
    const float depth = static_cast<float>(y) / h;
    // Reaches zero at depth = reach, and the rows below are skipped. At half of reach the fade is
    // 0.5 to the power 1.6, about 0.33. A reach of 0 would divide by zero.
    const float fade = std::pow(std::clamp(1 - depth / reach, 0.0f, 1.0f), 1.6f);
    if (fade <= 0) continue;
    for (int x = 0; x < canvas.Width(); ++x) {
      const float angle =
          std::atan2(static_cast<float>(x) - sourceX, static_cast<float>(y) - sourceY);
      float sum = 0;
      for (const Ray& ray : shafts) {
        const float d = std::abs(angle - ray.angle) / ray.halfWidth;
        if (d < 1) sum += ray.weight * (1 - d) * (1 - d);
      }
      // Overlapping shafts add up, so the sum is capped before strength and fade scale it.
      if (sum > 0) canvas.AddLight(x, y, light, std::min(1.0f, sum) * strength * fade);
    }
  }
}

// Visits just the square around the glow, cut to the canvas, so the centre may lie outside. Light
// falls off with the square of the distance left to the edge: a quarter of strength at half the
// radius.
void PaintGlow(Canvas& canvas, float x, float y, float radius, const Colour& light,
               float strength) {
  const int x0 = std::max(0, static_cast<int>(x - radius));
  const int x1 = std::min(canvas.Width() - 1, static_cast<int>(x + radius));
  const int y0 = std::max(0, static_cast<int>(y - radius));
  const int y1 = std::min(canvas.Height() - 1, static_cast<int>(y + radius));
  for (int py = y0; py <= y1; ++py) {
    for (int px = x0; px <= x1; ++px) {
      const float dx = (static_cast<float>(px) - x) / radius;
      const float dy = (static_cast<float>(py) - y) / radius;
      const float d = std::sqrt(dx * dx + dy * dy);
      if (d < 1) canvas.AddLight(px, py, light, strength * (1 - d) * (1 - d));
    }
  }
}

void DrawBubble(Canvas& canvas, float x, float y, float radius, float opacity, float squash) {
  const float ry = radius * squash;
  const Mask body = Ellipse(x, y, radius, ry);
  Fill(canvas, body, Solid(Hex(0xd8f4ff, 0.12f * opacity)));
  // The rim is 14 % of the radius but at least 0.8 pixels, which takes over below a radius of
  // about 5.7. For the tiniest bubbles that exceeds the radius, hence the 0.1 floor on the inner
  // ellipse.
  const float rim = std::max(0.8f, radius * 0.14f);
  const Mask inner = Ellipse(x, y, std::max(0.1f, radius - rim), std::max(0.1f, ry - rim * squash));
  Fill(canvas, Without(body, inner), Solid(Hex(0xe6fbff, 0.7f * opacity)));
  Fill(canvas, Ellipse(x - radius * 0.35f, y - ry * 0.38f, radius * 0.26f, ry * 0.2f),
       Solid(Hex(0xffffff, 0.85f * opacity)));
}

// Starts at y and climbs. With count 4 and size 10 the radii are 5.5, 7, 8.5 and 10. The step up
// follows the radius just drawn and is squashed with it, so flattened trails keep their
// proportions.
void DrawBubbleTrail(Canvas& canvas, Random& random, float x, float y, int count, float size,
                     float squash) {
  float py = y;
  for (int i = 0; i < count; ++i) {
    const float radius =
        size * (0.4f + 0.6f * static_cast<float>(i + 1) / static_cast<float>(count));
    const float wobble = std::sin(static_cast<float>(i) * 1.7f) * size * 0.8f;
    DrawBubble(canvas, x + wobble + random.Range(-1.0f, 1.0f), py, radius, 0.9f, squash);
    py -= radius * 2.4f * squash + random.Range(1.0f, 4.0f);
  }
}

void ScatterBubbles(Canvas& canvas, Random& random, const Region& region, int count,
                    float maxRadius, float squash) {
  for (int i = 0; i < count; ++i) {
    // The power favours small bubbles: a draw of 0.5 becomes about 0.18, giving 0.34 of maxRadius,
    // so half of them are smaller than that.
    const float r = maxRadius * (0.2f + 0.8f * std::pow(random.Unit(), 2.5f));
    DrawBubble(canvas, random.Range(region.left, region.right),
               random.Range(region.top, region.bottom), r, random.Range(0.45f, 0.9f), squash);
  }
}

void ScatterSpecks(Canvas& canvas, Random& random, const Region& region, int count,
                   const Colour& colour) {
  for (int i = 0; i < count; ++i) {
    const float x = random.Range(region.left, region.right);
    const float y = random.Range(region.top, region.bottom);
    const float r = random.Range(0.5f, 1.4f);
    // Specks can be smaller than a pixel; the mask's partial coverage still shows them faintly.
    Fill(canvas, Ellipse(x, y, r, r), Solid(Faded(colour, random.Range(0.2f, 0.7f))));
  }
}

void PaintSeabed(Canvas& canvas, Random& random, float surfaceY, float hilliness, const Colour& top,
                 const Colour& bottom) {
  const float w = static_cast<float>(canvas.Width());
  const float h = static_cast<float>(canvas.Height());
  // Two layers: a darker ridge behind, the lit sand in front.
  for (int layer = 0; layer < 2; ++layer) {
    const float phase1 = random.Range(0.0f, 2 * kPi);
    const float phase2 = random.Range(0.0f, 2 * kPi);
    const float base = surfaceY + static_cast<float>(layer) * hilliness * 0.6f;
    std::vector<Point> outline;
    constexpr int kSteps = 96;
    for (int i = 0; i <= kSteps; ++i) {
      const float x = w * static_cast<float>(i) / kSteps;
      const float u = x / w;
      // The three weights add up to 1, so the outline stays within hilliness of base. That makes
      // base - hilliness the highest possible crest, where the gradient below starts.
      const float y = base - hilliness * (0.55f * std::sin(u * 2.3f * kPi + phase1) +
                                          0.3f * std::sin(u * 5.1f * kPi + phase2) +
                                          0.15f * std::sin(u * 11.0f * kPi + phase1 * 2));
      outline.push_back({x, y});
    }
    // The closing corners lie 2 pixels outside the canvas, so no soft polygon edge shows along its
    // sides or bottom.
    outline.push_back({w + 2, h + 2});
    outline.push_back({-2, h + 2});
    const Colour near = layer == 0 ? Mix(top, bottom, 0.55f) : top;
    Fill(canvas, FillPolygon(outline), VerticalGradient(base - hilliness, near, h, bottom));
  }
  for (int i = 0; i < 18; ++i) {
    const float x = random.Range(0.0f, w);
    const float y = random.Range(surfaceY + hilliness, h);
    // Pebbles grow towards the bottom edge, from about half size near surfaceY to nearly 1.5 times
    // at h, which reads as nearness. The + 1 keeps the divisor above zero when surfaceY equals h.
    const float size = random.Range(2.0f, 7.0f) * (0.5f + (y - surfaceY) / (h - surfaceY + 1));
    DrawRock(canvas, x, y, size * 1.5f, size, Mix(bottom, Hex(0x000000), 0.25f));
  }
}

void DrawSeaweed(Canvas& canvas, float x, float y, float height, float width, float sway,
                 float phase, const Colour& colour) {
  std::vector<Point> centre;
  std::vector<float> widths;
  constexpr int kSteps = 30;
  for (int i = 0; i <= kSteps; ++i) {
    const float t = static_cast<float>(i) / kSteps;
    // The sideways offset is multiplied by t, so the root stays fixed at (x, y) and the swing
    // widens towards the tip.
    centre.push_back({x + sway * t * std::sin(t * 2.6f * kPi + phase), y - t * height});
    // Half widths, as RibbonOutline expects: a width of 10 gives 5 at the root and 1 at the tip.
    widths.push_back(width * 0.5f * (1 - 0.8f * t));
  }
  const Colour tip = Mix(colour, Hex(0xe8ffb0), 0.35f);
  Fill(canvas, FillPolygon(RibbonOutline(centre, widths)),
       VerticalGradient(y - height, tip, y, Mix(colour, Hex(0x000000), 0.35f)));
}

void DrawKelp(Canvas& canvas, Random& random, float x, float y, float height,
              const Colour& colour) {
  const float phase = random.Range(0.0f, 2 * kPi);
  const float sway = height * 0.08f;
  DrawSeaweed(canvas, x, y, height, std::max(3.0f, height * 0.025f), sway, phase, colour);
  const int leaves = 5 + random.Below(4);
  for (int i = 1; i <= leaves; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(leaves + 1);
    // Repeats the centre line formula of DrawSeaweed with the same sway and phase. Change both
    // together, or the leaves come off the stalk.
    const float cx = x + sway * t * std::sin(t * 2.6f * kPi + phase);
    const float cy = y - t * height;
    const float side = (i % 2 == 0) ? 1.0f : -1.0f;
    const float length = height * random.Range(0.1f, 0.16f) * (1.1f - 0.5f * t);
    // The leaf is a closed loop: out along the upper curve to its point, then back along the lower
    // one to the stalk.
    std::vector<Point> leaf{{cx, cy}};
    AppendQuadratic(leaf, {cx, cy}, {cx + side * length * 0.5f, cy - length * 0.45f},
                    {cx + side * length, cy - length * 0.15f}, 10);
    AppendQuadratic(leaf, leaf.back(), {cx + side * length * 0.5f, cy + length * 0.2f}, {cx, cy},
                    10);
    Fill(canvas, FillPolygon(leaf),
         Solid(Mix(colour, Hex(0xd0f070), 0.2f + 0.2f * static_cast<float>(i % 3) / 2)));
  }
}

namespace {

// Draws one branch, then calls itself from the branch's end. An angle of 0 points straight up and
// positive leans right; width is a half width. Children are filled after their parent and so cover
// its pale tip, which stays visible mainly on the last level.
void CoralBranch(Canvas& canvas, Random& random, Point root, float angle, float length, float width,
                 int depth, const Colour& colour) {
  const Point end{root.x + std::sin(angle) * length, root.y - std::cos(angle) * length};
  const Point bend{(root.x + end.x) / 2 + random.Range(-0.15f, 0.15f) * length,
                   (root.y + end.y) / 2};
  // The root is put in first because AppendQuadratic leaves out its starting point.
  std::vector<Point> centre{root};
  AppendQuadratic(centre, root, bend, end, 8);
  std::vector<float> widths;
  for (size_t i = 0; i < centre.size(); ++i) {
    widths.push_back(width *
                     (1 - 0.35f * static_cast<float>(i) / static_cast<float>(centre.size())));
  }
  Fill(canvas, FillPolygon(RibbonOutline(centre, widths)), Solid(colour));
  const float tipRadius = width * 0.7f;
  Fill(canvas, Ellipse(end.x, end.y, tipRadius, tipRadius),
       Solid(Mix(colour, Hex(0xffffff), 0.3f)));
  if (depth == 0) return;
  // Two children, or three in a third of cases. There must be at least two, since the spread
  // divides by children - 1; two fan out at -0.55 and 0.55 radians, and a third goes between them.
  const int children = 2 + (random.Below(3) == 0 ? 1 : 0);
  for (int i = 0; i < children; ++i) {
    const float spread = (static_cast<float>(i) / static_cast<float>(children - 1) - 0.5f) * 1.1f;
    CoralBranch(canvas, random, end, angle + spread + random.Range(-0.15f, 0.15f),
                length * random.Range(0.6f, 0.8f), width * 0.72f, depth - 1, colour);
  }
}

}  // namespace

// Depth 3 means four levels, 15 to 40 branches. The trunk is 0.4 of size and each level at most
// 0.8 of the one before, so a tip can end up nearly 1.2 times size from the foot.
void DrawCoral(Canvas& canvas, Random& random, float x, float y, float size, const Colour& colour) {
  CoralBranch(canvas, random, {x, y}, random.Range(-0.2f, 0.2f), size * 0.4f, size * 0.07f, 3,
              colour);
}

// Width and height are radii: a width of 3 covers 6 pixels. DrawWrappedPebble's edge test counts
// on this.
void DrawRock(Canvas& canvas, float x, float y, float width, float height, const Colour& colour) {
  const Mask rock = Ellipse(x, y, width, height);
  Fill(canvas, rock,
       VerticalGradient(y - height, Mix(colour, Hex(0xffffff), 0.25f), y + height,
                        Mix(colour, Hex(0x000000), 0.4f)));
}

void Vignette(Canvas& canvas, const Region& region, float strength) {
  const float w = region.right - region.left;
  const float h = region.bottom - region.top;
  for (int y = static_cast<int>(region.top); y < static_cast<int>(region.bottom); ++y) {
    for (int x = static_cast<int>(region.left); x < static_cast<int>(region.right); ++x) {
      const float dx = (static_cast<float>(x) + 0.5f - region.left) / w * 2 - 1;
      const float dy = (static_cast<float>(y) + 0.5f - region.top) / h * 2 - 1;
      // Scaled so that the corners are at 1 and the middles of the sides at 0.71. The sides
      // therefore get about 45 % of strength, and everything within 0.45 stays untouched.
      const float d = std::sqrt(dx * dx + dy * dy) / std::sqrt(2.0f);
      const float shade = strength * SmoothStep(0.45f, 1.0f, d);
      if (shade > 0) canvas.Blend(x, y, Hex(0x000814), shade);
    }
  }
}

}  // namespace datagen
