// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#pragma once
// guppex-skin's work, as a library for the tests and the fuzz target: a picture (PNG, TIFF) to
// a DDS skin with its full mip chain, through the same compressor as the generator's skins.
// Rows are kept as the picture shows them: its top row is row 0 of the file, v = 0 in a model.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "DdsWriter.h"

namespace skin {

enum class SkinKind {
  Colour,  // the skin drawn: DXT1, or DXT5 when some alpha is below 1 (with a warning)
  Detail,  // the tiling detail texture: DXT1
  Normal,  // the normal map: DXT5, x along u, y toward v = 0, height in alpha
};

struct SkinOptions {
  SkinKind kind = SkinKind::Colour;
  bool resize = false;      // scale a side that is not a power of two to the nearest one
  bool fromHeight = false;  // with Normal: the picture is a height (grey), the normals made from it
};

// The largest side taken: a 4096 x 4096 DXT5 skin with its chain is 21 MiB, within the game's
// limit for skins.
constexpr int kMaxSide = 4096;

struct SkinResult {
  std::vector<uint8_t> dds;
  writers::DdsFormat format = writers::DdsFormat::Dxt1;
  int width = 0;
  int height = 0;
  int levels = 0;
  std::vector<std::string> warnings;  // what a modder should know, each a sentence
};

// The picture's bytes decoded to 8-bit RGBA, top row first; false with the reason (the image
// library's words where it gives them).
bool DecodeSkinPicture(const uint8_t* bytes, size_t size, writers::RgbaImage* image,
                       std::string* why);

// The side as a power of two: the nearest one, at most kMaxSide.
int NearestPowerOfTwo(int side);

// The picture scaled to the size, each pixel the weighted mean of those it covers.
writers::RgbaImage Resample(const writers::RgbaImage& image, int width, int height);

// A normal map from a height picture: height is the picture's grey (the mean of red, green
// and blue), kept in alpha.
writers::RgbaImage NormalMapFromHeight(const writers::RgbaImage& heights);

// The picture's bytes to a DDS file; false with the reason when the picture is refused.
bool MakeSkin(const uint8_t* bytes, size_t size, const SkinOptions& options, SkinResult* result,
              std::string* why);

}  // namespace skin
