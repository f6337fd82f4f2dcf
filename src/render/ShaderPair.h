// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#pragma once
// The per-pixel lighting programs: a vertex and a fragment shader compiled from
// "Shaders/PerPixelLighting_v.glsl" and "Shaders/PerPixelLighting_f.glsl" (relative to the
// working directory) and linked into one program, with the locations of the values the
// renderer sets. Texture unit 0 is the drawn object's own texture, unit 1 the caustic image.

#include <epoxy/gl.h>

#include <memory>
#include <string>

// Uniform locations of the vertex stage; -1 for a name the program does not use, which every
// setter below ignores.
struct VertexParams {
  GLint causticShiftT = -1;        // float: drift of the caustic pattern
  GLint lightPosition = -1;        // vec4: light in the object's own coordinates, w 0 = direction
  GLint eyePosition = -1;          // vec3: eye in the object's own coordinates
  GLint modelViewProjection = -1;  // mat4: projection x modelview at the time it is set
};

// Uniform locations of the fragment stage.
struct FragmentParams {
  GLint ambient = -1;        // vec3
  GLint diffuse = -1;        // vec3
  GLint specular = -1;       // vec3: material specular x light specular
  GLint shininess = -1;      // float
  GLint causticFactor = -1;  // float: share of the caustic light
  GLint fogColor = -1;       // vec3
  GLint fogDensity = -1;     // float: exponential-squared fog
  GLint untextured = -1;     // float: 1 draws in the vertex colour alone, 0 samples unit 0
  GLint dangerRim = -1;      // float: 1 rims the draw's silhouette in dangerColor, 0 not
  GLint dangerColor = -1;    // vec3
  // The floor's own program takes what is the same for every pixel of the flat floor worked
  // out once a frame instead of the light's colours:
  GLint lightColour = -1;     // vec3: ambient + diffuse x the floor's Lambert term
  GLint lightDirection = -1;  // vec3: towards the light, unit length, object coordinates
  GLint fogScale = -1;        // float: log2 of the fog's visibility per squared object unit
};

extern const char* const kVertexShaderPath;    // "Shaders/PerPixelLighting_v.glsl"
extern const char* const kFragmentShaderPath;  // "Shaders/PerPixelLighting_f.glsl"
// The floor's own, cheaper pair: the same picture for a flat floor under a light direction.
extern const char* const kFloorVertexShaderPath;    // "Shaders/FloorLighting_v.glsl"
extern const char* const kFloorFragmentShaderPath;  // "Shaders/FloorLighting_f.glsl"

class ShaderPair {
 public:
  // Compiles and links the two programs; null when the pair is unusable. A vertex stage that
  // fails shows one "Vertex shader error" box with its log (or why its file could not be read)
  // and the fragment stage is not tried; a failing fragment stage or link shows one "Pixel
  // shader error" box. A driver without GLSL yields null and no box.
  static std::unique_ptr<ShaderPair> Create();

  // What a pair that fails does: show the boxes above, or, for a pair another one can stand
  // in for, write the same file and log to standard error as one "guppex: " line.
  enum class OnFailure { Box, StandardError };
  // The same for the programs in the two files given.
  static std::unique_ptr<ShaderPair> Create(const char* vertexPath, const char* fragmentPath,
                                            OnFailure onFailure);

  ~ShaderPair();
  ShaderPair(const ShaderPair&) = delete;
  ShaderPair& operator=(const ShaderPair&) = delete;

  // Makes the programs current for drawing.
  void Bind();
  // Returns drawing to the fixed-function pipeline.
  void Unbind();

  // Set a value of this pair's programs, bound or not; the programs current before stay current.
  void SetParameter1f(GLint location, float value);
  void SetParameter3fv(GLint location, const float* values);
  void SetParameter4fv(GLint location, const float* values);
  // Sets a mat4 to OpenGL's current projection x modelview matrix, as it is at the call.
  void SetStateMatrixParameter(GLint location);

  GLuint program = 0;  // the linked program object; owns nothing else
  GLuint vertexShader = 0;
  GLuint fragmentShader = 0;
  std::unique_ptr<VertexParams> vertexParams;
  std::unique_ptr<FragmentParams> fragmentParams;

 private:
  ShaderPair() = default;
  bool Build(const char* vertexPath, const char* fragmentPath, OnFailure onFailure);
  template <typename SetUniform>
  void SetOnProgram(SetUniform set);
};
