#include "assets/GpxModel.h"

#include <optional>

#include "assets/FileBytes.h"

namespace {

// "GPXF" read as one little-endian word.
constexpr uint32_t Magic = 'G' | 'P' << 8 | 'X' << 16 | 'F' << 24;
constexpr uint32_t Version = 1;

constexpr uint64_t HeaderBytes = 28;
constexpr uint64_t TexCoordBytes = 4;
constexpr uint64_t FrameHeaderBytes = 40;
constexpr uint64_t FrameVertexBytes = 12;

// Quantisation steps: 0..65535 spans a box side or the unit texture square, 0..65534 spans the
// normal components -1..+1 with 32767 at 0.
constexpr float UnitStep = 1.0f / 65535.0f;
constexpr float NormalStep = 1.0f / 32767.0f;

struct Header {
  uint16_t vertexCount;
  uint16_t texCoordCount;
  uint16_t triangleCount;
  uint16_t frameCount;
  uint32_t texCoordOffset;
  uint32_t triangleOffset;
  uint32_t frameOffset;

  uint64_t FrameBytes() const { return FrameHeaderBytes + FrameVertexBytes * vertexCount; }
};

// The header, if the file is a GPXF file whose three blocks lie inside it.
std::optional<Header> ReadHeader(const ByteView& file) {
  if (!file.Holds(0, HeaderBytes)) return std::nullopt;
  if (file.U32(0) != Magic || file.U32(4) != Version) return std::nullopt;
  const Header header{file.U16(8),  file.U16(10), file.U16(12), file.U16(14),
                      file.U32(16), file.U32(20), file.U32(24)};
  if (header.triangleCount == 0 || header.frameCount == 0) return std::nullopt;
  const bool blocksInside =
      file.HoldsArray(header.texCoordOffset, header.texCoordCount, TexCoordBytes) &&
      file.HoldsArray(header.triangleOffset, header.triangleCount, FileTriangleBytes) &&
      file.HoldsArray(header.frameOffset, header.frameCount, header.FrameBytes());
  if (!blocksInside) return std::nullopt;
  return header;
}

std::vector<TexCoord> ReadTexCoords(const ByteView& file, const Header& header) {
  std::vector<TexCoord> texCoords(header.texCoordCount);
  for (size_t i = 0; i < texCoords.size(); ++i) {
    const uint64_t at = header.texCoordOffset + TexCoordBytes * i;
    texCoords[i] = {file.U16(at) * UnitStep, file.U16(at + 2) * UnitStep};
  }
  return texCoords;
}

// Decodes the frame stored at offset: a header with the box as minimum and extent, then the
// quantised positions and normals of every base vertex.
ModelFrame ReadFrame(const ByteView& file, uint64_t offset, int vertexCount) {
  float minimum[3], extent[3], step[3];
  for (int axis = 0; axis < 3; ++axis) {
    minimum[axis] = file.F32(offset + 16 + 4 * axis);
    extent[axis] = file.F32(offset + 28 + 4 * axis);
    step[axis] = extent[axis] * UnitStep;
  }
  ModelFrame frame;
  frame.vertices = AllocateAlignedFloats(static_cast<size_t>(vertexCount) * FloatsPerVertex);
  for (int vertex = 0; vertex < vertexCount; ++vertex) {
    const uint64_t at = offset + FrameHeaderBytes + FrameVertexBytes * vertex;
    float* out = frame.vertices.get() + vertex * FloatsPerVertex;
    for (int axis = 0; axis < 3; ++axis) {
      out[axis] = file.U16(at + 6 + 2 * axis) * NormalStep - 1.0f;
      out[3 + axis] = minimum[axis] + file.U16(at + 2 * axis) * step[axis];
    }
  }
  frame.box = {minimum[0], minimum[1], minimum[2], minimum[0] + extent[0],
               minimum[1] + extent[1], minimum[2] + extent[2]};
  return frame;
}

}  // namespace

bool GpxModel::Load(const char* path) {
  const std::optional<std::vector<uint8_t>> bytes = ReadFileBytes(path);
  if (!bytes) return false;
  const ByteView file(*bytes);
  const std::optional<Header> header = ReadHeader(file);
  if (!header) return false;

  const auto readFrame = [&](int i) {
    return ReadFrame(file, header->frameOffset + header->FrameBytes() * i, header->vertexCount);
  };
  return Assemble(path, header->vertexCount,
                  ReadFileTriangles(file, header->triangleOffset, header->triangleCount),
                  ReadTexCoords(file, *header), CornerOrder::Forward, header->frameCount,
                  readFrame);
}
