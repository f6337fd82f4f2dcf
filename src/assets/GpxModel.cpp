// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#include "assets/GpxModel.h"

#include <optional>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "assets/FileBytes.h"

namespace {

constexpr uint64_t HeaderBytes = 28;
// "GPXF" read as one little-endian word, version 1, an unsigned word.
constexpr ModelFormat Format{"GPXF", 'G' | 'P' << 8 | 'X' << 16 | 'F' << 24, "GPXF", 1, false,
                             HeaderBytes};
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

// The header, if the file is a GPXF file whose three blocks lie inside it; else why not.
std::optional<Header> ReadHeader(const ByteView& file, ModelRefusal* refusal) {
  if (!CheckModelStart(file, Format, refusal)) return std::nullopt;
  const Header header{file.U16(8),  file.U16(10), file.U16(12), file.U16(14),
                      file.U32(16), file.U32(20), file.U32(24)};
  const ModelBlocks blocks{header.texCoordCount,  header.triangleCount,  header.frameCount,
                           header.texCoordOffset, header.triangleOffset, header.frameOffset,
                           FileTexCoordBytes,     header.FrameBytes()};
  if (!CheckModelBlocks(file, blocks, refusal)) return std::nullopt;
  return header;
}

// Decodes the frame stored at offset: a header with the box as minimum and extent, then the
// quantised positions and normals of every base vertex. Plain decodes every vertex with the
// scalar loop.
BoundingBox ReadFrame(const ByteView& file, uint64_t offset, int vertexCount, Decoding decoding,
                      float* out) {
  float minimum[3], extent[3], step[3];
  for (int axis = 0; axis < 3; ++axis) {
    minimum[axis] = file.F32(offset + 16 + 4 * axis);
    extent[axis] = file.F32(offset + 28 + 4 * axis);
    step[axis] = extent[axis] * UnitStep;
  }
  // The header has checked that the frame lies inside the file.
  const uint8_t* in =
      file.Block(offset + FrameHeaderBytes, FrameVertexBytes * static_cast<uint64_t>(vertexCount));
  int vertex = 0;
#if defined(__SSE2__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
  // Two vertices at a time, 24 bytes into twelve floats in three registers, with the scalar
  // loop's operations and so its result; a subtraction of 1 is the addition of -1, to the bit.
  // The frame starts on a 16-byte boundary and every pair takes 48 bytes, so the stores are
  // aligned; an odd last vertex is left to the scalar loop.
  // Lanes in the file's order: position x y z, normal x y z, then the same for the second.
  const __m128 step0 = _mm_setr_ps(step[0], step[1], step[2], NormalStep);
  const __m128 step1 = _mm_setr_ps(NormalStep, NormalStep, step[0], step[1]);
  const __m128 step2 = _mm_setr_ps(step[2], NormalStep, NormalStep, NormalStep);
  const __m128 base0 = _mm_setr_ps(minimum[0], minimum[1], minimum[2], -1.0f);
  const __m128 base1 = _mm_setr_ps(-1.0f, -1.0f, minimum[0], minimum[1]);
  const __m128 base2 = _mm_setr_ps(minimum[2], -1.0f, -1.0f, -1.0f);
  const __m128i zero = _mm_setzero_si128();
  for (; decoding == Decoding::Fast && vertex + 2 <= vertexCount;
       vertex += 2, in += 2 * FrameVertexBytes, out += 2 * FloatsPerVertex) {
    const __m128i first = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
    const __m128i last = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(in + 16));
    const __m128 r0 = _mm_add_ps(
        base0, _mm_mul_ps(_mm_cvtepi32_ps(_mm_unpacklo_epi16(first, zero)), step0));
    const __m128 r1 = _mm_add_ps(
        base1, _mm_mul_ps(_mm_cvtepi32_ps(_mm_unpackhi_epi16(first, zero)), step1));
    const __m128 r2 = _mm_add_ps(
        base2, _mm_mul_ps(_mm_cvtepi32_ps(_mm_unpacklo_epi16(last, zero)), step2));
    // Out as normal then position: r0[3] r1[0] r1[1] r0[0] | r0[1] r0[2] r2[1] r2[2] |
    // r2[3] r1[2] r1[3] r2[0].
    const __m128 head = _mm_shuffle_ps(r0, r1, _MM_SHUFFLE(1, 0, 0, 3));
    const __m128 tail = _mm_shuffle_ps(r2, r1, _MM_SHUFFLE(3, 2, 0, 3));
    _mm_store_ps(out, _mm_shuffle_ps(head, head, _MM_SHUFFLE(1, 3, 2, 0)));
    _mm_store_ps(out + 4, _mm_shuffle_ps(r0, r2, _MM_SHUFFLE(2, 1, 2, 1)));
    _mm_store_ps(out + 8, _mm_shuffle_ps(tail, tail, _MM_SHUFFLE(1, 3, 2, 0)));
  }
#else
  (void)decoding;
#endif
  for (; vertex < vertexCount; ++vertex, in += FrameVertexBytes, out += FloatsPerVertex) {
    for (int axis = 0; axis < 3; ++axis) {
      const auto position = static_cast<uint16_t>(in[2 * axis] | in[2 * axis + 1] << 8);
      const auto normal = static_cast<uint16_t>(in[6 + 2 * axis] | in[7 + 2 * axis] << 8);
      out[axis] = normal * NormalStep - 1.0f;
      out[3 + axis] = minimum[axis] + position * step[axis];
    }
  }
  return {minimum[0], minimum[1], minimum[2], minimum[0] + extent[0], minimum[1] + extent[1],
          minimum[2] + extent[2]};
}

}  // namespace

bool GpxModel::Load(const char* path, ModelRefusal* refusal) {
  return Load(path, refusal, Decoding::Fast);
}

bool GpxModel::Load(const char* path, ModelRefusal* refusal, Decoding decoding) {
  std::string unread;
  const std::optional<platform::ByteBuffer> bytes = ReadFileBytes(path, &unread);
  if (!bytes) return RefuseModel(refusal, "the file cannot be read: " + unread);
  const ByteView file(*bytes);
  const std::optional<Header> header = ReadHeader(file, refusal);
  if (!header) return false;

  const auto readFrame = [&](int i, float* vertices) {
    return ReadFrame(file, header->frameOffset + header->FrameBytes() * i, header->vertexCount,
                     decoding, vertices);
  };
  return Assemble(path, header->vertexCount,
                  ReadFileTriangles(file, header->triangleOffset, header->triangleCount, decoding),
                  ReadFileTexCoords(file, header->texCoordOffset, header->texCoordCount,
                                    {false, UnitStep, UnitStep}, decoding),
                  CornerOrder::Forward, header->frameCount, readFrame, refusal, decoding);
}
