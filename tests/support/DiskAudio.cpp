// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#include "support/DiskAudio.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

namespace testsupport {
namespace {

// SDL's disk driver and the readers here meet only in the output file: DiskAudio sets the
// variables that choose the driver, path and delay, so it must exist before SDL opens its audio
// device. Frames and FrameCount open or measure that file afresh on each call, and WaitForMore
// polls FrameCount until enough has arrived. WriteStereoWav works the other way, building header
// and samples in memory through PutLittleEndian, lowest byte first, before writing them at once.
void PutLittleEndian(std::string& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) {
    out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
  }
}

constexpr size_t kFrameBytes = 4;

}  // namespace

ScopedEnvironment::ScopedEnvironment(const char* name, const std::string& value) : name_(name) {
  // The old value is copied into previous_ before setenv, which may invalidate the pointer getenv
  // returned.
  const char* previous = std::getenv(name);
  hadValue_ = previous != nullptr;
  if (hadValue_) previous_ = previous;
  setenv(name, value.c_str(), 1);
}

ScopedEnvironment::~ScopedEnvironment() {
  if (hadValue_) {
    setenv(name_, previous_.c_str(), 1);
  } else {
    unsetenv(name_);
  }
}

void WriteStereoWav(const std::string& path, const std::vector<StereoFrame>& frames) {
  const uint32_t dataBytes = static_cast<uint32_t>(frames.size() * kFrameBytes);
  std::string bytes = "RIFF";
  // The RIFF size leaves out its own first 8 bytes: 44 header bytes less 8 is 36, so two frames
  // give 44.
  PutLittleEndian(bytes, 36 + dataBytes, 4);
  bytes += "WAVEfmt ";
  PutLittleEndian(bytes, 16, 4);         // format chunk size
  PutLittleEndian(bytes, 1, 2);          // PCM
  PutLittleEndian(bytes, 2, 2);          // channels
  PutLittleEndian(bytes, 44100, 4);      // frames per second
  PutLittleEndian(bytes, 44100 * 4, 4);  // bytes per second
  PutLittleEndian(bytes, 4, 2);          // bytes per frame
  PutLittleEndian(bytes, 16, 2);         // bits per sample
  bytes += "data";
  PutLittleEndian(bytes, dataBytes, 4);
  for (const StereoFrame& frame : frames) {
    PutLittleEndian(bytes, static_cast<uint16_t>(frame.left), 2);
    PutLittleEndian(bytes, static_cast<uint16_t>(frame.right), 2);
  }
  const std::filesystem::path file(path);
  // A bare file name has an empty parent path, which create_directories must not be given.
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

DiskAudio::DiskAudio(std::string file, int delayMs)
    : file_(std::move(file)),
      driver_("SDL_AUDIODRIVER", "disk"),
      path_("SDL_DISKAUDIOFILE", file_),
      delay_("SDL_DISKAUDIODELAY", std::to_string(delayMs)) {}

std::vector<StereoFrame> DiskAudio::Frames() const {
  std::ifstream stream(file_, std::ios::binary);
  std::vector<StereoFrame> frames;
  unsigned char bytes[kFrameBytes];
  // A partly written frame at the end fails the read and is dropped.
  while (stream.read(reinterpret_cast<char*>(bytes), kFrameBytes)) {
    frames.push_back({static_cast<int16_t>(bytes[0] | (bytes[1] << 8)),
                      static_cast<int16_t>(bytes[2] | (bytes[3] << 8))});
  }
  return frames;
}

size_t DiskAudio::FrameCount() const {
  std::error_code error;
  const auto bytes = std::filesystem::file_size(file_, error);
  // A file not yet created counts as 0 frames, and 10 bytes count as 2.
  return error ? 0 : static_cast<size_t>(bytes) / kFrameBytes;
}

bool DiskAudio::WaitForMore(size_t count) const {
  const size_t target = FrameCount() + count;
  size_t last = FrameCount();
  auto lastGrowth = std::chrono::steady_clock::now();
  while (FrameCount() < target) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    const size_t now = FrameCount();
    if (now != last) {
      last = now;
      // Growth restarts the minute, so a slow but steady output never times out.
      lastGrowth = std::chrono::steady_clock::now();
    } else if (std::chrono::steady_clock::now() - lastGrowth > std::chrono::seconds(60)) {
      return false;
    }
  }
  return true;
}

}  // namespace testsupport
