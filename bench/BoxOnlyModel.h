// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#pragma once
// A fish shape without geometry for the benchmarks: only frame 0's box, which is all the
// contact test and the collision pass read.

#include "assets/Model.h"
#include "geometry/BoundingBox.h"

#include <memory>

class BoxOnlyModel : public Model {
 public:
  explicit BoxOnlyModel(const BoundingBox& box) {
    frames = std::make_unique<ModelFrame[]>(1);
    frames[0].box = box;
    frameCount = 1;
  }
  bool Load(const char*, ModelRefusal*) override { return false; }
};
