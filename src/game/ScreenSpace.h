#pragma once
// Drawing in window pixels over the finished 3-D scene, shared by the screens and the HUD:
// origin at the window's lower-left corner, y upwards, one unit per pixel.

#include <epoxy/gl.h>

struct GLWindow;

// Turns off lighting, fog and depth test and pushes an orthographic projection over the
// window; with resetModelview the modelview starts from the identity, else from what is there.
void BeginScreenSpace(const GLWindow& window, bool resetModelview);

// Pops the projection, leaves the modelview current (keeping the draw's translations),
// flushes, and turns lighting, fog and depth test back on.
void EndScreenSpace();

// One quad from (0, 0) to (width, height) at the current position, in the colour and with the
// texture in force; its texture coordinates run from (0, 0) to (rightS, 1).
void DrawQuad(float width, float height, float rightS);

// A blended, untextured rectangle over the whole window in the colour (red, green, blue, alpha).
void DrawVeil(const GLWindow& window, float red, float green, float blue, float alpha);

// The picture's texture (0: none, drawn as a plain rectangle) on a blended quad of width x
// height pixels in white at the given alpha, showing the texture up to s = rightS.
void DrawPicture(GLuint texture, float width, float height, float rightS, float alpha);
