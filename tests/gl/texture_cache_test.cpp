// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#include "assets/DdsTexture.h"
#include "assets/GenericTexture.h"
#include "assets/TextureCache.h"
#include "support/GlContext.h"
#include "support/TempDir.h"
#include "support/TextureFixtures.h"

#include "DdsWriter.h"
#include "FileWriter.h"


#include <filesystem>
#include <memory>

namespace {

// Checks that the texture cache keeps one object for each exact path string, and that filter
// settings reach both new and already loaded textures. Tests write small files into a temporary
// folder, request them through GetDdsTexture or GetGenericTexture, then compare pointers, the
// cache's size and what OpenGL reports. Cache and settings outlive a test, so the fixture empties
// the one afterwards and resets the other before and after. FilterOf and TopLevelWidth leave
// texture 0 bound, so a test that cares about the binding must call BoundTexture before them.
struct Filter {
  GLint minFilter, magFilter, anisotropy;
};

bool operator==(const Filter& a, const Filter& b) {
  return a.minFilter == b.minFilter && a.magFilter == b.magFilter && a.anisotropy == b.anisotropy;
}

// Lets a failed comparison print readable values: the filter enums in hex, as OpenGL headers list
// them, then back to decimal for the anisotropy and for whatever the stream prints next.
std::ostream& operator<<(std::ostream& out, const Filter& f) {
  return out << std::hex << "min 0x" << f.minFilter << ", mag 0x" << f.magFilter << std::dec
             << ", anisotropy " << f.anisotropy;
}

Filter FilterOf(const Texture& texture) {
  Filter filter{};
  glBindTexture(GL_TEXTURE_2D, texture.textureId);
  glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &filter.minFilter);
  glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &filter.magFilter);
  glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, &filter.anisotropy);
  glBindTexture(GL_TEXTURE_2D, 0);
  return filter;
}

GLint BoundTexture() {
  // No texture binding reads as -1, so a query that wrote nothing cannot pass for 0, which means
  // no texture is bound.
  GLint bound = -1;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
  return bound;
}

GLint TopLevelWidth(const Texture& texture) {
  GLint width = 0;
  glBindTexture(GL_TEXTURE_2D, texture.textureId);
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
  glBindTexture(GL_TEXTURE_2D, 0);
  return width;
}

class TextureCacheTest : public testsupport::GlTest {
 protected:
  void SetUp() override {
    GlTest::SetUp();
    ResetTextureFilterSettings();
  }

  void TearDown() override {
    // Deletes OpenGL textures, so it runs ahead of the base class's teardown.
    ClearTextureCache();
    ResetTextureFilterSettings();
    GlTest::TearDown();
  }

  std::string Dds(const std::string& name, int side = 8) {
    const std::string path = (dir.path() / name).string();
    // EXPECT and not ASSERT, because ASSERT returns without a value and so compiles only in
    // functions returning void. Calling this again with the same name and another side length
    // replaces the file.
    EXPECT_TRUE(writers::WriteBytes(
        path, writers::EncodeDdsWithMips(testsupport::PatternImage(side, side),
                                         writers::DdsFormat::Dxt1)));
    return path;
  }

  std::string Picture(const std::string& name) {
    const std::string path = (dir.path() / name).string();
    EXPECT_TRUE(testsupport::WritePicture(path, 4, 4, 3));
    return path;
  }

  testsupport::TempDir dir;
};

TEST_F(TextureCacheTest, OnePathGivesOneObjectReadOnce) {
  const std::string path = Dds("skin.dds");
  Texture* first = GetDdsTexture(path);
  ASSERT_NE(first, nullptr);
  // With the file gone a second read would fail, so only the cached object can answer the next
  // request.
  std::filesystem::remove(path);
  EXPECT_EQ(GetDdsTexture(path), first);
  EXPECT_EQ(textureCache().size(), 1u);
  EXPECT_EQ(first->fileName, path);
}

TEST_F(TextureCacheTest, ThePathsFirstLoadDecidesItsKindForBothRequests) {
  const std::string path = Dds("skin.dds");
  Texture* dds = GetDdsTexture(path);
  ASSERT_NE(dds, nullptr);
  EXPECT_EQ(GetGenericTexture(path), dds);
  // The generic request gets the DDS object itself, so a caller must not assume that the type
  // matches the function it called.
  EXPECT_NE(dynamic_cast<DdsTexture*>(GetGenericTexture(path)), nullptr);
}

TEST_F(TextureCacheTest, TwoStringsForOneFileGiveTwoTextures) {
  const std::string path = Dds("Skin.dds");
  // Joining with "." leaves the dot in the string. The cache compares strings and not files, so
  // this spelling gets an entry of its own.
  const std::string dotted = (dir.path() / "." / "Skin.dds").string();
  // The load succeeds although the separator is a backslash, yet the entry is not shared with the
  // slash spelling.
  const std::string backslashed = dir.path().string() + "\\Skin.dds";
  Texture* a = GetDdsTexture(path);
  Texture* b = GetDdsTexture(dotted);
  Texture* c = GetDdsTexture(backslashed);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  ASSERT_NE(c, nullptr);
  EXPECT_NE(a, b);
  EXPECT_NE(a, c);
  EXPECT_NE(a->textureId, b->textureId);
  EXPECT_NE(a->textureId, c->textureId);
  EXPECT_EQ(textureCache().size(), 3u);
  const std::string otherCase = (dir.path() / "skin.dds").string();
  EXPECT_EQ(GetDdsTexture(otherCase), nullptr) << "no entry answers for another letter case";
}

TEST_F(TextureCacheTest, AFailedPathIsTriedAgainOnEveryRequest) {
  const std::string path = (dir.path() / "late.png").string();
  // A failure leaves no entry behind. That is why the request after the file is written succeeds,
  // and why the cache then holds one texture and not three.
  EXPECT_EQ(GetGenericTexture(path), nullptr);
  EXPECT_EQ(GetGenericTexture(path), nullptr);
  Picture("late.png");
  EXPECT_NE(GetGenericTexture(path), nullptr);
  EXPECT_EQ(textureCache().size(), 1u);
}

TEST_F(TextureCacheTest, DeletingATextureLetsItsPathLoadTheFileAgain) {
  const std::string path = Dds("skin.dds", 8);
  Texture* first = GetDdsTexture(path);
  ASSERT_NE(first, nullptr);
  Texture* other = GetDdsTexture(Dds("other.dds"));
  // Copied now, because the object cannot be read after the delete.
  const GLuint firstName = first->textureId;
  // Deleting the object frees its OpenGL texture and also removes its cache entry, so the cache
  // never hands out the dead pointer; the other texture stays.
  delete first;
  EXPECT_FALSE(glIsTexture(firstName));
  EXPECT_EQ(textureCache().count(path), 0u);
  EXPECT_EQ(textureCache().size(), 1u);
  // Written again at 16 pixels instead of 8, so the width shows whether the new file was read.
  Dds("skin.dds", 16);
  Texture* second = GetDdsTexture(path);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(TopLevelWidth(*second), 16) << "the file is read again";
  EXPECT_EQ(GetDdsTexture(path), second);
  EXPECT_EQ(textureCache().at(path), second);
  EXPECT_EQ(textureCache().size(), 2u);
  EXPECT_TRUE(glIsTexture(other->textureId));
}

TEST_F(TextureCacheTest, ATextureLoadedOutsideTheCacheLeavesTheCachedOneAlone) {
  const std::string path = Dds("skin.dds");
  Texture* cached = GetDdsTexture(path);
  ASSERT_NE(cached, nullptr);
  {
    // Has the same path as the cached texture but was never entered in the cache, so its
    // destructor at the end of the block must not remove the other's entry.
    DdsTexture loose;
    ASSERT_TRUE(loose.Load(path));
  }
  EXPECT_EQ(textureCache().count(path), 1u);
  EXPECT_EQ(GetDdsTexture(path), cached);
}

TEST_F(TextureCacheTest, LoadsApplyTheFilterSettingsInForce) {
  const Filter initial{GL_LINEAR_MIPMAP_NEAREST, GL_LINEAR, 8};
  EXPECT_EQ(FilterOf(*GetDdsTexture(Dds("a.dds"))), initial);
  EXPECT_EQ(FilterOf(*GetGenericTexture(Picture("a.png"))), initial);
}

TEST_F(TextureCacheTest, SetTextureFilterOnAnEmptyCacheOnlyStoresTheValues) {
  GLuint other = 0;
  glGenTextures(1, &other);
  // Serves as a witness: retuning ends by binding texture 0, so finding this one still bound shows
  // that the binding was not touched.
  glBindTexture(GL_TEXTURE_2D, other);
  SetTextureFilter(GL_NEAREST_MIPMAP_LINEAR, GL_NEAREST, 2);
  EXPECT_EQ(BoundTexture(), GLint(other)) << "no OpenGL call is made";
  const TextureFilterSettings& settings = textureFilterSettings();
  EXPECT_EQ(settings.minFilter, GLenum(GL_NEAREST_MIPMAP_LINEAR));
  EXPECT_EQ(settings.magFilter, GLenum(GL_NEAREST));
  EXPECT_EQ(settings.anisotropy, 2);
  glBindTexture(GL_TEXTURE_2D, 0);
  glDeleteTextures(1, &other);

  const Filter stored{GL_NEAREST_MIPMAP_LINEAR, GL_NEAREST, 2};
  EXPECT_EQ(FilterOf(*GetDdsTexture(Dds("a.dds"))), stored);
  EXPECT_EQ(FilterOf(*GetGenericTexture(Picture("a.png"))), stored);
}

TEST_F(TextureCacheTest, SetTextureFilterRetunesEveryLoadedTextureAndUnbinds) {
  Texture* dds = GetDdsTexture(Dds("a.dds"));
  Texture* picture = GetGenericTexture(Picture("b.png"));
  ASSERT_NE(dds, nullptr);
  ASSERT_NE(picture, nullptr);
  // Bound beforehand, so that the 0 read below comes from SetTextureFilter. It is read before
  // FilterOf, which unbinds too.
  glBindTexture(GL_TEXTURE_2D, dds->textureId);
  SetTextureFilter(GL_LINEAR_MIPMAP_LINEAR, GL_NEAREST, 4);
  EXPECT_EQ(BoundTexture(), 0);
  const Filter retuned{GL_LINEAR_MIPMAP_LINEAR, GL_NEAREST, 4};
  EXPECT_EQ(FilterOf(*dds), retuned);
  EXPECT_EQ(FilterOf(*picture), retuned);
}

TEST_F(TextureCacheTest, ClearTextureCacheDeletesEveryTextureOnce) {
  Texture* first = GetDdsTexture(Dds("a.dds"));
  auto* picture = static_cast<GenericTexture*>(GetGenericTexture(Picture("b.png")));
  Texture* last = GetDdsTexture(Dds("c.dds"));
  ASSERT_NE(first, nullptr);
  ASSERT_NE(picture, nullptr);
  ASSERT_NE(last, nullptr);
  // The names are copied because clearing the cache destroys the objects that hold them.
  const GLuint names[] = {first->textureId, picture->textureId, last->textureId};
  ClearTextureCache();
  EXPECT_TRUE(textureCache().empty());
  for (GLuint name : names) EXPECT_FALSE(glIsTexture(name));
  // Clearing again has to find an empty map; an entry left from the first time would be deleted
  // twice.
  ClearTextureCache();
  EXPECT_TRUE(textureCache().empty());
}

}  // namespace
