// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#include "game/DigitFont.h"

#include "assets/CachedPicture.h"

#include <epoxy/gl.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

namespace {

constexpr GLsizei kDigitCount = 10;
constexpr GLint kGlyphWidth = 19;   // pixels of a drawn digit
constexpr GLint kGlyphHeight = 23;
constexpr int32_t kAdvance = 23;    // pixels from one digit to the next
// The glyphs sit side by side across the left 74.28 % of the digit texture, in its lower
// 71.8 %.
constexpr float kGlyphsWidthS = 0.7428f;
constexpr float kGlyphWidthS = 0.07428f;
constexpr float kGlyphHeightT = 0.718f;

struct SharedDigits {
  CachedPicture texture;
  GLuint firstList = 0;
};

SharedDigits& Shared() {
  static SharedDigits shared;
  return shared;
}

void CompileDigit(GLuint list, int digit) {
  const float s0 = static_cast<float>(digit) / 10.0f * kGlyphsWidthS;
  const float s1 = s0 + kGlyphWidthS;
  glNewList(list, GL_COMPILE);
  glBegin(GL_QUADS);
  glTexCoord2f(s0, 0.0f);
  glVertex2i(0, 0);
  glTexCoord2f(s1, 0.0f);
  glVertex2i(kGlyphWidth, 0);
  glTexCoord2f(s1, kGlyphHeightT);
  glVertex2i(kGlyphWidth, kGlyphHeight);
  glTexCoord2f(s0, kGlyphHeightT);
  glVertex2i(0, kGlyphHeight);
  glEnd();
  glTranslatef(static_cast<float>(kAdvance), 0.0f, 0.0f);
  glEndList();
}

void BuildSharedDigits(SharedDigits& shared) {
  shared.texture = CachedPicture::Load("Textures/Numbers.tif");
  shared.firstList = glGenLists(kDigitCount);
  glBindTexture(GL_TEXTURE_2D, shared.texture.textureId());
  for (int digit = 0; digit < kDigitCount; ++digit) {
    CompileDigit(shared.firstList + static_cast<GLuint>(digit), digit);
  }
  glBindTexture(GL_TEXTURE_2D, 0);
}

// The decimal text of value as "%d" writes it; 12 bytes hold any 32-bit value.
struct DecimalText {
  explicit DecimalText(int32_t value) {
    length = std::snprintf(text, sizeof text, "%d", static_cast<int>(value));
  }
  char text[12];
  int length;
};

}  // namespace

DigitFont::DigitFont() {
  if (DigitFontFirstList() == 0) BuildSharedDigits(Shared());
}

void DigitFont::DrawNumber(int32_t value) const {
  const SharedDigits& shared = Shared();
  const DecimalText decimal(value);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glBindTexture(GL_TEXTURE_2D, shared.texture.textureId());
  // Character codes '0' to '9' (48 to 57) select the ten digit lists.
  glListBase(DigitFontFirstList() - '0');
  glCallLists(decimal.length, GL_UNSIGNED_BYTE, decimal.text);
  glBindTexture(GL_TEXTURE_2D, 0);
  glDisable(GL_BLEND);
}

int32_t DigitFont::NumberWidth(int32_t value) {
  return kAdvance * DecimalText(value).length;
}

int32_t DigitFont::Figure(float score) {
  // 2^31 is exact in a float; every float below it in size converts without overflow.
  constexpr float kLimit = 2147483648.0f;
  if (std::isnan(score)) return 0;
  if (score >= kLimit) return std::numeric_limits<int32_t>::max();
  if (score <= -kLimit) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(score);
}

void ResetDigitFont() {
  if (DigitFontFirstList() != 0) glDeleteLists(DigitFontFirstList(), kDigitCount);
  Shared() = SharedDigits{};
}

uint32_t DigitFontFirstList() { return Shared().firstList; }
