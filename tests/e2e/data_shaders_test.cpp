// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
// The lighting programs in the data folder the build makes: the sources copied unchanged, and
// the game's shader pair builds from them when run in that folder, as the game is.
#include "render/ShaderPair.h"
#include "support/GlContext.h"
#include "support/MessageBoxRecorder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

std::string Contents(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

TEST(DataShaders, ShadersFolderHoldsTheSourcesUnchanged) {
  const std::filesystem::path data(GUPPEX_DATA_DIR);
  const std::filesystem::path sources(GUPPEX_SOURCE_DIR);
  for (const char* name : {"PerPixelLighting_v.glsl", "PerPixelLighting_f.glsl",
                           "FloorLighting_v.glsl", "FloorLighting_f.glsl"}) {
    const std::filesystem::path copy = data / "Shaders" / name;
    const std::filesystem::path source = sources / "shaders" / name;
    ASSERT_TRUE(std::filesystem::exists(copy)) << copy;
    EXPECT_EQ(Contents(copy), Contents(source)) << name;
  }
}

class DataShadersGl : public testsupport::GlTest {};

TEST_F(DataShadersGl, ShaderPairBuildsInTheDataFolderWithoutABox) {
  const std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::current_path(GUPPEX_DATA_DIR);
  testsupport::MessageBoxRecorder boxes;
  const bool built = ShaderPair::Create() != nullptr;
  ::testing::internal::CaptureStderr();
  const bool floorBuilt = ShaderPair::Create(kFloorVertexShaderPath, kFloorFragmentShaderPath,
                                             ShaderPair::OnFailure::StandardError) != nullptr;
  const std::string error = ::testing::internal::GetCapturedStderr();
  std::filesystem::current_path(previous);
  EXPECT_TRUE(built);
  EXPECT_TRUE(floorBuilt) << error;
  EXPECT_TRUE(boxes.boxes().empty());
}

}  // namespace
