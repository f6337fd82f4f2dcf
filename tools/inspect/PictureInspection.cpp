// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#include "PictureInspection.h"

#include "assets/GenericTexture.h"
#include "assets/PictureFile.h"
#include "assets/TextureCache.h"

#include <epoxy/gl.h>

#include <cstdint>

namespace inspect {
namespace {

// The OpenGL format the game uploads a pixel size as.
std::string OpenGlFormat(int bytesPerPixel) {
  switch (bytesPerPixel) {
    case 1: return "GL_LUMINANCE";
    case 3: return "GL_RGB";
    default: return "GL_RGBA";
  }
}

}  // namespace

Inspection InspectPicture(const std::string& path, Session& session) {
  Inspection inspection;
  DecodedPicture decoded;
  std::string why;
  if (!ReadPictureFile(path, &decoded, &why)) {
    inspection.refusal = "not a picture the game reads: " + why;
    return inspection;
  }
  // Without a context the driver's largest texture is unknown; the pixel size is checked anyway.
  GLint maxSide = 0;
  if (session.HasOpenGl()) glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSide);
  const std::string refusal = PictureTextureRefusal(decoded, maxSide > 0 ? maxSide : INT32_MAX);
  if (!refusal.empty()) {
    inspection.refusal = "picture refused: " + refusal;
    return inspection;
  }
  Value& report = inspection.report;
  report.Add("format", Value::Text(decoded.format));
  report.Add("width", Value::Integer(decoded.width));
  report.Add("height", Value::Integer(decoded.height));
  report.Add("bytesPerPixel", Value::Integer(decoded.bytesPerPixel));
  report.Add("bytesPerChannel", Value::Integer(decoded.bytesPerChannel));
  report.Add("channels", Value::Text(PictureChannelsName(decoded.channels)));
  // The game uploads rows as delivered with row 0 at the bottom of a drawn picture.
  report.Add("rowOrder",
             Value::Text(decoded.bottomRowFirst ? "bottom row first" : "top row first"));
  report.Add("openglFormat", Value::Text(OpenGlFormat(decoded.bytesPerPixel)));
  if (decoded.channels == PictureChannels::Palette)
    report.Add("warning", Value::Text("palette indices: the game shows them as grey"));
  CheckTexture(path, GetGenericTexture, "image loader", session, inspection);
  return inspection;
}

}  // namespace inspect
