// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
// The next-level screen's title picture: a heading, the labels of the seven figures that the
// screen draws to their right, and a prompt to go on, on a transparent ground over the
// screen's dark veil.
#include "pictures/FishArt.h"
#include "pictures/Lettering.h"
#include "pictures/Pictures.h"
#include "pictures/Scenery.h"
#include "pictures/ScreenLayout.h"

namespace datagen {

namespace {

using namespace layout;

// In figure order: level score, seconds, fish eaten, the bonus tally, times hurt, total score,
// lives.
constexpr const char* kLabels[kFigureCount] = {
    "Level score", "Time (seconds)", "Fish eaten", "Bonus", "Times hurt", "Total score", "Lives"};

// Labels end this far left of the figures.
constexpr int kLabelGap = 12;

}  // namespace

Canvas MakeNextLevelLabels(const Fonts& fonts) {
  Canvas picture(kNextLevelWidth, kNextLevelHeight);

  const TextLook heading = TextLook::Filled(VerticalGradient(20, Hex(0xfff6b0), 46, Hex(0xf4a623)))
                               .Outlined(Hex(0x0a2340, 0.95f), 2.2f)
                               .Shadowed(Hex(0x000000, 0.6f), 2, 3, 2)
                               .Glowing(Hex(0xffd060, 0.5f), 3);
  DrawText(picture, fonts, {Typeface::SansBold, 25}, "Level cleared!", 132, 44, Align::Centre,
           heading);

  const TextLook label = TextLook::Filled(Solid(Hex(0xe8f8ff)))
                             .Outlined(Hex(0x06182c, 0.9f), 1.5f)
                             .Shadowed(Hex(0x000000, 0.5f), 1, 2, 1);
  const TextLook total = TextLook::Filled(Solid(Hex(0xfff1a8)))
                             .Outlined(Hex(0x06182c, 0.9f), 1.5f)
                             .Shadowed(Hex(0x000000, 0.5f), 1, 2, 1);
  const TextSpec style{Typeface::SansBold, 16};
  for (int i = 0; i < kFigureCount; ++i) {
    const float centreY =
        static_cast<float>(RowTop(kNextLevelHeight, kFigureBottomsUp[i], kDigitHeight)) +
        kDigitHeight / 2.0f;
    DrawTextCentredOn(picture, fonts, style, kLabels[i], kFigureLeft - kLabelGap, centreY,
                      Align::Right, i >= 5 ? total : label);
  }

  // Below the figures: a little scene and the prompt.
  Random random(2024);
  DrawSeaweed(picture, 30, 500, 120, 9, 14, 0.3f, Hex(0x2f8f5b, 0.8f));
  DrawSeaweed(picture, 44, 500, 84, 8, 10, 1.9f, Hex(0x3da36a, 0.8f));
  DrawSeaweed(picture, 226, 500, 100, 9, 12, 2.7f, Hex(0x2f8f5b, 0.8f));
  DrawBubbleTrail(picture, random, 70, 420, 6, 5);
  FishLook fish = MakeFish(150, 420, 70, 30, {Hex(0xf08a24), Hex(0xffe6b0), Hex(0xf4b860, 0.85f)});
  fish.tilt = 0.12f;
  fish.stripe = Hex(0xffffff);
  fish.stripes = 2;
  DrawFish(picture, fish);

  const TextLook prompt = TextLook::Filled(Solid(Hex(0xffffff)))
                              .Outlined(Hex(0x0a2340, 0.9f), 1.6f)
                              .Glowing(Hex(0x7fd8ff, 0.5f), 3);
  DrawText(picture, fonts, {Typeface::SansBold, 17}, "Press Enter", 132, 330, Align::Centre,
           prompt);
  DrawText(picture, fonts, {Typeface::Sans, 14}, "to swim on", 132, 350, Align::Centre, prompt);
  return picture;
}

}  // namespace datagen
