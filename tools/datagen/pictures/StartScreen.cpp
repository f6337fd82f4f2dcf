// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
// The start screen: the title over a sunlit underwater scene and how to play.
#include "pictures/FishArt.h"
#include "pictures/Lettering.h"
#include "pictures/Pictures.h"
#include "pictures/Scenery.h"
#include "pictures/ScreenLayout.h"
#include "pictures/Shapes.h"

#include <algorithm>
#include <string>

namespace datagen {

namespace {

using namespace layout;

// Paints the start screen in layers on one canvas and returns it. MakeStartScreen runs the steps
// from back to front: backdrop, title, how-to-play panel, prompt, then the cut to a rounded card
// and its rim. Later paint covers earlier paint, so the order of the calls is part of the picture.
// Positions are fixed canvas pixels laid out around a centre line at x = 256; just the row of
// steering keys is placed by measuring its text.
constexpr float kPanelInset = 6;
constexpr float kPanelRadius = 30;

// A key cap with its legend, its left edge at x, centred on the row y; returns its right edge.
float DrawKey(Canvas& canvas, const Fonts& fonts, const std::string& legend, float x, float y,
              float minWidth = 24) {
  const TextSpec style{Typeface::SansBold, 13};
  // The cap grows with its legend, leaving 6 pixels on either side, but never gets narrower than
  // minWidth. A legend 10 wide would need 22 and so gets the default 24; one 30 wide gets 42.
  const float width = std::max(minWidth, fonts.Measure(style, legend) + 12);
  const float top = y - 11;
  const float bottom = y + 11;
  // The shadow is the same shape two pixels lower and has to come before the face, which then
  // leaves just its lower edge showing.
  Fill(canvas, RoundedRect(x, top + 2, x + width, bottom + 2, 5), Solid(Hex(0x000000, 0.45f)));
  Fill(canvas, RoundedRect(x, top, x + width, bottom, 5),
       VerticalGradient(top, Hex(0xf6f8fa), bottom, Hex(0xb9c6d2)));
  // The rim is what remains of the cap once a copy one pixel smaller is taken out. The inner
  // radius is smaller by one as well, 4 against 5, so the line keeps its thickness round the
  // corners.
  Fill(canvas,
       Without(RoundedRect(x, top, x + width, bottom, 5),
               RoundedRect(x + 1, top + 1, x + width - 1, bottom - 1, 4)),
       Solid(Hex(0x4a5a6a, 0.8f)));
  const TextLook ink = TextLook::Filled(Solid(Hex(0x1b2a3a)));
  DrawTextCentredOn(canvas, fonts, style, legend, x + width / 2, y - 1, Align::Centre, ink);
  return x + width;
}

TextLook BodyLook() {
  return TextLook::Filled(Solid(Hex(0xf2fbff)))
      .Outlined(Hex(0x04182e, 0.85f), 1.4f)
      .Shadowed(Hex(0x000000, 0.45f), 1, 2, 1);
}

// Works from far to near: water, light, distant fish, then the seabed and what stands on it, with
// the bubbles last. The seeds are literals, not taken from a clock.
void PaintBackdrop(Canvas& canvas) {
  PaintWater(canvas, Hex(0x3fb8d8), Hex(0x0a2f5c), 11);
  PaintLightRays(canvas, 300, 9, 0.28f, 0.95f, Hex(0xe8fbff), 12);
  PaintGlow(canvas, 300, -40, 220, Hex(0xfff8d8), 0.35f);
  Random random(13);
  // Far-off fish, pale and blue with distance.
  const float far[][4] = {
      {90, 150, 46, 1}, {130, 172, 34, 1}, {420, 130, 40, 0}, {452, 152, 30, 0}, {400, 178, 26, 0}};
  // The columns of far are x, y, length and a flag for facing right. Depth follows from length, so
  // a fish 46 long is about 19 deep. The two on the left face right and the three on the right
  // face left, towards the middle.
  for (const auto& f : far) {
    FishLook fish;
    fish.x = f[0];
    fish.y = f[1];
    fish.length = f[2];
    fish.depth = f[2] * 0.42f;
    fish.facingRight = f[3] > 0;
    fish.silhouette = true;
    fish.back = Hex(0x1d5e88, 0.45f);
    DrawFish(canvas, fish);
  }
  PaintSeabed(canvas, random, 462, 14, Hex(0xd9c08a), Hex(0x6b5a3a));
  DrawSeaweed(canvas, 30, 512, 110, 10, 16, 0.5f, Hex(0x2b8a4e));
  DrawSeaweed(canvas, 46, 512, 80, 8, 10, 2.0f, Hex(0x3aa05f));
  DrawSeaweed(canvas, 470, 512, 120, 10, 14, 1.2f, Hex(0x2b8a4e));
  DrawSeaweed(canvas, 488, 512, 76, 8, 10, 2.9f, Hex(0x44ad68));
  DrawCoral(canvas, random, 90, 500, 60, Hex(0xf06a7a));
  DrawCoral(canvas, random, 430, 498, 50, Hex(0xf59a3c));
  DrawRock(canvas, 380, 494, 26, 12, Hex(0x6f7b80));
  ScatterBubbles(canvas, random, {20, 20, 492, 470}, 26, 6);
  DrawBubbleTrail(canvas, random, 470, 300, 7, 5);
}

void PaintTitle(Canvas& canvas, const Fonts& fonts) {
  // The gradient is given in canvas rows and ends at 108, the same y the title is drawn at. If the
  // title moves, both gradient ends must move with it, or the letters take on other colours.
  const TextLook title = TextLook::Filled(VerticalGradient(40, Hex(0xfffbd0), 108, Hex(0xf08a10)))
                             .Outlined(Hex(0x06213f), 4.0f)
                             .Shadowed(Hex(0x000000, 0.55f), 3, 5, 3)
                             .Glowing(Hex(0xfff0a0, 0.45f), 6);
  DrawText(canvas, fonts, {Typeface::SansBold, 88}, "GUPPEX", 256, 108, Align::Centre, title);
  const TextLook tagline = TextLook::Filled(Solid(Hex(0xdff8ff)))
                               .Outlined(Hex(0x06213f, 0.9f), 1.8f)
                               .Shadowed(Hex(0x000000, 0.4f), 1, 2, 1);
  DrawText(canvas, fonts, {Typeface::SansBold, 19}, "Eat, grow, and don't get eaten!", 256, 140,
           Align::Centre, tagline);
}

void PaintHowToPlay(Canvas& canvas, const Fonts& fonts) {
  const float left = 34, right = 478, top = 158, bottom = 436;
  // The panel is translucent, so the scene stays visible behind it. Its sides, 34 and 478, lie
  // equally far from the centre line at 256.
  Fill(canvas, Blurred(RoundedRect(left, top, right, bottom, 18), 1),
       VerticalGradient(top, Hex(0x03213f, 0.62f), bottom, Hex(0x021028, 0.7f)));
  Fill(canvas,
       Without(RoundedRect(left, top, right, bottom, 18),
               RoundedRect(left + 1.5f, top + 1.5f, right - 1.5f, bottom - 1.5f, 17)),
       Solid(Hex(0x9fe4ff, 0.55f)));

  const TextLook heading =
      TextLook::Filled(Solid(Hex(0xffd75e))).Outlined(Hex(0x03132a, 0.9f), 1.5f);
  DrawText(canvas, fonts, {Typeface::SansBold, 17}, "HOW TO PLAY", 256, 184, Align::Centre,
           heading);

  const TextLook body = BodyLook();
  const TextSpec text{Typeface::SansBold, 15};
  const float column = 56;

  // Steering: the arrows or W, A, S, D.
  float y = 212;
  DrawTextCentredOn(canvas, fonts, text, "Steer:", column, y, Align::Left, body);
  // From here x is a running pen position. DrawKey returns the right edge of its cap, and adding 4
  // gives the left edge of the next one.
  float x = column + fonts.Measure(text, "Steer:") + 10;
  for (const char* arrow : {"\u2190", "\u2191", "\u2193", "\u2192"}) {
    x = DrawKey(canvas, fonts, arrow, x, y, 24) + 4;
  }
  DrawTextCentredOn(canvas, fonts, text, "or", x + 4, y, Align::Left, body);
  // The word was drawn at x + 4, so advancing by its width plus 12 leaves 8 pixels after it. That
  // equals the space before it: 4 from the last key's gap and 4 from the offset.
  x += fonts.Measure(text, "or") + 12;
  for (const char* letter : {"W", "A", "S", "D"}) x = DrawKey(canvas, fonts, letter, x, y, 24) + 4;

  // Eat the small, flee the big.
  y = 250;
  FishLook prey =
      MakeFish(column + 18, y, 30, 13, {Hex(0x48c774), Hex(0xe0ffe8), Hex(0x7fe0a0, 0.85f)});
  DrawFish(canvas, prey);
  DrawTextCentredOn(canvas, fonts, text, "Eat every fish smaller than you", column + 46, y,
                    Align::Left, body);
  y = 288;
  FishLook hunter =
      MakeFish(column + 18, y, 42, 20, {Hex(0xc0392b), Hex(0xffd6cc), Hex(0xe06050, 0.85f)});
  // These fields are changed after MakeFish and before DrawFish, so the hunter differs from the
  // prey in pose as well as in colour and size.
  hunter.facingRight = false;
  hunter.openJaws = true;
  hunter.fierce = true;
  DrawFish(canvas, hunter);
  DrawTextCentredOn(canvas, fonts, text, "Flee larger ones: they cost a life", column + 46, y,
                    Align::Left, body);
  y = 322;
  DrawTextCentredOn(canvas, fonts, text, "Fill the food bar to clear the level", column + 46, y,
                    Align::Left, body);
  // The trough spans x 58 to 92 and the filling starts 2 pixels inside it. The filling is 20 wide
  // out of the 30 available, so the bar shows two thirds full.
  Fill(canvas, RoundedRect(column + 2, y - 6, column + 36, y + 6, 3), Solid(Hex(0x000000, 0.8f)));
  Fill(canvas, RoundedRect(column + 4, y - 4, column + 24, y + 4, 2), Solid(Hex(0xe8c402)));

  // The command keys.
  y = 362;
  const float keys = column;
  // Enter and Esc share a minimum width of 54, which lines up the words after them as long as both
  // legends fit in it.
  float after = DrawKey(canvas, fonts, "Enter", keys, y, 54);
  DrawTextCentredOn(canvas, fonts, text, "start", after + 8, y, Align::Left, body);
  // The second column starts at a fixed 244 and ignores where "start" ended, so a longer word
  // there needs this number checked.
  after = DrawKey(canvas, fonts, "F1", 244, y, 34);
  DrawTextCentredOn(canvas, fonts, text, "list the commands", after + 8, y, Align::Left, body);
  y = 398;
  after = DrawKey(canvas, fonts, "Esc", keys, y, 54);
  DrawTextCentredOn(canvas, fonts, text, "quit", after + 8, y, Align::Left, body);
}

}  // namespace

Canvas MakeStartScreen(const Fonts& fonts) {
  Canvas canvas(kStartSize, kStartSize);
  PaintBackdrop(canvas);
  PaintTitle(canvas, fonts);
  PaintHowToPlay(canvas, fonts);

  const TextLook prompt = TextLook::Filled(Solid(Hex(0xffffff)))
                              .Outlined(Hex(0x06213f), 2.0f)
                              .Shadowed(Hex(0x000000, 0.5f), 1, 2, 1)
                              .Glowing(Hex(0xa8ecff, 0.6f), 4);
  DrawText(canvas, fonts, {Typeface::SansBold, 21}, "Press Enter to start", 256, 474, Align::Centre,
           prompt);

  // A rounded card with a light rim; outside it the game's veil shows.
  const float inset = kPanelInset;
  const float size = static_cast<float>(kStartSize);
  const Mask card = RoundedRect(inset, inset, size - inset, size - inset, kPanelRadius);
  // Clipping comes after all the scene and text, so the corners are cut from everything at once.
  // The rim is filled afterwards, along the edge this leaves.
  ClipTo(canvas, card);
  Fill(canvas,
       Without(card, RoundedRect(inset + 2, inset + 2, size - inset - 2, size - inset - 2,
                                 kPanelRadius - 2)),
       Solid(Hex(0xbff0ff, 0.85f)));
  return canvas;
}

}  // namespace datagen
