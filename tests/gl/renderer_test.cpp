// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#include "render/Renderer.h"

#include "app/GLWindow.h"
#include "app/RenderOptionKeys.h"
#include "app/TextOverlay.h"
#include "assets/Model.h"
#include "assets/ModelInstance.h"
#include "assets/Texture.h"
#include "assets/TextureCache.h"
#include "config/GameSettings.h"
#include "game/GameProgress.h"
#include "geometry/Angles.h"
#include "platform/GLExtensions.h"
#include "render/OceanFloor.h"
#include "render/ShaderPair.h"
#include "support/GlContext.h"
#include "support/MessageBoxRecorder.h"
#include "support/ModelFixtures.h"
#include "support/TempDir.h"
#include "support/TextureFixtures.h"

#include <GL/glu.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

using testsupport::OffscreenTarget;
using testsupport::PixelNear;
using testsupport::Rgba;

constexpr int Side = 64;
constexpr int Middle = Side / 2;
const Rgba FogPixel = {0, 96, 128, 255};  // (0, 0.375, 0.5) in bytes

// Programs with the lighting pair's inputs that paint them instead of light: red is the
// caustic factor, green and blue the object-space light's x and y (0.5 + 0.1 per unit), alpha
// the object-space eye's distance (0.05 per unit) plus a tenth of the caustic shift.
const char* const ProbeVertexShader = R"(#version 120
uniform float causticShiftT;
uniform vec4 lightPosition;
uniform vec3 eyePosition;
uniform mat4 modelViewProjection;
varying vec4 probe;
void main() {
  gl_Position = modelViewProjection * gl_Vertex;
  probe = vec4(0.5 + 0.1 * lightPosition.x, 0.5 + 0.1 * lightPosition.y,
               0.05 * length(eyePosition) + 0.1 * causticShiftT, 1.0);
}
)";
const char* const ProbeFragmentShader = R"(#version 120
uniform vec3 ambient;
uniform vec3 diffuse;
uniform vec3 specular;
uniform float shininess;
uniform float causticFactor;
uniform vec3 fogColor;
uniform float fogDensity;
varying vec4 probe;
void main() { gl_FragColor = vec4(causticFactor, probe.x, probe.y, probe.z); }
)";

uint8_t Byte(float value) { return uint8_t(std::lround(value * 255.0f)); }

GLint Integer(GLenum name) {
  GLint value = 0;
  glGetIntegerv(name, &value);
  return value;
}

// The camera of these tests sits at (0, 0, 10) looking down -z with the window's perspective
// of 90 degrees, near 1 and far 600: at z = 0 the view spans -10 to 10 on both axes.
class RendererTest : public testsupport::GlTest {
 protected:
  void SetUp() override {
    GlTest::SetUp();
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    resetGameSettings();
    resetGameProgress();
    ResetExtensionString();
    target = std::make_unique<OffscreenTarget>(Side, Side);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    gluPerspective(90.0, 1.0, 1.0, 600.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    square = testsupport::LoadAnimatedSquare(dir, 1);
    overlayWindow.hdc = &overlayWindow;  // the overlay only checks that there is one
    overlayWindow.width = Side;
    overlayWindow.height = Side;
    CreateTextOverlay(overlayWindow);
  }

  void TearDown() override {
    renderer.reset();
    fish.clear();
    resetGameProgress();
    square.reset();
    ClearTextureCache();
    ResetTextureFilterSettings();
    resetGameSettings();
    ResetTextOverlay();
    ResetExtensionString();
    target.reset();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glPopAttrib();
    GlTest::TearDown();
  }

  void WriteProbeShaders() {
    dir.Write("Shaders/PerPixelLighting_v.glsl", ProbeVertexShader);
    dir.Write("Shaders/PerPixelLighting_f.glsl", ProbeFragmentShader);
  }

  // The game's own lighting programs, where the renderer looks for them; the floor's own
  // pair too when floorsOwn says so.
  void CopyGameShaders(bool floorsOwn = false) {
    std::filesystem::create_directories(dir.path() / "Shaders");
    std::vector<std::string> names = {"PerPixelLighting_v.glsl", "PerPixelLighting_f.glsl"};
    if (floorsOwn) names.insert(names.end(), {"FloorLighting_v.glsl", "FloorLighting_f.glsl"});
    for (const std::string& name : names)
      std::filesystem::copy_file(std::string(GUPPEX_SOURCE_DIR) + "/shaders/" + name,
                                 dir.path() / "Shaders" / name,
                                 std::filesystem::copy_options::overwrite_existing);
  }

  // A frame with nothing but a sand floor 4 below the eye, lit from ahead and above so that
  // its highlight lies in view, turned and scaled as the game's zoom does; the window's pixels.
  std::vector<Rgba> FloorFrame() {
    OceanFloor floor(400.0f, 24.0f, 4.0f);
    Transform zoomed;
    zoomed.Rotate({0.0f, 1.0f, 0.0f}, DegreesToRadians(20.0f));
    zoomed.scale = 1.5f;
    zoomed.dirty |= Transform::ScaleChanged;
    const float light[4] = {0.2f, 0.6f, -1.0f, 0.0f};
    for (int i = 0; i < 4; ++i) frame.lightPosition[i] = light[i];
    frame.causticShift = 3.0f;
    now += 16;
    Begin(16, now);
    renderer->DrawFloor(floor, zoomed);
    drawnWith = renderer->boundPair();
    renderer->EndRender();
    std::vector<Rgba> pixels;
    for (int y = 0; y < Side; ++y)
      for (int x = 0; x < Side; ++x) pixels.push_back(target->ReadPixel(x, y));
    return pixels;
  }

  void WriteCausticImages(int count) {
    std::filesystem::create_directories(dir.path() / "Models" / "Caustics");
    for (int i = 0; i < count; ++i) {
      char name[32];
      std::snprintf(name, sizeof name, "caust%02d.png", i);
      ASSERT_TRUE(
          testsupport::WritePicture((dir.path() / "Models" / "Caustics" / name).string(), 4, 4, 3));
    }
  }

  void MakeRenderer() {
    renderer = std::make_unique<Renderer>(Side, Side);
    renderer->SetFogColor({0.0f, 0.375f, 0.5f});
    renderer->SetCamera({0.0f, 0.0f, 10.0f});
  }

  // A square of side 2 facing the camera, drawn untextured in white.
  ModelInstance& AddFish(float x, float y, float z, float scale = 1.0f) {
    Transform placement;
    placement.matrix[12] = x;
    placement.matrix[13] = y;
    placement.matrix[14] = z;
    placement.scale = scale;
    fish.push_back(std::make_unique<ModelInstance>(square.get(), 0.0f, 0u, placement, 0.0f, 1.0f));
    return *fish.back();
  }

  // Primitives that a draw call sent to OpenGL: 0 when it culled the instance.
  GLuint PrimitivesOf(ModelInstance& instance, const Transform& world) {
    GLuint query = 0;
    glGenQueries(1, &query);
    glBeginQuery(GL_PRIMITIVES_GENERATED, query);
    renderer->DrawInstance(instance, world);
    glEndQuery(GL_PRIMITIVES_GENERATED);
    GLuint primitives = 0;
    glGetQueryObjectuiv(query, GL_QUERY_RESULT, &primitives);
    glDeleteQueries(1, &query);
    return primitives;
  }

  // One frame of elapsed milliseconds with the given fish, the clock moved on by as much.
  void Frame(uint32_t elapsedMs, const std::vector<ModelInstance*>& drawn) {
    now += elapsedMs;
    Begin(elapsedMs, now);
    for (ModelInstance* instance : drawn) renderer->DrawInstance(*instance, Transform{});
    renderer->EndRender();
  }

  // Opens a frame of elapsedMs at tick count nowMs, described by frame otherwise.
  void Begin(uint32_t elapsedMs, uint32_t nowMs) {
    frame.elapsedMs = elapsedMs;
    frame.nowMs = nowMs;
    renderer->BeginRender(frame);
  }

  void ProtectPlayer(int32_t lives) {
    frame.playerProtected = true;
    frame.playerLives = lives;
  }

  testsupport::TempDir dir{true};
  testsupport::MessageBoxRecorder boxes;
  std::unique_ptr<OffscreenTarget> target;
  uint32_t now = 1000;  // the tick count each BeginRender is handed
  std::unique_ptr<Model> square;
  std::vector<std::unique_ptr<ModelInstance>> fish;
  GLWindow overlayWindow;
  std::unique_ptr<Renderer> renderer;
  FrameDescription frame;  // what the next frame hands the renderer
  int32_t drawnWith = Renderer::NoPairBound;  // the pair FloorFrame drew the floor with
};

TEST_F(RendererTest, StartsWithTheDriversBestModeAndDefaultOptions) {
  MakeRenderer();
  EXPECT_EQ(renderer->options().renderMode, ModelInstance::BufferObjects);
  EXPECT_FALSE(renderer->options().wireframe);
  EXPECT_EQ(renderer->options().textureQuality, 1);
  EXPECT_EQ(renderer->options().mipmapQuality, 2);
  EXPECT_EQ(renderer->options().anisotropyLevel, 8);
  EXPECT_TRUE(renderer->options().shadersEnabled);
  EXPECT_TRUE(renderer->options().frustumCulling);
  EXPECT_FALSE(renderer->inFrame());
  EXPECT_EQ(renderer->boundPair(), Renderer::NoPairBound);
  EXPECT_EQ(renderer->caustics().frame(), -1);
  EXPECT_EQ(textureFilterSettings().minFilter, GLenum(GL_LINEAR_MIPMAP_LINEAR));
  EXPECT_EQ(textureFilterSettings().magFilter, GLenum(GL_LINEAR));
  EXPECT_EQ(textureFilterSettings().anisotropy, 8);

  GLint fogMode = 0;
  GLfloat density = 0.0f, fog[4] = {};
  glGetIntegerv(GL_FOG_MODE, &fogMode);
  glGetFloatv(GL_FOG_DENSITY, &density);
  glGetFloatv(GL_FOG_COLOR, fog);
  EXPECT_EQ(fogMode, GL_EXP2);
  EXPECT_FLOAT_EQ(density, 0.004f);
  EXPECT_FLOAT_EQ(fog[1], 0.375f);
  EXPECT_FLOAT_EQ(fog[2], 0.5f);
  EXPECT_TRUE(glIsEnabled(GL_FOG));
  EXPECT_TRUE(glIsEnabled(GL_LIGHT1));
  EXPECT_FALSE(glIsEnabled(GL_LIGHT0));
  GLfloat diffuse[4] = {};
  glGetLightfv(GL_LIGHT1, GL_DIFFUSE, diffuse);
  EXPECT_FLOAT_EQ(diffuse[1], 0.93f);
  EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
  EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
}

TEST_F(RendererTest, WithoutBufferObjectsStartsWithVertexArrays) {
  SetExtensionStringForTesting("GL_ARB_multitexture GL_EXT_framebuffer_object");
  MakeRenderer();
  EXPECT_EQ(renderer->options().renderMode, ModelInstance::VertexArrays);
}

TEST_F(RendererTest, MissingShaderFilesLeaveFixedFunctionLightingAfterOneBox) {
  MakeRenderer();
  EXPECT_EQ(renderer->shaderPair(0), nullptr);
  EXPECT_EQ(renderer->shaderPair(1), nullptr);
  ASSERT_EQ(boxes.boxes().size(), 1u);
  EXPECT_EQ(boxes.boxes()[0].caption, "Vertex shader error");
  EXPECT_TRUE(renderer->options().shadersEnabled);

  ModelInstance& inFront = AddFish(0, 0, 0, 3.0f);
  Frame(16, {&inFront});
  EXPECT_EQ(renderer->boundPair(), Renderer::NoPairBound);
  EXPECT_FALSE(PixelNear(target->ReadPixel(Middle, Middle), FogPixel, 10));
}

// Expected planes of the camera at (0, 0, 10), each through or facing the eye as the view's
// 90-degree pyramid from near 1 to far 600 has them, with unit normals.
TEST_F(RendererTest, CameraPlanesBoundTheViewInWorldSpace) {
  MakeRenderer();
  const float r = std::sqrt(0.5f);
  const Plane expected[6] = {
      {r, 0, -r, 10 * r},  {-r, 0, -r, 10 * r}, {0, r, -r, 10 * r},
      {0, -r, -r, 10 * r}, {0, 0, -1, 9},       {0, 0, 1, 590},
  };
  const char* names[6] = {"left", "right", "bottom", "top", "near", "far"};
  for (int i = 0; i < 6; ++i) {
    const Plane& p = renderer->camera().frustumPlanes[i];
    EXPECT_NEAR(p.a, expected[i].a, 1e-4) << names[i];
    EXPECT_NEAR(p.b, expected[i].b, 1e-4) << names[i];
    EXPECT_NEAR(p.c, expected[i].c, 1e-4) << names[i];
    EXPECT_NEAR(p.d, expected[i].d, 1e-2) << names[i];
  }
  float view[16];
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();
  gluLookAt(0, 0, 10, 0, 0, 0, 0, 1, 0);
  glGetFloatv(GL_MODELVIEW_MATRIX, view);
  glPopMatrix();
  for (int i = 0; i < 16; ++i) EXPECT_FLOAT_EQ(renderer->camera().viewMatrix[i], view[i]) << i;
}

TEST_F(RendererTest, SphereTouchingAPlaneFromOutsideIsKeptOnlyFartherIsCulled) {
  MakeRenderer();
  for (Plane& p : renderer->camera().frustumPlanes) p = {1.0f, 0.0f, 0.0f, 0.0f};  // keeps x >= 0
  EXPECT_TRUE(renderer->camera().SphereInFrustum({-2.0f, 0.0f, 0.0f}, 2.0f));
  EXPECT_FALSE(renderer->camera().SphereInFrustum({-2.0f, 0.0f, 0.0f}, 1.999f));
  EXPECT_TRUE(renderer->camera().SphereInFrustum({5.0f, 0.0f, 0.0f}, 0.0f));
}

TEST_F(RendererTest, FrameClearsToTheFogColour) {
  MakeRenderer();
  Frame(16, {});
  EXPECT_TRUE(PixelNear(target->ReadPixel(Middle, Middle), FogPixel));
  EXPECT_TRUE(PixelNear(target->ReadPixel(0, Side - 1), FogPixel));
  EXPECT_FLOAT_EQ(renderer->lighting().fogColor()[3], 1.0f);
}

TEST_F(RendererTest, InstanceInViewIsDrawnAndOneOutsideIsCulledUnlessCullingIsOff) {
  struct Case {
    const char* where;
    float x, y, z, scale, worldX;
    bool culling;
    GLuint primitives;
  };
  const Case cases[] = {
      {"in front", 0, 0, 0, 1, 0, true, 2},
      {"behind the camera", 0, 0, 20, 1, 0, true, 0},
      {"behind the camera, culling off", 0, 0, 20, 1, 0, false, 2},
      {"far to the side", 100, 0, 0, 1, 0, true, 0},
      {"far to the side, culling off", 100, 0, 0, 1, 0, false, 2},
      {"beyond the far plane", 0, 0, -700, 1, 0, true, 0},
      {"across the left edge", -10.5f, 0, 0, 1, 0, true, 2},
      {"just behind the camera", 0, 0, 12, 1, 0, true, 0},
      {"just behind the camera but large enough to reach into view", 0, 0, 12, 5, 0, true, 2},
      {"far to the side, brought into view by the world", 100, 0, 0, 1, -100, true, 2},
  };
  MakeRenderer();
  for (const Case& c : cases) {
    ModelInstance& instance = AddFish(c.x, c.y, c.z, c.scale);
    Transform world;
    world.matrix[12] = c.worldX;
    renderer->options().frustumCulling = c.culling;
    Begin(16, now);
    EXPECT_EQ(PrimitivesOf(instance, world), c.primitives) << c.where;
    renderer->EndRender();
  }
}

TEST_F(RendererTest, OnASoftwareRendererOnlyTrianglesThatMayCoverAPixelAreHandedOver) {
  struct Case {
    const char* renderer;
    bool software;
  };
  const Case cases[] = {
      {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
      {"softpipe", true},
      {"Software Rasterizer", true},
      {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
      {"NVIDIA GeForce GTX 1060/PCIe/SSE2", false},
      {nullptr, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(RenderOptions::RasterizesInSoftware(c.renderer), c.software)
        << (c.renderer ? c.renderer : "null");

  // The suite's renderer is llvmpipe. A speck of a fish around a pixel corner in the middle of
  // the window covers no pixel centre: none of its triangles go, but with the culling off or in
  // wireframe mode, where the outline shows.
  MakeRenderer();
  ASSERT_TRUE(renderer->options().coverageCulling);
  ModelInstance& speck = AddFish(0, 0, 0, 1e-4f);
  ModelInstance& near = AddFish(0, 0, 0, 3.0f);
  struct Draw {
    const char* what;
    ModelInstance* fish;
    bool culling, wireframe;
    GLuint primitives;
  };
  const Draw draws[] = {
      {"speck", &speck, true, false, 0},
      {"speck, culling off", &speck, false, false, 2},
      {"speck in wireframe", &speck, true, true, 2},
      {"near fish", &near, true, false, 2},
  };
  for (const Draw& d : draws) {
    renderer->options().coverageCulling = d.culling;
    if (d.wireframe) renderer->options().ToggleWireframe();
    Begin(16, now);
    EXPECT_EQ(PrimitivesOf(*d.fish, Transform{}), d.primitives) << d.what;
    EXPECT_EQ(renderer->drawQueue().instanceTriangles(), 2u) << d.what;
    EXPECT_EQ(renderer->drawQueue().handedOverTriangles(), d.primitives) << d.what;
    renderer->EndRender();
    if (d.wireframe) renderer->options().ToggleWireframe();
  }
}

TEST_F(RendererTest, InstancesDrawnTogetherShowWhatDrawingThemOneByOneShows) {
  // Squares that overlap at different depths (the later drawn hides the earlier where nearer),
  // one out of view, one hidden by its blinking and a speck that covers no pixel centre: in
  // every mode, with the coverage culling (worked out on the workers)
  // and without, the frames match to the byte and hand over as many triangles.
  MakeRenderer();
  ASSERT_TRUE(renderer->options().coverageCulling);
  std::vector<ModelInstance*> drawn = {&AddFish(-2, 0, 0, 3.0f),  &AddFish(1, 1, -2, 4.0f),
                                       &AddFish(0, -3, 2, 0.5f),  &AddFish(100, 0, 0, 1.0f),
                                       &AddFish(3, 3, 1, 2.0f),   &AddFish(0.3f, 0.2f, 1, 1e-4f),
                                       &AddFish(-4, 4, 0.5f, 2.5f)};
  drawn[4]->visible = false;
  const auto picture = [] {
    std::vector<uint8_t> pixels(size_t(Side) * Side * 4);
    glFinish();
    glReadPixels(0, 0, Side, Side, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
  };
  for (int mode : {ModelInstance::ImmediateMode, ModelInstance::VertexArrays,
                   ModelInstance::BufferObjects}) {
    for (bool culling : {true, false}) {
      SCOPED_TRACE(::testing::Message() << "mode " << mode << ", coverage culling " << culling);
      renderer->options().renderMode = mode;
      renderer->options().coverageCulling = culling;
      Frame(16, drawn);
      const std::vector<uint8_t> oneByOne = picture();
      const size_t handedOver = renderer->drawQueue().handedOverTriangles();
      const size_t triangles = renderer->drawQueue().instanceTriangles();
      now += 16;
      Begin(16, now);
      renderer->DrawInstances(drawn.data(), drawn.size(), Transform{});
      renderer->EndRender();
      EXPECT_TRUE(picture() == oneByOne);
      EXPECT_EQ(renderer->drawQueue().handedOverTriangles(), handedOver);
      EXPECT_EQ(renderer->drawQueue().instanceTriangles(), triangles);
      // Five in view and visible, two triangles each; the speck's go with the culling.
      EXPECT_EQ(triangles, 10u);
      EXPECT_EQ(handedOver, culling ? 8u : 10u);
    }
  }
}

TEST_F(RendererTest, FishInFrontOfTheCameraShowsInItsPixelsOnly) {
  MakeRenderer();
  ModelInstance& inFront = AddFish(0, 0, 0, 3.0f);
  Frame(16, {&inFront});
  const Rgba centre = target->ReadPixel(Middle, Middle);
  EXPECT_FALSE(PixelNear(centre, FogPixel, 10)) << "the fish covers the middle";
  EXPECT_TRUE(PixelNear(target->ReadPixel(2, 2), FogPixel)) << "and leaves the corners";
}

TEST_F(RendererTest, FogDistanceIsWhereTheFogLeavesThatShareOfAColour) {
  EXPECT_FLOAT_EQ(SceneLighting::FogVisibility(0.0f), 1.0f);
  EXPECT_NEAR(SceneLighting::FogDistance(0.3f), 274.4f, 0.1f);
  for (float share : {0.05f, 0.3f, 0.9f})
    EXPECT_NEAR(SceneLighting::FogVisibility(SceneLighting::FogDistance(share)), share, 1e-5f) << share;
  EXPECT_GT(SceneLighting::FogVisibility(100.0f), SceneLighting::FogVisibility(200.0f));
}

// The fog as drawn, against GL's exponential-squared formula worked out here: at distance d
// the fog leaves f = exp(-(0.004 d)²) of a colour, so a surface of colour c shows
// f c + (1 - f) fog. Both ways of drawing, with the game's shaders and without, are held to it.
// A square faces the camera at each distance, lit from the side (so its colour stays well
// below white and is the same at every distance); its colour unfogged is read at distance 2,
// where the fog leaves 0.99994 of it. White fog shows the most of the difference.
TEST_F(RendererTest, FogFadesASurfaceAsGlsExponentialSquaredFormulaSays) {
  CopyGameShaders();
  MakeRenderer();
  ASSERT_NE(renderer->shaderPair(0), nullptr) << "the shipped pair builds";
  renderer->SetFogColor({1.0f, 1.0f, 1.0f});
  frame.lightPosition[0] = 1.0f;  // along the square: no diffuse light, no highlight
  frame.lightPosition[1] = frame.lightPosition[2] = frame.lightPosition[3] = 0.0f;
  const auto visibility = [](float distance) {
    const float amount = 0.004f * distance;
    return std::exp(-amount * amount);
  };
  // The square's middle at distance d from the camera (at z = 10), a tenth of d across.
  const auto drawnAt = [&](float distance) {
    fish.clear();
    Frame(16, {&AddFish(0.0f, 0.0f, 10.0f - distance, 0.1f * distance)});
    return target->ReadPixel(Middle, Middle);
  };
  for (bool shaders : {true, false}) {
    SCOPED_TRACE(shaders ? "shaders" : "fixed function");
    renderer->options().shadersEnabled = shaders;
    const Rgba near = drawnAt(2.0f);
    for (int channel = 0; channel < 3; ++channel)
      ASSERT_LT(near[channel], 200) << "a colour the fog can be seen to lift";
    for (float distance : {60.0f, 120.0f, 200.0f, 300.0f, 400.0f}) {
      const float f = visibility(distance), f0 = visibility(2.0f);
      Rgba expected{0, 0, 0, 255};
      for (int channel = 0; channel < 3; ++channel) {
        const float colour = (near[channel] / 255.0f - (1.0f - f0)) / f0;
        expected[channel] = Byte(f * colour + (1.0f - f));
      }
      EXPECT_TRUE(PixelNear(drawnAt(distance), expected, 3)) << "at distance " << distance;
    }
  }
}

TEST_F(RendererTest, InSightMeansInsideTheFrustumAndNearEnoughForTheFog) {
  // The eye is at z = 10 and the square's sphere has radius 1; 30 % of the colour is left at
  // 274.4 units.
  struct Case {
    const char* where;
    float x, z, worldX;
    bool culling, inSight;
  };
  const Case cases[] = {
      {"in front", 0, 0, 0, true, true},
      {"just inside the fog distance", 0, -263, 0, true, true},
      {"just beyond the fog distance", 0, -266, 0, true, false},
      {"behind the camera", 0, 20, 0, true, false},
      {"far to the side", 100, 0, 0, true, false},
      {"far to the side with culling off", 100, 0, 0, false, false},
      {"brought into view by the world", 100, 0, -100, true, true},
  };
  MakeRenderer();
  for (const Case& c : cases) {
    ModelInstance& instance = AddFish(c.x, 0, c.z);
    Transform world;
    world.matrix[12] = c.worldX;
    renderer->options().frustumCulling = c.culling;
    EXPECT_EQ(renderer->camera().InSight(instance, world, 0.3f), c.inSight) << c.where;
  }
}

TEST_F(RendererTest, ScreenShareMatchesThePixelsTheFishCoversInTheFrame) {
  struct Case {
    const char* where;
    float x, z, scale;
  };
  const Case cases[] = {
      {"small in the middle", 0, 0, 1.0f},
      {"large in the middle", 0, 0, 4.0f},
      {"half across the right edge", 10, 0, 3.0f},
      {"nearer", 0, 5, 1.0f},
  };
  MakeRenderer();
  glDisable(GL_LIGHTING);
  glDisable(GL_FOG);
  for (const Case& c : cases) {
    ModelInstance& instance = AddFish(c.x, 0, c.z, c.scale);
    Frame(16, {&instance});
    int covered = 0;
    for (int y = 0; y < Side; ++y)
      for (int x = 0; x < Side; ++x) covered += !PixelNear(target->ReadPixel(x, y), FogPixel, 10);
    const float drawn = static_cast<float>(covered) / (Side * Side);
    EXPECT_GT(drawn, 0.0f) << c.where;
    EXPECT_NEAR(renderer->camera().ScreenShare(instance, Transform{}), drawn, 0.01f + 0.05f * drawn)
        << c.where;
  }
  glEnable(GL_LIGHTING);
  glEnable(GL_FOG);
  // Out of view or behind the eye: nothing.
  EXPECT_EQ(renderer->camera().ScreenShare(AddFish(0, 0, 30), Transform{}), 0.0f);
  EXPECT_EQ(renderer->camera().ScreenShare(AddFish(100, 0, 0), Transform{}), 0.0f);
}

TEST_F(RendererTest, DrawingOutsideAFrameIsAnErrorAndFrameCallsDoNotNest) {
  MakeRenderer();
  ModelInstance& instance = AddFish(0, 0, 0);
  OceanFloor floor(100.0f, 1.0f, 5.0f);
  try {
    renderer->DrawInstance(instance, Transform{});
    FAIL() << "drew an instance without a frame";
  } catch (const std::runtime_error& error) {
    EXPECT_STREQ(error.what(), "BeginRender() not invoked yet.");
  }
  EXPECT_THROW(renderer->DrawFloor(floor, Transform{}), std::runtime_error);
  ModelInstance* list[] = {&instance, &instance};
  EXPECT_THROW(renderer->DrawInstances(list, 2, Transform{}), std::runtime_error);

  renderer->EndRender();
  EXPECT_FALSE(renderer->inFrame());
  Begin(16, now);
  now += 100;
  Begin(100, now);
  EXPECT_EQ(renderer->caustics().frame(), 0) << "the second BeginRender did nothing";
  EXPECT_TRUE(renderer->inFrame());
  renderer->EndRender();
  EXPECT_FALSE(renderer->inFrame());
  EXPECT_THROW(renderer->DrawInstance(instance, Transform{}), std::runtime_error);
}

TEST_F(RendererTest, CausticImagesLoadInOrderAndMissingOnesStayZero) {
  WriteCausticImages(3);
  MakeRenderer();
  for (int i = 0; i < 3; ++i) {
    char path[64];
    std::snprintf(path, sizeof path, "Models\\Caustics\\caust%02d.png", i);
    ASSERT_EQ(textureCache().count(path), 1u) << path;
    EXPECT_EQ(renderer->caustics().texture(i), textureCache().at(path)->textureId) << path;
  }
  for (int i = 3; i < Caustics::ImageCount; ++i) EXPECT_EQ(renderer->caustics().texture(i), 0u);
}

TEST_F(RendererTest, CausticImageAdvancesOneStepOnceMoreThan40MsHavePassed) {
  struct Case {
    const char* pace;
    std::vector<uint32_t> elapsed;  // per frame; the first frame shows image 0
    std::vector<int> frames;
  };
  const Case cases[] = {
      {"60 frames a second", {16, 17, 17, 17, 16, 17, 17}, {0, 0, 0, 1, 1, 1, 2}},
      {"100 frames a second", {10, 10, 10, 10, 10, 10}, {0, 0, 0, 0, 0, 1}},
      {"20 frames a second", {50, 50, 50}, {0, 1, 2}},
      {"exactly 40 ms", {40, 40, 41}, {0, 0, 1}},
      {"a long pause steps once", {16, 5000, 5000}, {0, 1, 2}},
  };
  WriteCausticImages(Caustics::ImageCount);
  for (const Case& c : cases) {
    MakeRenderer();
    for (size_t i = 0; i < c.elapsed.size(); ++i) {
      Frame(c.elapsed[i], {});
      EXPECT_EQ(renderer->caustics().frame(), c.frames[i]) << c.pace << ", frame " << i;
    }
  }
}

TEST_F(RendererTest, CausticLoopWrapsAfter32ImagesAndAcrossTheTickCounter) {
  MakeRenderer();
  for (int i = 0; i < Caustics::ImageCount; ++i) Frame(41, {});
  EXPECT_EQ(renderer->caustics().frame(), 31);
  Frame(41, {});
  EXPECT_EQ(renderer->caustics().frame(), 0);

  now = 0xFFFFFFF0u;
  Frame(41, {});
  EXPECT_EQ(renderer->caustics().frame(), 1);
  Frame(32, {});  // the counter wraps to 0x10: 32 ms since the change
  EXPECT_EQ(renderer->caustics().frame(), 1);
  Frame(16, {});
  EXPECT_EQ(renderer->caustics().frame(), 2);
}

TEST_F(RendererTest, ShownCausticImageIsBoundOnUnit1DuringTheFrameOnly) {
  WriteCausticImages(Caustics::ImageCount);
  MakeRenderer();
  for (int frame = 0; frame < 2; ++frame) {
    now += 50;
    Begin(50, now);
    EXPECT_EQ(Integer(GL_ACTIVE_TEXTURE), GL_TEXTURE0);
    glActiveTexture(GL_TEXTURE1);
    EXPECT_EQ(GLuint(Integer(GL_TEXTURE_BINDING_2D)), renderer->caustics().texture(frame));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D)) << "only the shaders read unit 1";
    glActiveTexture(GL_TEXTURE0);
    renderer->EndRender();
    glActiveTexture(GL_TEXTURE1);
    EXPECT_EQ(Integer(GL_TEXTURE_BINDING_2D), 0);
    glActiveTexture(GL_TEXTURE0);
  }
}

TEST_F(RendererTest, TogglesFlipTheirOptionAndReturnItWithoutAMessage) {
  MakeRenderer();
  struct Case {
    bool (RenderOptions::*toggle)();
    bool RenderOptions::*option;
  };
  const Case cases[] = {
      {&RenderOptions::ToggleWireframe, &RenderOptions::wireframe},
      {&RenderOptions::ToggleFrustumCulling, &RenderOptions::frustumCulling},
      {&RenderOptions::ToggleShaders, &RenderOptions::shadersEnabled},
  };
  for (const Case& c : cases) {
    for (int press = 0; press < 2; ++press) {
      const bool before = renderer->options().*c.option;
      EXPECT_EQ((renderer->options().*c.toggle)(), !before);
      EXPECT_EQ(renderer->options().*c.option, !before);
    }
  }
  EXPECT_EQ(textOverlay()->message, "") << "announcing is the game's part";
}

TEST_F(RendererTest, WireframeOutlinesFrontFacesWithoutTexturesUntilSwitchedOff) {
  MakeRenderer();
  GLint modes[2] = {};
  renderer->options().ToggleWireframe();
  glGetIntegerv(GL_POLYGON_MODE, modes);
  EXPECT_EQ(modes[0], GL_LINE);
  EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
  renderer->options().ToggleWireframe();
  glGetIntegerv(GL_POLYGON_MODE, modes);
  EXPECT_EQ(modes[0], GL_FILL);
  EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
}

TEST_F(RendererTest, TextureFilterFollowsTextureAndMipmapQuality) {
  struct Case {
    int texture, mipmap;
    GLenum min, mag;
  };
  const Case cases[] = {
      {0, 0, GL_NEAREST, GL_NEAREST},
      {0, 1, GL_NEAREST_MIPMAP_NEAREST, GL_NEAREST},
      {0, 2, GL_NEAREST_MIPMAP_LINEAR, GL_NEAREST},
      {1, 0, GL_LINEAR, GL_LINEAR},
      {1, 1, GL_LINEAR_MIPMAP_NEAREST, GL_LINEAR},
      {1, 2, GL_LINEAR_MIPMAP_LINEAR, GL_LINEAR},
  };
  MakeRenderer();
  renderer->options().anisotropyLevel = 4;
  for (const Case& c : cases) {
    renderer->options().textureQuality = c.texture;
    renderer->options().mipmapQuality = c.mipmap;
    renderer->options().ApplyTextureFilter();
    EXPECT_EQ(textureFilterSettings().minFilter, c.min) << c.texture << " " << c.mipmap;
    EXPECT_EQ(textureFilterSettings().magFilter, c.mag) << c.texture << " " << c.mipmap;
    EXPECT_EQ(textureFilterSettings().anisotropy, 4);
  }
}

TEST_F(RendererTest, ShadersDrawFishAndFloorWithTheirCausticFactorsWhileEnabled) {
  WriteProbeShaders();
  MakeRenderer();
  ASSERT_NE(renderer->shaderPair(0), nullptr);
  EXPECT_TRUE(boxes.boxes().empty());
  ShaderPair& pair = *renderer->shaderPair(0);
  frame.lightPosition[0] = 3.0f;  // a direction along +x
  frame.lightPosition[3] = 0.0f;
  frame.causticShift = 2.5f;
  ModelInstance& inFront = AddFish(0, 0, 0, 3.0f);
  OceanFloor floor(40.0f, 1.0f, 0.0f);
  Transform tilted;  // the floor turned to face the camera
  tilted.Rotate({1.0f, 0.0f, 0.0f}, DegreesToRadians(90.0f));

  now += 16;
  Begin(16, now);
  GLfloat shift = 0.0f;
  glGetUniformfv(pair.program, pair.vertexParams->causticShiftT, &shift);
  EXPECT_FLOAT_EQ(shift, 2.5f);
  renderer->DrawFloor(floor, tilted);
  EXPECT_EQ(renderer->boundPair(), 0);
  EXPECT_TRUE(
      PixelNear(target->ReadPixel(2, 2), {Byte(0.15f), Byte(0.8f), Byte(0.5f), Byte(0.75f)}))
      << "the floor: caustic factor 0.15, light (3, 0, 0), the eye 10 away";
  renderer->DrawInstance(inFront, Transform{});
  renderer->EndRender();
  // Scaled by 3, the fish sees the light and the eye at a third of their world distances.
  EXPECT_TRUE(PixelNear(target->ReadPixel(Middle, Middle),
                        {Byte(0.5f), Byte(0.6f), Byte(0.5f), Byte(0.05f * 10.0f / 3.0f + 0.25f)}));
  EXPECT_EQ(renderer->boundPair(), Renderer::NoPairBound);
  EXPECT_EQ(Integer(GL_CURRENT_PROGRAM), 0);

  renderer->options().ToggleShaders();
  Frame(16, {&inFront});
  const Rgba fixedFunction = target->ReadPixel(Middle, Middle);
  EXPECT_FALSE(PixelNear(fixedFunction, {Byte(0.5f), Byte(0.6f), Byte(0.5f), 0}, 20))
      << "fixed-function light from the next frame on";
  EXPECT_EQ(renderer->boundPair(), Renderer::NoPairBound);
}

// The floor has programs of its own that do only what a flat floor under a light direction
// needs; they show the picture the general programs show, highlight, caustic light and fog
// included, within a step of rounding at every pixel.
TEST_F(RendererTest, TheFloorsOwnProgramsShowWhatTheGeneralProgramsShow) {
  std::filesystem::create_directories(dir.path() / "Textures");
  ASSERT_TRUE(
      testsupport::WritePicture((dir.path() / "Textures" / "sand.png").string(), 16, 16, 3));
  WriteCausticImages(2);
  CopyGameShaders(false);
  MakeRenderer();
  ASSERT_EQ(renderer->shaderPair(1), nullptr);
  const std::vector<Rgba> general = FloorFrame();
  EXPECT_EQ(drawnWith, 0);

  renderer.reset();
  CopyGameShaders(true);
  MakeRenderer();
  ASSERT_NE(renderer->shaderPair(1), nullptr);
  const std::vector<Rgba> own = FloorFrame();
  EXPECT_EQ(drawnWith, 1);
  EXPECT_TRUE(boxes.boxes().empty());

  // The floor's pixels must be there to compare: the lower half, bright under the highlight.
  int floorPixels = 0, bright = 0, largest = 0;
  for (size_t i = 0; i < own.size(); ++i) {
    floorPixels += PixelNear(general[i], FogPixel, 4) ? 0 : 1;
    bright += general[i][1] > 200 ? 1 : 0;
    for (int c = 0; c < 4; ++c)
      largest = std::max(largest, std::abs(int(own[i][c]) - int(general[i][c])));
  }
  EXPECT_GT(floorPixels, Side * Side / 3);
  EXPECT_GT(bright, 0) << "the highlight is in view";
  EXPECT_LE(largest, 1) << "steps of 255 between the two pictures";

  // Without sand the general programs draw the floor: the floor's own sample it always.
  ClearTextureCache();
  std::filesystem::remove(dir.path() / "Textures" / "sand.png");
  FloorFrame();
  EXPECT_EQ(drawnWith, 0);
}

// The floor's own programs only save work: missing or broken, they leave the floor to the
// general programs with a line on standard error and no box, the game going on as before. With
// the general programs broken they are not tried, the floor then drawn without programs too.
TEST_F(RendererTest, MissingOrBrokenFloorProgramsLeaveTheFloorToTheGeneralOnes) {
  struct Case {
    const char* what;
    const char* file;      // written (or removed when contents is null)
    const char* contents;
    const char* errorLine;  // the start of what standard error says
  };
  const Case cases[] = {
      {"vertex file missing", "Shaders/FloorLighting_v.glsl", nullptr,
       "guppex: Shaders/FloorLighting_v.glsl: No such file or directory"},
      {"fragment file missing", "Shaders/FloorLighting_f.glsl", nullptr,
       "guppex: Shaders/FloorLighting_f.glsl: No such file or directory"},
      {"vertex stage does not compile", "Shaders/FloorLighting_v.glsl", "void main() { oops }\n",
       "guppex: Shaders/FloorLighting_v.glsl: 0:1(20): error: syntax error"},
      {"fragment stage does not link", "Shaders/FloorLighting_f.glsl", "#version 120\n",
       "guppex: Shaders/FloorLighting_f.glsl: "},
  };
  std::filesystem::create_directories(dir.path() / "Textures");
  ASSERT_TRUE(
      testsupport::WritePicture((dir.path() / "Textures" / "sand.png").string(), 16, 16, 3));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    renderer.reset();
    CopyGameShaders(true);
    if (c.contents)
      dir.Write(c.file, c.contents);
    else
      std::filesystem::remove(dir.path() / c.file);
    ::testing::internal::CaptureStderr();
    MakeRenderer();
    const std::string error = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(renderer->shaderPair(0), nullptr);
    EXPECT_EQ(renderer->shaderPair(1), nullptr);
    EXPECT_TRUE(boxes.boxes().empty());
    EXPECT_EQ(error.rfind(c.errorLine, 0), 0u) << error;
    const std::vector<Rgba> pixels = FloorFrame();
    EXPECT_EQ(drawnWith, 0);
    EXPECT_FALSE(PixelNear(pixels[Side / 4 * Side + Middle], FogPixel, 10)) << "the floor shows";
  }

  renderer.reset();
  CopyGameShaders(true);
  dir.Write("Shaders/PerPixelLighting_v.glsl", "void main() { oops }\n");
  MakeRenderer();
  EXPECT_EQ(renderer->shaderPair(0), nullptr);
  EXPECT_EQ(renderer->shaderPair(1), nullptr);
  EXPECT_EQ(boxes.boxes().size(), 1u) << "the general programs' box alone";
  FloorFrame();
  EXPECT_EQ(drawnWith, Renderer::NoPairBound);
}

// The fixed-function light is loaded when the frame opens, from the frame's own description:
// a frame whose light has just turned shows that light, not the one of the frame before.
TEST_F(RendererTest, AFixedFunctionFrameIsLitByTheLightOfItsOwnDescription) {
  MakeRenderer();
  ASSERT_EQ(renderer->shaderPair(0), nullptr) << "no programs in this folder: fixed function";
  ModelInstance& inFront = AddFish(0, 0, 0, 3.0f);
  const float facing[4] = {0.0f, 0.0f, 1.0f, 0.0f};   // towards the camera, onto the square
  const float grazing[4] = {1.0f, 0.0f, 0.0f, 0.0f};  // along the square: ambient light only
  auto frameUnder = [&](const float* light) {
    for (int i = 0; i < 4; ++i) frame.lightPosition[i] = light[i];
    Frame(16, {&inFront});
    return target->ReadPixel(Middle, Middle);
  };
  const Rgba lit = frameUnder(facing);
  const Rgba dim = frameUnder(grazing);
  EXPECT_FALSE(PixelNear(dim, lit, 20)) << "the light of the frame before";
  EXPECT_TRUE(PixelNear(frameUnder(grazing), dim, 1));
  EXPECT_TRUE(PixelNear(frameUnder(facing), lit, 1));
}

// A square turned across the pixel grid, drawn into four samples a pixel and resolved into the
// target: with anti-aliasing on, its edges show pixels between the square's colour and the fog;
// off (the start on this software renderer), and without samples at all, there are none.
TEST_F(RendererTest, AntiAliasingBlendsTheEdgesWhereTheWindowHasSamples) {
  GLint single = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &single);
  GLuint multisampled = 0, buffers[2] = {};
  glGenFramebuffers(1, &multisampled);
  glGenRenderbuffers(2, buffers);
  glBindFramebuffer(GL_FRAMEBUFFER, multisampled);
  glBindRenderbuffer(GL_RENDERBUFFER, buffers[0]);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, 4, GL_RGBA8, Side, Side);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, buffers[0]);
  glBindRenderbuffer(GL_RENDERBUFFER, buffers[1]);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, 4, GL_DEPTH_COMPONENT16, Side, Side);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, buffers[1]);
  glBindRenderbuffer(GL_RENDERBUFFER, 0);
  ASSERT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), GLenum(GL_FRAMEBUFFER_COMPLETE));

  MakeRenderer();
  EXPECT_EQ(renderer->options().samples, 4);
  EXPECT_FALSE(renderer->options().antiAliasing) << "off at the start on a software renderer";
  const RenderOptionKey& key = AntiAliasingKey();
  // The light along the square leaves the ambient light alone: one colour all over it.
  frame.lightPosition[0] = 1.0f;
  frame.lightPosition[3] = 0.0f;
  ModelInstance& turned = AddFish(0, 0, 0, 4.0f);
  turned.transform.Rotate({0.0f, 0.0f, 1.0f}, DegreesToRadians(30.0f));
  GLuint drawnInto = multisampled;
  const auto blendedPixels = [&] {
    Frame(16, {&turned});
    glBindFramebuffer(GL_READ_FRAMEBUFFER, drawnInto);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, single);
    if (drawnInto != GLuint(single))
      glBlitFramebuffer(0, 0, Side, Side, 0, 0, Side, Side, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, single);
    const Rgba inside = target->ReadPixel(Middle, Middle);
    EXPECT_GT(inside[0], 30) << "the square's ambient red; the fog has none";
    int blended = 0;
    for (int y = 0; y < Side; ++y)
      for (int x = 0; x < Side; ++x) {
        const int red = target->ReadPixel(x, y)[0];
        blended += red > 6 && red < inside[0] - 6;
      }
    glBindFramebuffer(GL_FRAMEBUFFER, drawnInto);
    return blended;
  };
  EXPECT_EQ(blendedPixels(), 0) << "off";
  EXPECT_EQ(renderer->options().Press(key), "Anti-aliasing: enabled");
  EXPECT_GT(blendedPixels(), 40) << "on: the edges, some 80 pixels long";
  EXPECT_EQ(renderer->options().Press(key), "Anti-aliasing: disabled");
  EXPECT_EQ(blendedPixels(), 0) << "off again";

  renderer.reset();
  glBindFramebuffer(GL_FRAMEBUFFER, single);
  glDeleteFramebuffers(1, &multisampled);
  glDeleteRenderbuffers(2, buffers);
  drawnInto = single;
  MakeRenderer();
  EXPECT_EQ(renderer->options().samples, 0);
  EXPECT_EQ(renderer->options().Press(key), "Anti-aliasing: disabled (not offered here)");
  EXPECT_FALSE(renderer->options().antiAliasing);
  EXPECT_EQ(blendedPixels(), 0) << "no samples";
  // Samples the game left out of the window, anti-aliasing starting off: the key chooses what
  // the next start asks for.
  renderer->options().samplesLeftOut = true;
  EXPECT_EQ(renderer->options().Press(key), "Anti-aliasing: enabled (from the next start)");
  EXPECT_EQ(renderer->options().Press(key), "Anti-aliasing: disabled (from the next start)");
  EXPECT_FALSE(renderer->options().antiAliasing);
}

// A fin of one sheet, drawn without culling, seen from its back with the light behind the
// viewer: its front is turned away from the light, but the side it shows faces it and is lit as
// the front is when turned round, with and without the programs; a back lit as a front (one-
// sided lighting) shows the ambient light alone, near black.
TEST_F(RendererTest, ASheetSeenFromItsBackIsLitFromTheSideItShows) {
  CopyGameShaders();
  MakeRenderer();
  ASSERT_NE(renderer->shaderPair(0), nullptr) << "the shipped pair builds";
  glDisable(GL_CULL_FACE);
  frame.lightPosition[2] = 1.0f;  // from behind the camera
  frame.lightPosition[3] = 0.0f;
  ModelInstance& front = AddFish(0, 0, 0, 3.0f);
  ModelInstance& back = AddFish(0, 0, 0, 3.0f);
  back.transform.Rotate({0.0f, 1.0f, 0.0f}, DegreesToRadians(180.0f));
  for (bool shaders : {true, false}) {
    SCOPED_TRACE(shaders ? "shaders" : "fixed function");
    renderer->options().shadersEnabled = shaders;
    Frame(16, {&front});
    const Rgba lit = target->ReadPixel(Middle, Middle);
    Frame(16, {&back});
    const Rgba seenFromBehind = target->ReadPixel(Middle, Middle);
    EXPECT_GT(lit[0] + lit[1] + lit[2], 600) << "the front, facing the light";
    EXPECT_TRUE(PixelNear(seenFromBehind, lit, 3)) << "the back, facing the light too";
  }
  glEnable(GL_CULL_FACE);
}

TEST_F(RendererTest, WithTheGamesShadersUntexturedDrawsShowTheirColourAsThoughTheirTextureWereWhite) {
  CopyGameShaders();
  MakeRenderer();
  ASSERT_NE(renderer->shaderPair(0), nullptr) << "the shipped pair builds";
  frame.lightPosition[2] = 1.0f;  // towards the camera
  frame.lightPosition[3] = 0.0f;
  GLuint white = 0;
  glGenTextures(1, &white);
  glBindTexture(GL_TEXTURE_2D, white);
  const uint8_t texel[4] = {255, 255, 255, 255};
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, texel);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glBindTexture(GL_TEXTURE_2D, 0);
  // Owns the white texture from here on.
  struct MadeTexture : Texture {
    bool Load(const std::string&) override { return false; }
  } whiteSand;
  whiteSand.textureId = white;

  // The fish, then the floor turned to face the camera; the sand picture is missing here.
  ModelInstance& untextured = AddFish(0, 0, 0, 3.0f);
  ModelInstance& textured = AddFish(0, 0, 0, 3.0f);
  textured.texture = white;
  OceanFloor floor(40.0f, 1.0f, 0.0f);
  ASSERT_EQ(floor.sand, nullptr);
  Transform tilted;
  tilted.Rotate({1.0f, 0.0f, 0.0f}, DegreesToRadians(90.0f));
  const auto drawn = [&](ModelInstance& fish, Texture* sand) {
    floor.sand = sand;
    now += 16;
    Begin(16, now);
    renderer->DrawFloor(floor, tilted);
    renderer->DrawInstance(fish, Transform{});
    renderer->EndRender();
    return std::make_pair(target->ReadPixel(2, 2), target->ReadPixel(Middle, Middle));
  };
  const auto [plainFloor, plainFish] = drawn(untextured, nullptr);
  const auto [whiteFloor, whiteFish] = drawn(textured, &whiteSand);
  floor.sand = nullptr;

  EXPECT_TRUE(PixelNear(plainFish, whiteFish, 3)) << "the fish";
  EXPECT_TRUE(PixelNear(plainFloor, whiteFloor, 3)) << "the floor";
  EXPECT_GT(plainFish[0] + plainFish[1] + plainFish[2], 600) << "a lit white fish, not black";
  EXPECT_GT(plainFloor[0] + plainFloor[1] + plainFloor[2], 600) << "a lit white floor, not black";
}

TEST_F(RendererTest, ShadersSeeTheLightInEachObjectsOwnCoordinates) {
  struct Case {
    const char* what;
    float light[4];
    float x, turn;
    Rgba expected;
  };
  // Green and blue show the object-space light's x and y; alpha the object-space eye's distance,
  // about 10 throughout.
  const Case cases[] = {
      {"a direction, object unturned", {3, 0, 0, 0}, 0, 0, {128, Byte(0.8f), 128, Byte(0.5f)}},
      {"a direction, object turned a quarter about z",
       {3, 0, 0, 0},
       0,
       90,
       {128, 128, Byte(0.2f), Byte(0.5f)}},
      {"a point, object moved along x", {3, 0, 0, 1}, 1, 0, {128, Byte(0.7f), 128, Byte(0.5f)}},
      {"a direction, object moved along x", {3, 0, 0, 0}, 1, 0, {128, Byte(0.8f), 128, Byte(0.5f)}},
  };
  WriteProbeShaders();
  MakeRenderer();
  for (const Case& c : cases) {
    for (int i = 0; i < 4; ++i) frame.lightPosition[i] = c.light[i];
    ModelInstance& instance = AddFish(c.x, 0, 0, 1.0f);
    instance.transform.Rotate({0.0f, 0.0f, 1.0f}, DegreesToRadians(c.turn));
    Frame(16, {&instance});
    const int column = Middle + int(c.x * Side / 20.0f);
    EXPECT_TRUE(PixelNear(target->ReadPixel(column, Middle), c.expected, 3)) << c.what;
  }
}

TEST_F(RendererTest, AfterimageKeepsFadingTrailsWhileThePlayerIsProtected) {
  MakeRenderer();
  ProtectPlayer(3);
  ModelInstance& left = AddFish(-5, 0, 0);
  ModelInstance& right = AddFish(5, 0, 0);
  const int leftColumn = Middle - Side / 4, rightColumn = Middle + Side / 4;

  Frame(16, {&left});
  const Rgba lit = target->ReadPixel(leftColumn, Middle);
  ASSERT_FALSE(PixelNear(lit, FogPixel, 10));
  EXPECT_EQ(renderer->afterimage().rememberedLives(), 3);

  Frame(20, {&right});  // the older picture keeps 1 - 0.015 x 20 = 0.7 of its opacity
  Rgba trail;
  for (int c = 0; c < 3; ++c) trail[c] = uint8_t(std::lround(0.7 * lit[c] + 0.3 * FogPixel[c]));
  trail[3] = Byte(0.7f * 0.7f + 0.3f);  // the offscreen target keeps the blended alpha too
  EXPECT_TRUE(PixelNear(target->ReadPixel(leftColumn, Middle), trail, 3));
  EXPECT_TRUE(PixelNear(target->ReadPixel(rightColumn, Middle), lit, 2));

  Frame(67, {&right});  // 67 ms and more wipe the older picture out
  EXPECT_TRUE(PixelNear(target->ReadPixel(leftColumn, Middle), FogPixel, 2));
  EXPECT_TRUE(PixelNear(target->ReadPixel(rightColumn, Middle), lit, 2));

  ProtectPlayer(2);  // a lost life starts again from an empty target
  Frame(1, {&left});
  EXPECT_EQ(renderer->afterimage().rememberedLives(), 2);
  EXPECT_TRUE(PixelNear(target->ReadPixel(rightColumn, Middle), FogPixel, 2));
  EXPECT_TRUE(PixelNear(target->ReadPixel(leftColumn, Middle), lit, 2));

  frame.playerProtected = false;  // protection over: plain frames again
  Frame(1, {&right});
  EXPECT_TRUE(PixelNear(target->ReadPixel(leftColumn, Middle), FogPixel, 2));
}

// Only the fish's outlines are drawn, and they reach the window through the afterimage; the
// full-screen quads that carry them stay filled.
TEST_F(RendererTest, AfterimageInWireframeModeShowsTheOutlinedScene) {
  MakeRenderer();
  ProtectPlayer(3);
  renderer->options().ToggleWireframe();
  ModelInstance& inFront = AddFish(0, 0, 0, 3.0f);
  Frame(16, {&inFront});
  Frame(16, {&inFront});
  int outlined = 0, fog = 0;
  for (int y = 2; y < Side - 2; ++y) {
    for (int x = 2; x < Side - 2; ++x) {
      const Rgba pixel = target->ReadPixel(x, y);
      if (PixelNear(pixel, FogPixel, 2))
        ++fog;
      else
        ++outlined;
    }
  }
  EXPECT_GT(outlined, 0) << "the outlines show";
  EXPECT_GT(fog, outlined) << "and the rest is fog, not a white sheet";
}

TEST_F(RendererTest, AfterimageFrameLeavesTheGlStateAsItFoundIt) {
  MakeRenderer();
  ProtectPlayer(3);
  ModelInstance& inFront = AddFish(0, 0, 0);
  const GLint framebuffer = Integer(GL_FRAMEBUFFER_BINDING);
  const GLint attribDepth = Integer(GL_ATTRIB_STACK_DEPTH);
  const GLint projectionDepth = Integer(GL_PROJECTION_STACK_DEPTH);
  const GLint modelviewDepth = Integer(GL_MODELVIEW_STACK_DEPTH);
  for (int frame = 0; frame < 3; ++frame) {
    Frame(16, {&inFront});
    EXPECT_EQ(Integer(GL_FRAMEBUFFER_BINDING), framebuffer);
    EXPECT_EQ(Integer(GL_ATTRIB_STACK_DEPTH), attribDepth);
    EXPECT_EQ(Integer(GL_PROJECTION_STACK_DEPTH), projectionDepth);
    EXPECT_EQ(Integer(GL_MODELVIEW_STACK_DEPTH), modelviewDepth);
    EXPECT_EQ(Integer(GL_MATRIX_MODE), GL_MODELVIEW);
    EXPECT_EQ(Integer(GL_ACTIVE_TEXTURE), GL_TEXTURE0);
    EXPECT_EQ(Integer(GL_TEXTURE_BINDING_2D), 0);
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], Side);
    EXPECT_EQ(viewport[3], Side);
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
    EXPECT_TRUE(glIsEnabled(GL_FOG));
    GLfloat clear[4] = {};
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
    EXPECT_FLOAT_EQ(clear[1], 0.375f);
    EXPECT_FLOAT_EQ(clear[3], 1.0f);
  }
}

TEST_F(RendererTest, DestructionDeletesTheAfterimageTarget) {
  MakeRenderer();
  ASSERT_TRUE(renderer->afterimage().available());
  const GLuint framebuffer = renderer->afterimage().framebuffer();
  const GLuint depth = renderer->afterimage().depthBuffer();
  const GLuint texture = renderer->afterimage().texture();
  EXPECT_TRUE(glIsFramebuffer(framebuffer));
  EXPECT_TRUE(glIsTexture(texture));
  GLint width = 0;
  glBindTexture(GL_TEXTURE_2D, texture);
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
  glBindTexture(GL_TEXTURE_2D, 0);
  EXPECT_EQ(width, Side) << "the target has the configured screen size";
  renderer.reset();
  EXPECT_FALSE(glIsFramebuffer(framebuffer));
  EXPECT_FALSE(glIsRenderbuffer(depth));
  EXPECT_FALSE(glIsTexture(texture));
}

}  // namespace
