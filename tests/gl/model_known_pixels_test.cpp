// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
// A model made by hand, written as GPXF and as MD2, loaded by the game's loaders (both ways of
// decoding) and drawn in every mode: its pixels are worked out here, not taken from another
// path through the same code, so a loader that mirrors the model or flips its skin fails.
#include "assets/GpxModel.h"
#include "assets/MD2Model.h"
#include "assets/ModelInstance.h"
#include "assets/Texture.h"
#include "assets/TextureCache.h"
#include "support/GlContext.h"
#include "support/ModelFixtures.h"
#include "support/TempDir.h"
#include "support/TextureFixtures.h"

#include "DdsWriter.h"
#include "ModelWriter.h"

#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

using testsupport::OffscreenTarget;
using testsupport::PixelNear;
using testsupport::Rgba;

constexpr int Side = 64;

// The skin as stored in its file, rows top first: four 4 x 4 quarters of one colour each, so
// DXT1 keeps them exactly.
const Rgba TopLeft{255, 0, 0, 255};
const Rgba TopRight{0, 255, 0, 255};
const Rgba BottomLeft{0, 0, 255, 255};
const Rgba BottomRight{255, 255, 0, 255};

writers::RgbaImage QuarteredSkin() {
  writers::RgbaImage image;
  image.width = image.height = 8;
  for (int row = 0; row < 8; ++row)
    for (int column = 0; column < 8; ++column) {
      const Rgba& colour = row < 4 ? (column < 4 ? TopLeft : TopRight)
                                   : (column < 4 ? BottomLeft : BottomRight);
      image.pixels.insert(image.pixels.end(), colour.begin(), colour.end());
    }
  return image;
}

// A square from -1 to 1 in x (right) and y (up), half a unit in front of the origin (z = 0.5),
// facing +z, counter-clockwise seen from there. The skin's first stored row (v = 0) lies along
// the top edge and its first column (u = 0) along the left edge.
writers::MeshData Square() {
  writers::MeshData mesh;
  // Top left, top right, bottom right, bottom left; texture coordinate i belongs to corner i.
  mesh.texCoords = {{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}};
  writers::MeshFrame frame;
  frame.name = "still";
  frame.positions = {{-1.0f, 1.0f, 0.5f}, {1.0f, 1.0f, 0.5f}, {1.0f, -1.0f, 0.5f},
                     {-1.0f, -1.0f, 0.5f}};
  frame.normals.assign(4, {0.0f, 0.0f, 1.0f});
  mesh.frames.push_back(frame);
  mesh.triangles = {{{0, 3, 2}, {0, 3, 2}}, {{0, 2, 1}, {0, 2, 1}}};
  return mesh;
}

struct Format {
  const char* name;
  bool md2;
  Decoding decoding;
};

std::string FormatName(const ::testing::TestParamInfo<Format>& info) {
  return info.param.name;
}

void PrintTo(const Format& format, std::ostream* out) { *out << format.name; }

class ModelKnownPixels : public testsupport::GlTest,
                         public ::testing::WithParamInterface<Format> {
 protected:
  void SetUp() override {
    GlTest::SetUp();
    const std::string skinPath = testsupport::WriteModelFile(
        dir, "skin.dds", writers::EncodeDdsWithMips(QuarteredSkin(), writers::DdsFormat::Dxt1));
    skin = GetDdsTexture(skinPath);
    ASSERT_NE(skin, nullptr);
    const Format& format = GetParam();
    ModelRefusal refusal;
    if (format.md2) {
      const std::string path =
          testsupport::WriteModelFile(dir, "square.md2", writers::EncodeMd2(Square(), 8, 8));
      auto md2 = std::make_unique<MD2Model>();
      ASSERT_TRUE(md2->Load(path.c_str(), &refusal, format.decoding)) << refusal.reason;
      model = std::move(md2);
    } else {
      const std::string path =
          testsupport::WriteModelFile(dir, "square.gpx", writers::EncodeGpxf(Square()));
      auto gpxf = std::make_unique<GpxModel>();
      ASSERT_TRUE(gpxf->Load(path.c_str(), &refusal, format.decoding)) << refusal.reason;
      model = std::move(gpxf);
    }
    // Looking down -z at [-2, 2] on both axes: the square covers the middle half of the target.
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-2, 2, -2, 2, -10, 10);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // Back faces culled, as the game draws: a square turned around draws nothing.
    glCullFace(GL_BACK);
    glEnable(GL_CULL_FACE);
    glEnable(GL_TEXTURE_2D);
  }

  void TearDown() override {
    glDisable(GL_CULL_FACE);
    glDisable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, 0);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    model.reset();
    ClearTextureCache();
    GlTest::TearDown();
  }

  testsupport::TempDir dir;
  Texture* skin = nullptr;
  std::unique_ptr<Model> model;
};

TEST_P(ModelKnownPixels, TheSquareLiesWhereItWasMadeFacingTheCamera) {
  ASSERT_EQ(model->frameCount, 1);
  const BoundingBox& box = model->frames[0].box;
  EXPECT_NEAR(box.minX, -1.0f, 1e-5f);
  EXPECT_NEAR(box.maxX, 1.0f, 1e-5f);
  EXPECT_NEAR(box.minY, -1.0f, 1e-5f);
  EXPECT_NEAR(box.maxY, 1.0f, 1e-5f);
  EXPECT_NEAR(box.minZ, 0.5f, 1e-5f);
  EXPECT_NEAR(box.maxZ, 0.5f, 1e-5f);
  // Every vertex's normal points at the camera (MD2's are worked out from the triangles).
  for (int vertex = 0; vertex < model->DrawnVertexCount(); ++vertex) {
    const float* normal = model->frames[0].vertices.get() + vertex * FloatsPerVertex;
    EXPECT_NEAR(normal[2], 1.0f, 1e-3f) << "vertex " << vertex;
  }
}

// Each quarter of the drawn square shows the quarter of the skin it was made with: the skin's
// first row at the top, its first column on the left. The pixels are probed in the middle of
// each quarter (8 pixels in from its edges, a skin texel being 4 pixels wide), and outside.
TEST_P(ModelKnownPixels, EachQuarterOfTheSquareShowsItsQuarterOfTheSkin) {
  OffscreenTarget target(Side, Side);
  ModelInstance square(model.get(), 0.0f, skin->textureId, Transform(), 0.0f, 1.0f);
  struct Probe {
    const char* where;
    int x, y;  // from the bottom left of the target
    Rgba expected;
  };
  const Probe probes[] = {
      {"top left", 24, 40, TopLeft},        {"top right", 40, 40, TopRight},
      {"bottom left", 24, 24, BottomLeft},  {"bottom right", 40, 24, BottomRight},
      {"left of the square", 8, 32, {0, 0, 0, 255}},
      {"above the square", 32, 56, {0, 0, 0, 255}},
  };
  for (int mode : {ModelInstance::ImmediateMode, ModelInstance::VertexArrays,
                   ModelInstance::BufferObjects}) {
    SCOPED_TRACE(::testing::Message() << "mode " << mode);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glColor3f(1.0f, 1.0f, 1.0f);
    square.Draw(mode);
    for (const Probe& probe : probes)
      EXPECT_TRUE(PixelNear(target.ReadPixel(probe.x, probe.y), probe.expected)) << probe.where;
  }
}

INSTANTIATE_TEST_SUITE_P(Formats, ModelKnownPixels,
                         ::testing::Values(Format{"GpxfFast", false, Decoding::Fast},
                                           Format{"GpxfPlain", false, Decoding::Plain},
                                           Format{"Md2Fast", true, Decoding::Fast},
                                           Format{"Md2Plain", true, Decoding::Plain}),
                         FormatName);

}  // namespace
