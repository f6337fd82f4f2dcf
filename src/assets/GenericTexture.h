#pragma once
// A texture decoded by the image library (DevIL) from any picture format it reads.

#include "assets/Texture.h"

class GenericTexture : public Texture {
 public:
  // Releases the decoded image, then the OpenGL texture and the cache entry.
  ~GenericTexture() override;

  // Decodes the file and uploads it with driver-built mipmaps: 1 byte per pixel as
  // GL_LUMINANCE, 3 as GL_RGB, 4 as GL_RGBA; false (no image, no OpenGL texture kept) for a
  // file the library cannot decode or of any other pixel size. Needs ilInit to have run.
  bool Load(const std::string& path) override;

  unsigned int imageId = 0;  // the DevIL image that stays decoded while the texture lives
};
