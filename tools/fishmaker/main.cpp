// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
// guppex-fishmaker DESIGN.xml OUT_DIR [--preview PNG]: builds the kind a design file describes
// into OUT_DIR, a Models folder (its fish file, its model, and in Skins/ its colour textures,
// detail texture and normal map), and with --preview a contact sheet of its textures and
// views of its model. guppex-fishmaker --check DESIGN.xml...: reads each design file and names
// every mistake in it, building nothing.
#include "Preview.h"
#include "fish/DesignFile.h"
#include "fish/FishFile.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr const char* kUsage =
    "usage: guppex-fishmaker DESIGN.xml OUT_DIR [--preview PNG]\n"
    "       guppex-fishmaker --check DESIGN.xml...\n";

int Usage(const std::string& why) {
  std::fprintf(stderr, "guppex-fishmaker: %s\n%s", why.c_str(), kUsage);
  return 2;
}

// The design, or none with every mistake on standard error.
std::optional<datagen::FishDesign> Read(const std::string& path) {
  datagen::DesignReading reading = datagen::ReadFishDesign(path);
  for (const std::string& problem : reading.problems)
    std::fprintf(stderr, "guppex-fishmaker: %s\n", problem.c_str());
  return std::move(reading.design);
}

int Check(const std::vector<std::string>& paths) {
  int failed = 0;
  for (const std::string& path : paths) {
    const std::optional<datagen::FishDesign> design = Read(path);
    if (!design) {
      ++failed;
      continue;
    }
    std::printf("%s: the kind %s, %zu skin%s, no mistakes\n", path.c_str(), design->name.c_str(),
                design->skins.size(), design->skins.size() == 1 ? "" : "s");
  }
  return failed ? 1 : 0;
}

int Make(const std::string& designPath, const std::string& outDir, const std::string& previewPng) {
  const std::optional<datagen::FishDesign> design = Read(designPath);
  if (!design) return 1;
  datagen::Preview preview;
  if (!datagen::WriteFishKind(outDir, *design, preview)) {
    std::fprintf(stderr, "guppex-fishmaker: could not write the kind %s into %s\n",
                 design->name.c_str(), outDir.c_str());
    return 1;
  }
  if (!previewPng.empty() && !preview.WritePng(previewPng)) {
    std::fprintf(stderr, "guppex-fishmaker: could not write the preview %s\n", previewPng.c_str());
    return 1;
  }
  std::printf("%s: the kind %s written to %s (fish file %s.xml, model %s)\n", designPath.c_str(),
              design->name.c_str(), outDir.c_str(), design->name.c_str(),
              datagen::ModelFileOf(*design).c_str());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (!args.empty() && (args[0] == "--help" || args[0] == "-h")) {
    std::printf("%s", kUsage);
    return 0;
  }
  if (!args.empty() && args[0] == "--check") {
    if (args.size() < 2) return Usage("--check needs at least one design file");
    return Check({args.begin() + 1, args.end()});
  }
  std::string previewPng;
  std::vector<std::string> positional;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--preview") {
      if (i + 1 == args.size()) return Usage("--preview needs a file name");
      previewPng = args[++i];
    } else if (args[i].rfind("--", 0) == 0) {
      return Usage("unknown option " + args[i]);
    } else {
      positional.push_back(args[i]);
    }
  }
  if (positional.size() != 2) return Usage("give one design file and one folder");
  return Make(positional[0], positional[1], previewPng);
}
