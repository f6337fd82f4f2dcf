// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
// MD2 model files through the MD2 loader and the model cache.
#include "ModelTarget.h"

#include "assets/DetailFile.h"

// The loader is under test, not the simplifier: an accepted model is drawn in full.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  SetDetailLevelsMadeAtLoad(false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::FuzzModelFile(data, size, GetMD2Model, "model.md2");
  return 0;
}
