#include "DdsInspection.h"

#include "ModelRefusal.h"

#include "assets/DdsFile.h"
#include "assets/FileBytes.h"
#include "assets/TextureCache.h"
#include "platform/FileSystem.h"

#include <epoxy/gl.h>

#include <cstdint>
#include <filesystem>
#include <limits>
#include <optional>
#include <vector>

namespace inspect {
namespace {

constexpr size_t kFourCcOffset = 84;

// The largest side the driver takes; without a context the header alone is judged.
int MaxSide(Session& session) {
  if (!session.HasOpenGl()) return std::numeric_limits<int32_t>::max();
  GLint side = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &side);
  return side;
}

std::string Size(uint64_t width, uint64_t height) {
  return std::to_string(width) + " x " + std::to_string(height);
}

std::string FormatName(GLenum format) {
  switch (format) {
    case GL_COMPRESSED_RGB_S3TC_DXT1_EXT: return "DXT1";
    case GL_COMPRESSED_RGBA_S3TC_DXT3_EXT: return "DXT3";
    case GL_COMPRESSED_RGBA_S3TC_DXT5_EXT: return "DXT5";
    default: return "none";
  }
}

std::string UnsupportedFormat(const std::vector<uint8_t>& bytes) {
  const std::string fourCc(bytes.begin() + kFourCcOffset, bytes.begin() + kFourCcOffset + 4);
  if (fourCc == std::string(4, '\0'))
    return "no FourCC (an uncompressed file); the game takes DXT1, DXT3 or DXT5";
  return "format \"" + MagicText(fourCc) + "\"; the game takes DXT1, DXT3 or DXT5";
}

// Names the first level whose blocks the file does not hold.
std::string Truncation(const DdsHeader& header, size_t dataBytes, int maxSide) {
  DdsLayout promised;
  LayOutDdsLevels(header, std::numeric_limits<size_t>::max(), maxSide, &promised);
  for (size_t level = 0; level < promised.levels.size(); ++level) {
    const DdsLevel& l = promised.levels[level];
    if (l.offset + static_cast<size_t>(l.size) <= dataBytes) continue;
    return std::string(level == 0 ? "truncated image data" : "truncated mip chain") + ": level " +
           std::to_string(level) + " (" + Size(l.width, l.height) + ", " +
           std::to_string(l.size) + " bytes at offset " + std::to_string(l.offset) +
           ") is cut off; the file holds " + std::to_string(dataBytes) +
           " bytes of image data";
  }
  return "truncated mip chain: the header promises " + std::to_string(header.mipCount) +
         " levels and the file holds " + std::to_string(dataBytes) + " bytes of image data";
}

std::string RefusalText(DdsRefusal refusal, const std::vector<uint8_t>& bytes,
                        const DdsHeader& header, int maxSide) {
  switch (refusal) {
    case DdsRefusal::None: return "";
    case DdsRefusal::NotDds:
      return "the file starts with \"" + MagicText(std::string(bytes.begin(), bytes.begin() + 4)) +
             "\", not \"DDS \"";
    case DdsRefusal::UnsupportedFormat: return UnsupportedFormat(bytes);
    case DdsRefusal::EmptySide: return "the size is " + Size(header.width, header.height);
    case DdsRefusal::TooLarge:
      return Size(header.width, header.height) + " is beyond the driver's largest texture (" +
             std::to_string(maxSide) + ")";
    case DdsRefusal::Truncated:
      if (bytes.size() < kDdsHeaderBytes)
        return "truncated header: " + std::to_string(bytes.size()) + " of " +
               std::to_string(kDdsHeaderBytes) + " bytes";
      return Truncation(header, bytes.size() - kDdsHeaderBytes, maxSide);
  }
  return DdsRefusalText(refusal);
}

// The header and levels of a file the loader's checks accept, or why they refuse it.
struct DdsReading {
  DdsHeader header;
  DdsLayout layout;
  size_t dataBytes = 0;
  std::string refusal;
};

DdsReading ReadDds(const std::string& path, int maxSide) {
  DdsReading reading;
  const std::optional<std::vector<uint8_t>> bytes = ReadFileBytes(path);
  if (!bytes) {
    const bool exists = std::filesystem::exists(platform::NativePath(path));
    reading.refusal = exists ? "the file cannot be read" : "file not found";
    return reading;
  }
  DdsRefusal refusal = ReadDdsHeader(bytes->data(), bytes->size(), &reading.header);
  if (refusal == DdsRefusal::None) {
    reading.dataBytes = bytes->size() - kDdsHeaderBytes;
    refusal = LayOutDdsLevels(reading.header, reading.dataBytes, maxSide, &reading.layout);
  }
  if (refusal != DdsRefusal::None)
    reading.refusal = "DDS refused: " + RefusalText(refusal, *bytes, reading.header, maxSide);
  return reading;
}

Value LevelsValue(const DdsLayout& layout) {
  Value levels = Value::List("level");
  for (const DdsLevel& level : layout.levels) {
    Value entry = Value::Object(true);
    entry.Add("width", Value::Integer(level.width));
    entry.Add("height", Value::Integer(level.height));
    entry.Add("bytes", Value::Integer(level.size));
    entry.Add("offset", Value::Integer(static_cast<int64_t>(level.offset)));
    levels.Push(std::move(entry));
  }
  return levels;
}

size_t UsedBytes(const DdsLayout& layout) {
  if (layout.levels.empty()) return 0;
  const DdsLevel& last = layout.levels.back();
  return last.offset + static_cast<size_t>(last.size);
}

}  // namespace

std::string DdsRefusalReason(const std::string& path, Session& session) {
  return ReadDds(path, MaxSide(session)).refusal;
}

Inspection InspectDds(const std::string& path, Session& session) {
  Inspection inspection;
  const DdsReading reading = ReadDds(path, MaxSide(session));
  if (!reading.refusal.empty()) {
    inspection.refusal = reading.refusal;
    return inspection;
  }
  Value& report = inspection.report;
  report.Add("format", Value::Text(FormatName(reading.header.format)));
  report.Add("width", Value::Integer(reading.header.width));
  report.Add("height", Value::Integer(reading.header.height));
  report.Add("mipCountField", Value::Integer(reading.header.mipCount));
  report.Add("driverBuildsMipmaps", Value::Flag(reading.layout.driverMipmaps));
  report.Add("levels", LevelsValue(reading.layout));
  report.Add("imageBytes", Value::Integer(static_cast<int64_t>(reading.dataBytes)));
  report.Add("unusedBytes",
             Value::Integer(static_cast<int64_t>(reading.dataBytes - UsedBytes(reading.layout))));
  CheckTexture(path, GetDdsTexture, "DDS loader", session, inspection);
  return inspection;
}

}  // namespace inspect
