#include "assets/MD2Model.h"

#include <algorithm>
#include <optional>

#include "assets/FileBytes.h"
#include "assets/FrameInterpolation.h"
#include "geometry/Vec3.h"

namespace {

// "IDP2" read as one little-endian word.
constexpr uint32_t Magic = 'I' | 'D' << 8 | 'P' << 16 | '2' << 24;
constexpr int32_t Version = 8;

constexpr uint64_t HeaderBytes = 68;
constexpr uint64_t TexCoordBytes = 4;
constexpr uint64_t FrameHeaderBytes = 40;  // scale, translation, 16-byte name
constexpr uint64_t FrameVertexBytes = 4;   // x, y, z bytes and an unused normal index

struct Header {
  int32_t skinWidth;
  int32_t skinHeight;
  int32_t vertexCount;
  int32_t texCoordCount;
  int32_t triangleCount;
  int32_t frameCount;
  uint32_t texCoordOffset;
  uint32_t triangleOffset;
  uint32_t frameOffset;

  // The frame-size field of the file is not trusted: a frame is exactly this long.
  uint64_t FrameBytes() const { return FrameHeaderBytes + FrameVertexBytes * vertexCount; }
};

// The header, if the file is an MD2 file whose blocks lie inside it; else why not.
std::optional<Header> ReadHeader(const ByteView& file, ModelRefusal* refusal) {
  if (!CheckModelStart(file, Magic, "IDP2", HeaderBytes, refusal)) return std::nullopt;
  if (file.I32(4) != Version) {
    RefuseModel(refusal, "MD2 version " + std::to_string(file.I32(4)) +
                             "; the game reads version " + std::to_string(Version));
    return std::nullopt;
  }
  const Header header{file.I32(8),  file.I32(12), file.I32(24), file.I32(28), file.I32(32),
                      file.I32(40), file.U32(48), file.U32(52), file.U32(56)};
  if (header.skinWidth == 0 || header.skinHeight == 0) {
    RefuseModel(refusal, "skin size " + std::to_string(header.skinWidth) + " x " +
                             std::to_string(header.skinHeight) +
                             ": texture coordinates are divided by it");
    return std::nullopt;
  }
  if (header.vertexCount < 0 || header.texCoordCount < 0) {
    RefuseModel(refusal, "a negative count (" + std::to_string(header.vertexCount) +
                             " vertices, " + std::to_string(header.texCoordCount) +
                             " texture coordinates)");
    return std::nullopt;
  }
  const ModelBlocks blocks{header.texCoordCount,  header.triangleCount,  header.frameCount,
                           header.texCoordOffset, header.triangleOffset, header.frameOffset,
                           TexCoordBytes,         header.FrameBytes()};
  if (!CheckModelBlocks(file, blocks, refusal)) return std::nullopt;
  return header;
}

// Texture coordinates in pixels of the skin, divided by its size; not flipped or clamped.
std::vector<TexCoord> ReadTexCoords(const ByteView& file, const Header& header) {
  const float perWidth = 1.0f / static_cast<float>(header.skinWidth);
  const float perHeight = 1.0f / static_cast<float>(header.skinHeight);
  std::vector<TexCoord> texCoords(static_cast<size_t>(header.texCoordCount));
  for (size_t i = 0; i < texCoords.size(); ++i) {
    const uint64_t at = header.texCoordOffset + TexCoordBytes * i;
    texCoords[i] = {file.I16(at) * perWidth, file.I16(at + 2) * perHeight};
  }
  return texCoords;
}

Vec3 PositionOf(const float* vertices, int vertex) {
  const float* position = vertices + vertex * FloatsPerVertex + 3;
  return {position[0], position[1], position[2]};
}

void Widen(BoundingBox& box, const Vec3& p) {
  box.minX = std::min(box.minX, p.x);
  box.minY = std::min(box.minY, p.y);
  box.minZ = std::min(box.minZ, p.z);
  box.maxX = std::max(box.maxX, p.x);
  box.maxY = std::max(box.maxY, p.y);
  box.maxZ = std::max(box.maxZ, p.z);
}

// Every vertex's normal is the normalised sum of the unnormalised front normals of the
// triangles that use it, so larger triangles weigh more. The corners are drawn as 2, 1, 0.
void ComputeNormals(const std::vector<FileTriangle>& triangles, float* vertices, int vertexCount) {
  for (const FileTriangle& triangle : triangles) {
    const Vec3 p0 = PositionOf(vertices, triangle.position[0]);
    const Vec3 p1 = PositionOf(vertices, triangle.position[1]);
    const Vec3 p2 = PositionOf(vertices, triangle.position[2]);
    const Vec3 front = Cross(p2 - p1, p2 - p0);
    for (uint16_t corner : triangle.position) {
      float* normal = vertices + corner * FloatsPerVertex;
      normal[0] += front.x;
      normal[1] += front.y;
      normal[2] += front.z;
    }
  }
  NormalizeNormals(vertices, static_cast<size_t>(vertexCount));
}

// Decodes the frame stored at offset: scale, translation, name, then a byte triple per base
// vertex, converted from MD2's z-up axes to the game's y-up axes.
ModelFrame ReadFrame(const ByteView& file, uint64_t offset, int vertexCount,
                     const std::vector<FileTriangle>& triangles) {
  const Vec3 scale{file.F32(offset), file.F32(offset + 4), file.F32(offset + 8)};
  const Vec3 shift{file.F32(offset + 12), file.F32(offset + 16), file.F32(offset + 20)};
  ModelFrame frame;
  frame.vertices = AllocateAlignedFloats(static_cast<size_t>(vertexCount) * FloatsPerVertex);
  for (int vertex = 0; vertex < vertexCount; ++vertex) {
    const uint64_t at = offset + FrameHeaderBytes + FrameVertexBytes * vertex;
    const Vec3 position{shift.x + scale.x * file.U8(at), shift.z + scale.z * file.U8(at + 2),
                        -(shift.y + scale.y * file.U8(at + 1))};
    float* out = frame.vertices.get() + vertex * FloatsPerVertex;
    out[0] = out[1] = out[2] = 0.0f;
    out[3] = position.x;
    out[4] = position.y;
    out[5] = position.z;
    if (vertex == 0)
      frame.box = {position.x, position.y, position.z, position.x, position.y, position.z};
    else
      Widen(frame.box, position);
  }
  ComputeNormals(triangles, frame.vertices.get(), vertexCount);
  return frame;
}

}  // namespace

bool MD2Model::Load(const char* path, ModelRefusal* refusal) {
  const std::optional<std::vector<uint8_t>> bytes = ReadFileBytes(path);
  if (!bytes) return RefuseModel(refusal, "the file cannot be read");
  const ByteView file(*bytes);
  const std::optional<Header> header = ReadHeader(file, refusal);
  if (!header) return false;

  const std::vector<FileTriangle> triangles =
      ReadFileTriangles(file, header->triangleOffset, static_cast<size_t>(header->triangleCount));
  const auto readFrame = [&](int i) {
    return ReadFrame(file, header->frameOffset + header->FrameBytes() * i, header->vertexCount,
                     triangles);
  };
  return Assemble(path, header->vertexCount, triangles, ReadTexCoords(file, *header),
                  CornerOrder::Reversed, header->frameCount, readFrame, refusal);
}
