// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#pragma once
// A model's detail levels kept in a file beside it, so that loading the model does not make
// them afresh: the data generator writes one for every model it makes, the game reads it with
// the model and makes the levels itself only where the file is missing or does not fit.
//
// The file ("GPXD", version 1, little-endian) holds the counts of the model it was made for
// and a checksum of its triangles and frame 0, the number of levels, then for each level its
// triangle count and its error (a 32-bit float, model units), and then each level's triangles
// as three 16-bit drawn vertex indices.

#include <cstdint>
#include <string>
#include <vector>

#include "assets/FileBytes.h"

class Model;

// Where the detail levels of the model at modelPath are kept: its name with ".lod" added.
std::string DetailFilePath(const std::string& modelPath);

// The file's bytes for model's detail levels.
std::vector<uint8_t> EncodeDetailFile(const Model& model);

// Takes the detail levels in file into model, which must be loaded; false, with model's levels
// untouched and why (when given) saying what does not fit, when the file is not one of ours,
// was made for another model, or holds levels the game cannot draw.
bool DecodeDetailFile(const ByteView& file, Model& model, std::string* why = nullptr);

// Gives the loaded model its detail levels: from the file beside it where it has one that
// fits, else made afresh (BuildDetailLevels). A file that is there but cannot be used is named
// on standard error with the reason, in one line.
void LoadDetailLevels(Model& model);

// Whether LoadDetailLevels makes the levels where the file does not give them (the default);
// off, such a model is drawn in full. For the fuzz targets, whose inputs never have a fitting
// file and which check the loaders, not the simplifier.
void SetDetailLevelsMadeAtLoad(bool made);
