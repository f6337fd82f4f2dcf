#include "render/Renderer.h"

#include <GL/glu.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <stdexcept>
#include <vector>

#include "app/ScreenSpace.h"
#include "assets/ModelInstance.h"
#include "assets/Texture.h"
#include "assets/TextureCache.h"
#include "geometry/BoundingSphere.h"
#include "platform/GLExtensions.h"
#include "platform/WorkerPool.h"
#include "render/MatrixProduct.h"
#include "render/OceanFloor.h"
#include "render/ShaderPair.h"

namespace {

// The one light and the fish's material.
constexpr float LightAmbient[4] = {0.19f, 0.24f, 0.25f, 1.0f};
constexpr float LightDiffuse[4] = {0.75f, 0.93f, 1.0f, 1.0f};
constexpr float MaterialSpecular[4] = {0.5f, 0.5f, 0.5f, 1.0f};
constexpr float MaterialShininess = 48.0f;

constexpr float FogDensity = 0.004f;

// How strongly the shaders lay the caustic image over fish and, fainter, over the sand.
constexpr float FishCausticFactor = 0.5f;
constexpr float FloorCausticFactor = 0.15f;

// The caustic loop advances one image once more than this many milliseconds have passed, so
// it runs at most 25 images a second.
constexpr uint32_t CausticFrameMs = 40;

// Per millisecond of the frame, this much of the afterimage's older opacity goes.
constexpr float AfterimageFadePerMs = 0.015f;

GLint CurrentFramebuffer() {
  GLint framebuffer = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &framebuffer);
  return framebuffer;
}

// The afterimage's full-screen quads are plumbing, not scene: they are filled and textured in
// wireframe mode too, or the target would never fade and the window would show only outlines.
void BeginCompositing(int width, int height) {
  glPushAttrib(GL_POLYGON_BIT | GL_ENABLE_BIT);
  glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
  glEnable(GL_TEXTURE_2D);
  SetSceneStates(false);
  PushPixelProjection(width, height);
}

void EndCompositing() {
  PopPixelProjection();
  glPopAttrib();
  SetSceneStates(true);
}

// Row i of the column-major matrix m as a plane (a, b, c, d).
Plane Row(const float m[16], int i) { return {m[i], m[4 + i], m[8 + i], m[12 + i]}; }

// The plane p + sign x q, normalised.
Plane NormalizedSum(const Plane& p, const Plane& q, float sign) {
  Plane result{p.a + sign * q.a, p.b + sign * q.b, p.c + sign * q.c, p.d + sign * q.d};
  NormalizePlane(result);
  return result;
}

}  // namespace

Renderer::Renderer(int32_t targetWidth, int32_t targetHeight)
    : targetWidth_(targetWidth), targetHeight_(targetHeight) {
  SetCamera(Vec3{});
  lightPosition[0] = eyePosition.x;
  lightPosition[1] = eyePosition.y;
  lightPosition[2] = eyePosition.z;
  lightPosition[3] = 1.0f;
  renderMode = HasExtension("GL_ARB_vertex_buffer_object") ? ModelInstance::BufferObjects
                                                           : ModelInstance::VertexArrays;
  CreateShaderPair();
  CreateAfterimageTarget();
  SetUpFixedFunctionState();
  ApplyTextureFilter();
  glHint(GL_TEXTURE_COMPRESSION_HINT, GL_NICEST);
  glHint(GL_GENERATE_MIPMAP_HINT, GL_NICEST);
  glActiveTexture(GL_TEXTURE0);
  glEnable(GL_TEXTURE_2D);
  SetFragmentConstants();
  LoadCausticImages();
  causticShift = 0.0f;
  coverageCulling = RasterizesInSoftware(reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
}

Renderer::~Renderer() {
  shaderPairs[1].reset();
  shaderPairs[0].reset();
  boundPair = NoPairBound;
  DestroyAfterimageTarget();
}

void Renderer::CreateShaderPair() {
  shaderPairs[0] = ShaderPair::Create();
  boundPair = NoPairBound;
  shadersEnabled = true;
}

void Renderer::CreateAfterimageTarget() {
  GLint drawBuffers = 0;
  glGetIntegerv(GL_MAX_DRAW_BUFFERS, &drawBuffers);
  afterimageAvailable = drawBuffers > 0 && targetWidth_ > 0 && targetHeight_ > 0;
  if (!afterimageAvailable) return;
  const GLint window = CurrentFramebuffer();
  glGenFramebuffers(1, &afterimageFramebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, afterimageFramebuffer);
  glGenRenderbuffers(1, &afterimageDepthBuffer);
  glBindRenderbuffer(GL_RENDERBUFFER, afterimageDepthBuffer);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT, targetWidth_, targetHeight_);
  glBindRenderbuffer(GL_RENDERBUFFER, 0);
  glGenTextures(1, &afterimageTexture);
  glBindTexture(GL_TEXTURE_2D, afterimageTexture);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, targetWidth_, targetHeight_, 0, GL_RGBA,
               GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glBindTexture(GL_TEXTURE_2D, 0);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, afterimageTexture, 0);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                            afterimageDepthBuffer);
  // The target starts transparent black.
  glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  glBindFramebuffer(GL_FRAMEBUFFER, window);
}

void Renderer::DestroyAfterimageTarget() {
  if (!afterimageAvailable) return;
  glDeleteFramebuffers(1, &afterimageFramebuffer);
  glDeleteRenderbuffers(1, &afterimageDepthBuffer);
  glDeleteTextures(1, &afterimageTexture);
  afterimageFramebuffer = afterimageDepthBuffer = afterimageTexture = 0;
  afterimageAvailable = false;
}

void Renderer::SetUpFixedFunctionState() {
  glClearDepth(1.0);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_DEPTH_TEST);
  glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
  glCullFace(GL_BACK);
  glEnable(GL_CULL_FACE);
  glEnable(GL_RESCALE_NORMAL);
  glShadeModel(GL_SMOOTH);

  glColorMaterial(GL_FRONT, GL_AMBIENT_AND_DIFFUSE);
  glEnable(GL_COLOR_MATERIAL);
  glEnable(GL_LIGHTING);
  glLightModeli(GL_LIGHT_MODEL_COLOR_CONTROL, GL_SEPARATE_SPECULAR_COLOR);
  glLightfv(GL_LIGHT1, GL_AMBIENT, LightAmbient);
  glLightfv(GL_LIGHT1, GL_DIFFUSE, LightDiffuse);
  glLightfv(GL_LIGHT1, GL_SPECULAR, LightDiffuse);
  glDisable(GL_LIGHT0);
  glEnable(GL_LIGHT1);

  glMaterialfv(GL_FRONT, GL_SPECULAR, MaterialSpecular);
  glMaterialf(GL_FRONT, GL_SHININESS, MaterialShininess);

  glFogi(GL_FOG_MODE, GL_EXP2);
  glFogf(GL_FOG_DENSITY, FogDensity);
  glHint(GL_FOG_HINT, GL_NICEST);
  glEnable(GL_FOG);
}

void Renderer::SetFragmentConstants() {
  ShaderPair* pair = shaderPairs[0].get();
  if (!pair) return;
  const float specular[3] = {MaterialSpecular[0] * LightDiffuse[0],
                             MaterialSpecular[1] * LightDiffuse[1],
                             MaterialSpecular[2] * LightDiffuse[2]};
  const FragmentParams& params = *pair->fragmentParams;
  pair->SetParameter3fv(params.ambient, LightAmbient);
  pair->SetParameter3fv(params.diffuse, LightDiffuse);
  pair->SetParameter3fv(params.specular, specular);
  pair->SetParameter1f(params.shininess, MaterialShininess);
  pair->SetParameter1f(params.causticFactor, FishCausticFactor);
  pair->SetParameter3fv(params.fogColor, fogColor);
  pair->SetParameter1f(params.fogDensity, FogDensity);
}

void Renderer::LoadCausticImages() {
  for (int i = 0; i < CausticImageCount; ++i) {
    char path[64];
    std::snprintf(path, sizeof path, "Models\\Caustics\\caust%02d.png", i);
    const Texture* image = GetGenericTexture(path);
    causticTextures[i] = image ? image->textureId : 0;
  }
}

void Renderer::SetCamera(const Vec3& eye) {
  eyePosition = eye;
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();
  gluLookAt(eye.x, eye.y, eye.z, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0);
  glGetFloatv(GL_MODELVIEW_MATRIX, viewMatrix);
  glPopMatrix();

  float m[16];
  glGetFloatv(GL_PROJECTION_MATRIX, projectionMatrix);
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glMultMatrixf(viewMatrix);
  glGetFloatv(GL_PROJECTION_MATRIX, m);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);

  // Planes of the clip volume of P x V, so they live in the space the eye position is given in.
  const Plane x = Row(m, 0), y = Row(m, 1), z = Row(m, 2), w = Row(m, 3);
  frustumPlanes[0] = NormalizedSum(w, x, 1.0f);
  frustumPlanes[1] = NormalizedSum(w, x, -1.0f);
  frustumPlanes[2] = NormalizedSum(w, y, 1.0f);
  frustumPlanes[3] = NormalizedSum(w, y, -1.0f);
  frustumPlanes[4] = NormalizedSum(w, z, 1.0f);
  frustumPlanes[5] = NormalizedSum(w, z, -1.0f);
}

void Renderer::SetFogColor(const Vec3& colour) {
  fogColor[0] = colour.x;
  fogColor[1] = colour.y;
  fogColor[2] = colour.z;
  fogColor[3] = 1.0f;
  glClearColor(colour.x, colour.y, colour.z, 1.0f);
  glFogfv(GL_FOG_COLOR, fogColor);
  if (ShaderPair* pair = shaderPairs[0].get())
    pair->SetParameter3fv(pair->fragmentParams->fogColor, fogColor);
}

bool Renderer::AfterimageActive() const {
  return afterimageAvailable && playerProtected;
}

void Renderer::BeginRender(uint32_t elapsedMs, uint32_t nowMs) {
  if (inFrame) return;
  glLoadIdentity();
  windowFramebuffer_ = CurrentFramebuffer();
  afterimageInFrame_ = AfterimageActive();
  if (afterimageInFrame_)
    BeginAfterimage(elapsedMs);
  else
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  instanceTriangles = handedOverTriangles = 0;
  frameCoverageCulling_ = coverageCulling && frustumCulling && !wireframe;
  if (frameCoverageCulling_) {
    glGetFloatv(GL_PROJECTION_MATRIX, frameProjection_);
    glGetIntegerv(GL_VIEWPORT, frameViewport_);
    GLint cullMode = 0, frontFace = 0;
    glGetIntegerv(GL_CULL_FACE_MODE, &cullMode);
    glGetIntegerv(GL_FRONT_FACE, &frontFace);
    frameCullsBack_ = glIsEnabled(GL_CULL_FACE) && cullMode == GL_BACK && frontFace == GL_CCW;
  }
  // The modelview is the identity here, so this is taken in eye coordinates.
  glLightfv(GL_LIGHT1, GL_POSITION, lightPosition);
  AdvanceCaustics(nowMs);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, causticTextures[causticFrame]);
  glActiveTexture(GL_TEXTURE0);
  if (ShaderPair* pair = shaderPairs[0].get())
    pair->SetParameter1f(pair->vertexParams->causticShiftT, causticShift);
  inFrame = true;
}

void Renderer::AdvanceCaustics(uint32_t nowMs) {
  if (causticFrame != -1 && nowMs - causticFrameTime <= CausticFrameMs) return;
  causticFrame = (causticFrame + 1) % CausticImageCount;
  causticFrameTime = nowMs;
}

void Renderer::BeginAfterimage(uint32_t elapsedMs) {
  // The window shows the fog colour wherever the target has faded to transparent.
  glClear(GL_COLOR_BUFFER_BIT);
  glBindFramebuffer(GL_FRAMEBUFFER, afterimageFramebuffer);
  glPushAttrib(GL_COLOR_BUFFER_BIT | GL_VIEWPORT_BIT);
  glViewport(0, 0, targetWidth_, targetHeight_);
  const int32_t lives = playerLives;
  if (rememberedLives == lives) {
    FadeAfterimage(elapsedMs);
  } else {
    // A hit or a level start: begin again from an empty, transparent target.
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    rememberedLives = lives;
  }
  glClear(GL_DEPTH_BUFFER_BIT);
}

void Renderer::FadeAfterimage(uint32_t elapsedMs) {
  // Keeps the colours and multiplies the alpha by 1 - constant alpha; a frame of 67 ms or more
  // wipes the older picture out in one step.
  const float fade = std::min(1.0f, static_cast<float>(elapsedMs) * AfterimageFadePerMs);
  BeginCompositing(targetWidth_, targetHeight_);
  glEnable(GL_BLEND);
  glBlendColor(0.0f, 0.0f, 0.0f, fade);
  glBlendFuncSeparate(GL_ZERO, GL_ONE, GL_ZERO, GL_ONE_MINUS_CONSTANT_ALPHA);
  DrawQuad(static_cast<float>(targetWidth_), static_cast<float>(targetHeight_), 1.0f, false);
  glDisable(GL_BLEND);
  EndCompositing();
}

void Renderer::RequireOpenFrame() const {
  if (!inFrame) throw std::runtime_error("BeginRender() not invoked yet.");
}

void Renderer::BindShadersIfEnabled() {
  if (!shadersEnabled || boundPair == 0 || !shaderPairs[0]) return;
  shaderPairs[0]->Bind();
  boundPair = 0;
}

void Renderer::SetShaderTransform(Transform& objectToWorld) {
  Transform inverse;
  inverse.InverseOf(objectToWorld);
  const Vec3 light{lightPosition[0], lightPosition[1], lightPosition[2]};
  const Vec3 objectLight =
      lightPosition[3] == 0.0f ? inverse.TransformVector(light) : inverse.TransformPoint(light);
  const Vec3 objectEye = inverse.TransformPoint(eyePosition);
  const float light4[4] = {objectLight.x, objectLight.y, objectLight.z, lightPosition[3]};
  const float eye3[3] = {objectEye.x, objectEye.y, objectEye.z};
  ShaderPair& pair = *shaderPairs[boundPair];
  const VertexParams& params = *pair.vertexParams;
  pair.SetParameter4fv(params.lightPosition, light4);
  pair.SetParameter3fv(params.eyePosition, eye3);
  pair.SetStateMatrixParameter(params.modelViewProjection);
}

void Renderer::SetShaderTextured(GLuint texture) {
  ShaderPair& pair = *shaderPairs[boundPair];
  const bool textured = texture != 0 && glIsEnabled(GL_TEXTURE_2D);
  pair.SetParameter1f(pair.fragmentParams->untextured, textured ? 0.0f : 1.0f);
}

bool Renderer::SphereInFrustum(const Vec3& center, float radius) const {
  for (const Plane& p : frustumPlanes) {
    if (p.a * center.x + p.b * center.y + p.c * center.z + p.d < -radius) return false;
  }
  return true;
}

bool Renderer::AnisotropyFreezes(const char* rendererName) {
  return rendererName && std::strstr(rendererName, "llvmpipe");
}

bool Renderer::RasterizesInSoftware(const char* rendererName) {
  if (!rendererName) return false;
  for (const char* name : {"llvmpipe", "softpipe", "Software Rasterizer"})
    if (std::strstr(rendererName, name)) return true;
  return false;
}

float Renderer::FogVisibility(float distance) {
  const float amount = FogDensity * distance;
  return std::exp(-amount * amount);
}

float Renderer::FogDistance(float visibility) {
  return std::sqrt(-std::log(visibility)) / FogDensity;
}

bool Renderer::InSight(const ModelInstance& instance, const Transform& world,
                       float minVisibility) const {
  Transform composed = Compose(world, instance.transform);
  const BoundingSphere sphere = BoundingSphere::FromBox(instance.box).TransformedBy(composed);
  if (!SphereInFrustum(sphere.center, sphere.radius)) return false;
  const Vec3 offset = sphere.center - eyePosition;
  return FogVisibility(std::sqrt(Dot(offset, offset))) >= minVisibility;
}

float Renderer::ScreenShare(const ModelInstance& instance, const Transform& world) const {
  const Model& model = *instance.model;
  if (model.frameCount < 1 || model.triangleCount < 1) return 0.0f;
  const int frameIndex = std::min(static_cast<int>(instance.frame + 0.5f), model.frameCount - 1);
  const float* frame = model.frames[frameIndex].vertices.get();
  Transform composed = Compose(world, instance.transform);
  const float* object = composed.GetMatrix();
  // Clip space = projection x view x object; column-major products.
  float viewObject[16], clip[16];
  MultiplyMatrices(viewMatrix, object, viewObject);
  MultiplyMatrices(projectionMatrix, viewObject, clip);

  // Every drawn vertex in grid coordinates; vertices behind the eye are marked and their
  // triangles skipped.
  const int drawn = model.DrawnVertexCount();
  std::vector<float> gx(static_cast<size_t>(drawn)), gy(static_cast<size_t>(drawn));
  std::vector<uint8_t> behind(static_cast<size_t>(drawn), 0);
  for (int v = 0; v < drawn; ++v) {
    const int base = v < model.vertexCount ? v : model.extraVertexSources[v - model.vertexCount];
    const float* p = frame + base * FloatsPerVertex + 3;
    float c[4];
    for (int row = 0; row < 4; ++row)
      c[row] = clip[row] * p[0] + clip[4 + row] * p[1] + clip[8 + row] * p[2] + clip[12 + row];
    if (c[3] <= 1e-4f) {
      behind[static_cast<size_t>(v)] = 1;
      continue;
    }
    gx[static_cast<size_t>(v)] = (c[0] / c[3] * 0.5f + 0.5f) * ShareGridWidth;
    gy[static_cast<size_t>(v)] = (c[1] / c[3] * 0.5f + 0.5f) * ShareGridHeight;
  }

  std::vector<uint8_t> covered(ShareGridWidth * ShareGridHeight, 0);
  for (int t = 0; t < model.triangleCount; ++t) {
    const uint16_t* corner = &model.indices[static_cast<size_t>(t) * 3];
    if (behind[corner[0]] || behind[corner[1]] || behind[corner[2]]) continue;
    const float x0 = gx[corner[0]], y0 = gy[corner[0]];
    const float x1 = gx[corner[1]], y1 = gy[corner[1]];
    const float x2 = gx[corner[2]], y2 = gy[corner[2]];
    const float area = (x1 - x0) * (y2 - y0) - (x2 - x0) * (y1 - y0);
    if (area == 0.0f) continue;
    const int left = std::max(0, static_cast<int>(std::floor(std::min({x0, x1, x2}))));
    const int right = std::min(ShareGridWidth - 1, static_cast<int>(std::max({x0, x1, x2})));
    const int bottom = std::max(0, static_cast<int>(std::floor(std::min({y0, y1, y2}))));
    const int top = std::min(ShareGridHeight - 1, static_cast<int>(std::max({y0, y1, y2})));
    for (int y = bottom; y <= top; ++y)
      for (int x = left; x <= right; ++x) {
        const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
        // Both windings count: the outline matters, not which side faces the camera.
        const float e0 = ((x1 - x0) * (py - y0) - (px - x0) * (y1 - y0)) / area;
        const float e1 = ((x2 - x1) * (py - y1) - (px - x1) * (y2 - y1)) / area;
        const float e2 = ((x0 - x2) * (py - y2) - (px - x2) * (y0 - y2)) / area;
        if (e0 >= 0.0f && e1 >= 0.0f && e2 >= 0.0f) covered[static_cast<size_t>(y) * ShareGridWidth + x] = 1;
      }
  }
  size_t count = 0;
  for (uint8_t cell : covered) count += cell;
  return static_cast<float>(count) / static_cast<float>(covered.size());
}

bool Renderer::PlaceInstance(ModelInstance& instance, const Transform& world,
                             PlacedInstance& placed) {
  placed.instance = &instance;
  placed.composed = Compose(world, instance.transform);
  if (frustumCulling) {
    const BoundingSphere sphere =
        BoundingSphere::FromBox(instance.box).TransformedBy(placed.composed);
    if (!SphereInFrustum(sphere.center, sphere.radius)) return false;
  }
  if (frameCoverageCulling_) {
    WindowMapping& window = placed.window;
    float viewObject[16];
    MultiplyMatrices(viewMatrix, placed.composed.GetMatrix(), viewObject);
    MultiplyMatrices(frameProjection_, viewObject, window.objectToClip);
    window.x = static_cast<float>(frameViewport_[0]);
    window.y = static_cast<float>(frameViewport_[1]);
    window.width = static_cast<float>(frameViewport_[2]);
    window.height = static_cast<float>(frameViewport_[3]);
  }
  return true;
}

void Renderer::DrawPlaced(PlacedInstance& placed, bool prepared) {
  ModelInstance& instance = *placed.instance;
  BindShadersIfEnabled();
  glPushMatrix();
  glLoadMatrixf(viewMatrix);
  glMultMatrixf(placed.composed.GetMatrix());
  if (boundPair != NoPairBound) {
    SetShaderTransform(placed.composed);
    SetShaderTextured(instance.texture);
  }
  if (prepared)
    instance.DrawPrepared(renderMode);
  else if (frameCoverageCulling_)
    instance.Draw(renderMode, &placed.window, frameCullsBack_);
  else
    instance.Draw(renderMode);
  if (instance.visible) {
    instanceTriangles += static_cast<size_t>(instance.model->triangleCount);
    handedOverTriangles += instance.HandedOverTriangles();
  }
  glPopMatrix();
}

void Renderer::DrawInstance(ModelInstance& instance, const Transform& world) {
  RequireOpenFrame();
  PlacedInstance placed;
  if (PlaceInstance(instance, world, placed)) DrawPlaced(placed, false);
}

void Renderer::DrawInstances(ModelInstance* const* instances, size_t count,
                             const Transform& world) {
  RequireOpenFrame();
  placed_.clear();
  for (size_t i = 0; i < count; ++i) {
    PlacedInstance placed;
    if (PlaceInstance(*instances[i], world, placed)) placed_.push_back(placed);
  }
  // With coverage culling most of an instance's cost is its own arithmetic (blending the
  // frames, finding the triangles to hand over), which the workers share out, ahead of this
  // thread handing the instances to GL one by one and in order, as DrawInstance does.
  if (!frameCoverageCulling_ || placed_.size() < 2) {
    for (PlacedInstance& placed : placed_) DrawPlaced(placed, false);
    return;
  }
  if (!preparers_)
    preparers_ = std::make_unique<platform::WorkerPool>(
        platform::WorkerPool::WorkersForThisMachine(MostPreparingWorkers));
  const std::function<void(size_t)> prepare = [this](size_t i) {
    PlacedInstance& placed = placed_[i];
    if (placed.instance->visible)
      placed.instance->PrepareCovering(renderMode, placed.window, frameCullsBack_);
  };
  preparers_->Start(placed_.size(), prepare);
  try {
    // One whose preparation failed is left out; Finish tells why.
    for (size_t i = 0; i < placed_.size(); ++i)
      if (preparers_->WaitFor(i)) DrawPlaced(placed_[i], true);
  } catch (...) {
    try {
      preparers_->Finish();
    } catch (...) {
      // The first failure is the one on its way out.
    }
    throw;
  }
  preparers_->Finish();
}

void Renderer::DrawFloor(const OceanFloor& floor, const Transform& world) {
  RequireOpenFrame();
  BindShadersIfEnabled();
  Transform placement = world;
  glPushMatrix();
  glLoadMatrixf(viewMatrix);
  glMultMatrixf(placement.GetMatrix());
  ShaderPair* pair = boundPair != NoPairBound ? shaderPairs[boundPair].get() : nullptr;
  if (pair) {
    SetShaderTransform(placement);
    SetShaderTextured(floor.sand ? floor.sand->textureId : 0);
    pair->SetParameter1f(pair->fragmentParams->causticFactor, FloorCausticFactor);
  }
  // The programs work the fog out per pixel from an offset that is linear across the floor, as
  // is everything else they interpolate, so they need no grid: one square gives the same
  // pixels, where the grid's many small far cells had the pixels along their edges shaded once
  // for every cell that touched them.
  floor.Draw(pair ? shadedFloorCells : OceanFloor::FixedFunctionCells);
  if (pair) pair->SetParameter1f(pair->fragmentParams->causticFactor, FishCausticFactor);
  glPopMatrix();
  // The floor covers the window: sent on now, a software renderer's drawing threads fill it
  // while this thread works through the fish.
  glFlush();
}

void Renderer::EndRender() {
  if (!inFrame) return;
  inFrame = false;
  if (boundPair != NoPairBound) {
    shaderPairs[boundPair]->Unbind();
    boundPair = NoPairBound;
  }
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, 0);
  glActiveTexture(GL_TEXTURE0);
  // No glFlush here: the swap sends the rest of the frame on (the floor went on its own, see
  // DrawFloor), and on a software renderer every flush ends a batch that its drawing threads
  // must meet for.
  if (afterimageInFrame_) EndAfterimage();
}

void Renderer::EndAfterimage() {
  afterimageInFrame_ = false;
  glPopAttrib();
  glBindFramebuffer(GL_FRAMEBUFFER, windowFramebuffer_);
  BeginCompositing(targetWidth_, targetHeight_);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
  glBindTexture(GL_TEXTURE_2D, afterimageTexture);
  DrawQuad(static_cast<float>(targetWidth_), static_cast<float>(targetHeight_), 1.0f);
  glBindTexture(GL_TEXTURE_2D, 0);
  glDisable(GL_BLEND);
  EndCompositing();
}

bool Renderer::ToggleWireframe() {
  wireframe = !wireframe;
  glPolygonMode(GL_FRONT, wireframe ? GL_LINE : GL_FILL);
  if (wireframe)
    glDisable(GL_TEXTURE_2D);
  else
    glEnable(GL_TEXTURE_2D);
  return wireframe;
}

bool Renderer::ToggleFrustumCulling() {
  frustumCulling = !frustumCulling;
  return frustumCulling;
}

bool Renderer::ToggleShaders() {
  shadersEnabled = !shadersEnabled;
  return shadersEnabled;
}

void Renderer::ApplyTextureFilter() {
  const bool bilinear = textureQuality != 0;
  GLenum minFilter = bilinear ? GL_LINEAR : GL_NEAREST;
  if (mipmapQuality == 1)
    minFilter = bilinear ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST;
  if (mipmapQuality == 2) minFilter = bilinear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_LINEAR;
  const GLenum magFilter = bilinear ? GL_LINEAR : GL_NEAREST;
  SetTextureFilter(minFilter, magFilter, anisotropyLevel);
}
