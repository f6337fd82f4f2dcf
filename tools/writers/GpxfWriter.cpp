// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#include <algorithm>
#include <cmath>

#include "ByteWriter.h"
#include "MeshBounds.h"
#include "ModelWriter.h"

namespace writers {
namespace {

// Encodes a mesh as GPXF bytes: a fixed header, then texture coordinates, triangles and frames, in
// the order that the header's offsets assume. The offsets are computed from the counts before
// anything is written, so these sizes must match what the code below puts out. WriteFrame stores
// positions as fractions of the frame's own box, which it writes ahead of them.
constexpr uint32_t HeaderBytes = 28;
constexpr uint32_t TexCoordBytes = 4;
constexpr uint32_t TriangleBytes = 12;
constexpr size_t FrameNameBytes = 16;

// value in [0, 1] as 0..65535.
uint16_t QuantiseUnit(float value) {
  // Values outside the range are pinned to its ends, not wrapped: 1.25 is stored as 65535, like 1.
  return static_cast<uint16_t>(std::clamp(std::lround(value * 65535.0f), 0L, 65535L));
}

// A normal component in [-1, 1] as 0..65534, 32767 being 0.
uint16_t QuantiseNormal(float value) {
  return static_cast<uint16_t>(std::clamp(std::lround((value + 1.0f) * 32767.0f), 0L, 65535L));
}

// A frame's box as the format stores it: the minimum corner and the side lengths.
struct Box {
  Float3 minimum;
  Float3 extent;
};

Box BoxOf(const std::vector<Float3>& positions) {
  const MeshBounds bounds = BoundsOf(positions);
  const Float3& low = bounds.low;
  const Float3& high = bounds.high;
  return {low, {high[0] - low[0], high[1] - low[1], high[2] - low[2]}};
}

void WriteFrame(ByteWriter& out, const MeshFrame& frame) {
  const Box box = BoxOf(frame.positions);
  out.Text(frame.name, FrameNameBytes);
  for (float minimum : box.minimum) out.F32(minimum);
  for (float extent : box.extent) out.F32(extent);
  for (size_t vertex = 0; vertex < frame.positions.size(); ++vertex) {
    for (int axis = 0; axis < 3; ++axis) {
      const float extent = box.extent[axis];
      const float offset = frame.positions[vertex][axis] - box.minimum[axis];
      // A flat axis has extent 0 and stores 0, which avoids 0 / 0. On an axis from -2 to 6,
      // position 0 is 2 / 8 = 0.25 and is stored as 16384.
      out.U16(extent > 0.0f ? QuantiseUnit(offset / extent) : 0);
    }
    // A vertex without a normal gets the zero vector, stored as 32767 three times, so the record
    // keeps its length.
    const Float3 normal = vertex < frame.normals.size() ? frame.normals[vertex] : Float3{};
    for (float component : normal) out.U16(QuantiseNormal(component));
  }
}

}  // namespace

std::vector<uint8_t> EncodeGpxf(const MeshData& mesh) {
  // The count comes from the first frame, but WriteFrame writes as many vertices as its own frame
  // has; the frames must agree.
  const size_t vertexCount = mesh.frames.empty() ? 0 : mesh.frames[0].positions.size();
  const uint32_t texCoordOffset = HeaderBytes;
  const uint32_t triangleOffset =
      texCoordOffset + TexCoordBytes * static_cast<uint32_t>(mesh.texCoords.size());
  const uint32_t frameOffset =
      triangleOffset + TriangleBytes * static_cast<uint32_t>(mesh.triangles.size());

  ByteWriter out;
  out.Chars("GPXF");
  out.U32(1);
  out.U16(static_cast<uint16_t>(vertexCount));
  out.U16(static_cast<uint16_t>(mesh.texCoords.size()));
  out.U16(static_cast<uint16_t>(mesh.triangles.size()));
  out.U16(static_cast<uint16_t>(mesh.frames.size()));
  out.U32(texCoordOffset);
  out.U32(triangleOffset);
  out.U32(frameOffset);
  for (const Float2& uv : mesh.texCoords) {
    out.U16(QuantiseUnit(uv[0]));
    out.U16(QuantiseUnit(uv[1]));
  }
  for (const MeshTriangle& triangle : mesh.triangles) {
    for (uint16_t position : triangle.position) out.U16(position);
    for (uint16_t texCoord : triangle.texCoord) out.U16(texCoord);
  }
  for (const MeshFrame& frame : mesh.frames) WriteFrame(out, frame);
  return out.Take();
}

}  // namespace writers
