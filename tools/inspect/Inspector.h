// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#pragma once
// guppex-inspect: tells a person who makes fish how the game reads one of its files. A model
// (the loader that takes it, its counts and frame boxes, a frame's drawn vertices, a frame as
// Wavefront OBJ), a DDS skin (size, format, mip levels), a picture (what the picture decoder
// makes of it) or a fish kind file (its values, model and skins). The file's contents decide what
// it is, as they do in the game; the extension only decides for a file whose contents name no
// format.

#include <iosfwd>
#include <string>
#include <vector>

namespace inspect {

// Exit codes.
constexpr int kAccepted = 0;    // the game takes the file
constexpr int kRefused = 1;     // the game refuses the file; one line says why
constexpr int kUsageError = 2;  // the command line is wrong

// Inspects the file that the arguments (without the program name) name, writes the report (or
// the refusal line) to out and usage errors to err; returns one of the exit codes.
int Run(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);

}  // namespace inspect
