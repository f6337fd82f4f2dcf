// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#pragma once
// What the texture classes share with the texture cache and nobody else needs.

class Texture;

// Removes the cache entry keyed by the texture's fileName when that entry is this texture.
void RemoveTextureCacheEntry(const Texture& texture);

// Gives the texture bound to GL_TEXTURE_2D the current minification and magnification filters
// and anisotropy.
void ApplyFilterToBoundTexture();
