// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#version 120
// Per-pixel lighting, vertex stage. Lighting is worked out in the drawn object's own
// coordinates: the renderer hands over the light and the eye already carried into them, and
// the fragment stage interpolates the vectors between them and each vertex.

uniform float causticShiftT;      // drift of the caustic pattern along z, in world units
uniform vec4 lightPosition;       // object coordinates; w 0: a direction towards the light
uniform vec3 eyePosition;         // object coordinates
uniform mat4 modelViewProjection; // object coordinates to clip coordinates

varying vec3 normal;
varying vec3 toLight;
varying vec3 toEye;
varying vec2 causticCoord;
varying vec3 eyeOffset;           // eye space, world units, for the fog

// The caustic image spans this many units of the floor and of the fish.
const float causticSpan = 48.0;

void main() {
  gl_Position = modelViewProjection * gl_Vertex;
  vec3 position = gl_Vertex.xyz / gl_Vertex.w;

  normal = gl_Normal;
  // For a direction (w 0) the position drops out and every vertex sees the same light vector.
  toLight = lightPosition.xyz - position * lightPosition.w;
  toEye = eyePosition - position;

  // The light falls from above, so the pattern lies across x and z; the drift makes it flow
  // past as the player swims.
  causticCoord = vec2(position.x, position.z + causticShiftT) / causticSpan;

  // The modelview holds view x placement, so its result is in eye space, measured in world units
  // whatever the object's scale. The offset, not its length, is interpolated: the floor is one
  // huge quad whose corners all lie deep in the fog while its middle is close.
  eyeOffset = (gl_ModelViewMatrix * gl_Vertex).xyz;

  gl_FrontColor = gl_Color;
  gl_TexCoord[0] = gl_TextureMatrix[0] * gl_MultiTexCoord0;
}
