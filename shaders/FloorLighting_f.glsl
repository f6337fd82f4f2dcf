// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#version 120
// The sea floor's lighting, fragment stage: the sand lit as the general lighting program lights
// it, for a surface whose normal is +y everywhere. The Lambert term is one number a frame, folded
// into lightColour; the highlight and the exponential-squared fog need only the way to the eye,
// whose squared length gives both the normalisation and the fog. The floor is never rimmed and
// always textured (without sand the general program draws it).

uniform vec3 lightColour;    // ambient + diffuse x the Lambert term of the frame
uniform vec3 lightDirection; // towards the light, unit length, object coordinates
uniform vec3 specular;       // material specular x light specular; black with the light below
uniform float shininess;     // highlight exponent
uniform float causticFactor; // how much of the caustic image reaches the floor
uniform vec3 fogColor;
uniform float fogScale;      // -(fog density x object scale)^2 x log2(e)

uniform sampler2D objectTexture;  // unit 0: the sand
uniform sampler2D causticTexture; // unit 1: the caustic image of this frame

varying vec3 toEye;
varying vec2 causticCoord;

void main() {
  float eyeDistance2 = dot(toEye, toEye);
  vec3 halfway = lightDirection + toEye * inversesqrt(eyeDistance2);
  // The halfway vector's share along the normal; a vanishing halfway vector faces it fully, as
  // the general program takes it.
  float halfway2 = dot(halfway, halfway);
  float facing = halfway2 > 0.0 ? halfway.y * inversesqrt(halfway2) : 1.0;
  float highlight = pow(max(facing, 0.0), shininess);

  vec4 base = texture2D(objectTexture, gl_TexCoord[0].st) * gl_Color;
  vec3 caustic = texture2D(causticTexture, causticCoord).rgb * causticFactor;
  vec3 lit = base.rgb * (lightColour + caustic) + specular * highlight;

  float visibility = exp2(fogScale * eyeDistance2);
  gl_FragColor = vec4(mix(fogColor, lit, visibility), base.a);
}
