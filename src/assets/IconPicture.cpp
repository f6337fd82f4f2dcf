#include "assets/IconPicture.h"

#include "platform/FileSystem.h"

#include <IL/il.h>

#include <algorithm>
#include <cstddef>

bool ReadIconPicture(const std::string& path, IconPicture& picture) {
  picture = IconPicture{};
  ILuint image = 0;
  ilGenImages(1, &image);
  ilBindImage(image);
  const bool read = platform::OpenRegularFile(path, platform::kPictureFileLimit).file &&
                    ilLoadImage(platform::NativePath(path).c_str()) &&
                    ilConvertImage(IL_RGBA, IL_UNSIGNED_BYTE);
  const ILubyte* pixels = read ? ilGetData() : nullptr;
  if (pixels) {
    picture.width = ilGetInteger(IL_IMAGE_WIDTH);
    picture.height = ilGetInteger(IL_IMAGE_HEIGHT);
    const size_t rowBytes = static_cast<size_t>(picture.width) * 4;
    picture.rgba.assign(pixels, pixels + rowBytes * static_cast<size_t>(picture.height));
    // The library hands some files over bottom row first; an icon is wanted as seen.
    if (ilGetInteger(IL_IMAGE_ORIGIN) == IL_ORIGIN_LOWER_LEFT) {
      for (int32_t top = 0, bottom = picture.height - 1; top < bottom; ++top, --bottom)
        std::swap_ranges(picture.rgba.begin() + static_cast<std::ptrdiff_t>(top * rowBytes),
                         picture.rgba.begin() + static_cast<std::ptrdiff_t>((top + 1) * rowBytes),
                         picture.rgba.begin() + static_cast<std::ptrdiff_t>(bottom * rowBytes));
    }
  }
  ilDeleteImages(1, &image);
  return !picture.rgba.empty();
}
