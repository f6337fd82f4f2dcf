#pragma once
// A small picture read into memory rather than into a texture: the window's icon.

#include <cstdint>
#include <string>
#include <vector>

struct IconPicture {
  int32_t width = 0;
  int32_t height = 0;
  std::vector<uint8_t> rgba;  // 8 bits each of red, green, blue and alpha; rows top first
};

// Reads any picture the image library knows as RGBA with its top row first; false (and the
// picture left empty) when the file cannot be read. Needs the image library started.
bool ReadIconPicture(const std::string& path, IconPicture& picture);
