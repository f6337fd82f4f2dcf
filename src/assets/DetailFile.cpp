// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#include "assets/DetailFile.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <algorithm>
#include <cstring>

#include "assets/DetailLevels.h"
#include "assets/Model.h"

namespace {

// Turns a model's detail levels into bytes and back, and decides at load whether the stored levels
// can stand in for fresh ones. LoadDetailLevels hands the file to DecodeDetailFile, which
// recomputes the checksum the encoder wrote and changes the model only once all checks have
// passed. Otherwise BuildDetailLevels makes the levels, unless the file-wide switch madeAtLoad is
// off. Triangles and frame 0 must be in the model first, since the checksum reads them.
constexpr uint32_t Magic = 0x44585047;  // "GPXD"
constexpr uint32_t Version = 1;
constexpr uint64_t HeaderBytes = 24;
constexpr uint64_t LevelBytes = 8;

// FNV-1a over 32-bit words of the model's triangles and frame 0: a model changed since the
// file was made gives another sum.
uint32_t ModelChecksum(const Model& model) {
  uint32_t sum = 2166136261u;
  const auto add = [&sum](uint32_t word) { sum = (sum ^ word) * 16777619u; };
  add(static_cast<uint32_t>(model.frameCount));
  const size_t corners = 3 * static_cast<size_t>(model.triangleCount);
  // Packs two 16-bit indices into each word, the earlier in the low half; an odd last index has
  // zeros above it. One triangle's 3 corners make 2 words.
  for (size_t i = 0; i < corners; i += 2)
    add(model.indices[i] | (i + 1 < corners ? static_cast<uint32_t>(model.indices[i + 1]) << 16 : 0u));
  const float* frame = model.frames[0].vertices.get();
  const size_t floats = static_cast<size_t>(model.vertexCount) * FloatsPerVertex;
  for (size_t i = 0; i < floats; ++i) {
    uint32_t bits;
    // Hashes the float's bits, not its value, so even -0.0 in place of 0.0 changes the sum.
    std::memcpy(&bits, frame + i, sizeof bits);
    add(bits);
  }
  return sum;
}

// Writes the lowest byte first whatever the machine's byte order: Magic goes out as 47 50 58 44.
void PutU32(std::vector<uint8_t>& bytes, uint32_t word) {
  for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<uint8_t>(word >> shift));
}

bool madeAtLoad = true;

bool Refuse(std::string* why, const std::string& reason) {
  if (why) *why = reason;
  return false;
}

}  // namespace

std::string DetailFilePath(const std::string& modelPath) { return modelPath + ".lod"; }

// The order of the six header words must match the offsets 0 to 20 that DecodeDetailFile reads.
std::vector<uint8_t> EncodeDetailFile(const Model& model) {
  std::vector<uint8_t> bytes;
  PutU32(bytes, Magic);
  PutU32(bytes, Version);
  PutU32(bytes, static_cast<uint32_t>(model.DrawnVertexCount()));
  PutU32(bytes, static_cast<uint32_t>(model.triangleCount));
  PutU32(bytes, ModelChecksum(model));
  PutU32(bytes, static_cast<uint32_t>(model.detailLevels.size()));
  for (const DetailLevel& level : model.detailLevels) {
    PutU32(bytes, static_cast<uint32_t>(level.triangleCount));
    uint32_t bits;
    std::memcpy(&bits, &level.error, sizeof bits);
    PutU32(bytes, bits);
  }
  // Index blocks follow the whole level table, so the decoder can work out the full file size
  // before it touches an index.
  for (const DetailLevel& level : model.detailLevels)
    for (const uint16_t index : level.indices) {
      bytes.push_back(static_cast<uint8_t>(index));
      bytes.push_back(static_cast<uint8_t>(index >> 8));
    }
  return bytes;
}

bool DecodeDetailFile(const ByteView& file, Model& model, std::string* why) {
  if (file.size() < HeaderBytes || file.U32(0) != Magic)
    return Refuse(why, "not a detail file (no GPXD header)");
  if (file.U32(4) != Version)
    return Refuse(why, "detail file version " + std::to_string(file.U32(4)) +
                           "; the game reads version 1");
  if (file.U32(8) != static_cast<uint32_t>(model.DrawnVertexCount()) ||
      file.U32(12) != static_cast<uint32_t>(model.triangleCount) ||
      file.U32(16) != ModelChecksum(model))
    return Refuse(why, "made for another model (the model has changed since)");
  const uint32_t levels = file.U32(20);
  if (levels > static_cast<uint32_t>(MostDetailLevels))
    return Refuse(why, std::to_string(levels) + " levels; the game takes at most " +
                           std::to_string(MostDetailLevels));
  uint64_t expected = HeaderBytes + LevelBytes * levels;
  uint32_t previousTriangles = static_cast<uint32_t>(model.triangleCount);
  float previousError = 0.0f;
  for (uint32_t level = 0; level < levels; ++level) {
    const uint32_t triangles = file.U32(HeaderBytes + LevelBytes * level);
    const float error = file.F32(HeaderBytes + LevelBytes * level + 4);
    const std::string name = "level " + std::to_string(level + 1);
    // Counts must fall strictly, starting from the model's own: after 100 triangles, another 100
    // is refused. This also keeps each count within int32_t for the cast below.
    if (triangles == 0 || triangles >= previousTriangles)
      return Refuse(why, name + " has " + std::to_string(triangles) +
                             " triangles; it must have fewer than the one before (" +
                             std::to_string(previousTriangles) + ") and at least 1");
    // ChooseDetailLevel stops at the first level whose error is too large, so errors may not fall;
    // equal ones pass. NaN would slip through the comparison alone, hence isfinite.
    if (!std::isfinite(error) || error < previousError)
      return Refuse(why, name + "'s error is " + std::to_string(error) +
                             "; it must be a number no smaller than the one before");
    previousTriangles = triangles;
    previousError = error;
    // Three 2-byte indices per triangle: levels of 100 and 50 triangles give 24 + 16 + 600 + 300 =
    // 940 bytes.
    expected += 6ull * triangles;
  }
  // An exact match refuses trailing bytes too, and puts every block read below inside the file.
  if (file.size() != expected)
    return Refuse(why, "the file has " + std::to_string(file.size()) + " bytes; its levels take " +
                           std::to_string(expected));
  // Filled apart from the model, so a bad index in a later level leaves the model's levels
  // untouched.
  std::vector<DetailLevel> decoded(levels);
  uint64_t at = HeaderBytes + LevelBytes * levels;
  const auto drawn = static_cast<uint16_t>(model.DrawnVertexCount());
  for (uint32_t level = 0; level < levels; ++level) {
    DetailLevel& out = decoded[level];
    out.triangleCount = static_cast<int32_t>(file.U32(HeaderBytes + LevelBytes * level));
    out.error = file.F32(HeaderBytes + LevelBytes * level + 4);
    out.indices.resize(3 * static_cast<size_t>(out.triangleCount));
    const uint8_t* block = file.Block(at, 2 * out.indices.size());
    uint16_t largest = 0;
    for (size_t i = 0; i < out.indices.size(); ++i) {
      out.indices[i] = static_cast<uint16_t>(block[2 * i] | block[2 * i + 1] << 8);
      largest = std::max(largest, out.indices[i]);
    }
    // Checking the largest index covers the whole level: with 300 drawn vertices, 299 passes and
    // 300 is refused.
    if (largest >= drawn)
      return Refuse(why, "level " + std::to_string(level + 1) + " names drawn vertex " +
                             std::to_string(largest) + "; the model has " + std::to_string(drawn));
    at += 2 * out.indices.size();
  }
  model.detailLevels = std::move(decoded);
  return true;
}

void LoadDetailLevels(Model& model) {
  const std::string path = DetailFilePath(model.fileName);
  platform::ByteBuffer bytes;
  int error = 0;
  std::string unread;
  const platform::FileRead result =
      platform::ReadWholeFile(path, bytes, error, platform::kModelFileLimit, &unread);
  std::string why;
  if (result == platform::FileRead::Done) {
    if (DecodeDetailFile(ByteView(bytes), model, &why)) return;
  } else if (!(result == platform::FileRead::NotOpened && error == ENOENT)) {
    why = "cannot be read: " + unread;
  }
  if (!why.empty())
    std::fprintf(stderr, "guppex: %s: %s; the detail levels are made afresh\n", path.c_str(),
                 why.c_str());
  if (madeAtLoad) BuildDetailLevels(model);
}

// Holds for every later load in the process, not for one model; levels already made stay.
void SetDetailLevelsMadeAtLoad(bool made) { madeAtLoad = made; }
