#include "Generator.h"

namespace datagen {

bool GenerateAudio(const std::string&) { return true; }

}  // namespace datagen
