// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#pragma once
// DDS encoder for DXT1, DXT3 and DXT5 through libsquish.

#include <cstdint>
#include <vector>

namespace writers {

// 8-bit RGBA pixels, row 0 first as the rows are stored in the file.
struct RgbaImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;  // width * height * 4
};

enum class DdsFormat { Dxt1, Dxt3, Dxt5 };

// Halves the image (box filter, odd sides rounded down, never below 1) until 1 x 1; the first
// entry is the image itself.
std::vector<RgbaImage> BuildMipChain(const RgbaImage& top);

// A complete DDS file holding the given levels, largest first; the header's mipmap count is
// the number of levels (or mipCountField when it is not negative, for files that lie).
std::vector<uint8_t> EncodeDds(const std::vector<RgbaImage>& levels, DdsFormat format,
                               int mipCountField = -1);

// A DDS file with the full mip chain of the image.
std::vector<uint8_t> EncodeDdsWithMips(const RgbaImage& top, DdsFormat format);

}  // namespace writers
