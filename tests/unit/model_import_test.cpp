// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
// guppex-import: real models of every kind from Open Asset Import Library's own test models, and
// small OBJ files that show each rule (axes, centre and length, texture coordinates, normals,
// the swimming cycle, the animation asked for, the files written).
#include "ImportCommand.h"
#include "ModelImport.h"
#include "ModelWriter.h"
#include "assets/GpxModel.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <numeric>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using modelimport::ImportOptions;
using modelimport::ImportResult;

std::string TestModel(const std::string& relative) {
  return std::string(GUPPEX_ASSIMP_MODELS_DIR) + "/" + relative;
}

struct Imported {
  bool ok = false;
  std::string why;
  ImportResult result;
  std::unique_ptr<GpxModel> model;  // as the game loads what was written
};

Imported Import(const std::string& path, const ImportOptions& options = {}) {
  Imported imported;
  imported.ok = modelimport::ImportModelFile(path, options, &imported.result, &imported.why);
  if (!imported.ok) return imported;
  testsupport::TempDir dir;
  const fs::path written = dir.path() / "model.gpx";
  const std::vector<uint8_t> bytes = writers::EncodeGpxf(imported.result.mesh);
  dir.Write("model.gpx", std::string(bytes.begin(), bytes.end()));
  imported.model = std::make_unique<GpxModel>();
  ModelRefusal refusal;
  EXPECT_TRUE(imported.model->Load(written.c_str(), &refusal)) << refusal.reason;
  return imported;
}

const float* Vertex(const Model& model, int frame, int vertex) {
  return model.frames[frame].vertices.get() + size_t(vertex) * FloatsPerVertex;
}

// The largest distance a base vertex moves between two frames.
float LargestMove(const Model& model, int from, int to) {
  float largest = 0.0f;
  for (int v = 0; v < model.vertexCount; ++v) {
    const float* a = Vertex(model, from, v) + 3;
    const float* b = Vertex(model, to, v) + 3;
    largest = std::max(largest, std::hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]));
  }
  return largest;
}

// What every accepted model keeps to: frame 0 centred and 60 units long per unit of size along
// z (along its largest side for a model flat in z), texture coordinates inside the skin, normals
// of unit length.
void ExpectGameShape(const Model& model, float size) {
  const BoundingBox& box = model.frames[0].box;
  const Vec3 centre = box.Centre();
  const float length = 60.0f * size;
  EXPECT_NEAR(centre.x, 0.0f, 0.01f * length);
  EXPECT_NEAR(centre.y, 0.0f, 0.01f * length);
  EXPECT_NEAR(centre.z, 0.0f, 0.01f * length);
  const float zLength = box.maxZ - box.minZ;
  const float largest = std::max({box.maxX - box.minX, box.maxY - box.minY, zLength});
  EXPECT_NEAR(zLength > 0.001f * length ? zLength : largest, length, 0.01f * length);
  for (int i = 0; i < 2 * model.DrawnVertexCount(); ++i) {
    ASSERT_GE(model.texCoords[i], 0.0f);
    ASSERT_LE(model.texCoords[i], 1.0f);
  }
  for (int f = 0; f < model.frameCount; ++f) {
    for (int v = 0; v < model.vertexCount; ++v) {
      const float* n = Vertex(model, f, v);
      ASSERT_NEAR(std::hypot(n[0], n[1], n[2]), 1.0f, 0.01f) << "frame " << f << " vertex " << v;
    }
  }
}

enum class Expect { Animation, VertexFrames, SwimCycle, Refused };

struct TestModelCase {
  const char* file;
  Expect expect;
  bool planarUv;
  const char* reason;  // for Refused: a part of the reason
};

// Skinned, morph-target and vertex-animated models move through their frames; static ones get
// the swimming cycle; broken ones are refused with the library's reason, or ours.
const TestModelCase kTestModels[] = {
    {"glTF2/simple_skin/simple_skin.gltf", Expect::Animation, true, ""},  // skinned
    {"X/anim_test.x", Expect::Animation, false, ""},                        // skinned
    {"FBX/animation_with_skeleton.fbx", Expect::Animation, false, ""},      // skinned
    {"X/BCN_Epileptic.X", Expect::Animation, false, ""},                    // skinned
    {"glTF2/glTF-Sample-Models/AnimatedMorphCube-glTF/AnimatedMorphCube.gltf", Expect::Animation,
     true, ""},                                             // morph targets
    {"Collada/box_nested_animation.dae", Expect::Animation, true, ""},  // nodes moving
    {"MD2/faerie.md2", Expect::VertexFrames, false, ""},
    {"MD2/sydney.md2", Expect::VertexFrames, false, ""},
    {"MDC/spider.mdc", Expect::SwimCycle, false, ""},  // its frames do not move
    {"Collada/duck.dae", Expect::SwimCycle, false, ""},
    {"FBX/spider.fbx", Expect::SwimCycle, false, ""},
    {"glTF2/BoxTextured-glTF/BoxTextured.gltf", Expect::SwimCycle, false, ""},
    {"3DS/fels.3ds", Expect::SwimCycle, true, ""},
    {"PLY/cube_uv.ply", Expect::SwimCycle, false, ""},
    {"STL/Spider_binary.stl", Expect::SwimCycle, true, ""},
    {"OBJ/box.obj", Expect::SwimCycle, true, ""},
    {"OBJ/box.obj", Expect::Refused, false, "has no texture coordinates"},
    {"invalid/empty.obj", Expect::Refused, false, "OBJ-file is too small."},
    {"invalid/malformed.obj", Expect::Refused, false, "OBJ: Invalid face index."},
    {"invalid/empty.x", Expect::Refused, false, "XFile is too small."},
    {"invalid/empty.3ds", Expect::Refused, false, "File is empty"},
    {"invalid/empty.ply", Expect::Refused, false, "is empty"},
    {"PLY/points.ply", Expect::Refused, true, "contains no faces"},
    {"OBJ/testpoints.obj", Expect::Refused, true, "No meshes remaining"},
    {"glTF2/BoxWithInfinites-glTF-Binary/BoxWithInfinites.glb", Expect::Refused, true,
     "not a finite number"},
    {"glTF2/IndexOutOfRange/AllIndicesOutOfRange.gltf", Expect::Refused, true, "has no faces"},
    {"BLEND/BlenderDefault_262.blend", Expect::Refused, true, "Failure resolving pointer"},
    {"MDL/MDL (HL1)/unnamed_sequence_groups/unnamed_sequence_groups01.mdl", Expect::Refused, true,
     "sequence file"},
    {"BLEND/box.blend", Expect::SwimCycle, true, ""},
    // Skinned, but its animation moves no vertex by a thousandth of its size.
    {"MDL/MDL (HL1)/unnamed_bones.mdl", Expect::SwimCycle, true, ""},
    {"Collada/human.zae", Expect::SwimCycle, false, ""},
};

TEST(ImportOfTheLibrarysTestModels, AnimatedOnesMoveStaticOnesSwimBrokenOnesAreRefused) {
  ASSERT_TRUE(fs::exists(TestModel("MD2/faerie.md2")))
      << "no test models in " GUPPEX_ASSIMP_MODELS_DIR " (Debian package assimp-testmodels)";
  for (const TestModelCase& c : kTestModels) {
    SCOPED_TRACE(c.file);
    ImportOptions options;
    options.planarUv = c.planarUv;
    const Imported imported = Import(TestModel(c.file), options);
    if (c.expect == Expect::Refused) {
      EXPECT_FALSE(imported.ok);
      EXPECT_FALSE(imported.why.empty());
      EXPECT_NE(imported.why.find(c.reason), std::string::npos) << imported.why;
      continue;
    }
    ASSERT_TRUE(imported.ok) << imported.why;
    const Model& model = *imported.model;
    ExpectGameShape(model, 1.0f);
    const std::string& motion = imported.result.motion;
    switch (c.expect) {
      case Expect::Animation:
        EXPECT_NE(motion.find("of its animation"), std::string::npos) << motion;
        break;
      case Expect::VertexFrames:
        EXPECT_NE(motion.find("vertex frames"), std::string::npos) << motion;
        break;
      default:
        EXPECT_NE(motion.find("swimming cycle"), std::string::npos) << motion;
        EXPECT_EQ(model.frameCount, 16);
        break;
    }
    ASSERT_GT(model.frameCount, 1);
    float largest = 0.0f;
    for (int f = 1; f < model.frameCount; ++f) largest = std::max(largest, LargestMove(model, 0, f));
    EXPECT_GT(largest, 0.5f) << "the frames do not move";
  }
}

TEST(ImportOfTheLibrarysTestModels, TheMd2FramesAreTheFilesOwn) {
  const Imported imported = Import(TestModel("MD2/faerie.md2"));
  ASSERT_TRUE(imported.ok) << imported.why;
  EXPECT_EQ(imported.model->frameCount, 198);  // the frame count in faerie.md2's header
}

// A small OBJ model: a wedge 10 long along +x (the head at x = 10), 2 high along +z, 1 wide in
// y, with texture coordinates and no normals.
const char kWedgeObj[] =
    "v 0 -0.5 0\nv 0 0.5 0\nv 0 0 2\nv 10 0 0\n"
    "vt 0 0\nvt 1 0\nvt 0 1\nvt 1 1\n"
    "f 1/1 3/3 2/2\nf 1/1 2/2 4/4\nf 2/2 3/3 4/4\nf 3/3 1/1 4/4\n";

class WedgeImport : public ::testing::Test {
 protected:
  std::string Write(const std::string& text) { return dir_.Write("wedge.obj", text); }
  testsupport::TempDir dir_;
};

TEST_F(WedgeImport, TheFilesUpAndForwardBecomeYAndZAndItIsScaledToItsSize) {
  ImportOptions options;
  ASSERT_TRUE(modelimport::ParseAxisDirection("+z", &options.up));
  ASSERT_TRUE(modelimport::ParseAxisDirection("+x", &options.forward));
  options.size = 2.0f;
  options.swim = true;
  const Imported imported = Import(Write(kWedgeObj), options);
  ASSERT_TRUE(imported.ok) << imported.why;
  ExpectGameShape(*imported.model, 2.0f);
  const BoundingBox& box = imported.model->frames[0].box;
  EXPECT_NEAR(box.maxY - box.minY, 2.0f * 12.0f, 0.05f);  // 2 of 10 units high, 120 long
  // The head (x = 10 in the file) is at the front, the top (z = 2) at the top.
  bool headFound = false, topFound = false;
  for (int v = 0; v < imported.model->vertexCount; ++v) {
    const float* p = Vertex(*imported.model, 0, v) + 3;
    headFound = headFound || (std::fabs(p[2] - 60.0f) < 0.1f && std::fabs(p[1] + 12.0f) < 0.1f);
    topFound = topFound || (std::fabs(p[1] - 12.0f) < 0.1f && std::fabs(p[2] + 60.0f) < 0.1f);
  }
  EXPECT_TRUE(headFound && topFound);
}

TEST_F(WedgeImport, AxesThatAreNotDirectionsOrTheSameTwiceAreRefused) {
  modelimport::AxisDirection direction;
  for (const char* text : {"", "w", "+", "xy", "++x", "X"}) {
    EXPECT_FALSE(modelimport::ParseAxisDirection(text, &direction)) << text;
  }
  std::ostringstream out, err;
  EXPECT_EQ(modelimport::Run({Write(kWedgeObj), "out.gpx", "--up", "x", "--forward", "-x"}, out, err),
            2);
  EXPECT_NE(err.str().find("different axes"), std::string::npos) << err.str();
}

TEST_F(WedgeImport, TextureCoordinatesArePictureRowsWrappedIntoTheSkin) {
  // v = 0 in the file is the bottom of the picture: the skin's last row, v = 1 in the game. A
  // triangle at u 2.25-2.75 is the same part of a tiling skin as one at 0.25-0.75.
  const std::string obj =
      "v 0 0 0\nv 1 0 0\nv 0 1 10\n"
      "vt 2.25 0\nvt 2.75 0\nvt 2.25 1\n"
      "f 1/1 2/2 3/3\n";
  ImportOptions options;
  options.swim = true;
  const Imported imported = Import(Write(obj), options);
  ASSERT_TRUE(imported.ok) << imported.why;
  const writers::MeshData& mesh = imported.result.mesh;
  ASSERT_EQ(mesh.triangles.size(), 1u);
  std::vector<writers::Float2> corners;
  for (uint16_t t : mesh.triangles[0].texCoord) corners.push_back(mesh.texCoords[t]);
  EXPECT_EQ(corners[0], (writers::Float2{0.25f, 1.0f}));
  EXPECT_EQ(corners[1], (writers::Float2{0.75f, 1.0f}));
  EXPECT_EQ(corners[2], (writers::Float2{0.25f, 0.0f}));
  EXPECT_TRUE(imported.result.notes.empty());

  // A triangle wider than the skin cannot wrap: clamped to its edge, and said.
  const Imported wide = Import(Write("v 0 0 0\nv 1 0 0\nv 0 1 10\nvt 0 0\nvt 1.5 0\nvt 0 1\n"
                                     "f 1/1 2/2 3/3\n"),
                               options);
  ASSERT_TRUE(wide.ok) << wide.why;
  ASSERT_EQ(wide.result.notes.size(), 1u);
  EXPECT_NE(wide.result.notes[0].find("1 texture coordinates"), std::string::npos)
      << wide.result.notes[0];
}

TEST_F(WedgeImport, NormalsAreComputedOutwardWhenTheFileHasNone) {
  const Imported imported = Import(Write(kWedgeObj));
  ASSERT_TRUE(imported.ok) << imported.why;
  const Model& model = *imported.model;
  const Vec3 centre = model.frames[0].box.Centre();
  for (int v = 0; v < model.vertexCount; ++v) {
    const float* n = Vertex(model, 0, v);
    const float* p = n + 3;
    EXPECT_GT(n[0] * (p[0] - centre.x) + n[1] * (p[1] - centre.y) + n[2] * (p[2] - centre.z), 0.0f)
        << "vertex " << v;
  }
}

TEST_F(WedgeImport, NormalsTheFileGivesAreKept) {
  const std::string obj =
      "v 0 0 0\nv 1 0 0\nv 0 1 10\nvt 0 0\nvt 1 0\nvt 0 1\nvn 0.6 0 0.8\n"
      "f 1/1/1 2/2/1 3/3/1\n";
  ImportOptions options;
  options.swimFrames = 4;
  const Imported imported = Import(Write(obj), options);
  ASSERT_TRUE(imported.ok) << imported.why;
  // Frame 0 of the swimming cycle bends the body at the head as well, so the normal leans.
  const writers::Float3& n = imported.result.mesh.frames[0].normals[0];
  EXPECT_NEAR(n[0], 0.6f, 0.1f);
  EXPECT_NEAR(n[1], 0.0f, 1e-6f);
  EXPECT_NEAR(n[2], 0.8f, 0.1f);
}

TEST_F(WedgeImport, TheSwimmingCycleBendsTheTailMostAndLeadsBackIntoItsFirstFrame) {
  ImportOptions options;
  ASSERT_TRUE(modelimport::ParseAxisDirection("+z", &options.up));
  ASSERT_TRUE(modelimport::ParseAxisDirection("+x", &options.forward));
  options.swimFrames = 12;
  const Imported imported = Import(Write(kWedgeObj), options);
  ASSERT_TRUE(imported.ok) << imported.why;
  const writers::MeshData& mesh = imported.result.mesh;
  ASSERT_EQ(mesh.frames.size(), 12u);
  // The sideways swing of the head (the vertex at the front) and of the tail over the cycle, and
  // each frame's step.
  const auto& rest = mesh.frames[0].positions;
  size_t headVertex = 0, tailVertex = 0;
  for (size_t v = 0; v < rest.size(); ++v) {
    if (rest[v][2] > rest[headVertex][2]) headVertex = v;
    if (rest[v][2] < rest[tailVertex][2]) tailVertex = v;
  }
  auto swing = [&](size_t vertex) {
    float low = 1e9f, high = -1e9f;
    for (const writers::MeshFrame& frame : mesh.frames) {
      low = std::min(low, frame.positions[vertex][0]);
      high = std::max(high, frame.positions[vertex][0]);
    }
    return high - low;
  };
  const float head = swing(headVertex), tail = swing(tailVertex);
  std::vector<float> steps;
  for (size_t f = 0; f < mesh.frames.size(); ++f) {
    const auto& next = mesh.frames[(f + 1) % mesh.frames.size()].positions;
    float step = 0.0f;
    for (size_t v = 0; v < next.size(); ++v) {
      const writers::Float3& p = mesh.frames[f].positions[v];
      EXPECT_EQ(p[1], rest[v][1]);  // only sideways
      step = std::max(step, std::fabs(next[v][0] - p[0]));
    }
    steps.push_back(step);
  }
  EXPECT_GT(tail, 3.0f * head);
  // The step from the last frame back to the first is as long as the others.
  const float mean = std::accumulate(steps.begin(), steps.end(), 0.0f) / steps.size();
  EXPECT_NEAR(steps.back(), mean, 0.5f * mean);
}

TEST(ImportedAnimation, IsChosenByNameOrIndexAndOneThatIsNotThereIsNamedWithThoseThatAre) {
  ImportOptions options;
  options.animation = "0";
  const Imported byIndex = Import(TestModel("X/anim_test.x"), options);
  ASSERT_TRUE(byIndex.ok) << byIndex.why;
  options.animation = "7";
  const Imported missing = Import(TestModel("X/anim_test.x"), options);
  EXPECT_FALSE(missing.ok);
  EXPECT_NE(missing.why.find("has no animation \"7\" (it has 0 "), std::string::npos)
      << missing.why;
  // A lower rate samples the same animation in fewer frames.
  options.animation = "";
  options.fps = 12.0f;
  const Imported slower = Import(TestModel("X/anim_test.x"), options);
  ASSERT_TRUE(slower.ok) << slower.why;
  EXPECT_EQ(slower.model->frameCount * 2, byIndex.model->frameCount);
}

class ImportCommand : public ::testing::Test {
 protected:
  int Run(std::vector<std::string> args) {
    out_.str("");
    err_.str("");
    return modelimport::Run(args, out_, err_);
  }
  testsupport::TempDir dir_;
  std::ostringstream out_, err_;
};

TEST_F(ImportCommand, WritesTheModelAndTheFishFileBesideIt) {
  const std::string model = (dir_.path() / "Models/duck.gpx").string();
  fs::create_directories(dir_.path() / "Models");
  ASSERT_EQ(Run({TestModel("Collada/duck.dae"), model, "--fish", "duck", "--size", "0.5", "--fps",
                 "12", "--speed", "20"}),
            0)
      << err_.str();
  GpxModel loaded;
  EXPECT_TRUE(loaded.Load(model.c_str()));
  const std::string fish = testsupport::ReadFileText(dir_.path() / "Models/duck.xml");
  for (const char* part : {"<file>duck.gpx</file>", "<size>0.5</size>", "<fps>12</fps>",
                           "<speed>20</speed>", "<standardtexture>Skins\\duck.dds",
                           "<detailtexture>Skins\\duck_detail.dds",
                           "<normalmap>Skins\\duck_normal.dds"}) {
    EXPECT_NE(fish.find(part), std::string::npos) << part << " in " << fish;
  }
  // Nothing but the two files: no temporary file is left.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_.path() / "Models"), fs::directory_iterator()),
            2);
}

TEST_F(ImportCommand, ARefusedModelNamesTheFileAndLeavesTheOldOutputAsItWas) {
  const std::string out = dir_.Write("out.gpx", "the old model");
  const std::string broken = TestModel("invalid/malformed.obj");
  EXPECT_EQ(Run({broken, out}), 1);
  EXPECT_EQ(err_.str(), "guppex-import: " + broken + ": OBJ: Invalid face index.\n");
  EXPECT_EQ(testsupport::ReadFileText(out), "the old model");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_.path()), fs::directory_iterator()), 1);
}

TEST_F(ImportCommand, AWrongCommandLineSaysWhatIsWrongAndHowItGoes) {
  struct Case {
    std::vector<std::string> args;
    const char* says;
  };
  const Case cases[] = {
      {{"one.obj"}, "give the model to read and the GPXF file to write"},
      {{"a.obj", "b.gpx", "--size", "0"}, "--size takes a number"},
      {{"a.obj", "b.gpx", "--fps", "nan"}, "--fps takes a number"},
      {{"a.obj", "b.gpx", "--frames", "2.5"}, "--frames takes a whole number"},
      {{"a.obj", "b.gpx", "--fish", "../x"}, "--fish takes a name without folders"},
      {{"a.obj", "b.gpx", "--size"}, "--size takes a number"},
      {{"a.obj", "b.gpx", "--colour"}, "unknown option --colour"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Run(c.args), 2);
    EXPECT_NE(err_.str().find(c.says), std::string::npos) << err_.str();
    EXPECT_NE(err_.str().find("usage: guppex-import"), std::string::npos);
  }
  err_.str("");
  EXPECT_EQ(Run({"--help"}), 0);
  EXPECT_EQ(out_.str().rfind("usage: guppex-import", 0), 0u) << out_.str();
  EXPECT_EQ(err_.str(), "");
}

}  // namespace
