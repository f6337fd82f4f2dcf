// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
// The victory and game-over pictures. The game shows their left 85 % stretched a little taller
// than they are, so round things are painted flatter by that stretch and the text is set
// shorter; the edges fade out into the screen's veil (white for victory, dark red for game
// over).
#include "pictures/FishArt.h"
#include "pictures/KindLooks.h"
#include "pictures/Lettering.h"
#include "pictures/Pictures.h"
#include "pictures/Scenery.h"
#include "pictures/ScreenLayout.h"
#include "pictures/Shapes.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace datagen {

namespace {

using namespace layout;

constexpr float kSquash = 1.0f / kEndVerticalStretch;
// The middle of what an 800-pixel window shows of the picture.
constexpr float kMiddle = kEndVisibleWidth / 2.0f;

TextSpec Stretched(Typeface face, float size) { return {face, size, kSquash}; }

// Fades the picture out towards the edges of its visible part.
void FeatherEdges(Canvas& canvas) {
  const float feather = 22;
  ClipTo(canvas, Blurred(RoundedRect(feather, feather * kSquash, kEndVisibleWidth - feather,
                                     kEndHeight - feather * kSquash, 40),
                         static_cast<int>(feather / 3)));
}

// A four-pointed sparkle.
void DrawSparkle(Canvas& canvas, float x, float y, float size, const Colour& colour) {
  std::vector<Point> star;
  for (int i = 0; i < 8; ++i) {
    const float angle = static_cast<float>(i) * 3.14159265f / 4;
    const float r = (i % 2 == 0) ? size : size * 0.22f;
    star.push_back({x + std::sin(angle) * r, y - std::cos(angle) * r * kSquash});
  }
  Fill(canvas, FillPolygon(star), Solid(colour));
}

void DrawCrown(Canvas& canvas, float x, float y, float width) {
  const float h = width * 0.7f * kSquash;
  const std::vector<Point> crown{{x - width / 2, y},
                                 {x - width / 2 - width * 0.08f, y - h},
                                 {x - width / 4, y - h * 0.5f},
                                 {x, y - h * 1.15f},
                                 {x + width / 4, y - h * 0.5f},
                                 {x + width / 2 + width * 0.08f, y - h},
                                 {x + width / 2, y}};
  const Mask shape = FillPolygon(crown);
  Fill(canvas, Dilated(shape, 2), Solid(Hex(0x5a3200, 0.9f)));
  Fill(canvas, shape, VerticalGradient(y - h, Hex(0xfff3a0), y, Hex(0xe08a00)));
  for (float jx : {-0.25f, 0.0f, 0.25f}) {
    Fill(canvas, Ellipse(x + jx * width, y - h * 0.22f, width * 0.07f, width * 0.07f * kSquash),
         Solid(jx == 0 ? Hex(0xe0203a) : Hex(0x2a70e0)));
  }
}

// The headline, a line under it and the way out of the game, centred on what the window shows.
void DrawEndLettering(Canvas& canvas, const Fonts& fonts, const std::string& headline,
                      float baseline, const TextLook& headlineLook, const std::string& line,
                      const TextLook& lineLook) {
  DrawText(canvas, fonts, Stretched(Typeface::SansBold, 104), headline, kMiddle, baseline,
           Align::Centre, headlineLook);
  DrawText(canvas, fonts, Stretched(Typeface::SansBold, 26), line, kMiddle, baseline + 44,
           Align::Centre, lineLook);
  DrawText(canvas, fonts, Stretched(Typeface::SansBold, 18), "Press Escape to leave the game",
           kMiddle, 488, Align::Centre, lineLook);
}

}  // namespace

Canvas MakeVictoryScreen(const Fonts& fonts, const std::string& championKind) {
  Canvas canvas(kEndWidth, kEndHeight);
  PaintWater(canvas, Hex(0x7ee0ee), Hex(0x1460a0), 31);
  PaintLightRays(canvas, kMiddle, 13, 0.35f, 1.0f, Hex(0xfffbe0), 32);
  PaintGlow(canvas, kMiddle, -60, 360, Hex(0xfffbe0), 0.5f);
  Random random(33);
  PaintSeabed(canvas, random, 452, 18, Hex(0xf0d9a0), Hex(0x8a7048));
  for (int i = 0; i < 7; ++i) {
    DrawCoral(canvas, random, 60 + static_cast<float>(i) * 125 + random.Range(-20.0f, 20.0f), 500,
              random.Range(50.0f, 80.0f),
              i % 3 == 0   ? Hex(0xf06a8a)
              : i % 3 == 1 ? Hex(0xf8a040)
                           : Hex(0xb070e0));
  }
  for (int i = 0; i < 10; ++i) {
    DrawSeaweed(canvas, 30 + static_cast<float>(i) * 90 + random.Range(-15.0f, 15.0f), 512,
                random.Range(60.0f, 120.0f), 9, 12, random.Range(0.0f, 6.0f), Hex(0x2e9a58));
  }

  // The player, grown to be the largest of all, crowned, with a court of small fish.
  const Colour colours[] = {Hex(0x4ac0f0), Hex(0xf05a7a), Hex(0x6ad07a), Hex(0xb08af0)};
  for (int i = 0; i < 14; ++i) {
    const float angle = static_cast<float>(i) / 14 * 6.2831853f;
    const float x = kMiddle + std::cos(angle) * 300 + random.Range(-20.0f, 20.0f);
    const float y = 290 + std::sin(angle) * 120 * kSquash + random.Range(-10.0f, 10.0f);
    const float length = random.Range(34.0f, 50.0f);
    FishLook small = MakeFish(x, y, length, length * 0.42f * kSquash,
                              {colours[i % 4], Hex(0xf4fbff), Faded(colours[i % 4], 0.8f)});
    small.facingRight = std::sin(angle) > 0;
    small.tilt = random.Range(-0.2f, 0.2f);
    DrawFish(canvas, small);
  }
  FishLook hero = KindLook(championKind, kMiddle, 300, 300);
  hero.depth *= kSquash;
  hero.tilt = 0.08f;
  DrawFish(canvas, hero);
  // The crown sits on the head, a little behind the eye, sunk into the back.
  DrawCrown(canvas, hero.x + 0.22f * hero.length, hero.y - 0.5f * hero.depth, 70);
  ScatterBubbles(canvas, random, {40, 60, 830, 440}, 40, 9, kSquash);
  for (int i = 0; i < 22; ++i) {
    DrawSparkle(canvas, random.Range(60.0f, 810.0f), random.Range(40.0f, 420.0f),
                random.Range(5.0f, 12.0f), Hex(0xfffbe0, random.Range(0.6f, 0.95f)));
  }

  const TextLook title = TextLook::Filled(VerticalGradient(40, Hex(0xfffbd0), 120, Hex(0xf09010)))
                             .Outlined(Hex(0x4a2400), 4.5f)
                             .Shadowed(Hex(0x000000, 0.45f), 3, 5, 3)
                             .Glowing(Hex(0xfff4b0, 0.6f), 8);
  const TextLook line = TextLook::Filled(Solid(Hex(0xffffff)))
                            .Outlined(Hex(0x0a3050), 2.2f)
                            .Shadowed(Hex(0x000000, 0.4f), 1, 2, 1);
  DrawEndLettering(canvas, fonts, "VICTORY!", 118, title, "You are the biggest fish in the sea!",
                   line);
  FeatherEdges(canvas);
  return canvas;
}

Canvas MakeGameOverScreen(const Fonts& fonts) {
  Canvas canvas(kEndWidth, kEndHeight);
  PaintWater(canvas, Hex(0x3a1830), Hex(0x07030c), 41);
  PaintLightRays(canvas, kMiddle - 120, 7, 0.12f, 0.8f, Hex(0xff9a9a), 42);
  Random random(43);
  PaintSeabed(canvas, random, 470, 12, Hex(0x3a2a30), Hex(0x120a0e));
  ScatterSpecks(canvas, random, {0, 0, 870, 470}, 160, Hex(0xffd0d0));

  // The fish that ate you, looming out of the dark with its jaws open.
  FishLook predator =
      MakeFish(700, 310, 860, 250 * kSquash, {Hex(0x2a2f3c), Hex(0x8a8f98), Hex(0x1e2430, 0.9f)});
  predator.facingRight = false;
  predator.tilt = -0.06f;
  predator.openJaws = true;
  predator.fierce = true;
  DrawFish(canvas, predator);
  // Its shadowed far side: darken towards the right, into the dark.
  for (int y = 0; y < canvas.Height(); ++y) {
    for (int x = 0; x < canvas.Width(); ++x) {
      const float t = std::clamp((static_cast<float>(x) - 420) / 450, 0.0f, 1.0f);
      canvas.Blend(x, y, Hex(0x07030c), 0.75f * t * t);
    }
  }
  FishLook player = MakeFish(150, 330, 70, 30 * kSquash, GoldfishColours());
  player.facingRight = false;
  player.tilt = 0.2f;
  DrawFish(canvas, player);
  DrawBubbleTrail(canvas, random, 215, 320, 6, 6, kSquash);
  ScatterBubbles(canvas, random, {40, 60, 830, 440}, 14, 6, kSquash);

  const TextLook title = TextLook::Filled(VerticalGradient(50, Hex(0xffe0e0), 130, Hex(0xd01830)))
                             .Outlined(Hex(0x1a0006), 4.5f)
                             .Shadowed(Hex(0x000000, 0.6f), 3, 5, 3)
                             .Glowing(Hex(0xff3040, 0.45f), 8);
  const TextLook line = TextLook::Filled(Solid(Hex(0xffe8e8)))
                            .Outlined(Hex(0x1a0006), 2.2f)
                            .Shadowed(Hex(0x000000, 0.5f), 1, 2, 1);
  DrawEndLettering(canvas, fonts, "GAME OVER", 124, title, "You have been eaten...", line);
  FeatherEdges(canvas);
  return canvas;
}

}  // namespace datagen
