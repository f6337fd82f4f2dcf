// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#include "assets/DdsTexture.h"

#include "assets/DdsFile.h"
#include "assets/TextureCache_local.h"

namespace {

// Checks a DDS file through ReadDdsFile and uploads its stored blocks unconverted to a new OpenGL
// texture. DdsTextureRefusal runs the same check under the same side limit, so its answer matches
// what Load does. Both ask the driver for that limit and so need a current context.
GLint MaxTextureSide() {
  GLint side = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &side);
  return side;
}

}  // namespace

std::string DdsTextureRefusal(const std::string& path) {
  return ReadDdsFile(path, MaxTextureSide()).refusal;
}

bool DdsTexture::Load(const std::string& path) {
  const DdsReading reading = ReadDdsFile(path, MaxTextureSide());
  // Returning before glGenTextures leaves textureId and fileName as they were.
  if (!reading.refusal.empty()) return false;
  const DdsHeader& header = reading.header;
  const DdsLayout& layout = reading.layout;
  // Everything after the header.
  const auto* data = reinterpret_cast<const uint8_t*>(reading.bytes.data()) + kDdsHeaderBytes;

  glGenTextures(1, &textureId);
  glBindTexture(GL_TEXTURE_2D, textureId);
  ApplyFilterToBoundTexture();
  // Set before the upload, because OpenGL builds the smaller levels at the moment level 0 is
  // specified.
  if (layout.driverMipmaps) glTexParameteri(GL_TEXTURE_2D, GL_GENERATE_MIPMAP, GL_TRUE);
  for (size_t level = 0; level < layout.levels.size(); ++level) {
    const DdsLevel& stored = layout.levels[level];
    glCompressedTexImage2D(GL_TEXTURE_2D, GLint(level), header.format, stored.width,
                           stored.height, 0, stored.size, data + stored.offset);
  }
  glBindTexture(GL_TEXTURE_2D, 0);
  fileName = path;
  return true;
}
