// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#include "assets/TextureCache.h"

#include "assets/DdsTexture.h"
#include "assets/GenericTexture.h"
#include "assets/TextureCache_local.h"
#include "platform/GLExtensions.h"

#include <memory>

namespace {

// Built on the first call, so the map exists however early another file's start-up code asks for
// it. Its values are plain pointers, and dropping an entry never deletes a texture.
TextureCache& Cache() {
  static TextureCache cache;
  return cache;
}

TextureFilterSettings& FilterSettings() {
  static TextureFilterSettings settings;
  return settings;
}

// Drivers without anisotropic filtering reject its parameter with GL_INVALID_ENUM, so it is
// set only where the kept extension string names the extension.
bool HasAnisotropicFiltering() { return HasExtension("GL_EXT_texture_filter_anisotropic"); }

// Kind matters only on a miss: a hit returns whatever texture the path already has, without
// reading the file.
template <class Kind>
Texture* GetOrLoad(const std::string& path) {
  TextureCache& cache = Cache();
  const auto found = cache.find(path);
  if (found != cache.end()) return found->second;
  auto texture = std::make_unique<Kind>();
  // On a refusal the unique_ptr deletes the half-made texture. The path is not remembered, so the
  // next request tries the file again.
  if (!texture->Load(path)) return nullptr;
  Texture* loaded = texture.release();
  cache.emplace(path, loaded);
  return loaded;
}

}  // namespace

Texture* GetDdsTexture(const std::string& path) { return GetOrLoad<DdsTexture>(path); }

Texture* GetGenericTexture(const std::string& path) { return GetOrLoad<GenericTexture>(path); }

void SetTextureFilter(GLenum minFilter, GLenum magFilter, GLint anisotropy) {
  // Stored before the loop because ApplyFilterToBoundTexture reads the values from here, not from
  // arguments.
  FilterSettings() = TextureFilterSettings{minFilter, magFilter, anisotropy};
  if (Cache().empty()) return;
  for (const auto& [path, texture] : Cache()) {
    if (texture->textureId == 0) continue;
    glBindTexture(GL_TEXTURE_2D, texture->textureId);
    ApplyFilterToBoundTexture();
  }
  glBindTexture(GL_TEXTURE_2D, 0);
}

void ClearTextureCache() {
  TextureCache& cache = Cache();
  // Each destructor erases its own entry, so the walk steps past an entry before deleting it.
  for (auto entry = cache.begin(); entry != cache.end();) {
    Texture* texture = entry->second;
    // Erasing from a std::map invalidates only iterators to the erased entry, so the advanced one
    // stays good.
    ++entry;
    delete texture;
  }
}

const TextureCache& textureCache() { return Cache(); }

const TextureFilterSettings& textureFilterSettings() { return FilterSettings(); }

void ResetTextureFilterSettings() { FilterSettings() = TextureFilterSettings{}; }

void RemoveTextureCacheEntry(const Texture& texture) {
  TextureCache& cache = Cache();
  const auto found = cache.find(texture.fileName);
  // The pointer is compared as well as the path: a texture loaded outside the cache may carry the
  // same fileName, and its destruction must not drop the shared entry.
  if (found != cache.end() && found->second == &texture) cache.erase(found);
}

// Changes whichever texture is bound, so callers bind theirs first.
void ApplyFilterToBoundTexture() {
  const TextureFilterSettings& settings = FilterSettings();
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, static_cast<GLint>(settings.minFilter));
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, static_cast<GLint>(settings.magFilter));
  if (HasAnisotropicFiltering()) {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, settings.anisotropy);
  }
}
