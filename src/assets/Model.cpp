// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#include "assets/Model.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "assets/DetailFile.h"
#include "assets/FileBytes.h"
#include "assets/ModelCache.h"

void AlignedFree::operator()(float* floats) const {
  if (owned) std::free(floats);
}

AlignedFloats AllocateAlignedFloats(size_t count) {
  constexpr size_t alignment = 16;
  // aligned_alloc wants a whole number of alignment units, and at least one.
  const size_t bytes = (count * sizeof(float) + alignment - 1) / alignment * alignment;
  return AlignedFloats(static_cast<float*>(std::aligned_alloc(alignment, bytes ? bytes : alignment)));
}

Model::~Model() {
  ReleaseArrays();
  DeleteBuffers();
  if (fileName.empty()) return;
  // Only the entry that holds this model: a model loaded outside the cache under a cached path
  // must not take another model's entry with it.
  ModelCache& cache = GetModelCache();
  const auto entry = cache.find(fileName);
  if (entry != cache.end() && entry->second == this) cache.erase(entry);
  fileName.clear();
}

void Model::ReleaseArrays() {
  indices.reset();
  triangleCount = 0;
  vertexCount = 0;
  extraVertexSources.reset();
  extraVertexCount = 0;
  texCoords.reset();
  frames.reset();
  frameVertices_.reset();
  frameCount = 0;
  detailLevels.clear();
}

void Model::DeleteBuffers() {
  for (uint32_t* buffer : {&vertexBuffer, &texCoordBuffer, &indexBuffer}) {
    if (*buffer == 0) continue;
    glDeleteBuffers(1, buffer);
    *buffer = 0;
  }
  for (uint32_t& buffer : detailIndexBuffers)
    if (buffer != 0) glDeleteBuffers(1, &buffer);
  detailIndexBuffers.clear();
}

void Model::AppendExtraVertices(float* drawnVertices) const {
  for (int extra = 0; extra < extraVertexCount; ++extra) {
    const float* source = drawnVertices + extraVertexSources[extra] * FloatsPerVertex;
    float* target = drawnVertices + (vertexCount + extra) * FloatsPerVertex;
    std::memcpy(target, source, FloatsPerVertex * sizeof(float));
  }
}

void Model::FillFrameZero(float* drawnVertices) const {
  std::memcpy(drawnVertices, frames[0].vertices.get(),
              static_cast<size_t>(vertexCount) * FloatsPerVertex * sizeof(float));
  AppendExtraVertices(drawnVertices);
}

uint32_t Model::GetVertexBuffer() {
  if (vertexBuffer != 0) return vertexBuffer;
  const size_t floats = static_cast<size_t>(DrawnVertexCount()) * FloatsPerVertex;
  const GLsizeiptr bytes = static_cast<GLsizeiptr>(floats * sizeof(float));
  glGenBuffers(1, &vertexBuffer);
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
  glBufferData(GL_ARRAY_BUFFER, bytes, nullptr, GL_STATIC_DRAW);
  if (auto* mapped = static_cast<float*>(glMapBuffer(GL_ARRAY_BUFFER, GL_READ_WRITE))) {
    FillFrameZero(mapped);
    glUnmapBuffer(GL_ARRAY_BUFFER);
  } else {
    // A driver that cannot map still takes the data the plain way.
    std::vector<float> staged(floats);
    FillFrameZero(staged.data());
    glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, staged.data());
  }
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  return vertexBuffer;
}

namespace {

uint32_t MakeStaticBuffer(GLenum target, size_t bytes, const void* data) {
  uint32_t buffer = 0;
  glGenBuffers(1, &buffer);
  glBindBuffer(target, buffer);
  glBufferData(target, static_cast<GLsizeiptr>(bytes), data, GL_STATIC_DRAW);
  glBindBuffer(target, 0);
  return buffer;
}

}  // namespace

uint32_t Model::GetTexCoordBuffer() {
  if (texCoordBuffer == 0)
    texCoordBuffer = MakeStaticBuffer(
        GL_ARRAY_BUFFER, static_cast<size_t>(DrawnVertexCount()) * 2 * sizeof(float), texCoords.get());
  return texCoordBuffer;
}

uint32_t Model::GetIndexBuffer(int detail) {
  if (detail > 0) {
    detailIndexBuffers.resize(detailLevels.size(), 0);
    uint32_t& buffer = detailIndexBuffers[static_cast<size_t>(detail - 1)];
    if (buffer == 0)
      buffer = MakeStaticBuffer(GL_ELEMENT_ARRAY_BUFFER,
                                static_cast<size_t>(DetailTriangles(detail)) * 3 * sizeof(uint16_t),
                                DetailIndices(detail));
    return buffer;
  }
  if (indexBuffer == 0)
    indexBuffer = MakeStaticBuffer(GL_ELEMENT_ARRAY_BUFFER,
                                   static_cast<size_t>(triangleCount) * 3 * sizeof(uint16_t),
                                   indices.get());
  return indexBuffer;
}

namespace {

// Hands out drawn vertices for (position, texture coordinate) pairs: the first texture
// coordinate met for a position keeps the position's own index, every further one gets one
// extra vertex shared by all corners with that pairing.
class VertexSplitter {
 public:
  explicit VertexSplitter(int vertexCount)
      : texCoordOf_(static_cast<size_t>(vertexCount), Unassigned) {}

  // The drawn vertex for the pair; nullopt when one more would not fit 16-bit indices.
  std::optional<uint16_t> VertexFor(uint16_t position, uint16_t texCoord) {
    // A position's first use is no pattern a branch foresees: the pairing is taken without one.
    int32_t& assigned = texCoordOf_[position];
    const int32_t current = assigned;
    assigned = current == Unassigned ? texCoord : current;
    if (assigned == texCoord) return position;
    return ExtraVertexFor(position, texCoord);
  }

  // The file texture coordinate of every drawn vertex so far, or Unassigned, for setting a
  // position's first one directly; valid until the next extra vertex.
  int32_t* FirstTexCoords() { return texCoordOf_.data(); }

  // The extra vertex for a pair that is not the position's first; nullopt when one more would
  // not fit 16-bit indices.
  std::optional<uint16_t> ExtraVertexFor(uint16_t position, uint16_t texCoord) {
    const uint32_t key = static_cast<uint32_t>(position) << 16 | texCoord;
    const auto found = extraOf_.find(key);
    if (found != extraOf_.end()) return found->second;
    if (texCoordOf_.size() >= static_cast<size_t>(Model::MaxDrawnVertices)) return std::nullopt;
    const auto extra = static_cast<uint16_t>(texCoordOf_.size());
    sources_.push_back(position);
    texCoordOf_.push_back(texCoord);
    extraOf_.emplace(key, extra);
    return extra;
  }

  // Moves the extra vertices and the drawn texture coordinates into the model.
  void Commit(Model& model, const std::vector<TexCoord>& fileTexCoords) {
    model.extraVertexCount = static_cast<int32_t>(sources_.size());
    model.extraVertexSources.reset();
    if (!sources_.empty()) {
      model.extraVertexSources = std::make_unique<uint16_t[]>(sources_.size());
      std::copy(sources_.begin(), sources_.end(), model.extraVertexSources.get());
    }
    model.texCoords = std::make_unique<float[]>(texCoordOf_.size() * 2);
    for (size_t vertex = 0; vertex < texCoordOf_.size(); ++vertex) {
      const int32_t source = texCoordOf_[vertex];
      const TexCoord uv = source == Unassigned ? TexCoord{0.0f, 0.0f} : fileTexCoords[source];
      model.texCoords[vertex * 2] = uv[0];
      model.texCoords[vertex * 2 + 1] = uv[1];
    }
  }

 private:
  static constexpr int32_t Unassigned = -1;  // a position no corner has used yet

  std::vector<int32_t> texCoordOf_;  // file texture coordinate of every drawn vertex
  std::vector<uint16_t> sources_;    // base vertex of every extra vertex
  std::map<uint32_t, uint16_t> extraOf_;  // (position << 16 | texture coordinate) -> extra vertex
};

}  // namespace

bool RefuseModel(ModelRefusal* refusal, const std::string& reason) {
  if (refusal) refusal->reason = reason;
  return false;
}

std::string NumberTriple(float x, float y, float z) {
  char text[80];
  std::snprintf(text, sizeof text, "(%g, %g, %g)", static_cast<double>(x), static_cast<double>(y),
                static_cast<double>(z));
  return text;
}

bool CheckModelStart(const ByteView& file, const ModelFormat& format, ModelRefusal* refusal) {
  const std::string size = std::to_string(file.size());
  if (!file.Holds(0, 4)) return RefuseModel(refusal, "too short to be a model (" + size + " bytes)");
  if (file.U32(0) != format.magic) {
    return RefuseModel(refusal, "the file starts with \"" + PrintableText(file.Block(0, 4), 4, 4) +
                                    "\", not \"" + format.magicName + "\"");
  }
  if (refusal) refusal->ownMagic = true;
  if (!file.Holds(0, format.headerBytes)) {
    return RefuseModel(refusal, "truncated header: " + size + " of " +
                                    std::to_string(format.headerBytes) + " bytes");
  }
  if (file.U32(4) != format.version) {
    const auto number = [&format](uint32_t word) {
      return format.signedVersion ? std::to_string(static_cast<int32_t>(word))
                                  : std::to_string(word);
    };
    return RefuseModel(refusal, std::string(format.name) + " version " + number(file.U32(4)) +
                                    "; the game reads version " + number(format.version));
  }
  return true;
}

namespace {

bool CheckBlock(const ByteView& file, const char* name, uint64_t offset, int64_t count,
                uint64_t elementBytes, ModelRefusal* refusal) {
  if (file.HoldsArray(offset, static_cast<uint64_t>(count), elementBytes)) return true;
  return RefuseModel(refusal, std::string("the ") + name + " (" + std::to_string(count) + " x " +
                                  std::to_string(elementBytes) + " bytes at offset " +
                                  std::to_string(offset) + ") run past the end of the file (" +
                                  std::to_string(file.size()) + " bytes)");
}

}  // namespace

bool CheckModelBlocks(const ByteView& file, const ModelBlocks& blocks, ModelRefusal* refusal) {
  const auto fewer = [refusal](int64_t count, const char* what) {
    return RefuseModel(refusal, count == 0 ? std::string("no ") + what
                                           : "a negative count (" + std::to_string(count) + " " +
                                                 what + ")");
  };
  if (blocks.triangleCount < 1) return fewer(blocks.triangleCount, "triangles");
  if (blocks.frameCount < 1) return fewer(blocks.frameCount, "frames");
  return CheckBlock(file, "texture coordinates", blocks.texCoordOffset, blocks.texCoordCount,
                    blocks.texCoordBytes, refusal) &&
         CheckBlock(file, "triangles", blocks.triangleOffset, blocks.triangleCount,
                    FileTriangleBytes, refusal) &&
         CheckBlock(file, "frames", blocks.frameOffset, blocks.frameCount, blocks.frameBytes,
                    refusal);
}

std::vector<TexCoord> ReadFileTexCoords(const ByteView& file, uint64_t offset, size_t count,
                                        const TexCoordScale& scale, Decoding decoding) {
  std::vector<TexCoord> texCoords(count);
  const auto number = [&scale](uint16_t bits) {
    return scale.isSigned ? static_cast<float>(static_cast<int16_t>(bits))
                          : static_cast<float>(bits);
  };
  const uint8_t* block = count > 0 ? file.Block(offset, FileTexCoordBytes * count) : nullptr;
  if (decoding == Decoding::Fast && block) {
    size_t i = 0;
#if defined(__SSE2__)
    // Four texture coordinates, eight numbers, at a time: widened to 32 bits as their sign
    // says, converted and scaled as the loop below does.
    static_assert(sizeof(TexCoord) == 2 * sizeof(float), "a TexCoord is its two floats");
    const __m128 scales = _mm_setr_ps(scale.u, scale.v, scale.u, scale.v);
    const __m128i zero = _mm_setzero_si128();
    auto* const out = reinterpret_cast<float*>(texCoords.data());
    for (; i + 4 <= count; i += 4) {
      const __m128i words =
          _mm_loadu_si128(reinterpret_cast<const __m128i*>(block + FileTexCoordBytes * i));
      const __m128i low = scale.isSigned ? _mm_srai_epi32(_mm_unpacklo_epi16(words, words), 16)
                                         : _mm_unpacklo_epi16(words, zero);
      const __m128i high = scale.isSigned ? _mm_srai_epi32(_mm_unpackhi_epi16(words, words), 16)
                                          : _mm_unpackhi_epi16(words, zero);
      _mm_storeu_ps(out + 2 * i, _mm_mul_ps(_mm_cvtepi32_ps(low), scales));
      _mm_storeu_ps(out + 2 * i + 4, _mm_mul_ps(_mm_cvtepi32_ps(high), scales));
    }
#endif
    const auto u16 = [block](size_t at) {
      return static_cast<uint16_t>(block[at] | block[at + 1] << 8);
    };
    for (; i < count; ++i)
      texCoords[i] = {number(u16(FileTexCoordBytes * i)) * scale.u,
                      number(u16(FileTexCoordBytes * i + 2)) * scale.v};
    return texCoords;
  }
  for (size_t i = 0; i < count; ++i) {
    const uint64_t at = offset + FileTexCoordBytes * i;
    texCoords[i] = {number(file.U16(at)) * scale.u, number(file.U16(at + 2)) * scale.v};
  }
  return texCoords;
}

std::vector<FileTriangle> ReadFileTriangles(const ByteView& file, uint64_t offset, size_t count,
                                            Decoding decoding) {
  std::vector<FileTriangle> triangles(count);
#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
  // The file's triangles are the struct's own layout on a little-endian machine.
  static_assert(sizeof(FileTriangle) == FileTriangleBytes, "FileTriangle has no padding");
  const uint8_t* block = count > 0 ? file.Block(offset, FileTriangleBytes * count) : nullptr;
  if (decoding == Decoding::Fast && block) {
    std::memcpy(triangles.data(), block, FileTriangleBytes * count);
    return triangles;
  }
#else
  (void)decoding;
#endif
  for (size_t i = 0; i < count; ++i) {
    const uint64_t at = offset + FileTriangleBytes * i;
    for (int corner = 0; corner < 3; ++corner) {
      triangles[i].position[corner] = file.U16(at + 2 * corner);
      triangles[i].texCoord[corner] = file.U16(at + 6 + 2 * corner);
    }
  }
  return triangles;
}

namespace {

// Why a frame's box is of no use to the game, which draws, culls and collides by it; empty when
// it is. A corner that is not a number or infinite hides the fish and keeps it from being eaten.
std::string BoxFault(const BoundingBox& box) {
  const float ends[6] = {box.minX, box.minY, box.minZ, box.maxX, box.maxY, box.maxZ};
  if (std::all_of(ends, ends + 6, [](float end) { return std::isfinite(end); })) return "";
  return "from " + NumberTriple(box.minX, box.minY, box.minZ) + " to " +
         NumberTriple(box.maxX, box.maxY, box.maxZ) + " is not finite";
}

}  // namespace

bool Model::Assemble(const char* path, int baseVertices, const std::vector<FileTriangle>& triangles,
                     const std::vector<TexCoord>& fileTexCoords, CornerOrder order, int frameTotal,
                     const std::function<BoundingBox(int, float*)>& readFrame,
                     ModelRefusal* refusal, Decoding decoding) {
  vertexCount = baseVertices;
  triangleCount = static_cast<int32_t>(triangles.size());
  frameCount = frameTotal;
  if (!SplitVertices(*this, triangles, fileTexCoords, order, refusal ? &refusal->reason : nullptr,
                     decoding)) {
    ReleaseArrays();
    return false;
  }
  // Each frame starts on a 16-byte boundary: its floats rounded up to a multiple of four.
  const size_t frameFloats = (static_cast<size_t>(vertexCount) * FloatsPerVertex + 3) / 4 * 4;
  frameVertices_ = AllocateAlignedFloats(frameFloats * static_cast<size_t>(frameCount));
  frames = std::make_unique<ModelFrame[]>(static_cast<size_t>(frameCount));
  for (int i = 0; i < frameCount; ++i) {
    float* vertices = frameVertices_.get() + frameFloats * static_cast<size_t>(i);
    frames[i].vertices = BorrowAlignedFloats(vertices);
    frames[i].box = readFrame(i, vertices);
    const std::string fault = BoxFault(frames[i].box);
    if (!fault.empty()) {
      ReleaseArrays();
      return RefuseModel(refusal, "frame " + std::to_string(i) + "'s box " + fault);
    }
  }
  fileName = path;
  LoadDetailLevels(*this);
  return true;
}

namespace {

// What the split refuses when a pairing needs one drawn vertex more than 16-bit indices hold.
std::string DrawnLimitReason(size_t triangle, int corner) {
  return "triangle " + std::to_string(triangle) + " corner " + std::to_string(corner) +
         " needs drawn vertex number " + std::to_string(Model::MaxDrawnVertices + 1) +
         "; 16-bit indices hold at most " + std::to_string(Model::MaxDrawnVertices);
}

// Whether every corner names a position below vertexCount and a texture coordinate below
// texCoordCount; one pass without branches, eight 16-bit indices at a time where SSE2 is there.
bool IndicesInRange(const std::vector<FileTriangle>& triangles, int vertexCount,
                    size_t texCoordCount) {
  if (triangles.empty()) return true;
  if (vertexCount <= 0 || texCoordCount == 0) return false;
  // Both fit 16 bits: the split refuses more base vertices than drawn indices hold.
  const auto lastPosition = static_cast<uint16_t>(vertexCount - 1);
  const auto lastTexCoord = static_cast<uint16_t>(std::min<size_t>(texCoordCount, 65536) - 1);
  size_t first = 0;
  bool inRange = true;
#if defined(__SSE2__)
  // Four triangles, 24 indices in three registers: lanes of positions and of texture
  // coordinates take turns three by three. An index beyond its last one leaves a nonzero
  // difference where the differences saturate at zero.
  static_assert(sizeof(FileTriangle) == 12, "FileTriangle is its six indices");
  const auto p = static_cast<int16_t>(lastPosition), t = static_cast<int16_t>(lastTexCoord);
  const __m128i last0 = _mm_setr_epi16(p, p, p, t, t, t, p, p);
  const __m128i last1 = _mm_setr_epi16(p, t, t, t, p, p, p, t);
  const __m128i last2 = _mm_setr_epi16(t, t, p, p, p, t, t, t);
  const auto* bytes = reinterpret_cast<const uint8_t*>(triangles.data());
  __m128i beyond = _mm_setzero_si128();
  for (; first + 4 <= triangles.size(); first += 4, bytes += 48) {
    const auto load = [bytes](int at) {
      return _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + at));
    };
    beyond = _mm_or_si128(beyond, _mm_subs_epu16(load(0), last0));
    beyond = _mm_or_si128(beyond, _mm_subs_epu16(load(16), last1));
    beyond = _mm_or_si128(beyond, _mm_subs_epu16(load(32), last2));
  }
  inRange = _mm_movemask_epi8(_mm_cmpeq_epi16(beyond, _mm_setzero_si128())) == 0xFFFF;
#endif
  uint16_t position = 0, texCoord = 0;
  for (size_t triangle = first; triangle < triangles.size(); ++triangle) {
    for (int corner = 0; corner < 3; ++corner) {
      position = std::max(position, triangles[triangle].position[corner]);
      texCoord = std::max(texCoord, triangles[triangle].texCoord[corner]);
    }
  }
  return inRange && position <= lastPosition && texCoord <= lastTexCoord;
}

// The corner visited at the given visit of a triangle.
template <CornerOrder order>
constexpr int CornerAt(int visit) {
  return order == CornerOrder::Forward ? visit : 2 - visit;
}

// The split of triangles whose indices are all in range, to the same result as the checked
// loop: each position's first texture coordinate is found first, by pairing the corners from
// the last visited to the first so that the first visit's pairing stays; then a corner that
// meets its position's first texture coordinate needs only a comparison.
template <CornerOrder order>
bool SplitInRange(const std::vector<FileTriangle>& triangles, VertexSplitter& splitter,
                  uint16_t* indices, std::string* why) {
  constexpr int c0 = CornerAt<order>(0), c1 = CornerAt<order>(1), c2 = CornerAt<order>(2);
  int32_t* first = splitter.FirstTexCoords();
  for (size_t triangle = triangles.size(); triangle-- > 0;) {
    const FileTriangle& corners = triangles[triangle];
    first[corners.position[c2]] = corners.texCoord[c2];
    first[corners.position[c1]] = corners.texCoord[c1];
    first[corners.position[c0]] = corners.texCoord[c0];
  }
  for (size_t triangle = 0; triangle < triangles.size(); ++triangle) {
    const FileTriangle& corners = triangles[triangle];
    uint16_t* drawn = indices + triangle * 3;
    const auto& position = corners.position;
    const auto& texCoord = corners.texCoord;
    // Mostly all three corners keep their positions' indices: one branch for the triangle.
    const uint16_t p0 = position[c0], p1 = position[c1], p2 = position[c2];
    if ((first[p0] == texCoord[c0]) & (first[p1] == texCoord[c1]) & (first[p2] == texCoord[c2])) {
      drawn[0] = p0;
      drawn[1] = p1;
      drawn[2] = p2;
      continue;
    }
    for (int visit = 0; visit < 3; ++visit) {
      const int corner = CornerAt<order>(visit);
      if (first[position[corner]] == texCoord[corner]) {
        drawn[visit] = position[corner];
        continue;
      }
      const std::optional<uint16_t> vertex =
          splitter.ExtraVertexFor(position[corner], texCoord[corner]);
      if (!vertex) {
        if (why) *why = DrawnLimitReason(triangle, corner);
        return false;
      }
      drawn[visit] = *vertex;
      first = splitter.FirstTexCoords();
    }
  }
  return true;
}

}  // namespace

bool SplitVertices(Model& model, const std::vector<FileTriangle>& triangles,
                   const std::vector<TexCoord>& texCoords, CornerOrder order, std::string* why,
                   Decoding decoding) {
  const int vertexCount = model.vertexCount;
  const auto refuse = [why](const std::string& reason) {
    if (why) *why = reason;
    return false;
  };
  if (vertexCount < 0)
    return refuse("a negative count (" + std::to_string(vertexCount) + " vertices)");
  if (vertexCount > Model::MaxDrawnVertices)
    return refuse(std::to_string(vertexCount) + " vertices; 16-bit indices hold at most " +
                  std::to_string(Model::MaxDrawnVertices));
  if (decoding == Decoding::Fast && IndicesInRange(triangles, vertexCount, texCoords.size())) {
    std::unique_ptr<uint16_t[]> indices(new uint16_t[triangles.size() * 3]);
    VertexSplitter splitter(vertexCount);
    const auto split = order == CornerOrder::Forward ? SplitInRange<CornerOrder::Forward>
                                                     : SplitInRange<CornerOrder::Reversed>;
    if (!split(triangles, splitter, indices.get(), why)) return false;
    model.indices = std::move(indices);
    splitter.Commit(model, texCoords);
    return true;
  }
  VertexSplitter splitter(vertexCount);
  auto indices = std::make_unique<uint16_t[]>(triangles.size() * 3);
  for (size_t triangle = 0; triangle < triangles.size(); ++triangle) {
    for (int visit = 0; visit < 3; ++visit) {
      const int corner = order == CornerOrder::Forward ? visit : 2 - visit;
      const uint16_t position = triangles[triangle].position[corner];
      const uint16_t texCoord = triangles[triangle].texCoord[corner];
      const auto where = [&] {
        return "triangle " + std::to_string(triangle) + " corner " + std::to_string(corner);
      };
      if (position >= vertexCount)
        return refuse(where() + " names position " + std::to_string(position) +
                      "; the file has " + std::to_string(vertexCount));
      if (texCoord >= texCoords.size())
        return refuse(where() + " names texture coordinate " + std::to_string(texCoord) +
                      "; the file has " + std::to_string(texCoords.size()));
      const std::optional<uint16_t> vertex = splitter.VertexFor(position, texCoord);
      if (!vertex) return refuse(DrawnLimitReason(triangle, corner));
      indices[triangle * 3 + visit] = *vertex;
    }
  }
  model.indices = std::move(indices);
  splitter.Commit(model, texCoords);
  return true;
}
