// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
// Every source file names the game's licence at its top, and the licence itself is in the tree.
#include "support/Process.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

// Runs the header script through bash and judges it by its exit code and its output. On the
// project's own tree it only checks. On a temporary tree it checks, adds, adds again and checks
// once more; the first check has to come before the adding, while files still lack the line. A
// separate test reads the licence text itself without the script.
const std::string kScript = GUPPEX_SOURCE_DIR "/scripts/spdx-headers.sh";

TEST(Licence, EverySourceFileOfTheTreeNamesIt) {
  // Starts at -1 so that a code never filled in cannot pass for success.
  int exitCode = -1;
  const std::string missing =
      testsupport::CommandOutput("bash " + kScript + " --check " GUPPEX_SOURCE_DIR " 2>&1",
                                 &exitCode);
  EXPECT_EQ(exitCode, 0) << missing;
}

TEST(Licence, TheTreeHoldsTheWholeText) {
  std::ifstream in(GUPPEX_SOURCE_DIR "/LICENSE");
  std::string first;
  std::getline(in, first);
  EXPECT_NE(first.find("GNU GENERAL PUBLIC LICENSE"), std::string::npos) << first;
  // The title alone would also pass for a stub, hence the size; file_size throws when the file is
  // absent, which fails the test as well.
  EXPECT_GT(std::filesystem::file_size(GUPPEX_SOURCE_DIR "/LICENSE"), 30000u);
}

// The script on a small tree of its own: each comment style, the lines that must stay first,
// a file that has the line already, and files that are no source.
TEST(Licence, TheScriptAddsTheLineInEachFilesStyleOnceAndTheCheckNamesWhatLacksIt) {
  struct Case {
    const char* path;
    const char* before;
    const char* after;  // null: left as it was
  };
  const std::string spdx = "SPDX-License-Identifier: GPL-3.0-or-later";
  const std::string owner = "Copyright (C) 2026 The Guppex developers";
  const Case cases[] = {
      {"src/a.cpp", "int a;\n", nullptr},
      {"shaders/s.glsl", "#version 120\nvoid main() {}\n", nullptr},
      {"tools/x/CMakeLists.txt", "add_executable(x x.cpp)\n", nullptr},
      {"run.sh", "#!/bin/sh\necho hi\n", nullptr},
      {"ci/run", "#!/usr/bin/env bash\ntrue\n", nullptr},
      {"dist/g.metainfo.xml.in", "<?xml version=\"1.0\"?>\n<component/>\n", nullptr},
      {"dist/g.6", ".TH G 6\n", nullptr},
      {"src/done.h", "// SPDX-License-Identifier: GPL-3.0-or-later\n#pragma once\n",
       "// SPDX-License-Identifier: GPL-3.0-or-later\n#pragma once\n"},
      {"README.md", "# Notes\n", "# Notes\n"},
      {"build/generated.cpp", "int g;\n", "int g;\n"},
      {"out/CMakeCache.txt", "# cache\n", "# cache\n"},
      {"out/CMakeFiles/CompilerId.cpp", "int c;\n", "int c;\n"},
  };
  // One text for each row above whose after is null, in the same order: seven rows, seven texts. A
  // new null row needs its text at the matching place, or the later comparisons shift.
  const std::string expected[] = {
      "// " + spdx + "\n// " + owner + "\nint a;\n",
      "// " + spdx + "\n// " + owner + "\n#version 120\nvoid main() {}\n",
      "# " + spdx + "\n# " + owner + "\nadd_executable(x x.cpp)\n",
      "#!/bin/sh\n# " + spdx + "\n# " + owner + "\necho hi\n",
      "#!/usr/bin/env bash\n# " + spdx + "\n# " + owner + "\ntrue\n",
      "<?xml version=\"1.0\"?>\n<!-- " + spdx + " -->\n<!-- " + owner + " -->\n<component/>\n",
      ".\\\" " + spdx + "\n.\\\" " + owner + "\n.TH G 6\n",
  };
  testsupport::TempDir tree;
  for (const Case& c : cases) tree.Write(c.path, c.before);
  const std::string root = tree.path().string();

  int exitCode = -1;
  const std::string named =
      testsupport::CommandOutput("bash " + kScript + " --check " + root + " 2>&1", &exitCode);
  EXPECT_EQ(exitCode, 1) << named;
  // A path followed by a colon must appear in the output exactly when the row expects a change, so
  // src/done.h and README.md must stay unnamed.
  for (const Case& c : cases)
    EXPECT_EQ(named.find(std::string(c.path) + ":") != std::string::npos, c.after == nullptr)
        << c.path << " in\n" << named;

  // Twice: the second run finds nothing left to do.
  for (int run = 0; run < 2; ++run) {
    const std::string added = testsupport::CommandOutput("bash " + kScript + " " + root + " 2>&1",
                                                         &exitCode);
    EXPECT_EQ(exitCode, 0) << added;
    if (run == 1) {
      EXPECT_EQ(added, "") << "the second run";
    }
  }
  size_t i = 0;
  for (const Case& c : cases) {
    // The index moves only on null rows: src/a.cpp takes expected[0], dist/g.6 takes expected[6],
    // and src/done.h is compared with its own text.
    const std::string want = c.after ? c.after : expected[i++];
    EXPECT_EQ(testsupport::ReadFileText(tree.path() / c.path), want) << c.path;
  }
  EXPECT_EQ(testsupport::CommandOutput("bash " + kScript + " --check " + root, &exitCode), "");
  EXPECT_EQ(exitCode, 0);
}

}  // namespace
