// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
// guppex-import's own work on any scene the import library could hand it: the bytes describe a
// scene (meshes with or without normals, texture coordinates, bones and morph targets; nodes
// with their transforms; animations of nodes and of morph weights, with odd keys and lengths,
// numbers that are not finite included), which is flattened, animated or given the swimming
// cycle, and must come out as a mesh the game's GPXF loader takes in the game's shape, or be
// refused with a reason. The library's own parsers are not fuzzed here: on broken files they
// leak, ask for tens of gigabytes and loop for minutes, none of which is ours to mend; the test
// models' table in the unit tests holds what the importer says of the real broken ones.
#include "FuzzSupport.h"

#include "ModelImport.h"
#include "ModelWriter.h"
#include "assets/GpxModel.h"

#include <assimp/scene.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>

namespace {

// Reads the input a byte at a time; zeros once it runs out.
class Bytes {
 public:
  Bytes(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  unsigned Next() { return at_ < size_ ? data_[at_++] : 0; }
  unsigned Below(unsigned count) { return count == 0 ? 0 : Next() % count; }
  bool Flag() { return (Next() & 1) != 0; }
  // A coordinate, mostly in [-16, 16), now and then not a number or infinite.
  float Number() {
    const unsigned byte = Next();
    if (byte == 0x7f) return std::numeric_limits<float>::quiet_NaN();
    if (byte == 0x80) return std::numeric_limits<float>::infinity();
    return static_cast<int8_t>(byte) / 8.0f;
  }
  aiVector3D Vector() {
    const float x = Number(), y = Number();
    return aiVector3D(x, y, Number());
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t at_ = 0;
};

// The library frees only arrays of at least one element: none is made for a count of 0.
template <typename T>
T* ArrayOf(unsigned count) {
  return count == 0 ? nullptr : new T[count];
}

std::string NodeName(unsigned index) { return "n" + std::to_string(index); }

aiMesh* MakeMesh(Bytes& in, unsigned nodeCount) {
  auto* mesh = new aiMesh;
  mesh->mPrimitiveTypes = aiPrimitiveType_TRIANGLE;
  mesh->mNumVertices = 1 + in.Below(24);
  mesh->mVertices = ArrayOf<aiVector3D>(mesh->mNumVertices);
  for (unsigned v = 0; v < mesh->mNumVertices; ++v) mesh->mVertices[v] = in.Vector();
  if (in.Flag()) {
    mesh->mNormals = ArrayOf<aiVector3D>(mesh->mNumVertices);
    for (unsigned v = 0; v < mesh->mNumVertices; ++v) mesh->mNormals[v] = in.Vector();
  }
  if (in.Flag()) {
    mesh->mTextureCoords[0] = ArrayOf<aiVector3D>(mesh->mNumVertices);
    mesh->mNumUVComponents[0] = 2;
    for (unsigned v = 0; v < mesh->mNumVertices; ++v) mesh->mTextureCoords[0][v] = in.Vector();
  }
  mesh->mNumFaces = in.Below(24);
  mesh->mFaces = ArrayOf<aiFace>(mesh->mNumFaces);
  for (unsigned f = 0; f < mesh->mNumFaces; ++f) {
    aiFace& face = mesh->mFaces[f];
    face.mNumIndices = 3;
    face.mIndices = ArrayOf<unsigned>(3);
    // One past the last vertex now and then: a corner the reader must pass over.
    for (int c = 0; c < 3; ++c) face.mIndices[c] = in.Below(mesh->mNumVertices + 1);
  }
  mesh->mNumBones = in.Below(3);
  mesh->mBones = ArrayOf<aiBone*>(mesh->mNumBones);
  for (unsigned b = 0; b < mesh->mNumBones; ++b) {
    auto* bone = new aiBone;
    bone->mName = NodeName(in.Below(nodeCount + 1));
    bone->mOffsetMatrix = aiMatrix4x4(aiVector3D(1 + in.Below(3)), aiQuaternion(), in.Vector());
    bone->mNumWeights = in.Below(6);
    bone->mWeights = ArrayOf<aiVertexWeight>(bone->mNumWeights);
    for (unsigned w = 0; w < bone->mNumWeights; ++w) {
      bone->mWeights[w] = aiVertexWeight(in.Below(mesh->mNumVertices + 1), in.Number());
    }
    mesh->mBones[b] = bone;
  }
  mesh->mNumAnimMeshes = in.Below(3);
  mesh->mAnimMeshes = ArrayOf<aiAnimMesh*>(mesh->mNumAnimMeshes);
  for (unsigned a = 0; a < mesh->mNumAnimMeshes; ++a) {
    auto* target = new aiAnimMesh;
    // Now and then one vertex short: a target that does not fit is passed over.
    target->mNumVertices = mesh->mNumVertices - (in.Flag() ? 0 : 1);
    target->mVertices = ArrayOf<aiVector3D>(target->mNumVertices);
    for (unsigned v = 0; v < target->mNumVertices; ++v) target->mVertices[v] = in.Vector();
    mesh->mAnimMeshes[a] = target;
  }
  return mesh;
}

aiNode* MakeNode(Bytes& in, unsigned* nodeCount, unsigned meshCount, int depth) {
  auto* node = new aiNode(NodeName((*nodeCount)++));
  node->mTransformation = aiMatrix4x4(aiVector3D(0.5f + in.Below(4)),
                                      aiQuaternion(in.Vector(), in.Number()), in.Vector());
  node->mNumMeshes = in.Below(3);
  node->mMeshes = ArrayOf<unsigned>(node->mNumMeshes);
  for (unsigned m = 0; m < node->mNumMeshes; ++m) node->mMeshes[m] = in.Below(meshCount + 1);
  if (depth < 3) {
    node->mNumChildren = in.Below(3);
    node->mChildren = ArrayOf<aiNode*>(node->mNumChildren);
    for (unsigned c = 0; c < node->mNumChildren; ++c) {
      node->mChildren[c] = MakeNode(in, nodeCount, meshCount, depth + 1);
      node->mChildren[c]->mParent = node;
    }
  }
  return node;
}

template <typename Key, typename Value>
Key* MakeKeys(Bytes& in, unsigned* count, const std::function<Value()>& value) {
  *count = in.Below(5);
  Key* keys = ArrayOf<Key>(*count);
  double time = 0.0;
  for (unsigned k = 0; k < *count; ++k) {
    time += in.Below(20) - 2;  // now and then a step back in time
    keys[k].mTime = time;
    keys[k].mValue = value();
  }
  return keys;
}

aiAnimation* MakeAnimation(Bytes& in, unsigned nodeCount) {
  auto* animation = new aiAnimation;
  animation->mName = in.Flag() ? "swim" : "";
  animation->mDuration = in.Below(64) * (in.Flag() ? 1.0 : 0.25);
  animation->mTicksPerSecond = in.Below(40);
  animation->mNumChannels = in.Below(3);
  animation->mChannels = ArrayOf<aiNodeAnim*>(animation->mNumChannels);
  for (unsigned c = 0; c < animation->mNumChannels; ++c) {
    auto* channel = new aiNodeAnim;
    channel->mNodeName = NodeName(in.Below(nodeCount + 1));
    channel->mPositionKeys = MakeKeys<aiVectorKey, aiVector3D>(
        in, &channel->mNumPositionKeys, [&] { return in.Vector(); });
    channel->mRotationKeys = MakeKeys<aiQuatKey, aiQuaternion>(
        in, &channel->mNumRotationKeys, [&] { return aiQuaternion(in.Vector(), in.Number()); });
    channel->mScalingKeys = MakeKeys<aiVectorKey, aiVector3D>(
        in, &channel->mNumScalingKeys, [&] { return aiVector3D(0.5f + in.Below(3)); });
    animation->mChannels[c] = channel;
  }
  animation->mNumMorphMeshChannels = in.Below(2);
  animation->mMorphMeshChannels = ArrayOf<aiMeshMorphAnim*>(animation->mNumMorphMeshChannels);
  for (unsigned c = 0; c < animation->mNumMorphMeshChannels; ++c) {
    auto* channel = new aiMeshMorphAnim;
    channel->mName = NodeName(in.Below(nodeCount + 1)) + (in.Flag() ? "*0" : "");
    channel->mNumKeys = in.Below(4);
    channel->mKeys = ArrayOf<aiMeshMorphKey>(channel->mNumKeys);
    for (unsigned k = 0; k < channel->mNumKeys; ++k) {
      aiMeshMorphKey& key = channel->mKeys[k];
      key.mTime = k * in.Below(16);
      key.mNumValuesAndWeights = 1 + in.Below(2);
      key.mValues = ArrayOf<unsigned>(key.mNumValuesAndWeights);
      key.mWeights = ArrayOf<double>(key.mNumValuesAndWeights);
      for (unsigned v = 0; v < key.mNumValuesAndWeights; ++v) {
        key.mValues[v] = in.Below(3);
        key.mWeights[v] = in.Number();
      }
    }
    animation->mMorphMeshChannels[c] = channel;
  }
  return animation;
}

std::unique_ptr<aiScene> MakeScene(Bytes& in) {
  auto scene = std::make_unique<aiScene>();
  scene->mNumMeshes = 1 + in.Below(3);
  scene->mMeshes = ArrayOf<aiMesh*>(scene->mNumMeshes);
  for (unsigned m = 0; m < scene->mNumMeshes; ++m) scene->mMeshes[m] = MakeMesh(in, 8);
  unsigned nodeCount = 0;
  scene->mRootNode = MakeNode(in, &nodeCount, scene->mNumMeshes, 0);
  scene->mNumAnimations = in.Below(3);
  scene->mAnimations = ArrayOf<aiAnimation*>(scene->mNumAnimations);
  for (unsigned a = 0; a < scene->mNumAnimations; ++a) {
    scene->mAnimations[a] = MakeAnimation(in, nodeCount);
  }
  return scene;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Bytes in(data, size);
  modelimport::ImportOptions options;
  options.swim = in.Below(4) == 0;
  options.planarUv = in.Flag();
  options.swimFrames = 2 + in.Below(6);
  options.fps = 1.0f + in.Below(30);
  if (in.Below(4) == 0) options.animation = in.Flag() ? "swim" : std::to_string(in.Below(3));
  const std::unique_ptr<aiScene> scene = MakeScene(in);
  modelimport::ImportResult result;
  std::string why;
  if (!modelimport::ImportReadScene(*scene, options, &result, &why)) {
    REQUIRE(!why.empty(), "a refusal without a reason");
    return 0;
  }
  const writers::MeshData& mesh = result.mesh;
  REQUIRE(!mesh.triangles.empty() && !mesh.frames.empty(), "an accepted model without triangles");
  REQUIRE(mesh.triangles.size() <= modelimport::kMaxCount &&
              mesh.texCoords.size() <= modelimport::kMaxCount &&
              mesh.frames.size() <= modelimport::kMaxFrames,
          "counts beyond the game's");
  const size_t vertices = mesh.frames[0].positions.size();
  for (const writers::MeshTriangle& t : mesh.triangles) {
    for (int c = 0; c < 3; ++c) {
      REQUIRE(t.position[c] < vertices && t.texCoord[c] < mesh.texCoords.size(),
              "a corner beyond the counts");
    }
  }
  for (const writers::Float2& uv : mesh.texCoords) {
    REQUIRE(uv[0] >= 0.0f && uv[0] <= 1.0f && uv[1] >= 0.0f && uv[1] <= 1.0f,
            "a texture coordinate outside the skin");
  }
  for (const writers::MeshFrame& frame : mesh.frames) {
    REQUIRE(frame.positions.size() == vertices && frame.normals.size() == vertices,
            "frames of different sizes");
    for (size_t v = 0; v < vertices; ++v) {
      const writers::Float3& p = frame.positions[v];
      const writers::Float3& n = frame.normals[v];
      REQUIRE(std::isfinite(p[0]) && std::isfinite(p[1]) && std::isfinite(p[2]),
              "a position that is not finite");
      REQUIRE(std::fabs(std::hypot(n[0], n[1], n[2]) - 1.0f) < 1e-3f, "a normal not of unit length");
    }
  }
  const std::vector<uint8_t> bytes = writers::EncodeGpxf(mesh);
  const std::string path = fuzz::WriteScratchFile(bytes.data(), bytes.size(), "imported.gpx");
  GpxModel model;
  ModelRefusal refusal;
  REQUIRE(model.Load(path.c_str(), &refusal), "the game refuses the import: " + refusal.reason);
  REQUIRE(model.frameCount == static_cast<int>(mesh.frames.size()), "frames lost");
  fuzz::CheckAcceptedModel(model);
  return 0;
}
