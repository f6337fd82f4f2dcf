// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#include "platform/GLExtensions.h"

#include "platform/SwapInterval.h"

#include <epoxy/gl.h>

#include <optional>

namespace {

std::optional<std::string>& Kept() {
  static std::optional<std::string> kept;
  return kept;
}

// Nothing when no context is current: asking then must not leave an empty string kept for good.
std::optional<std::string> ReadExtensionString() {
  const GLubyte* gl = glGetString(GL_EXTENSIONS);
  if (!gl) return std::nullopt;
  std::string extensions = reinterpret_cast<const char*>(gl);
  const std::string windowSystem = platform::WindowSystemExtensions();
  if (!windowSystem.empty()) extensions += " " + windowSystem;
  return extensions;
}

bool IsSeparator(char c) { return c == ' ' || c == '\t' || c == '\n'; }

}  // namespace

const std::string& GetExtensionString() {
  static const std::string none;
  if (!Kept()) Kept() = ReadExtensionString();
  return Kept() ? *Kept() : none;
}

bool HasExtension(const std::string& name) {
  if (name.empty()) return false;
  const std::string& extensions = GetExtensionString();
  // A plain substring search would take "GL_EXT_texture" for present whenever any longer name
  // starting with it is.
  for (size_t at = extensions.find(name); at != std::string::npos;
       at = extensions.find(name, at + 1)) {
    const size_t end = at + name.size();
    const bool startsWord = at == 0 || IsSeparator(extensions[at - 1]);
    const bool endsWord = end == extensions.size() || IsSeparator(extensions[end]);
    if (startsWord && endsWord) return true;
  }
  return false;
}

void SetExtensionStringForTesting(const std::string& extensions) { Kept() = extensions; }

void ResetExtensionString() { Kept().reset(); }
