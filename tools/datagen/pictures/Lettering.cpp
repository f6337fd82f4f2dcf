// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#include "pictures/Lettering.h"

#include <utility>

namespace datagen {

TextLook TextLook::Filled(Paint paint) {
  TextLook look;
  look.fill = std::move(paint);
  return look;
}

TextLook TextLook::Outlined(const Colour& colour, float width) const {
  TextLook look = *this;
  look.outline = colour;
  look.outlineWidth = width;
  return look;
}

TextLook TextLook::Shadowed(const Colour& colour, int x, int y, int blur) const {
  TextLook look = *this;
  look.shadow = colour;
  look.shadowX = x;
  look.shadowY = y;
  look.shadowBlur = blur;
  return look;
}

TextLook TextLook::Glowing(const Colour& colour, int radius) const {
  TextLook look = *this;
  look.glow = colour;
  look.glowRadius = radius;
  return look;
}

void DrawLettering(Canvas& canvas, const Mask& text, const TextLook& look) {
  const bool outlined = look.outline.a > 0 && look.outlineWidth > 0;
  const Mask body = outlined ? Dilated(text, look.outlineWidth) : text;
  if (look.glow.a > 0 && look.glowRadius > 0) {
    Glow(canvas, Blurred(Dilated(text, static_cast<float>(look.glowRadius)), look.glowRadius),
         Solid(look.glow));
  }
  if (look.shadow.a > 0) {
    Fill(canvas, Shifted(Blurred(body, look.shadowBlur), look.shadowX, look.shadowY),
         Solid(look.shadow));
  }
  if (outlined) Fill(canvas, body, Solid(look.outline));
  Fill(canvas, text, look.fill);
}

void DrawText(Canvas& canvas, const Fonts& fonts, const TextSpec& style, const std::string& text,
              float x, float baseline, Align align, const TextLook& look) {
  const float width = align == Align::Left ? 0 : fonts.Measure(style, text);
  const float start = align == Align::Left ? x : align == Align::Centre ? x - width / 2 : x - width;
  DrawLettering(canvas, fonts.Render(style, text, start, baseline), look);
}

void DrawTextCentredOn(Canvas& canvas, const Fonts& fonts, const TextSpec& style,
                       const std::string& text, float x, float centreY, Align align,
                       const TextLook& look) {
  DrawText(canvas, fonts, style, text, x, centreY + fonts.CapHeight(style) / 2, align, look);
}

}  // namespace datagen
