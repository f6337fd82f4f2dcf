// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#pragma once
// Hearing what the game plays without a sound card: SDL's disk audio driver writes the mixed
// output to a file, which these helpers read back as 16-bit stereo frames at 44.1 kHz (the
// format the sound player opens its device with). Also writes small PCM WAV files for fixtures.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

// Sets an environment variable while it lives and then puts back what was there.
class ScopedEnvironment {
 public:
  ScopedEnvironment(const char* name, const std::string& value);
  ~ScopedEnvironment();
  ScopedEnvironment(const ScopedEnvironment&) = delete;
  ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

 private:
  const char* name_;
  bool hadValue_ = false;
  std::string previous_;
};

struct StereoFrame {
  int16_t left = 0;
  int16_t right = 0;
};

// Writes a 16-bit stereo PCM WAV file at 44.1 kHz, making folders as needed.
void WriteStereoWav(const std::string& path, const std::vector<StereoFrame>& frames);

// While it lives, audio devices opened by SDL write their output to `file`. The driver sleeps
// `delayMs` after each buffer; 1024-frame buffers last about 23 ms, so a small delay plays
// much faster than real time and a long one holds the output still between two buffers.
class DiskAudio {
 public:
  explicit DiskAudio(std::string file, int delayMs = 1);

  // Every whole frame written so far.
  std::vector<StereoFrame> Frames() const;
  // The number of whole frames written so far.
  size_t FrameCount() const;
  // Waits until the file holds at least `count` frames more than now; false if the output
  // stops growing for a minute (a busy machine may hold the mixing thread back for seconds).
  bool WaitForMore(size_t count) const;

 private:
  std::string file_;
  ScopedEnvironment driver_;
  ScopedEnvironment path_;
  ScopedEnvironment delay_;
};

}  // namespace testsupport
