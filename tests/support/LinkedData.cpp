// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#include "support/LinkedData.h"

namespace fs = std::filesystem;

namespace testsupport {

// Mirrors a folder tree with symbolic links in place of files. The iterator yields a folder before
// its contents, so its copy exists before links go in; an existing target file throws.
void LinkEveryDataFile(const fs::path& data, const fs::path& to) {
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(data)) {
    const fs::path target = to / fs::relative(entry.path(), data);
    if (entry.is_directory())
      fs::create_directories(target);
    else
      fs::create_symlink(entry.path(), target);
  }
}

}  // namespace testsupport
