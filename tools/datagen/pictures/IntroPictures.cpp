// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
// The intro picture of each level after the first, shown beside the figures of the level just
// cleared: the level's number and name over a scene of where the player swims next. The player
// grows from level to level, and so does the player's fish in the picture.
#include "pictures/FishArt.h"
#include "pictures/KindLooks.h"
#include "pictures/Lettering.h"
#include "pictures/Pictures.h"
#include "pictures/Scenery.h"
#include "pictures/ScreenLayout.h"
#include "pictures/Shapes.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>

namespace datagen {

namespace {

using namespace layout;

// Paints the intro card for a level, back to front: water, light rays, seabed, the level's own
// scene, the player's fish, bubbles and a vignette, then the lettering and a rounded frame.
// MakeIntroPicture picks a Setting by level for the colours and name, and the same index chooses
// the scene painter. One random generator, seeded from the level, passes through seabed, scene and
// bubbles in turn, so an extra draw in one shifts everything random after it.
struct Setting {
  const char* name;
  Colour shallow;
  Colour deep;
  Colour sandTop;
  Colour sandBottom;
  float light;  // strength of the sun's rays
};

// Levels 2, 3, 4, 5 and on (the last setting repeats for any further level).
const Setting kSettings[] = {
    {"Coral Garden", Hex(0x58d0e0), Hex(0x0e5a8a), Hex(0xeed6a0), Hex(0x8a7048), 0.3f},
    {"Kelp Forest", Hex(0x6cc8a8), Hex(0x0c4a50), Hex(0xb8b080), Hex(0x5a5636), 0.25f},
    {"Open Sea", Hex(0x3a90d8), Hex(0x061e58), Hex(0x9aa0b0), Hex(0x3a3e58), 0.2f},
    {"The Deep", Hex(0x1a3a6a), Hex(0x02040e), Hex(0x30364a), Hex(0x0a0c16), 0.06f},
};

// Right edge of the card, as far inside the visible width as its left edge at 8 is from the
// picture's side.
constexpr float kPanelRight = kIntroVisibleWidth - 8;

// Six corals stand 68 pixels apart, from x = 30 to 370 before the jitter; the last two reuse the
// first two colours.
void PaintCoralGarden(Canvas& canvas, Random& random) {
  const Colour corals[] = {Hex(0xf06a8a), Hex(0xf8a040), Hex(0xb070e0), Hex(0xff7a5a)};
  for (int i = 0; i < 6; ++i) {
    DrawCoral(canvas, random, 30 + static_cast<float>(i) * 68 + random.Range(-10.0f, 10.0f), 480,
              random.Range(60.0f, 100.0f), corals[i % 4]);
  }
  const Colour schools[] = {Hex(0xffd23a), Hex(0x3ab0ff), Hex(0xff6a9a)};
  for (int i = 0; i < 9; ++i) {
    // Separate statements fix the order of the draws, which the arguments of a single call would
    // leave to the compiler.
    const float x = random.Range(40.0f, 380.0f);
    const float y = random.Range(300.0f, 400.0f);
    const float length = random.Range(22.0f, 34.0f);
    FishLook fish = MakeFish(x, y, length, length * 0.5f,
                             {schools[i % 3], Hex(0xffffff), Faded(schools[i % 3], 0.8f)});
    // Direction goes with colour: the yellow fish (i = 0, 3, 6) face left, the blue and pink ones
    // right.
    fish.facingRight = i % 3 != 0;
    fish.stripe = Hex(0x202020, 0.8f);
    // Odd fish get one band, even ones none.
    fish.stripes = i % 2;
    DrawFish(canvas, fish);
  }
}

// Seven strands 62 pixels apart, from x = 20 to 392 before the jitter, in two alternating greens.
// The fish are painted afterwards and so swim in front.
void PaintKelpForest(Canvas& canvas, Random& random) {
  for (int i = 0; i < 7; ++i) {
    DrawKelp(canvas, random, 20 + static_cast<float>(i) * 62 + random.Range(-12.0f, 12.0f), 500,
             random.Range(260.0f, 400.0f), i % 2 == 0 ? Hex(0x5a8a2a) : Hex(0x7a9a30));
  }
  for (int i = 0; i < 5; ++i) {
    const float x = random.Range(50.0f, 370.0f);
    const float y = random.Range(240.0f, 420.0f);
    const float length = random.Range(36.0f, 54.0f);
    FishLook fish =
        MakeFish(x, y, length, length * 0.36f, {Hex(0x8a9aa8), Hex(0xe8f0f0), Hex(0x9aa8b0, 0.8f)});
    fish.facingRight = i % 2 == 0;
    fish.stripe = Hex(0x3a4a58, 0.7f);
    fish.stripes = 4;
    DrawFish(canvas, fish);
  }
}

void PaintOpenSea(Canvas& canvas, Random& random) {
  // A school wheeling in the blue, silhouettes fading into the distance.
  for (int i = 0; i < 40; ++i) {
    // t runs from 0 to 0.975 and places each fish along a wave of a little under one full turn.
    // For i = 20, t is 0.5: x = 220 and y is about 304 before the jitter, with a tilt of about
    // -0.4.
    const float t = static_cast<float>(i) / 40;
    FishLook fish;
    fish.x = 70 + 300 * t + random.Range(-25.0f, 25.0f);
    fish.y = 250 + 90 * std::sin(t * 5.0f) + random.Range(-25.0f, 25.0f);
    fish.length = random.Range(16.0f, 26.0f);
    fish.depth = fish.length * 0.32f;
    fish.tilt = 0.5f * std::cos(t * 5.0f);
    fish.silhouette = true;
    // A silhouette is painted in the back colour alone, so this alpha sets how faint the whole
    // fish looks.
    fish.back = Hex(0x0a2a5a, random.Range(0.5f, 0.8f));
    DrawFish(canvas, fish);
  }
  // Painted last, to lie over the school.
  FishLook tuna = MakeFish(300, 400, 150, 44, {Hex(0x1a3a78), Hex(0xd8e0ea), Hex(0xe8c030, 0.9f)});
  tuna.facingRight = false;
  DrawFish(canvas, tuna);
}

void PaintTheDeep(Canvas& canvas, Random& random) {
  ScatterSpecks(canvas, random, {8, 8, kPanelRight, 504}, 120, Hex(0xbfe8ff));
  // Glowing creatures of the deep.
  for (int i = 0; i < 14; ++i) {
    const float x = random.Range(30.0f, 390.0f);
    const float y = random.Range(200.0f, 470.0f);
    PaintGlow(canvas, x, y, random.Range(8.0f, 18.0f), Hex(0x60f0ff), 0.5f);
  }
  // The body is centred at x = 290 and 170 long, so the nose, facing left, is near x = 205. The
  // rod and lure below use fixed positions matched to this; move them together with the fish.
  FishLook angler =
      MakeFish(290, 380, 170, 100, {Hex(0x2a2434), Hex(0x5a5068), Hex(0x1e1a28, 0.9f)});
  angler.facingRight = false;
  angler.openJaws = true;
  angler.fierce = true;
  DrawFish(canvas, angler);
  // Its lure, dangling before the jaws.
  std::vector<Point> rod{{232, 334}};
  // The curve ends at (180, 296), just above the centre of the lure, which is painted later and
  // covers the tip.
  AppendQuadratic(rod, {232, 334}, {206, 270}, {180, 296}, 14);
  // One width for each point, so this has to follow the curve's points being added.
  std::vector<float> widths(rod.size(), 1.3f);
  Fill(canvas, FillPolygon(RibbonOutline(rod, widths)), Solid(Hex(0x4a4258)));
  PaintGlow(canvas, 180, 300, 40, Hex(0xd0ffff), 0.9f);
  Fill(canvas, Ellipse(180, 300, 5, 5), Solid(Hex(0xffffff)));
}

void PaintPlayer(Canvas& canvas, int level, const std::string& kind) {
  // Bigger at every level.
  const float grown = static_cast<float>(std::min(level, 6) - 1);
  // Growth stops at level 6: level 2 gives a size of 82 at x = 158, level 6 and beyond 170 at x =
  // 190. Moving right while growing keeps the tail from spreading far to the left.
  FishLook player = KindLook(kind, 150 + 8 * grown, 205, 60 + 22 * grown);
  player.tilt = 0.1f;
  DrawFish(canvas, player);
}

// "You have grown into a perch!", or a line for any fish when the kind is not known.
std::string GrowthLine(const std::string& kind) {
  if (kind.empty()) return "You have grown: bigger prey awaits!";
  // kind is not empty here, so its first letter exists. The test goes by lower-case spelling:
  // "eel" takes "an", "perch" takes "a".
  const bool vowel = std::string("aeiou").find(kind[0]) != std::string::npos;
  return std::string("You have grown into ") + (vowel ? "an " : "a ") + kind + "!";
}

}  // namespace

Canvas MakeIntroPicture(const Fonts& fonts, int level, const std::string& playerKind) {
  // Level 2 gives 0 and level 5 gives 3; level 9 also stays at 3, and anything below 2 falls back
  // to 0.
  const int index = std::clamp(level - 2, 0, static_cast<int>(std::size(kSettings)) - 1);
  const Setting& setting = kSettings[index];
  Canvas canvas(kIntroSize, kIntroSize);
  PaintWater(canvas, setting.shallow, setting.deep, 50 + static_cast<uint32_t>(level));
  // Of the settings, only The Deep, at 0.06, goes without rays.
  if (setting.light > 0.1f) {
    PaintLightRays(canvas, 210, 8, setting.light, 0.9f, Hex(0xf0fcff),
                   60 + static_cast<uint32_t>(level));
  }
  Random random(70 + static_cast<uint64_t>(level));
  PaintSeabed(canvas, random, 470, 12, setting.sandTop, setting.sandBottom);
  // The cases follow the order of kSettings; a setting inserted there needs its painter at the
  // same place here.
  switch (index) {
    case 0: PaintCoralGarden(canvas, random); break;
    case 1: PaintKelpForest(canvas, random); break;
    case 2: PaintOpenSea(canvas, random); break;
    default: PaintTheDeep(canvas, random); break;
  }
  PaintPlayer(canvas, level, playerKind);
  ScatterBubbles(canvas, random, {16, 110, kPanelRight - 8, 460}, 18, 6);
  // Comes before the lettering, so the darkened edges do not dull the text.
  Vignette(canvas, {8, 8, kPanelRight, kIntroSize - 8.0f}, 0.5f);

  const TextLook title = TextLook::Filled(VerticalGradient(30, Hex(0xfffbd0), 92, Hex(0xf09010)))
                             .Outlined(Hex(0x06213f), 3.5f)
                             .Shadowed(Hex(0x000000, 0.55f), 2, 4, 3)
                             .Glowing(Hex(0xfff0a0, 0.35f), 5);
  // The middle of the card, (8 + kPanelRight) / 2, rather than of the whole picture.
  const float centre = kPanelRight / 2 + 4;
  DrawText(canvas, fonts, {Typeface::SansBold, 64}, "Level " + std::to_string(level), centre, 88,
           Align::Centre, title);
  const TextLook name = TextLook::Filled(Solid(Hex(0xe8fbff)))
                            .Outlined(Hex(0x06213f, 0.9f), 2.0f)
                            .Shadowed(Hex(0x000000, 0.45f), 1, 2, 1);
  DrawText(canvas, fonts, {Typeface::SansBold, 26}, setting.name, centre, 126, Align::Centre, name);
  DrawText(canvas, fonts, {Typeface::SansBold, 16}, GrowthLine(playerKind), centre, 494,
           Align::Centre, name);

  // A framed card in the part of the picture that the window shows.
  const Mask card = RoundedRect(8, 8, kPanelRight, kIntroSize - 8, 26);
  // Clipping waits until scene and text are painted, so that both end at the rounded corners.
  ClipTo(canvas, card);
  // The frame is the card less a copy 2 pixels smaller on each side. The inner radius is smaller
  // by the same 2, which keeps the line equally wide round the corners.
  Fill(canvas, Without(card, RoundedRect(10, 10, kPanelRight - 2, kIntroSize - 10, 24)),
       Solid(Hex(0xbff0ff, 0.85f)));
  return canvas;
}

}  // namespace datagen
