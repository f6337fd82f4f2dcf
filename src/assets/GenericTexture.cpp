// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#include "assets/GenericTexture.h"

#include "assets/TextureCache_local.h"

#include <cstdio>

namespace {

// The OpenGL format for a decoded pixel size, or 0 for one the game does not take (2 bytes:
// grey with alpha or 16-bit grey; 6: 16-bit RGB; 8: 16-bit RGBA).
GLenum FormatForBytesPerPixel(int bytesPerPixel) {
  switch (bytesPerPixel) {
    case 1: return GL_LUMINANCE;
    case 3: return GL_RGB;
    case 4: return GL_RGBA;
    default: return 0;
  }
}

// The format the texture keeps its texels in. A grey picture is kept as RGB, each texel its grey
// three times: it samples to the same colour (grey in red, green and blue, alpha 1) in every
// texture mode and program, and a software renderer samples RGB texels far faster than
// luminance ones (the caustic images, sampled on every pixel of the floor, the surface and the
// fish, cost it most of a reference frame as luminance).
GLint StoredFormat(GLenum format) { return format == GL_LUMINANCE ? GL_RGB8 : GLint(format); }

// Uploads tightly packed rows: rows of 1 or 3 bytes a pixel need not fill 4-byte units, and
// the default unpack alignment would read past the end of the picture.
void UploadPixels(GLenum format, GLsizei width, GLsizei height, const void* pixels) {
  GLint alignment = 4;
  glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, StoredFormat(format), width, height, 0, format,
               GL_UNSIGNED_BYTE, pixels);
  glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
}

}  // namespace

std::string PictureTextureRefusal(const DecodedPicture& picture, int maxTextureSide) {
  if (FormatForBytesPerPixel(picture.bytesPerPixel) == 0) {
    return std::to_string(picture.bytesPerPixel) + " bytes per pixel (" +
           PictureChannelsName(picture.channels) +
           (picture.bytesPerChannel == 2 ? ", 16 bits each" : "") +
           "); the game takes 1 (grey), 3 (RGB) or 4 (RGBA)";
  }
  if (maxTextureSide <= 0 || picture.width > maxTextureSide || picture.height > maxTextureSide) {
    return std::to_string(picture.width) + " x " + std::to_string(picture.height) +
           " is beyond the driver's largest texture (" + std::to_string(maxTextureSide) + ")";
  }
  return "";
}

bool GenericTexture::Load(const std::string& path) {
  GLint maxSide = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSide);
  std::string refusal;
  if (ReadPictureFile(path, &picture, &refusal)) refusal = PictureTextureRefusal(picture, maxSide);
  if (!refusal.empty()) {
    picture = DecodedPicture{};
    std::fprintf(stderr, "guppex: %s: picture not loaded: %s\n", path.c_str(), refusal.c_str());
    return false;
  }
  glGenTextures(1, &textureId);
  glBindTexture(GL_TEXTURE_2D, textureId);
  ApplyFilterToBoundTexture();
  glTexParameteri(GL_TEXTURE_2D, GL_GENERATE_MIPMAP, GL_TRUE);
  UploadPixels(FormatForBytesPerPixel(picture.bytesPerPixel), picture.width, picture.height,
               picture.pixels.data());
  glBindTexture(GL_TEXTURE_2D, 0);
  fileName = path;
  return true;
}
