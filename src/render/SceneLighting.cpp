// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#include "render/SceneLighting.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>

#include "render/Caustics.h"
#include "render/ShaderPair.h"

namespace {

// The one light and the fish's material.
constexpr float LightAmbient[4] = {0.19f, 0.24f, 0.25f, 1.0f};
constexpr float LightDiffuse[4] = {0.75f, 0.93f, 1.0f, 1.0f};
constexpr float MaterialSpecular[4] = {0.5f, 0.5f, 0.5f, 1.0f};
constexpr float MaterialShininess = 48.0f;

constexpr float FogDensity = 0.004f;

// The danger rim: the share of the danger colour a surface facing the eye takes (the lighting
// programs hold the same figure), rising to all of it on the silhouette. The rim light shines
// from the eye with a negative colour onto an emission of 1, so what the light gives is
// 1 - (1 - RimFacingShare) N.E: a tint that reads on a fish a few pixels long, deepening to a
// rim on its outline.
constexpr float RimFacingShare = 0.3f;
constexpr float RimLightDiffuse[4] = {RimFacingShare - 1.0f, RimFacingShare - 1.0f,
                                      RimFacingShare - 1.0f, 1.0f};
constexpr float RimTowardsEye[4] = {0.0f, 0.0f, 1.0f, 0.0f};  // eye coordinates
constexpr float Black[4] = {0.0f, 0.0f, 0.0f, 1.0f};
constexpr float White[4] = {1.0f, 1.0f, 1.0f, 1.0f};

}  // namespace

void SceneLighting::SetUpFixedFunctionState() {
  glClearDepth(1.0);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_DEPTH_TEST);
  glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
  glCullFace(GL_BACK);
  glEnable(GL_CULL_FACE);
  glEnable(GL_RESCALE_NORMAL);
  glShadeModel(GL_SMOOTH);

  // Both faces take the same material and are lit from the side they show, so a thin sheet seen
  // from its back (a fin or a tail a modder made of one sheet, drawn without culling) is lit like
  // its front instead of going dark whenever its front is turned away from the light.
  glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
  glEnable(GL_COLOR_MATERIAL);
  glEnable(GL_LIGHTING);
  glLightModeli(GL_LIGHT_MODEL_COLOR_CONTROL, GL_SEPARATE_SPECULAR_COLOR);
  glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, GL_TRUE);
  glLightfv(GL_LIGHT1, GL_AMBIENT, LightAmbient);
  glLightfv(GL_LIGHT1, GL_DIFFUSE, LightDiffuse);
  glLightfv(GL_LIGHT1, GL_SPECULAR, LightDiffuse);
  glDisable(GL_LIGHT0);
  glEnable(GL_LIGHT1);
  glLightfv(GL_LIGHT2, GL_AMBIENT, Black);
  glLightfv(GL_LIGHT2, GL_DIFFUSE, RimLightDiffuse);
  glLightfv(GL_LIGHT2, GL_SPECULAR, Black);
  glDisable(GL_LIGHT2);

  glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, MaterialSpecular);
  glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, MaterialShininess);

  glFogi(GL_FOG_MODE, GL_EXP2);
  glFogf(GL_FOG_DENSITY, FogDensity);
  glHint(GL_FOG_HINT, GL_NICEST);
  glEnable(GL_FOG);
}

void SceneLighting::SetFragmentConstants(ShaderPair& pair) const {
  const float specular[3] = {MaterialSpecular[0] * LightDiffuse[0],
                             MaterialSpecular[1] * LightDiffuse[1],
                             MaterialSpecular[2] * LightDiffuse[2]};
  const FragmentParams& params = *pair.fragmentParams;
  pair.SetParameter3fv(params.ambient, LightAmbient);
  pair.SetParameter3fv(params.diffuse, LightDiffuse);
  pair.SetParameter3fv(params.specular, specular);
  pair.SetParameter1f(params.shininess, MaterialShininess);
  pair.SetParameter1f(params.causticFactor, Caustics::FishFactor);
  pair.SetParameter3fv(params.fogColor, fogColor_);
  pair.SetParameter1f(params.fogDensity, FogDensity);
  pair.SetParameter3fv(params.dangerColor, DangerColor);
}

void SceneLighting::SetFloorLight(ShaderPair& pair, const Vec3& towardsLight, float scale) {
  Vec3 unit = towardsLight;
  Normalize(unit);
  // A light of no length lights along the normal, as the general program takes it.
  if (!(Dot(unit, unit) > 0.0f)) unit = {0.0f, 1.0f, 0.0f};
  const float lambert = std::max(unit.y, 0.0f);
  float colour[3];
  float specular[3];
  for (int c = 0; c < 3; ++c) {
    colour[c] = LightAmbient[c] + LightDiffuse[c] * lambert;
    specular[c] = lambert > 0.0f ? MaterialSpecular[c] * LightDiffuse[c] : 0.0f;
  }
  const float direction[3] = {unit.x, unit.y, unit.z};
  const float density = FogDensity * scale;
  const FragmentParams& params = *pair.fragmentParams;
  pair.SetParameter3fv(params.lightColour, colour);
  pair.SetParameter3fv(params.lightDirection, direction);
  pair.SetParameter3fv(params.specular, specular);
  pair.SetParameter1f(params.fogScale, -density * density * 1.44269504f);
}

void SceneLighting::SetFogColor(const Vec3& colour, ShaderPair* pair) {
  fogColor_[0] = colour.x;
  fogColor_[1] = colour.y;
  fogColor_[2] = colour.z;
  fogColor_[3] = 1.0f;
  glClearColor(colour.x, colour.y, colour.z, 1.0f);
  glFogfv(GL_FOG_COLOR, fogColor_);
  if (pair) pair->SetParameter3fv(pair->fragmentParams->fogColor, fogColor_);
}

void SceneLighting::LoadLight(const float position[4]) {
  glLightfv(GL_LIGHT1, GL_POSITION, position);
  glLightfv(GL_LIGHT2, GL_POSITION, RimTowardsEye);
}

void SceneLighting::BeginDangerRim() {
  glPushAttrib(GL_ENABLE_BIT | GL_LIGHTING_BIT | GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT |
               GL_CURRENT_BIT);
  glDisable(GL_TEXTURE_2D);
  glDisable(GL_FOG);
  glDisable(GL_COLOR_MATERIAL);
  glDisable(GL_LIGHT1);
  glEnable(GL_LIGHT2);
  glLightModelfv(GL_LIGHT_MODEL_AMBIENT, Black);
  glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, Black);
  glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, White);
  glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, Black);
  glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, White);
  // The pass's grey is the rim's share: mix(what is drawn, DangerColor, rim).
  glEnable(GL_BLEND);
  glBlendColor(DangerColor[0], DangerColor[1], DangerColor[2], 1.0f);
  glBlendFunc(GL_CONSTANT_COLOR, GL_ONE_MINUS_SRC_COLOR);
  glDepthMask(GL_FALSE);
}

void SceneLighting::EndDangerRim() { glPopAttrib(); }

float SceneLighting::FogVisibility(float distance) {
  const float amount = FogDensity * distance;
  return std::exp(-amount * amount);
}

float SceneLighting::FogDistance(float visibility) {
  return std::sqrt(-std::log(visibility)) / FogDensity;
}
