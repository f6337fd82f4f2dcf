// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#pragma once
// Fish design files: one XML file per kind (tools/datagen/designs/*.xml holds ours), from which
// the generator and guppex-fishmaker build the kind's model, skins and fish file. The format is
// described in the README ("Designing a fish") and shown by the designs in the tree.

#include "fish/FishDesign.h"

#include <optional>
#include <string>
#include <vector>

namespace datagen {

// What reading one design file gave: the design when the file holds no mistake, and every
// mistake found, each one line naming the file, the line, the element and the value
// ("angel.xml:12: skin 1, body, band: halfWidth is -1, but it must be from 0 to 1").
struct DesignReading {
  std::optional<FishDesign> design;
  std::vector<std::string> problems;
};

// The design in text, read as the file called file (the name the problems give).
DesignReading ParseFishDesign(const std::string& file, const std::string& text);

// The design file at path.
DesignReading ReadFishDesign(const std::string& path);

// Every design file (*.xml) in the folder, in the order of their kinds' sizes (and names where
// two are the same size); problems receives every mistake of every file, and the folder's own
// failures (it cannot be listed, holds no design, two files name the same kind). The designs
// are only of use when problems stays empty.
std::vector<FishDesign> ReadFishDesigns(const std::string& folder,
                                        std::vector<std::string>& problems);

}  // namespace datagen
