// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#include "support/ModelFixtures.h"

#include "FileWriter.h"
#include "ModelWriter.h"
#include "assets/GpxModel.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iterator>

namespace testsupport {

// Builds small and extreme meshes in memory, writes them as model files and patches bytes in
// encoded data. LoadAnimatedSquare runs the whole path: mesh, encoding, file in the test's folder,
// then loading. A file that cannot be written or loaded aborts the process, so callers get no
// failure to handle.
writers::MeshData SquareMesh(bool withSeam) {
  return AnimatedSquareMesh(1, withSeam);
}

writers::MeshData AnimatedSquareMesh(int frameCount, bool withSeam) {
  writers::MeshData mesh;
  mesh.texCoords = {{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}};
  mesh.triangles = {{{0, 1, 2}, {0, 1, 2}}, {{0, 2, 3}, {0, 2, 3}}};
  if (withSeam) {
    // Corner 0 now has texture coordinates 0 in the first triangle and 4 in the second, so one
    // position needs two distinct vertices.
    mesh.texCoords.push_back({0.25f, 0.75f});
    mesh.triangles[1].texCoord[0] = 4;
  }
  const writers::Float3 corners[] = {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}};
  for (int f = 0; f < frameCount; ++f) {
    writers::MeshFrame frame;
    frame.name = "swim" + std::to_string(f);
    // Each frame differs in size and normal: frame 2 scales x and y by 1.2 and tilts the normal by
    // 20 degrees, to about (0.34, 0, 0.94). Frame 0 is the plain square.
    const float grow = 1.0f + 0.1f * static_cast<float>(f);
    const float lean = static_cast<float>(f) * 10.0f / 180.0f * 3.1415927f;
    for (const writers::Float3& corner : corners) {
      frame.positions.push_back({corner[0] * grow, corner[1] * grow, corner[2]});
      frame.normals.push_back({std::sin(lean), 0.0f, std::cos(lean)});
    }
    mesh.frames.push_back(frame);
  }
  return mesh;
}

writers::MeshData LargestMesh(bool oneMore) {
  constexpr int positions = 65534;
  writers::MeshData mesh;
  writers::MeshFrame frame;
  for (int v = 0; v < positions; ++v) {
    frame.positions.push_back({static_cast<float>(v % 256), static_cast<float>(v / 256), 0.0f});
    frame.normals.push_back({0.0f, 0.0f, 1.0f});
  }
  mesh.frames.push_back(frame);
  mesh.texCoords = {{0.0f, 0.0f}, {1.0f, 1.0f}};
  // Makes 21844 triangles over positions 0 to 65531; the triangle after the loop takes the last
  // two and reuses position 0.
  for (int v = 0; v + 2 < positions; v += 3) {
    const auto first = static_cast<uint16_t>(v);
    mesh.triangles.push_back({{first, uint16_t(first + 1), uint16_t(first + 2)}, {0, 0, 0}});
  }
  // With oneMore, position 0 is also used with texture coordinate 1, raising the distinct position
  // and coordinate pairs from 65534 to 65535.
  const uint16_t last = oneMore ? 1 : 0;
  mesh.triangles.push_back({{positions - 2, positions - 1, 0}, {0, 0, last}});
  return mesh;
}

std::unique_ptr<Model> LoadAnimatedSquare(const TempDir& dir, int frameCount, bool withSeam) {
  // The name carries both parameters, as in "square3seam.gpx", so variants can share a folder.
  const std::string path = WriteModelFile(
      dir, "square" + std::to_string(frameCount) + (withSeam ? "seam" : "") + ".gpx",
      writers::EncodeGpxf(AnimatedSquareMesh(frameCount, withSeam)));
  auto model = std::make_unique<GpxModel>();
  if (!model->Load(path.c_str())) std::abort();
  return model;
}

std::string WriteModelFile(const TempDir& dir, const std::string& name,
                           const std::vector<uint8_t>& bytes) {
  const std::string path = (dir.path() / name).string();
  if (!writers::WriteBytes(path, bytes)) std::abort();
  return path;
}

// The count includes the descriptor the iterator itself holds on the directory, so compare two
// counts rather than trusting one.
int OpenFileCount() {
  return static_cast<int>(std::distance(std::filesystem::directory_iterator("/proc/self/fd"),
                                        std::filesystem::directory_iterator()));
}

// Stores the low byte first: 0x1234 becomes 34 12. It overwrites in place, and at() throws when
// the offset lies outside the data.
void PutU16(std::vector<uint8_t>& bytes, size_t offset, uint16_t value) {
  bytes.at(offset) = static_cast<uint8_t>(value);
  bytes.at(offset + 1) = static_cast<uint8_t>(value >> 8);
}

void PutU32(std::vector<uint8_t>& bytes, size_t offset, uint32_t value) {
  PutU16(bytes, offset, static_cast<uint16_t>(value));
  PutU16(bytes, offset + 2, static_cast<uint16_t>(value >> 16));
}

void PutF32(std::vector<uint8_t>& bytes, size_t offset, float value) {
  uint32_t bits;
  // Copies the bit pattern unconverted: 1.0 is stored as 00 00 80 3F.
  std::memcpy(&bits, &value, sizeof bits);
  PutU32(bytes, offset, bits);
}

}  // namespace testsupport
