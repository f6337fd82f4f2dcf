// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#pragma once
// Styled text: a fill with an outline, a drop shadow and a glow, so that it reads on a busy
// underwater scene.

#include "pictures/Fonts.h"

#include <string>

namespace datagen {

struct TextLook {
  Paint fill = Solid({1, 1, 1, 1});
  Colour outline{0, 0, 0, 0};
  float outlineWidth = 0;
  Colour shadow{0, 0, 0, 0};
  int shadowX = 0;  // pixels right
  int shadowY = 0;  // pixels down
  int shadowBlur = 0;
  Colour glow{0, 0, 0, 0};  // added light around the letters
  int glowRadius = 0;

  // Letters in the paint, nothing around them.
  static TextLook Filled(Paint paint);
  // This look with an outline of the given width (pixels) around the letters.
  TextLook Outlined(const Colour& colour, float width) const;
  // This look with a drop shadow moved by (x, y) pixels and softened by blur pixels.
  TextLook Shadowed(const Colour& colour, int x, int y, int blur) const;
  // This look with light added around the letters, out to about radius pixels.
  TextLook Glowing(const Colour& colour, int radius) const;
};

enum class Align { Left, Centre, Right };

// Draws the text with its pen starting at x (or centred on x, or ending at x) on the baseline.
void DrawText(Canvas& canvas, const Fonts& fonts, const TextSpec& style, const std::string& text,
              float x, float baseline, Align align, const TextLook& look);
// Draws the text so that its capital letters are centred on the row centreY.
void DrawTextCentredOn(Canvas& canvas, const Fonts& fonts, const TextSpec& style,
                       const std::string& text, float x, float centreY, Align align,
                       const TextLook& look);
// Draws an already set text with the look.
void DrawLettering(Canvas& canvas, const Mask& text, const TextLook& look);

}  // namespace datagen
