#include "render/WaterSurface.h"

#include <cmath>

namespace {

// The sheet's own colour, the light of the sky through the water; the caustic image is added
// to it, so the bright lines of the pattern stand out as ripples.
constexpr float SheetColour[4] = {0.42f, 0.68f, 0.78f, 1.0f};
// One repeat of the caustic image across this many world units.
constexpr float RepeatUnits = 90.0f;
// The ripple: how far the pattern sways, in repeats, and how quickly.
constexpr float RippleReach = 0.04f;
constexpr float RippleRate = 0.0011f;  // radians per millisecond
constexpr float RippleWave = 0.02f;    // radians per world unit

void Corner(float x, float y, float z, float shift, float time) {
  const float sway = RippleReach * std::sin(RippleWave * z + time);
  glTexCoord2f(x / RepeatUnits + shift + sway, z / RepeatUnits + sway);
  glVertex3f(x, y, z);
}

}  // namespace

namespace WaterSurface {

void Draw(float y, float halfSize, GLuint caustic, float shift, uint32_t nowMs) {
  // The lighting bit too: with colour tracking on, the sheet's colour would become the fish's
  // material.
  glPushAttrib(GL_ENABLE_BIT | GL_TEXTURE_BIT | GL_CURRENT_BIT | GL_LIGHTING_BIT);
  glDisable(GL_LIGHTING);
  glDisable(GL_COLOR_MATERIAL);
  glEnable(GL_TEXTURE_2D);
  glBindTexture(GL_TEXTURE_2D, caustic);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_ADD);
  glColor4fv(SheetColour);
  const float time = RippleRate * static_cast<float>(nowMs % 5711953u);
  const float step = 2.0f * halfSize / static_cast<float>(Cells);
  glBegin(GL_QUADS);
  for (int row = 0; row < Cells; ++row) {
    const float z0 = -halfSize + step * static_cast<float>(row);
    const float z1 = z0 + step;
    for (int column = 0; column < Cells; ++column) {
      const float x0 = -halfSize + step * static_cast<float>(column);
      const float x1 = x0 + step;
      // Counter-clockwise seen from below, so back-face culling keeps the underside.
      Corner(x0, y, z0, shift, time);
      Corner(x1, y, z0, shift, time);
      Corner(x1, y, z1, shift, time);
      Corner(x0, y, z1, shift, time);
    }
  }
  glEnd();
  glBindTexture(GL_TEXTURE_2D, 0);
  glPopAttrib();
}

}  // namespace WaterSurface
