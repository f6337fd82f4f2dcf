#include "assets/FrameInterpolation.h"

#include "geometry/Vec3.h"

#if defined(__SSE__)
#include <immintrin.h>

#include <cfloat>
#include <cstdint>
#include <cstring>
#endif

void LerpFloatsScalar(const float* a, const float* b, float t, float* dest, size_t count) {
  for (size_t k = 0; k < count; ++k) {
    // One operation a statement, as the four-wide path does them: no fused multiply-add.
    const float difference = b[k] - a[k];
    const float step = difference * t;
    dest[k] = a[k] + step;
  }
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

// The scalar steps from vertex first on: the tail of the wide paths.
void InterpolateTail(const float* a, const float* b, float weight, float* dest, size_t first,
                     size_t vertexCount) {
  const size_t done = first * FloatsPerVertex;
  LerpFloatsScalar(a + done, b + done, weight, dest + done,
                   (vertexCount - first) * FloatsPerVertex);
  NormalizeNormalsScalar(dest + done, vertexCount - first);
}

constexpr FrameInterpolationPath ScalarPath{"scalar", LerpFloatsScalar, NormalizeNormalsScalar,
                                            InterpolateFramesScalar};

}  // namespace

#if defined(__SSE__)

namespace {

// Four vertices, 24 floats, in six registers. The loops over the six are unrolled so that
// they stay in registers rather than going through the stack.
struct FourVertices {
  __m128 v[6];
};

// The way of a group of vertices with a zero, subnormal, overflowing or NaN squared length
// among its normals, which the scalar twin scales into range first: the group, count vertices
// in six registers as they lie in memory, goes out of them, through the scalar twin and back.
// Rare: degenerate triangles, or opposite normals blended half-way.
void NormalizeGroupByScalarTwin(void* registers, size_t count) {
  alignas(64) float group[16 * FloatsPerVertex];
  const size_t bytes = count * FloatsPerVertex * sizeof(float);
  std::memcpy(group, registers, bytes);
  NormalizeNormalsScalar(group, count);
  std::memcpy(registers, group, bytes);
}

// The blended normals of four vertices made unit length. Where all four squared lengths are
// ordinary numbers, by the reciprocal square root estimate and one Newton step, within 5e-7 of
// the scalar result per component; else by the scalar twin.
inline __attribute__((always_inline)) void NormalizeFour(FourVertices& four) {
  __m128* v = four.v;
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
  if (_mm_movemask_ps(ordinary) != 0xF) {
    NormalizeGroupByScalarTwin(v, 4);
    return;
  }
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
}

void LerpFloatsSse(const float* a, const float* b, float t, float* dest, size_t count) {
  const __m128 weight = _mm_set1_ps(t);
  size_t k = 0;
  for (; k + 4 <= count; k += 4) {
    const __m128 from = _mm_load_ps(a + k);
    const __m128 to = _mm_load_ps(b + k);
    _mm_storeu_ps(dest + k, _mm_add_ps(from, _mm_mul_ps(_mm_sub_ps(to, from), weight)));
  }
  // 6 floats a vertex: an odd vertex count leaves two.
  LerpFloatsScalar(a + k, b + k, t, dest + k, count - k);
}

// Normalises vertices from first on four at a time while four remain; returns where it stopped.
size_t NormalizeFours(float* vertices, size_t first, size_t count) {
  size_t vertex = first;
  for (; vertex + 4 <= count; vertex += 4) {
    float* at = vertices + vertex * FloatsPerVertex;
    FourVertices four;
#pragma GCC unroll 6
    for (int r = 0; r < 6; ++r) four.v[r] = _mm_loadu_ps(at + 4 * r);
    NormalizeFour(four);
#pragma GCC unroll 6
    for (int r = 0; r < 6; ++r) _mm_storeu_ps(at + 4 * r, four.v[r]);
  }
  return vertex;
}

void NormalizeNormalsSse(float* vertices, size_t count) {
  const size_t vertex = NormalizeFours(vertices, 0, count);
  NormalizeNormalsScalar(vertices + vertex * FloatsPerVertex, count - vertex);
}

// Blends and normalises vertices from first on four at a time while four remain, a and b
// 16-byte aligned; returns where it stopped.
size_t InterpolateFours(const float* a, const float* b, float weight, float* dest, size_t first,
                        size_t vertexCount) {
  const __m128 t = _mm_set1_ps(weight);
  size_t vertex = first;
  for (; vertex + 4 <= vertexCount; vertex += 4) {
    const size_t at = vertex * FloatsPerVertex;
    FourVertices four;
#pragma GCC unroll 6
    for (int r = 0; r < 6; ++r) {
      const __m128 start = _mm_load_ps(a + at + 4 * r);
      const __m128 end = _mm_load_ps(b + at + 4 * r);
      four.v[r] = _mm_add_ps(start, _mm_mul_ps(_mm_sub_ps(end, start), t));
    }
    NormalizeFour(four);
#pragma GCC unroll 6
    for (int r = 0; r < 6; ++r) _mm_storeu_ps(dest + at + 4 * r, four.v[r]);
  }
  return vertex;
}

void InterpolateFramesSse(const Model& model, int from, int to, float weight, float* dest) {
  const size_t vertexCount = static_cast<size_t>(model.vertexCount);
  const float* a = model.frames[from].vertices.get();
  const float* b = model.frames[to].vertices.get();
  const size_t vertex = InterpolateFours(a, b, weight, dest, 0, vertexCount);
  InterpolateTail(a, b, weight, dest, vertex, vertexCount);
  model.AppendExtraVertices(dest);
}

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

// Clears the upper halves of the registers before code without AVX runs: the tails here and
// the caller's. The compiler does not do it itself at the end of these functions, and
// without it the caller's own SSE code runs ten times slower on some processors.
GUPPEX_AVX inline void LeaveAvx() { _mm256_zeroupper(); }

// Eight vertices in place, as in memory, the normals made unit length: where all eight squared
// lengths are ordinary numbers by the estimate and one Newton step as the four-wide path does
// it, else by the scalar twin.
GUPPEX_AVX inline __attribute__((always_inline)) void NormalizeEight(__m256* v) {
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
  if (_mm256_movemask_ps(ordinary) != 0xFF) {
    LeaveAvx();
    NormalizeGroupByScalarTwin(v, 8);
    return;
  }
  const __m256 estimate = _mm256_rsqrt_ps(squared);
  const __m256 inverse = _mm256_mul_ps(
      estimate, _mm256_sub_ps(_mm256_set1_ps(1.5f),
                              _mm256_mul_ps(_mm256_mul_ps(_mm256_set1_ps(0.5f), squared),
                                            _mm256_mul_ps(estimate, estimate))));
  ScaleEight(inverse, v);
}

GUPPEX_AVX void LerpFloatsAvx(const float* a, const float* b, float t, float* dest, size_t count) {
  const __m256 weight = _mm256_set1_ps(t);
  size_t k = 0;
  for (; k + 8 <= count; k += 8) {
    const __m256 from = _mm256_loadu_ps(a + k);
    const __m256 to = _mm256_loadu_ps(b + k);
    _mm256_storeu_ps(dest + k, _mm256_add_ps(from, _mm256_mul_ps(_mm256_sub_ps(to, from), weight)));
  }
  LeaveAvx();
  LerpFloatsSse(a + k, b + k, t, dest + k, count - k);
}

// Normalises vertices from first on eight at a time while eight remain; returns where it
// stopped, the upper register halves cleared.
GUPPEX_AVX size_t NormalizeEights(float* vertices, size_t first, size_t count) {
  size_t vertex = first;
  for (; vertex + 8 <= count; vertex += 8) {
    float* at = vertices + vertex * FloatsPerVertex;
    __m256 v[6];
#pragma GCC unroll 6
    for (int r = 0; r < 6; ++r) v[r] = _mm256_loadu_ps(at + 8 * r);
    NormalizeEight(v);
#pragma GCC unroll 6
    for (int r = 0; r < 6; ++r) _mm256_storeu_ps(at + 8 * r, v[r]);
  }
  LeaveAvx();
  return vertex;
}

void NormalizeNormalsAvx(float* vertices, size_t count) {
  size_t vertex = NormalizeEights(vertices, 0, count);
  vertex = NormalizeFours(vertices, vertex, count);
  NormalizeNormalsScalar(vertices + vertex * FloatsPerVertex, count - vertex);
}

// Blends and normalises vertices from first on eight at a time while eight remain; returns
// where it stopped, the upper register halves cleared.
GUPPEX_AVX size_t InterpolateEights(const float* a, const float* b, float weight, float* dest,
                                    size_t first, size_t vertexCount) {
  const __m256 t = _mm256_set1_ps(weight);
  size_t vertex = first;
  for (; vertex + 8 <= vertexCount; vertex += 8) {
    const size_t at = vertex * FloatsPerVertex;
    __m256 v[6];
#pragma GCC unroll 6
    for (int r = 0; r < 6; ++r) {
      const __m256 start = _mm256_loadu_ps(a + at + 8 * r);
      const __m256 end = _mm256_loadu_ps(b + at + 8 * r);
      v[r] = _mm256_add_ps(start, _mm256_mul_ps(_mm256_sub_ps(end, start), t));
    }
    NormalizeEight(v);
#pragma GCC unroll 6
    for (int r = 0; r < 6; ++r) _mm256_storeu_ps(dest + at + 8 * r, v[r]);
  }
  LeaveAvx();
  return vertex;
}

void InterpolateFramesAvx(const Model& model, int from, int to, float weight, float* dest) {
  const size_t vertexCount = static_cast<size_t>(model.vertexCount);
  const float* a = model.frames[from].vertices.get();
  const float* b = model.frames[to].vertices.get();
  size_t vertex = InterpolateEights(a, b, weight, dest, 0, vertexCount);
  vertex = InterpolateFours(a, b, weight, dest, vertex, vertexCount);
  InterpolateTail(a, b, weight, dest, vertex, vertexCount);
  model.AppendExtraVertices(dest);
}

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

// Sixteen vertices in place, the normals made unit length: by the estimate where all sixteen
// squared lengths are ordinary numbers, else by the scalar twin.
GUPPEX_AVX512 inline __attribute__((always_inline)) void NormalizeSixteen(__m512* v) {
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
  if (ordinary != 0xFFFF) {
    LeaveAvx();
    NormalizeGroupByScalarTwin(v, 16);
    return;
  }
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
}

GUPPEX_AVX512 void LerpFloatsAvx512(const float* a, const float* b, float t, float* dest,
                                    size_t count) {
  const __m512 weight = _mm512_set1_ps(t);
  size_t k = 0;
  for (; k + 16 <= count; k += 16) {
    const __m512 from = _mm512_loadu_ps(a + k);
    const __m512 to = _mm512_loadu_ps(b + k);
    _mm512_storeu_ps(dest + k, _mm512_add_ps(from, _mm512_mul_ps(_mm512_sub_ps(to, from), weight)));
  }
  LerpFloatsAvx(a + k, b + k, t, dest + k, count - k);
}

GUPPEX_AVX512 void NormalizeNormalsAvx512(float* vertices, size_t count) {
  size_t vertex = 0;
  for (; vertex + 16 <= count; vertex += 16) {
    float* at = vertices + vertex * FloatsPerVertex;
    __m512 v[6];
#pragma GCC unroll 6
    for (int r = 0; r < 6; ++r) v[r] = _mm512_loadu_ps(at + 16 * r);
    NormalizeSixteen(v);
#pragma GCC unroll 6
    for (int r = 0; r < 6; ++r) _mm512_storeu_ps(at + 16 * r, v[r]);
  }
  vertex = NormalizeEights(vertices, vertex, count);
  vertex = NormalizeFours(vertices, vertex, count);
  NormalizeNormalsScalar(vertices + vertex * FloatsPerVertex, count - vertex);
}

GUPPEX_AVX512 void InterpolateFramesAvx512(const Model& model, int from, int to, float weight,
                                           float* dest) {
  const size_t vertexCount = static_cast<size_t>(model.vertexCount);
  const float* a = model.frames[from].vertices.get();
  const float* b = model.frames[to].vertices.get();
  const __m512 t = _mm512_set1_ps(weight);
  size_t vertex = 0;
  for (; vertex + 16 <= vertexCount; vertex += 16) {
    const size_t at = vertex * FloatsPerVertex;
    __m512 v[6];
#pragma GCC unroll 6
    for (int r = 0; r < 6; ++r) {
      const __m512 start = _mm512_loadu_ps(a + at + 16 * r);
      const __m512 end = _mm512_loadu_ps(b + at + 16 * r);
      v[r] = _mm512_add_ps(start, _mm512_mul_ps(_mm512_sub_ps(end, start), t));
    }
    NormalizeSixteen(v);
#pragma GCC unroll 6
    for (int r = 0; r < 6; ++r) _mm512_storeu_ps(dest + at + 16 * r, v[r]);
  }
  vertex = InterpolateEights(a, b, weight, dest, vertex, vertexCount);
  vertex = InterpolateFours(a, b, weight, dest, vertex, vertexCount);
  InterpolateTail(a, b, weight, dest, vertex, vertexCount);
  model.AppendExtraVertices(dest);
}

#undef GUPPEX_AVX512
#undef GUPPEX_AVX

std::vector<FrameInterpolationPath> MachinePaths() {
  std::vector<FrameInterpolationPath> paths{
      ScalarPath, {"sse", LerpFloatsSse, NormalizeNormalsSse, InterpolateFramesSse}};
  __builtin_cpu_init();
  if (__builtin_cpu_supports("avx"))
    paths.push_back({"avx", LerpFloatsAvx, NormalizeNormalsAvx, InterpolateFramesAvx});
  if (__builtin_cpu_supports("avx512f")) {
    paths.push_back(
        {"avx512", LerpFloatsAvx512, NormalizeNormalsAvx512, InterpolateFramesAvx512});
  }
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
