// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
// Pictures held past the life of their texture: a holder reaches its texture only while the
// cache holds that very texture, also once the cache has been cleared and the same path loaded
// again (the new texture may well take the old one's address), and every texture is freed
// once, by whoever holds it last.
#include "assets/CachedPicture.h"

#include "assets/TextureCache.h"
#include "support/GlContext.h"
#include "support/TempDir.h"
#include "support/TextureFixtures.h"

#include <memory>

namespace {

const char* const kPath = "picture.png";

class CachedPictureTest : public testsupport::GlTest {
 protected:
  void SetUp() override {
    GlTest::SetUp();
    ClearTextureCache();
    ASSERT_TRUE(testsupport::WritePicture(kPath, 4, 4, 4));
  }

  void TearDown() override {
    ClearTextureCache();
    GlTest::TearDown();
  }

  testsupport::TempDir dir{true};
};

TEST_F(CachedPictureTest, AHolderKeepsNoPictureOnceTheCacheIsClearedAndThePathLoadedAgain) {
  const CachedPicture first = CachedPicture::Load(kPath);
  ASSERT_NE(first.get(), nullptr);
  EXPECT_EQ(first.textureId(), first.get()->textureId);

  ClearTextureCache();
  EXPECT_EQ(first.get(), nullptr);
  const CachedPicture second = CachedPicture::Load(kPath);
  ASSERT_NE(second.get(), nullptr);

  EXPECT_EQ(first.get(), nullptr) << "the new texture is not the first holder's";
  EXPECT_EQ(first.textureId(), 0u);
  EXPECT_EQ(second.get(), textureCache().at(kPath));
}

TEST_F(CachedPictureTest, AnOwnerWhoseTextureWasClearedLeavesTheReloadedOneAlone) {
  auto stale = std::make_unique<OwnedPicture>(CachedPicture::Load(kPath));
  ASSERT_NE(stale->get(), nullptr);
  ClearTextureCache();
  const OwnedPicture fresh(CachedPicture::Load(kPath));
  Texture* texture = fresh.get();
  ASSERT_NE(texture, nullptr);

  stale.reset();

  EXPECT_EQ(fresh.get(), texture);
  EXPECT_EQ(textureCache().count(kPath), 1u);
  EXPECT_TRUE(glIsTexture(texture->textureId));
}

TEST_F(CachedPictureTest, OfTwoOwnersOfOnePathTheFirstFreesItAndTheSecondFreesNothing) {
  auto a = std::make_unique<OwnedPicture>(CachedPicture::Load(kPath));
  auto b = std::make_unique<OwnedPicture>(CachedPicture::Load(kPath));
  ASSERT_NE(a->get(), nullptr);
  ASSERT_EQ(a->get(), b->get()) << "one path, one cached texture";

  a.reset();
  EXPECT_EQ(b->get(), nullptr);
  EXPECT_EQ(textureCache().count(kPath), 0u);

  const OwnedPicture reloaded(CachedPicture::Load(kPath));
  ASSERT_NE(reloaded.get(), nullptr);
  b.reset();
  EXPECT_NE(reloaded.get(), nullptr) << "the second owner freed a texture that was not its own";
}

TEST_F(CachedPictureTest, NoPictureAndAMissingFileHoldNothing) {
  const CachedPicture none;
  EXPECT_EQ(none.get(), nullptr);
  EXPECT_EQ(none.textureId(), 0u);
  const OwnedPicture missing(CachedPicture::Load("missing.png"));
  EXPECT_EQ(missing.get(), nullptr);
  EXPECT_EQ(missing.textureId(), 0u);
}

}  // namespace
