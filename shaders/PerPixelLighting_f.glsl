// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#version 120
// Per-pixel lighting, fragment stage: the object's texture lit by one light with a Blinn-Phong
// highlight, the caustic image added as extra light falling from above, and exponential-squared
// fog as the fixed-function pipeline would give it; a fish that can eat the player gets a red
// rim on its silhouette, over the fog so that it reads at any distance.

uniform vec3 ambient;        // light ambient colour
uniform vec3 diffuse;        // light diffuse colour
uniform vec3 specular;       // material specular x light specular
uniform float shininess;     // highlight exponent
uniform float causticFactor; // how much of the caustic image reaches the surface
uniform vec3 fogColor;
uniform float fogDensity;    // per world unit
uniform float untextured;    // 1: nothing to sample on unit 0, the vertex colour alone; 0: sample
uniform float dangerRim;     // 1: rim the silhouette in dangerColor; 0: no rim
uniform vec3 dangerColor;

uniform sampler2D objectTexture;  // unit 0: the fish skin or the sand
uniform sampler2D causticTexture; // unit 1: the caustic image of this frame

varying vec3 normal;
varying vec3 toLight;
varying vec3 toEye;
varying vec2 causticCoord;
varying vec3 eyeOffset;

vec3 SafeNormalize(vec3 v, vec3 fallback) {
  float length2 = dot(v, v);
  return length2 > 0.0 ? v * inversesqrt(length2) : fallback;
}

void main() {
  // A face seen from behind is lit from the side it shows, as two-sided fixed-function
  // lighting does: a one-sheet fin turned away from the light does not go dark.
  vec3 n = SafeNormalize(normal, vec3(0.0, 1.0, 0.0));
  if (!gl_FrontFacing) n = -n;
  vec3 l = SafeNormalize(toLight, n);
  vec3 v = SafeNormalize(toEye, n);
  vec3 h = SafeNormalize(l + v, n);

  float lambert = max(dot(n, l), 0.0);
  float highlight = lambert > 0.0 ? pow(max(dot(n, h), 0.0), shininess) : 0.0;

  // The vertex colour stands in for the material's ambient and diffuse colour, as colour
  // material does for fixed-function lighting. An untextured draw is not sampled: unit 0 then
  // holds no image and would read as black, where fixed-function drawing shows the colour.
  vec4 texel = untextured > 0.5 ? vec4(1.0) : texture2D(objectTexture, gl_TexCoord[0].st);
  vec4 base = texel * gl_Color;
  vec3 caustic = texture2D(causticTexture, causticCoord).rgb * causticFactor;

  // The highlight is added after texturing, as with a separate specular colour.
  vec3 lit = base.rgb * (ambient + diffuse * lambert + caustic) + specular * highlight;

  float fogAmount = fogDensity * length(eyeOffset);
  float visibility = clamp(exp(-fogAmount * fogAmount), 0.0, 1.0);
  // The rim is the share of the colour the cue takes: all of it on the silhouette, falling off
  // in a straight line to rimFacingShare where the surface faces the eye, as the renderer's
  // second pass gives it without the programs.
  const float rimFacingShare = 0.3;
  float rim = dangerRim * clamp(1.0 - (1.0 - rimFacingShare) * max(dot(n, v), 0.0), 0.0, 1.0);
  gl_FragColor = vec4(mix(mix(fogColor, lit, visibility), dangerColor, rim), base.a);
}
