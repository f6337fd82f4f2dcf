// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#include "ModelImport.h"

#include <assimp/Importer.hpp>
#include <assimp/config.h>
#include <assimp/postprocess.h>
#include <assimp/scene.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <new>
#include <unordered_map>

#include "MeshBounds.h"
#include "SceneBake.h"
#include "SwimCycle.h"

namespace modelimport {
namespace {

using writers::Float2;
using writers::Float3;

// Our kinds are 60 units long per unit of size.
constexpr float kUnitsPerSize = 60.0f;

// Triangles only: the library splits polygons, and points and lines are dropped. Vertices are
// not joined here: a file of vertex frames must give the same vertices in every frame, and the
// welding below joins them over all frames at once.
constexpr unsigned kPostProcess =
    aiProcess_Triangulate | aiProcess_SortByPType | aiProcess_ValidateDataStructure;

// Reads the scene with the given vertex frame asked for (formats of one frame ignore it).
using SceneReader = std::function<const aiScene*(Assimp::Importer&, int keyframe)>;

void Configure(Assimp::Importer& importer, int keyframe) {
  importer.SetPropertyInteger(AI_CONFIG_PP_SBP_REMOVE, aiPrimitiveType_POINT | aiPrimitiveType_LINE);
  importer.SetPropertyInteger(AI_CONFIG_IMPORT_GLOBAL_KEYFRAME, keyframe);
}

bool Refuse(std::string* why, const std::string& reason) {
  *why = reason;
  return false;
}

// The formats of vertex frames, told by their first four bytes: Quake's MD2, MD3 and MDC and
// its MDL, and the 3D GameStudio MDLs. The library reads one frame of them at a time.
bool HoldsVertexFrames(const std::string& start) {
  static const char* const kMagics[] = {"IDP2", "IDP3", "IDPC", "IDPO", "MDL2",
                                        "MDL3", "MDL4", "MDL5", "MDL7"};
  for (const char* magic : kMagics) {
    if (start.compare(0, 4, magic) == 0) return true;
  }
  return false;
}

bool SameFrame(const BakedFrame& a, const BakedFrame& b) {
  return a.positions == b.positions && a.normals == b.normals;
}

// Whether some vertex moves by more than a thousandth of the model's size in some frame: less
// does not show in the game's 16-bit frames.
bool FramesMove(const BakedModel& model) {
  const writers::MeshBounds bounds = writers::BoundsOf(model.frames[0].positions);
  float size = 0.0f;
  for (int axis = 0; axis < 3; ++axis) size = std::max(size, bounds.high[axis] - bounds.low[axis]);
  const float least = 0.001f * size;
  for (size_t f = 1; f < model.frames.size(); ++f) {
    const std::vector<Float3>& positions = model.frames[f].positions;
    for (size_t v = 0; v < positions.size(); ++v) {
      const Float3& a = positions[v];
      const Float3& b = model.frames[0].positions[v];
      if (std::fabs(a[0] - b[0]) > least || std::fabs(a[1] - b[1]) > least ||
          std::fabs(a[2] - b[2]) > least) {
        return true;
      }
    }
  }
  return false;
}

// The file's further vertex frames, read one by one until the library has no more (its error)
// or gives the first one again (a format of one frame).
void AppendVertexFrames(const SceneReader& read, BakedModel* model) {
  for (int keyframe = 1; static_cast<size_t>(keyframe) < kMaxFrames; ++keyframe) {
    Assimp::Importer importer;
    const aiScene* scene = read(importer, keyframe);
    if (scene == nullptr || (scene->mFlags & AI_SCENE_FLAGS_INCOMPLETE) != 0) return;
    if (!AppendRestFrame(*scene, model)) return;
    if (keyframe == 1 && SameFrame(model->frames[1], model->frames[0])) {
      model->frames.pop_back();
      return;
    }
  }
}

// The rotation that takes the file's up to +y and its forward to +z, as three rows.
std::array<Float3, 3> AxisRows(const AxisDirection& up, const AxisDirection& forward) {
  Float3 u{0, 0, 0}, f{0, 0, 0};
  u[up.axis] = up.sign;
  f[forward.axis] = forward.sign;
  const Float3 x{u[1] * f[2] - u[2] * f[1], u[2] * f[0] - u[0] * f[2], u[0] * f[1] - u[1] * f[0]};
  return {x, u, f};
}

Float3 Rotate(const std::array<Float3, 3>& rows, const Float3& p) {
  Float3 out;
  for (int r = 0; r < 3; ++r) out[r] = rows[r][0] * p[0] + rows[r][1] * p[1] + rows[r][2] * p[2];
  return out;
}

bool AllFinite(const BakedModel& model) {
  for (const BakedFrame& frame : model.frames) {
    for (const Float3& p : frame.positions) {
      if (!std::isfinite(p[0]) || !std::isfinite(p[1]) || !std::isfinite(p[2])) return false;
    }
  }
  return true;
}

// Turned to the game's axes and scaled to the first frame's length.
bool PlaceInModelSpace(const ImportOptions& options, BakedModel* model, std::string* why) {
  const auto rows = AxisRows(options.up, options.forward);
  for (BakedFrame& frame : model->frames) {
    for (Float3& p : frame.positions) p = Rotate(rows, p);
    for (Float3& n : frame.normals) n = Rotate(rows, n);
  }
  if (!AllFinite(*model)) return Refuse(why, "has a vertex position that is not a finite number");
  const writers::MeshBounds bounds = writers::BoundsOf(model->frames[0].positions);
  Float3 extent;
  for (int axis = 0; axis < 3; ++axis) extent[axis] = bounds.high[axis] - bounds.low[axis];
  const float largest = std::max({extent[0], extent[1], extent[2]});
  if (!(largest > 0.0f)) return Refuse(why, "has all of its vertices at one point");
  // A model flat across z (a sheet, a flat fish seen from above) is sized by its largest side.
  const float length = extent[2] > 0.001f * largest ? extent[2] : largest;
  const float scale = kUnitsPerSize * options.size / length;
  if (!std::isfinite(scale)) return Refuse(why, "is too small to scale to a fish's length");
  for (BakedFrame& frame : model->frames) {
    for (Float3& p : frame.positions) {
      for (float& coordinate : p) coordinate *= scale;
    }
  }
  if (!AllFinite(*model)) return Refuse(why, "is too large to scale to a fish's length");
  return true;
}

// Every frame moved so that the first frame's box is centred on the origin.
void CentreOnFirstFrame(BakedModel* model) {
  const writers::MeshBounds bounds = writers::BoundsOf(model->frames[0].positions);
  Float3 centre;
  for (int axis = 0; axis < 3; ++axis) centre[axis] = 0.5f * (bounds.low[axis] + bounds.high[axis]);
  for (BakedFrame& frame : model->frames) {
    for (Float3& p : frame.positions) {
      for (int axis = 0; axis < 3; ++axis) p[axis] -= centre[axis];
    }
  }
}

// Seen from the side: u from the head (0) to the tail (1), v from the back (0) to the belly.
void ProjectFromTheSide(BakedModel* model) {
  const writers::MeshBounds bounds = writers::BoundsOf(model->frames[0].positions);
  const float length = std::max(bounds.high[2] - bounds.low[2], 1e-6f);
  const float height = std::max(bounds.high[1] - bounds.low[1], 1e-6f);
  model->texCoords.clear();
  for (const Float3& p : model->frames[0].positions) {
    model->texCoords.push_back({(bounds.high[2] - p[2]) / length, (bounds.high[1] - p[1]) / height});
  }
}

// One index per distinct vertex over every frame: the file's corners that share a position
// (and normal, where the file gives normals) in all frames become one base vertex.
std::vector<uint32_t> Weld(const BakedModel& model, size_t* count) {
  const size_t vertices = model.frames[0].positions.size();
  std::unordered_map<std::string, uint32_t> seen;
  std::vector<uint32_t> index(vertices);
  std::string key;
  for (size_t v = 0; v < vertices; ++v) {
    key.clear();
    for (const BakedFrame& frame : model.frames) {
      key.append(reinterpret_cast<const char*>(frame.positions[v].data()), sizeof(Float3));
      if (!frame.normals.empty()) {
        key.append(reinterpret_cast<const char*>(frame.normals[v].data()), sizeof(Float3));
      }
    }
    index[v] = seen.emplace(key, static_cast<uint32_t>(seen.size())).first->second;
  }
  *count = seen.size();
  return index;
}

Float3 Normalised(Float3 n) {
  const float length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
  if (!(length > 0.0f) || !std::isfinite(length)) return {0.0f, 1.0f, 0.0f};
  return {n[0] / length, n[1] / length, n[2] / length};
}

// Each base vertex's normal: the area-weighted mean of the faces around it.
std::vector<Float3> ComputedNormals(const std::vector<Float3>& positions,
                                    const std::vector<writers::MeshTriangle>& triangles) {
  std::vector<Float3> sums(positions.size(), Float3{0, 0, 0});
  for (const writers::MeshTriangle& t : triangles) {
    const Float3& a = positions[t.position[0]];
    const Float3& b = positions[t.position[1]];
    const Float3& c = positions[t.position[2]];
    const Float3 e1{b[0] - a[0], b[1] - a[1], b[2] - a[2]};
    const Float3 e2{c[0] - a[0], c[1] - a[1], c[2] - a[2]};
    const Float3 face{e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2],
                      e1[0] * e2[1] - e1[1] * e2[0]};
    for (uint16_t corner : t.position) {
      for (int axis = 0; axis < 3; ++axis) sums[corner][axis] += face[axis];
    }
  }
  for (Float3& n : sums) n = Normalised(n);
  return sums;
}

// A triangle's texture coordinates moved by whole units so that the least u and v lie in
// [0, 1) (a tiling skin wraps the same way); a corner still outside is clamped and counted.
std::array<Float2, 3> WrappedTexCoords(std::array<Float2, 3> uv, size_t* clamped) {
  for (int axis = 0; axis < 2; ++axis) {
    const float least = std::min({uv[0][axis], uv[1][axis], uv[2][axis]});
    const float shift = std::isfinite(least) ? std::floor(least) : 0.0f;
    for (Float2& corner : uv) {
      float value = corner[axis] - shift;
      if (!(value >= 0.0f && value <= 1.0f)) {
        value = std::isfinite(value) ? std::clamp(value, 0.0f, 1.0f) : 0.0f;
        ++*clamped;
      }
      corner[axis] = value;
    }
  }
  return uv;
}

std::string CountRefusal(const char* what, size_t count) {
  return "has " + std::to_string(count) + " " + what + " once joined, more than the " +
         std::to_string(kMaxCount) + " a model of the game holds";
}

bool BuildMesh(const BakedModel& model, ImportResult* result, std::string* why) {
  size_t baseCount = 0;
  const std::vector<uint32_t> base = Weld(model, &baseCount);
  if (baseCount > kMaxCount) return Refuse(why, CountRefusal("vertices", baseCount));

  writers::MeshData& mesh = result->mesh;
  std::map<Float2, uint16_t> texCoordIndex;
  size_t clamped = 0;
  for (const auto& corners : model.triangles) {
    writers::MeshTriangle triangle;
    for (int c = 0; c < 3; ++c) triangle.position[c] = static_cast<uint16_t>(base[corners[c]]);
    if (triangle.position[0] == triangle.position[1] ||
        triangle.position[1] == triangle.position[2] ||
        triangle.position[0] == triangle.position[2]) {
      continue;  // no area in any frame
    }
    const auto uv = WrappedTexCoords(
        {model.texCoords[corners[0]], model.texCoords[corners[1]], model.texCoords[corners[2]]},
        &clamped);
    for (int c = 0; c < 3; ++c) {
      const auto found = texCoordIndex.emplace(uv[c], static_cast<uint16_t>(texCoordIndex.size()));
      if (texCoordIndex.size() > kMaxCount) {
        return Refuse(why, CountRefusal("texture coordinates", texCoordIndex.size()));
      }
      triangle.texCoord[c] = found.first->second;
    }
    mesh.triangles.push_back(triangle);
  }
  if (mesh.triangles.empty()) return Refuse(why, "has no triangle with an area");
  if (mesh.triangles.size() > kMaxCount) {
    return Refuse(why, CountRefusal("triangles", mesh.triangles.size()));
  }
  mesh.texCoords.resize(texCoordIndex.size());
  for (const auto& [uv, index] : texCoordIndex) mesh.texCoords[index] = uv;
  if (clamped > 0) {
    result->notes.push_back(std::to_string(clamped) +
                            " texture coordinates span more than the skin's width or height and "
                            "were clamped to its edge");
  }

  for (size_t f = 0; f < model.frames.size(); ++f) {
    const BakedFrame& source = model.frames[f];
    writers::MeshFrame frame;
    frame.name = "frame" + std::to_string(f);
    frame.positions.resize(baseCount);
    for (size_t v = 0; v < base.size(); ++v) frame.positions[base[v]] = source.positions[v];
    if (source.normals.empty()) {
      frame.normals = ComputedNormals(frame.positions, mesh.triangles);
    } else {
      frame.normals.resize(baseCount);
      for (size_t v = 0; v < base.size(); ++v) frame.normals[base[v]] = Normalised(source.normals[v]);
    }
    mesh.frames.push_back(std::move(frame));
  }
  return true;
}

// The scene read, made the game's mesh; reread (when given) reads the file again for each of its
// vertex frames, which a format of vertex frames (told by start, the file's first bytes) holds.
bool ImportScene(const aiScene& sceneRead, const SceneReader* reread, const std::string& start,
                 const ImportOptions& options, ImportResult* result, std::string* why) {
  *result = ImportResult{};
  const aiScene* scene = &sceneRead;
  if ((scene->mFlags & AI_SCENE_FLAGS_INCOMPLETE) != 0) {
    return Refuse(why, "holds no model, only parts of a scene (an animation or a skeleton)");
  }
  BakeRequest request;
  request.animation = options.animation;
  request.fps = options.fps;
  request.staticPose = options.swim;
  BakedModel model;
  if (!BakeScene(*scene, request, &model, why)) return false;
  result->notes = model.notes;
  if (model.texCoords.empty() && !options.planarUv) {
    return Refuse(why,
                  "has no texture coordinates, so no skin can show on it (--planar-uv projects "
                  "them from the side)");
  }

  bool swim = options.swim;
  if (!swim && scene->mNumAnimations > 0) {
    result->motion = std::to_string(model.frames.size()) + " frames of its animation at " +
                     std::to_string(static_cast<int>(std::lround(options.fps))) + " fps";
    if (!FramesMove(model)) {
      result->notes.push_back("its animation moves no vertex, so it gets the swimming cycle");
      swim = true;
      model.frames.resize(1);
    }
  } else if (!swim && reread != nullptr && HoldsVertexFrames(start)) {
    AppendVertexFrames(*reread, &model);
    if (FramesMove(model)) {
      result->motion = std::to_string(model.frames.size()) + " vertex frames of the file";
    } else {
      if (model.frames.size() > 1) {
        result->notes.push_back("its vertex frames move no vertex, so it gets the swimming cycle");
      }
      swim = true;
      model.frames.resize(1);
    }
  } else {
    swim = true;
  }
  if (!PlaceInModelSpace(options, &model, why)) return false;
  if (model.texCoords.empty()) {
    ProjectFromTheSide(&model);
  } else {
    for (Float2& uv : model.texCoords) uv[1] = 1.0f - uv[1];  // the library's v = 0 is the last row
  }
  if (swim) {
    model.frames = SwimFrames(model.frames[0], options.swimFrames);
    result->motion = std::to_string(model.frames.size()) + " frames of the swimming cycle";
  }
  CentreOnFirstFrame(&model);
  return BuildMesh(model, result, why);
}

bool Import(const SceneReader& read, const std::string& start, const ImportOptions& options,
            ImportResult* result, std::string* why) {
  *result = ImportResult{};
  Assimp::Importer importer;
  const aiScene* scene = read(importer, 0);
  if (scene == nullptr) {
    const std::string error = importer.GetErrorString();
    if (error.empty()) return Refuse(why, "is not a model the library reads");
    if (error == std::bad_alloc().what()) {
      return Refuse(why, "is broken: reading it would take more memory than there is (" + error + ")");
    }
    return Refuse(why, error);
  }
  return ImportScene(*scene, &read, start, options, result, why);
}

}  // namespace

bool ParseAxisDirection(const std::string& text, AxisDirection* direction) {
  std::string name = text;
  float sign = 1.0f;
  if (!name.empty() && (name[0] == '+' || name[0] == '-')) {
    sign = name[0] == '-' ? -1.0f : 1.0f;
    name = name.substr(1);
  }
  if (name.size() != 1 || name[0] < 'x' || name[0] > 'z') return false;
  *direction = AxisDirection{name[0] - 'x', sign};
  return true;
}

bool ImportModelFile(const std::string& path, const ImportOptions& options, ImportResult* result,
                     std::string* why) {
  char start[4] = {0, 0, 0, 0};
  std::ifstream(path, std::ios::binary).read(start, sizeof start);
  return Import(
      [&](Assimp::Importer& importer, int keyframe) {
        Configure(importer, keyframe);
        return importer.ReadFile(path, kPostProcess);
      },
      std::string(start, sizeof start), options, result, why);
}

bool ImportReadScene(const aiScene& scene, const ImportOptions& options, ImportResult* result,
                     std::string* why) {
  return ImportScene(scene, nullptr, "", options, result, why);
}

bool ImportModelBytes(const uint8_t* bytes, size_t size, const std::string& hint,
                      const ImportOptions& options, ImportResult* result, std::string* why) {
  return Import(
      [&](Assimp::Importer& importer, int keyframe) {
        Configure(importer, keyframe);
        return importer.ReadFileFromMemory(bytes, size, kPostProcess, hint.c_str());
      },
      std::string(reinterpret_cast<const char*>(bytes), std::min<size_t>(size, 4)), options,
      result, why);
}

}  // namespace modelimport
