// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#pragma once
// The scene's light, material and fog: the fixed-function state they set once, the same
// values handed to the lighting programs, the fog colour, and how much of a colour the fog
// leaves at a distance, and the danger rim's colour and the state that draws it.

#include "geometry/Vec3.h"

class ShaderPair;

class SceneLighting {
 public:
  // The colour of the rim on the fish that can eat the player.
  static constexpr float DangerColor[3] = {1.0f, 0.08f, 0.04f};

  // Depth testing, back-face culling, the one light (GL_LIGHT1), the fish's material and the
  // exponential fog, with the OpenGL context current.
  static void SetUpFixedFunctionState();

  // Hands the light's and the material's colours, the fog and the fish's caustic factor to the
  // pair's fragment program.
  void SetFragmentConstants(ShaderPair& pair) const;

  // Hands the floor's own pair what is the same at every pixel of the flat floor this frame:
  // the light's colour on it from the direction towards the light (in the floor's coordinates,
  // +y up), the highlight's colour (none with the light below) and the fog per squared unit of
  // the floor's coordinates, which are scale world units each.
  static void SetFloorLight(ShaderPair& pair, const Vec3& towardsLight, float scale);

  // Fog colour (r, g, b) with alpha 1, which is also the clear colour; pair, when there is
  // one, gets it too.
  void SetFogColor(const Vec3& colour, ShaderPair* pair);
  const float* fogColor() const { return fogColor_; }

  // Loads the light at position (w = 0 for a direction) in the coordinates of the modelview
  // in force, the identity at the start of a frame.
  static void LoadLight(const float position[4]);

  // Around a second drawing of a fish just drawn without the programs: the state that lays the
  // danger rim over it (lighting from the eye, no texture, no fog, blending, no depth writes),
  // and back to what was in force.
  static void BeginDangerRim();
  static void EndDangerRim();

  // The share of a colour the fog leaves at this distance from the eye, 1 at the eye.
  static float FogVisibility(float distance);
  // The distance from the eye at which the fog leaves visibility of a colour (in (0, 1]).
  static float FogDistance(float visibility);

 private:
  float fogColor_[4] = {0.0f, 0.0f, 0.0f, 1.0f};
};
