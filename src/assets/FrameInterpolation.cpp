#include "assets/FrameInterpolation.h"

#include "geometry/Vec3.h"

#if defined(__SSE__)
#include <xmmintrin.h>

#include <cfloat>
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

#if defined(__SSE__)

namespace {

// Four vertices, 24 floats, in six registers.
struct FourVertices {
  __m128 v[6];
};

// Normalize on four normals given as one register per axis, with the scalar twin's result to
// the bit: the same operations in the same order, each exactly rounded as the scalar ones are
// (x² + y² first, then + z², the square root, its reciprocal and three products); a zero length
// keeps the normal as it is.
inline void NormalizeExactly(__m128& x, __m128& y, __m128& z) {
  const __m128 squared = _mm_add_ps(_mm_add_ps(_mm_mul_ps(x, x), _mm_mul_ps(y, y)), _mm_mul_ps(z, z));
  const __m128 length = _mm_sqrt_ps(squared);
  const __m128 scaled = _mm_cmpneq_ps(length, _mm_setzero_ps());  // a NaN length scales too
  const __m128 inverse = _mm_div_ps(_mm_set1_ps(1.0f), length);
  const auto unit = [&](__m128 axis) {
    return _mm_or_ps(_mm_and_ps(scaled, _mm_mul_ps(axis, inverse)), _mm_andnot_ps(scaled, axis));
  };
  x = unit(x);
  y = unit(y);
  z = unit(z);
}

// The blended normals of four vertices made unit length. Where all four squared lengths are
// ordinary numbers, by the reciprocal square root estimate and one Newton step, within 5e-7 of
// the scalar result per component; zero, subnormal, overflowing or NaN lengths take the exact
// path.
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
  if (_mm_movemask_ps(ordinary) == 0xF) {
    const __m128 estimate = _mm_rsqrt_ps(squared);
    // y' = y (1.5 - 0.5 s y²)
    const __m128 inverse = _mm_mul_ps(
        estimate, _mm_sub_ps(_mm_set1_ps(1.5f),
                             _mm_mul_ps(_mm_mul_ps(_mm_set1_ps(0.5f), squared),
                                        _mm_mul_ps(estimate, estimate))));
    x = _mm_mul_ps(x, inverse);
    y = _mm_mul_ps(y, inverse);
    z = _mm_mul_ps(z, inverse);
  } else {
    NormalizeExactly(x, y, z);
  }
  const __m128 ux = x, uy = y, uz = z;

  // And back into place, the positions untouched.
  const __m128 uxy01 = _mm_unpacklo_ps(ux, uy);  // x0 y0 x1 y1
  const __m128 uxy23 = _mm_unpackhi_ps(ux, uy);  // x2 y2 x3 y3
  v[0] = _mm_shuffle_ps(uxy01, _mm_shuffle_ps(uz, v[0], _MM_SHUFFLE(3, 3, 0, 0)),
                        _MM_SHUFFLE(2, 0, 1, 0));
  v[1] = _mm_shuffle_ps(v[1], uxy01, _MM_SHUFFLE(3, 2, 1, 0));
  v[2] = _mm_move_ss(v[2], _mm_shuffle_ps(uz, uz, _MM_SHUFFLE(1, 1, 1, 1)));
  v[3] = _mm_shuffle_ps(uxy23, _mm_shuffle_ps(uz, v[3], _MM_SHUFFLE(3, 3, 2, 2)),
                        _MM_SHUFFLE(2, 0, 1, 0));
  v[4] = _mm_shuffle_ps(v[4], uxy23, _MM_SHUFFLE(3, 2, 1, 0));
  v[5] = _mm_move_ss(v[5], _mm_shuffle_ps(uz, uz, _MM_SHUFFLE(3, 3, 3, 3)));
}

}  // namespace

void LerpFloats(const float* a, const float* b, float t, float* dest, size_t count) {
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

void NormalizeNormals(float* vertices, size_t count) {
  size_t vertex = 0;
  for (; vertex + 4 <= count; vertex += 4) {
    float* at = vertices + vertex * FloatsPerVertex;
    FourVertices four;
    for (int r = 0; r < 6; ++r) four.v[r] = _mm_loadu_ps(at + 4 * r);
    NormalizeFour(four);
    for (int r = 0; r < 6; ++r) _mm_storeu_ps(at + 4 * r, four.v[r]);
  }
  NormalizeNormalsScalar(vertices + vertex * FloatsPerVertex, count - vertex);
}

void InterpolateFrames(const Model& model, int from, int to, float weight, float* dest) {
  const size_t vertexCount = static_cast<size_t>(model.vertexCount);
  const float* a = model.frames[from].vertices.get();
  const float* b = model.frames[to].vertices.get();
  const __m128 t = _mm_set1_ps(weight);
  size_t vertex = 0;
  for (; vertex + 4 <= vertexCount; vertex += 4) {
    const size_t at = vertex * FloatsPerVertex;
    FourVertices four;
    for (int r = 0; r < 6; ++r) {
      const __m128 start = _mm_load_ps(a + at + 4 * r);
      const __m128 end = _mm_load_ps(b + at + 4 * r);
      four.v[r] = _mm_add_ps(start, _mm_mul_ps(_mm_sub_ps(end, start), t));
    }
    NormalizeFour(four);
    for (int r = 0; r < 6; ++r) _mm_storeu_ps(dest + at + 4 * r, four.v[r]);
  }
  const size_t done = vertex * FloatsPerVertex;
  LerpFloatsScalar(a + done, b + done, weight, dest + done,
                   (vertexCount - vertex) * FloatsPerVertex);
  NormalizeNormalsScalar(dest + done, vertexCount - vertex);
  model.AppendExtraVertices(dest);
}

#else

void LerpFloats(const float* a, const float* b, float t, float* dest, size_t count) {
  LerpFloatsScalar(a, b, t, dest, count);
}

void NormalizeNormals(float* vertices, size_t count) { NormalizeNormalsScalar(vertices, count); }

void InterpolateFrames(const Model& model, int from, int to, float weight, float* dest) {
  const size_t vertexCount = static_cast<size_t>(model.vertexCount);
  LerpFloats(model.frames[from].vertices.get(), model.frames[to].vertices.get(), weight, dest,
             vertexCount * FloatsPerVertex);
  NormalizeNormals(dest, vertexCount);
  model.AppendExtraVertices(dest);
}

#endif
