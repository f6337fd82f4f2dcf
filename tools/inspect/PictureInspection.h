// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#pragma once
// Pictures other than DDS as the game's picture textures read them: what the game's picture
// decoder makes of the file, and whether the game takes it as a texture.

#include "Report.h"
#include "Session.h"

#include <string>

namespace inspect {

// Format, size, bytes per pixel, channel layout and row order as decoded; the game takes 1
// (grey), 3 (RGB) or 4 (RGBA) bytes per pixel and no side beyond the driver's largest texture,
// checked by loading the picture when an OpenGL context can be had.
Inspection InspectPicture(const std::string& path, Session& session);

}  // namespace inspect
