// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#pragma once
// What the fuzz targets share: a scratch file for the loaders that read from a path, a hidden
// OpenGL context on the test display, a play folder over the generated data, and the checks an
// accepted model must pass. A failed check prints what broke and aborts, so libFuzzer keeps the
// input as a crash.

#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>

class Model;

namespace fuzz {

// Prints the message and aborts.
[[noreturn]] void Fail(const std::string& message);

// Fails with the message when the condition is false; the message is only built then.
#define REQUIRE(condition, message) \
  do {                              \
    if (!(condition)) ::fuzz::Fail(message); \
  } while (false)

// Writes the input to a file of its own for this process and returns its path.
std::string WriteScratchFile(const uint8_t* data, size_t size, const std::string& name);

// Checks what a reader of `file` threw: an XML error is a failure code and names the file, any
// other error says something.
void CheckReadError(const std::exception& error, const std::string& file);

// Makes a hidden window's context current on $DISPLAY, once per process; aborts without one.
void EnsureGl();

// The first OpenGL error waiting, 0 when none; empties the error queue.
unsigned TakeGlError();

// Makes a fresh folder that links the generated data folder's contents (Models with its own
// files linked one by one, so that a test may add files to it) and enters it. Aborts when the
// data folder is missing.
std::string EnterPlayFolder();

// Checks the invariants of a model a loader accepted: counts, indices below the drawn count,
// extra-vertex sources below the vertex count, 16-byte aligned frames, and an animated instance
// that steps through every frame pair with its box and blended vertices inside the two frames'
// boxes, extra vertices copying their sources.
void CheckAcceptedModel(Model& model);

}  // namespace fuzz
