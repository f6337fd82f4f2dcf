// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#version 120
// The sea floor's lighting, vertex stage: the general lighting program's picture for the one
// flat, upward-facing floor under a light direction, in the floor's own coordinates. The light's
// colour on the floor is the same at every pixel and comes worked out; only the way to the eye,
// which the highlight and the fog need, is interpolated.

uniform float causticShiftT;      // drift of the caustic pattern along z, in world units
uniform vec3 eyePosition;         // object coordinates
uniform mat4 modelViewProjection; // object coordinates to clip coordinates

varying vec3 toEye;
varying vec2 causticCoord;

// The caustic image spans this many units of the floor, as it does for the fish.
const float causticSpan = 48.0;

void main() {
  gl_Position = modelViewProjection * gl_Vertex;
  vec3 position = gl_Vertex.xyz / gl_Vertex.w;
  toEye = eyePosition - position;
  causticCoord = vec2(position.x, position.z + causticShiftT) / causticSpan;
  gl_FrontColor = gl_Color;
  gl_TexCoord[0] = gl_TextureMatrix[0] * gl_MultiTexCoord0;
}
