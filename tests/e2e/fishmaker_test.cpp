// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
// guppex-fishmaker run as a program: a kind built from one of the tree's design files is the
// generated data folder's to the byte and loads in the game's loaders (through guppex-inspect),
// a broken design builds nothing and is named with its line, and --check reads without building.
#include "support/Process.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using testsupport::ReadFileText;
using testsupport::TempDir;

// The two DIR macros must be string literals, since they are joined to the text after them at
// compile time.
const std::string kFishmaker = GUPPEX_BINARY_DIR "/tools/fishmaker/guppex-fishmaker";
const std::string kInspector = GUPPEX_BINARY_DIR "/tools/inspect/guppex-inspect";
const std::filesystem::path kDesigns = GUPPEX_SOURCE_DIR "/tools/datagen/designs";
const std::filesystem::path kModels = GUPPEX_DATA_DIR "/Models";

struct Outcome {
  // Stays -1 until the run's exit code is written over it.
  int code = -1;
  std::string out;
  std::string err;
};

// The shell changes into the folder first, so relative paths in arguments resolve there. The
// program's path is quoted but arguments is not, so one string can carry several words.
Outcome RunIn(const TempDir& where, const std::string& program, const std::string& arguments) {
  // Standard error goes through a file to keep it apart from the captured output. Each run in the
  // same folder overwrites it, so it is read back before returning.
  const std::filesystem::path err = where.path() / "stderr";
  Outcome outcome;
  outcome.out = testsupport::CommandOutput(
      "cd '" + where.path().string() + "' && '" + program + "' " + arguments + " 2>'" +
          err.string() + "'",
      &outcome.code);
  outcome.err = ReadFileText(err);
  return outcome;
}

// Every file below the folder, relative to it.
std::vector<std::filesystem::path> FilesBelow(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
    if (entry.is_regular_file()) files.push_back(std::filesystem::relative(entry.path(), folder));
  return files;
}

// A GPXF kind with a DXT5 skin and an MD2 kind with a DXT1 skin.
class FishmakerBuildsTheTreesDesigns : public testing::TestWithParam<const char*> {};

TEST_P(FishmakerBuildsTheTreesDesigns, AsTheGeneratorDidAndTheGameLoadsThem) {
  ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "the inspector loads the skins in a GL context";
  const std::string kind = GetParam();
  TempDir out;
  const Outcome made = RunIn(out, kFishmaker, (kDesigns / (kind + ".xml")).string() + " Models");
  // Stops here on failure, because walking a Models folder that was never made would throw.
  ASSERT_EQ(made.code, 0) << made.err;
  const std::vector<std::filesystem::path> files = FilesBelow(out.path() / "Models");
  EXPECT_EQ(files.size(), 6u) << "the fish file, the model, its detail levels and the three textures";
  for (const std::filesystem::path& file : files) {
    SCOPED_TRACE(file.string());
    const std::string made = ReadFileText(out.path() / "Models" / file);
    // Two empty texts would compare equal below, so emptiness is checked on its own.
    EXPECT_FALSE(made.empty());
    // Comparing inside EXPECT_TRUE keeps the files' raw bytes out of a failure message.
    EXPECT_TRUE(made == ReadFileText(kModels / file)) << "differs from the data folder's";
  }
  // Relative to the temporary folder, so the inspector reads the files just built, not the
  // reference ones.
  const Outcome inspected = RunIn(out, kInspector, "Models/" + kind + ".xml");
  EXPECT_EQ(inspected.code, 0) << inspected.out << inspected.err;
  EXPECT_NE(inspected.out.find("accepted: yes"), std::string::npos) << inspected.out;
  EXPECT_EQ(inspected.out.find("loaded no"), std::string::npos) << inspected.out;
}

INSTANTIATE_TEST_SUITE_P(GpxfAndMd2, FishmakerBuildsTheTreesDesigns,
                         testing::Values("neon", "flounder"));

TEST(Fishmaker, BrokenDesignBuildsNothingAndCheckNamesItsMistakes) {
  TempDir work;
  std::string design = ReadFileText(kDesigns / "neon.xml");
  const size_t at = design.find("halfHeight=\"0.11\"");
  // 17 is the length of the whole attribute, halfHeight="0.11", quotes included.
  design.replace(at, 17, "halfHeight=\"-1\"");
  work.Write("broken.xml", design);
  const auto lineNumber = 1 + std::count(design.begin(), design.begin() + at, '\n');
  const std::string line = "guppex-fishmaker: broken.xml:" + std::to_string(lineNumber) +
                           ": body: halfHeight is -1, but it must be from 0.001 to 1\n";

  const Outcome made = RunIn(work, kFishmaker, "broken.xml Models");
  EXPECT_EQ(made.code, 1);
  // Compares the whole of standard error, so a second message would fail too.
  EXPECT_EQ(made.err, line);
  EXPECT_FALSE(std::filesystem::exists(work.path() / "Models"));

  // One good and one broken design together: the good one is still reported on standard output,
  // while the broken one sets the exit code.
  const Outcome checked =
      RunIn(work, kFishmaker, "--check '" + (kDesigns / "eel.xml").string() + "' broken.xml");
  EXPECT_EQ(checked.code, 1);
  EXPECT_EQ(checked.err, line);
  EXPECT_EQ(checked.out, (kDesigns / "eel.xml").string() + ": the kind eel, 1 skin, no mistakes\n");

  // Code 2 marks a wrong command line, as against 1 for a broken design: no file to check, no
  // output folder, then an option it does not accept.
  EXPECT_EQ(RunIn(work, kFishmaker, "--check").code, 2);
  EXPECT_EQ(RunIn(work, kFishmaker, "broken.xml").code, 2);
  EXPECT_EQ(RunIn(work, kFishmaker, "broken.xml Models --colour").code, 2);
}

}  // namespace
