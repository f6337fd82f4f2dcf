// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#include "render/ShaderPair.h"

#include "platform/FileSystem.h"
#include "platform/MessageBox.h"
#include "platform/GLExtensions.h"
#include "render/MatrixProduct.h"

#include <cstdio>
#include <optional>
#include <vector>

const char* const kVertexShaderPath = "Shaders/PerPixelLighting_v.glsl";
const char* const kFragmentShaderPath = "Shaders/PerPixelLighting_f.glsl";
const char* const kFloorVertexShaderPath = "Shaders/FloorLighting_v.glsl";
const char* const kFloorFragmentShaderPath = "Shaders/FloorLighting_f.glsl";

namespace {

constexpr const char* kVertexCaption = "Vertex shader error";
constexpr const char* kFragmentCaption = "Pixel shader error";

// The programs read the drawn object's texture from unit 0 and the caustic image from unit 1.
constexpr const char* kObjectTextureName = "objectTexture";
constexpr const char* kCausticTextureName = "causticTexture";

// A driver offers the stage when it has the GLSL entry points and names the stage's extension.
bool HasShaderStage(const char* extension) {
  return epoxy_gl_version() >= 20 && HasExtension(extension);
}

// The program's text; nullopt, with the file and the reason on standard error, when it cannot
// be read (the box only says that it could not).
std::optional<std::string> ReadSource(const char* path) {
  platform::WholeFile file = platform::ReadWholeFile(path, platform::kShaderFileLimit);
  if (file.result != platform::FileRead::Done) {
    std::fprintf(stderr, "guppex: %s: %s\n", path, file.reason.c_str());
    return std::nullopt;
  }
  return std::move(file.bytes);
}

// The info log of a shader or program object, read through the matching pair of queries.
std::string InfoLog(GLuint object, PFNGLGETSHADERIVPROC getParameter,
                    PFNGLGETSHADERINFOLOGPROC getLog) {
  GLint length = 0;
  getParameter(object, GL_INFO_LOG_LENGTH, &length);
  if (length <= 0) return "";
  std::vector<GLchar> log(static_cast<size_t>(length));
  getLog(object, length, nullptr, log.data());
  return log.data();
}

// The box names the file first, so a modder sees which program the log lines belong to. A
// pair that only stands in for another says it on standard error instead: the game goes on
// with the same picture, so there is nothing to stop the player for.
void Report(ShaderPair::OnFailure onFailure, const char* caption, const char* path,
            const std::string& what) {
  if (onFailure == ShaderPair::OnFailure::Box) {
    platform::ShowMessageBox(caption, std::string(path) + ":\n" + what,
                             platform::BoxIcon::Error);
    return;
  }
  std::fprintf(stderr, "guppex: %s: %s\n", path, what.c_str());
}

// Compiles the file at path into shader; false after the report when it cannot be read or
// fails.
bool CompileFile(ShaderPair::OnFailure onFailure, GLuint shader, const char* path,
                 const char* caption) {
  const std::optional<std::string> source = ReadSource(path);
  if (!source) {
    Report(onFailure, caption, path, "The file could not be read.");
    return false;
  }
  const GLchar* text = source->c_str();
  const auto length = static_cast<GLint>(source->size());
  glShaderSource(shader, 1, &text, &length);
  glCompileShader(shader);
  GLint compiled = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
  if (compiled == GL_TRUE) return true;
  const std::string log = InfoLog(shader, glGetShaderiv, glGetShaderInfoLog);
  Report(onFailure, caption, path, log.empty() ? "The program did not compile." : log);
  return false;
}

// Links program with the shaders attached so far; false after the report when it fails.
bool Link(ShaderPair::OnFailure onFailure, GLuint program, const char* path,
          const char* caption) {
  glLinkProgram(program);
  GLint linked = GL_FALSE;
  glGetProgramiv(program, GL_LINK_STATUS, &linked);
  if (linked == GL_TRUE) return true;
  const std::string log = InfoLog(program, glGetProgramiv, glGetProgramInfoLog);
  Report(onFailure, caption, path, log.empty() ? "The program did not link." : log);
  return false;
}

}  // namespace

std::unique_ptr<ShaderPair> ShaderPair::Create() {
  return Create(kVertexShaderPath, kFragmentShaderPath, OnFailure::Box);
}

std::unique_ptr<ShaderPair> ShaderPair::Create(const char* vertexPath, const char* fragmentPath,
                                               OnFailure onFailure) {
  std::unique_ptr<ShaderPair> pair(new ShaderPair());
  if (!pair->Build(vertexPath, fragmentPath, onFailure)) return nullptr;
  return pair;
}

// The vertex shader is linked on its own first, so that its link errors (no main, say) are
// reported as the vertex program's; the fragment shader then joins it and the program is linked
// again.
bool ShaderPair::Build(const char* vertexPath, const char* fragmentPath, OnFailure onFailure) {
  if (!HasShaderStage("GL_ARB_vertex_shader") || !HasShaderStage("GL_ARB_fragment_shader"))
    return false;
  program = glCreateProgram();
  if (program == 0) return false;

  vertexShader = glCreateShader(GL_VERTEX_SHADER);
  if (!CompileFile(onFailure, vertexShader, vertexPath, kVertexCaption)) return false;
  glAttachShader(program, vertexShader);
  if (!Link(onFailure, program, vertexPath, kVertexCaption)) return false;

  fragmentShader = glCreateShader(GL_FRAGMENT_SHADER);
  if (!CompileFile(onFailure, fragmentShader, fragmentPath, kFragmentCaption)) return false;
  glAttachShader(program, fragmentShader);
  if (!Link(onFailure, program, fragmentPath, kFragmentCaption)) return false;

  vertexParams = std::make_unique<VertexParams>(VertexParams{
      glGetUniformLocation(program, "causticShiftT"),
      glGetUniformLocation(program, "lightPosition"),
      glGetUniformLocation(program, "eyePosition"),
      glGetUniformLocation(program, "modelViewProjection"),
  });
  fragmentParams = std::make_unique<FragmentParams>(FragmentParams{
      glGetUniformLocation(program, "ambient"),
      glGetUniformLocation(program, "diffuse"),
      glGetUniformLocation(program, "specular"),
      glGetUniformLocation(program, "shininess"),
      glGetUniformLocation(program, "causticFactor"),
      glGetUniformLocation(program, "fogColor"),
      glGetUniformLocation(program, "fogDensity"),
      glGetUniformLocation(program, "untextured"),
      glGetUniformLocation(program, "dangerRim"),
      glGetUniformLocation(program, "dangerColor"),
      glGetUniformLocation(program, "lightColour"),
      glGetUniformLocation(program, "lightDirection"),
      glGetUniformLocation(program, "fogScale"),
  });
  const GLint objectTexture = glGetUniformLocation(program, kObjectTextureName);
  const GLint causticTexture = glGetUniformLocation(program, kCausticTextureName);
  SetOnProgram([&] {
    if (objectTexture >= 0) glUniform1i(objectTexture, 0);
    if (causticTexture >= 0) glUniform1i(causticTexture, 1);
  });
  return true;
}

ShaderPair::~ShaderPair() {
  if (program != 0) {
    GLint current = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &current);
    if (static_cast<GLuint>(current) == program) glUseProgram(0);
    glDeleteProgram(program);
  }
  if (vertexShader != 0) glDeleteShader(vertexShader);
  if (fragmentShader != 0) glDeleteShader(fragmentShader);
}

void ShaderPair::Bind() {
  if (program != 0) glUseProgram(program);
}

void ShaderPair::Unbind() {
  if (program != 0) glUseProgram(0);
}

template <typename SetUniform>
void ShaderPair::SetOnProgram(SetUniform set) {
  if (program == 0) return;
  // Uniforms go to the current program, so this one is made current for the moment.
  GLint current = 0;
  glGetIntegerv(GL_CURRENT_PROGRAM, &current);
  const bool switchNeeded = static_cast<GLuint>(current) != program;
  if (switchNeeded) glUseProgram(program);
  set();
  if (switchNeeded) glUseProgram(static_cast<GLuint>(current));
}

void ShaderPair::SetParameter1f(GLint location, float value) {
  if (location < 0) return;
  SetOnProgram([&] { glUniform1f(location, value); });
}

void ShaderPair::SetParameter3fv(GLint location, const float* values) {
  if (location < 0) return;
  SetOnProgram([&] { glUniform3fv(location, 1, values); });
}

void ShaderPair::SetParameter4fv(GLint location, const float* values) {
  if (location < 0) return;
  SetOnProgram([&] { glUniform4fv(location, 1, values); });
}

void ShaderPair::SetStateMatrixParameter(GLint location) {
  if (location < 0) return;
  GLfloat projection[16];
  GLfloat modelView[16];
  glGetFloatv(GL_PROJECTION_MATRIX, projection);
  glGetFloatv(GL_MODELVIEW_MATRIX, modelView);
  GLfloat product[16];
  MultiplyMatrices(projection, modelView, product);
  SetOnProgram([&] { glUniformMatrix4fv(location, 1, GL_FALSE, product); });
}
