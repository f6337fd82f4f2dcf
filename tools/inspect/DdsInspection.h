// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#pragma once
// DDS skins as the game's DDS loader reads them: size, format and the mip levels it uploads.

#include "Report.h"
#include "Session.h"

#include <string>

namespace inspect {

// The header, the levels with their byte sizes, and whether the game's loader takes the file
// (checked by loading it when an OpenGL context can be had).
Inspection InspectDds(const std::string& path, Session& session);

// Why the game's DDS loader refuses the file at path ("DDS refused: truncated mip chain: ...",
// "file not found"); empty when the file's header and data are whole. Sides are judged against
// the driver's largest texture when the session has an OpenGL context.
std::string DdsRefusalReason(const std::string& path, Session& session);

}  // namespace inspect
