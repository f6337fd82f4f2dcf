// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#include "assets/ModelInstance.h"

#include <epoxy/gl.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <stdexcept>

#include "assets/FrameInterpolation.h"

namespace {

// Brings an animation position into [0, count). The remainder is taken exactly in one step: a
// long pause can advance by so many frames that subtracting count no longer changes the float.
// A rate that runs backwards wraps from the other end; a position that is not a number restarts.
float WrapFrame(float frame, float count) {
  // fmod keeps the sign of its first operand, which is why a negative remainder is lifted
  // afterwards: with count 4, 9.5 becomes 1.5, while -0.5 stays -0.5 here and becomes 3.5 on the
  // next line.
  if (frame >= count || frame < 0.0f) frame = std::fmod(frame, count);
  if (frame < 0.0f) frame += count;
  // fmod of a tiny negative plus count can round up to count itself.
  if (!(frame >= 0.0f && frame < count)) frame = 0.0f;
  return frame;
}

float Lerp(float a, float b, float t) { return a + (b - a) * t; }

// Each bound is blended on its own. A point that moves in a straight line from its place in a to
// its place in b stays inside the box blended with the same weight.
BoundingBox Lerp(const BoundingBox& a, const BoundingBox& b, float t) {
  return {Lerp(a.minX, b.minX, t), Lerp(a.minY, b.minY, t), Lerp(a.minZ, b.minZ, t),
          Lerp(a.maxX, b.maxX, t), Lerp(a.maxY, b.maxY, t), Lerp(a.maxZ, b.maxZ, t)};
}

// Byte offsets into the bound buffer objects, where the pointer calls take their offsets.
const void* BufferOffset(uintptr_t bytes) { return reinterpret_cast<const void*>(bytes); }

// One drawn vertex to the next, in bytes. Each vertex starts with its normal and has its position
// three floats further on; the pointer calls below depend on that order.
constexpr GLsizei VertexStride = FloatsPerVertex * sizeof(float);

}  // namespace

// The model must already be loaded with at least one frame, since its first box is copied here.
// Rates are turned from seconds to milliseconds once, as Update counts in those: 10 frames per
// second become 0.01, so a step of 16 ms advances by 0.16 of a frame.
ModelInstance::ModelInstance(Model* model, float framesPerSecond, uint32_t texture,
                             const Transform& transform, float speed, float size)
    : model(model),
      size(size),
      framesPerMs(framesPerSecond / 1000.0f),
      box(model->frames[0].box),
      texture(texture),
      transform(transform),
      speed(speed * 0.001f) {}

ModelInstance::~ModelInstance() {
  vertices.reset();
  // A static instance keeps the model's shared buffer in the same field, and deleting that would
  // take it from the other instances. IsAnimated decides which it is and reads the model, so the
  // model must still exist here and framesPerMs must not have gone to or from 0 since the buffer
  // was obtained.
  if (IsAnimated() && vertexBuffer != 0) glDeleteBuffers(1, &vertexBuffer);
  vertexBuffer = 0;
}

bool ModelInstance::IsAnimated() const { return framesPerMs != 0.0f && model->frameCount > 1; }

// Needs frame in [0, frameCount), as WrapFrame leaves it. The last frame blends back into the
// first: with 4 frames, position 3.25 gives from 3, to 0 and weight 0.25.
ModelInstance::FramePair ModelInstance::CurrentFramePair() const {
  const int from = static_cast<int>(frame);
  const int to = from + 1 == model->frameCount ? 0 : from + 1;
  return {from, to, frame - static_cast<float>(from)};
}

void ModelInstance::Update(uint32_t elapsed) {
  if (IsAnimated()) Animate(elapsed);
  // An instance with speed 0 never gets to Turn, so its turnTime does not run down.
  if (speed != 0.0f) Swim(elapsed);
}

void ModelInstance::Animate(uint32_t elapsed) {
  frame = WrapFrame(frame + static_cast<float>(elapsed) * framesPerMs,
                    static_cast<float>(model->frameCount));
  const FramePair pair = CurrentFramePair();
  box = Lerp(model->frames[pair.from].box, model->frames[pair.to].box, pair.weight);
}

void ModelInstance::Swim(uint32_t elapsed) {
  // The third column carries the scale, so dividing by it moves speed × elapsed world units.
  const float* m = transform.GetMatrix();
  // For example, with scale 2, speed 0.001 and 100 ms, distance is 0.05; the third column is 2
  // long, so the instance moves 0.1 units.
  const float distance = speed * static_cast<float>(elapsed) / transform.scale;
  transform.matrix[12] += distance * m[8];
  transform.matrix[13] += distance * m[9];
  transform.matrix[14] += distance * m[10];
  // The turn comes after the move, so this step still swims along the old heading and the next one
  // takes the new.
  if (turnTime != 0) Turn(elapsed);
}

void ModelInstance::Turn(uint32_t elapsed) {
  transform.Rotate({0.0f, 1.0f, 0.0f}, static_cast<float>(elapsed) * TurnRate);
  // Fetched after the rotation, so that the drift follows the x axis as it is now turned.
  const float* m = transform.GetMatrix();
  const float drift = static_cast<float>(elapsed) * DriftRate;
  transform.matrix[12] += drift * m[0];
  transform.matrix[13] += drift * m[1];
  transform.matrix[14] += drift * m[2];
  // Counted in full width: a pause longer than the turn ends it instead of wrapping around the
  // 16 bits into a new one.
  const int64_t left = static_cast<int64_t>(turnTime) - elapsed;
  // The value left is at most turnTime, so it fits 16 bits again. With 10 ms left and a step of
  // 70000 ms it is -69990, which ends the turn.
  turnTime = left > 0 ? static_cast<int16_t>(left) : 0;
}

void ModelInstance::StepProtection() {
  if (invulnerableUpdates <= 0) return;
  --invulnerableUpdates;
  // The end has to set visible outright because the flips may be odd in number: starting from 40
  // while shown, 30 hides, 20 shows and 10 hides, and 0 must bring the instance back.
  if (invulnerableUpdates == 0)
    visible = true;
  else if (invulnerableUpdates % 10 == 0)
    visible = !visible;
}

void ModelInstance::Draw(int renderMode, const WindowMapping* window, bool cullBack, int detail) {
  if (!visible) return;
  if (window) {
    PrepareCovering(renderMode, *window, cullBack, detail);
    DrawPrepared(renderMode);
    return;
  }
  // Stored rather than passed on, because Submit reads it and DrawAgain must later use the same
  // version of the triangles.
  detail_ = detail;
  handedOver_ = static_cast<size_t>(model->DetailTriangles(detail_));
  if (renderMode == BufferObjects)
    PrepareBufferObject();
  else
    PrepareClientVertices();
  Submit(renderMode);
}

// Nothing is blended again: it relies on the vertices or buffer and on the detail that the last
// Draw left, so neither Update nor a preparation with another detail belongs between the two
// passes.
void ModelInstance::DrawAgain(int renderMode) const {
  if (visible) Submit(renderMode);
}

void ModelInstance::PrepareBufferObject() {
  if (!IsAnimated()) {
    // Borrowed from the model and looked up once; frame 0 does not change, so there is nothing to
    // refill.
    if (vertexBuffer == 0) vertexBuffer = model->GetVertexBuffer();
    return;
  }
  // Room for all drawn vertices, which may be more than the model's own vertexCount. The storage
  // is created unfilled and is written anew by each draw.
  const GLsizeiptr bytes = static_cast<GLsizeiptr>(model->DrawnVertexCount()) * VertexStride;
  if (vertexBuffer == 0) {
    glGenBuffers(1, &vertexBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, bytes, nullptr, GL_DYNAMIC_DRAW);
  }
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
  // The blend goes straight into the buffer; if it cannot be mapped this frame keeps the last.
  auto* mapped = static_cast<float*>(glMapBuffer(GL_ARRAY_BUFFER, GL_READ_WRITE));
  if (!mapped) return;
  const FramePair pair = CurrentFramePair();
  InterpolateFrames(*model, pair.from, pair.to, pair.weight, mapped);
  // GL does not draw from a buffer that is still mapped, so this must precede Submit.
  glUnmapBuffer(GL_ARRAY_BUFFER);
}

void ModelInstance::PrepareClientVertices() {
  // Remembered before the array is made, since a static instance fills it only on the call that
  // allocates it, whereas an animated one blends into it on every call.
  const bool allocated = vertices != nullptr;
  if (!allocated)
    vertices = std::make_unique<float[]>(static_cast<size_t>(model->DrawnVertexCount()) *
                                         FloatsPerVertex);
  if (IsAnimated()) {
    const FramePair pair = CurrentFramePair();
    InterpolateFrames(*model, pair.from, pair.to, pair.weight, vertices.get());
    return;
  }
  if (allocated) return;
  // Frame 0 supplies only vertexCount vertices of an array sized for DrawnVertexCount. The extra
  // ones are appended after this copy, when the frame's own are in place.
  std::memcpy(vertices.get(), model->frames[0].vertices.get(),
              static_cast<size_t>(model->vertexCount) * VertexStride);
  model->AppendExtraVertices(vertices.get());
}

void ModelInstance::BindSkin(bool textured) const {
  if (textured)
    glBindTexture(GL_TEXTURE_2D, texture);
  else
    glColor3f(1.0f, 1.0f, 1.0f);
}

// Any mode that is neither of the two named ones is drawn in immediate mode. The client vertices
// or the buffer for the mode must have been prepared before.
void ModelInstance::Submit(int renderMode) const {
  const bool textured = texture != 0;
  BindSkin(textured);
  if (renderMode == BufferObjects)
    SubmitBufferObjects(textured);
  else if (renderMode == VertexArrays)
    SubmitArrays(textured);
  else
    SubmitImmediate(textured, model->DetailIndices(detail_),
                    3 * static_cast<size_t>(model->DetailTriangles(detail_)));
}

void ModelInstance::SubmitImmediate(bool textured, const uint16_t* corners,
                                    size_t cornerCount) const {
  // The skin stays bound afterwards in this mode.
  glBegin(GL_TRIANGLES);
  for (size_t corner = 0; corner < cornerCount; ++corner) {
    // One index serves both arrays: two floats per vertex in the texture coordinates,
    // FloatsPerVertex in the drawn vertices. glVertex comes last because it emits the corner with
    // the normal and texture coordinate current at that moment.
    const int index = corners[corner];
    if (textured) glTexCoord2fv(model->texCoords.get() + 2 * index);
    const float* vertex = vertices.get() + index * FloatsPerVertex;
    glNormal3fv(vertex);
    glVertex3fv(vertex + 3);
  }
  glEnd();
}

namespace {

void EnableArrays(bool textured) {
  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_NORMAL_ARRAY);
  if (textured) glEnableClientState(GL_TEXTURE_COORD_ARRAY);
}

// Must get the same value of textured as EnableArrays did, or the texture coordinate array would
// stay enabled for whatever is drawn next.
void DisableArrays(bool textured) {
  glDisableClientState(GL_VERTEX_ARRAY);
  glDisableClientState(GL_NORMAL_ARRAY);
  if (!textured) return;
  glDisableClientState(GL_TEXTURE_COORD_ARRAY);
  glBindTexture(GL_TEXTURE_2D, 0);
}

// Draws cornerCount corners from client arrays: drawn vertices (normal, position) and, when
// textured, their texture coordinates.
void DrawClientArrays(bool textured, const float* drawn, const float* texCoords,
                      const uint16_t* corners, size_t cornerCount) {
  if (textured) glTexCoordPointer(2, GL_FLOAT, 0, texCoords);
  glNormalPointer(GL_FLOAT, VertexStride, drawn);
  glVertexPointer(3, GL_FLOAT, VertexStride, drawn + 3);
  EnableArrays(textured);
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(cornerCount), GL_UNSIGNED_SHORT, corners);
  DisableArrays(textured);
}

}  // namespace

// Passes plain memory addresses for vertices and corners. GL takes them as such only while no
// array or element buffer is bound; otherwise they would be read as offsets.
void ModelInstance::SubmitArrays(bool textured) const {
  DrawClientArrays(textured, vertices.get(), model->texCoords.get(), model->DetailIndices(detail_),
                   3 * static_cast<size_t>(model->DetailTriangles(detail_)));
}

void ModelInstance::SubmitBufferObjects(bool textured) const {
  if (textured) {
    glBindBuffer(GL_ARRAY_BUFFER, model->GetTexCoordBuffer());
    glTexCoordPointer(2, GL_FLOAT, 0, BufferOffset(0));
  }
  // A pointer call records the buffer bound at that moment. That lets texture coordinates and
  // vertices come from two buffers, and lets the binding be dropped below before anything is
  // drawn.
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
  glNormalPointer(GL_FLOAT, VertexStride, BufferOffset(0));
  glVertexPointer(3, GL_FLOAT, VertexStride, BufferOffset(3 * sizeof(float)));
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  EnableArrays(textured);
  // Unlike the vertex arrays, the indices are read from the buffer bound at the time of the draw
  // call, so this one is released only afterwards.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, model->GetIndexBuffer(detail_));
  glDrawElements(GL_TRIANGLES, 3 * model->DetailTriangles(detail_), GL_UNSIGNED_SHORT,
                 BufferOffset(0));
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
  DisableArrays(textured);
}

void ModelInstance::PrepareCovering(int renderMode, const WindowMapping& window, bool cullBack,
                                    int detail) {
  // Used in the buffer-object mode too, because the coverage test and the gathering need the
  // vertices in memory.
  PrepareClientVertices();
  detail_ = detail;
  keptCorners_.clear();
  KeepTrianglesThatMayCoverPixels(window, vertices.get() + 3, FloatsPerVertex,
                                  model->DrawnVertexCount(), model->DetailIndices(detail),
                                  model->DetailTriangles(detail), cullBack, keptCorners_,
                                  coverageScratch_);
  handedOver_ = keptCorners_.size() / 3;
  gatheredFor_ = renderMode;
  // Immediate mode goes through the full vertex array, so here the corners keep the model's own
  // numbering.
  if (renderMode == ImmediateMode) return;
  // The kept triangles' vertices in the order they are first met, so that the renderer
  // transforms those and no others.
  const bool textured = texture != 0;
  // Kept corners 7, 9, 7 gather vertex 7 at place 0 and vertex 9 at place 1, and are rewritten as
  // 0, 1, 0. Places count distinct 16-bit corners, so they fit 16 bits as well.
  gatheredIndex_.assign(static_cast<size_t>(model->DrawnVertexCount()), -1);
  gatheredVertices_.clear();
  gatheredTexCoords_.clear();
  for (uint16_t& corner : keptCorners_) {
    int32_t& place = gatheredIndex_[corner];
    if (place < 0) {
      place = static_cast<int32_t>(gatheredVertices_.size() / FloatsPerVertex);
      const float* vertex = vertices.get() + static_cast<size_t>(corner) * FloatsPerVertex;
      gatheredVertices_.insert(gatheredVertices_.end(), vertex, vertex + FloatsPerVertex);
      // DrawPrepared looks at texture again, so a skin must not be given to an untextured instance
      // between the two halves: no coordinates would have been gathered for it.
      if (textured) {
        const float* uv = model->texCoords.get() + 2 * static_cast<size_t>(corner);
        gatheredTexCoords_.insert(gatheredTexCoords_.end(), uv, uv + 2);
      }
    }
    corner = static_cast<uint16_t>(place);
  }
}

void ModelInstance::DrawPrepared(int renderMode) const {
  if (!visible) return;
  // gatheredFor_ starts at -1, so drawing a visible instance in one of the drawing modes before
  // anything was prepared ends here too. The check matters because corners number different arrays
  // in immediate mode than in the others.
  if (renderMode != gatheredFor_)
    throw std::logic_error("DrawPrepared() in another mode than PrepareCovering() was given.");
  const bool textured = texture != 0;
  BindSkin(textured);
  if (renderMode == ImmediateMode) {
    SubmitImmediate(textured, keptCorners_.data(), keptCorners_.size());
    return;
  }
  // From the instance's arrays: no buffer object may be bound.
  if (renderMode == BufferObjects) {
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
  }
  DrawClientArrays(textured, gatheredVertices_.data(), gatheredTexCoords_.data(),
                   keptCorners_.data(), keptCorners_.size());
}
