// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#include "assets/ModelCache.h"
#include "assets/ModelInstance.h"

#include "ModelWriter.h"
#include "support/GlContext.h"
#include "support/ModelFixtures.h"
#include "support/TempDir.h"

#include <cstring>
#include <vector>

namespace {

using testsupport::OffscreenTarget;

// Draws a small animated square through ModelInstance in immediate mode, from vertex arrays and
// from buffer objects, and compares the pixels, the buffer contents and the GL state left behind.
// The fixture loads the square through the model cache and sets up the camera; DrawAndRead clears,
// draws and reads back a 64 x 64 offscreen target, and BufferFloats fetches what was uploaded.
// Ownership is tested by deleting an instance or clearing the cache and asking GL whether the
// buffer names still exist: an animated instance has its own vertex buffer, a static one borrows
// the model's.
constexpr int Side = 64;

// The square of side 2.2 (frame 1 of 3 at 10 % growth), drawn by an orthographic camera seeing
// [-2, 2] on both axes, covers the middle of the target and leaves its corners clear.
class ModelDrawTest : public testsupport::GlTest {
 protected:
  void SetUp() override {
    GlTest::SetUp();
    const std::string path = testsupport::WriteModelFile(
        dir, "square.gpx", writers::EncodeGpxf(testsupport::AnimatedSquareMesh(3, true)));
    // The cache owns the model; this pointer is good only until ClearModelCache.
    model = GetGpxModel(path);
    ASSERT_NE(model, nullptr);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // Four units over 64 pixels make 16 pixels a unit, so a side of 2.2 spans about 35 pixels,
    // from 14 to 50. Pixel 32 is well inside and pixel 1 well outside.
    glOrtho(-2, 2, -2, 2, -10, 10);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
  }

  void TearDown() override {
    // The model's buffers have to be deleted while the GL context is still there, so this comes
    // before the base class's TearDown. One test has already cleared the cache by now, so clearing
    // it twice must work.
    ClearModelCache();
    if (skin != 0) glDeleteTextures(1, &skin);
    glDisable(GL_LIGHTING);
    glDisable(GL_LIGHT0);
    glDisable(GL_TEXTURE_2D);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    GlTest::TearDown();
  }

  // A 4 x 4 skin of distinct colours, sampled nearest, and lighting from the upper right so
  // that the drawn colour depends on texture coordinates and normals alike.
  void LightAndTexture() {
    std::vector<uint8_t> texels;
    // The channels stay within a byte for all 16 texels: the first is (40, 255, 0) and the last
    // (235, 90, 255).
    for (int i = 0; i < 16; ++i)
      texels.insert(texels.end(), {uint8_t(40 + 13 * i), uint8_t(255 - 11 * i), uint8_t(17 * i), 255});
    glGenTextures(1, &skin);
    glBindTexture(GL_TEXTURE_2D, skin);
    // The default minifying filter needs mipmaps. Only level 0 is uploaded, so without this line
    // the texture would be incomplete and not be applied.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 4, 4, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    glEnable(GL_TEXTURE_2D);
    // A last component of 0 makes this a direction, not a place. GL transforms it by the modelview
    // matrix in force at the call, which SetUp left as the identity.
    const float direction[4] = {0.8f, 0.3f, 0.5f, 0.0f};
    glLightfv(GL_LIGHT0, GL_POSITION, direction);
    glEnable(GL_LIGHT0);
    glEnable(GL_LIGHTING);
  }

  // Needs a live OffscreenTarget. Colour and depth are cleared first so that nothing from the
  // previous mode's drawing can count towards this one's.
  static std::vector<uint8_t> DrawAndRead(ModelInstance& fish, int mode) {
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    fish.Draw(mode);
    std::vector<uint8_t> pixels(Side * Side * 4);
    glReadPixels(0, 0, Side, Side, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
  }

  static std::vector<float> BufferFloats(uint32_t buffer, size_t count) {
    std::vector<float> floats(count);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glGetBufferSubData(GL_ARRAY_BUFFER, 0, count * sizeof(float), floats.data());
    // A buffer left bound here would make GL read later client array pointers as offsets into it.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    return floats;
  }

  // The drawn count includes the extra vertices along texture seams, so it can exceed the model's
  // vertexCount.
  size_t DrawnFloats() const { return model->DrawnVertexCount() * FloatsPerVertex; }

  testsupport::TempDir dir;
  Model* model = nullptr;
  GLuint skin = 0;
};

TEST_F(ModelDrawTest, AnAnimatedInstanceDrawsTheSamePixelsInAllThreeModes) {
  OffscreenTarget target(Side, Side);
  LightAndTexture();
  ModelInstance fish(model, 250.0f, skin, Transform(), 0.0f, 1.0f);
  // At a speed of 250, 6 steps give 6 * 250 / 1000 = 1.5, so the vertices must be blended and are
  // not a stored frame.
  fish.Update(6);  // frame 1.5: halfway between two frames
  const std::vector<uint8_t> immediate = DrawAndRead(fish, ModelInstance::ImmediateMode);
  EXPECT_EQ(DrawAndRead(fish, ModelInstance::VertexArrays), immediate);
  EXPECT_EQ(DrawAndRead(fish, ModelInstance::BufferObjects), immediate);
  EXPECT_TRUE(testsupport::PixelNear(target.ReadPixel(1, 1), {0, 0, 0, 255}));
  const testsupport::Rgba centre = target.ReadPixel(Side / 2, Side / 2);
  // Three equally black pictures would pass the comparisons above, so the centre must also be
  // visibly lit.
  EXPECT_GT(centre[0] + centre[1] + centre[2], 60);
}

TEST_F(ModelDrawTest, AnUntexturedInstanceDrawsInWhite) {
  OffscreenTarget target(Side, Side);
  ModelInstance fish(model, 0.0f, 0, Transform(), 0.0f, 1.0f);
  // A draw that merely kept the current colour would come out red.
  glColor3f(1.0f, 0.0f, 0.0f);
  for (int mode : {0, 1, 2}) {
    DrawAndRead(fish, mode);
    EXPECT_TRUE(testsupport::PixelNear(target.ReadPixel(Side / 2, Side / 2), {255, 255, 255, 255}))
        << mode;
  }
}

TEST_F(ModelDrawTest, AnInvisibleInstanceDrawsNothing) {
  OffscreenTarget target(Side, Side);
  ModelInstance fish(model, 250.0f, 0, Transform(), 0.0f, 1.0f);
  fish.visible = false;
  for (int mode : {0, 1, 2}) {
    DrawAndRead(fish, mode);
    EXPECT_TRUE(testsupport::PixelNear(target.ReadPixel(Side / 2, Side / 2), {0, 0, 0, 255}));
  }
  // An invisible instance returns before it allocates anything, in system memory or in GL.
  EXPECT_EQ(fish.vertices, nullptr);
  EXPECT_EQ(fish.vertexBuffer, 0u);
}

TEST_F(ModelDrawTest, TheStreamedBufferHoldsTheSameVerticesAsTheClientArray) {
  OffscreenTarget target(Side, Side);
  ModelInstance fish(model, 250.0f, 0, Transform(), 0.0f, 1.0f);
  fish.Update(7);
  fish.Draw(ModelInstance::VertexArrays);
  // There is no Update between the two draws, so both modes work from the same blended frame and
  // their vertices can be compared byte for byte.
  fish.Draw(ModelInstance::BufferObjects);
  ASSERT_NE(fish.vertexBuffer, 0u);
  const std::vector<float> streamed = BufferFloats(fish.vertexBuffer, DrawnFloats());
  EXPECT_EQ(std::memcmp(streamed.data(), fish.vertices.get(), streamed.size() * sizeof(float)), 0);
}

TEST_F(ModelDrawTest, AStaticInstanceDrawsFromTheModelsBufferAndLeavesItWhenDeleted) {
  OffscreenTarget target(Side, Side);
  auto fish = std::make_unique<ModelInstance>(model, 0.0f, 0, Transform(), 0.0f, 1.0f);
  fish->Draw(ModelInstance::BufferObjects);
  ASSERT_NE(model->vertexBuffer, 0u);
  EXPECT_EQ(fish->vertexBuffer, model->vertexBuffer);
  // The buffer belongs to the model and may serve other instances, so deleting this one must leave
  // it alone.
  fish.reset();
  EXPECT_TRUE(glIsBuffer(model->vertexBuffer));

  // Frame 0 of the base vertices, then the seam's extra vertex as a copy of position 0.
  const std::vector<float> stored = BufferFloats(model->vertexBuffer, DrawnFloats());
  const float* frameZero = model->frames[0].vertices.get();
  // 24 bytes are the six floats of one vertex, its normal and its position. The extra seam
  // vertices follow directly after the base ones.
  EXPECT_EQ(std::memcmp(stored.data(), frameZero, model->vertexCount * 24), 0);
  EXPECT_EQ(std::memcmp(stored.data() + model->vertexCount * FloatsPerVertex, frameZero, 24), 0);
}

TEST_F(ModelDrawTest, AnAnimatedInstancesOwnBufferGoesWithIt) {
  OffscreenTarget target(Side, Side);
  auto fish = std::make_unique<ModelInstance>(model, 250.0f, 0, Transform(), 0.0f, 1.0f);
  fish->Draw(ModelInstance::BufferObjects);
  const GLuint own = fish->vertexBuffer;
  ASSERT_NE(own, 0u);
  EXPECT_NE(own, model->vertexBuffer);
  fish.reset();
  EXPECT_FALSE(glIsBuffer(own));
}

TEST_F(ModelDrawTest, TheModelsBuffersHoldItsTexCoordsAndIndicesAndGoWithIt) {
  const uint32_t texCoords = model->GetTexCoordBuffer();
  const uint32_t indices = model->GetIndexBuffer();
  const uint32_t vertices = model->GetVertexBuffer();
  // Asking again returns the same name, so the buffer is not uploaded a second time.
  EXPECT_EQ(model->GetTexCoordBuffer(), texCoords);
  const std::vector<float> storedTexCoords = BufferFloats(texCoords, model->DrawnVertexCount() * 2);
  EXPECT_EQ(std::memcmp(storedTexCoords.data(), model->texCoords.get(), storedTexCoords.size() * 4), 0);
  std::vector<uint16_t> storedIndices(model->triangleCount * 3);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices);
  glGetBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, storedIndices.size() * 2, storedIndices.data());
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
  EXPECT_EQ(std::memcmp(storedIndices.data(), model->indices.get(), storedIndices.size() * 2), 0);
  // This frees the model too, so from here on only the names saved above may be used.
  ClearModelCache();
  for (uint32_t buffer : {texCoords, indices, vertices}) EXPECT_FALSE(glIsBuffer(buffer));
}

TEST_F(ModelDrawTest, ArraysAndBuffersUnbindTheSkinWhileImmediateModeKeepsIt) {
  OffscreenTarget target(Side, Side);
  LightAndTexture();
  ModelInstance fish(model, 250.0f, skin, Transform(), 0.0f, 1.0f);
  for (int mode : {0, 1, 2}) {
    // Unbinding before each draw makes the binding read below the work of this mode and not a
    // leftover from the one before.
    glBindTexture(GL_TEXTURE_2D, 0);
    fish.Draw(mode);
    GLint bound = -1;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(bound, mode == ModelInstance::ImmediateMode ? static_cast<GLint>(skin) : 0) << mode;
    GLint arrayBuffer = -1;
    glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &arrayBuffer);
    EXPECT_EQ(arrayBuffer, 0);
    EXPECT_FALSE(glIsEnabled(GL_VERTEX_ARRAY));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_COORD_ARRAY));
  }
  glBindTexture(GL_TEXTURE_2D, 0);
}

}  // namespace
