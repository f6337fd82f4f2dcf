// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#include "render/Renderer.h"

#include <epoxy/gl.h>

#include <cmath>
#include <stdexcept>

#include "assets/ModelInstance.h"
#include "assets/Texture.h"
#include "render/OceanFloor.h"
#include "render/ShaderPair.h"
#include "render/WaterSurface.h"

Renderer::Renderer(int32_t targetWidth, int32_t targetHeight)
    : targetWidth_(targetWidth), targetHeight_(targetHeight) {
  SetCamera(Vec3{});
  shaderPairs_[0] = ShaderPair::Create();
  // The floor's own pair only stands in for the general one, which draws the floor as well
  // when this pair is missing or broken.
  if (shaderPairs_[0])
    shaderPairs_[1] = ShaderPair::Create(kFloorVertexShaderPath, kFloorFragmentShaderPath,
                                         ShaderPair::OnFailure::StandardError);
  afterimage_.Create(targetWidth_, targetHeight_);
  SceneLighting::SetUpFixedFunctionState();
  options_.ApplyTextureFilter();
  glHint(GL_TEXTURE_COMPRESSION_HINT, GL_NICEST);
  glHint(GL_GENERATE_MIPMAP_HINT, GL_NICEST);
  glActiveTexture(GL_TEXTURE0);
  glEnable(GL_TEXTURE_2D);
  if (ShaderPair* pair = shaderPairs_[0].get()) lighting_.SetFragmentConstants(*pair);
  if (ShaderPair* pair = shaderPairs_[1].get()) {
    lighting_.SetFragmentConstants(*pair);
    pair->SetParameter1f(pair->fragmentParams->causticFactor, Caustics::FloorFactor);
  }
  caustics_.LoadImages();
}

Renderer::~Renderer() {
  shaderPairs_[1].reset();
  shaderPairs_[0].reset();
  boundPair_ = NoPairBound;
}

void Renderer::SetCamera(const Vec3& eye) { camera_.LookFrom(eye); }

void Renderer::Resize(int32_t width, int32_t height) {
  targetWidth_ = width;
  targetHeight_ = height;
  camera_.LookFrom(camera_.eyePosition);
  afterimage_.Resize(width, height);
}

void Renderer::SetFogColor(const Vec3& colour) {
  lighting_.SetFogColor(colour, shaderPairs_[0].get());
  if (ShaderPair* pair = shaderPairs_[1].get())
    pair->SetParameter3fv(pair->fragmentParams->fogColor, lighting_.fogColor());
}

void Renderer::BeginRender(const FrameDescription& frame) {
  if (inFrame_) return;
  frame_ = frame;
  glLoadIdentity();
  afterimageInFrame_ = afterimage_.available() && frame_.playerProtected;
  if (afterimageInFrame_)
    afterimage_.Begin(frame_.elapsedMs, frame_.playerLives);
  else
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  queue_.BeginFrame(options_.coverageCulling && options_.frustumCulling && !options_.wireframe,
                    options_.detailLevels);
  // The modelview is the identity here, so this is taken in eye coordinates.
  SceneLighting::LoadLight(frame_.lightPosition);
  caustics_.BeginFrame(frame_.nowMs);
  for (const std::unique_ptr<ShaderPair>& pair : shaderPairs_)
    if (pair) pair->SetParameter1f(pair->vertexParams->causticShiftT, frame_.causticShift);
  inFrame_ = true;
}

void Renderer::RequireOpenFrame() const {
  if (!inFrame_) throw std::runtime_error("BeginRender() not invoked yet.");
}

void Renderer::BindShadersIfEnabled() {
  if (!options_.shadersEnabled || boundPair_ == 0 || !shaderPairs_[0]) return;
  shaderPairs_[0]->Bind();
  boundPair_ = 0;
}

Vec3 Renderer::SetShaderTransform(Transform& objectToWorld) {
  Transform inverse;
  inverse.InverseOf(objectToWorld);
  const float* position = frame_.lightPosition;
  const Vec3 light{position[0], position[1], position[2]};
  const Vec3 objectLight =
      position[3] == 0.0f ? inverse.TransformVector(light) : inverse.TransformPoint(light);
  const Vec3 objectEye = inverse.TransformPoint(camera_.eyePosition);
  const float light4[4] = {objectLight.x, objectLight.y, objectLight.z, position[3]};
  const float eye3[3] = {objectEye.x, objectEye.y, objectEye.z};
  ShaderPair& pair = *shaderPairs_[boundPair_];
  const VertexParams& params = *pair.vertexParams;
  pair.SetParameter4fv(params.lightPosition, light4);
  pair.SetParameter3fv(params.eyePosition, eye3);
  pair.SetStateMatrixParameter(params.modelViewProjection);
  return objectLight;
}

void Renderer::SetShaderTextured(GLuint texture) {
  ShaderPair& pair = *shaderPairs_[boundPair_];
  const bool textured = texture != 0 && glIsEnabled(GL_TEXTURE_2D);
  pair.SetParameter1f(pair.fragmentParams->untextured, textured ? 0.0f : 1.0f);
}

void Renderer::DrawFloor(const OceanFloor& floor, const Transform& world) {
  RequireOpenFrame();
  // The floor's own pair draws the sand under a light direction; without sand, or under a
  // light at a point, the general pair does.
  const bool ownPair = options_.shadersEnabled && shaderPairs_[0] && shaderPairs_[1] &&
                       floor.sand && floor.sand->textureId != 0 &&
                       frame_.lightPosition[3] == 0.0f;
  if (ownPair) {
    if (boundPair_ != 1) shaderPairs_[1]->Bind();
    boundPair_ = 1;
  } else {
    BindShadersIfEnabled();
  }
  Transform placement = world;
  glPushMatrix();
  glLoadMatrixf(camera_.viewMatrix);
  glMultMatrixf(placement.GetMatrix());
  ShaderPair* pair = boundPair_ != NoPairBound ? shaderPairs_[boundPair_].get() : nullptr;
  const bool general = pair && boundPair_ == 0;
  if (pair) {
    const Vec3 towardsLight = SetShaderTransform(placement);
    if (general) {
      SetShaderTextured(floor.sand ? floor.sand->textureId : 0);
      pair->SetParameter1f(pair->fragmentParams->causticFactor, Caustics::FloorFactor);
      SetShaderDangerRim(false);
    } else {
      SceneLighting::SetFloorLight(*pair, towardsLight, placement.scale);
    }
  }
  // The programs work the fog out per pixel from an offset that is linear across the floor, as
  // is everything else they interpolate, so they need no grid: one square gives the same
  // pixels, where the grid's many small far cells had the pixels along their edges shaded once
  // for every cell that touched them.
  floor.Draw(pair ? options_.shadedFloorCells : OceanFloor::FixedFunctionCells);
  if (general) pair->SetParameter1f(pair->fragmentParams->causticFactor, Caustics::FishFactor);
  glPopMatrix();
  // The floor covers the window: sent on now, a software renderer's drawing threads fill it
  // while this thread works through the fish.
  glFlush();
}

void Renderer::DrawSurface(float y, float halfSize, const Transform& world) {
  RequireOpenFrame();
  Transform placement = world;
  // Where the fog leaves under 2 % of the sheet's colour it is the water's colour to a step or
  // two: that far the cells are not drawn, and the clear colour shows instead.
  static const float hidden = SceneLighting::FogDistance(0.02f);
  const auto inSight = [&](float x, float cellY, float z, float radius) {
    const Vec3 centre = placement.TransformPoint({x, cellY, z});
    const float reach = radius * placement.scale;
    const Vec3 away{centre.x - camera_.eyePosition.x, centre.y - camera_.eyePosition.y,
                    centre.z - camera_.eyePosition.z};
    const float distance = std::sqrt(away.x * away.x + away.y * away.y + away.z * away.z);
    return distance - reach <= hidden && camera_.SphereInFrustum(centre, reach);
  };
  // The sheet is unlit: drawn without the programs, which the next fish binds again.
  if (boundPair_ != NoPairBound) {
    shaderPairs_[boundPair_]->Unbind();
    boundPair_ = NoPairBound;
  }
  glPushMatrix();
  glLoadMatrixf(camera_.viewMatrix);
  glMultMatrixf(placement.GetMatrix());
  const int image = caustics_.frame();
  WaterSurface::Draw(y, halfSize, image < 0 ? 0 : caustics_.texture(image), frame_.causticShift,
                     frame_.nowMs, lighting_.fogColor(), inSight);
  glPopMatrix();
}

void Renderer::SetShaderDangerRim(bool rimmed) {
  if (rimmed == shaderRimmed_) return;
  shaderRimmed_ = rimmed;
  ShaderPair& pair = *shaderPairs_[boundPair_];
  pair.SetParameter1f(pair.fragmentParams->dangerRim, rimmed ? 1.0f : 0.0f);
}

void Renderer::DrawPlaced(DrawQueue::Placed& placed, bool prepared) {
  BindShadersIfEnabled();
  glPushMatrix();
  glLoadMatrixf(camera_.viewMatrix);
  glMultMatrixf(placed.composed.GetMatrix());
  const bool rimmed = placed.dangerous && options_.dangerCue;
  if (boundPair_ != NoPairBound) {
    SetShaderTransform(placed.composed);
    SetShaderTextured(placed.instance->texture);
    SetShaderDangerRim(rimmed);
  }
  queue_.Hand(placed, prepared, options_.renderMode);
  if (rimmed && boundPair_ == NoPairBound) {
    // Without the programs the rim is a second pass over the pixels just drawn.
    SceneLighting::BeginDangerRim();
    queue_.HandAgain(placed, prepared, options_.renderMode);
    SceneLighting::EndDangerRim();
  }
  glPopMatrix();
}

void Renderer::DrawInstance(ModelInstance& instance, const Transform& world, bool dangerous) {
  RequireOpenFrame();
  DrawQueue::Placed placed;
  if (!queue_.Place(instance, world, camera_, options_.frustumCulling, placed)) return;
  placed.dangerous = dangerous;
  DrawPlaced(placed, false);
}

void Renderer::DrawInstances(ModelInstance* const* instances, size_t count,
                             const Transform& world, const uint8_t* dangerous,
                             const ModelInstance* inFull, size_t leadingInFull) {
  RequireOpenFrame();
  queue_.DrawAll(instances, dangerous, count, world, camera_, options_.frustumCulling,
                 options_.renderMode,
                 [this](DrawQueue::Placed& placed, bool prepared) { DrawPlaced(placed, prepared); },
                 inFull, leadingInFull);
}

void Renderer::EndRender() {
  if (!inFrame_) return;
  inFrame_ = false;
  if (boundPair_ != NoPairBound) {
    shaderPairs_[boundPair_]->Unbind();
    boundPair_ = NoPairBound;
  }
  Caustics::EndFrame();
  // No glFlush here: the swap sends the rest of the frame on (the floor went on its own, see
  // DrawFloor), and on a software renderer every flush ends a batch that its drawing threads
  // must meet for.
  if (afterimageInFrame_) {
    afterimageInFrame_ = false;
    afterimage_.End();
  }
}
