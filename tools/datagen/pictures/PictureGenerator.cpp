#include "Generator.h"

namespace datagen {

bool GeneratePictures(const std::string&, Preview&) { return true; }

}  // namespace datagen
