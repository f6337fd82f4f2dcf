// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#include "support/TempDir.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace testsupport {

// Makes a uniquely named directory under the system's temporary one, aborting the process if that
// fails, and enters it on request. The former working directory is remembered for the destructor
// to return to.
TempDir::TempDir(bool enter) {
  std::string pattern = (std::filesystem::temp_directory_path() / "guppex-test-XXXXXX").string();
  if (!mkdtemp(pattern.data())) std::abort();
  path_ = pattern;
  if (enter) {
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(path_);
  }
}

TempDir::~TempDir() {
  std::error_code error;
  // Goes back before deleting, so the process is not left in a removed directory; previous_ is
  // empty if it was never entered. The error_code overloads keep a failure from throwing out of
  // the destructor.
  if (!previous_.empty()) std::filesystem::current_path(previous_, error);
  std::filesystem::remove_all(path_, error);
}

std::string TempDir::Write(const std::string& relative, const std::string& text) const {
  const std::filesystem::path file = path_ / relative;
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
  return file.string();
}

std::string ReadFileText(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  // A file that did not open yields no characters, so the result is empty, just as for an empty
  // file.
  text << file.rdbuf();
  return text.str();
}

// Tests search for exact pieces of this text and replace them by length, so new spelling or
// spacing here can break them.
std::string MinimalGameConfig(int width, int height, int fullscreen) {
  return "<?xml version=\"1.0\"?>\n<guppex>\n  <config>\n    <resolution width=\"" +
         std::to_string(width) + "\" height=\"" + std::to_string(height) +
         "\"/>\n    <fullscreen>" + std::to_string(fullscreen) +
         "</fullscreen>\n  </config>\n  <levels>\n    <level>\n"
         "      <introTexture></introTexture>\n      <player>player.xml</player>\n"
         "      <fishes><fish>prey.xml</fish></fishes>\n      <oceanHeight>300</oceanHeight>\n"
         "      <maxFeed>2000</maxFeed>\n      <scaleFactor>1</scaleFactor>\n"
         "      <maxVisisbleFishes>10</maxVisisbleFishes>\n      <foodRatio>0.6</foodRatio>\n"
         "      <backgroundmusic>Audio\\music1.ogg</backgroundmusic>\n    </level>\n"
         "  </levels>\n</guppex>\n";
}

}  // namespace testsupport
