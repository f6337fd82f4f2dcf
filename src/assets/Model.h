// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#pragma once
// The shared, read-only geometry of one kind of fish: triangles over indexed vertices, one
// texture coordinate per drawn vertex and one or more animation frames. Loaded once per file
// through the model cache; instances only point to it.
//
// The drawn vertex set is the vertexCount base vertices, whose normal and position every frame
// stores, followed by extraVertexCount extra vertices. Both file formats index positions and
// texture coordinates separately; a position met with a second texture coordinate needs a drawn
// vertex of its own, which copies the normal and position of its base vertex in whatever frame
// is drawn.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "geometry/BoundingBox.h"

class ByteView;

struct AlignedFree {
  bool owned = true;  // false for floats inside a block that another pointer owns
  void operator()(float* floats) const;
};
// Floats whose first element starts on a 16-byte boundary, for four-at-a-time loads.
using AlignedFloats = std::unique_ptr<float[], AlignedFree>;

// Room for count floats starting on a 16-byte boundary.
AlignedFloats AllocateAlignedFloats(size_t count);

// Floats inside a block owned elsewhere, which outlives the pointer; never freed through it.
inline AlignedFloats BorrowAlignedFloats(float* floats) {
  return AlignedFloats(floats, AlignedFree{false});
}

// Floats per vertex of a frame and of a drawn vertex array: normal x, y, z, then position x, y, z.
constexpr int FloatsPerVertex = 6;

struct ModelFrame {
  AlignedFloats vertices;  // FloatsPerVertex floats per base vertex, 24 bytes each
  BoundingBox box;         // this frame's box in model space
};

// One triangle as both formats store it: three position indices, then three texture-coordinate
// indices, 16 bits each.
constexpr uint64_t FileTriangleBytes = 12;
struct FileTriangle {
  std::array<uint16_t, 3> position;  // indices of base vertices
  std::array<uint16_t, 3> texCoord;  // indices into the file's texture coordinates
};

// Why a loader refused a model file.
struct ModelRefusal {
  // The file starts with the loader's magic: the reason is about a file of its format, not a
  // file of another format or none.
  bool ownMagic = false;
  // The first fault met, with its figures ("the triangles (2 x 12 bytes at offset 60) run past
  // the end of the file (70 bytes)").
  std::string reason;
};

// False, with refusal (when given) holding reason.
bool RefuseModel(ModelRefusal* refusal, const std::string& reason);

// "(x, y, z)", each as printf's %g writes it, for the figures of a reason.
std::string NumberTriple(float x, float y, float z);

// How a model format's files start: a 4-byte magic, then the format's version as a 32-bit
// word, within a header of headerBytes.
struct ModelFormat {
  const char* name;       // the format as the version refusal names it ("MD2")
  uint32_t magic;         // the first four bytes as one little-endian word
  const char* magicName;  // the magic's letters ("IDP2")
  uint32_t version;       // the only version the game reads
  bool signedVersion;     // the format stores its version as a signed number
  uint64_t headerBytes;
};

// Whether the file starts with the format's magic, holds its header and has its version;
// else false and why. Sets refusal->ownMagic once the magic matches.
bool CheckModelStart(const ByteView& file, const ModelFormat& format, ModelRefusal* refusal);

// Where a model file keeps its blocks, as its header says; both formats store the same three.
struct ModelBlocks {
  int64_t texCoordCount = 0;
  int64_t triangleCount = 0;
  int64_t frameCount = 0;
  uint64_t texCoordOffset = 0;
  uint64_t triangleOffset = 0;
  uint64_t frameOffset = 0;
  uint64_t texCoordBytes = 0;
  uint64_t frameBytes = 0;  // one whole frame, header and vertices
};

// Whether there is at least one triangle and one frame and every block lies inside the file;
// else false and why.
bool CheckModelBlocks(const ByteView& file, const ModelBlocks& blocks, ModelRefusal* refusal);

// A coarser version of a model's triangles over the same drawn vertices (see DetailLevels.h).
struct DetailLevel {
  std::vector<uint16_t> indices;  // 3 drawn vertices per triangle
  int32_t triangleCount = 0;
  // How far, in model units, its surface may lie from the full model's: the simplifier's
  // error, summed over the versions before it, and what its outline loses of any frame's box.
  float error = 0.0f;
};

// A texture coordinate u, v.
using TexCoord = std::array<float, 2>;

// How a loader decodes the blocks it has checked against the file size. Fast reads a checked
// block whole and takes the four-wide paths where the machine has them; Plain decodes one value
// at a time. Both give the same model to the bit: Plain is the reference that Fast is held to.
enum class Decoding { Fast, Plain };

// How a format stores its texture coordinates: two 16-bit numbers each, signed or not, which
// are multiplied by a scale for u and one for v.
constexpr uint64_t FileTexCoordBytes = 4;
struct TexCoordScale {
  bool isSigned;
  float u;
  float v;
};

// The count texture coordinates stored from offset on, scaled; the caller has checked that they
// lie in the file. Fast reads the checked block without checking every number again.
std::vector<TexCoord> ReadFileTexCoords(const ByteView& file, uint64_t offset, size_t count,
                                        const TexCoordScale& scale, Decoding decoding);

// The count triangles stored from offset on; the caller has checked that they lie in the file.
std::vector<FileTriangle> ReadFileTriangles(const ByteView& file, uint64_t offset, size_t count,
                                            Decoding decoding = Decoding::Fast);

// The order in which a format's corners are visited and drawn: GPXF keeps the file's order 0, 1,
// 2; MD2 reverses it to 2, 1, 0.
enum class CornerOrder { Forward, Reversed };

class Model {
 public:
  // Drawn vertex indices are 16 bits and 0xFFFF is kept free, so at most this many drawn vertices.
  static constexpr int MaxDrawnVertices = 65534;

  Model() = default;
  // Frees the arrays and buffer objects and takes the model out of the model cache.
  virtual ~Model();
  Model(const Model&) = delete;
  Model& operator=(const Model&) = delete;

  // Reads the file at path into the fields; on false the file was refused, the model is empty
  // and refusal (when given) says why.
  virtual bool Load(const char* path, ModelRefusal* refusal) = 0;
  bool Load(const char* path) { return Load(path, nullptr); }

  // vertexCount + extraVertexCount.
  int DrawnVertexCount() const { return vertexCount + extraVertexCount; }

  // Copies the normal and position of each extra vertex's base vertex within the drawn array.
  void AppendExtraVertices(float* drawnVertices) const;

  // The static buffer object with frame 0 of every drawn vertex, made on first call.
  uint32_t GetVertexBuffer();
  // The static buffer object with texCoords, made on first call.
  uint32_t GetTexCoordBuffer();
  // The static element buffer object with indices, made on first call; with a detail level
  // (1 for detailLevels[0] and so on), that version's indices.
  uint32_t GetIndexBuffer(int detail = 0);

  // The indices and triangle count of the version drawn at detail (0: the full model).
  const uint16_t* DetailIndices(int detail) const {
    return detail == 0 ? indices.get() : detailLevels[static_cast<size_t>(detail - 1)].indices.data();
  }
  int32_t DetailTriangles(int detail) const {
    return detail == 0 ? triangleCount : detailLevels[static_cast<size_t>(detail - 1)].triangleCount;
  }

  std::string fileName;                            // as passed to Load; empty until loaded
  std::unique_ptr<uint16_t[]> indices;             // 3 drawn vertices per triangle
  int32_t triangleCount = 0;
  int32_t vertexCount = 0;                         // base vertices, stored by every frame
  std::unique_ptr<uint16_t[]> extraVertexSources;  // base vertex copied by each extra vertex
  int32_t extraVertexCount = 0;
  std::unique_ptr<float[]> texCoords;              // u, v of every drawn vertex
  std::unique_ptr<ModelFrame[]> frames;
  int32_t frameCount = 0;
  // Coarser and coarser versions of the triangles, made at load; empty where none pays.
  std::vector<DetailLevel> detailLevels;
  uint32_t vertexBuffer = 0;
  uint32_t texCoordBuffer = 0;
  uint32_t indexBuffer = 0;
  std::vector<uint32_t> detailIndexBuffers;  // per detail level, made on first use; 0 until then

 protected:
  // The last steps of a load, the same for both formats: sets the counts, splits the vertices
  // and reads frameCount frames with readFrame(i, vertices), which fills the FloatsPerVertex
  // floats of each base vertex of frame i at vertices (on a 16-byte boundary) and returns the
  // frame's box; then the model takes path as its name. False, with the model left as new and
  // refusal (when given) saying why, when the split refuses the triangles or a frame's box is
  // not finite. The split takes the loader's decoding.
  bool Assemble(const char* path, int vertexCount, const std::vector<FileTriangle>& triangles,
                const std::vector<TexCoord>& texCoords, CornerOrder order, int frameCount,
                const std::function<BoundingBox(int, float*)>& readFrame, ModelRefusal* refusal,
                Decoding decoding);

 private:
  // Every loaded frame's vertices in one block, which the frames' pointers borrow: one
  // allocation per model instead of one per frame.
  AlignedFloats frameVertices_;

  // Back to the state of a new model.
  void ReleaseArrays();

  void DeleteBuffers();
  void FillFrameZero(float* drawnVertices) const;
};

// Gives every corner one drawn vertex, adding an extra vertex for each further texture
// coordinate that a position is paired with, and fills indices, extraVertexSources,
// extraVertexCount and texCoords. model.triangleCount must equal triangles.size() and
// model.vertexCount be set. A position that no triangle uses gets the texture coordinate (0, 0).
// False, with the model untouched, when a triangle indexes beyond vertexCount or texCoords or
// the drawn vertices would exceed Model::MaxDrawnVertices; then why (when given) names the
// triangle and corner. Fast checks every index in one pass before it splits; Plain checks each
// corner as it meets it.
bool SplitVertices(Model& model, const std::vector<FileTriangle>& triangles,
                   const std::vector<TexCoord>& texCoords, CornerOrder order,
                   std::string* why = nullptr, Decoding decoding = Decoding::Fast);
