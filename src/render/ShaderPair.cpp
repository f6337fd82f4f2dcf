#include "render/ShaderPair.h"

const char* const kVertexShaderPath = "Shaders/PerPixelLighting_v.glsl";
const char* const kFragmentShaderPath = "Shaders/PerPixelLighting_f.glsl";

std::unique_ptr<ShaderPair> ShaderPair::Create() { return nullptr; }

ShaderPair::~ShaderPair() = default;

void ShaderPair::Bind() {}
void ShaderPair::Unbind() {}
void ShaderPair::SetParameter1f(GLint, float) {}
void ShaderPair::SetParameter3fv(GLint, const float*) {}
void ShaderPair::SetParameter4fv(GLint, const float*) {}
void ShaderPair::SetStateMatrixParameter(GLint) {}
bool ShaderPair::Build() { return false; }
