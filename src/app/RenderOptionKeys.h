// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#pragma once
// The render-option keys, F3 to F12: one row each, from which the game's key commands, their
// status messages, the F1 list, the command line's --option and the manual page's list all
// come, so none of them can name a key the others lack.

#include <cstddef>
#include <cstdint>
#include <string>

// What a render-option key changes.
enum class RenderOptionAction {
  Wireframe,       // flips wireframe mode
  TextureQuality,  // cycles nearest texel / bilinear
  MipmapQuality,   // cycles none / nearest mipmap / linear between mipmaps
  RenderMode,      // cycles immediate mode / vertex arrays / buffer objects
  VerticalSync,    // flips waiting for the display's vertical retrace at each buffer swap
  FrustumCulling,  // flips frustum culling
  DangerCue,       // flips the red rim on the fish that can eat the player
  DetailLevels,    // flips the coarser versions of the fish that cover few pixels
  Shaders,         // flips the lighting shaders
  Anisotropy,      // doubles the anisotropy level, back to 1 past the largest
  AntiAliasing,    // flips multisampling, where the window has samples
};

struct RenderOptionKey {
  int function;  // the function key's number: 3 for F3 (0 for a letter's key)
  // What the key changes, in the words of the README's and the manual's list of controls.
  const char* name;
  RenderOptionAction action;
  // The status message is "<statusLabel>: <state>", the state being states[value] or, where
  // states is empty, the value itself as a number.
  const char* statusLabel;
  const char* states[3];
  size_t stateCount;
  const char* helpLine;  // its line in the F1 list
  // A key past the function keys' ten is a letter's: 'O' for O, with function 0.
  char letter = 0;
};

// Every render-option key, in the order of their function keys.
constexpr RenderOptionKey RenderOptionKeys[] = {
    {3, "wireframe", RenderOptionAction::Wireframe, "Wireframe", {"disabled", "enabled"}, 2,
     "F3:  Toggle wire frame mode."},
    {4, "texture filtering", RenderOptionAction::TextureQuality, "Texture quality",
     {"Nearest Texel", "Bilinear Interpolated Texel"}, 2,
     "F4:  Switches texture quality: Nearest Texel | Bilinear Interpolated Texel"},
    {5, "mipmaps", RenderOptionAction::MipmapQuality, "Mipmap quality",
     {"No MipMaps", "Nearest MipMap", "Linear Interpolated MipMap"}, 3,
     "F5:  Switches mipmap quality: No MipMaps | Nearest MipMap | Linear Interpolated MipMap"},
    {6, "immediate mode / vertex arrays / buffer objects", RenderOptionAction::RenderMode,
     "Rendering mode", {"Immediate Mode", "Vertex Arrays", "VBOs"}, 3,
     "F6:  Switches rendering mode: Immediate Mode | Vertex Arrays | VBOs"},
    {7, "vertical sync", RenderOptionAction::VerticalSync, "Vertical sync", {"disabled", "enabled"},
     2, "F7:  Toggle vertical sync (frames wait for the display)."},
    {8, "frustum culling", RenderOptionAction::FrustumCulling, "Frustum culling",
     {"disabled", "enabled"}, 2, "F8:  Toggle frustum culling."},
    {9, "danger cue", RenderOptionAction::DangerCue, "Danger cue", {"disabled", "enabled"}, 2,
     "F9:  Toggle the red rim on fish that can eat you."},
    {10, "anti-aliasing", RenderOptionAction::AntiAliasing, "Anti-aliasing",
     {"disabled", "enabled"}, 2, "F10: Toggle anti-aliasing (multisampling)."},
    {11, "shaders", RenderOptionAction::Shaders, "Shaders", {"disabled", "enabled"}, 2,
     "F11: Toggle shaders."},
    {12, "anisotropic filtering", RenderOptionAction::Anisotropy, "Anisotropy level set to", {}, 0,
     "F12: Switches throught the available anisotropy levels."},
    {0, "detail levels", RenderOptionAction::DetailLevels, "Detail levels",
     {"disabled", "enabled"}, 2, "O:   Toggle the coarser versions of small, distant fish.", 'O'},
};
constexpr size_t RenderOptionKeyCount = sizeof RenderOptionKeys / sizeof RenderOptionKeys[0];

// The anti-aliasing key's row.
const RenderOptionKey& AntiAliasingKey();

// The row of the virtual key, or null when it is no render-option key.
const RenderOptionKey* FindRenderOptionKey(uint32_t virtualKey);

// The key's virtual-key code.
uint32_t RenderOptionVirtualKey(const RenderOptionKey& key);

// The key's name as printed: "F3".
std::string RenderOptionKeyName(const RenderOptionKey& key);

// The status message for the option's new value (the index of its state, or the number).
std::string RenderOptionStatus(const RenderOptionKey& key, int32_t value);

// Every key's name, separated by ", " and the last by lastSeparator: "F3, F4, ... or F12".
std::string RenderOptionKeyNames(const char* lastSeparator);
