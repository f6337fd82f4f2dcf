// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#include "render/OceanFloor.h"

#include "assets/Texture.h"
#include "assets/TextureCache.h"
#include "support/GlContext.h"
#include "support/TempDir.h"
#include "support/TextureFixtures.h"

#include <GL/glu.h>
#include "PictureWriter.h"

#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <tuple>
#include <vector>

namespace {

using testsupport::OffscreenTarget;
using testsupport::PixelNear;
using testsupport::Rgba;

constexpr int Side = 64;

// Writes a 4 x 4 RGBA picture of one colour.
void WriteSolidPicture(const std::string& path, const Rgba& colour) {
  std::vector<uint8_t> pixels;
  for (int i = 0; i < 16; ++i) pixels.insert(pixels.end(), colour.begin(), colour.end());
  ASSERT_TRUE(writers::WritePicture(path, 4, 4, 4, pixels)) << path;
}

// A vertex of the drawn floor in the floor's own coordinates with its texture coordinates.
struct FloorVertex {
  float x, y, z, s, t;
};
using FloorPolygon = std::vector<FloorVertex>;

// An outer corner of the floor with its texture coordinates, rounded to hundredths so that the
// window-coordinate round trip compares exactly.
using Corner = std::tuple<long, long, long, long, long>;

long Hundredths(float value) { return std::lround(value * 100.0f); }

// The area of a polygon in the x-z plane, positive when it winds counter-clockwise seen from
// above (+y).
float AreaFromAbove(const FloorPolygon& polygon) {
  float twice = 0.0f;
  for (size_t i = 0; i < polygon.size(); ++i) {
    const FloorVertex& a = polygon[i];
    const FloorVertex& b = polygon[(i + 1) % polygon.size()];
    twice += b.x * a.z - a.x * b.z;
  }
  return twice / 2.0f;
}

class OceanFloorTest : public testsupport::GlTest {
 protected:
  void SetUp() override {
    GlTest::SetUp();
    target = std::make_unique<OffscreenTarget>(Side, Side);
    DestroyOceanFloor();
    std::filesystem::create_directories(dir.path() / "Textures");
  }

  void TearDown() override {
    DestroyOceanFloor();
    ClearTextureCache();
    target.reset();
    GlTest::TearDown();
  }

  void WriteSand(const Rgba& colour) {
    WriteSolidPicture((dir.path() / "Textures" / "sand.png").string(), colour);
  }

  // Draws the floor in feedback mode seen from above: world units / 1000 fill the clip volume,
  // +y toward the viewer, so that back-face culling keeps a polygon only if its front points
  // up. Returns the polygons in floor coordinates.
  static std::vector<FloorPolygon> FeedbackPolygons(const OceanFloor& floor) {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glScalef(0.001f, 0.001f, 0.001f);
    glRotatef(90.0f, 1.0f, 0.0f, 0.0f);  // floor y -> view z, floor z -> view -y
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    std::vector<GLfloat> buffer(1 << 16);
    glFeedbackBuffer(GLsizei(buffer.size()), GL_3D_COLOR_TEXTURE, buffer.data());
    glRenderMode(GL_FEEDBACK);
    floor.Draw();
    const GLint used = glRenderMode(GL_RENDER);
    EXPECT_GE(used, 0) << "the feedback buffer overflowed";
    std::vector<FloorPolygon> polygons;
    // Tokens: GL_POLYGON_TOKEN, vertex count, then per vertex x, y, z, r, g, b, a, s, t, r, q.
    for (GLint i = 0; i < used;) {
      EXPECT_EQ(buffer[i], GLfloat(GL_POLYGON_TOKEN));
      const int count = int(buffer[i + 1]);
      i += 2;
      FloorPolygon& polygon = polygons.emplace_back();
      for (int v = 0; v < count; ++v, i += 11) {
        const float* f = &buffer[i];
        polygon.push_back({(f[0] / (Side / 2.0f) - 1.0f) * 1000.0f,
                           (f[2] * 2.0f - 1.0f) * 1000.0f,
                           -(f[1] / (Side / 2.0f) - 1.0f) * 1000.0f, f[7], f[8]});
      }
    }
    return polygons;
  }

  testsupport::TempDir dir{true};
  std::unique_ptr<OffscreenTarget> target;
};

TEST_F(OceanFloorTest, FloorExistsOnlyAfterCreationAndKeepsItsFirstValues) {
  EXPECT_EQ(oceanFloor(), nullptr);
  CreateOceanFloor(1500.0f, 20.0f, 150.0f);
  OceanFloor* floor = oceanFloor();
  ASSERT_NE(floor, nullptr);
  EXPECT_FLOAT_EQ(floor->halfSize, 750.0f);
  EXPECT_FLOAT_EQ(floor->textureRepeat, 20.0f);
  EXPECT_FLOAT_EQ(floor->textureUnitsPerWorldUnit, 20.0f / 1500.0f);
  EXPECT_FLOAT_EQ(floor->depth, 150.0f);
  EXPECT_EQ(floor->sOffset, 0.0f);
  EXPECT_EQ(floor->tOffset, 0.0f);

  CreateOceanFloor(300.0f, 2.0f, 10.0f);
  EXPECT_EQ(oceanFloor(), floor);
  EXPECT_FLOAT_EQ(floor->halfSize, 750.0f);
  EXPECT_FLOAT_EQ(floor->textureRepeat, 20.0f);
  EXPECT_FLOAT_EQ(floor->depth, 150.0f);
}

TEST_F(OceanFloorTest, SandComesFromTheTextureCacheUnderItsBackslashPath) {
  WriteSand({200, 150, 90, 255});
  CreateOceanFloor(1500.0f, 20.0f, 150.0f);
  ASSERT_NE(oceanFloor()->sand, nullptr);
  EXPECT_EQ(textureCache().count("Textures\\sand.png"), 1u);
  EXPECT_EQ(oceanFloor()->sand, GetGenericTexture("Textures\\sand.png"));
}

TEST_F(OceanFloorTest, MissingSandLeavesNoTexture) {
  CreateOceanFloor(1500.0f, 20.0f, 150.0f);
  EXPECT_EQ(oceanFloor()->sand, nullptr);
}

// Half size and repeat as a level with scale factor 2 leaves them, offsets as swimming leaves
// them: the floor covers the square of the half size at y = -depth, its outer corners carry
// the offsets and one repeat, counter-clockwise from above, and every vertex in between takes
// its texture coordinates linearly from them, so the picture is that of one textured square.
TEST_F(OceanFloorTest, FloorSpansHalfSizeAtDepthWithScrolledRepeat) {
  struct Case {
    float halfSize, repeat, s, t, depth;
  };
  const Case cases[] = {
      {750.0f, 20.0f, 0.0f, 0.0f, 150.0f},
      {375.0f, 5.0f, -0.25f, 1.5f, 40.0f},
      {100.0f, 1.0f, 3.0f, -2.0f, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "half size " << c.halfSize);
    OceanFloor floor(1500.0f, 20.0f, 150.0f);
    floor.halfSize = c.halfSize;
    floor.textureRepeat = c.repeat;
    floor.sOffset = c.s;
    floor.tOffset = c.t;
    floor.depth = c.depth;
    const float side = 2.0f * c.halfSize;
    const long h = Hundredths(c.halfSize);
    std::set<Corner> corners;
    float area = 0.0f;
    for (const FloorPolygon& polygon : FeedbackPolygons(floor)) {
      area += AreaFromAbove(polygon);
      for (const FloorVertex& v : polygon) {
        EXPECT_NEAR(v.y, -c.depth, 0.01f);
        EXPECT_LE(std::fabs(v.x), c.halfSize + 0.01f);
        EXPECT_LE(std::fabs(v.z), c.halfSize + 0.01f);
        EXPECT_NEAR(v.s, c.s + c.repeat * (v.x + c.halfSize) / side, 0.001f);
        EXPECT_NEAR(v.t, c.t + c.repeat * (c.halfSize - v.z) / side, 0.001f);
        const Corner corner{Hundredths(v.x), Hundredths(v.y), Hundredths(v.z), Hundredths(v.s),
                            Hundredths(v.t)};
        if (std::labs(std::get<0>(corner)) == h && std::labs(std::get<2>(corner)) == h) {
          corners.insert(corner);
        }
      }
    }
    EXPECT_NEAR(area, side * side, side * side * 1e-4f) << "covered once, without gaps";
    const long y = Hundredths(-c.depth);
    const long s0 = Hundredths(c.s), s1 = Hundredths(c.s + c.repeat);
    const long t0 = Hundredths(c.t), t1 = Hundredths(c.t + c.repeat);
    const std::set<Corner> expected = {
        {-h, y, h, s0, t0}, {h, y, h, s1, t0}, {h, y, -h, s1, t1}, {-h, y, -h, s0, t1}};
    EXPECT_EQ(corners, expected);
  }
}

TEST_F(OceanFloorTest, FloorFacesUpSoCullingFrontFacesRemovesIt) {
  const OceanFloor floor(1500.0f, 20.0f, 150.0f);
  glFrontFace(GL_CW);
  EXPECT_TRUE(FeedbackPolygons(floor).empty());
  glFrontFace(GL_CCW);
}

TEST_F(OceanFloorTest, DrawsTheSandOrTheColourInForceAndUnbinds) {
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(-1000, 1000, -1000, 1000, -1000, 1000);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glRotatef(90.0f, 1.0f, 0.0f, 0.0f);
  glEnable(GL_TEXTURE_2D);
  glColor3f(1.0f, 1.0f, 1.0f);
  glClearColor(0, 0, 0, 1);

  WriteSand({200, 150, 90, 255});
  const OceanFloor sandy(1500.0f, 20.0f, 150.0f);
  ASSERT_NE(sandy.sand, nullptr);
  glClear(GL_COLOR_BUFFER_BIT);
  sandy.Draw();
  EXPECT_TRUE(PixelNear(target->ReadPixel(Side / 2, Side / 2), {200, 150, 90, 255}));
  GLint bound = -1;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
  EXPECT_EQ(bound, 0);

  ClearTextureCache();
  std::filesystem::remove(dir.path() / "Textures" / "sand.png");
  const OceanFloor bare(1500.0f, 20.0f, 150.0f);
  ASSERT_EQ(bare.sand, nullptr);
  glClear(GL_COLOR_BUFFER_BIT);
  bare.Draw();
  EXPECT_TRUE(PixelNear(target->ReadPixel(Side / 2, Side / 2), {255, 255, 255, 255}));
}

// Without shaders the fog is fixed-function, worked out at the vertices. Seen from the game's
// camera the sand at the bottom of the picture, about 190 units away, must show through, and
// it fades toward the fog colour further up the picture.
TEST_F(OceanFloorTest, FixedFunctionFogLeavesTheNearSandVisible) {
  const GLfloat fog[4] = {0.0f, 0.375f, 0.5f, 1.0f};
  const Rgba fogColour{0, 96, 128, 255};
  WriteSand({200, 150, 90, 255});
  const OceanFloor floor(1500.0f, 20.0f, 150.0f);
  ASSERT_NE(floor.sand, nullptr);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  gluPerspective(90.0, 1.0, 1.0, 600.0);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  gluLookAt(0.0, 30.0, 60.0, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0);
  glEnable(GL_TEXTURE_2D);
  glColor3f(1.0f, 1.0f, 1.0f);
  glClearColor(fog[0], fog[1], fog[2], fog[3]);
  glFogf(GL_FOG_DENSITY, 0.004f);
  glFogfv(GL_FOG_COLOR, fog);
  glHint(GL_FOG_HINT, GL_NICEST);
  glEnable(GL_FOG);
  for (const GLint mode : {GL_EXP, GL_EXP2}) {
    SCOPED_TRACE(mode == GL_EXP ? "GL_EXP" : "GL_EXP2");
    glFogi(GL_FOG_MODE, mode);
    glClear(GL_COLOR_BUFFER_BIT);
    floor.Draw();
    const Rgba nearSand = target->ReadPixel(Side / 2, 1);
    const Rgba fartherSand = target->ReadPixel(Side / 2, Side / 2);
    EXPECT_FALSE(PixelNear(nearSand, fogColour, 40));
    EXPECT_GT(int(nearSand[0]), int(fartherSand[0]) + 20);
  }
}

}  // namespace
