#pragma once
// Axis-aligned box in a model's own coordinates.

struct BoundingBox {
  float minX = 0.0f, minY = 0.0f, minZ = 0.0f;
  float maxX = 0.0f, maxY = 0.0f, maxZ = 0.0f;
};
