// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#pragma once
// How the game reads a DDS file: the magic "DDS ", a 124-byte little-endian header of which it
// uses the height, width, mipmap count and FourCC, then S3TC blocks, largest level first, with
// no gaps. Kept apart from the upload so that tools can say why a file is refused.

#include <epoxy/gl.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Bytes before the image data: the magic and the header.
constexpr size_t kDdsHeaderBytes = 128;

// Why a DDS file is refused; None when it is accepted.
enum class DdsRefusal {
  None,
  Truncated,          // shorter than its header, or than the levels its header promises
  NotDds,             // the magic is not "DDS "
  UnsupportedFormat,  // the FourCC is not DXT1, DXT3 or DXT5
  EmptySide,          // width or height 0
  TooLarge,           // a side beyond what the driver takes
};

// The header fields the game uses.
struct DdsHeader {
  uint32_t width = 0;       // of the top level, in pixels
  uint32_t height = 0;
  uint32_t mipCount = 0;    // levels the file says it stores; 0 and 1 both mean one
  GLenum format = 0;        // the S3TC internal format the FourCC selects
  uint32_t blockBytes = 0;  // bytes per 4 x 4 block: 8 for DXT1, 16 for DXT3 and DXT5
};

// One level to upload and where its blocks sit in the data that follows the header.
struct DdsLevel {
  GLsizei width = 0;
  GLsizei height = 0;
  size_t offset = 0;
  GLsizei size = 0;  // bytes
};

// The levels of an accepted file, largest first.
struct DdsLayout {
  std::vector<DdsLevel> levels;
  bool driverMipmaps = false;  // the file holds its top level only; the driver builds the rest
};

// Reads the magic and the used fields from the first `size` bytes of a file. On a refusal, why
// (when given) holds one line naming the fault with its figures.
DdsRefusal ReadDdsHeader(const uint8_t* bytes, size_t size, DdsHeader* header,
                         std::string* why = nullptr);

// Lays the header's levels out over dataBytes bytes of image data; sides above maxSide are
// refused. Levels the file stores past the 1 x 1 level are not laid out. On a refusal, why
// (when given) holds one line naming the fault with its figures ("truncated mip chain: level 8
// of the 9 the header promises (1 x 1, 8 bytes at offset 43696) is cut off; ...").
DdsRefusal LayOutDdsLevels(const DdsHeader& header, size_t dataBytes, GLint maxSide,
                           DdsLayout* layout, std::string* why = nullptr);

// A DDS file as the texture loader reads it, before anything goes to OpenGL.
struct DdsReading {
  std::string bytes;  // the whole file: the header, then the image data the levels lie in
  DdsHeader header;
  DdsLayout layout;
  // Why the loader refuses the file, in its own words ("file not found", "DDS refused: the size
  // is 0 x 256"); empty when it takes the file.
  std::string refusal;
};

// Reads the file at path whole and checks its header and levels as the loader does, sides above
// maxSide refused.
DdsReading ReadDdsFile(const std::string& path, GLint maxSide);
