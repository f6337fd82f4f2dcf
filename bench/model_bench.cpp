// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#include "assets/DetailFile.h"
#include "assets/FrameInterpolation.h"
#include "assets/GpxModel.h"
#include "assets/MD2Model.h"

#include "FileWriter.h"
#include "ModelWriter.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int GridSide = 32;  // 1024 positions, about a detailed fish

// A rippling sheet of GridSide × GridSide positions over frameCount frames.
writers::MeshData RipplingSheet(int frameCount) {
  writers::MeshData mesh;
  for (int y = 0; y < GridSide; ++y)
    for (int x = 0; x < GridSide; ++x)
      mesh.texCoords.push_back({x / float(GridSide - 1), y / float(GridSide - 1)});
  for (int y = 0; y + 1 < GridSide; ++y) {
    for (int x = 0; x + 1 < GridSide; ++x) {
      const auto corner = static_cast<uint16_t>(y * GridSide + x);
      const auto right = static_cast<uint16_t>(corner + 1);
      const auto up = static_cast<uint16_t>(corner + GridSide);
      const auto across = static_cast<uint16_t>(up + 1);
      mesh.triangles.push_back({{corner, right, across}, {corner, right, across}});
      mesh.triangles.push_back({{corner, across, up}, {corner, across, up}});
    }
  }
  for (int f = 0; f < frameCount; ++f) {
    writers::MeshFrame frame;
    for (int y = 0; y < GridSide; ++y) {
      for (int x = 0; x < GridSide; ++x) {
        const float wave = std::sin(0.3f * x + 0.7f * f);
        frame.positions.push_back({float(x), float(y), wave});
        frame.normals.push_back({-0.3f * std::cos(0.3f * x + 0.7f * f), 0.0f, 1.0f});
      }
    }
    mesh.frames.push_back(frame);
  }
  return mesh;
}

// The sheet written once into the temporary folder.
const std::string& SheetFile() {
  static const std::string path = [] {
    const std::string file =
        (std::filesystem::temp_directory_path() / "guppex-model-bench.gpx").string();
    writers::WriteBytes(file, writers::EncodeGpxf(RipplingSheet(10)));
    return file;
  }();
  return path;
}

const GpxModel& Sheet() {
  static const std::unique_ptr<GpxModel> model = [] {
    auto loaded = std::make_unique<GpxModel>();
    loaded->Load(SheetFile().c_str());
    return loaded;
  }();
  return *model;
}

template <void (*Lerp)(const float*, const float*, float, float*, size_t)>
void BM_BlendTwoFrames(benchmark::State& state) {
  const GpxModel& model = Sheet();
  const size_t floats = static_cast<size_t>(model.vertexCount) * FloatsPerVertex;
  std::vector<float> drawn(floats);
  for (auto _ : state) {
    Lerp(model.frames[3].vertices.get(), model.frames[4].vertices.get(), 0.37f, drawn.data(),
         floats);
    benchmark::DoNotOptimize(drawn.data());
  }
  state.SetItemsProcessed(state.iterations() * model.vertexCount);
}

}  // namespace

// The blend alone, four floats at a time against one at a time.
BENCHMARK_TEMPLATE(BM_BlendTwoFrames, LerpFloats);
BENCHMARK_TEMPLATE(BM_BlendTwoFrames, LerpFloatsScalar);

namespace {

using Interpolation = void (*)(const Model& model, int from, int to, float weight, float* dest);

// A whole animated frame as an instance draws it: blend, renormalise, append extra vertices.
void InterpolateSheet(benchmark::State& state, Interpolation interpolate) {
  const GpxModel& model = Sheet();
  std::vector<float> drawn(static_cast<size_t>(model.DrawnVertexCount()) * FloatsPerVertex);
  for (auto _ : state) {
    interpolate(model, 3, 4, 0.37f, drawn.data());
    benchmark::DoNotOptimize(drawn.data());
  }
  state.SetItemsProcessed(state.iterations() * model.vertexCount);
}

// The whole interpolation's speed as a share of memcpy's on the same bytes, timed in turns in
// one run: counter ratio (memcpy time / interpolation time).
void InterpolateSheetOverMemcpy(benchmark::State& state, Interpolation interpolate) {
  const GpxModel& model = Sheet();
  const size_t floats = static_cast<size_t>(model.DrawnVertexCount()) * FloatsPerVertex;
  std::vector<float> drawn(floats);
  constexpr int Rounds = 200;
  double interpolating = 0.0, copying = 0.0;
  using Clock = std::chrono::steady_clock;
  for (auto _ : state) {
    const auto start = Clock::now();
    for (int k = 0; k < Rounds; ++k) {
      interpolate(model, 3, 4, 0.37f, drawn.data());
      benchmark::DoNotOptimize(drawn.data());
    }
    const auto middle = Clock::now();
    for (int k = 0; k < Rounds; ++k) {
      std::memcpy(drawn.data(), model.frames[3].vertices.get(), floats * sizeof(float));
      benchmark::DoNotOptimize(drawn.data());
    }
    const auto end = Clock::now();
    interpolating += std::chrono::duration<double>(middle - start).count();
    copying += std::chrono::duration<double>(end - middle).count();
  }
  state.counters["ratio"] = copying / interpolating;
}

}  // namespace

// The path this processor runs.
static void BM_InterpolateFrames(benchmark::State& state) {
  InterpolateSheet(state, InterpolateFrames);
}
BENCHMARK(BM_InterpolateFrames);

// Copying the same bytes: what a blend could cost at best.
static void BM_CopyDrawnFrame(benchmark::State& state) {
  const GpxModel& model = Sheet();
  const size_t bytes = static_cast<size_t>(model.DrawnVertexCount()) * FloatsPerVertex * sizeof(float);
  std::vector<float> drawn(static_cast<size_t>(model.DrawnVertexCount()) * FloatsPerVertex);
  for (auto _ : state) {
    std::memcpy(drawn.data(), model.frames[3].vertices.get(), bytes);
    benchmark::DoNotOptimize(drawn.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_CopyDrawnFrame);

static void BM_InterpolationSpeedOverMemcpy(benchmark::State& state) {
  InterpolateSheetOverMemcpy(state, InterpolateFrames);
}
BENCHMARK(BM_InterpolationSpeedOverMemcpy);

// Every path this processor can run, not only the widest one that the game picks, each under
// its own name: BM_InterpolateFrames/avx, BM_InterpolationSpeedOverMemcpy/avx and so on. So a
// machine with AVX-512 measures its AVX path too.
[[maybe_unused]] static const bool PathBenchmarks = [] {
  for (const FrameInterpolationPath& path : FrameInterpolationPaths()) {
    const std::string name = path.name;
    benchmark::RegisterBenchmark(("BM_InterpolateFrames/" + name).c_str(), InterpolateSheet,
                                 path.interpolateFrames);
    benchmark::RegisterBenchmark(("BM_InterpolationSpeedOverMemcpy/" + name).c_str(),
                                 InterpolateSheetOverMemcpy, path.interpolateFrames);
  }
  return true;
}();

// Loading a ten-frame GPXF model of 1024 positions from the file.
static void BM_LoadGpxf(benchmark::State& state) {
  const std::string& path = SheetFile();
  for (auto _ : state) {
    GpxModel model;
    benchmark::DoNotOptimize(model.Load(path.c_str()));
  }
}
BENCHMARK(BM_LoadGpxf);

namespace {

// The generated models of the data folder the build made, read whole into memory once.
struct DataModel {
  std::string path;
  bool md2;
};

std::vector<DataModel> DataModels() {
  std::vector<DataModel> models;
  const std::filesystem::path folder = std::filesystem::path(GUPPEX_DATA_DIR) / "Models";
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    const std::string extension = entry.path().extension().string();
    if (extension == ".gpx" || extension == ".md2")
      models.push_back({entry.path().string(), extension == ".md2"});
  }
  std::sort(models.begin(), models.end(),
            [](const DataModel& a, const DataModel& b) { return a.path < b.path; });
  return models;
}

// The least reading a file can cost: its size asked for, then one read into a buffer that size.
size_t ReadWhole(const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return 0;
  std::fseek(file, 0, SEEK_END);
  const long size = std::ftell(file);
  std::fseek(file, 0, SEEK_SET);
  std::vector<uint8_t> bytes(size > 0 ? static_cast<size_t>(size) : 0);
  const size_t got = std::fread(bytes.data(), 1, bytes.size(), file);
  std::fclose(file);
  benchmark::DoNotOptimize(bytes.data());
  return got;
}

bool LoadDataModel(const DataModel& model) {
  if (model.md2) return MD2Model().Load(model.path.c_str());
  return GpxModel().Load(model.path.c_str());
}

}  // namespace

// Loading every generated model over reading their bytes, timed in turns in one run, the files
// in the page cache for both: counter ratio (load time / read time). Each model's detail levels
// are loaded with it from the file beside it, and read with it.
static void BM_LoadDataModelsOverReadingThem(benchmark::State& state) {
  const std::vector<DataModel> models = DataModels();
  if (models.empty()) {
    state.SkipWithError("no models in " GUPPEX_DATA_DIR "/Models: build the data folder first");
    return;
  }
  using Clock = std::chrono::steady_clock;
  double loading = 0.0, reading = 0.0;
  size_t bytes = 0;
  for (auto _ : state) {
    const auto start = Clock::now();
    for (const DataModel& model : models) {
      const bool loaded = LoadDataModel(model);
      benchmark::DoNotOptimize(loaded);
    }
    const auto middle = Clock::now();
    for (const DataModel& model : models)
      bytes += ReadWhole(model.path) + ReadWhole(DetailFilePath(model.path));
    const auto end = Clock::now();
    loading += std::chrono::duration<double>(middle - start).count();
    reading += std::chrono::duration<double>(end - middle).count();
  }
  state.counters["ratio"] = loading / reading;
  state.SetBytesProcessed(static_cast<int64_t>(bytes));
}
BENCHMARK(BM_LoadDataModelsOverReadingThem)->Unit(benchmark::kMillisecond);
