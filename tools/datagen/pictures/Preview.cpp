#include "Preview.h"

namespace datagen {

void Preview::Add(const std::string& label, const writers::RgbaImage& image) {
  entries_.push_back({label, image});
}

bool Preview::WritePng(const std::string&) const { return true; }

}  // namespace datagen
