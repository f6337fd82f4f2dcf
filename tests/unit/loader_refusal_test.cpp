// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
// The reasons the model and DDS loaders give for the files they refuse: one small broken file per
// check, each reason naming the fault with its figures.
#include "assets/DdsFile.h"
#include "assets/GpxModel.h"
#include "assets/MD2Model.h"

#include "ModelWriter.h"
#include "support/ModelFixtures.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;
using testsupport::PutU16;
using testsupport::PutU32;

// The animated square with two frames: 4 positions and texture coordinates, 2 triangles. As GPXF:
// a 28-byte header, the texture coordinates at 28, the triangles at 44, then two frames of
// 40 + 4 x 12 bytes at 68, 244 bytes in all.
writers::MeshData Square() { return testsupport::AnimatedSquareMesh(2); }
// The sums are 28 + 4 x 4 = 44, 44 + 2 x 12 = 68 and 68 + 2 x 88 = 244. They hold only for this
// two-frame square; a change to Square() also changes the figures spelled out in the expected
// reasons.
constexpr size_t GpxfTriangles = 44;
constexpr size_t GpxfFrames = 68;
constexpr size_t GpxfSize = 244;

// Encoded anew on each call, so one row's damage cannot reach another row.
Bytes Gpxf() { return writers::EncodeGpxf(Square()); }
Bytes Md2() { return writers::EncodeMd2(Square(), 64, 64); }

// Shortens a copy. A size above the present one would pad with zeros instead.
Bytes Cut(Bytes bytes, size_t size) {
  bytes.resize(size);
  return bytes;
}

// Taking the bytes by value leaves the caller's untouched and lets patches be applied one on
// another.
Bytes Patched16(Bytes bytes, size_t offset, uint16_t value) {
  PutU16(bytes, offset, value);
  return bytes;
}

Bytes Patched32(Bytes bytes, size_t offset, uint32_t value) {
  PutU32(bytes, offset, value);
  return bytes;
}

Bytes PatchedFloat(Bytes bytes, size_t offset, float value) {
  testsupport::PutF32(bytes, offset, value);
  return bytes;
}

// Where frame i of the MD2 square starts: the header names the first frame's offset.
size_t Md2Frame(const Bytes& bytes, int i) {
  // Three of the offset's four bytes are enough for a file below 16 MiB.
  const size_t first = bytes[56] | bytes[57] << 8 | bytes[58] << 16;
  // A frame is 40 bytes of header and 4 bytes for each of 4 vertices, so frame 1 starts 56 bytes
  // after frame 0.
  return first + static_cast<size_t>(i) * (40 + 4 * 4);
}

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInfinity = std::numeric_limits<float>::infinity();

enum class Format { Gpxf, Md2 };

// One file to be refused, the loader it goes to and the refusal expected. The file is a function,
// so its bytes are built only when its row runs.
struct ModelCase {
  const char* name;
  Format format;
  std::function<std::optional<Bytes>()> file;  // nullopt: no file at all
  // True when the file begins with the magic of the loader it is given to. A well-formed GPXF file
  // handed to the MD2 loader therefore expects false, while a GPXF header cut to 20 bytes expects
  // true.
  bool ownMagic;
  std::string reason;
};

TEST(LoaderRefusal, EveryModelCheckNamesItsFault) {
  // Numbers are stored low byte first, so the magic 0x47585001 reads as "\x01PXG". The texture
  // coordinate offset 0xFFFFFFF0 plus their 16 bytes is 0 in 32 bits, so a bounds check that adds
  // in that width would let it through. The triangles moved to 244 - 12 = 232 need 24 bytes where
  // 12 are left.
  const std::vector<ModelCase> cases = {
      {"missing", Format::Gpxf, [] { return std::nullopt; }, false,
       "the file cannot be read: No such file or directory"},
      {"too short", Format::Gpxf, [] { return Bytes{'G', 'P', 'X'}; }, false,
       "too short to be a model (3 bytes)"},
      {"other magic", Format::Gpxf, [] { return Patched32(Gpxf(), 0, 0x47585001u); }, false,
       "the file starts with \"\\x01PXG\", not \"GPXF\""},
      {"truncated header", Format::Gpxf, [] { return Cut(Gpxf(), 20); }, true,
       "truncated header: 20 of 28 bytes"},
      {"version", Format::Gpxf, [] { return Patched32(Gpxf(), 4, 2); }, true,
       "GPXF version 2; the game reads version 1"},
      {"no triangles", Format::Gpxf, [] { return Patched16(Gpxf(), 12, 0); }, true, "no triangles"},
      {"no frames", Format::Gpxf, [] { return Patched16(Gpxf(), 14, 0); }, true, "no frames"},
      {"texture coordinates past the end", Format::Gpxf,
       [] { return Patched32(Gpxf(), 16, 0xFFFFFFF0u); }, true,
       "the texture coordinates (4 x 4 bytes at offset 4294967280) run past the end of the file "
       "(244 bytes)"},
      {"triangles past the end", Format::Gpxf,
       [] { return Patched32(Gpxf(), 20, GpxfSize - 12); }, true,
       "the triangles (2 x 12 bytes at offset 232) run past the end of the file (244 bytes)"},
      {"frames past the end", Format::Gpxf, [] { return Cut(Gpxf(), GpxfSize - 1); }, true,
       "the frames (2 x 88 bytes at offset 68) run past the end of the file (243 bytes)"},
      {"position beyond the count", Format::Gpxf,
       [] { return Patched16(Gpxf(), GpxfTriangles + 2, 9); }, true,
       "triangle 0 corner 1 names position 9; the file has 4"},
      {"texture coordinate beyond the count", Format::Gpxf,
       [] { return Patched16(Gpxf(), GpxfTriangles + 12 + 10, 77); }, true,
       "triangle 1 corner 2 names texture coordinate 77; the file has 4"},
      {"more base vertices than indices hold", Format::Gpxf,
       [] {
         // Raising the vertex count alone would make the frames run past the end, which has a
         // refusal of its own. The file is therefore grown to hold two frames of 40 + 12 x 65535
         // bytes, leaving the index limit as the reason.
         Bytes bytes = Patched16(Gpxf(), 8, 65535);
         bytes.resize(GpxfFrames + 2 * (40 + 12 * 65535));
         return bytes;
       },
       true, "65535 vertices; 16-bit indices hold at most 65534"},
      {"more drawn vertices than indices hold", Format::Gpxf,
       [] { return writers::EncodeGpxf(testsupport::LargestMesh(true)); }, true,
       "triangle 21844 corner 2 needs drawn vertex number 65535; 16-bit indices hold at most "
       "65534"},
      // A frame's box as stored: minimum at 16, extent at 28 of the frame's header.
      {"box not a number", Format::Gpxf,
       [] { return PatchedFloat(Gpxf(), GpxfFrames + 88 + 16 + 4, kNaN); }, true,
       "frame 1's box from (-1.1, nan, 0) to (1.1, nan, 0) is not finite"},
      {"box of infinite extent", Format::Gpxf,
       [] { return PatchedFloat(Gpxf(), GpxfFrames + 28, kInfinity); }, true,
       "frame 0's box from (-1, -1, 0) to (inf, 1, 0) is not finite"},
      {"box beyond the largest float", Format::Gpxf,
       [] {
         // Minimum and extent along z are each finite at 3e38, but their sum of 6e38 is beyond the
         // largest float, about 3.4e38. Checking the stored numbers alone would miss it.
         Bytes bytes = PatchedFloat(Gpxf(), GpxfFrames + 16 + 8, 3e38f);
         return PatchedFloat(bytes, GpxfFrames + 28 + 8, 3e38f);
       },
       true, "frame 0's box from (-1, -1, 3e+38) to (1, 1, inf) is not finite"},
      {"MD2 other magic", Format::Md2, [] { return Gpxf(); }, false,
       "the file starts with \"GPXF\", not \"IDP2\""},
      {"MD2 version", Format::Md2, [] { return Patched32(Md2(), 4, 7); }, true,
       "MD2 version 7; the game reads version 8"},
      {"MD2 skin size", Format::Md2, [] { return Patched32(Md2(), 12, 0); }, true,
       "skin size 64 x 0: texture coordinates are divided by it"},
      {"MD2 negative count", Format::Md2, [] { return Patched32(Md2(), 24, 0xFFFFFFFFu); }, true,
       "a negative count (-1 vertices, 4 texture coordinates)"},
      {"MD2 negative triangle count", Format::Md2,
       [] { return Patched32(Md2(), 32, 0xFFFFFFFEu); }, true, "a negative count (-2 triangles)"},
      {"MD2 scale not a number", Format::Md2,
       [] {
         const Bytes bytes = Md2();
         // A frame opens with its three scale floats, so y is 4 bytes in.
         return PatchedFloat(bytes, Md2Frame(bytes, 1) + 4, kNaN);
       },
       true, "frame 1's scale (0.00862745, nan, 0.00862745) is not finite"},
      {"MD2 translation infinite", Format::Md2,
       [] {
         const Bytes bytes = Md2();
         // The translation follows the 12 bytes of scale, and its z is 8 bytes further. The reason
         // prints the numbers in the file's own axes.
         return PatchedFloat(bytes, Md2Frame(bytes, 0) + 12 + 8, -kInfinity);
       },
       true, "frame 0's translation (-1, -0, -inf) is not finite"},
      {"MD2 positions beyond the largest float", Format::Md2,
       [] {
         const Bytes bytes = Md2();
         // A scale of 3e38 is itself finite, so it passes as a scale. Multiplied by a position
         // byte of 2 or more it overflows, which shows only in the box of the computed positions.
         return PatchedFloat(bytes, Md2Frame(bytes, 0), 3e38f);
       },
       true, "frame 0's box from (-1, -1, -0) to (inf, 1, -0) is not finite"},
      // MD2 corners are met in the order 2, 1, 0: of two bad corners the third is named.
      {"MD2 corners in reverse", Format::Md2,
       [] {
         Bytes bytes = Md2();
         // The top byte is widened to unsigned before the shift by 24, which could otherwise reach
         // the sign bit of an int.
         const uint32_t triangles = bytes[52] | bytes[53] << 8 | bytes[54] << 16 |
                                    static_cast<uint32_t>(bytes[55]) << 24;
         // Corner 0 gets position 7 and corner 2, two 16-bit indices further on, gets 8. Both are
         // beyond the 4 positions, so the number in the reason tells which corner was met first.
         PutU16(bytes, triangles, 7);
         PutU16(bytes, triangles + 4, 8);
         return bytes;
       },
       true, "triangle 0 corner 2 names position 8; the file has 4"},
  };
  testsupport::TempDir dir;
  for (size_t i = 0; i < cases.size(); ++i) {
    const ModelCase& row = cases[i];
    SCOPED_TRACE(row.name);
    const std::string name = "model" + std::to_string(i);
    std::string path = (dir.path() / name).string();
    // A row without bytes keeps a path at which nothing was written, which produces the system's
    // "No such file" text. Otherwise the path is the one the file was written to.
    const std::optional<Bytes> bytes = row.file();
    if (bytes) path = testsupport::WriteModelFile(dir, name, *bytes);
    GpxModel gpxf;
    MD2Model md2;
    // Both models are new for each row, so nothing is left over from the row before. The cast
    // gives the two arms of the conditional a common type, so that it yields a reference to the
    // chosen model.
    Model& model = row.format == Format::Gpxf ? static_cast<Model&>(gpxf) : md2;
    ModelRefusal refusal;
    EXPECT_FALSE(model.Load(path.c_str(), &refusal));
    EXPECT_EQ(refusal.reason, row.reason);
    EXPECT_EQ(refusal.ownMagic, row.ownMagic);
    // A refused load has to leave the model empty, with no triangle count or file name from the
    // part already read.
    EXPECT_EQ(model.triangleCount, 0);
    EXPECT_TRUE(model.fileName.empty());
  }
}

TEST(LoaderRefusal, AcceptedModelsLeaveNoReason) {
  testsupport::TempDir dir;
  // One object serves both loads, so the check at the end covers the GPXF and the MD2 loader
  // together.
  ModelRefusal refusal;
  GpxModel gpxf;
  EXPECT_TRUE(gpxf.Load(testsupport::WriteModelFile(dir, "a.gpx", Gpxf()).c_str(), &refusal));
  MD2Model md2;
  EXPECT_TRUE(md2.Load(testsupport::WriteModelFile(dir, "a.md2", Md2()).c_str(), &refusal));
  EXPECT_EQ(refusal.reason, "");
}

// A DDS header of the given size, mipmap count and FourCC, followed by dataBytes zero bytes.
Bytes Dds(uint32_t width, uint32_t height, uint32_t mipCount, const char* fourCc,
          size_t dataBytes) {
  // Fields not written below stay zero. The height at 12 comes before the width at 16, the reverse
  // of the parameters.
  Bytes bytes(kDdsHeaderBytes + dataBytes, 0);
  std::memcpy(bytes.data(), "DDS ", 4);
  PutU32(bytes, 4, 124);
  PutU32(bytes, 12, height);
  PutU32(bytes, 16, width);
  PutU32(bytes, 28, mipCount);
  // Copies exactly four bytes and heeds no terminator, which lets a row pass four zero bytes as
  // its FourCC.
  std::memcpy(bytes.data() + 84, fourCc, 4);
  return bytes;
}

struct DdsCase {
  const char* name;
  Bytes file;
  // Plays the part of the driver's largest texture side, so the limit can be tested with small
  // images.
  GLint maxSide;
  DdsRefusal refusal;
  std::string reason;
};

TEST(LoaderRefusal, EveryDdsCheckNamesItsFault) {
  // An 8 x 8 DXT1 level is 2 x 2 blocks of 8 bytes; its chain is 32 + 8 + 8 + 8 bytes.
  Bytes otherMagic = Dds(8, 8, 1, "DXT1", 32);
  // Puts an unprintable byte in the magic, which the reason must show escaped as \x0a.
  otherMagic[3] = '\n';
  // DXT5 blocks take 16 bytes, so an 8 x 8 level needs 4 x 16 = 64 and 63 is one short. The levels
  // of the DXT1 chain start at 0, 32, 40 and 48, so 48 bytes of data end just where the 1 x 1
  // level should begin.
  const std::vector<DdsCase> cases = {
      {"truncated header", Cut(Dds(8, 8, 1, "DXT1", 0), 100), 64, DdsRefusal::Truncated,
       "truncated header: 100 of 128 bytes"},
      {"other magic", otherMagic, 64, DdsRefusal::NotDds,
       "the file starts with \"DDS\\x0a\", not \"DDS \""},
      {"no FourCC", Dds(8, 8, 1, "\0\0\0\0", 32), 64, DdsRefusal::UnsupportedFormat,
       "no FourCC (an uncompressed file); the game takes DXT1, DXT3 or DXT5"},
      {"other FourCC", Dds(8, 8, 1, "DXT2", 32), 64, DdsRefusal::UnsupportedFormat,
       "format \"DXT2\"; the game takes DXT1, DXT3 or DXT5"},
      {"empty side", Dds(0, 8, 1, "DXT1", 32), 64, DdsRefusal::EmptySide, "the size is 0 x 8"},
      {"beyond the driver", Dds(8, 16, 1, "DXT1", 64), 8, DdsRefusal::TooLarge,
       "8 x 16 is beyond the driver's largest texture (8)"},
      {"truncated image data", Dds(8, 8, 1, "DXT5", 63), 64, DdsRefusal::Truncated,
       "truncated image data: level 0 of the 1 the header promises (8 x 8, 64 bytes at offset 0) "
       "is cut off; the file holds 63 bytes of image data"},
      {"truncated mip chain", Dds(8, 8, 4, "DXT1", 48), 64, DdsRefusal::Truncated,
       "truncated mip chain: level 3 of the 4 the header promises (1 x 1, 8 bytes at offset 48) "
       "is cut off; the file holds 48 bytes of image data"},
  };
  for (const DdsCase& row : cases) {
    SCOPED_TRACE(row.name);
    std::string why;
    DdsHeader header;
    // The two steps share one reason string: the levels are laid out only from a header that was
    // accepted, and whichever step refuses fills it in.
    DdsRefusal refusal = ReadDdsHeader(row.file.data(), row.file.size(), &header, &why);
    if (refusal == DdsRefusal::None) {
      DdsLayout layout;
      // Only the image data is counted, without the header, which is why the offsets in the
      // expected reasons start from 0 at the first level.
      refusal = LayOutDdsLevels(header, row.file.size() - kDdsHeaderBytes, row.maxSide, &layout,
                                &why);
    }
    EXPECT_EQ(refusal, row.refusal);
    EXPECT_EQ(why, row.reason);
  }
}

}  // namespace
