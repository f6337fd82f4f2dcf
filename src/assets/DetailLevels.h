// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#pragma once
// Coarser versions of a model's triangles, for fish that cover few pixels. Each version is a
// list of triangles over the model's own drawn vertices, the same in every frame, so the frame
// blend and everything that follows it work on it unchanged; only fewer triangles reach the
// renderer. The versions are made when the model loads.

#include <cstddef>
#include <cstdint>

class Model;

// How a model's versions are made: each has about half the triangles of the one before, down to
// no fewer than this many, and at most this many versions.
constexpr int32_t FewestDetailTriangles = 48;
constexpr int MostDetailLevels = 6;
// A model of more triangles times frames than this gets no levels when it loads without a
// detail file: measuring how far each version lies from the model in every frame would hold
// its load up for seconds (ours have at most about 52,000), and in full it draws as it always has.
constexpr int64_t MostTrianglesTimesFramesMeasured = 100000;

// Fills model.detailLevels with the chain of coarser versions of its triangles, each with the
// error it may show (see DetailLevel). A model of few triangles, or whose triangles the
// simplifier cannot thin out, or of more than MostTrianglesTimesFramesMeasured, gets none. The
// model must be loaded.
void BuildDetailLevels(Model& model);

// The version to draw where one model unit spans unitPixels pixels on the screen: the coarsest
// whose error stays below maxErrorPixels, 0 for the full model and k for detailLevels[k - 1].
int ChooseDetailLevel(const Model& model, float unitPixels, float maxErrorPixels);
