// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#pragma once
// Linear blending of two key frames of a model into a drawn vertex array, once per drawn frame
// of every animated instance. Key frames start on 16-byte boundaries, so on x86-64 the blend
// runs four floats at a time with aligned loads, or eight or sixteen at a time where the
// processor has AVX or AVX-512 (chosen when the program first blends); the destination (a heap
// array or a mapped buffer object) may lie anywhere. Every path gives the positions of the
// scalar twins to the bit and the normals within 1e-6 of theirs.

#include <cstddef>
#include <vector>

#include "assets/Model.h"

// dest[k] = a[k] + (b[k] - a[k]) × t for k < count; a and b start on 16-byte boundaries.
void LerpFloats(const float* a, const float* b, float t, float* dest, size_t count);

// The same one float at a time, with the same result to the bit: the path of machines without
// SSE, and the reference that the four-wide path is checked against.
void LerpFloatsScalar(const float* a, const float* b, float t, float* dest, size_t count);

// Scales the normal of each of the first count vertices of a vertex array to unit length; a
// zero normal stays zero. On x86-64 four, eight or sixteen vertices at a time, each component
// within 1e-6 of the scalar twin's; the array may lie anywhere.
void NormalizeNormals(float* vertices, size_t count);

// The same one vertex at a time: the path of machines without SSE, the tail of the four-wide
// path and the reference it is checked against.
void NormalizeNormalsScalar(float* vertices, size_t count);

// Fills dest, room for model.DrawnVertexCount() vertices, with frames from and to of model
// blended by weight (0 gives from, 1 gives to): base vertices blended, their normals made unit
// length again (a zero normal stays zero), then the extra vertices appended. On x86-64 the base
// vertices are blended and normalised four, eight or sixteen at a time in one pass: the
// positions as LerpFloatsScalar gives them to the bit, the normals within 1e-6 of
// NormalizeNormalsScalar's.
void InterpolateFrames(const Model& model, int from, int to, float weight, float* dest);

// One way of running the functions above: "scalar" (the twins), "sse" (four floats or vertices
// at a time), "avx" (eight) or "avx512" (sixteen).
struct FrameInterpolationPath {
  const char* name;
  void (*lerpFloats)(const float* a, const float* b, float t, float* dest, size_t count);
  void (*normalizeNormals)(float* vertices, size_t count);
  void (*interpolateFrames)(const Model& model, int from, int to, float weight, float* dest);
};

// The paths this machine's processor can run, narrowest first; the functions above run the
// last. For the tests and benchmarks, which hold each to the scalar one.
const std::vector<FrameInterpolationPath>& FrameInterpolationPaths();
