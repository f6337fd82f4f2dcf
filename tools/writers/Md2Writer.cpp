// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#include <algorithm>
#include <cmath>
#include <limits>

#include "ByteWriter.h"
#include "MeshBounds.h"
#include "ModelWriter.h"

namespace writers {
namespace {

constexpr int32_t HeaderBytes = 68;
constexpr int32_t SkinNameBytes = 64;
constexpr int32_t TexCoordBytes = 4;
constexpr int32_t TriangleBytes = 12;
constexpr int32_t FrameHeaderBytes = 40;
constexpr int32_t FrameVertexBytes = 4;
constexpr size_t FrameNameBytes = 16;
// The command list holds only its terminating 0 word: the game draws from the triangles, and
// other readers of the format still find a well-formed (empty) list.
constexpr int32_t CommandWords = 1;

int16_t WholePixels(float coordinate, int size) {
  const long pixels = std::lround(coordinate * static_cast<float>(size));
  return static_cast<int16_t>(std::clamp<long>(pixels, std::numeric_limits<int16_t>::min(),
                                               std::numeric_limits<int16_t>::max()));
}

// The game's +y up becomes MD2's +z up; the game's +z becomes MD2's -y.
Float3 ToMd2Axes(const Float3& p) { return {p[0], -p[2], p[1]}; }

void WriteFrame(ByteWriter& out, const MeshFrame& frame) {
  std::vector<Float3> positions;
  for (const Float3& p : frame.positions) positions.push_back(ToMd2Axes(p));
  // Each frame spans its own bounds with the 256 steps of a byte.
  const MeshBounds bounds = BoundsOf(positions);
  const Float3& low = bounds.low;
  Float3 scale;
  for (int axis = 0; axis < 3; ++axis) scale[axis] = (bounds.high[axis] - low[axis]) / 255.0f;
  for (float s : scale) out.F32(s);
  for (float t : low) out.F32(t);
  out.Text(frame.name, FrameNameBytes);
  for (const Float3& p : positions) {
    for (int axis = 0; axis < 3; ++axis) {
      const long step = scale[axis] > 0.0f ? std::lround((p[axis] - low[axis]) / scale[axis]) : 0;
      out.U8(static_cast<uint8_t>(std::clamp(step, 0L, 255L)));
    }
    // Normal index: the game computes its own normals from the triangles.
    out.U8(0);
  }
}

}  // namespace

std::vector<uint8_t> EncodeMd2(const MeshData& mesh, int skinWidth, int skinHeight,
                               const std::string& skinName) {
  const auto vertexCount =
      static_cast<int32_t>(mesh.frames.empty() ? 0 : mesh.frames[0].positions.size());
  const auto texCoordCount = static_cast<int32_t>(mesh.texCoords.size());
  const auto triangleCount = static_cast<int32_t>(mesh.triangles.size());
  const auto frameCount = static_cast<int32_t>(mesh.frames.size());
  const int32_t frameBytes = FrameHeaderBytes + FrameVertexBytes * vertexCount;
  const int32_t skinOffset = HeaderBytes;
  const int32_t texCoordOffset = skinOffset + SkinNameBytes;
  const int32_t triangleOffset = texCoordOffset + TexCoordBytes * texCoordCount;
  const int32_t frameOffset = triangleOffset + TriangleBytes * triangleCount;
  const int32_t commandOffset = frameOffset + frameBytes * frameCount;
  const int32_t endOffset = commandOffset + 4 * CommandWords;

  ByteWriter out;
  out.Chars("IDP2");
  for (int32_t field : {8, skinWidth, skinHeight, frameBytes, 1, vertexCount, texCoordCount,
                        triangleCount, CommandWords, frameCount, skinOffset, texCoordOffset,
                        triangleOffset, frameOffset, commandOffset, endOffset})
    out.I32(field);
  out.Text(skinName, SkinNameBytes);
  for (const Float2& uv : mesh.texCoords) {
    out.I16(WholePixels(uv[0], skinWidth));
    out.I16(WholePixels(uv[1], skinHeight));
  }
  // The game draws an MD2 triangle's corners in reverse file order.
  for (const MeshTriangle& triangle : mesh.triangles) {
    for (int corner = 2; corner >= 0; --corner) out.U16(triangle.position[corner]);
    for (int corner = 2; corner >= 0; --corner) out.U16(triangle.texCoord[corner]);
  }
  for (const MeshFrame& frame : mesh.frames) WriteFrame(out, frame);
  out.I32(0);
  return out.Take();
}

}  // namespace writers
