// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#pragma once
// The DejaVu faces through FreeType: text set into antialiased coverage masks.

#include "pictures/Mask.h"

#include <memory>
#include <string>

namespace datagen {

enum class Typeface { Sans, SansBold, CondensedBold };

// How a text is set: face, em size in pixels, and a vertical stretch for pictures that the
// game draws taller than they are (the glyphs are made shorter by that factor so they look
// right on screen).
struct TextSpec {
  Typeface face = Typeface::Sans;
  float size = 16;
  float verticalScale = 1;
};

class Fonts {
 public:
  // Opens FreeType and the faces from the system's DejaVu folder; null when any is missing.
  static std::unique_ptr<Fonts> Open();
  ~Fonts();
  Fonts(const Fonts&) = delete;
  Fonts& operator=(const Fonts&) = delete;

  // Coverage of the text (UTF-8) with the pen starting at x on the baseline y, in canvas pixels.
  Mask Render(const TextSpec& style, const std::string& text, float x, float baseline) const;
  // Pen advance of the whole text in pixels.
  float Measure(const TextSpec& style, const std::string& text) const;
  // Height of the capital letters above the baseline in pixels.
  float CapHeight(const TextSpec& style) const;

 private:
  struct Library;
  explicit Fonts(std::unique_ptr<Library> library);
  std::unique_ptr<Library> library_;
};

}  // namespace datagen
