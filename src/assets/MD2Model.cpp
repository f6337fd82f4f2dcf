// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#include "assets/MD2Model.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <optional>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "assets/FileBytes.h"
#include "assets/FrameInterpolation.h"
#include "geometry/Vec3.h"

namespace {

constexpr uint64_t HeaderBytes = 68;
// "IDP2" read as one little-endian word, version 8, a signed word.
constexpr ModelFormat Format{"MD2", 'I' | 'D' << 8 | 'P' << 16 | '2' << 24, "IDP2", 8, true,
                             HeaderBytes};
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
  if (!CheckModelStart(file, Format, refusal)) return std::nullopt;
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
                           FileTexCoordBytes,     header.FrameBytes()};
  if (!CheckModelBlocks(file, blocks, refusal)) return std::nullopt;
  return header;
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

// The frame's scale and translation, which turn its bytes into positions.
struct FrameTransform {
  Vec3 scale;
  Vec3 shift;
};

FrameTransform ReadFrameTransform(const ByteView& file, uint64_t offset) {
  return {{file.F32(offset), file.F32(offset + 4), file.F32(offset + 8)},
          {file.F32(offset + 12), file.F32(offset + 16), file.F32(offset + 20)}};
}

bool IsFinite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Whether every frame's scale and translation are finite numbers, else false and why: one that
// is not turns every position it makes into one, and the fish can be neither seen nor eaten.
bool CheckFrameTransforms(const ByteView& file, uint64_t frameOffset, uint64_t frameBytes,
                          int frameCount, ModelRefusal* refusal) {
  for (int i = 0; i < frameCount; ++i) {
    const auto [scale, shift] = ReadFrameTransform(file, frameOffset + frameBytes * i);
    const char* which = !IsFinite(scale) ? "scale" : !IsFinite(shift) ? "translation" : nullptr;
    if (!which) continue;
    const Vec3& value = IsFinite(scale) ? shift : scale;
    return RefuseModel(refusal, "frame " + std::to_string(i) + "'s " + which + " " +
                                    NumberTriple(value.x, value.y, value.z) + " is not finite");
  }
  return true;
}

// Decodes the frame stored at offset: scale, translation, name, then a byte triple per base
// vertex, converted from MD2's z-up axes to the game's y-up axes.
BoundingBox ReadFramePlain(const ByteView& file, uint64_t offset, int vertexCount,
                           const std::vector<FileTriangle>& triangles, float* vertices) {
  const auto [scale, shift] = ReadFrameTransform(file, offset);
  BoundingBox box;
  for (int vertex = 0; vertex < vertexCount; ++vertex) {
    const uint64_t at = offset + FrameHeaderBytes + FrameVertexBytes * vertex;
    const Vec3 position{shift.x + scale.x * file.U8(at), shift.z + scale.z * file.U8(at + 2),
                        -(shift.y + scale.y * file.U8(at + 1))};
    float* out = vertices + vertex * FloatsPerVertex;
    out[0] = out[1] = out[2] = 0.0f;
    out[3] = position.x;
    out[4] = position.y;
    out[5] = position.z;
    if (vertex == 0)
      box = {position.x, position.y, position.z, position.x, position.y, position.z};
    else
      Widen(box, position);
  }
  ComputeNormals(triangles, vertices, vertexCount);
  return box;
}

#if defined(__SSE2__)

// What the four-wide decoding of a model's frames needs besides the file, kept across its
// frames: every triangle's corners as offsets of four floats per base vertex, and room for four
// floats per base vertex on 16-byte boundaries, twice: its position and its normal sum.
struct FastFrameScratch {
  FastFrameScratch(const std::vector<FileTriangle>& triangles, int vertexCount)
      : positions(AllocateAlignedFloats(static_cast<size_t>(vertexCount) * 4)),
        sums(AllocateAlignedFloats(static_cast<size_t>(vertexCount) * 4)) {
    corners.resize(triangles.size() * 3);
    for (size_t t = 0; t < triangles.size(); ++t)
      for (int corner = 0; corner < 3; ++corner)
        corners[3 * t + corner] = 4u * triangles[t].position[corner];
  }

  std::vector<uint32_t> corners;
  AlignedFloats positions;
  AlignedFloats sums;
};

// The same frame as ReadFramePlain, to the bit: the same operations on each number, a vertex's
// or a triangle's three at once, and every vertex's normal summed over its triangles in the
// same order.
BoundingBox ReadFrameFast(const ByteView& file, uint64_t offset, int vertexCount,
                          const FastFrameScratch& scratch, float* vertices) {
  const auto [scale, shift] = ReadFrameTransform(file, offset);
  // Lanes x, z, y: the game's x, y and -z.
  const __m128 scaleLanes = _mm_setr_ps(scale.x, scale.z, scale.y, 0.0f);
  const __m128 shiftLanes = _mm_setr_ps(shift.x, shift.z, shift.y, 0.0f);
  const __m128 negateThird = _mm_castsi128_ps(_mm_setr_epi32(0, 0, INT32_MIN, 0));
  const __m128i zero = _mm_setzero_si128();
  // The header has checked that the frame lies inside the file.
  const uint8_t* in =
      file.Block(offset + FrameHeaderBytes, FrameVertexBytes * static_cast<uint64_t>(vertexCount));
  float* const positions = scratch.positions.get();
  const auto decode = [scaleLanes, shiftLanes, negateThird, zero](const uint8_t* bytes) {
    int32_t word;
    std::memcpy(&word, bytes, sizeof word);
    const __m128i widened = _mm_unpacklo_epi16(
        _mm_unpacklo_epi8(_mm_cvtsi32_si128(word), zero), zero);  // x y z normal index
    const __m128 xyz = _mm_cvtepi32_ps(widened);
    const __m128 xzy = _mm_shuffle_ps(xyz, xyz, _MM_SHUFFLE(3, 1, 2, 0));
    return _mm_xor_ps(_mm_add_ps(shiftLanes, _mm_mul_ps(scaleLanes, xzy)), negateThird);
  };
  __m128 low = vertexCount > 0 ? decode(in) : _mm_setzero_ps();
  __m128 high = low;
  float* const sums = scratch.sums.get();
  for (int vertex = 0; vertex < vertexCount; ++vertex, in += FrameVertexBytes) {
    const __m128 p = decode(in);
    _mm_store_ps(positions + 4 * vertex, p);
    _mm_store_ps(sums + 4 * vertex, _mm_setzero_ps());
    // std::min(box, p) is p < box ? p : box, as _mm_min_ps(p, box) is; likewise for the maximum.
    low = _mm_min_ps(p, low);
    high = _mm_max_ps(p, high);
  }
  const uint32_t* const cornersEnd = scratch.corners.data() + scratch.corners.size();
  for (const uint32_t* corners = scratch.corners.data(); corners != cornersEnd; corners += 3) {
    const __m128 p0 = _mm_load_ps(positions + corners[0]);
    const __m128 p1 = _mm_load_ps(positions + corners[1]);
    const __m128 p2 = _mm_load_ps(positions + corners[2]);
    const __m128 a = _mm_sub_ps(p2, p1);
    const __m128 b = _mm_sub_ps(p2, p0);
    // Cross(a, b) lane by lane as Vec3's: a.yzx × b.zxy − a.zxy × b.yzx.
    const __m128 front = _mm_sub_ps(_mm_mul_ps(_mm_shuffle_ps(a, a, _MM_SHUFFLE(3, 0, 2, 1)),
                                               _mm_shuffle_ps(b, b, _MM_SHUFFLE(3, 1, 0, 2))),
                                    _mm_mul_ps(_mm_shuffle_ps(a, a, _MM_SHUFFLE(3, 1, 0, 2)),
                                               _mm_shuffle_ps(b, b, _MM_SHUFFLE(3, 0, 2, 1))));
    // Added to the corners' sums in the plain decoding's order: by triangle, corner by corner
    // (a triangle may name a vertex twice).
    _mm_store_ps(sums + corners[0], _mm_add_ps(_mm_load_ps(sums + corners[0]), front));
    _mm_store_ps(sums + corners[1], _mm_add_ps(_mm_load_ps(sums + corners[1]), front));
    _mm_store_ps(sums + corners[2], _mm_add_ps(_mm_load_ps(sums + corners[2]), front));
  }
  float* out = vertices;
  for (int vertex = 0; vertex < vertexCount; ++vertex, out += FloatsPerVertex) {
    const __m128 sum = _mm_load_ps(sums + 4 * vertex);
    const __m128 p = _mm_load_ps(positions + 4 * vertex);
    // nx ny nz px, then py pz.
    const __m128 joint = _mm_shuffle_ps(sum, p, _MM_SHUFFLE(0, 0, 2, 2));
    _mm_storeu_ps(out, _mm_shuffle_ps(sum, joint, _MM_SHUFFLE(2, 0, 1, 0)));
    _mm_storel_pi(reinterpret_cast<__m64*>(out + 4), _mm_shuffle_ps(p, p, _MM_SHUFFLE(3, 3, 2, 1)));
  }
  NormalizeNormals(vertices, static_cast<size_t>(vertexCount));
  const auto lane = [](__m128 v, int i) {
    return _mm_cvtss_f32(i == 0 ? v : i == 1 ? _mm_shuffle_ps(v, v, 1) : _mm_shuffle_ps(v, v, 2));
  };
  return {lane(low, 0), lane(low, 1), lane(low, 2), lane(high, 0), lane(high, 1), lane(high, 2)};
}

#endif

}  // namespace

bool MD2Model::Load(const char* path, ModelRefusal* refusal) {
  return Load(path, refusal, Decoding::Fast);
}

bool MD2Model::Load(const char* path, ModelRefusal* refusal, Decoding decoding) {
  std::string unread;
  const std::optional<platform::ByteBuffer> bytes = ReadFileBytes(path, &unread);
  if (!bytes) return RefuseModel(refusal, "the file cannot be read: " + unread);
  const ByteView file(*bytes);
  const std::optional<Header> header = ReadHeader(file, refusal);
  if (!header) return false;
  if (!CheckFrameTransforms(file, header->frameOffset, header->FrameBytes(), header->frameCount,
                            refusal))
    return false;

  const std::vector<FileTriangle> triangles = ReadFileTriangles(
      file, header->triangleOffset, static_cast<size_t>(header->triangleCount), decoding);
  // Texture coordinates in pixels of the skin, divided by its size; not flipped or clamped.
  const TexCoordScale scale{true, 1.0f / static_cast<float>(header->skinWidth),
                            1.0f / static_cast<float>(header->skinHeight)};
  const std::vector<TexCoord> texCoords =
      ReadFileTexCoords(file, header->texCoordOffset, static_cast<size_t>(header->texCoordCount),
                        scale, decoding);
  const int vertices = header->vertexCount;
  const auto frameOffset = [&](int i) { return header->frameOffset + header->FrameBytes() * i; };
#if defined(__SSE2__)
  if (decoding == Decoding::Fast) {
    // Made at the first frame, which Assemble reads only once the split has checked every
    // triangle's positions against the vertex count.
    std::optional<FastFrameScratch> scratch;
    const auto readFrame = [&](int i, float* frame) {
      if (!scratch) scratch.emplace(triangles, vertices);
      return ReadFrameFast(file, frameOffset(i), vertices, *scratch, frame);
    };
    return Assemble(path, vertices, triangles, texCoords, CornerOrder::Reversed,
                    header->frameCount, readFrame, refusal, decoding);
  }
#endif
  const auto readFrame = [&](int i, float* frame) {
    return ReadFramePlain(file, frameOffset(i), vertices, triangles, frame);
  };
  return Assemble(path, vertices, triangles, texCoords, CornerOrder::Reversed, header->frameCount,
                  readFrame, refusal, decoding);
}
