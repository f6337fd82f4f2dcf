#include "assets/DdsTexture.h"

#include "assets/DdsFile.h"
#include "assets/TextureCache_local.h"
#include "platform/FileSystem.h"

#include <algorithm>

namespace {

GLint MaxTextureSide() {
  GLint side = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &side);
  return side;
}

}  // namespace

bool DdsTexture::Load(const std::string& path) {
  const platform::WholeFile file = platform::ReadWholeFile(path, platform::kSkinFileLimit);
  if (file.result != platform::FileRead::Done) return false;
  const auto* bytes = reinterpret_cast<const uint8_t*>(file.bytes.data());
  const size_t size = file.bytes.size();
  DdsHeader header;
  if (ReadDdsHeader(bytes, std::min(size, kDdsHeaderBytes), &header) != DdsRefusal::None) {
    return false;
  }
  if (size < kDdsHeaderBytes) return false;
  // Everything after the header.
  const uint8_t* data = bytes + kDdsHeaderBytes;
  DdsLayout layout;
  if (LayOutDdsLevels(header, size - kDdsHeaderBytes, MaxTextureSide(), &layout) !=
      DdsRefusal::None) {
    return false;
  }

  glGenTextures(1, &textureId);
  glBindTexture(GL_TEXTURE_2D, textureId);
  ApplyFilterToBoundTexture();
  if (layout.driverMipmaps) glTexParameteri(GL_TEXTURE_2D, GL_GENERATE_MIPMAP, GL_TRUE);
  for (size_t level = 0; level < layout.levels.size(); ++level) {
    const DdsLevel& stored = layout.levels[level];
    glCompressedTexImage2D(GL_TEXTURE_2D, GLint(level), header.format, stored.width,
                           stored.height, 0, stored.size, data + stored.offset);
  }
  glBindTexture(GL_TEXTURE_2D, 0);
  fileName = path;
  return true;
}
