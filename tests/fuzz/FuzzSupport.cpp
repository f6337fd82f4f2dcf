// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#include "FuzzSupport.h"

#include "assets/FrameInterpolation.h"
#include "assets/Model.h"
#include "assets/ModelInstance.h"
#include "config/XmlAccess.h"
#include "support/SharedGlContext.h"

#include <epoxy/gl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

namespace fuzz {
namespace fs = std::filesystem;
namespace {

// Where this process keeps its scratch files and its play folder.
const fs::path& ProcessFolder() {
  // Made on the first call and kept for the life of the process. The process id in the name keeps
  // fuzzers running side by side out of each other's files.
  static const fs::path folder = [] {
    fs::path path = fs::temp_directory_path() / ("guppex-fuzz-" + std::to_string(getpid()));
    fs::create_directories(path);
    return path;
  }();
  return folder;
}

// Boxes this large are left out of the geometric checks: blending them can overflow.
constexpr float kLargest = 1e15f;

// Infinity and NaN are not tame, nor is a value of exactly 1e15 in size.
bool Tame(float value) { return std::isfinite(value) && std::fabs(value) < kLargest; }

// One untamed side is enough to leave the whole box out of the geometric checks.
bool Tame(const BoundingBox& box) {
  return Tame(box.minX) && Tame(box.minY) && Tame(box.minZ) && Tame(box.maxX) &&
         Tame(box.maxY) && Tame(box.maxZ);
}

// The box around two boxes, each side taken in either order (a file may store a negative
// extent), grown by a rounding margin.
struct Bounds {
  // Indexed by axis in the order x, y, z, the order in which a vertex stores its position.
  float low[3], high[3];
};

// Sides 2 and -1 in one box and 0 and 3 in the other give low -1 and high 3; the margin is 1e-4 *
// (1 + 3 + 1) = 0.0005, so the bounds run from -1.0005 to 3.0005. The 1 in the sum keeps a margin
// even where both boxes are flat at zero.
Bounds Around(const BoundingBox& a, const BoundingBox& b) {
  const float as[2][3] = {{a.minX, a.minY, a.minZ}, {a.maxX, a.maxY, a.maxZ}};
  const float bs[2][3] = {{b.minX, b.minY, b.minZ}, {b.maxX, b.maxY, b.maxZ}};
  Bounds bounds;
  for (int axis = 0; axis < 3; ++axis) {
    const float values[4] = {as[0][axis], as[1][axis], bs[0][axis], bs[1][axis]};
    const float low = *std::min_element(values, values + 4);
    const float high = *std::max_element(values, values + 4);
    const float margin = 1e-4f * (std::fabs(low) + std::fabs(high) + 1.0f);
    bounds.low[axis] = low - margin;
    bounds.high[axis] = high + margin;
  }
  return bounds;
}

// The comparison is negated as a whole so that a NaN coordinate counts as outside; testing for
// "below low or above high" would let it through.
bool Inside(const Bounds& bounds, const float* point) {
  for (int axis = 0; axis < 3; ++axis)
    if (!(point[axis] >= bounds.low[axis] && point[axis] <= bounds.high[axis])) return false;
  return true;
}

// Blends the two frames into drawn, which must already have room for every drawn vertex, the extra
// ones included. Each vertex starts with its normal (floats 0 to 2), followed by its position (3
// to 5). The indices in extraVertexSources are used unchecked here, so CheckAcceptedModel tests
// them first.
void CheckBlend(const Model& model, int from, int to, float weight, std::vector<float>& drawn) {
  InterpolateFrames(model, from, to, weight, drawn.data());
  const BoundingBox& a = model.frames[from].box;
  const BoundingBox& b = model.frames[to].box;
  if (Tame(a) && Tame(b)) {
    const Bounds bounds = Around(a, b);
    for (int vertex = 0; vertex < model.vertexCount; ++vertex) {
      const float* v = drawn.data() + vertex * FloatsPerVertex;
      REQUIRE(Inside(bounds, v + 3), "blended vertex " + std::to_string(vertex) +
                                         " of frames " + std::to_string(from) + " and " +
                                         std::to_string(to) + " lies outside their boxes");
      // A length of 1.0005 passes and 0.99 does not. A normal of almost no length has no direction
      // to keep, as when two opposite normals cancel out. Lengths that are not finite pass too,
      // since only the boxes were tested for tame values, not the normals.
      const float length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
      REQUIRE(length < 1e-18f || std::fabs(length - 1.0f) < 1e-3f || !std::isfinite(length),
              "blended normal of vertex " + std::to_string(vertex) + " has length " +
                  std::to_string(length));
    }
  }
  // The extra vertices follow the model's own in the buffer and are checked whatever the boxes
  // hold. Comparing bytes rather than floats lets a copied NaN equal its source.
  for (int extra = 0; extra < model.extraVertexCount; ++extra) {
    const float* copy = drawn.data() + (model.vertexCount + extra) * FloatsPerVertex;
    const float* source = drawn.data() + model.extraVertexSources[extra] * FloatsPerVertex;
    REQUIRE(std::memcmp(copy, source, FloatsPerVertex * sizeof(float)) == 0,
            "extra vertex " + std::to_string(extra) + " differs from its source");
  }
}

}  // namespace

// Does not return: abort raises a signal, which a fuzzing engine records as a crash along with the
// input that led to it.
void Fail(const std::string& message) {
  std::fprintf(stderr, "fuzz check failed: %s\n", message.c_str());
  std::abort();
}

// An XmlError must carry a negative code and name the file; any other exception only has to have
// some text.
void CheckReadError(const std::exception& error, const std::string& file) {
  if (const auto* xml = dynamic_cast<const XmlError*>(&error)) {
    REQUIRE(xml->code() < 0, "an error code that is not a failure");
    REQUIRE(std::string(xml->what()).find(file) != std::string::npos,
            std::string("an error that does not name the file: ") + xml->what());
  } else {
    REQUIRE(*error.what() != '\0', "an error without a text");
  }
}

// A file of the same name from an earlier input is overwritten, so a caller that needs two files
// at once must give them different names. The stream is closed by the time the caller has the
// path.
std::string WriteScratchFile(const uint8_t* data, size_t size, const std::string& name) {
  const fs::path path = ProcessFolder() / name;
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  REQUIRE(static_cast<bool>(file), "cannot write " + path.string());
  return path.string();
}

void EnsureGl() {
  REQUIRE(testsupport::EnsureGlContext(),
          "no OpenGL context: run on an X display (DISPLAY) with LIBGL_ALWAYS_SOFTWARE=1");
}

// OpenGL may hold several error flags and hands out one per call, so the rest are drained here;
// otherwise they would be blamed on a later input. Needs a current context.
unsigned TakeGlError() {
  const GLenum first = glGetError();
  while (glGetError() != GL_NO_ERROR) {
  }
  return first;
}

// Models is a real folder of links, not one link, so an entry in it can be replaced without
// changing the generated data. Remove the link before writing a file of that name: opening it for
// writing would write to its target. The links keep the path as GUPPEX_DATA_DIR spells it, which
// therefore has to be absolute.
std::string EnterPlayFolder() {
  const fs::path data = GUPPEX_DATA_DIR;
  REQUIRE(fs::exists(data / "Models"), "no generated data folder at " + data.string());
  const fs::path play = ProcessFolder() / "play";
  fs::remove_all(play);
  fs::create_directories(play / "Models");
  for (const fs::directory_entry& entry : fs::directory_iterator(data)) {
    if (entry.path().filename() != "Models")
      fs::create_symlink(entry.path(), play / entry.path().filename());
  }
  for (const fs::directory_entry& entry : fs::directory_iterator(data / "Models"))
    fs::create_symlink(entry.path(), play / "Models" / entry.path().filename());
  // From here on relative paths, in the whole process, start at the play folder.
  fs::current_path(play);
  return play.string();
}

// The order matters: counts and arrays are checked first, then the indices into them, and only
// then is the model blended and animated, which reads through all of these.
void CheckAcceptedModel(Model& model) {
  REQUIRE(model.triangleCount > 0, "an accepted model has no triangles");
  REQUIRE(model.frameCount > 0, "an accepted model has no frames");
  REQUIRE(model.vertexCount >= 0 && model.extraVertexCount >= 0, "negative vertex counts");
  const int drawn = model.DrawnVertexCount();
  REQUIRE(drawn <= Model::MaxDrawnVertices, std::to_string(drawn) + " drawn vertices");
  REQUIRE(model.indices && model.texCoords && model.frames, "an accepted model lacks arrays");
  for (int i = 0; i < model.triangleCount * 3; ++i)
    REQUIRE(model.indices[i] < drawn, "index " + std::to_string(i) + " is " +
                                          std::to_string(model.indices[i]) + " of " +
                                          std::to_string(drawn) + " drawn vertices");
  // An extra vertex may copy only one of the model's own vertices, not another extra one.
  for (int extra = 0; extra < model.extraVertexCount; ++extra)
    REQUIRE(model.extraVertexSources[extra] < model.vertexCount,
            "extra vertex " + std::to_string(extra) + " copies vertex " +
                std::to_string(model.extraVertexSources[extra]));
  for (int frame = 0; frame < model.frameCount; ++frame)
    REQUIRE(reinterpret_cast<uintptr_t>(model.frames[frame].vertices.get()) % 16 == 0,
            "frame " + std::to_string(frame) + " is not on a 16-byte boundary");

  // Half a frame per millisecond: two updates per frame pair, at weights 0 and 0.5.
  ModelInstance instance(&model, 500.0f, 0, Transform(), 0.0f, 1.0f);
  std::vector<float> vertices(static_cast<size_t>(drawn) * FloatsPerVertex);
  // Blending the first frame with itself covers models that are not animated as well, which stop
  // at the next line.
  CheckBlend(model, 0, 0, 0.0f, vertices);
  if (!instance.IsAnimated()) return;
  // This goes once round the animation: with 3 frames, six updates from position 0 pass 0.5, 1,
  // 1.5, 2 and 2.5 and wrap to 0.
  for (int step = 0; step < 2 * model.frameCount; ++step) {
    instance.Update(1);
    // The upper end is excluded because the whole part of the position is used as a frame index
    // below. NaN fails too.
    REQUIRE(instance.frame >= 0.0f && instance.frame < static_cast<float>(model.frameCount),
            "animation position " + std::to_string(instance.frame));
    const int from = static_cast<int>(instance.frame);
    // The last frame blends into the first: at position 2.5 of 3 frames, from is 2, to is 0 and
    // the weight is 0.5.
    const int to = from + 1 == model.frameCount ? 0 : from + 1;
    const BoundingBox& a = model.frames[from].box;
    const BoundingBox& b = model.frames[to].box;
    // The instance blends its own box, so both of its corners are held to the same bounds as the
    // vertices.
    if (Tame(a) && Tame(b)) {
      const Bounds bounds = Around(a, b);
      const float low[3] = {instance.box.minX, instance.box.minY, instance.box.minZ};
      const float high[3] = {instance.box.maxX, instance.box.maxY, instance.box.maxZ};
      REQUIRE(Inside(bounds, low) && Inside(bounds, high),
              "the instance's box leaves frames " + std::to_string(from) + " and " +
                  std::to_string(to));
    }
    CheckBlend(model, from, to, instance.frame - static_cast<float>(from), vertices);
  }
}

}  // namespace fuzz
