// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#pragma once
// Drawing in pixels over the finished 3-D scene, shared by the screens, the HUD, the text
// overlay and the renderer's afterimage: origin at the lower-left corner, y upwards, one unit
// per pixel.

#include <epoxy/gl.h>

struct GLWindow;

// Pushes a pixel-for-pixel orthographic projection over width x height on the projection
// stack; the modelview stack is current afterwards.
void PushPixelProjection(int width, int height);

// Pops that projection; the modelview stack is current afterwards.
void PopPixelProjection();

// Turns lighting, fog and depth test, the 3-D scene's states, on or off.
void SetSceneStates(bool enabled);

// Turns off lighting, fog and depth test and pushes an orthographic projection over the
// window; with resetModelview the modelview starts from the identity, else from what is there.
void BeginScreenSpace(const GLWindow& window, bool resetModelview);

// Pops the projection, leaves the modelview current (keeping the draw's translations) and
// turns lighting, fog and depth test back on. It does not flush: the frame's swap does.
void EndScreenSpace();

// One quad from (0, 0) to (width, height) at the current position, in the colour and with the
// texture in force; its texture coordinates run from (0, 0) to (rightS, 1), or it sends none
// when texCoords is false.
void DrawQuad(float width, float height, float rightS, bool texCoords = true);

// A blended, untextured rectangle over the whole window in the colour (red, green, blue, alpha).
void DrawVeil(const GLWindow& window, float red, float green, float blue, float alpha);

// The picture's texture (0: none, drawn as a plain rectangle) on a blended quad of width x
// height pixels in white at the given alpha, showing the texture up to s = rightS.
void DrawPicture(GLuint texture, float width, float height, float rightS, float alpha);
