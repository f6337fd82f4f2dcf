// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#include "platform/GLExtensions.h"
#include "render/ShaderPair.h"
#include "support/GlContext.h"
#include "support/MessageBoxRecorder.h"
#include "support/TempDir.h"

#include <array>
#include <fstream>
#include <optional>
#include <sstream>

namespace {

// Binary mode keeps the bytes as they are on disk. A file that can't be opened gives an empty
// string and no failure here; Replaced() then reports the text it can't find.
std::string ShippedSource(const std::string& name) {
  std::ifstream file(std::string(GUPPEX_SOURCE_DIR) + "/shaders/" + name, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// Changes the first occurrence only. Text that isn't found records a failure and comes back
// unchanged, so a shader edit that no longer matches its source is noticed. EXPECT is used because
// the fatal ASSERT macros need a function returning void.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  const size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// A 1 x 1 RGBA texture, deleted with the object.
class Texel {
 public:
  // Works on whichever texture unit is active and leaves that unit with no 2D texture bound, so a
  // Texel must be made before the units are set up for drawing. With one texel and nearest
  // filtering, every texture coordinate reads the same colour.
  explicit Texel(std::array<uint8_t, 4> colour) {
    glGenTextures(1, &name_);
    glBindTexture(GL_TEXTURE_2D, name_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, colour.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glBindTexture(GL_TEXTURE_2D, 0);
  }
  ~Texel() { glDeleteTextures(1, &name_); }
  // A copy would delete the same texture name a second time, when GL may already have given it to
  // another texture.
  Texel(const Texel&) = delete;
  Texel& operator=(const Texel&) = delete;
  GLuint name() const { return name_; }

 private:
  GLuint name_ = 0;
};

// The working directory is a fresh folder with a Shaders folder holding what the test writes.
class ShaderPairTest : public testsupport::GlTest {
 protected:
  // Runs even when an ASSERT has ended the test early, so neither a program left current nor an
  // edited extension string is carried into the next test.
  void TearDown() override {
    glUseProgram(0);
    ResetExtensionString();
    GlTest::TearDown();
  }

  // A nullopt leaves that file unwritten, which is how a missing source is staged.
  void WriteSources(const std::optional<std::string>& vertex,
                    const std::optional<std::string>& fragment) {
    if (vertex) dir.Write(kVertexShaderPath, *vertex);
    if (fragment) dir.Write(kFragmentShaderPath, *fragment);
  }

  void WriteShippedSources() {
    WriteSources(ShippedSource("PerPixelLighting_v.glsl"),
                 ShippedSource("PerPixelLighting_f.glsl"));
  }

  // The pair made from the sources the game ships; null (with boxes) if they fail.
  std::unique_ptr<ShaderPair> ShippedPair() {
    // Create() takes no arguments and reads the sources from the working directory, so they have
    // to be written first.
    WriteShippedSources();
    return ShaderPair::Create();
  }

  testsupport::TempDir dir{true};
  testsupport::MessageBoxRecorder boxes;
};

// GL gives location -1 to a uniform that the linked program doesn't use. A name misspelt on either
// side, or a uniform the GLSL compiler dropped as unused, therefore fails here.
TEST_F(ShaderPairTest, ShippedProgramsCompileWithEveryParameterTheRendererSets) {
  const std::unique_ptr<ShaderPair> pair = ShippedPair();
  ASSERT_NE(pair, nullptr);
  EXPECT_TRUE(boxes.boxes().empty());
  ASSERT_NE(pair->vertexParams, nullptr);
  ASSERT_NE(pair->fragmentParams, nullptr);
  const VertexParams& v = *pair->vertexParams;
  const FragmentParams& f = *pair->fragmentParams;
  for (const GLint location : {v.causticShiftT, v.lightPosition, v.eyePosition,
                               v.modelViewProjection, f.ambient, f.diffuse, f.specular,
                               f.shininess, f.causticFactor, f.fogColor, f.fogDensity, f.untextured,
                               f.dangerRim, f.dangerColor})
    EXPECT_GE(location, 0);
}

struct FailureCase {
  const char* name;
  std::optional<std::string> vertex;  // nullopt: the file is missing
  std::optional<std::string> fragment;
  // Also tells the test which of the two shader paths the box text must begin with.
  const char* caption;
  const char* textPart;  // expected somewhere in the box
};

// Each broken source is the shipped one with a small edit, so the failure comes from that edit and
// not from an unrelated difference.
std::vector<FailureCase> FailureCases() {
  const std::string vertex = ShippedSource("PerPixelLighting_v.glsl");
  const std::string fragment = ShippedSource("PerPixelLighting_f.glsl");
  const std::string brokenVertex = Replaced(vertex, "gl_Position =", "gl_Position = = ");
  // The second case has two things wrong, and its single vertex box shows that creation stops at
  // the first. In the last case each stage is valid alone and only the pair conflicts, which is
  // reported as a pixel shader error; the added .xy keeps the fragment compiling, since texture2D
  // takes a vec2 for a 2D sampler.
  return {
      {"vertex syntax error", brokenVertex, fragment, "Vertex shader error", "error"},
      {"vertex syntax error stops before a missing fragment", brokenVertex, std::nullopt,
       "Vertex shader error", "error"},
      {"vertex without main", Replaced(vertex, "void main()", "void notMain()"), fragment,
       "Vertex shader error", "main"},
      {"missing vertex file", std::nullopt, fragment, "Vertex shader error", "could not be read"},
      {"missing fragment file", vertex, std::nullopt, "Pixel shader error", "could not be read"},
      {"fragment syntax error", vertex, Replaced(fragment, "gl_FragColor =", "gl_FragColor = ;"),
       "Pixel shader error", "error"},
      {"stages disagree on a varying", vertex,
       Replaced(Replaced(fragment, "varying vec2 causticCoord;", "varying vec3 causticCoord;"),
                "texture2D(causticTexture, causticCoord)",
                "texture2D(causticTexture, causticCoord.xy)"),
       "Pixel shader error", "causticCoord"},
  };
}

TEST_F(ShaderPairTest, FailingProgramShowsOneErrorBoxNamingTheFileAndYieldsNoPair) {
  for (const FailureCase& c : FailureCases()) {
    SCOPED_TRACE(c.name);
    // A folder for each case, so that a file written for one case can't stand in for the file
    // missing from another.
    testsupport::TempDir caseDir(true);
    testsupport::MessageBoxRecorder caseBoxes;
    if (c.vertex) caseDir.Write(kVertexShaderPath, *c.vertex);
    if (c.fragment) caseDir.Write(kFragmentShaderPath, *c.fragment);

    EXPECT_EQ(ShaderPair::Create(), nullptr);
    // Fatal, because the next line takes element 0.
    ASSERT_EQ(caseBoxes.boxes().size(), 1u);
    const testsupport::RecordedBox& box = caseBoxes.boxes()[0];
    EXPECT_EQ(box.caption, c.caption);
    EXPECT_EQ(box.icon, platform::BoxIcon::Error);
    const std::string path = box.caption == std::string("Vertex shader error")
                                 ? kVertexShaderPath
                                 : kFragmentShaderPath;
    // rfind with position 0 can match only at the very start, so this checks that the text begins
    // with the path.
    EXPECT_EQ(box.text.rfind(path, 0), 0u) << box.text;
    EXPECT_NE(box.text.find(c.textPart), std::string::npos) << box.text;
    // Starts at -1 so that a query that writes nothing isn't mistaken for "no program".
    GLint current = -1;
    glGetIntegerv(GL_CURRENT_PROGRAM, &current);
    EXPECT_EQ(current, 0);
  }
}

TEST_F(ShaderPairTest, DriverWithoutAFragmentStageYieldsNoPairAndNoBox) {
  WriteShippedSources();
  for (const char* stage : {"GL_ARB_fragment_shader", "GL_ARB_vertex_shader"}) {
    SCOPED_TRACE(stage);
    // Brings back the full list before each pass, so that the second pass lacks only its own stage
    // and not the first one's too.
    ResetExtensionString();
    // The spaces at both ends let the first and last names match as whole words, while a longer
    // name such as GL_ARB_fragment_shader_interlock isn't touched.
    std::string extensions = " " + GetExtensionString() + " ";
    const std::string word = std::string(" ") + stage + " ";
    // One space stays behind to keep the neighbours apart: " A X B " without X becomes " A B ".
    // Each replacement shortens the string, so the loop ends.
    for (size_t at = extensions.find(word); at != std::string::npos; at = extensions.find(word))
      extensions.replace(at, word.size(), " ");
    SetExtensionStringForTesting(extensions);
    EXPECT_EQ(ShaderPair::Create(), nullptr);
    EXPECT_TRUE(boxes.boxes().empty());
  }
}

TEST_F(ShaderPairTest, ValuesReachTheProgramWhetherBoundOrNotAndTheCurrentProgramStays) {
  const std::unique_ptr<ShaderPair> pair = ShippedPair();
  ASSERT_NE(pair, nullptr);
  const VertexParams& v = *pair->vertexParams;
  const FragmentParams& f = *pair->fragmentParams;

  const float light[4] = {0.25f, -0.5f, 0.75f, 0.0f};
  const float fog[3] = {0.0f, 0.375f, 0.5f};
  // These three are set with the pair unbound, fogDensity further down with it bound. glUniform
  // calls write to the current program, so the unbound path has to make the pair's program current
  // for a moment and then put back the earlier one.
  pair->SetParameter1f(v.causticShiftT, -12.5f);
  pair->SetParameter4fv(v.lightPosition, light);
  pair->SetParameter3fv(f.fogColor, fog);
  GLint current = -1;
  glGetIntegerv(GL_CURRENT_PROGRAM, &current);
  EXPECT_EQ(current, 0) << "setting a value left the pair's program current";

  pair->Bind();
  glGetIntegerv(GL_CURRENT_PROGRAM, &current);
  EXPECT_EQ(static_cast<GLuint>(current), pair->program);
  pair->SetParameter1f(f.fogDensity, 0.004f);
  pair->SetParameter1f(-1, 3.0f);  // a name the program does not use is ignored
  pair->Unbind();
  glGetIntegerv(GL_CURRENT_PROGRAM, &current);
  EXPECT_EQ(current, 0);

  GLfloat value[4] = {};
  // Reads from the program object itself, so it works with nothing bound. Exact comparison is
  // right because the floats are stored without any arithmetic.
  glGetUniformfv(pair->program, v.causticShiftT, value);
  EXPECT_EQ(value[0], -12.5f);
  glGetUniformfv(pair->program, v.lightPosition, value);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(value[i], light[i]);
  glGetUniformfv(pair->program, f.fogColor, value);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(value[i], fog[i]);
  glGetUniformfv(pair->program, f.fogDensity, value);
  EXPECT_EQ(value[0], 0.004f);
}

TEST_F(ShaderPairTest, StateMatrixIsTheProjectionTimesModelviewAtTheCall) {
  const std::unique_ptr<ShaderPair> pair = ShippedPair();
  ASSERT_NE(pair, nullptr);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glFrustum(-1.0, 1.0, -0.75, 0.75, 1.0, 600.0);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glTranslatef(3.0f, -2.0f, -40.0f);
  glRotatef(30.0f, 0.0f, 1.0f, 0.0f);
  glScalef(2.0f, 2.0f, 2.0f);
  // Has to come before the stacks are changed below, since it takes the matrices as they are at
  // this moment.
  pair->SetStateMatrixParameter(pair->vertexParams->modelViewProjection);

  GLfloat modelView[16];
  glGetFloatv(GL_MODELVIEW_MATRIX, modelView);
  glMatrixMode(GL_PROJECTION);
  // glMultMatrixf multiplies on the right, giving projection times modelview. The order shows in
  // the numbers: element 15 is 40 here, from the translation by -40, but would be 0 with the
  // factors swapped.
  glMultMatrixf(modelView);
  GLfloat expected[16];
  glGetFloatv(GL_PROJECTION_MATRIX, expected);
  // Both stacks go back to identity, with modelview as the current mode, because other drawing
  // code relies on the same matrix state.
  glLoadIdentity();
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();

  GLfloat actual[16];
  glGetUniformfv(pair->program, pair->vertexParams->modelViewProjection, actual);
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(actual[i], expected[i], 1e-4f) << "element " << i;
}

TEST_F(ShaderPairTest, DestroyingABoundPairReturnsToFixedFunction) {
  std::unique_ptr<ShaderPair> pair = ShippedPair();
  ASSERT_NE(pair, nullptr);
  pair->Bind();
  // GL only marks a program for deletion while it is current, so deleting it isn't enough: the
  // destructor must also make program 0 current.
  pair.reset();
  GLint current = -1;
  glGetIntegerv(GL_CURRENT_PROGRAM, &current);
  EXPECT_EQ(current, 0);
}

// One lit square facing +z, drawn through the shipped programs, read at its centre.
struct LightingCase {
  const char* name;
  std::array<float, 3> ambient, diffuse, specular;
  std::array<float, 4> light;  // object coordinates; w 0 = direction
  std::array<uint8_t, 4> skin;
  std::array<uint8_t, 4> caustic;
  float causticFactor;
  float fogDensity;
  testsupport::Rgba expected;
  float eyeSpaceScale = 1.0f;  // world units per object unit in the modelview, which the fog uses
};

// Expected values are the sums times 255: 0.2 ambient plus 0.5 caustics is 0.7, or 179. Caustics
// add to the light before the skin tints it, so blue caustics vanish on a skin without blue. The
// highlight shows on a black skin, so it is added after the tint.
const LightingCase kLightingCases[] = {
    {"ambient alone", {0.2f, 0.2f, 0.2f}, {0, 0, 0}, {0, 0, 0}, {0, 0, 1, 0}, {255, 255, 255, 255},
     {0, 0, 0, 255}, 0.5f, 0.0f, {51, 51, 51, 255}},
    {"diffuse facing the light", {0, 0, 0}, {0.5f, 0.5f, 0.5f}, {0, 0, 0}, {0, 0, 1, 0},
     {255, 255, 255, 255}, {0, 0, 0, 255}, 0.5f, 0.0f, {128, 128, 128, 255}},
    {"diffuse with the light along the surface", {0, 0, 0}, {0.5f, 0.5f, 0.5f}, {0, 0, 0},
     {1, 0, 0, 0}, {255, 255, 255, 255}, {0, 0, 0, 255}, 0.5f, 0.0f, {0, 0, 0, 255}},
    {"point light in front", {0, 0, 0}, {0.5f, 0.5f, 0.5f}, {0, 0, 0}, {0, 0, 5, 1},
     {255, 255, 255, 255}, {0, 0, 0, 255}, 0.5f, 0.0f, {128, 128, 128, 255}},
    {"highlight towards the eye", {0, 0, 0}, {0, 0, 0}, {0.375f, 0.465f, 0.5f}, {0, 0, 1, 0},
     {0, 0, 0, 255}, {0, 0, 0, 255}, 0.5f, 0.0f, {96, 119, 128, 255}},
    {"caustics on fish", {0.2f, 0.2f, 0.2f}, {0, 0, 0}, {0, 0, 0}, {0, 0, 1, 0},
     {255, 255, 255, 255}, {255, 255, 255, 255}, 0.5f, 0.0f, {179, 179, 179, 255}},
    {"fainter caustics on the floor", {0.2f, 0.2f, 0.2f}, {0, 0, 0}, {0, 0, 0}, {0, 0, 1, 0},
     {255, 255, 255, 255}, {255, 255, 255, 255}, 0.15f, 0.0f, {89, 89, 89, 255}},
    {"skin on unit 0 tints, caustics on unit 1 add", {1, 1, 1}, {0, 0, 0}, {0, 0, 0},
     {0, 0, 1, 0}, {255, 128, 0, 255}, {0, 0, 255, 255}, 0.5f, 0.0f, {255, 128, 0, 255}},
    {"dense fog hides everything", {1, 1, 1}, {0, 0, 0}, {0, 0, 0}, {0, 0, 1, 0},
     {255, 255, 255, 255}, {0, 0, 0, 255}, 0.5f, 40.0f, {0, 96, 128, 255}},
    // 88 units from the eye in the middle, its corners 1400 away deep in the fog.
    {"a big square is fogged by each pixel's own distance", {1, 1, 1}, {0, 0, 0}, {0, 0, 0},
     {0, 0, 1, 0}, {255, 255, 255, 255}, {0, 0, 0, 255}, 0.5f, 0.004f, {225, 237, 240, 255},
     1000.0f},
};

TEST_F(ShaderPairTest, ShippedProgramsLightTextureAddCausticsAndFog) {
  const std::unique_ptr<ShaderPair> pair = ShippedPair();
  ASSERT_NE(pair, nullptr);
  const VertexParams& v = *pair->vertexParams;
  const FragmentParams& f = *pair->fragmentParams;
  testsupport::OffscreenTarget target(16, 16);
  const float eye[3] = {0.0f, 0.0f, 10.0f};
  const float fogColor[3] = {0.0f, 0.375f, 0.5f};

  // One pair serves all cases and uniforms keep their values between draws, so whatever varies is
  // set again each time. The uniforms not set here stay at the zero GL gives them on linking.
  for (const LightingCase& c : kLightingCases) {
    SCOPED_TRACE(c.name);
    const Texel skin(c.skin);
    const Texel caustic(c.caustic);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, caustic.name());
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, skin.name());

    pair->SetParameter3fv(f.ambient, c.ambient.data());
    pair->SetParameter3fv(f.diffuse, c.diffuse.data());
    pair->SetParameter3fv(f.specular, c.specular.data());
    pair->SetParameter1f(f.shininess, 48.0f);
    pair->SetParameter1f(f.causticFactor, c.causticFactor);
    pair->SetParameter3fv(f.fogColor, fogColor);
    pair->SetParameter1f(f.fogDensity, c.fogDensity);
    pair->SetParameter1f(v.causticShiftT, 0.0f);
    pair->Bind();
    pair->SetParameter4fv(v.lightPosition, c.light.data());
    pair->SetParameter3fv(v.eyePosition, eye);
    // Must precede the glScalef below. The scale then changes only the eye-space distance used for
    // fog, while the square still exactly fills the target.
    pair->SetStateMatrixParameter(v.modelViewProjection);  // identity: object = clip space
    glPushMatrix();
    glScalef(c.eyeSpaceScale, c.eyeSpaceScale, c.eyeSpaceScale);

    // Magenta is no case's expected colour, so a square that fails to draw can't pass.
    glClearColor(1.0f, 0.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glColor3f(1.0f, 1.0f, 1.0f);
    glNormal3f(0.0f, 0.0f, 1.0f);
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0);
    glVertex3f(-1.0f, -1.0f, 0.0f);
    glTexCoord2f(1, 0);
    glVertex3f(1.0f, -1.0f, 0.0f);
    glTexCoord2f(1, 1);
    glVertex3f(1.0f, 1.0f, 0.0f);
    glTexCoord2f(0, 1);
    glVertex3f(-1.0f, 1.0f, 0.0f);
    glEnd();
    // Restores the identity that the next case's matrix parameter is taken from.
    glPopMatrix();
    pair->Unbind();

    // Pixel 8's centre lies at 8.5 / 16 * 2 - 1 = 0.0625. At scale 1000 that is 62.5 units on both
    // axes, so 88.4 from the eye; exp(-(0.004 * 88.4)^2) is about 0.88, which leaves red at 225.
    // Fog worked out at the corners would give nearly pure fog colour instead. The tolerance of 3
    // absorbs rounding.
    EXPECT_TRUE(testsupport::PixelNear(target.ReadPixel(8, 8), c.expected, 3));
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, 0);
  }
}

}  // namespace
