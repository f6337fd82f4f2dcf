// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#include "support/PrivateHome.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace testsupport {
namespace {

struct PrivateHome {
  PrivateHome() {
    std::string pattern = (std::filesystem::temp_directory_path() / "guppex-home-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
      std::perror("guppex tests: cannot make a private home");
      std::abort();
    }
    root = pattern;
    data = root + "/data";
    config = root + "/config";
    std::filesystem::create_directories(data);
    std::filesystem::create_directories(config);
    setenv("XDG_DATA_HOME", data.c_str(), 1);
    setenv("XDG_CONFIG_HOME", config.c_str(), 1);
  }
  ~PrivateHome() {
    std::error_code error;
    std::filesystem::remove_all(root, error);
  }
  std::string root, data, config;
};

const PrivateHome& Home() {
  static const PrivateHome home;
  return home;
}

// Made before main: the folders are in place before the first test starts anything.
const PrivateHome& g_home = Home();

}  // namespace

const std::string& PrivateDataHome() { return Home().data; }
const std::string& PrivateConfigHome() { return Home().config; }

}  // namespace testsupport
