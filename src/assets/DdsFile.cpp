#include "assets/DdsFile.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

constexpr size_t kOffsetHeight = 12;
constexpr size_t kOffsetWidth = 16;
constexpr size_t kOffsetMipCount = 28;
constexpr size_t kOffsetFourCc = 84;

uint32_t ReadWord(const uint8_t* bytes, size_t offset) {
  return uint32_t(bytes[offset]) | uint32_t(bytes[offset + 1]) << 8 |
         uint32_t(bytes[offset + 2]) << 16 | uint32_t(bytes[offset + 3]) << 24;
}

bool HasFourCc(const uint8_t* bytes, size_t offset, const char* code) {
  return std::memcmp(bytes + offset, code, 4) == 0;
}

// Levels down to 1 x 1: one more than the number of times the longer side halves.
uint32_t FullChainLength(uint32_t width, uint32_t height) {
  uint32_t side = std::max(width, height);
  uint32_t length = 1;
  while (side > 1) {
    side /= 2;
    ++length;
  }
  return length;
}

uint64_t LevelBytes(uint64_t width, uint64_t height, uint32_t blockBytes) {
  return ((height + 3) / 4) * ((width + 3) / 4) * blockBytes;
}

}  // namespace

const char* DdsRefusalText(DdsRefusal refusal) {
  switch (refusal) {
    case DdsRefusal::None: return "";
    case DdsRefusal::Truncated: return "the file is shorter than its header says";
    case DdsRefusal::NotDds: return "not a DDS file";
    case DdsRefusal::UnsupportedFormat: return "not DXT1, DXT3 or DXT5";
    case DdsRefusal::EmptySide: return "width or height is 0";
    case DdsRefusal::TooLarge: return "larger than the driver's largest texture";
  }
  return "";
}

DdsRefusal ReadDdsHeader(const uint8_t* bytes, size_t size, DdsHeader* header) {
  if (size < kDdsHeaderBytes) return DdsRefusal::Truncated;
  if (!HasFourCc(bytes, 0, "DDS ")) return DdsRefusal::NotDds;
  if (HasFourCc(bytes, kOffsetFourCc, "DXT1")) {
    header->format = GL_COMPRESSED_RGB_S3TC_DXT1_EXT;
    header->blockBytes = 8;
  } else if (HasFourCc(bytes, kOffsetFourCc, "DXT3")) {
    header->format = GL_COMPRESSED_RGBA_S3TC_DXT3_EXT;
    header->blockBytes = 16;
  } else if (HasFourCc(bytes, kOffsetFourCc, "DXT5")) {
    header->format = GL_COMPRESSED_RGBA_S3TC_DXT5_EXT;
    header->blockBytes = 16;
  } else {
    return DdsRefusal::UnsupportedFormat;
  }
  header->height = ReadWord(bytes, kOffsetHeight);
  header->width = ReadWord(bytes, kOffsetWidth);
  header->mipCount = ReadWord(bytes, kOffsetMipCount);
  return DdsRefusal::None;
}

DdsRefusal LayOutDdsLevels(const DdsHeader& header, size_t dataBytes, GLint maxSide,
                           DdsLayout* layout) {
  if (header.width == 0 || header.height == 0) return DdsRefusal::EmptySide;
  if (maxSide <= 0 || header.width > uint32_t(maxSide) || header.height > uint32_t(maxSide)) {
    return DdsRefusal::TooLarge;
  }
  layout->driverMipmaps = header.mipCount < 2;
  const uint32_t promised = layout->driverMipmaps ? 1 : header.mipCount;
  const uint32_t uploaded = std::min(promised, FullChainLength(header.width, header.height));
  layout->levels.clear();
  // Sides are at most 2^31 - 1 here, so a level's size and the running offset fit in 64 bits;
  // the walk ends as soon as the data runs out, however many levels the header promises.
  uint64_t width = header.width, height = header.height, offset = 0;
  for (uint32_t level = 0; level < promised; ++level) {
    const uint64_t size = LevelBytes(width, height, header.blockBytes);
    if (size > dataBytes - offset) return DdsRefusal::Truncated;
    if (size > uint64_t(INT32_MAX)) return DdsRefusal::TooLarge;
    if (level < uploaded) {
      layout->levels.push_back(
          {GLsizei(width), GLsizei(height), size_t(offset), GLsizei(size)});
    }
    offset += size;
    width = std::max<uint64_t>(1, width / 2);
    height = std::max<uint64_t>(1, height / 2);
  }
  return DdsRefusal::None;
}
