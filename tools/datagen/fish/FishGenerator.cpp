#include "Generator.h"

namespace datagen {

bool GenerateFish(const std::string&, Preview&) { return true; }

}  // namespace datagen
