// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#pragma once
// A fresh temporary directory, removed with everything in it when the object goes; optionally
// the working directory while it lives.

#include <filesystem>
#include <string>

namespace testsupport {

class TempDir {
 public:
  explicit TempDir(bool enter = false);
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // Writes text to the file at the relative path, making folders as needed; returns its path.
  std::string Write(const std::string& relative, const std::string& text) const;

 private:
  std::filesystem::path path_;
  std::filesystem::path previous_;
};

// The whole file's bytes; empty when it cannot be read.
std::string ReadFileText(const std::filesystem::path& path);

// A game.config with one level and the given resolution.
std::string MinimalGameConfig(int width = 800, int height = 600, int fullscreen = 0);

}  // namespace testsupport
