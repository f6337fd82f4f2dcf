// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#include "pictures/Fonts.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace datagen {

namespace {

// Sets UTF-8 text into antialiased coverage masks with FreeType. Open loads the faces once;
// rendering and measuring then both fetch a face through Sized and step through the text with
// WalkGlyphs, so they share the same kerning and advances. Render collects one bitmap per glyph
// and Composed merges them into a single mask. Size, transform and current glyph live in the
// shared FT_Face and change even under const methods, so calls on one Fonts object must not
// overlap.
constexpr const char* kFontFolder = "/usr/share/fonts/truetype/dejavu/";
// In the order of Typeface.
constexpr const char* kFaceFiles[] = {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf",
                                      "DejaVuSansCondensed-Bold.ttf"};
// Must match both the file list and the enumerators of Typeface, because Sized indexes the faces
// by enum value.
constexpr int kFaceCount = 3;

// The code points of a UTF-8 text; a broken sequence yields U+FFFD and moves on one byte.
std::vector<uint32_t> CodePoints(const std::string& text) {
  std::vector<uint32_t> points;
  size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    // The top bits of the lead byte give the length: 0xC3 >> 5 is 6, so two bytes. A stray
    // continuation byte (0x80 to 0xBF) matches no pattern and gets 0.
    const int length = lead < 0x80         ? 1
                       : (lead >> 5) == 6  ? 2
                       : (lead >> 4) == 14 ? 3
                       : (lead >> 3) == 30 ? 4
                                           : 0;
    // The length test also keeps the loop below inside the string: a text ending in E2 82 lacks
    // its third byte and yields two U+FFFD, one per byte.
    if (length == 0 || i + static_cast<size_t>(length) > text.size()) {
      points.push_back(0xFFFD);
      ++i;
      continue;
    }
    // The shift leaves just the payload bits of the lead byte, five for a length of 2. For C3 A9
    // that is 3, and the next byte's six bits make it (3 << 6) | 0x29 = 0xE9.
    uint32_t point = length == 1 ? lead : lead & (0x7F >> length);
    for (int k = 1; k < length; ++k) {
      point = (point << 6) | (static_cast<unsigned char>(text[i + static_cast<size_t>(k)]) & 0x3F);
    }
    points.push_back(point);
    i += static_cast<size_t>(length);
  }
  return points;
}

// One rasterised glyph: its top-left corner in canvas pixels and width * height coverage values
// from 0 to 1, row by row without padding.
struct PlacedGlyph {
  int left;
  int top;
  int width;
  int height;
  std::vector<float> coverage;
};

// The glyphs joined into one mask just covering them; an empty mask at (x, row) when none has
// any pixels.
Mask Composed(const std::vector<PlacedGlyph>& glyphs, int x, int row) {
  // The bounds start inside out, so the first glyph with pixels sets all four; if there is none,
  // left stays greater than right.
  int left = 1 << 30, top = 1 << 30, right = -(1 << 30), bottom = -(1 << 30);
  for (const PlacedGlyph& g : glyphs) {
    if (g.width == 0 || g.height == 0) continue;
    left = std::min(left, g.left);
    top = std::min(top, g.top);
    right = std::max(right, g.left + g.width);
    bottom = std::max(bottom, g.top + g.height);
  }
  if (left > right) return Mask(x, row, 0, 0);
  Mask mask(left, top, right - left, bottom - top);
  for (const PlacedGlyph& g : glyphs) {
    for (int gy = 0; gy < g.height; ++gy) {
      for (int gx = 0; gx < g.width; ++gx) {
        const float c = g.coverage[static_cast<size_t>(gy) * g.width + gx];
        // Subtracting the mask's corner turns canvas positions into local ones. Two coverages of
        // 0.5 join to 0.75, and the result stays within 1.
        float& target = mask.Local(g.left - left + gx, g.top - top + gy);
        // Overlapping glyphs join like two shapes: neither one's edge shows through.
        target = target + c - target * c;
      }
    }
  }
  return mask;
}

// Walks the text's glyphs from pen x, kerning between them: load(index, pen) loads the glyph
// at the pen position and returns false when it cannot. Returns the pen after the text.
template <typename Load>
float WalkGlyphs(FT_Face face, const std::string& text, float pen, Load load) {
  const bool kerning = FT_HAS_KERNING(face);
  FT_UInt previous = 0;
  for (uint32_t point : CodePoints(text)) {
    const FT_UInt index = FT_Get_Char_Index(face, point);
    // Index 0 is the missing glyph and also marks the start of the text, so neither takes part in
    // kerning.
    if (kerning && previous != 0 && index != 0) {
      FT_Vector delta;
      // Unfitted kerning comes in 64ths of a pixel without rounding to the grid: -96 moves the pen
      // back by 1.5 pixels.
      FT_Get_Kerning(face, previous, index, FT_KERNING_UNFITTED, &delta);
      pen += static_cast<float>(delta.x) / 64.0f;
    }
    // The advance is read from the face's glyph slot, so load must leave its glyph there. A glyph
    // that fails to load takes no room.
    if (load(index, pen)) pen += static_cast<float>(face->glyph->advance.x) / 64.0f;
    previous = index;
  }
  return pen;
}

}  // namespace

struct Fonts::Library {
  FT_Library library = nullptr;
  FT_Face faces[kFaceCount] = {};

  ~Library() {
    // Faces belong to the library and must go first. Null entries are those Open never reached or
    // could not open.
    for (FT_Face face : faces) {
      if (face != nullptr) FT_Done_Face(face);
    }
    if (library != nullptr) FT_Done_FreeType(library);
  }

  // Sets the size on every call, since the face may still carry another style's. At 72 dpi a point
  // is a pixel, so size 16 becomes 1024 in 26.6 units; verticalScale changes the height alone. The
  // face remains owned by this struct.
  FT_Face Sized(const TextSpec& style) const {
    FT_Face face = faces[static_cast<int>(style.face)];
    FT_Set_Char_Size(face, static_cast<FT_F26Dot6>(std::lround(style.size * 64)),
                     static_cast<FT_F26Dot6>(std::lround(style.size * style.verticalScale * 64)), 72,
                     72);
    return face;
  }
};

std::unique_ptr<Fonts> Fonts::Open() {
  auto library = std::make_unique<Library>();
  if (FT_Init_FreeType(&library->library) != 0) return nullptr;
  for (int i = 0; i < kFaceCount; ++i) {
    const std::string path = std::string(kFontFolder) + kFaceFiles[i];
    if (FT_New_Face(library->library, path.c_str(), 0, &library->faces[i]) != 0) {
      // Returning destroys the library, whose destructor releases the faces opened so far; the
      // null makes it skip this one.
      library->faces[i] = nullptr;
      std::fprintf(stderr, "guppex-datagen: cannot open the font %s\n", path.c_str());
      return nullptr;
    }
  }
  return std::unique_ptr<Fonts>(new Fonts(std::move(library)));
}

Fonts::Fonts(std::unique_ptr<Library> library) : library_(std::move(library)) {}

// Defined here because unique_ptr needs the complete Library type to delete it.
Fonts::~Fonts() = default;

Mask Fonts::Render(const TextSpec& style, const std::string& text, float x, float baseline) const {
  FT_Face face = library_->Sized(style);
  // FreeType places bitmaps on whole pixels, so the fraction goes into the outline's shift
  // instead: baseline 20.25 gives row 20 and a shift of -16/64.
  const int row = static_cast<int>(std::floor(baseline));
  // FreeType's y grows upwards: a baseline below the pixel row moves the glyph down.
  const auto shiftY = static_cast<FT_Pos>(-std::lround((baseline - static_cast<float>(row)) * 64));
  std::vector<PlacedGlyph> glyphs;
  WalkGlyphs(face, text, x, [&](FT_UInt index, float pen) {
    // The same split across: pen 10.75 gives column 10 and a shift of 48/64. Floor keeps the
    // fraction positive left of 0 too.
    const int column = static_cast<int>(std::floor(pen));
    FT_Vector shift{static_cast<FT_Pos>(std::lround((pen - static_cast<float>(column)) * 64)),
                    shiftY};
    // Has to precede the load, which applies the transform before rasterising.
    FT_Set_Transform(face, nullptr, &shift);
    if (FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_NO_HINTING) != 0) return false;
    const FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    // bitmap_top counts upwards from the baseline to the bitmap's top row, hence the subtraction.
    PlacedGlyph glyph{column + slot->bitmap_left,
                      row - slot->bitmap_top,
                      static_cast<int>(bitmap.width),
                      static_cast<int>(bitmap.rows),
                      {}};
    glyph.coverage.resize(static_cast<size_t>(glyph.width) * glyph.height);
    for (int gy = 0; gy < glyph.height; ++gy) {
      for (int gx = 0; gx < glyph.width; ++gx) {
        // Source rows are pitch bytes apart, which can be more than the width.
        glyph.coverage[static_cast<size_t>(gy) * glyph.width + gx] =
            static_cast<float>(bitmap.buffer[gy * bitmap.pitch + gx]) / 255.0f;
      }
    }
    glyphs.push_back(std::move(glyph));
    return true;
  });
  // The transform stays on the shared face, so it is cleared before anyone else loads a glyph.
  FT_Set_Transform(face, nullptr, nullptr);
  return Composed(glyphs, static_cast<int>(x), row);
}

float Fonts::Measure(const TextSpec& style, const std::string& text) const {
  FT_Face face = library_->Sized(style);
  // Without FT_LOAD_RENDER nothing is rasterised; the advance alone is needed.
  return WalkGlyphs(face, text, 0, [&](FT_UInt index, float) {
    return FT_Load_Glyph(face, index, FT_LOAD_NO_HINTING) == 0;
  });
}

float Fonts::CapHeight(const TextSpec& style) const {
  FT_Face face = library_->Sized(style);
  if (FT_Load_Char(face, 'H', FT_LOAD_NO_HINTING) != 0) return style.size * 0.73f;
  // H stands on the baseline, so the distance from there to its top is the capital height, with
  // the vertical scale already in it.
  return static_cast<float>(face->glyph->metrics.horiBearingY) / 64.0f;
}

}  // namespace datagen
