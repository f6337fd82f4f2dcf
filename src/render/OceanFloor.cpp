#include "render/OceanFloor.h"

#include <epoxy/gl.h>

#include <memory>

#include "assets/Texture.h"
#include "assets/TextureCache.h"

namespace {

std::unique_ptr<OceanFloor>& heldFloor() {
  static std::unique_ptr<OceanFloor> floor;
  return floor;
}

}  // namespace

OceanFloor::OceanFloor(float extent, float repeat, float depth)
    : sand(GetGenericTexture("Textures\\sand.png")),
      halfSize(extent / 2.0f),
      textureRepeat(repeat),
      textureUnitsPerWorldUnit(repeat / extent),
      depth(depth) {}

void OceanFloor::Draw() const {
  const float h = halfSize;
  const float r = textureRepeat;
  const float s = sOffset;
  const float t = tOffset;
  const float y = -depth;
  glBindTexture(GL_TEXTURE_2D, sand ? sand->textureId : 0);
  // Counter-clockwise seen from above, so back-face culling keeps the top side. The upward
  // normal gives the sand the same lighting whatever was drawn before it.
  glBegin(GL_QUADS);
  glNormal3f(0.0f, 1.0f, 0.0f);
  glTexCoord2f(s, t);
  glVertex3f(-h, y, h);
  glTexCoord2f(s + r, t);
  glVertex3f(h, y, h);
  glTexCoord2f(s + r, t + r);
  glVertex3f(h, y, -h);
  glTexCoord2f(s, t + r);
  glVertex3f(-h, y, -h);
  glEnd();
  glBindTexture(GL_TEXTURE_2D, 0);
}

void CreateOceanFloor(float extent, float repeat, float depth) {
  std::unique_ptr<OceanFloor>& floor = heldFloor();
  if (floor) return;
  floor = std::make_unique<OceanFloor>(extent, repeat, depth);
}

OceanFloor* oceanFloor() { return heldFloor().get(); }

void DestroyOceanFloor() { heldFloor().reset(); }
