#include "render/OceanFloor.h"

#include "assets/Texture.h"
#include "assets/TextureCache.h"
#include "support/GlContext.h"
#include "support/TempDir.h"
#include "support/TextureFixtures.h"

#include <IL/il.h>

#include <array>
#include <cmath>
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

// Writes a picture of one colour through the image library.
void WriteSolidPicture(const std::string& path, const Rgba& colour) {
  testsupport::EnsureImageLibrary();
  std::vector<uint8_t> pixels;
  for (int i = 0; i < 16; ++i) pixels.insert(pixels.end(), colour.begin(), colour.end());
  ILuint image = 0;
  ilGenImages(1, &image);
  ilBindImage(image);
  ilTexImage(4, 4, 1, 4, IL_RGBA, IL_UNSIGNED_BYTE, pixels.data());
  ilSaveImage(path.c_str());
  ilDeleteImages(1, &image);
}

// A corner of the drawn quad in the floor's own coordinates with its texture coordinates,
// rounded to hundredths so that the window-coordinate round trip compares exactly.
using Corner = std::tuple<long, long, long, long, long>;

long Hundredths(float value) { return std::lround(value * 100.0f); }

class OceanFloorTest : public testsupport::GlTest {
 protected:
  void SetUp() override {
    GlTest::SetUp();
    testsupport::EnsureImageLibrary();
    target = std::make_unique<OffscreenTarget>(Side, Side);
    DestroyOceanFloor();
    std::filesystem::create_directories(dir.path() / "Textures");
  }

  void TearDown() override {
    DestroyOceanFloor();
    ClearTextureCache();
    target.reset();
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_CULL_FACE);
    glDisable(GL_TEXTURE_2D);
    GlTest::TearDown();
  }

  void WriteSand(const Rgba& colour) {
    WriteSolidPicture((dir.path() / "Textures" / "sand.png").string(), colour);
  }

  // Draws the floor in feedback mode seen from above: world units / 1000 fill the clip volume,
  // +y toward the viewer, so that back-face culling keeps the quad only if its front points up.
  // Returns the distinct corners in floor coordinates.
  static std::set<Corner> FeedbackCorners(const OceanFloor& floor) {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glScalef(0.001f, 0.001f, 0.001f);
    glRotatef(90.0f, 1.0f, 0.0f, 0.0f);  // floor y -> view z, floor z -> view -y
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    std::vector<GLfloat> buffer(1024);
    glFeedbackBuffer(GLsizei(buffer.size()), GL_3D_COLOR_TEXTURE, buffer.data());
    glRenderMode(GL_FEEDBACK);
    floor.Draw();
    const GLint used = glRenderMode(GL_RENDER);
    std::set<Corner> corners;
    // Tokens: GL_POLYGON_TOKEN, vertex count, then per vertex x, y, z, r, g, b, a, s, t, r, q.
    for (GLint i = 0; i < used;) {
      EXPECT_EQ(buffer[i], GLfloat(GL_POLYGON_TOKEN));
      const int count = int(buffer[i + 1]);
      i += 2;
      for (int v = 0; v < count; ++v, i += 11) {
        const float* f = &buffer[i];
        const float x = (f[0] / (Side / 2.0f) - 1.0f) * 1000.0f;
        const float z = -(f[1] / (Side / 2.0f) - 1.0f) * 1000.0f;
        const float y = (f[2] * 2.0f - 1.0f) * 1000.0f;
        corners.insert(
            {Hundredths(x), Hundredths(y), Hundredths(z), Hundredths(f[7]), Hundredths(f[8])});
      }
    }
    return corners;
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
// them: the quad spans the half size at y = -depth and its texture coordinates run from the
// offsets over one repeat, counter-clockwise from above.
TEST_F(OceanFloorTest, QuadSpansHalfSizeAtDepthWithScrolledRepeat) {
  struct Case {
    float halfSize, repeat, s, t, depth;
  };
  const Case cases[] = {
      {750.0f, 20.0f, 0.0f, 0.0f, 150.0f},
      {375.0f, 5.0f, -0.25f, 1.5f, 40.0f},
      {100.0f, 1.0f, 3.0f, -2.0f, 0.0f},
  };
  for (const Case& c : cases) {
    OceanFloor floor(1500.0f, 20.0f, 150.0f);
    floor.halfSize = c.halfSize;
    floor.textureRepeat = c.repeat;
    floor.sOffset = c.s;
    floor.tOffset = c.t;
    floor.depth = c.depth;
    const long h = Hundredths(c.halfSize), y = Hundredths(-c.depth);
    const long s0 = Hundredths(c.s), s1 = Hundredths(c.s + c.repeat);
    const long t0 = Hundredths(c.t), t1 = Hundredths(c.t + c.repeat);
    const std::set<Corner> expected = {
        {-h, y, h, s0, t0}, {h, y, h, s1, t0}, {h, y, -h, s1, t1}, {-h, y, -h, s0, t1}};
    EXPECT_EQ(FeedbackCorners(floor), expected) << "half size " << c.halfSize;
  }
}

TEST_F(OceanFloorTest, QuadFacesUpSoCullingFrontFacesRemovesIt) {
  const OceanFloor floor(1500.0f, 20.0f, 150.0f);
  glFrontFace(GL_CW);
  EXPECT_TRUE(FeedbackCorners(floor).empty());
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

}  // namespace
