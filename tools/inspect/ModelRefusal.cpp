/*
 * Finds the first fault of a model file by checking its raw bytes in stages, each relying on the
 * ones before it. The four magic bytes pick a header reader, which fills a Layout with the counts,
 * offsets and bytes per frame vertex of that format. From there both formats share the same
 * checks: the counts, then whether each block lies inside the file, then the indices of the
 * triangles. A shared check returns a sentence for a fault, and an empty string lets the next one
 * run.
 */
#include "ModelRefusal.h"

#include "assets/FileBytes.h"
#include "assets/Model.h"

#include <cstdio>
#include <optional>
#include <set>
#include <vector>

namespace inspect {
namespace {

// Where a format keeps its blocks, read from its header; both formats store triangles alike.
struct Layout {
  // Counts are signed and 64 bits wide so that a negative MD2 count stays negative until it is
  // refused, and GPXF's unsigned 16-bit counts fit as well.
  int64_t vertexCount = 0;
  int64_t texCoordCount = 0;
  int64_t triangleCount = 0;
  int64_t frameCount = 0;
  uint64_t texCoordOffset = 0;
  uint64_t triangleOffset = 0;
  uint64_t frameOffset = 0;
  uint64_t frameVertexBytes = 0;  // 12 in GPXF, 4 in MD2; both frame headers are 40 bytes
};

constexpr uint64_t kTexCoordBytes = 4;
// Six 16-bit numbers: three position indices, then three texture coordinate indices.
constexpr uint64_t kTriangleBytes = 12;
constexpr uint64_t kFrameHeaderBytes = 40;
constexpr uint64_t kGpxfHeaderBytes = 28;
constexpr uint64_t kMd2HeaderBytes = 68;

// Takes unsigned numbers only: -1 would print as 18446744073709551615. Header values that may be
// negative go straight to std::to_string instead.
std::string Number(uint64_t number) { return std::to_string(number); }

std::string TruncatedHeader(size_t size, uint64_t headerBytes) {
  return "truncated header: " + Number(size) + " of " + Number(headerBytes) + " bytes";
}

// The GPXF header's layout, or why the header alone is refused.
std::optional<Layout> ReadGpxfLayout(const ByteView& file, size_t size, std::string* reason) {
  // Must come before any field is read; the last field, at offset 24, ends exactly at byte 28.
  if (size < kGpxfHeaderBytes) {
    *reason = TruncatedHeader(size, kGpxfHeaderBytes);
    return std::nullopt;
  }
  if (file.U32(4) != 1) {
    *reason = "GPXF version " + Number(file.U32(4)) + "; the game reads version 1";
    return std::nullopt;
  }
  Layout layout;
  layout.vertexCount = file.U16(8);
  layout.texCoordCount = file.U16(10);
  layout.triangleCount = file.U16(12);
  layout.frameCount = file.U16(14);
  layout.texCoordOffset = file.U32(16);
  layout.triangleOffset = file.U32(20);
  layout.frameOffset = file.U32(24);
  layout.frameVertexBytes = 12;
  return layout;
}

// The MD2 header's layout, or why the header alone is refused.
std::optional<Layout> ReadMd2Layout(const ByteView& file, size_t size, std::string* reason) {
  if (size < kMd2HeaderBytes) {
    *reason = TruncatedHeader(size, kMd2HeaderBytes);
    return std::nullopt;
  }
  if (file.I32(4) != 8) {
    *reason = "MD2 version " + std::to_string(file.I32(4)) + "; the game reads version 8";
    return std::nullopt;
  }
  // Both sides are tested for zero because either one serves as a divisor.
  if (file.I32(8) == 0 || file.I32(12) == 0) {
    *reason = "skin size " + std::to_string(file.I32(8)) + " x " + std::to_string(file.I32(12)) +
              ": texture coordinates are divided by it";
    return std::nullopt;
  }
  Layout layout;
  layout.vertexCount = file.I32(24);
  layout.texCoordCount = file.I32(28);
  layout.triangleCount = file.I32(32);
  layout.frameCount = file.I32(40);
  layout.texCoordOffset = file.U32(48);
  layout.triangleOffset = file.U32(52);
  layout.frameOffset = file.U32(56);
  layout.frameVertexBytes = 4;
  // Later checks turn these two counts into unsigned numbers, where a negative one would become
  // huge, so they are refused here. Negative triangle and frame counts need no test, since
  // CountFault refuses anything below 1.
  if (layout.vertexCount < 0 || layout.texCoordCount < 0) {
    *reason = "a negative count (" + std::to_string(layout.vertexCount) + " vertices, " +
              std::to_string(layout.texCoordCount) + " texture coordinates)";
    return std::nullopt;
  }
  return layout;
}

// A vertex count of zero passes here, but TriangleFault then refuses the first corner, as no
// position index is below zero.
std::string CountFault(const Layout& layout) {
  if (layout.triangleCount < 1) return "no triangles";
  if (layout.frameCount < 1) return "no frames";
  if (layout.vertexCount > Model::MaxDrawnVertices)
    return Number(layout.vertexCount) + " vertices; 16-bit indices hold at most " +
           Number(Model::MaxDrawnVertices);
  return "";
}

std::string BlockFault(const char* name, uint64_t offset, uint64_t count, uint64_t bytes,
                       size_t size) {
  // Subtracting from size, rather than adding to offset, keeps the sum from wrapping, and the
  // first test keeps the subtraction from going below zero. For 10 items of 12 bytes at offset 100
  // in a 200-byte file, 120 is more than the 100 bytes left, so the block is refused. An empty
  // block may start right at the end of the file.
  if (offset <= size && count * bytes <= size - offset) return "";
  return std::string("the ") + name + " (" + Number(count) + " x " + Number(bytes) +
         " bytes at offset " + Number(offset) + ") run past the end of the file (" +
         Number(size) + " bytes)";
}

std::string BlocksFault(const Layout& layout, size_t size) {
  // Each frame is a header plus its packed vertices: with 100 vertices, 40 + 4 * 100 = 440 bytes
  // in MD2 and 40 + 12 * 100 = 1240 in GPXF.
  const uint64_t frameBytes =
      kFrameHeaderBytes + layout.frameVertexBytes * static_cast<uint64_t>(layout.vertexCount);
  std::string fault = BlockFault("texture coordinates", layout.texCoordOffset,
                                 layout.texCoordCount, kTexCoordBytes, size);
  if (fault.empty())
    fault = BlockFault("triangles", layout.triangleOffset, layout.triangleCount, kTriangleBytes,
                       size);
  if (fault.empty())
    fault = BlockFault("frames", layout.frameOffset, layout.frameCount, frameBytes, size);
  return fault;
}

// Indices beyond the counts, or more drawn vertices than 16-bit indices hold once every further
// texture coordinate of a position has its own vertex.
std::string TriangleFault(const ByteView& file, const Layout& layout) {
  // The sets drop repeats: pairs keeps each position and texture coordinate combination once,
  // usedPositions each position that some corner names.
  std::set<uint32_t> pairs;
  std::set<uint16_t> usedPositions;
  for (int64_t triangle = 0; triangle < layout.triangleCount; ++triangle) {
    // The triangle block must have passed BlocksFault already; nothing here checks reads against
    // the file size.
    const uint64_t at = layout.triangleOffset + kTriangleBytes * static_cast<uint64_t>(triangle);
    for (int corner = 0; corner < 3; ++corner) {
      // Corner 1, for instance, has its position at byte 2 of the triangle and its texture
      // coordinate at byte 8.
      const uint16_t position = file.U16(at + 2 * corner);
      const uint16_t texCoord = file.U16(at + 6 + 2 * corner);
      const std::string where =
          "triangle " + Number(triangle) + " corner " + Number(corner) + " names ";
      if (position >= layout.vertexCount)
        return where + "position " + Number(position) + "; the file has " +
               Number(layout.vertexCount);
      if (texCoord >= layout.texCoordCount)
        return where + "texture coordinate " + Number(texCoord) + "; the file has " +
               Number(layout.texCoordCount);
      // The position fills the upper 16 bits, so different pairs never share a key: position 1
      // with texture coordinate 2 gives 0x00010002.
      pairs.insert(static_cast<uint32_t>(position) << 16 | texCoord);
      usedPositions.insert(position);
    }
  }
  // A used position's first pair is drawn by its base vertex and each further pair needs one more;
  // unused positions still count. With 4 vertices, all used, and 5 pairs, 4 + 5 - 4 = 5 are drawn.
  // Each used position has at least one pair, so the result cannot fall below vertexCount.
  const uint64_t drawn = layout.vertexCount + pairs.size() - usedPositions.size();
  if (drawn > static_cast<uint64_t>(Model::MaxDrawnVertices))
    return "needs " + Number(drawn) + " drawn vertices; 16-bit indices hold at most " +
           Number(Model::MaxDrawnVertices);
  return "";
}

}  // namespace

std::string MagicText(const std::string& bytes) {
  std::string text;
  for (size_t i = 0; i < bytes.size() && i < 4; ++i) {
    // Unsigned, so that a byte such as 0xFF is escaped as \xff and not widened to a negative
    // number.
    const auto c = static_cast<unsigned char>(bytes[i]);
    if (c >= 0x20 && c < 0x7F) {
      text += static_cast<char>(c);
    } else {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\x%02x", c);
      text += escape;
    }
  }
  return text;
}

std::string ModelRefusalReason(const std::string& path) {
  const std::optional<std::vector<uint8_t>> bytes = ReadFileBytes(path);
  if (!bytes) return "the file cannot be read";
  const ByteView file(*bytes);
  const size_t size = bytes->size();
  if (size < 4) return "too short to be a model (" + Number(size) + " bytes)";
  const std::string magic(bytes->begin(), bytes->begin() + 4);
  std::string reason;
  std::optional<Layout> layout;
  if (magic == "GPXF") layout = ReadGpxfLayout(file, size, &reason);
  else if (magic == "IDP2") layout = ReadMd2Layout(file, size, &reason);
  else return "the file starts with \"" + MagicText(magic) + "\", not GPXF or IDP2";
  // A header reader that returns no layout has already set the reason.
  if (!layout) return reason;
  reason = CountFault(*layout);
  // The order matters: block sizes are computed from checked counts, and triangles are read only
  // once their block is known to fit.
  if (reason.empty()) reason = BlocksFault(*layout, size);
  if (reason.empty()) reason = TriangleFault(file, *layout);
  return reason;
}

}  // namespace inspect
