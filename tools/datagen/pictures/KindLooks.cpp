#include "pictures/KindLooks.h"

namespace datagen {

namespace {

struct KindStyle {
  const char* kind;
  float depth;  // body height per length
  uint32_t back, belly, fin;
  uint32_t stripe;
  int stripes;
  float snout = 0;
  float dorsalHeight = 0.3f;
};

// After the kinds' skins: colours of back, belly and fins, and their bars.
const KindStyle kStyles[] = {
    {"guppy", 0.36f, 0xd88a30, 0xf6e8c8, 0x3aa8e8, 0, 0},
    {"neon", 0.26f, 0x2a70c8, 0xf0f0f8, 0x80c0e0, 0, 0},
    {"sprat", 0.26f, 0x5a7890, 0xe8eef2, 0xa0b0c0, 0, 0},
    {"perch", 0.36f, 0x6a7a26, 0xf0ead0, 0xe85a20, 0x262c14, 5},
    {"angelfish", 0.8f, 0x2a40b0, 0xe8e4c0, 0xf0b020, 0xf0d020, 5},
    {"barracuda", 0.24f, 0x34485a, 0xf0f2f4, 0x4a5460, 0x202a34, 9, 0.3f, 0.4f},
    {"shark", 0.32f, 0x4a6272, 0xeef2f4, 0x587080, 0, 0, 0.35f, 0.9f},
    {"grouper", 0.42f, 0xb03a2a, 0xf0c0a0, 0xc04a30, 0, 0},
    {"swordfish", 0.22f, 0x2a2a6a, 0xd8dce8, 0x3a3a7a, 0, 0, 0.4f, 0.9f},
};

}  // namespace

FishLook KindLook(const std::string& kind, float x, float y, float length) {
  for (const KindStyle& style : kStyles) {
    if (kind != style.kind) continue;
    FishLook look = MakeFish(x, y, length, length * style.depth,
                             {Hex(style.back), Hex(style.belly), Hex(style.fin, 0.85f)});
    look.stripes = style.stripes;
    look.stripe = Hex(style.stripe, style.stripes > 0 ? 0.85f : 0.0f);
    look.snout = style.snout;
    look.dorsalHeight = style.dorsalHeight;
    return look;
  }
  FishLook look = MakeFish(x, y, length, length * 0.44f, GoldfishColours());
  look.stripe = Hex(0xffffff, 0.9f);
  look.stripes = 2;
  return look;
}

}  // namespace datagen
