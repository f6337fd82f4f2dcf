// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
// guppex-skin on bytes in memory: an accepted picture makes a DDS file the game lays out whole,
// with sides that are powers of two and the whole mip chain; a refusal says why. The first byte
// chooses the kind, --resize and --from-height.
#include "FuzzSupport.h"

#include "SkinMaker.h"
#include "assets/DdsFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  skin::SkinOptions options;
  options.kind = static_cast<skin::SkinKind>(data[0] % 3);
  options.resize = (data[0] & 0x10) != 0;
  options.fromHeight = (data[0] & 0x20) != 0;
  skin::SkinResult result;
  std::string why;
  if (!skin::MakeSkin(data + 1, size - 1, options, &result, &why)) {
    REQUIRE(!why.empty(), "a refusal without a reason");
    REQUIRE(result.dds.empty(), "a refused picture left a file");
    return 0;
  }
  REQUIRE(!options.fromHeight || options.kind == skin::SkinKind::Normal,
          "a height made something other than a normal map");
  auto powerOfTwo = [](int side) { return side > 0 && side <= skin::kMaxSide && !(side & (side - 1)); };
  REQUIRE(powerOfTwo(result.width) && powerOfTwo(result.height), "a side not a power of two");
  DdsHeader header;
  std::string reason;
  REQUIRE(ReadDdsHeader(result.dds.data(), result.dds.size(), &header, &reason) == DdsRefusal::None,
          "the game refuses the header: " + reason);
  DdsLayout layout;
  REQUIRE(LayOutDdsLevels(header, result.dds.size() - kDdsHeaderBytes, skin::kMaxSide, &layout,
                          &reason) == DdsRefusal::None,
          "the game refuses the levels: " + reason);
  // A 1 x 1 picture is its whole chain: the one level.
  REQUIRE(static_cast<int>(layout.levels.size()) == result.levels &&
              (!layout.driverMipmaps || result.levels == 1),
          "not the whole mip chain");
  const DdsLevel& last = layout.levels.back();
  REQUIRE(last.width == 1 && last.height == 1, "the chain stops before 1 x 1");
  REQUIRE(last.offset + last.size + kDdsHeaderBytes == result.dds.size(), "bytes after the chain");
  return 0;
}
