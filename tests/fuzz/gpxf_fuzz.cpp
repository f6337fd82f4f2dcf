// GPXF model files through the GPXF loader and the model cache.
#include "ModelTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::FuzzModelFile(data, size, GetGpxModel, "model.gpx");
  return 0;
}
