// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
// The one table of render-option keys against what the game shows and what its documents say.
#include "app/RenderOptionKeys.h"
#include "platform/VirtualKeys.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace {

const RenderOptionKey& Key(int function) {
  const RenderOptionKey* key = FindRenderOptionKey(vk::Function(function));
  if (!key) throw std::runtime_error("no render-option key F" + std::to_string(function));
  return *key;
}

// The file's text with every run of white space (line breaks included) made one space.
std::string Flattened(const std::string& path) {
  std::ifstream in(path);
  std::ostringstream text;
  for (std::string word; in >> word;) text << word << ' ';
  return text.str();
}

TEST(RenderOptionKeys, OnlyTheElevenOptionKeysAreFound) {
  for (const int function : {3, 4, 5, 6, 7, 8, 9, 10, 11, 12})
    EXPECT_EQ(Key(function).function, function);
  ASSERT_NE(FindRenderOptionKey(vk::Letter('O')), nullptr);
  EXPECT_EQ(FindRenderOptionKey(vk::Letter('O'))->action, RenderOptionAction::DetailLevels);
  for (const uint32_t other : {vk::Function(1), vk::Function(2), vk::Function(13),
                               vk::Letter('P'), vk::Letter('M'), vk::Return})
    EXPECT_EQ(FindRenderOptionKey(other), nullptr) << other;
  EXPECT_EQ(RenderOptionKeyNames(" or "), "F3, F4, F5, F6, F7, F8, F9, F10, F11, F12 or O");
  EXPECT_EQ(AntiAliasingKey().function, 10);
}

TEST(RenderOptionKeys, StatusMessagesAreTheGamesWords) {
  struct Case {
    int function;
    int32_t value;
    const char* status;
  };
  const Case cases[] = {
      {3, 1, "Wireframe: enabled"},
      {3, 0, "Wireframe: disabled"},
      {4, 0, "Texture quality: Nearest Texel"},
      {4, 1, "Texture quality: Bilinear Interpolated Texel"},
      {5, 0, "Mipmap quality: No MipMaps"},
      {5, 1, "Mipmap quality: Nearest MipMap"},
      {5, 2, "Mipmap quality: Linear Interpolated MipMap"},
      {6, 0, "Rendering mode: Immediate Mode"},
      {6, 1, "Rendering mode: Vertex Arrays"},
      {6, 2, "Rendering mode: VBOs"},
      {7, 0, "Vertical sync: disabled"},
      {7, 1, "Vertical sync: enabled"},
      {8, 0, "Frustum culling: disabled"},
      {9, 0, "Danger cue: disabled"},
      {9, 1, "Danger cue: enabled"},
      {10, 1, "Anti-aliasing: enabled"},
      {11, 1, "Shaders: enabled"},
      {12, 1, "Anisotropy level set to: 1"},
      {12, 16, "Anisotropy level set to: 16"},
  };
  for (const Case& c : cases) EXPECT_EQ(RenderOptionStatus(Key(c.function), c.value), c.status);
  EXPECT_EQ(RenderOptionStatus(*FindRenderOptionKey(vk::Letter('O')), 0), "Detail levels: disabled");
}

// The README is written by hand: its list of controls and its --option line must name every
// key of the table, in order, with the table's names.
TEST(RenderOptionKeys, TheReadmeListsEveryKeyAsTheTableHasIt) {
  const std::string readme = Flattened(GUPPEX_SOURCE_DIR "/README.md");
  ASSERT_FALSE(readme.empty());
  std::string controls;
  for (const RenderOptionKey& key : RenderOptionKeys)
    controls += (controls.empty() ? "" : ", ") + RenderOptionKeyName(key) + " " + key.name;
  EXPECT_NE(readme.find("- " + controls + "; each change is reported"), std::string::npos)
      << controls;
  const std::string option = "(" + RenderOptionKeyNames(", ") + "; repeatable)";
  EXPECT_NE(readme.find("--option F11 # press a render-option key at the start " + option),
            std::string::npos)
      << option;
}

// The manual page is filled in from the table when the game is built.
TEST(RenderOptionKeys, TheBuiltManualPageListsEveryKeyAsTheTableHasIt) {
  const std::string manual = Flattened(GUPPEX_BINARY_DIR "/dist/guppex.6");
  ASSERT_FALSE(manual.empty());
  EXPECT_NE(manual.find(".TP .B F3, F4, F5, F6, F7, F8, F9, F10, F11, F12, O Render options: "
                        "wireframe, texture filtering, mipmaps, immediate mode / vertex arrays / "
                        "buffer objects, vertical sync, frustum culling, danger cue, anti-aliasing, "
                        "shaders, anisotropic filtering, detail levels. .TP"),
            std::string::npos);
  EXPECT_EQ(manual.find("guppex-manual"), std::string::npos) << "the placeholder is left";
}

}  // namespace
