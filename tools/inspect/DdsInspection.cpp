// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#include "DdsInspection.h"

#include "assets/DdsFile.h"
#include "assets/TextureCache.h"

#include <epoxy/gl.h>

#include <cstdint>
#include <limits>

namespace inspect {
namespace {

// The largest side the driver takes; without a context the header alone is judged.
int MaxSide(Session& session) {
  // Returning the largest int32_t means no side is refused for its length when there is no driver
  // to ask.
  if (!session.HasOpenGl()) return std::numeric_limits<int32_t>::max();
  GLint side = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &side);
  return side;
}

// Formats other than these three come out as "none", so the report has a text here whatever the
// header holds.
std::string FormatName(GLenum format) {
  switch (format) {
    case GL_COMPRESSED_RGB_S3TC_DXT1_EXT: return "DXT1";
    case GL_COMPRESSED_RGBA_S3TC_DXT3_EXT: return "DXT3";
    case GL_COMPRESSED_RGBA_S3TC_DXT5_EXT: return "DXT5";
    default: return "none";
  }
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

// The end of the last level, counted from the first byte after the header. It relies on the levels
// lying in file order: a 64x64 DXT1 level of 2048 bytes followed by a 32x32 one of 512 at offset
// 2048 gives 2560.
size_t UsedBytes(const DdsLayout& layout) {
  if (layout.levels.empty()) return 0;
  const DdsLevel& last = layout.levels.back();
  return last.offset + static_cast<size_t>(last.size);
}

}  // namespace

// Reads the file again under the same side limit as InspectDds, so both give the same reason for
// the same session.
std::string DdsRefusalReason(const std::string& path, Session& session) {
  return ReadDdsFile(path, MaxSide(session)).refusal;
}

Inspection InspectDds(const std::string& path, Session& session) {
  Inspection inspection;
  const DdsReading reading = ReadDdsFile(path, MaxSide(session));
  // This return has to come before the size arithmetic below, which is unsigned and would wrap for
  // a file shorter than its header.
  if (!reading.refusal.empty()) {
    inspection.refusal = reading.refusal;
    return inspection;
  }
  const size_t dataBytes = reading.bytes.size() - kDdsHeaderBytes;
  Value& report = inspection.report;
  report.Add("format", Value::Text(FormatName(reading.header.format)));
  report.Add("width", Value::Integer(reading.header.width));
  report.Add("height", Value::Integer(reading.header.height));
  report.Add("mipCountField", Value::Integer(reading.header.mipCount));
  report.Add("driverBuildsMipmaps", Value::Flag(reading.layout.driverMipmaps));
  report.Add("levels", LevelsValue(reading.layout));
  report.Add("imageBytes", Value::Integer(static_cast<int64_t>(dataBytes)));
  // With 3000 bytes after the header and levels ending at 2560, 440 are reported as unused.
  report.Add("unusedBytes",
             Value::Integer(static_cast<int64_t>(dataBytes - UsedBytes(reading.layout))));
  CheckTexture(path, GetDdsTexture, "DDS loader", session, inspection);
  return inspection;
}

}  // namespace inspect
