// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
// The DDS header reader and the level layout, on whole files and without OpenGL.
#include "FuzzSupport.h"

#include "assets/DdsFile.h"

#include <algorithm>
#include <cstring>

namespace {

// Compressed data comes in blocks of 4 x 4 texels, so a side is rounded up to whole blocks: 5
// texels take 2 blocks, and 1 or 2 texels still take 1.
uint64_t Blocks(uint64_t side) { return std::max<uint64_t>(1, (side + 3) / 4); }

// Halves the longer side, rounding down, until it reaches 1: 8 x 2 gives 8, 4, 2, 1, so 4 levels.
// The shorter side needs no count of its own, as it just stays at 1.
uint32_t FullChain(uint32_t width, uint32_t height) {
  uint32_t length = 1;
  for (uint32_t side = std::max(width, height); side > 1; side /= 2) ++length;
  return length;
}

void CheckLayout(const DdsHeader& header, const DdsLayout& layout, size_t dataBytes,
                 GLint maxSide) {
  REQUIRE(header.width >= 1 && header.height >= 1, "an accepted file has an empty side");
  REQUIRE(header.width <= uint32_t(maxSide) && header.height <= uint32_t(maxSide),
          "an accepted file is larger than the driver's largest texture");
  REQUIRE(header.blockBytes == (header.format == GL_COMPRESSED_RGB_S3TC_DXT1_EXT ? 8u : 16u),
          "block size does not match the format");
  REQUIRE(layout.driverMipmaps == (header.mipCount < 2), "driver mipmaps against the mip count");
  // A mip count beyond the full chain is cut to it: 8 x 2 with a count of 10 must give 4 levels. A
  // shorter count is kept as it is, and a count of 0 or 1 gives the top level alone.
  const size_t expected =
      layout.driverMipmaps ? 1 : std::min(header.mipCount, FullChain(header.width, header.height));
  REQUIRE(layout.levels.size() == expected,
          std::to_string(layout.levels.size()) + " levels, expected " + std::to_string(expected));
  // Recomputes each level in 64 bits from the header alone. For 8 x 2 in DXT1, level 0 is 2 x 1
  // blocks of 8 bytes at offset 0, and level 1, 4 x 2, is one block at offset 16.
  uint64_t width = header.width, height = header.height, offset = 0;
  for (const DdsLevel& level : layout.levels) {
    REQUIRE(uint64_t(level.width) == width && uint64_t(level.height) == height,
            "a level's size is not half the one before");
    REQUIRE(level.offset == offset, "the levels are not laid out one after another");
    REQUIRE(uint64_t(level.size) == Blocks(width) * Blocks(height) * header.blockBytes,
            "a level's byte count does not match its blocks");
    REQUIRE(level.offset + uint64_t(level.size) <= dataBytes, "a level runs past the data");
    offset += uint64_t(level.size);
    width = std::max<uint64_t>(1, width / 2);
    height = std::max<uint64_t>(1, height / 2);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  DdsHeader header;
  std::string why;
  const DdsRefusal read = ReadDdsHeader(data, size, &header, &why);
  // The magic is compared only once the size covers a whole header, so a short input is not read
  // past its end.
  if (size < kDdsHeaderBytes) REQUIRE(read == DdsRefusal::Truncated, "a short file is not truncated");
  else if (std::memcmp(data, "DDS ", 4) != 0) REQUIRE(read == DdsRefusal::NotDds, "wrong magic taken");
  if (read != DdsRefusal::None) {
    REQUIRE(!why.empty(), "a refusal without a reason");
    return 0;
  }
  // This cannot wrap below zero: a size under the header's has to be refused as Truncated, and
  // refusals have returned by now.
  const size_t dataBytes = size - kDdsHeaderBytes;
  // The software driver's largest side, and a small one that refuses most headers.
  for (GLint maxSide : {16384, 64}) {
    DdsLayout layout;
    // A reason left by the first limit would otherwise satisfy the check on a refusal at the
    // second.
    why.clear();
    const DdsRefusal laid = LayOutDdsLevels(header, dataBytes, maxSide, &layout, &why);
    if (laid == DdsRefusal::None) {
      CheckLayout(header, layout, dataBytes, maxSide);
    } else {
      REQUIRE(!why.empty(), "a refusal without a reason");
      // The header reader may let a zero side through, but the layout must then refuse it, and as
      // EmptySide whatever else is wrong.
      if (header.width == 0 || header.height == 0)
        REQUIRE(laid == DdsRefusal::EmptySide, "an empty side refused for another reason");
    }
  }
  return 0;
}
