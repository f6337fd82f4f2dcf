// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#include "assets/DdsFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>

#include "assets/FileBytes.h"
#include "platform/FileSystem.h"

namespace {

// Reads a DXT-compressed DDS file and works out where each mipmap level lies in it. ReadDdsFile
// loads the bytes, ReadDdsHeader takes format and size from the header, and LayOutDdsLevels then
// checks those sizes against the driver's limit and the bytes present. The first refusal ends the
// work, and its reason travels back as text in the reading.
constexpr size_t kOffsetHeight = 12;
constexpr size_t kOffsetWidth = 16;
constexpr size_t kOffsetMipCount = 28;
constexpr size_t kOffsetFourCc = 84;

// Puts the word together from its lowest byte up, so the result does not depend on the machine's
// byte order: 00 01 00 00 reads as 256.
uint32_t ReadWord(const uint8_t* bytes, size_t offset) {
  return uint32_t(bytes[offset]) | uint32_t(bytes[offset + 1]) << 8 |
         uint32_t(bytes[offset + 2]) << 16 | uint32_t(bytes[offset + 3]) << 24;
}

bool HasFourCc(const uint8_t* bytes, size_t offset, const char* code) {
  // All four bytes are compared, zeros included; the test for an empty FourCC relies on this, as a
  // string comparison would stop at the first zero.
  return std::memcmp(bytes + offset, code, 4) == 0;
}

// Levels down to 1 x 1: one more than the number of times the longer side halves.
uint32_t FullChainLength(uint32_t width, uint32_t height) {
  // For 256 x 64 the side 256 halves eight times to reach 1, which gives 9 levels.
  uint32_t side = std::max(width, height);
  uint32_t length = 1;
  while (side > 1) {
    side /= 2;
    ++length;
  }
  return length;
}

std::string Size(uint64_t width, uint64_t height) {
  return std::to_string(width) + " x " + std::to_string(height);
}

// Returns refusal, with why (when given) holding reason.
DdsRefusal Refuse(DdsRefusal refusal, std::string* why, const std::string& reason) {
  if (why) *why = reason;
  return refusal;
}

// Sides round up to whole blocks of 4 x 4 texels: a 5 x 5 level takes 2 x 2 blocks, 32 bytes at 8
// bytes a block, and a 1 x 1 level still takes one full block.
uint64_t LevelBytes(uint64_t width, uint64_t height, uint32_t blockBytes) {
  return ((height + 3) / 4) * ((width + 3) / 4) * blockBytes;
}

}  // namespace

DdsRefusal ReadDdsHeader(const uint8_t* bytes, size_t size, DdsHeader* header, std::string* why) {
  // The length must be checked before anything is read, as the FourCC alone reaches up to byte 87.
  if (size < kDdsHeaderBytes) {
    return Refuse(DdsRefusal::Truncated, why,
                  "truncated header: " + std::to_string(size) + " of " +
                      std::to_string(kDdsHeaderBytes) + " bytes");
  }
  if (!HasFourCc(bytes, 0, "DDS ")) {
    return Refuse(DdsRefusal::NotDds, why,
                  "the file starts with \"" + PrintableText(bytes, size, 4) + "\", not \"DDS \"");
  }
  if (HasFourCc(bytes, kOffsetFourCc, "DXT1")) {
    header->format = GL_COMPRESSED_RGB_S3TC_DXT1_EXT;
    header->blockBytes = 8;
  } else if (HasFourCc(bytes, kOffsetFourCc, "DXT3")) {
    header->format = GL_COMPRESSED_RGBA_S3TC_DXT3_EXT;
    header->blockBytes = 16;
  } else if (HasFourCc(bytes, kOffsetFourCc, "DXT5")) {
    header->format = GL_COMPRESSED_RGBA_S3TC_DXT5_EXT;
    header->blockBytes = 16;
  } else if (HasFourCc(bytes, kOffsetFourCc, "\0\0\0\0")) {
    return Refuse(DdsRefusal::UnsupportedFormat, why,
                  "no FourCC (an uncompressed file); the game takes DXT1, DXT3 or DXT5");
  } else {
    return Refuse(DdsRefusal::UnsupportedFormat, why,
                  "format \"" + PrintableText(bytes + kOffsetFourCc, 4, 4) +
                      "\"; the game takes DXT1, DXT3 or DXT5");
  }
  header->height = ReadWord(bytes, kOffsetHeight);
  header->width = ReadWord(bytes, kOffsetWidth);
  header->mipCount = ReadWord(bytes, kOffsetMipCount);
  return DdsRefusal::None;
}

DdsRefusal LayOutDdsLevels(const DdsHeader& header, size_t dataBytes, GLint maxSide,
                           DdsLayout* layout, std::string* why) {
  if (header.width == 0 || header.height == 0) {
    return Refuse(DdsRefusal::EmptySide, why, "the size is " + Size(header.width, header.height));
  }
  // A maxSide of 0 or less is refused first, because a negative one cast to unsigned would become
  // a huge limit.
  if (maxSide <= 0 || header.width > uint32_t(maxSide) || header.height > uint32_t(maxSide)) {
    return Refuse(DdsRefusal::TooLarge, why,
                  Size(header.width, header.height) + " is beyond the driver's largest texture (" +
                      std::to_string(maxSide) + ")");
  }
  // Counts of 0 and 1 both mean that the file holds just the full-size level.
  layout->driverMipmaps = header.mipCount < 2;
  const uint32_t promised = layout->driverMipmaps ? 1 : header.mipCount;
  // A 256 x 64 file promising 12 levels must hold the data of all 12, but only the first 9 are
  // listed for upload.
  const uint32_t uploaded = std::min(promised, FullChainLength(header.width, header.height));
  layout->levels.clear();
  // Sides are at most 2^31 - 1 here, so a level's size and the running offset fit in 64 bits;
  // the walk ends as soon as the data runs out, however many levels the header promises.
  uint64_t width = header.width, height = header.height, offset = 0;
  for (uint32_t level = 0; level < promised; ++level) {
    const uint64_t size = LevelBytes(width, height, header.blockBytes);
    // Each earlier level passed this test, so offset never exceeds dataBytes and the subtraction
    // cannot wrap. A refusal here leaves the levels found so far in layout, so the return value
    // decides whether they count.
    if (size > dataBytes - offset) {
      return Refuse(DdsRefusal::Truncated, why,
                    std::string(level == 0 ? "truncated image data" : "truncated mip chain") +
                        ": level " + std::to_string(level) + " of the " +
                        std::to_string(promised) + " the header promises (" +
                        Size(width, height) + ", " + std::to_string(size) +
                        " bytes at offset " + std::to_string(offset) +
                        ") is cut off; the file holds " + std::to_string(dataBytes) +
                        " bytes of image data");
    }
    // The size is stored as a GLsizei, which cannot hold more than this.
    if (size > uint64_t(INT32_MAX)) {
      return Refuse(DdsRefusal::TooLarge, why,
                    "level " + std::to_string(level) + " (" + Size(width, height) + ") is " +
                        std::to_string(size) + " bytes; the driver takes at most " +
                        std::to_string(INT32_MAX) + " bytes a level");
    }
    if (level < uploaded) {
      layout->levels.push_back(
          {GLsizei(width), GLsizei(height), size_t(offset), GLsizei(size)});
    }
    offset += size;
    // A side stops at 1 while the other goes on halving: 8 x 2, 4 x 1, 2 x 1, 1 x 1.
    width = std::max<uint64_t>(1, width / 2);
    height = std::max<uint64_t>(1, height / 2);
  }
  return DdsRefusal::None;
}

DdsReading ReadDdsFile(const std::string& path, GLint maxSide) {
  DdsReading reading;
  platform::WholeFile file = platform::ReadWholeFile(path, platform::kSkinFileLimit);
  if (file.result != platform::FileRead::Done) {
    const bool missing = file.result == platform::FileRead::NotOpened && file.error == ENOENT;
    reading.refusal = missing ? "file not found" : "the file cannot be read: " + file.reason;
    return reading;
  }
  reading.bytes = std::move(file.bytes);
  // The pointer is taken after the move, from the buffer that reading now owns.
  const auto* bytes = reinterpret_cast<const uint8_t*>(reading.bytes.data());
  const size_t size = reading.bytes.size();
  std::string why;
  DdsRefusal refusal = ReadDdsHeader(bytes, size, &reading.header, &why);
  // The header was accepted, so size is at least kDdsHeaderBytes and the subtraction cannot wrap.
  // Level offsets therefore count from the end of the header, not from the start of the file.
  if (refusal == DdsRefusal::None)
    refusal = LayOutDdsLevels(reading.header, size - kDdsHeaderBytes, maxSide, &reading.layout, &why);
  if (refusal != DdsRefusal::None) reading.refusal = "DDS refused: " + why;
  return reading;
}
