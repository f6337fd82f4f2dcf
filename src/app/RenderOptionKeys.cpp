// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#include "app/RenderOptionKeys.h"

#include "platform/VirtualKeys.h"

// Answers questions about the render-option table by walking it row by row: which row a virtual
// key belongs to, and what texts a row yields. The lookup compares codes computed by
// RenderOptionVirtualKey, so rows with a letter and rows with a function number are matched the
// same way.
const RenderOptionKey* FindRenderOptionKey(uint32_t virtualKey) {
  for (const RenderOptionKey& key : RenderOptionKeys)
    if (RenderOptionVirtualKey(key) == virtualKey) return &key;
  return nullptr;
}

const RenderOptionKey& AntiAliasingKey() {
  for (const RenderOptionKey& key : RenderOptionKeys)
    if (key.action == RenderOptionAction::AntiAliasing) return key;
  return RenderOptionKeys[0];  // not reached: the table has the row
}

uint32_t RenderOptionVirtualKey(const RenderOptionKey& key) {
  return key.letter ? vk::Letter(key.letter) : vk::Function(key.function);
}

std::string RenderOptionKeyName(const RenderOptionKey& key) {
  return key.letter ? std::string(1, key.letter) : "F" + std::to_string(key.function);
}

std::string RenderOptionStatus(const RenderOptionKey& key, int32_t value) {
  // Anisotropy has no named states, so 8 gives "Anisotropy level set to: 8"; a negative or too
  // large value also prints as a number instead of indexing past the states.
  const bool named = value >= 0 && static_cast<size_t>(value) < key.stateCount;
  return std::string(key.statusLabel) + ": " + (named ? key.states[value] : std::to_string(value));
}

std::string RenderOptionKeyNames(const char* lastSeparator) {
  std::string names;
  for (size_t i = 0; i < RenderOptionKeyCount; ++i) {
    if (i > 0) names += i + 1 == RenderOptionKeyCount ? lastSeparator : ", ";
    names += RenderOptionKeyName(RenderOptionKeys[i]);
  }
  return names;
}
