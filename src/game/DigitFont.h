// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#pragma once
// Numbers drawn from one digit texture: ten display lists, one per digit, each a 19 x 23 pixel
// quad followed by a step of 23 pixels to the right. The lists and the texture are built once
// per process, by the first handle, and kept until the program ends; a handle holds nothing.

#include <cstdint>

class DigitFont {
 public:
  // Builds the shared lists from "Textures/Numbers.tif" when no handle has built them yet.
  DigitFont();

  // Draws value (not negative) in decimal from the current position, tinted by the colour in
  // force, and leaves the modelview 23 pixels further right per digit; texture 0 bound after.
  void DrawNumber(int32_t value) const;

  // The width in pixels that DrawNumber(value) advances: 23 per character of its decimal text.
  static int32_t NumberWidth(int32_t value);

  // A score as the whole number shown: the fraction dropped, held within the 32-bit range
  // (a huge fish size can push a score beyond it); NaN shows 0.
  static int32_t Figure(float score);
};

// Deletes the shared lists and forgets the digit texture (the cache keeps it), so that the
// next handle builds them afresh; for tests, which share one process and clear the cache.
void ResetDigitFont();

// The first of the ten shared display lists; 0 while none are built.
uint32_t DigitFontFirstList();
