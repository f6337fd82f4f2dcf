#include "PictureInspection.h"

#include "assets/TextureCache.h"
#include "platform/FileSystem.h"

#include <IL/il.h>

#include <cstdio>

namespace inspect {
namespace {

struct Decoded {
  ILint width = 0;
  ILint height = 0;
  ILint bytesPerPixel = 0;
  ILint bytesPerChannel = 0;
  ILint format = 0;
  ILint origin = 0;
};

std::string ErrorText(ILenum error) {
  switch (error) {
    case IL_COULD_NOT_OPEN_FILE: return "the file cannot be opened";
    case IL_INVALID_EXTENSION:
    case IL_FORMAT_NOT_SUPPORTED: return "an unknown picture format";
    case IL_INVALID_FILE_HEADER:
    case IL_ILLEGAL_FILE_VALUE: return "a damaged or truncated file";
    case IL_OUT_OF_MEMORY: return "out of memory";
    default: break;
  }
  char text[48];
  std::snprintf(text, sizeof text, "image library error 0x%04x", error);
  return text;
}

std::string ChannelsName(ILint format) {
  switch (format) {
    case IL_COLOUR_INDEX: return "palette indices";
    case IL_ALPHA: return "alpha";
    case IL_RGB: return "RGB";
    case IL_RGBA: return "RGBA";
    case IL_BGR: return "BGR";
    case IL_BGRA: return "BGRA";
    case IL_LUMINANCE: return "grey";
    case IL_LUMINANCE_ALPHA: return "grey with alpha";
    default: return "unknown";
  }
}

// The OpenGL format the game uploads a pixel size as; empty for sizes it refuses.
std::string OpenGlFormat(ILint bytesPerPixel) {
  switch (bytesPerPixel) {
    case 1: return "GL_LUMINANCE";
    case 3: return "GL_RGB";
    case 4: return "GL_RGBA";
    default: return "";
  }
}

// Decodes path as the game's image textures do (no conversion of channels, type or origin);
// false with the library's first error when it cannot.
bool Decode(const std::string& path, Decoded* decoded, std::string* error) {
  ILuint image = 0;
  ilGenImages(1, &image);
  ilBindImage(image);
  const bool loaded = ilLoadImage(platform::NativePath(path).c_str()) == IL_TRUE;
  if (loaded) {
    decoded->width = ilGetInteger(IL_IMAGE_WIDTH);
    decoded->height = ilGetInteger(IL_IMAGE_HEIGHT);
    decoded->bytesPerPixel = ilGetInteger(IL_IMAGE_BYTES_PER_PIXEL);
    decoded->bytesPerChannel = ilGetInteger(IL_IMAGE_BPC);
    decoded->format = ilGetInteger(IL_IMAGE_FORMAT);
    decoded->origin = ilGetInteger(IL_IMAGE_ORIGIN);
  } else {
    *error = ErrorText(ilGetError());
  }
  ilBindImage(0);
  ilDeleteImages(1, &image);
  // Later errors of the same load stay queued; the next file starts with none.
  while (ilGetError() != IL_NO_ERROR) {
  }
  return loaded;
}

}  // namespace

Inspection InspectPicture(const std::string& path, Session& session) {
  Inspection inspection;
  session.StartImageLibrary();
  Decoded decoded;
  std::string error;
  if (!Decode(path, &decoded, &error)) {
    inspection.refusal = "not a picture the image library decodes: " + error;
    return inspection;
  }
  const std::string openGlFormat = OpenGlFormat(decoded.bytesPerPixel);
  if (openGlFormat.empty()) {
    inspection.refusal = "picture refused: " + std::to_string(decoded.bytesPerPixel) +
                         " bytes per pixel (" + ChannelsName(decoded.format) +
                         "); the game takes 1 (grey), 3 (RGB) or 4 (RGBA)";
    return inspection;
  }
  Value& report = inspection.report;
  report.Add("width", Value::Integer(decoded.width));
  report.Add("height", Value::Integer(decoded.height));
  report.Add("bytesPerPixel", Value::Integer(decoded.bytesPerPixel));
  report.Add("bytesPerChannel", Value::Integer(decoded.bytesPerChannel));
  report.Add("channels", Value::Text(ChannelsName(decoded.format)));
  // The game uploads rows as delivered with row 0 at the bottom of a drawn picture.
  report.Add("rowOrder", Value::Text(decoded.origin == IL_ORIGIN_LOWER_LEFT ? "bottom row first"
                                                                             : "top row first"));
  report.Add("openglFormat", Value::Text(openGlFormat));
  if (decoded.format == IL_COLOUR_INDEX)
    report.Add("warning", Value::Text("palette indices: the game shows them as grey"));
  CheckTexture(path, GetGenericTexture, "image loader", session, inspection);
  return inspection;
}

}  // namespace inspect
