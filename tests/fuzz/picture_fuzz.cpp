// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
// The picture decoder on whole files: PNG through libpng, TIFF through libtiff, every other
// format refused by its first bytes.
#include "FuzzSupport.h"

#include "assets/IconPicture.h"
#include "assets/PictureFile.h"

#include <cstring>

// Decodes the input once, then checks the result against the input's first bytes and its own
// sizes. A refusal must give a reason and leave the picture empty, and ends the run. An accepted
// picture goes on to the icon conversion, which must succeed for every channel layout except a
// palette.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  DecodedPicture picture;
  std::string why;
  if (!DecodePicture(data, size, &picture, &why)) {
    REQUIRE(!why.empty(), "a refusal without a reason");
    REQUIRE(picture.pixels.empty() && picture.width == 0 && picture.height == 0,
            "a refused picture left pixels behind");
    return 0;
  }
  const bool png = size >= 8 && std::memcmp(data, "\x89PNG", 4) == 0;
  REQUIRE(std::strcmp(picture.format, png ? "PNG" : "TIFF") == 0,
          std::string("decoded as ") + picture.format);
  REQUIRE(picture.width > 0 && picture.height > 0, "an accepted picture has an empty side");
  const int bpp = picture.bytesPerPixel;
  // Four channels of 2 bytes make the largest pixel, 8 bytes; a pixel must hold whole channels, so
  // 6 bytes fit 2-byte channels but 3 do not.
  REQUIRE(bpp >= 1 && bpp <= 8 && bpp % picture.bytesPerChannel == 0,
          std::to_string(bpp) + " bytes per pixel");
  // Widened before multiplying: 40000 x 40000 x 4 is 6.4 billion, more than 32 bits hold.
  const uint64_t bytes = uint64_t(picture.width) * uint64_t(picture.height) * uint64_t(bpp);
  REQUIRE(bytes <= kMaxPictureBytes, "an accepted picture is beyond the limit");
  REQUIRE(picture.pixels.size() == bytes, "the pixels do not fill width x height x bytes");
  IconPicture icon;
  const bool iconMade = IconFromPicture(picture, icon);
  REQUIRE(iconMade == (picture.channels != PictureChannels::Palette),
          "an icon refused for a picture that is not a palette, or made of one");
  if (iconMade)
    REQUIRE(icon.rgba.size() == uint64_t(icon.width) * uint64_t(icon.height) * 4,
            "an icon's pixels do not fill it");
  return 0;
}
