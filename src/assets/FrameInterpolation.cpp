#include "assets/FrameInterpolation.h"

#if defined(__SSE__)
#include <xmmintrin.h>
#endif

void LerpFloatsScalar(const float* a, const float* b, float t, float* dest, size_t count) {
  for (size_t k = 0; k < count; ++k) {
    // One operation a statement, as the four-wide path does them: no fused multiply-add.
    const float difference = b[k] - a[k];
    const float step = difference * t;
    dest[k] = a[k] + step;
  }
}

#if defined(__SSE__)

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

#else

void LerpFloats(const float* a, const float* b, float t, float* dest, size_t count) {
  LerpFloatsScalar(a, b, t, dest, count);
}

#endif

void InterpolateFrames(const Model& model, int from, int to, float weight, float* dest) {
  const size_t vertexCount = static_cast<size_t>(model.vertexCount);
  LerpFloats(model.frames[from].vertices.get(), model.frames[to].vertices.get(), weight, dest,
             vertexCount * FloatsPerVertex);
  NormalizeNormals(dest, vertexCount);
  model.AppendExtraVertices(dest);
}
