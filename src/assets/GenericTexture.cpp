#include "assets/GenericTexture.h"

#include "assets/TextureCache_local.h"
#include "platform/FileSystem.h"

#include <IL/il.h>

namespace {

// The OpenGL format for a decoded pixel size, or 0 for one the game does not take (2 bytes:
// grey with alpha or 16-bit grey; 6: 16-bit RGB).
GLenum FormatForBytesPerPixel(ILint bytesPerPixel) {
  switch (bytesPerPixel) {
    case 1: return GL_LUMINANCE;
    case 3: return GL_RGB;
    case 4: return GL_RGBA;
    default: return 0;
  }
}

// Uploads tightly packed rows: the library's rows of 1 or 3 bytes a pixel need not fill
// 4-byte units, and the default unpack alignment would read past the end of the image.
void UploadPixels(GLenum format, GLsizei width, GLsizei height, const void* pixels) {
  GLint alignment = 4;
  glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GLint(format), width, height, 0, format, GL_UNSIGNED_BYTE,
               pixels);
  glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
}

// Gives the image back to the library after a refused load; always false, the load's result.
bool ReleaseImage(unsigned int* imageId) {
  ilDeleteImages(1, imageId);
  *imageId = 0;
  return false;
}

}  // namespace

GenericTexture::~GenericTexture() {
  if (imageId != 0) ilDeleteImages(1, &imageId);
}

bool GenericTexture::Load(const std::string& path) {
  ilGenImages(1, &imageId);
  ilBindImage(imageId);
  // The image library opens the file itself: only a regular file within the limit reaches it.
  if (!platform::OpenRegularFile(path, platform::kPictureFileLimit).file ||
      !ilLoadImage(platform::NativePath(path).c_str()))
    return ReleaseImage(&imageId);
  const ILint width = ilGetInteger(IL_IMAGE_WIDTH);
  const ILint height = ilGetInteger(IL_IMAGE_HEIGHT);
  const GLenum format = FormatForBytesPerPixel(ilGetInteger(IL_IMAGE_BYTES_PER_PIXEL));
  const ILubyte* pixels = ilGetData();
  if (format == 0 || pixels == nullptr) return ReleaseImage(&imageId);

  glGenTextures(1, &textureId);
  glBindTexture(GL_TEXTURE_2D, textureId);
  ApplyFilterToBoundTexture();
  glTexParameteri(GL_TEXTURE_2D, GL_GENERATE_MIPMAP, GL_TRUE);
  UploadPixels(format, width, height, pixels);
  glBindTexture(GL_TEXTURE_2D, 0);
  fileName = path;
  return true;
}
