#pragma once
// Why the game's model loaders refuse a file, in words a person who makes fish can act on.
// Whether a file is refused is the loaders' decision; this only reads the header and the
// triangles again to name the first thing that is wrong.

#include <string>

namespace inspect {

// The first fault of the model file at path ("GPXF version 2; the game reads version 1",
// "triangle 3 corner 1 names position 9; the file has 4", ...); empty when none is found.
std::string ModelRefusalReason(const std::string& path);

// The first four bytes of a file for a message: printable characters as they are, others as
// \xNN.
std::string MagicText(const std::string& bytes);

}  // namespace inspect
