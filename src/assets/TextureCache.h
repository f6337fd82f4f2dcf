// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#pragma once
// The process-wide texture cache: every texture is loaded once per path string and shared.
// Textures belong to the cache until someone deletes one (its destructor takes it out) or
// ClearTextureCache deletes what is left. At program exit the cache's storage goes without
// touching the textures, so the game clears it while its OpenGL context still exists.

#include <epoxy/gl.h>

#include <map>
#include <string>

class Texture;

// Path exactly as the caller wrote it (case-sensitive, "\" and "/" distinct) -> its texture.
using TextureCache = std::map<std::string, Texture*>;

// The filter values every texture load applies and SetTextureFilter changes.
struct TextureFilterSettings {
  GLenum minFilter = GL_LINEAR_MIPMAP_NEAREST;
  GLenum magFilter = GL_LINEAR;
  GLint anisotropy = 8;
};

// The cached texture of path, or one loaded from the DDS file at path and cached; null (and
// nothing cached) when the file is refused. An entry of either kind answers for its path.
Texture* GetDdsTexture(const std::string& path);

// The cached texture of path, or one decoded from the PNG or TIFF file at path and
// cached; null (and nothing cached) when the file is refused.
Texture* GetGenericTexture(const std::string& path);

// Stores the filter values for every later load and retunes every cached texture with them,
// leaving GL_TEXTURE_2D bound to 0; with an empty cache makes no OpenGL call.
void SetTextureFilter(GLenum minFilter, GLenum magFilter, GLint anisotropy);

// Deletes every cached texture once; the cache is empty afterwards.
void ClearTextureCache();

// The cache as it stands, for looking up and counting entries.
const TextureCache& textureCache();

// The filter values in force.
const TextureFilterSettings& textureFilterSettings();

// Puts the filter values back to their start-up values without touching any texture; for
// tests, which share one process.
void ResetTextureFilterSettings();
