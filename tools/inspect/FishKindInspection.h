// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#pragma once
// Fish kind and scenery files as the game reads them: the values, the models through the same
// loaders and the skins through the DDS texture loader.

#include "Report.h"
#include "Session.h"

#include <string>

namespace inspect {

// Reads the fish file at path with the game's reader, with dataFolder as the working directory
// the game would have (its names are relative to dataFolder/Models). Without an OpenGL context
// the skins are listed but not loaded.
Inspection InspectFishKind(const std::string& path, const std::string& dataFolder,
                           Session& session);

// Reads the scenery file at path with the game's reader, with dataFolder as the working
// directory the game would have (its names are relative to dataFolder). Without an OpenGL
// context the skins are listed but not loaded.
Inspection InspectScenery(const std::string& path, const std::string& dataFolder,
                          Session& session);

}  // namespace inspect
