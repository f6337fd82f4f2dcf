// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#include "DdsWriter.h"

#include <squish.h>

#include <algorithm>
#include <cstddef>

namespace writers {
namespace {

// The DirectDraw Surface header: 4 magic bytes, then 124 bytes of little-endian 32-bit words.
constexpr size_t kHeaderBytes = 128;
constexpr uint32_t kHeaderSize = 124;
constexpr uint32_t kPixelFormatSize = 32;

constexpr uint32_t kFlagCaps = 0x1;
constexpr uint32_t kFlagHeight = 0x2;
constexpr uint32_t kFlagWidth = 0x4;
constexpr uint32_t kFlagPixelFormat = 0x1000;
constexpr uint32_t kFlagMipmapCount = 0x20000;
constexpr uint32_t kFlagLinearSize = 0x80000;

constexpr uint32_t kPixelFormatFourCc = 0x4;

constexpr uint32_t kCapsComplex = 0x8;
constexpr uint32_t kCapsTexture = 0x1000;
constexpr uint32_t kCapsMipmap = 0x400000;

// Byte offsets of the header words that the writer fills; every other word stays 0.
constexpr size_t kOffsetSize = 4;
constexpr size_t kOffsetFlags = 8;
constexpr size_t kOffsetHeight = 12;
constexpr size_t kOffsetWidth = 16;
constexpr size_t kOffsetLinearSize = 20;
constexpr size_t kOffsetMipmapCount = 28;
constexpr size_t kOffsetPixelFormatSize = 76;
constexpr size_t kOffsetPixelFormatFlags = 80;
constexpr size_t kOffsetFourCc = 84;
constexpr size_t kOffsetCaps = 108;

// Range fit encodes a 256 x 256 level in about 0.6 ms against 10 ms for cluster fit and
// 15 ms for iterative cluster fit; the generator encodes every skin on every build, and on smooth
// procedural artwork the loss in quality does not show.
constexpr int kQualityFlags = squish::kColourRangeFit;

// Shifts the bytes out lowest first, so the word is little-endian on every host. The vector is not
// grown here: offset + 4 must lie within it.
void PutWord(std::vector<uint8_t>& bytes, size_t offset, uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[offset + i] = static_cast<uint8_t>(value >> (8 * i));
}

int SquishFormat(DdsFormat format) {
  switch (format) {
    case DdsFormat::Dxt1: return squish::kDxt1;
    case DdsFormat::Dxt3: return squish::kDxt3;
    case DdsFormat::Dxt5: return squish::kDxt5;
  }
  // Reached only by a value outside the enum. FourCc falls back to DXT1 as well, so the header and
  // the encoded blocks still name the same format.
  return squish::kDxt1;
}

const char* FourCc(DdsFormat format) {
  switch (format) {
    case DdsFormat::Dxt1: return "DXT1";
    case DdsFormat::Dxt3: return "DXT3";
    case DdsFormat::Dxt5: return "DXT5";
  }
  return "DXT1";
}

// Blocks cover 4 x 4 pixels and a partly filled one counts whole, at 8 bytes in DXT1 and 16 in
// DXT3 and DXT5. A 6 x 6 level needs 2 x 2 blocks, 32 bytes in DXT1, and a 1 x 1 level still needs
// one.
size_t CompressedSize(const RgbaImage& image, DdsFormat format) {
  return static_cast<size_t>(
      squish::GetStorageRequirements(image.width, image.height, SquishFormat(format)));
}

std::vector<uint8_t> Header(const std::vector<RgbaImage>& levels, DdsFormat format,
                            uint32_t mipCount) {
  std::vector<uint8_t> header(kHeaderBytes, 0);
  std::copy_n("DDS ", 4, header.begin());
  // The mipmap flags follow the levels really held, not mipCount: one level with a mipCount of 5
  // writes 5 in the count word but leaves these flags clear.
  const bool hasMips = levels.size() > 1;
  uint32_t flags = kFlagCaps | kFlagHeight | kFlagWidth | kFlagPixelFormat | kFlagLinearSize;
  if (hasMips) flags |= kFlagMipmapCount;
  uint32_t caps = kCapsTexture;
  if (hasMips) caps |= kCapsComplex | kCapsMipmap;
  // The sizes come from the first level, so the largest must lead the list. An empty list gives
  // zeros, as front() must not be called on it.
  const uint32_t width = levels.empty() ? 0 : static_cast<uint32_t>(levels.front().width);
  const uint32_t height = levels.empty() ? 0 : static_cast<uint32_t>(levels.front().height);
  const size_t topSize = levels.empty() ? 0 : CompressedSize(levels.front(), format);
  PutWord(header, kOffsetSize, kHeaderSize);
  PutWord(header, kOffsetFlags, flags);
  PutWord(header, kOffsetHeight, height);
  PutWord(header, kOffsetWidth, width);
  PutWord(header, kOffsetLinearSize, static_cast<uint32_t>(topSize));
  PutWord(header, kOffsetMipmapCount, mipCount);
  PutWord(header, kOffsetPixelFormatSize, kPixelFormatSize);
  PutWord(header, kOffsetPixelFormatFlags, kPixelFormatFourCc);
  std::copy_n(FourCc(format), 4, header.begin() + kOffsetFourCc);
  PutWord(header, kOffsetCaps, caps);
  return header;
}

// The mean of the source pixels that fold into destination pixel (x, y); a side of 1 folds
// only the one row or column there is.
void BoxFilterPixel(const RgbaImage& source, int x, int y, uint8_t* out) {
  // The clamp acts only on a side of 1, where index 0 is then taken twice and the sum still has
  // four terms. A width of 7 halves to 3 and reads columns 0 to 5, so the last column is dropped.
  const int x1 = std::min(2 * x + 1, source.width - 1);
  const int y1 = std::min(2 * y + 1, source.height - 1);
  const int xs[2] = {2 * x, x1};
  const int ys[2] = {2 * y, y1};
  for (int c = 0; c < 4; ++c) {
    int sum = 0;
    for (int sy : ys) {
      for (int sx : xs) sum += source.pixels[(static_cast<size_t>(sy) * source.width + sx) * 4 + c];
    }
    // Adding 2 rounds to nearest: 10, 11, 11 and 11 sum to 43 and give 11, not 10. The largest
    // sum, 1020, gives 255, so the byte cannot overflow.
    out[c] = static_cast<uint8_t>((sum + 2) / 4);
  }
}

RgbaImage HalveImage(const RgbaImage& source) {
  RgbaImage half;
  // A side that has reached 1 stays there while the other goes on: 8 x 2 becomes 4 x 1, 2 x 1,
  // then 1 x 1.
  half.width = std::max(1, source.width / 2);
  half.height = std::max(1, source.height / 2);
  half.pixels.resize(static_cast<size_t>(half.width) * half.height * 4);
  for (int y = 0; y < half.height; ++y) {
    for (int x = 0; x < half.width; ++x) {
      BoxFilterPixel(source, x, y, &half.pixels[(static_cast<size_t>(y) * half.width + x) * 4]);
    }
  }
  return half;
}

}  // namespace

// Each level is made from the one before it, not from the top. A 256 x 64 image gives 9 levels,
// the longer side deciding the count. Both sides must be at least 1, since HalveImage reads source
// pixels for every level it makes.
std::vector<RgbaImage> BuildMipChain(const RgbaImage& top) {
  std::vector<RgbaImage> chain{top};
  while (chain.back().width > 1 || chain.back().height > 1) {
    chain.push_back(HalveImage(chain.back()));
  }
  return chain;
}

std::vector<uint8_t> EncodeDds(const std::vector<RgbaImage>& levels, DdsFormat format,
                               int mipCountField) {
  // Only a negative field means the real count; 0 is written as it stands.
  const uint32_t mipCount = mipCountField >= 0 ? static_cast<uint32_t>(mipCountField)
                                                : static_cast<uint32_t>(levels.size());
  std::vector<uint8_t> bytes = Header(levels, format, mipCount);
  for (const RgbaImage& level : levels) {
    const size_t offset = bytes.size();
    // The position is kept as an offset because resize may move the buffer; data() is asked for
    // afterwards. The level's pixels must hold width * height * 4 bytes, as the compressor gets no
    // length.
    bytes.resize(offset + CompressedSize(level, format));
    squish::CompressImage(level.pixels.data(), level.width, level.height, bytes.data() + offset,
                          SquishFormat(format) | kQualityFlags);
  }
  return bytes;
}

std::vector<uint8_t> EncodeDdsWithMips(const RgbaImage& top, DdsFormat format) {
  return EncodeDds(BuildMipChain(top), format);
}

}  // namespace writers
