#pragma once
// Pictures other than DDS as the game's image textures read them: what the image library
// decodes, and whether the game takes that pixel size.

#include "Report.h"
#include "Session.h"

#include <string>

namespace inspect {

// Size, bytes per pixel, channel layout and row order as decoded; the game takes 1 (grey),
// 3 (RGB) or 4 (RGBA) bytes per pixel, checked by loading the picture when an OpenGL context can
// be had.
Inspection InspectPicture(const std::string& path, Session& session);

}  // namespace inspect
