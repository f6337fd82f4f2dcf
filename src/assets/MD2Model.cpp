#include "assets/MD2Model.h"

#include <algorithm>
#include <cstring>
#include <optional>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// The frame's scale and translation, which turn its bytes into positions.
struct FrameTransform {
  Vec3 scale;
  Vec3 shift;
};

FrameTransform ReadFrameTransform(const ByteView& file, uint64_t offset) {
  return {{file.F32(offset), file.F32(offset + 4), file.F32(offset + 8)},
          {file.F32(offset + 12), file.F32(offset + 16), file.F32(offset + 20)}};
}

// Decodes the frame stored at offset: scale, translation, name, then a byte triple per base
// vertex, converted from MD2's z-up axes to the game's y-up axes.
ModelFrame ReadFramePlain(const ByteView& file, uint64_t offset, int vertexCount,
                          const std::vector<FileTriangle>& triangles) {
  const auto [scale, shift] = ReadFrameTransform(file, offset);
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

#if defined(__SSE2__)

// The same frame as ReadFramePlain, to the bit: the same operations on each number, each
// vertex's three at once, and the normals summed triangle by triangle in the same order. scratch
// has room for 8 floats per base vertex on a 16-byte boundary: a position and a normal sum of
// four floats each, the fourth unused.
ModelFrame ReadFrameFast(const ByteView& file, uint64_t offset, int vertexCount,
                         const std::vector<FileTriangle>& triangles, float* scratch) {
  const auto [scale, shift] = ReadFrameTransform(file, offset);
  // Lanes x, z, y: the game's x, y and -z.
  const __m128 scaleLanes = _mm_setr_ps(scale.x, scale.z, scale.y, 0.0f);
  const __m128 shiftLanes = _mm_setr_ps(shift.x, shift.z, shift.y, 0.0f);
  const __m128 negateThird = _mm_castsi128_ps(_mm_setr_epi32(0, 0, INT32_MIN, 0));
  const __m128i zero = _mm_setzero_si128();
  // The header has checked that the frame lies inside the file.
  const uint8_t* in =
      file.Block(offset + FrameHeaderBytes, FrameVertexBytes * static_cast<uint64_t>(vertexCount));
  const auto decode = [&](int vertex) {
    int32_t bytes;
    std::memcpy(&bytes, in + FrameVertexBytes * vertex, sizeof bytes);
    const __m128i widened = _mm_unpacklo_epi16(
        _mm_unpacklo_epi8(_mm_cvtsi32_si128(bytes), zero), zero);  // x y z normal index
    const __m128 xyz = _mm_cvtepi32_ps(widened);
    const __m128 xzy = _mm_shuffle_ps(xyz, xyz, _MM_SHUFFLE(3, 1, 2, 0));
    return _mm_xor_ps(_mm_add_ps(shiftLanes, _mm_mul_ps(scaleLanes, xzy)), negateThird);
  };
  const auto position = [scratch](int vertex) { return scratch + 8 * vertex; };
  const auto normalSum = [scratch](int vertex) { return scratch + 8 * vertex + 4; };
  __m128 low = vertexCount > 0 ? decode(0) : _mm_setzero_ps();
  __m128 high = low;
  for (int vertex = 0; vertex < vertexCount; ++vertex) {
    const __m128 p = decode(vertex);
    _mm_store_ps(position(vertex), p);
    _mm_store_ps(normalSum(vertex), _mm_setzero_ps());
    // std::min(box, p) is p < box ? p : box, as _mm_min_ps(p, box) is; likewise for the maximum.
    low = _mm_min_ps(p, low);
    high = _mm_max_ps(p, high);
  }
  for (const FileTriangle& triangle : triangles) {
    const __m128 p0 = _mm_load_ps(position(triangle.position[0]));
    const __m128 p1 = _mm_load_ps(position(triangle.position[1]));
    const __m128 p2 = _mm_load_ps(position(triangle.position[2]));
    const __m128 a = _mm_sub_ps(p2, p1);
    const __m128 b = _mm_sub_ps(p2, p0);
    // Cross(a, b) lane by lane as Vec3's: a.yzx × b.zxy − a.zxy × b.yzx.
    const __m128 front = _mm_sub_ps(
        _mm_mul_ps(_mm_shuffle_ps(a, a, _MM_SHUFFLE(3, 0, 2, 1)),
                   _mm_shuffle_ps(b, b, _MM_SHUFFLE(3, 1, 0, 2))),
        _mm_mul_ps(_mm_shuffle_ps(a, a, _MM_SHUFFLE(3, 1, 0, 2)),
                   _mm_shuffle_ps(b, b, _MM_SHUFFLE(3, 0, 2, 1))));
    for (uint16_t corner : triangle.position) {
      float* sum = normalSum(corner);
      _mm_store_ps(sum, _mm_add_ps(_mm_load_ps(sum), front));
    }
  }
  ModelFrame frame;
  frame.vertices = AllocateAlignedFloats(static_cast<size_t>(vertexCount) * FloatsPerVertex);
  float* out = frame.vertices.get();
  for (int vertex = 0; vertex < vertexCount; ++vertex, out += FloatsPerVertex) {
    const __m128 sum = _mm_load_ps(normalSum(vertex));
    const __m128 p = _mm_load_ps(position(vertex));
    // nx ny nz px, then py pz.
    const __m128 joint = _mm_shuffle_ps(sum, p, _MM_SHUFFLE(0, 0, 2, 2));
    _mm_storeu_ps(out, _mm_shuffle_ps(sum, joint, _MM_SHUFFLE(2, 0, 1, 0)));
    _mm_storel_pi(reinterpret_cast<__m64*>(out + 4), _mm_shuffle_ps(p, p, _MM_SHUFFLE(3, 3, 2, 1)));
  }
  NormalizeNormals(frame.vertices.get(), static_cast<size_t>(vertexCount));
  float lowest[4], highest[4];
  _mm_storeu_ps(lowest, low);
  _mm_storeu_ps(highest, high);
  frame.box = {lowest[0], lowest[1], lowest[2], highest[0], highest[1], highest[2]};
  return frame;
}

#endif

}  // namespace

bool MD2Model::Load(const char* path, ModelRefusal* refusal) {
  return Load(path, refusal, Decoding::Fast);
}

bool MD2Model::Load(const char* path, ModelRefusal* refusal, Decoding decoding) {
  const std::optional<std::vector<uint8_t>> bytes = ReadFileBytes(path);
  if (!bytes) return RefuseModel(refusal, "the file cannot be read");
  const ByteView file(*bytes);
  const std::optional<Header> header = ReadHeader(file, refusal);
  if (!header) return false;

  const std::vector<FileTriangle> triangles = ReadFileTriangles(
      file, header->triangleOffset, static_cast<size_t>(header->triangleCount), decoding);
  const std::vector<TexCoord> texCoords = ReadTexCoords(file, *header);
  const int vertices = header->vertexCount;
  const auto frameOffset = [&](int i) { return header->frameOffset + header->FrameBytes() * i; };
#if defined(__SSE2__)
  if (decoding == Decoding::Fast) {
    const AlignedFloats scratch = AllocateAlignedFloats(static_cast<size_t>(vertices) * 8);
    const auto readFrame = [&](int i) {
      return ReadFrameFast(file, frameOffset(i), vertices, triangles, scratch.get());
    };
    return Assemble(path, vertices, triangles, texCoords, CornerOrder::Reversed,
                    header->frameCount, readFrame, refusal);
  }
#endif
  const auto readFrame = [&](int i) {
    return ReadFramePlain(file, frameOffset(i), vertices, triangles);
  };
  return Assemble(path, vertices, triangles, texCoords, CornerOrder::Reversed, header->frameCount,
                  readFrame, refusal);
}
