// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#include "assets/GenericTexture.h"
#include "assets/TextureCache.h"
#include "support/GlContext.h"
#include "support/TempDir.h"
#include "support/TextureFixtures.h"

#include "FileWriter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

GLint LevelParameter(GLint level, GLenum name) {
  GLint value = -1;
  glGetTexLevelParameteriv(GL_TEXTURE_2D, level, name, &value);
  return value;
}

class GenericTextureTest : public testsupport::GlTest {
 protected:
  void SetUp() override {
    GlTest::SetUp();
  }

  void TearDown() override {
    ClearTextureCache();
    GlTest::TearDown();
  }

  std::string Picture(const std::string& name, int width, int height, int bytesPerPixel) {
    const std::string path = (dir.path() / name).string();
    EXPECT_TRUE(testsupport::WritePicture(path, width, height, bytesPerPixel)) << path;
    return path;
  }

  testsupport::TempDir dir;
};

// A grey picture is kept as RGB (grey in all three), which a software renderer samples faster
// than luminance and which samples to the same colour.
TEST_F(GenericTextureTest, PixelSizeDecidesTheTextureFormat) {
  const struct {
    int bytesPerPixel;
    GLint format;
    GLint luminanceBits, redBits, alphaBits;
  } cases[] = {{1, GL_RGB8, 0, 8, 0}, {3, GL_RGB, 0, 8, 0}, {4, GL_RGBA, 0, 8, 8}};
  for (const auto& c : cases) {
    const std::string path = Picture("picture" + std::to_string(c.bytesPerPixel) + ".png", 8, 4,
                                     c.bytesPerPixel);
    Texture* texture = GetGenericTexture(path);
    ASSERT_NE(texture, nullptr) << c.bytesPerPixel << " bytes per pixel";
    glBindTexture(GL_TEXTURE_2D, texture->textureId);
    EXPECT_EQ(LevelParameter(0, GL_TEXTURE_INTERNAL_FORMAT), c.format);
    EXPECT_EQ(LevelParameter(0, GL_TEXTURE_LUMINANCE_SIZE), c.luminanceBits);
    EXPECT_EQ(LevelParameter(0, GL_TEXTURE_RED_SIZE), c.redBits);
    EXPECT_EQ(LevelParameter(0, GL_TEXTURE_ALPHA_SIZE), c.alphaBits);
    EXPECT_EQ(LevelParameter(0, GL_TEXTURE_WIDTH), 8);
    EXPECT_EQ(LevelParameter(0, GL_TEXTURE_HEIGHT), 4);
    glBindTexture(GL_TEXTURE_2D, 0);
  }
}

// Rows of 3 x 3 or 5 x 1 bytes do not fill 4-byte units: the texels must still be the
// picture's, row for row as the decoder delivers them, and the decoded picture stays with the
// texture.
TEST_F(GenericTextureTest, TexelsAreThePixelsAsDelivered) {
  const struct {
    int width, height, bytesPerPixel;
    GLenum format;
  } cases[] = {{3, 3, 3, GL_RGB}, {5, 3, 1, GL_LUMINANCE}, {3, 2, 4, GL_RGBA}};
  for (const auto& c : cases) {
    auto* texture = static_cast<GenericTexture*>(GetGenericTexture(
        Picture("texels" + std::to_string(c.bytesPerPixel) + ".png", c.width, c.height,
                c.bytesPerPixel)));
    ASSERT_NE(texture, nullptr);
    const std::vector<uint8_t>& expected = texture->picture.pixels;
    ASSERT_EQ(expected.size(), size_t(c.width) * c.height * c.bytesPerPixel);
    std::vector<uint8_t> texels(expected.size());
    glBindTexture(GL_TEXTURE_2D, texture->textureId);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, c.format, GL_UNSIGNED_BYTE, texels.data());
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glBindTexture(GL_TEXTURE_2D, 0);
    EXPECT_EQ(texels, expected) << c.width << " x " << c.height << ", " << c.bytesPerPixel;
    GLint alignment = 0;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    EXPECT_EQ(alignment, 4) << "the unpack alignment is put back";
  }
}

TEST_F(GenericTextureTest, DriverBuildsTheMipChainAndNothingStaysBound) {
  Texture* texture = GetGenericTexture(Picture("chain.png", 16, 4, 3));
  ASSERT_NE(texture, nullptr);
  GLint bound = -1;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
  EXPECT_EQ(bound, 0);
  glBindTexture(GL_TEXTURE_2D, texture->textureId);
  GLint generate = GL_FALSE;
  glGetTexParameteriv(GL_TEXTURE_2D, GL_GENERATE_MIPMAP, &generate);
  EXPECT_EQ(generate, GL_TRUE);
  EXPECT_EQ(LevelParameter(2, GL_TEXTURE_WIDTH), 4);
  EXPECT_EQ(LevelParameter(2, GL_TEXTURE_HEIGHT), 1);
  EXPECT_EQ(LevelParameter(4, GL_TEXTURE_WIDTH), 1);
  EXPECT_EQ(LevelParameter(4, GL_TEXTURE_HEIGHT), 1);
  glBindTexture(GL_TEXTURE_2D, 0);
}

// Each refusal leaves no texture and no cache entry, and says on standard error, on one line
// naming the file, why.
TEST_F(GenericTextureTest, RefusedFilesLeaveNoTextureAndSayWhy) {
  GLint maxSide = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSide);
  ASSERT_GT(maxSide, 0);
  const auto file = [&](const char* name, std::vector<uint8_t> bytes) {
    const std::string path = (dir.path() / name).string();
    EXPECT_TRUE(writers::WriteBytes(path, bytes));
    return path;
  };
  const std::string wide = (dir.path() / "wide.png").string();
  const std::string tall = (dir.path() / "tall.tif").string();
  ASSERT_TRUE(testsupport::WritePicture(wide, maxSide + 1, 1, 1));
  ASSERT_TRUE(testsupport::WritePicture(tall, 1, maxSide + 1, 3));
  const std::string side = std::to_string(maxSide);
  const std::string beyond = std::to_string(maxSide + 1);
  const struct {
    const char* name;
    std::string path;
    std::string reason;
  } cases[] = {
      {"grey with alpha", Picture("greyalpha.png", 4, 4, 2),
       "2 bytes per pixel (grey with alpha); the game takes 1 (grey), 3 (RGB) or 4 (RGBA)"},
      {"missing file", (dir.path() / "absent.png").string(),
       "the file cannot be opened: No such file or directory"},
      {"not a picture", file("noise.png", {1, 2, 3, 4, 5, 6, 7, 8, 9}),
       "picture format unknown: the file starts with \"\\x01\\x02\\x03\\x04\\x05\\x06\\x07\\x08\"; "
       "use PNG or TIFF"},
      {"PSD", file("art.tif", {'8', 'B', 'P', 'S', 0, 1, 0, 0}),
       "picture format PSD is not read; use PNG or TIFF"},
      {"wider than the driver takes", wide,
       beyond + " x 1 is beyond the driver's largest texture (" + side + ")"},
      {"taller than the driver takes", tall,
       "1 x " + beyond + " is beyond the driver's largest texture (" + side + ")"},
  };
  for (const auto& c : cases) {
    const int texturesBefore = testsupport::LiveTextureCount();
    testing::internal::CaptureStderr();
    EXPECT_EQ(GetGenericTexture(c.path), nullptr) << c.name;
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(said, "guppex: " + c.path + ": picture not loaded: " + c.reason + "\n") << c.name;
    EXPECT_EQ(testsupport::LiveTextureCount(), texturesBefore) << c.name;
    EXPECT_TRUE(textureCache().empty()) << c.name;
    GLenum error = glGetError();
    EXPECT_EQ(error, GLenum(GL_NO_ERROR)) << c.name;
  }
}

TEST_F(GenericTextureTest, DeletingATextureReleasesItsTextureAndItsEntry) {
  const std::string path = Picture("gone.png", 4, 4, 4);
  auto* texture = static_cast<GenericTexture*>(GetGenericTexture(path));
  ASSERT_NE(texture, nullptr);
  const GLuint name = texture->textureId;
  ASSERT_TRUE(glIsTexture(name));
  delete texture;
  EXPECT_FALSE(glIsTexture(name));
  EXPECT_EQ(textureCache().count(path), 0u);
}

}  // namespace
