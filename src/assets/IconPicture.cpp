// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#include "assets/IconPicture.h"

#include "assets/PictureFile.h"

#include <cstddef>

bool IconFromPicture(const DecodedPicture& decoded, IconPicture& picture) {
  picture = IconPicture{};
  const size_t width = size_t(decoded.width), height = size_t(decoded.height);
  if (decoded.channels == PictureChannels::Palette || width == 0 || height == 0 ||
      decoded.pixels.size() != width * height * size_t(decoded.bytesPerPixel)) {
    return false;
  }
  const int step = decoded.bytesPerChannel;
  const int channels = decoded.bytesPerPixel / step;
  // Samples of 16 bits are in this machine's byte order; the high byte is the 8-bit value.
  const int high = step == 2 ? 1 : 0;
  picture.width = decoded.width;
  picture.height = decoded.height;
  picture.rgba.resize(width * height * 4);
  for (size_t row = 0; row < height; ++row) {
    // The decoder hands some files over bottom row first; an icon is wanted as seen.
    const size_t sourceRow = decoded.bottomRowFirst ? height - 1 - row : row;
    for (size_t x = 0; x < width; ++x) {
      const uint8_t* in = &decoded.pixels[(sourceRow * width + x) * size_t(decoded.bytesPerPixel)];
      uint8_t* out = &picture.rgba[(row * width + x) * 4];
      const auto sample = [&](int channel) { return in[channel * step + high]; };
      const bool colour = channels >= 3;
      out[0] = sample(0);
      out[1] = colour ? sample(1) : sample(0);
      out[2] = colour ? sample(2) : sample(0);
      out[3] = channels == 2 ? sample(1) : channels == 4 ? sample(3) : 255;
    }
  }
  return true;
}

bool ReadIconPicture(const std::string& path, IconPicture& picture) {
  picture = IconPicture{};
  DecodedPicture decoded;
  std::string why;
  return ReadPictureFile(path, &decoded, &why) && IconFromPicture(decoded, picture);
}
