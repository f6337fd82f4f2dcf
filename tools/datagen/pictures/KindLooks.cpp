// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#include "pictures/KindLooks.h"

#include "fish/FishDesign.h"

namespace datagen {

namespace {

// The design of that kind when it has a picture look of its own.
const PictureLook* PictureOf(const std::string& kind) {
  for (const FishDesign& design : FishCatalogue())
    if (design.name == kind && design.picture) return &*design.picture;
  return nullptr;
}

}  // namespace

FishLook KindLook(const std::string& kind, float x, float y, float length) {
  if (const PictureLook* style = PictureOf(kind)) {
    FishLook look = MakeFish(x, y, length, length * style->depth,
                             {Hex(style->back), Hex(style->belly), Hex(style->fin, 0.85f)});
    look.stripes = style->stripes;
    look.stripe = Hex(style->stripe, style->stripes > 0 ? 0.85f : 0.0f);
    look.snout = style->snout;
    look.dorsalHeight = style->dorsalHeight;
    return look;
  }
  FishLook look = MakeFish(x, y, length, length * 0.44f, GoldfishColours());
  look.stripe = Hex(0xffffff, 0.9f);
  look.stripes = 2;
  return look;
}

}  // namespace datagen
