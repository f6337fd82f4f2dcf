// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#include "assets/DdsTexture.h"
#include "assets/TextureCache.h"
#include "support/GlContext.h"
#include "support/TempDir.h"
#include "support/TextureFixtures.h"

#include "DdsWriter.h"
#include "FileWriter.h"

#include <cstring>
#include <vector>

namespace {

using writers::DdsFormat;

// Writes DDS files into a temporary folder, loads them with GetDdsTexture and compares what OpenGL
// then holds with what the file stored: level sizes, formats, raw blocks and the mipmap flag. Good
// files come from the pattern encoder, while the refusal table damages one good file in a
// different way per case. The level record here joins a level's sides and its compressed byte
// count, so a whole chain is compared in one expectation. Results stay in the shared texture cache
// under the file's path, so cases within a test use different file names.
struct LevelSize {
  GLint width, height, bytes;
};

// Asks about the texture currently bound to GL_TEXTURE_2D, so the caller binds first. The start
// value -1 survives a query OpenGL rejects and matches no real size.
GLint LevelParameter(GLint level, GLenum name) {
  GLint value = -1;
  glGetTexLevelParameteriv(GL_TEXTURE_2D, level, name, &value);
  return value;
}

std::vector<uint8_t> DdsWithMips(int width, int height, DdsFormat format) {
  return writers::EncodeDdsWithMips(testsupport::PatternImage(width, height), format);
}

// Stores one level whatever mipCount says, so the header's count can be set apart from the data.
std::vector<uint8_t> DdsTopLevelOnly(int width, int height, DdsFormat format, int mipCount) {
  return writers::EncodeDds({testsupport::PatternImage(width, height)}, format, mipCount);
}

// Stores the value little-endian, as DDS headers are: 512 becomes the bytes 0, 2, 0, 0. The four
// bytes must already exist in the vector.
void PutWord(std::vector<uint8_t>& bytes, size_t offset, uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[offset + i] = uint8_t(value >> (8 * i));
}

class DdsTextureTest : public testsupport::GlTest {
 protected:
  // The cache is emptied before the base class tears down, because deleting textures needs the
  // OpenGL context.
  void TearDown() override {
    ClearTextureCache();
    GlTest::TearDown();
  }

  // Returns the full path even when writing failed; the failure is recorded and the test goes on.
  std::string Write(const std::string& name, const std::vector<uint8_t>& bytes) {
    const std::string path = (dir.path() / name).string();
    EXPECT_TRUE(writers::WriteBytes(path, bytes));
    return path;
  }

  // The level sizes the loaded texture holds, read back from OpenGL.
  std::vector<LevelSize> UploadedLevels(const Texture& texture, int levels) {
    std::vector<LevelSize> sizes;
    glBindTexture(GL_TEXTURE_2D, texture.textureId);
    for (int level = 0; level < levels; ++level) {
      sizes.push_back({LevelParameter(level, GL_TEXTURE_WIDTH),
                       LevelParameter(level, GL_TEXTURE_HEIGHT),
                       LevelParameter(level, GL_TEXTURE_COMPRESSED_IMAGE_SIZE)});
    }
    // Leaves no texture bound, so a test that queries more after this call has to bind its texture
    // again.
    glBindTexture(GL_TEXTURE_2D, 0);
    return sizes;
  }

  testsupport::TempDir dir;
};

// Lives in the same namespace as the type, which is how the vector comparison inside EXPECT_EQ
// finds it.
bool operator==(const LevelSize& a, const LevelSize& b) {
  return a.width == b.width && a.height == b.height && a.bytes == b.bytes;
}

// Used by GoogleTest to print a mismatch, for example as 256x256:32768.
std::ostream& operator<<(std::ostream& out, const LevelSize& size) {
  return out << size.width << "x" << size.height << ":" << size.bytes;
}

TEST_F(DdsTextureTest, Dxt1MipChainUploadsNineLevels) {
  Texture* texture = GetDdsTexture(Write("skin.dds", DdsWithMips(256, 256, DdsFormat::Dxt1)));
  ASSERT_NE(texture, nullptr);
  // DXT1 packs 4 x 4 pixels into 8 bytes: 256 x 256 is 64 x 64 blocks, or 32768 bytes. The 2 x 2
  // and 1 x 1 levels still occupy one whole block, so the size stops falling at 8.
  const std::vector<LevelSize> expected = {{256, 256, 32768}, {128, 128, 8192}, {64, 64, 2048},
                                           {32, 32, 512},     {16, 16, 128},    {8, 8, 32},
                                           {4, 4, 8},         {2, 2, 8},        {1, 1, 8}};
  EXPECT_EQ(UploadedLevels(*texture, 9), expected);
  glBindTexture(GL_TEXTURE_2D, texture->textureId);
  EXPECT_EQ(LevelParameter(0, GL_TEXTURE_INTERNAL_FORMAT), GL_COMPRESSED_RGB_S3TC_DXT1_EXT);
  glBindTexture(GL_TEXTURE_2D, 0);
}

TEST_F(DdsTextureTest, Dxt3AndDxt5LevelsAreTwiceTheSizeOfDxt1) {
  // Blocks take 16 bytes here: 64 x 64 blocks make 65536 bytes, and the smallest levels stop at
  // 16.
  const std::vector<LevelSize> expected = {{256, 256, 65536}, {128, 128, 16384}, {64, 64, 4096},
                                           {32, 32, 1024},    {16, 16, 256},     {8, 8, 64},
                                           {4, 4, 16},        {2, 2, 16},        {1, 1, 16}};
  const struct {
    DdsFormat format;
    GLenum internalFormat;
  } cases[] = {{DdsFormat::Dxt3, GL_COMPRESSED_RGBA_S3TC_DXT3_EXT},
               {DdsFormat::Dxt5, GL_COMPRESSED_RGBA_S3TC_DXT5_EXT}};
  for (const auto& c : cases) {
    // The format number in the name gives each case its own cache key; with one shared name the
    // second case could be handed the first one's texture.
    Texture* texture = GetDdsTexture(Write("skin" + std::to_string(int(c.format)) + ".dds",
                                           DdsWithMips(256, 256, c.format)));
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(UploadedLevels(*texture, 9), expected);
    glBindTexture(GL_TEXTURE_2D, texture->textureId);
    EXPECT_EQ(LevelParameter(0, GL_TEXTURE_INTERNAL_FORMAT), GLint(c.internalFormat));
    glBindTexture(GL_TEXTURE_2D, 0);
  }
}

TEST_F(DdsTextureTest, NonSquareImageKeepsHalvingItsLongerSide) {
  Texture* texture = GetDdsTexture(Write("thin.dds", DdsWithMips(8, 2, DdsFormat::Dxt1)));
  ASSERT_NE(texture, nullptr);
  // Each side halves on its own and stops at 1, so the chain runs until the longer side gets
  // there. The top level is 2 x 1 blocks, 16 bytes; the others fit in one block.
  const std::vector<LevelSize> expected = {{8, 2, 16}, {4, 1, 8}, {2, 1, 8}, {1, 1, 8}};
  EXPECT_EQ(UploadedLevels(*texture, 4), expected);
}

TEST_F(DdsTextureTest, SidesThatAreNotMultiplesOfFourRoundTheBlocksUp) {
  Texture* texture = GetDdsTexture(Write("six.dds", DdsWithMips(6, 6, DdsFormat::Dxt1)));
  ASSERT_NE(texture, nullptr);
  // Six pixels need two blocks a side, so 4 blocks of 8 bytes make 32. Halving rounds down, 6 to 3
  // to 1, which gives three levels.
  const std::vector<LevelSize> expected = {{6, 6, 32}, {3, 3, 8}, {1, 1, 8}};
  EXPECT_EQ(UploadedLevels(*texture, 3), expected);
}

TEST_F(DdsTextureTest, EveryLevelHoldsTheFilesBlocksUnchanged) {
  const std::vector<uint8_t> file = DdsWithMips(16, 8, DdsFormat::Dxt5);
  Texture* texture = GetDdsTexture(Write("blocks.dds", file));
  ASSERT_NE(texture, nullptr);
  glBindTexture(GL_TEXTURE_2D, texture->textureId);
  // The levels start after the 4-byte magic and the 124-byte header, largest first and without
  // gaps. For 16 x 8 in DXT5 they take 128, 32, 16, 16 and 16 bytes, so the offset ends at 336.
  size_t offset = 128;
  for (GLint level = 0; level < 5; ++level) {
    std::vector<uint8_t> blocks(size_t(LevelParameter(level, GL_TEXTURE_COMPRESSED_IMAGE_SIZE)));
    glGetCompressedTexImage(GL_TEXTURE_2D, level, blocks.data());
    // Has to stop the test here, since the comparison below would otherwise read past the end of
    // the file's bytes.
    ASSERT_LE(offset + blocks.size(), file.size());
    EXPECT_TRUE(std::equal(blocks.begin(), blocks.end(), file.begin() + long(offset)))
        << "level " << level;
    offset += blocks.size();
  }
  // Equality shows that the five levels account for the whole file.
  EXPECT_EQ(offset, file.size());
  glBindTexture(GL_TEXTURE_2D, 0);
}

TEST_F(DdsTextureTest, MipCountBelowTwoUploadsTheTopLevelAndTheDriverBuildsTheRest) {
  for (int mipCount : {0, 1}) {
    const std::vector<uint8_t> file = DdsTopLevelOnly(64, 32, DdsFormat::Dxt1, mipCount);
    Texture* texture = GetDdsTexture(Write("top" + std::to_string(mipCount) + ".dds", file));
    ASSERT_NE(texture, nullptr) << "mip count " << mipCount;
    glBindTexture(GL_TEXTURE_2D, texture->textureId);
    // Starts as the opposite of the expected answer, so a query that writes nothing fails the
    // check.
    GLint generate = GL_FALSE;
    glGetTexParameteriv(GL_TEXTURE_2D, GL_GENERATE_MIPMAP, &generate);
    EXPECT_EQ(generate, GL_TRUE);
    // 64 x 32 is 16 x 8 blocks of 8 bytes, 1024 in all.
    std::vector<uint8_t> top(1024);
    glGetCompressedTexImage(GL_TEXTURE_2D, 0, top.data());
    EXPECT_TRUE(std::equal(top.begin(), top.end(), file.begin() + 128));
    glBindTexture(GL_TEXTURE_2D, 0);
    // A 64 x 32 picture has seven levels; the first two and the last are enough to show that the
    // driver built the chain down to 1 x 1.
    const std::vector<LevelSize> expected = {{64, 32, 1024}, {32, 16, 256}, {1, 1, 8}};
    const std::vector<LevelSize> levels = UploadedLevels(*texture, 7);
    EXPECT_EQ((std::vector<LevelSize>{levels[0], levels[1], levels[6]}), expected);
  }
}

TEST_F(DdsTextureTest, AFileWithItsOwnMipsDoesNotAskTheDriverForMore) {
  Texture* texture = GetDdsTexture(Write("own.dds", DdsWithMips(32, 32, DdsFormat::Dxt1)));
  ASSERT_NE(texture, nullptr);
  glBindTexture(GL_TEXTURE_2D, texture->textureId);
  // Set to the value that must not come back, so the query has to overwrite it.
  GLint generate = GL_TRUE;
  glGetTexParameteriv(GL_TEXTURE_2D, GL_GENERATE_MIPMAP, &generate);
  EXPECT_EQ(generate, GL_FALSE);
  glBindTexture(GL_TEXTURE_2D, 0);
}

TEST_F(DdsTextureTest, LevelsStoredPastTheSmallestAreIgnored) {
  // A 4 x 4 picture needs three levels; two more copies of the 1 x 1 level bring the file to five.
  std::vector<writers::RgbaImage> levels = writers::BuildMipChain(testsupport::PatternImage(4, 4));
  levels.push_back(levels.back());
  levels.push_back(levels.back());
  Texture* texture = GetDdsTexture(Write("extra.dds", writers::EncodeDds(levels, DdsFormat::Dxt1)));
  ASSERT_NE(texture, nullptr);
  const std::vector<LevelSize> expected = {{4, 4, 8}, {2, 2, 8}, {1, 1, 8}};
  EXPECT_EQ(UploadedLevels(*texture, 3), expected);
}

TEST_F(DdsTextureTest, LoadLeavesNoTextureBound) {
  GLuint other = 0;
  glGenTextures(1, &other);
  // Another texture is bound beforehand, so finding 0 afterwards shows that the load itself
  // cleared the binding.
  glBindTexture(GL_TEXTURE_2D, other);
  ASSERT_NE(GetDdsTexture(Write("bound.dds", DdsWithMips(8, 8, DdsFormat::Dxt1))), nullptr);
  GLint bound = -1;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
  EXPECT_EQ(bound, 0);
  glDeleteTextures(1, &other);
}

// Each case starts from a valid 256 x 256 DXT1 file with nine levels and breaks it.
struct BrokenFile {
  const char* name;
  // Edits the bytes in place and may change their number. It is a plain function pointer, so the
  // lambdas in the table cannot capture anything.
  void (*breakIt)(std::vector<uint8_t>& bytes);
};

// Offsets count from the start of the file, magic included: 12 is the height, 16 the width, 28 the
// mip count, 80 the pixel format flags, 84 the FourCC and 88 the bits per pixel.
const BrokenFile kBrokenFiles[] = {
    {"FourCC DXT2", [](std::vector<uint8_t>& b) { std::memcpy(&b[84], "DXT2", 4); }},
    {"FourCC DXT4", [](std::vector<uint8_t>& b) { std::memcpy(&b[84], "DXT4", 4); }},
    {"no FourCC", [](std::vector<uint8_t>& b) { PutWord(b, 84, 0); }},
    {"uncompressed RGBA", [](std::vector<uint8_t>& b) {
       PutWord(b, 80, 0x41);  // RGB with alpha, no FourCC
       PutWord(b, 84, 0);
       PutWord(b, 88, 32);
     }},
    {"magic", [](std::vector<uint8_t>& b) { b[3] = 'X'; }},
    {"empty file", [](std::vector<uint8_t>& b) { b.clear(); }},
    {"127 bytes", [](std::vector<uint8_t>& b) { b.resize(127); }},
    {"header only", [](std::vector<uint8_t>& b) { b.resize(128); }},
    {"last level one byte short", [](std::vector<uint8_t>& b) { b.pop_back(); }},
    {"top level cut in half", [](std::vector<uint8_t>& b) { b.resize(128 + 16384); }},
    {"mip count one past the stored levels", [](std::vector<uint8_t>& b) { PutWord(b, 28, 10); }},
    {"mip count 2^32 - 1", [](std::vector<uint8_t>& b) { PutWord(b, 28, 0xFFFFFFFF); }},
    {"width 0", [](std::vector<uint8_t>& b) { PutWord(b, 16, 0); }},
    {"height 0", [](std::vector<uint8_t>& b) { PutWord(b, 12, 0); }},
    {"width 512", [](std::vector<uint8_t>& b) { PutWord(b, 16, 512); }},
    {"sides beyond the driver's largest texture",
     [](std::vector<uint8_t>& b) {
       // One block across and 16384 down at 8 bytes each is exactly the resized length, so the
       // data is complete and only the side is left to refuse.
       PutWord(b, 12, 1u << 16);  // 4 x 65536 pixels, every block stored
       PutWord(b, 16, 4);
       PutWord(b, 28, 1);
       b.resize(128 + 16384 * 8);
     }},
    {"sides whose sizes overflow", [](std::vector<uint8_t>& b) {
       // In 32-bit arithmetic, rounding such a side up to blocks would wrap: 0xFFFFFFFF + 3 gives
       // 2, and a tiny size would seem to fit the file.
       PutWord(b, 12, 0xFFFFFFFF);
       PutWord(b, 16, 0xFFFFFFFF);
     }},
};

TEST_F(DdsTextureTest, RefusedFilesLeaveNothingBehind) {
  const std::vector<uint8_t> valid = DdsWithMips(256, 256, DdsFormat::Dxt1);
  // The sum of the nine DXT1 levels, from 32768 down to three times 8. The cut lengths in the
  // table rely on this layout.
  ASSERT_EQ(valid.size(), 128u + 43704u);
  int index = 0;
  for (const BrokenFile& broken : kBrokenFiles) {
    std::vector<uint8_t> bytes = valid;
    broken.breakIt(bytes);
    const std::string path = Write("broken" + std::to_string(index++) + ".dds", bytes);
    // Counted just before the load, so a texture name created and then not deleted by a refused
    // load shows up as a difference.
    const int texturesBefore = testsupport::LiveTextureCount();
    EXPECT_EQ(GetDdsTexture(path), nullptr) << broken.name;
    // The second request must be refused too: a failed load may not leave an entry that a later
    // call would find.
    EXPECT_EQ(GetDdsTexture(path), nullptr) << broken.name << ", asked again";
    EXPECT_TRUE(textureCache().empty()) << broken.name;
    EXPECT_EQ(testsupport::LiveTextureCount(), texturesBefore) << broken.name;
    // Reading the error also resets it, so a failure is reported under its own case and does not
    // carry over to the next.
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR)) << broken.name;
  }
}

TEST_F(DdsTextureTest, MissingFileIsRefused) {
  EXPECT_EQ(GetDdsTexture((dir.path() / "absent.dds").string()), nullptr);
  EXPECT_TRUE(textureCache().empty());
}

TEST_F(DdsTextureTest, BackslashesInThePathOpenTheFileAndStayInTheKey) {
  Write("Models/skin.dds", DdsWithMips(8, 8, DdsFormat::Dxt1));
  // The file was written with a forward slash but is requested with backslashes; the cache entry
  // and fileName must keep the spelling of the request.
  const std::string path = dir.path().string() + "\\Models\\skin.dds";
  Texture* texture = GetDdsTexture(path);
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(texture->fileName, path);
  EXPECT_EQ(textureCache().count(path), 1u);
}

}  // namespace
