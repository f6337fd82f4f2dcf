#pragma once
// Pictures and DDS files for texture tests, made from code, and counts of what the image
// library and OpenGL hold, to show that a refused load leaves nothing behind.

#include "DdsWriter.h"

#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

// Starts the image library once per test process, as the game's start-up does.
void EnsureImageLibrary();

// An RGBA image whose every pixel differs from its neighbours, so misplaced blocks show.
writers::RgbaImage PatternImage(int width, int height);

// Writes the picture through the image library in the format the file name's extension names;
// bytesPerPixel 1 (grey), 2 (grey with alpha), 3 (RGB) or 4 (RGBA). False when that fails.
bool WritePicture(const std::string& path, int width, int height, int bytesPerPixel);

// How many texture names are live texture objects.
int LiveTextureCount();

// How many image names hold an image in the image library.
int LiveImageCount();

}  // namespace testsupport
