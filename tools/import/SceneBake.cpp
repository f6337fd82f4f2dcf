// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#include "SceneBake.h"

#include <assimp/scene.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "ModelImport.h"

namespace modelimport {
namespace {

using writers::Float3;

// Ticks per second of an animation whose file leaves it open, as the library's own viewer takes.
constexpr double kDefaultTicksPerSecond = 25.0;

// Scans for the last key at or before the time; a time before the first key gives 0. With keys at
// 0, 10 and 20, time 10 gives 1 and time 25 gives 2. Keys must be in rising time order, and
// callers index the result, so count must be at least 1.
template <typename Key>
size_t KeyBefore(const Key* keys, unsigned count, double time) {
  size_t index = 0;
  while (index + 1 < count && keys[index + 1].mTime <= time) ++index;
  return index;
}

// The share of the way from the key at index to the next: keys at 10 and 20 with time 15 give 0.5.
// The last key gives 0, and a time before the first key is clamped to 0, so the end keys hold
// their values.
template <typename Key>
double Blend(const Key* keys, size_t index, unsigned count, double time) {
  if (index + 1 >= count) return 0.0;
  const double span = keys[index + 1].mTime - keys[index].mTime;
  // Two keys at the same time would divide by zero; the negated test catches a NaN span as well.
  if (!(span > 0.0)) return 0.0;
  return std::clamp((time - keys[index].mTime) / span, 0.0, 1.0);
}

aiVector3D LerpKeys(const aiVectorKey* keys, unsigned count, double time) {
  const size_t i = KeyBefore(keys, count, time);
  const float t = static_cast<float>(Blend(keys, i, count, time));
  // The last key always blends by 0, so this return is also what keeps i + 1 inside the array.
  if (t == 0.0f) return keys[i].mValue;
  return keys[i].mValue + (keys[i + 1].mValue - keys[i].mValue) * t;
}

aiQuaternion SlerpKeys(const aiQuatKey* keys, unsigned count, double time) {
  const size_t i = KeyBefore(keys, count, time);
  const float t = static_cast<float>(Blend(keys, i, count, time));
  if (t == 0.0f) return keys[i].mValue;
  aiQuaternion out;
  aiQuaternion::Interpolate(out, keys[i].mValue, keys[i + 1].mValue, t);
  // The matrix built from this rotation expects a unit quaternion; any other length would distort
  // the node.
  return out.Normalize();
}

// The node's own transform at the time: its channel's keys where the animation has some.
aiMatrix4x4 LocalTransform(const aiNode& node, const aiNodeAnim* channel, double time) {
  // The matrix is used whole here, so a shear in it survives, which splitting into scale, rotation
  // and position would lose.
  if (channel == nullptr) return node.mTransformation;
  aiVector3D scaling, position;
  aiQuaternion rotation;
  // Starting from the node's own parts lets a channel with only rotation keys keep the node's
  // offset and scale.
  node.mTransformation.Decompose(scaling, rotation, position);
  if (channel->mNumPositionKeys > 0) {
    position = LerpKeys(channel->mPositionKeys, channel->mNumPositionKeys, time);
  }
  if (channel->mNumRotationKeys > 0) {
    rotation = SlerpKeys(channel->mRotationKeys, channel->mNumRotationKeys, time);
  }
  if (channel->mNumScalingKeys > 0) {
    scaling = LerpKeys(channel->mScalingKeys, channel->mNumScalingKeys, time);
  }
  return aiMatrix4x4(scaling, rotation, position);
}

// Every node's transform to the scene's root at one moment, and the nodes by name for bones.
class Pose {
 public:
  // All transforms are worked out here, once; a null animation gives the rest pose. The channels
  // must be in the map before Visit looks them up. The Pose keeps pointers into the scene, so the
  // scene must outlive it.
  Pose(const aiScene& scene, const aiAnimation* animation, double time)
      : animation_(animation), time_(time) {
    if (animation_ != nullptr) {
      for (unsigned i = 0; i < animation_->mNumChannels; ++i) {
        channels_[animation_->mChannels[i]->mNodeName.C_Str()] = animation_->mChannels[i];
      }
    }
    if (scene.mRootNode != nullptr) Visit(*scene.mRootNode, aiMatrix4x4(), 0);
  }

  // Null for a node that Visit did not reach.
  const aiMatrix4x4* Global(const aiNode* node) const {
    const auto found = global_.find(node);
    return found == global_.end() ? nullptr : &found->second;
  }
  const aiMatrix4x4* GlobalByName(const std::string& name) const {
    const auto found = byName_.find(name);
    return found == byName_.end() ? nullptr : Global(found->second);
  }
  // The nodes in the order met, each once, for the meshes they hold.
  const std::vector<const aiNode*>& Nodes() const { return order_; }

 private:
  // Deep enough for any real scene; a node nested deeper (or a cycle) is not visited.
  static constexpr int kMaxDepth = 256;

  // Walks parents before children, because each child needs its parent's finished transform. The
  // order is the same for every Pose of one scene, which keeps vertex numbering equal across
  // frames.
  void Visit(const aiNode& node, const aiMatrix4x4& parent, int depth) {
    if (depth > kMaxDepth || global_.count(&node) != 0) return;
    const auto channel = channels_.find(node.mName.C_Str());
    // The parent stands on the left: a vertex goes through the node's own transform first, then
    // through its ancestors'.
    const aiMatrix4x4 global =
        parent * LocalTransform(node, channel == channels_.end() ? nullptr : channel->second, time_);
    global_[&node] = global;
    // emplace keeps the first node met under a repeated name, so a bone with that name follows
    // that one.
    byName_.emplace(node.mName.C_Str(), &node);
    order_.push_back(&node);
    for (unsigned i = 0; i < node.mNumChildren; ++i) {
      if (node.mChildren[i] != nullptr) Visit(*node.mChildren[i], global, depth + 1);
    }
  }

  const aiAnimation* animation_;
  double time_;
  std::unordered_map<std::string, const aiNodeAnim*> channels_;
  std::unordered_map<const aiNode*, aiMatrix4x4> global_;
  std::unordered_map<std::string, const aiNode*> byName_;
  std::vector<const aiNode*> order_;
};

// The type is a bit mask, so a mesh mixing triangles with other primitives passes; BakeScene then
// skips its faces that do not have three corners.
bool IsTriangleMesh(const aiMesh& mesh) {
  return (mesh.mPrimitiveTypes & aiPrimitiveType_TRIANGLE) != 0 && mesh.mNumVertices > 0 &&
         mesh.mVertices != nullptr;
}

// The morph weights of a mesh at the time: one per anim mesh, from the channel that names the
// mesh's node (the library names it "node" or "node*index") or the mesh itself.
std::vector<float> MorphWeights(const aiMesh& mesh, const aiNode& node,
                                const aiAnimation* animation, double time) {
  std::vector<float> weights(mesh.mNumAnimMeshes, 0.0f);
  if (animation == nullptr) return weights;
  const std::string name = node.mName.C_Str();
  const std::string meshName = mesh.mName.C_Str();
  for (unsigned c = 0; c < animation->mNumMorphMeshChannels; ++c) {
    const aiMeshMorphAnim* channel = animation->mMorphMeshChannels[c];
    const std::string channelName = channel->mName.C_Str();
    // rfind from position 0 is a starts-with test: node "body" matches "body*2" but not "body2".
    const bool named = channelName == name || channelName.rfind(name + "*", 0) == 0 ||
                       (!meshName.empty() && channelName == meshName);
    if (!named) continue;
    // A channel without keys is passed over, so a later one with a matching name can still give
    // the weights. The first with keys wins.
    if (channel->mNumKeys == 0) continue;
    const size_t i = KeyBefore(channel->mKeys, channel->mNumKeys, time);
    const double t = Blend(channel->mKeys, i, channel->mNumKeys, time);
    // Each key lists its own targets, so the two are added by share instead of paired up. A target
    // at 0.8 in one key and absent from the next has 0.4 halfway. Target numbers outside the
    // mesh's list are ignored.
    auto add = [&](const aiMeshMorphKey& key, double share) {
      for (unsigned v = 0; v < key.mNumValuesAndWeights; ++v) {
        if (key.mValues[v] < weights.size()) {
          weights[key.mValues[v]] += static_cast<float>(key.mWeights[v] * share);
        }
      }
    };
    add(channel->mKeys[i], 1.0 - t);
    if (t > 0.0) add(channel->mKeys[i + 1], t);
    return weights;
  }
  return weights;
}

// A default aiMatrix4x4 is the identity, which would be added into a weighted sum.
aiMatrix4x4 ZeroMatrix() {
  return aiMatrix4x4(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
}

Float3 ToFloat3(const aiVector3D& v) { return {v.x, v.y, v.z}; }

// The inverse transpose keeps normals at right angles to the surface under uneven scaling:
// stretching x by 2 halves a normal's x. The 3x3 matrix leaves out the translation, which must not
// move a direction.
aiMatrix3x3 NormalMatrix(const aiMatrix4x4& m) {
  aiMatrix3x3 normal(m);
  return normal.Inverse().Transpose();
}

Float3 TransformNormal(const aiMatrix3x3& m, const aiVector3D& n) {
  aiVector3D out = m * n;
  const float length = out.Length();
  // A zero normal stays zero here; BuildMesh later replaces it with +y.
  if (length > 0.0f) out /= length;
  return ToFloat3(out);
}

// One mesh instance's vertices at the pose, appended to frame.
void PoseMesh(const aiMesh& mesh, const aiNode& node, const Pose& pose,
              const aiAnimation* animation, double time, BakedFrame* frame) {
  const bool hasNormals = mesh.mNormals != nullptr;
  // Copies, because the scene's arrays are read again for every frame.
  std::vector<aiVector3D> positions(mesh.mVertices, mesh.mVertices + mesh.mNumVertices);
  std::vector<aiVector3D> normals;
  if (hasNormals) normals.assign(mesh.mNormals, mesh.mNormals + mesh.mNumVertices);
  const std::vector<float> weights = MorphWeights(mesh, node, animation, time);
  // Targets hold whole positions, so their offsets from the base are weighted and several can add
  // up: base 1, target 3 and weight 0.5 give 2. This comes before skinning because the offsets are
  // in the mesh's own space.
  for (unsigned a = 0; a < mesh.mNumAnimMeshes; ++a) {
    const aiAnimMesh* target = mesh.mAnimMeshes[a];
    if (weights[a] == 0.0f || target == nullptr || target->mNumVertices != mesh.mNumVertices) {
      continue;
    }
    for (unsigned v = 0; v < mesh.mNumVertices; ++v) {
      if (target->mVertices != nullptr) {
        positions[v] += (target->mVertices[v] - mesh.mVertices[v]) * weights[a];
      }
      if (hasNormals && target->mNormals != nullptr) {
        normals[v] += (target->mNormals[v] - mesh.mNormals[v]) * weights[a];
      }
    }
  }

  // The dereference relies on the node having been visited. Instances come from the nodes of a
  // Pose of the same scene, and each Pose visits the same ones.
  const aiMatrix4x4& nodeGlobal = *pose.Global(&node);
  std::vector<aiMatrix4x4> skin(mesh.mNumVertices, aiMatrix4x4());
  std::vector<float> skinWeight(mesh.mNumVertices, 0.0f);
  for (unsigned b = 0; b < mesh.mNumBones; ++b) {
    const aiBone* bone = mesh.mBones[b];
    const aiMatrix4x4* boneGlobal = pose.GlobalByName(bone->mName.C_Str());
    if (boneGlobal == nullptr) continue;
    // The offset matrix takes a vertex from mesh space to the bone's, and the bone's global
    // transform takes it on to the root. Skinned vertices therefore do not use the transform of
    // the node holding the mesh.
    const aiMatrix4x4 boneMatrix = *boneGlobal * bone->mOffsetMatrix;
    for (unsigned w = 0; w < bone->mNumWeights; ++w) {
      const aiVertexWeight& weight = bone->mWeights[w];
      if (weight.mVertexId >= mesh.mNumVertices || !(weight.mWeight > 0.0f)) continue;
      aiMatrix4x4& sum = skin[weight.mVertexId];
      // The entry starts as the identity and must be cleared before the first weight is added.
      if (skinWeight[weight.mVertexId] == 0.0f) sum = ZeroMatrix();
      for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) sum[r][c] += boneMatrix[r][c] * weight.mWeight;
      }
      skinWeight[weight.mVertexId] += weight.mWeight;
    }
  }
  const aiMatrix3x3 nodeNormal = NormalMatrix(nodeGlobal);
  for (unsigned v = 0; v < mesh.mNumVertices; ++v) {
    aiMatrix4x4 matrix = nodeGlobal;
    if (skinWeight[v] > 0.0f) {
      matrix = skin[v];
      for (int r = 0; r < 4; ++r) {
        // Dividing by the sum makes the weights total 1: 0.5 and 0.25 act as 2/3 and 1/3. Without
        // it the vertex would be drawn towards the origin, for instance when a bone was skipped
        // because its node is not found.
        for (int c = 0; c < 4; ++c) matrix[r][c] /= skinWeight[v];
      }
    }
    frame->positions.push_back(ToFloat3(matrix * positions[v]));
    if (hasNormals) {
      // Vertices without weights share one normal matrix worked out before the loop; a skinned one
      // needs the inverse of its own blend.
      frame->normals.push_back(
          TransformNormal(skinWeight[v] > 0.0f ? NormalMatrix(matrix) : nodeNormal, normals[v]));
    }
  }
}

// The instances drawn: every triangle mesh of every node, in the order the nodes are met.
struct Instance {
  // Both pointers belong to the scene. A mesh held by two nodes gives two instances, each with its
  // own copy of the vertices.
  const aiNode* node;
  const aiMesh* mesh;
};

// The order of this list fixes the vertex numbering. FrameAt, the triangles and the texture
// coordinates must all walk it the same way.
std::vector<Instance> InstancesOf(const aiScene& scene, const Pose& pose) {
  std::vector<Instance> instances;
  for (const aiNode* node : pose.Nodes()) {
    for (unsigned i = 0; i < node->mNumMeshes; ++i) {
      if (node->mMeshes[i] >= scene.mNumMeshes) continue;
      const aiMesh* mesh = scene.mMeshes[node->mMeshes[i]];
      if (mesh != nullptr && IsTriangleMesh(*mesh)) instances.push_back({node, mesh});
    }
  }
  return instances;
}

// Every instance at the pose; normals only when every mesh has them.
BakedFrame FrameAt(const std::vector<Instance>& instances, const Pose& pose,
                   const aiAnimation* animation, double time) {
  BakedFrame frame;
  bool allNormals = true;
  for (const Instance& instance : instances) {
    PoseMesh(*instance.mesh, *instance.node, pose, animation, time, &frame);
    allNormals = allNormals && instance.mesh->mNormals != nullptr;
  }
  // With some meshes lacking normals the list would be shorter than the positions and no longer
  // match them by index. Empty makes BuildMesh compute normals for the whole model.
  if (!allNormals) frame.normals.clear();
  return frame;
}

bool Refuse(std::string* why, const std::string& reason) {
  *why = reason;
  return false;
}

// A name is quoted and an unnamed animation shown by number, such as #2.
std::string AnimationName(const aiAnimation& animation, unsigned index) {
  const std::string name = animation.mName.C_Str();
  return name.empty() ? "#" + std::to_string(index) : "\"" + name + "\"";
}

// The animation asked for: by its name, else by its index; the first when none is asked for.
bool ChooseAnimation(const aiScene& scene, const std::string& wanted, const aiAnimation** chosen,
                     std::string* why) {
  *chosen = nullptr;
  if (wanted.empty()) {
    if (scene.mNumAnimations > 0) *chosen = scene.mAnimations[0];
    return true;
  }
  // Names are tried first, so an animation called "1" is chosen over the one at index 1.
  for (unsigned i = 0; i < scene.mNumAnimations; ++i) {
    if (wanted == scene.mAnimations[i]->mName.C_Str()) {
      *chosen = scene.mAnimations[i];
      return true;
    }
  }
  const bool isIndex = std::all_of(wanted.begin(), wanted.end(),
                                   [](char c) { return c >= '0' && c <= '9'; });
  // Fewer than nine digits always fit, so stoul cannot throw for a number out of range.
  if (isIndex && wanted.size() < 9) {
    const unsigned index = static_cast<unsigned>(std::stoul(wanted));
    if (index < scene.mNumAnimations) {
      *chosen = scene.mAnimations[index];
      return true;
    }
  }
  std::string have;
  for (unsigned i = 0; i < scene.mNumAnimations; ++i) {
    have += (i == 0 ? "" : ", ") + std::to_string(i) + " " + AnimationName(*scene.mAnimations[i], i);
  }
  return Refuse(why, "has no animation \"" + wanted + "\"" +
                         (have.empty() ? " (it has none)" : " (it has " + have + ")"));
}

}  // namespace

// Triangles and texture coordinates are taken once from the rest pose's instances; only positions
// and normals are made anew for each frame. Every frame thus has the same vertices in the same
// order, which welding over all frames relies on. On false the model may be partly filled.
bool BakeScene(const aiScene& scene, const BakeRequest& request, BakedModel* model,
               std::string* why) {
  *model = BakedModel{};
  const aiAnimation* animation = nullptr;
  if (!ChooseAnimation(scene, request.animation, &animation, why)) return false;
  // Dropped only after the choice, so a wrong animation name is refused even when a static pose is
  // wanted.
  if (request.staticPose) animation = nullptr;

  const Pose rest(scene, nullptr, 0.0);
  const std::vector<Instance> instances = InstancesOf(scene, rest);
  if (instances.empty()) return Refuse(why, "holds no triangles (no mesh, or only points and lines)");
  bool allTexCoords = true;
  size_t vertexCount = 0;
  for (const Instance& instance : instances) {
    const aiMesh& mesh = *instance.mesh;
    for (unsigned f = 0; f < mesh.mNumFaces; ++f) {
      const aiFace& face = mesh.mFaces[f];
      if (face.mNumIndices != 3) continue;
      std::array<uint32_t, 3> triangle;
      bool inside = true;
      for (int c = 0; c < 3; ++c) {
        // Checked against this mesh's own count; an index past it would otherwise reach into the
        // next mesh's vertices.
        inside = inside && face.mIndices[c] < mesh.mNumVertices;
        // Indices are moved past the meshes before this one: after a mesh of 4 vertices, index 3
        // becomes 7.
        triangle[c] = static_cast<uint32_t>(vertexCount) + face.mIndices[c];
      }
      if (inside) model->triangles.push_back(triangle);
    }
    // Counts every vertex, used by a triangle or not, because PoseMesh appends them all.
    vertexCount += mesh.mNumVertices;
    allTexCoords = allTexCoords && mesh.HasTextureCoords(0);
  }
  if (model->triangles.empty()) return Refuse(why, "holds no triangles");
  // All or nothing, as a partial list would not line up with the vertices. ImportScene takes an
  // empty one to mean that coordinates must be projected.
  if (allTexCoords) {
    for (const Instance& instance : instances) {
      const aiMesh& mesh = *instance.mesh;
      for (unsigned v = 0; v < mesh.mNumVertices; ++v) {
        model->texCoords.push_back({mesh.mTextureCoords[0][v].x, mesh.mTextureCoords[0][v].y});
      }
    }
  }
  if (scene.mNumMaterials > 1) {
    model->notes.push_back("its " + std::to_string(scene.mNumMaterials) +
                           " materials share the one skin the game draws");
  }

  if (animation == nullptr) {
    model->frames.push_back(FrameAt(instances, rest, nullptr, 0.0));
    return true;
  }
  const double ticksPerSecond =
      animation->mTicksPerSecond > 0.0 ? animation->mTicksPerSecond : kDefaultTicksPerSecond;
  const double seconds = animation->mDuration / ticksPerSecond;
  // Refuses negative, NaN and infinite lengths. Zero is allowed and gives a single frame.
  if (!(seconds >= 0.0) || !std::isfinite(seconds)) {
    return Refuse(why, "animation " + AnimationName(*animation, 0) + " has no length");
  }
  // Two seconds at 24 fps give 48 frames; 0.01 s rounds to 0 and is raised to 1.
  const double frameCount = std::max(1.0, std::round(seconds * request.fps));
  // Compared as a double, before the cast to int below, which a huge count would overflow.
  if (frameCount > static_cast<double>(kMaxFrames)) {
    char text[200];
    std::snprintf(text, sizeof text,
                  "animation %s lasts %.3g s, %.0f frames at %g fps, more than %zu: lower --fps",
                  AnimationName(*animation, 0).c_str(), seconds, frameCount,
                  static_cast<double>(request.fps), kMaxFrames);
    return Refuse(why, text);
  }
  for (int k = 0; k < static_cast<int>(frameCount); ++k) {
    // Worked out from k each time, so rounding errors do not add up. A duration of 48 ticks in 4
    // frames is sampled at 0, 12, 24 and 36.
    const double time = animation->mDuration * k / frameCount;
    const Pose pose(scene, animation, time);
    model->frames.push_back(FrameAt(instances, pose, animation, time));
  }
  return true;
}

// Adds the rest pose of another reading of the file; the model must already hold its first frame.
// The triangles of the first reading are kept, so a frame with other counts cannot be used: it
// returns false with the model unchanged, and AppendVertexFrames stops there.
bool AppendRestFrame(const aiScene& scene, BakedModel* model) {
  const Pose rest(scene, nullptr, 0.0);
  BakedFrame frame = FrameAt(InstancesOf(scene, rest), rest, nullptr, 0.0);
  const BakedFrame& first = model->frames.front();
  if (frame.positions.size() != first.positions.size() ||
      frame.normals.size() != first.normals.size()) {
    return false;
  }
  model->frames.push_back(std::move(frame));
  return true;
}

}  // namespace modelimport
