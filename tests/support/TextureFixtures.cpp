// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#include "support/TextureFixtures.h"

#include "PictureWriter.h"

#include <epoxy/gl.h>

namespace testsupport {
namespace {

// Names handed out again after a delete may sit below live ones, so the count looks well past
// the next name.
constexpr unsigned kNameMargin = 1024;

}  // namespace

writers::RgbaImage PatternImage(int width, int height) {
  writers::RgbaImage image;
  image.width = width;
  image.height = height;
  image.pixels.resize(size_t(width) * height * 4);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      uint8_t* pixel = &image.pixels[(size_t(y) * width + x) * 4];
      pixel[0] = uint8_t(x * 37 + y * 11);
      pixel[1] = uint8_t(y * 53 + x * 7);
      pixel[2] = uint8_t((x ^ y) * 29);
      pixel[3] = uint8_t(255 - (x + y) * 5);
    }
  }
  return image;
}

bool WritePicture(const std::string& path, int width, int height, int bytesPerPixel) {
  std::vector<uint8_t> pixels(size_t(width) * height * bytesPerPixel);
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = uint8_t(i * 41 + 3);
  return writers::WritePicture(path, width, height, bytesPerPixel, pixels);
}

int LiveTextureCount() {
  GLuint next = 0;
  glGenTextures(1, &next);
  glDeleteTextures(1, &next);
  int live = 0;
  for (GLuint name = 1; name <= next + kNameMargin; ++name) live += glIsTexture(name) ? 1 : 0;
  return live;
}

}  // namespace testsupport
