// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#pragma once
// The product of two column-major 4 x 4 matrices (element = column x 4 + row), as OpenGL
// multiplies them.

// product = a x b; product must not be a or b.
inline void MultiplyMatrices(const float* a, const float* b, float* product) {
  for (int column = 0; column < 4; ++column)
    for (int row = 0; row < 4; ++row) {
      float sum = 0.0f;
      for (int k = 0; k < 4; ++k) sum += a[k * 4 + row] * b[column * 4 + k];
      product[column * 4 + row] = sum;
    }
}
