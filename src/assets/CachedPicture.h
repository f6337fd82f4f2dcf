// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#pragma once
// A picture of the texture cache as one holder sees it: the path it asked for and which texture
// the cache gave back. Other code may delete a cached texture (a screen going away, the cache
// being cleared at shutdown), so the holder reaches its texture only while the cache still
// lists that very texture under the path. The texture is told by its serial number, never by
// its address, which a later texture may reuse; a picture that is gone draws as one that
// failed to load.

#include "assets/Texture.h"

#include <cstdint>
#include <string>
#include <utility>

class CachedPicture {
 public:
  // No picture: draws as one that failed to load.
  CachedPicture() = default;
  // Borrows texture, which the cache gave for path just now (texture may be null: no picture).
  CachedPicture(std::string path, const Texture* texture);

  // The cached picture of path, decoded from its file when the cache lacks it. Its
  // edges are clamped: a picture drawn once over a quad must not blend its border texels with
  // the opposite edge, as a repeating texture would.
  static CachedPicture Load(const std::string& path);

  // The texture while the cache still holds it under the path; null otherwise.
  Texture* get() const;

  // The OpenGL texture to bind for this picture: 0 when there is none.
  GLuint textureId() const;

 private:
  std::string path_;
  uint64_t serial_ = 0;  // the texture's serial number; 0 = no picture
};

// A cached picture that its holder frees when done: deleting the texture also removes its
// cache entry, so the next request for the path loads the file again.
class OwnedPicture {
 public:
  // No picture; frees nothing.
  OwnedPicture() = default;
  // Takes over freeing the picture's texture.
  explicit OwnedPicture(CachedPicture picture) : picture_(std::move(picture)) {}
  // Deletes the texture, unless it has gone from the cache already.
  ~OwnedPicture();
  OwnedPicture(const OwnedPicture&) = delete;
  OwnedPicture& operator=(const OwnedPicture&) = delete;

  // The texture while the cache still holds it; null otherwise.
  Texture* get() const { return picture_.get(); }
  // The OpenGL texture to bind: 0 when there is none.
  GLuint textureId() const { return picture_.textureId(); }

 private:
  CachedPicture picture_;
};
