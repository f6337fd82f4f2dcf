// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#include "assets/FrameInterpolation.h"

#include "geometry/Vec3.h"

#if defined(__SSE__)
#include <immintrin.h>

#include <cfloat>
#include <cstdint>
#include <cstring>
#include <type_traits>
#endif

namespace {

// The blend of two key frames, written once for one float and for a register of floats alike:
// out = from + (to - from) × weight. One operation a statement, so that no compiler fuses the
// product and the sum into one rounding (the file is built without contraction as well): every
// width gives the scalar floats to the bit. The result goes out through a reference, as a
// function built without AVX may not take or give 32- and 64-byte registers by value.
template <class Floats>
inline __attribute__((always_inline)) void Blend(Floats& out, const Floats& from,
                                                 const Floats& to, const Floats& weight) {
  const Floats difference = to - from;
  const Floats step = difference * weight;
  out = from + step;
}

}  // namespace

void LerpFloatsScalar(const float* a, const float* b, float t, float* dest, size_t count) {
  for (size_t k = 0; k < count; ++k) Blend(dest[k], a[k], b[k], t);
}

void NormalizeNormalsScalar(float* vertices, size_t count) {
  for (size_t vertex = 0; vertex < count; ++vertex) {
    float* normal = vertices + vertex * FloatsPerVertex;
    Vec3 unit{normal[0], normal[1], normal[2]};
    Normalize(unit);
    normal[0] = unit.x;
    normal[1] = unit.y;
    normal[2] = unit.z;
  }
}

namespace {

void InterpolateFramesScalar(const Model& model, int from, int to, float weight, float* dest) {
  const size_t vertexCount = static_cast<size_t>(model.vertexCount);
  LerpFloatsScalar(model.frames[from].vertices.get(), model.frames[to].vertices.get(), weight,
                   dest, vertexCount * FloatsPerVertex);
  NormalizeNormalsScalar(dest, vertexCount);
  model.AppendExtraVertices(dest);
}

constexpr FrameInterpolationPath ScalarPath{"scalar", LerpFloatsScalar, NormalizeNormalsScalar,
                                            InterpolateFramesScalar};

}  // namespace

#if defined(__SSE__)

namespace {

// --- The loops, written once for every width ---------------------------------------------
// Lanes is one width's steps (SseLanes, AvxLanes and Avx512Lanes below): Register, a register
// of Floats floats, and six of them hold Floats vertices; Splat, LoadKeyFrame (from a key
// frame, on a 16-byte boundary), Load and Store of one register; Normalize, which makes the
// normals of the vertices in six registers unit length, or returns false and leaves them alone
// where one squared length is not an ordinary number; Leave, run when the width's code is done;
// Narrower, the width that takes what is left (void: the scalar twins take it). The loops are
// not built for a width's instruction set themselves, as a target cannot follow a template
// argument: each width's LerpRegisters, NormalizeGroups and InterpolateGroups, built for it,
// run them with every step inline (flatten). So the loops pass registers only by reference.

template <class Lanes>
inline void BlendRegister(typename Lanes::Register& out, const float* a, const float* b,
                          const typename Lanes::Register& weight) {
  typename Lanes::Register from, to;
  Lanes::LoadKeyFrame(from, a);
  Lanes::LoadKeyFrame(to, b);
  Blend(out, from, to, weight);
}

// Blends the floats of a and b a register at a time while a register's worth remains; returns
// how many it blended.
template <class Lanes>
size_t LerpLoop(const float* a, const float* b, float t, float* dest, size_t count) {
  typename Lanes::Register weight;
  Lanes::Splat(weight, t);
  size_t k = 0;
  for (; k + Lanes::Floats <= count; k += Lanes::Floats) {
    typename Lanes::Register blended;
    BlendRegister<Lanes>(blended, a + k, b + k, weight);
    Lanes::Store(dest + k, blended);
  }
  Lanes::Leave();
  return k;
}

// Vertices from first on, Floats at a time while that many remain, into six registers (blended
// from the key frames a and b by t, or else as they lie in dest), their normals made unit
// length, and out to dest. Stops at the end, or at a group that Normalize leaves alone, before
// storing it; returns where it stopped.
template <class Lanes, bool Blending>
size_t GroupLoop(const float* a, const float* b, float t, float* dest, size_t first,
                 size_t count) {
  typename Lanes::Register weight;
  Lanes::Splat(weight, t);
  size_t vertex = first;
  for (; vertex + Lanes::Floats <= count; vertex += Lanes::Floats) {
    const size_t at = vertex * FloatsPerVertex;
    typename Lanes::Register group[FloatsPerVertex];
#pragma GCC unroll 6
    for (size_t r = 0; r < FloatsPerVertex; ++r) {
      const size_t k = at + r * Lanes::Floats;
      if constexpr (Blending) {
        BlendRegister<Lanes>(group[r], a + k, b + k, weight);
      } else {
        Lanes::Load(group[r], dest + k);
      }
    }
    if (!Lanes::Normalize(group)) break;
#pragma GCC unroll 6
    for (size_t r = 0; r < FloatsPerVertex; ++r) {
      Lanes::Store(dest + at + r * Lanes::Floats, group[r]);
    }
  }
  Lanes::Leave();
  return vertex;
}

// The paths: each width's loop, then the narrower ones' on what is left, then the scalar twins.

template <class Lanes>
void LerpFloatsFrom(const float* a, const float* b, float t, float* dest, size_t count) {
  const size_t k = Lanes::LerpRegisters(a, b, t, dest, count);
  using Narrower = typename Lanes::Narrower;
  if constexpr (std::is_void_v<Narrower>) {
    LerpFloatsScalar(a + k, b + k, t, dest + k, count - k);
  } else {
    LerpFloatsFrom<Narrower>(a + k, b + k, t, dest + k, count - k);
  }
}

// The way of a group that the wide loops leave, with a zero, subnormal, overflowing or NaN
// squared length among its normals, which the scalar twin scales into range first: blended
// (where a is given) and normalised by the scalar twins in a copy of its own, so that nothing
// is read back from dest, which may be a mapped buffer. Rare: degenerate triangles, or
// opposite normals blended half-way. Never inline, so that the loops' registers stay theirs.
__attribute__((noinline, cold)) void NormalizeGroupByScalarTwins(const float* a, const float* b,
                                                                float t, float* dest,
                                                                size_t count) {
  alignas(16) float group[16 * FloatsPerVertex];
  const size_t floats = count * FloatsPerVertex;
  if (a != nullptr) {
    LerpFloatsScalar(a, b, t, group, floats);
  } else {
    std::memcpy(group, dest, floats * sizeof(float));
  }
  NormalizeNormalsScalar(group, count);
  std::memcpy(dest, group, floats * sizeof(float));
}

template <class Lanes, bool Blending>
size_t NormalizeGroupsFrom(const float* a, const float* b, float t, float* dest, size_t first,
                           size_t count) {
  size_t vertex = first;
  for (;;) {
    if constexpr (Blending) {
      vertex = Lanes::InterpolateGroups(a, b, t, dest, vertex, count);
    } else {
      vertex = Lanes::NormalizeGroups(dest, vertex, count);
    }
    if (vertex + Lanes::Floats > count) break;
    const size_t at = vertex * FloatsPerVertex;
    NormalizeGroupByScalarTwins(Blending ? a + at : nullptr, Blending ? b + at : nullptr, t,
                                dest + at, Lanes::Floats);
    vertex += Lanes::Floats;
  }
  using Narrower = typename Lanes::Narrower;
  if constexpr (std::is_void_v<Narrower>) {
    return vertex;
  } else {
    return NormalizeGroupsFrom<Narrower, Blending>(a, b, t, dest, vertex, count);
  }
}

template <class Lanes>
void NormalizeNormalsFrom(float* vertices, size_t count) {
  const size_t vertex =
      NormalizeGroupsFrom<Lanes, false>(nullptr, nullptr, 0.0f, vertices, 0, count);
  NormalizeNormalsScalar(vertices + vertex * FloatsPerVertex, count - vertex);
}

template <class Lanes>
void InterpolateFramesFrom(const Model& model, int from, int to, float weight, float* dest) {
  const size_t vertexCount = static_cast<size_t>(model.vertexCount);
  const float* a = model.frames[from].vertices.get();
  const float* b = model.frames[to].vertices.get();
  const size_t vertex = NormalizeGroupsFrom<Lanes, true>(a, b, weight, dest, 0, vertexCount);
  const size_t done = vertex * FloatsPerVertex, left = vertexCount - vertex;
  LerpFloatsScalar(a + done, b + done, weight, dest + done, left * FloatsPerVertex);
  NormalizeNormalsScalar(dest + done, left);
  model.AppendExtraVertices(dest);
}

template <class Lanes>
constexpr FrameInterpolationPath PathOf() {
  return {Lanes::Name, LerpFloatsFrom<Lanes>, NormalizeNormalsFrom<Lanes>,
          InterpolateFramesFrom<Lanes>};
}

// A width's loops as its own functions, with the attributes given: the width's target where it
// has one, and flatten, which brings every step inline. Written once here, as the target
// cannot follow a template argument.
#define GUPPEX_WIDTH_LOOPS(Lanes, ...)                                                      \
  __attribute__((__VA_ARGS__)) static size_t LerpRegisters(const float* a, const float* b,  \
                                                           float t, float* dest,            \
                                                           size_t count) {                  \
    return LerpLoop<Lanes>(a, b, t, dest, count);                                           \
  }                                                                                         \
  __attribute__((__VA_ARGS__)) static size_t NormalizeGroups(float* vertices, size_t first, \
                                                             size_t count) {                \
    return GroupLoop<Lanes, false>(nullptr, nullptr, 0.0f, vertices, first, count);         \
  }                                                                                         \
  __attribute__((__VA_ARGS__)) static size_t InterpolateGroups(                             \
      const float* a, const float* b, float t, float* dest, size_t first, size_t count) {   \
    return GroupLoop<Lanes, true>(a, b, t, dest, first, count);                             \
  }

// --- Four vertices at a time, SSE ---------------------------------------------------------

// The blended normals of four vertices, 24 floats in six registers v as they lie in memory,
// made unit length where all four squared lengths are ordinary numbers: by the reciprocal
// square root estimate and one Newton step, within 5e-7 of the scalar result per component.
// Else false, v untouched.
inline __attribute__((always_inline)) bool NormalizeFour(__m128* v) {
  // Normals to one register per axis: x0 x1 x2 x3, and so on.
  const __m128 xy01 = _mm_shuffle_ps(v[0], v[1], _MM_SHUFFLE(3, 2, 1, 0));  // x0 y0 x1 y1
  const __m128 xy23 = _mm_shuffle_ps(v[3], v[4], _MM_SHUFFLE(3, 2, 1, 0));  // x2 y2 x3 y3
  const __m128 zz01 = _mm_shuffle_ps(v[0], v[2], _MM_SHUFFLE(0, 0, 2, 2));  // z0 z0 z1 z1
  const __m128 zz23 = _mm_shuffle_ps(v[3], v[5], _MM_SHUFFLE(0, 0, 2, 2));  // z2 z2 z3 z3
  __m128 x = _mm_shuffle_ps(xy01, xy23, _MM_SHUFFLE(2, 0, 2, 0));
  __m128 y = _mm_shuffle_ps(xy01, xy23, _MM_SHUFFLE(3, 1, 3, 1));
  __m128 z = _mm_shuffle_ps(zz01, zz23, _MM_SHUFFLE(2, 0, 2, 0));

  const __m128 squared = _mm_add_ps(_mm_add_ps(_mm_mul_ps(x, x), _mm_mul_ps(y, y)), _mm_mul_ps(z, z));
  const __m128 ordinary = _mm_and_ps(_mm_cmpge_ps(squared, _mm_set1_ps(FLT_MIN)),
                                     _mm_cmple_ps(squared, _mm_set1_ps(FLT_MAX)));
  if (_mm_movemask_ps(ordinary) != 0xF) return false;
  const __m128 estimate = _mm_rsqrt_ps(squared);
  // y' = y (1.5 - 0.5 s y²)
  const __m128 inverse = _mm_mul_ps(
      estimate, _mm_sub_ps(_mm_set1_ps(1.5f), _mm_mul_ps(_mm_mul_ps(_mm_set1_ps(0.5f), squared),
                                                         _mm_mul_ps(estimate, estimate))));
  x = _mm_mul_ps(x, inverse);
  y = _mm_mul_ps(y, inverse);
  z = _mm_mul_ps(z, inverse);

  // And back into place, the positions untouched.
  const __m128 uxy01 = _mm_unpacklo_ps(x, y);  // x0 y0 x1 y1
  const __m128 uxy23 = _mm_unpackhi_ps(x, y);  // x2 y2 x3 y3
  v[0] = _mm_shuffle_ps(uxy01, _mm_shuffle_ps(z, v[0], _MM_SHUFFLE(3, 3, 0, 0)),
                        _MM_SHUFFLE(2, 0, 1, 0));
  v[1] = _mm_shuffle_ps(v[1], uxy01, _MM_SHUFFLE(3, 2, 1, 0));
  v[2] = _mm_move_ss(v[2], _mm_shuffle_ps(z, z, _MM_SHUFFLE(1, 1, 1, 1)));
  v[3] = _mm_shuffle_ps(uxy23, _mm_shuffle_ps(z, v[3], _MM_SHUFFLE(3, 3, 2, 2)),
                        _MM_SHUFFLE(2, 0, 1, 0));
  v[4] = _mm_shuffle_ps(v[4], uxy23, _MM_SHUFFLE(3, 2, 1, 0));
  v[5] = _mm_move_ss(v[5], _mm_shuffle_ps(z, z, _MM_SHUFFLE(3, 3, 3, 3)));
  return true;
}

// SSE is part of every x86-64 processor: these need no target of their own.
struct SseLanes {
  using Register = __m128;
  using Narrower = void;
  static constexpr const char* Name = "sse";
  static constexpr size_t Floats = 4;

  static void Splat(Register& r, float value) { r = _mm_set1_ps(value); }
  static void LoadKeyFrame(Register& r, const float* at) { r = _mm_load_ps(at); }
  static void Load(Register& r, const float* at) { r = _mm_loadu_ps(at); }
  static void Store(float* at, const Register& r) { _mm_storeu_ps(at, r); }
  static bool Normalize(Register* group) { return NormalizeFour(group); }
  static void Leave() {}

  GUPPEX_WIDTH_LOOPS(SseLanes, flatten)
};

// --- Eight vertices at a time on processors with AVX --------------------------------------
// Eight vertices are 48 floats in six registers as they lie in memory, and they stay there:
// only copies of the normals are gathered, one register per axis, to work out the eight
// inverse lengths; these then go back out as one factor per float (the inverse length on a
// normal's floats, 1 on a position's) and each register is multiplied by its factors, as on
// the sixteen-wide path. A position times 1 is the position, so the positions stay equal to
// the scalar blend to the bit, and each normal float is the scalar twin's product. The
// gathering is mostly blends, which more of the processor's units run than shuffles. No fused
// multiply-add is enabled here.
#define GUPPEX_AVX __attribute__((target("avx")))

// Four vertices, 24 floats, in three registers r as they lie in memory, by 128-bit halves:
//   r[0]: n0x n0y n0z p0x | p0y p0z n1x n1y
//   r[1]: n1z p1x p1y p1z | n2x n2y n2z p2x
//   r[2]: p2y p2z n3x n3y | n3z p3x p3y p3z
// Gives the x and y components of the four normals in xy, n0 n1 | n2 n3, and their z
// components in z, n1 at 0 and n0 at 2 | n3 at 0 and n2 at 2: one permute and four blends.
GUPPEX_AVX inline __attribute__((always_inline)) void GatherFour(const __m256* r, __m256& xy,
                                                                 __m256& z) {
  const __m256 even = _mm256_blend_ps(r[0], r[1], 0xF0);        // n0 p0x | n2 p2x
  const __m256 odd = _mm256_permute2f128_ps(r[0], r[2], 0x21);  // p0y p0z n1x n1y | .. n3x n3y
  const __m256 oddZ = _mm256_blend_ps(r[1], r[2], 0xF0);        // n1z ... | n3z ...
  xy = _mm256_blend_ps(even, odd, 0xCC);
  z = _mm256_blend_ps(even, oddZ, 0x11);
}

// floats times the elements of source that control picks, each half from its own half.
GUPPEX_AVX inline __attribute__((always_inline)) __m256 TimesPicked(__m256 floats, __m256 source,
                                                                   __m256i control) {
  return _mm256_mul_ps(floats, _mm256_permutevar_ps(source, control));
}

// The factors of eight vertices in order 0 1 4 5 | 2 3 6 7 to those of the six registers as in
// memory, the inverse length on a normal's floats and 1 on a position's: each register's
// factors by one in-half permute of a copy of the inverse lengths with ones blended in.
GUPPEX_AVX inline __attribute__((always_inline)) void ScaleEight(__m256 inverse, __m256* v) {
  const __m256 one = _mm256_set1_ps(1.0f);
  const __m256 low = _mm256_permute2f128_ps(inverse, inverse, 0x00);   // i0 i1 i4 i5 twice
  const __m256 high = _mm256_permute2f128_ps(inverse, inverse, 0x11);  // i2 i3 i6 i7 twice
  const __m256 first = _mm256_blend_ps(low, one, 0x5A);       // i0 1 i4 1 | 1 i1 1 i5
  const __m256 middle = _mm256_blend_ps(inverse, one, 0x21);  // 1 i1 i4 i5 | i2 1 i6 i7
  const __m256 last = _mm256_blend_ps(high, one, 0x11);       // 1 i3 i6 i7 | 1 i3 i6 i7
  // i0 i0 i0 1 | 1 1 i1 i1
  v[0] = TimesPicked(v[0], first, _mm256_setr_epi32(0, 0, 0, 1, 0, 0, 1, 1));
  // i1 1 1 1 | i2 i2 i2 1
  v[1] = TimesPicked(v[1], middle, _mm256_setr_epi32(1, 0, 0, 0, 0, 0, 0, 1));
  // 1 1 i3 i3 | i3 1 1 1
  v[2] = TimesPicked(v[2], last, _mm256_setr_epi32(0, 0, 1, 1, 1, 0, 0, 0));
  // i4 i4 i4 1 | 1 1 i5 i5
  v[3] = TimesPicked(v[3], first, _mm256_setr_epi32(2, 2, 2, 1, 0, 0, 3, 3));
  // i5 1 1 1 | i6 i6 i6 1
  v[4] = TimesPicked(v[4], middle, _mm256_setr_epi32(3, 0, 0, 0, 2, 2, 2, 1));
  // 1 1 i7 i7 | i7 1 1 1
  v[5] = TimesPicked(v[5], last, _mm256_setr_epi32(0, 0, 3, 3, 3, 0, 0, 0));
}

// Clears the upper halves of the registers before code without AVX runs: the narrower loops,
// the scalar twins and the caller's code. The compiler does not do it itself at the end of
// these functions, and without it the caller's own SSE code runs ten times slower on some
// processors.
GUPPEX_AVX inline void LeaveAvx() { _mm256_zeroupper(); }

// Eight vertices in place, as in memory, the normals made unit length where all eight squared
// lengths are ordinary numbers, by the estimate and one Newton step as the four-wide path does
// it; else false, v untouched.
GUPPEX_AVX inline __attribute__((always_inline)) bool NormalizeEight(__m256* v) {
  __m256 xy0145, z0145, xy2367, z2367;
  GatherFour(v, xy0145, z0145);
  GatherFour(v + 3, xy2367, z2367);
  // Vertex order 0 1 4 5 | 2 3 6 7 from here on.
  const __m256 x = _mm256_shuffle_ps(xy0145, xy2367, _MM_SHUFFLE(2, 0, 2, 0));
  const __m256 y = _mm256_shuffle_ps(xy0145, xy2367, _MM_SHUFFLE(3, 1, 3, 1));
  const __m256 z = _mm256_shuffle_ps(z0145, z2367, _MM_SHUFFLE(0, 2, 0, 2));
  const __m256 squared =
      _mm256_add_ps(_mm256_add_ps(_mm256_mul_ps(x, x), _mm256_mul_ps(y, y)), _mm256_mul_ps(z, z));
  const __m256 ordinary =
      _mm256_and_ps(_mm256_cmp_ps(squared, _mm256_set1_ps(FLT_MIN), _CMP_GE_OQ),
                    _mm256_cmp_ps(squared, _mm256_set1_ps(FLT_MAX), _CMP_LE_OQ));
  if (_mm256_movemask_ps(ordinary) != 0xFF) return false;
  const __m256 estimate = _mm256_rsqrt_ps(squared);
  const __m256 inverse = _mm256_mul_ps(
      estimate, _mm256_sub_ps(_mm256_set1_ps(1.5f),
                              _mm256_mul_ps(_mm256_mul_ps(_mm256_set1_ps(0.5f), squared),
                                            _mm256_mul_ps(estimate, estimate))));
  ScaleEight(inverse, v);
  return true;
}

struct AvxLanes {
  using Register = __m256;
  using Narrower = SseLanes;
  static constexpr const char* Name = "avx";
  static constexpr size_t Floats = 8;

  GUPPEX_AVX static void Splat(Register& r, float value) { r = _mm256_set1_ps(value); }
  GUPPEX_AVX static void LoadKeyFrame(Register& r, const float* at) { r = _mm256_loadu_ps(at); }
  GUPPEX_AVX static void Load(Register& r, const float* at) { r = _mm256_loadu_ps(at); }
  GUPPEX_AVX static void Store(float* at, const Register& r) { _mm256_storeu_ps(at, r); }
  GUPPEX_AVX static bool Normalize(Register* group) { return NormalizeEight(group); }
  GUPPEX_AVX static void Leave() { LeaveAvx(); }

  GUPPEX_WIDTH_LOOPS(AvxLanes, target("avx"), flatten)
};

// --- Sixteen vertices at a time on processors with AVX-512 --------------------------------
// Sixteen vertices are 96 floats in six registers as they lie in memory. Three two-register
// permutes and two blends gather each axis of the sixteen normals into one register; the
// sixteen inverse lengths then go back out as one factor per float (the inverse length on a
// normal's floats, 1 on a position's) by one permute a register, and each register is
// multiplied by its factors. A position times 1 is the position, so the positions stay equal
// to the scalar blend to the bit, and each normal float is the scalar twin's product. AVX-512
// brings fused multiply-add: this file is built with -ffp-contract=off so that the blend's
// product and sum stay two roundings.
#define GUPPEX_AVX512 __attribute__((target("avx512f")))

// The permute indices and masks, worked out once.
struct SixteenLayout {
  // Axis c of vertex i is float 6i + c: element (6i + c) % 32 of the register pair holding
  // floats 32p..32p + 31, p = (6i + c) / 32.
  int32_t gather[3][16];
  uint16_t fromPair[3][3];  // the vertices whose axis c comes from pair p
  // Float e of register r belongs to vertex (16r + e) / 6, a normal's when (16r + e) % 6 < 3.
  int32_t scatter[6][16];
  uint16_t normalFloats[6];
};

constexpr SixteenLayout MakeSixteenLayout() {
  SixteenLayout layout{};
  for (int axis = 0; axis < 3; ++axis) {
    for (int vertex = 0; vertex < 16; ++vertex) {
      const int at = FloatsPerVertex * vertex + axis;
      layout.gather[axis][vertex] = at % 32;
      uint16_t& pair = layout.fromPair[axis][at / 32];
      pair = static_cast<uint16_t>(pair | 1u << vertex);
    }
  }
  for (int r = 0; r < 6; ++r) {
    for (int e = 0; e < 16; ++e) {
      const int at = 16 * r + e;
      layout.scatter[r][e] = at / FloatsPerVertex;
      uint16_t& normal = layout.normalFloats[r];
      if (at % FloatsPerVertex < 3) normal = static_cast<uint16_t>(normal | 1u << e);
    }
  }
  return layout;
}

constexpr SixteenLayout Sixteen = MakeSixteenLayout();

// Sixteen vertices in place, the normals made unit length by the estimate where all sixteen
// squared lengths are ordinary numbers; else false, v untouched.
GUPPEX_AVX512 inline __attribute__((always_inline)) bool NormalizeSixteen(__m512* v) {
  __m512 axes[3];
#pragma GCC unroll 3
  for (int axis = 0; axis < 3; ++axis) {
    const __m512i index = _mm512_loadu_si512(Sixteen.gather[axis]);
    __m512 gathered = _mm512_permutex2var_ps(v[0], index, v[1]);
    gathered = _mm512_mask_blend_ps(Sixteen.fromPair[axis][1], gathered,
                                    _mm512_permutex2var_ps(v[2], index, v[3]));
    axes[axis] = _mm512_mask_blend_ps(Sixteen.fromPair[axis][2], gathered,
                                      _mm512_permutex2var_ps(v[4], index, v[5]));
  }
  const __m512 squared = _mm512_add_ps(
      _mm512_add_ps(_mm512_mul_ps(axes[0], axes[0]), _mm512_mul_ps(axes[1], axes[1])),
      _mm512_mul_ps(axes[2], axes[2]));
  const __mmask16 ordinary = static_cast<__mmask16>(
      _mm512_cmp_ps_mask(squared, _mm512_set1_ps(FLT_MIN), _CMP_GE_OQ) &
      _mm512_cmp_ps_mask(squared, _mm512_set1_ps(FLT_MAX), _CMP_LE_OQ));
  if (ordinary != 0xFFFF) return false;
  // The estimate and one Newton step, as the four- and eight-wide paths work them out; the
  // zero-masked form, as the plain one leaves GCC warning about its undefined source.
  const __m512 estimate = _mm512_maskz_rsqrt14_ps(0xFFFF, squared);
  const __m512 inverse = _mm512_mul_ps(
      estimate, _mm512_sub_ps(_mm512_set1_ps(1.5f),
                              _mm512_mul_ps(_mm512_mul_ps(_mm512_set1_ps(0.5f), squared),
                                            _mm512_mul_ps(estimate, estimate))));
  const __m512 one = _mm512_set1_ps(1.0f);
#pragma GCC unroll 6
  for (int r = 0; r < 6; ++r) {
    const __m512 factors = _mm512_mask_permutexvar_ps(
        one, Sixteen.normalFloats[r], _mm512_loadu_si512(Sixteen.scatter[r]), inverse);
    v[r] = _mm512_mul_ps(v[r], factors);
  }
  return true;
}

struct Avx512Lanes {
  using Register = __m512;
  using Narrower = AvxLanes;
  static constexpr const char* Name = "avx512";
  static constexpr size_t Floats = 16;

  GUPPEX_AVX512 static void Splat(Register& r, float value) { r = _mm512_set1_ps(value); }
  GUPPEX_AVX512 static void LoadKeyFrame(Register& r, const float* at) { r = _mm512_loadu_ps(at); }
  GUPPEX_AVX512 static void Load(Register& r, const float* at) { r = _mm512_loadu_ps(at); }
  GUPPEX_AVX512 static void Store(float* at, const Register& r) { _mm512_storeu_ps(at, r); }
  GUPPEX_AVX512 static bool Normalize(Register* group) { return NormalizeSixteen(group); }
  GUPPEX_AVX512 static void Leave() { LeaveAvx(); }

  GUPPEX_WIDTH_LOOPS(Avx512Lanes, target("avx512f"), flatten)
};

#undef GUPPEX_AVX512
#undef GUPPEX_AVX
#undef GUPPEX_WIDTH_LOOPS

std::vector<FrameInterpolationPath> MachinePaths() {
  std::vector<FrameInterpolationPath> paths{ScalarPath, PathOf<SseLanes>()};
  __builtin_cpu_init();
  if (__builtin_cpu_supports("avx")) paths.push_back(PathOf<AvxLanes>());
  if (__builtin_cpu_supports("avx512f")) paths.push_back(PathOf<Avx512Lanes>());
  return paths;
}

}  // namespace

#else

namespace {

std::vector<FrameInterpolationPath> MachinePaths() { return {ScalarPath}; }

}  // namespace

#endif

const std::vector<FrameInterpolationPath>& FrameInterpolationPaths() {
  static const std::vector<FrameInterpolationPath> paths = MachinePaths();
  return paths;
}

namespace {

// Picked once, the first time a frame is blended.
const FrameInterpolationPath& Widest() {
  static const FrameInterpolationPath widest = FrameInterpolationPaths().back();
  return widest;
}

}  // namespace

void LerpFloats(const float* a, const float* b, float t, float* dest, size_t count) {
  Widest().lerpFloats(a, b, t, dest, count);
}

void NormalizeNormals(float* vertices, size_t count) { Widest().normalizeNormals(vertices, count); }

void InterpolateFrames(const Model& model, int from, int to, float weight, float* dest) {
  Widest().interpolateFrames(model, from, to, weight, dest);
}
