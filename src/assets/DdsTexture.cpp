#include "assets/DdsTexture.h"

#include "assets/DdsFile.h"
#include "assets/TextureCache_local.h"
#include "platform/FileSystem.h"

#include <cstdio>
#include <memory>
#include <vector>

namespace {

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// Everything after the header, read in one call; false when the file cannot say its length
// or reads short.
bool ReadImageData(std::FILE* file, std::vector<uint8_t>* data) {
  if (std::fseek(file, 0, SEEK_END) != 0) return false;
  const long length = std::ftell(file);
  if (length < long(kDdsHeaderBytes)) return false;
  if (std::fseek(file, long(kDdsHeaderBytes), SEEK_SET) != 0) return false;
  data->resize(size_t(length) - kDdsHeaderBytes);
  return std::fread(data->data(), 1, data->size(), file) == data->size();
}

GLint MaxTextureSide() {
  GLint side = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &side);
  return side;
}

}  // namespace

bool DdsTexture::Load(const std::string& path) {
  const File file(platform::OpenFile(path, "rb"));
  if (!file) return false;
  uint8_t headerBytes[kDdsHeaderBytes];
  const size_t headerSize = std::fread(headerBytes, 1, sizeof headerBytes, file.get());
  DdsHeader header;
  if (ReadDdsHeader(headerBytes, headerSize, &header) != DdsRefusal::None) return false;
  std::vector<uint8_t> data;
  if (!ReadImageData(file.get(), &data)) return false;
  DdsLayout layout;
  if (LayOutDdsLevels(header, data.size(), MaxTextureSide(), &layout) != DdsRefusal::None) {
    return false;
  }

  glGenTextures(1, &textureId);
  glBindTexture(GL_TEXTURE_2D, textureId);
  ApplyFilterToBoundTexture();
  if (layout.driverMipmaps) glTexParameteri(GL_TEXTURE_2D, GL_GENERATE_MIPMAP, GL_TRUE);
  for (size_t level = 0; level < layout.levels.size(); ++level) {
    const DdsLevel& stored = layout.levels[level];
    glCompressedTexImage2D(GL_TEXTURE_2D, GLint(level), header.format, stored.width,
                           stored.height, 0, stored.size, data.data() + stored.offset);
  }
  glBindTexture(GL_TEXTURE_2D, 0);
  fileName = path;
  return true;
}
