// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#pragma once
// The files of a fish kind below the Models folder and the fish file that names them. Names
// inside a fish file are relative to Models and use the game's "\" separator.

#include "fish/FishDesign.h"

#include <string>

namespace datagen {

// The model file, "<name>.gpx" or "<name>.md2".
std::string ModelFileOf(const FishDesign& design);
// The skin's colour texture, "Skins\<skin>.dds".
std::string SkinFileOf(const SkinDesign& skin);
// The kind's detail texture and normal map, shared by its skins.
std::string DetailFileOf(const FishDesign& design);
std::string NormalMapFileOf(const FishDesign& design);

// The number as the configuration files write it: the shortest text that reads back as the
// same float in the C locale.
std::string XmlNumber(float value);
// One element on a line of its own: indent, <name>text</name>, line break.
std::string XmlElement(const std::string& indent, const std::string& name, const std::string& text);

// The fish file Models\<name>.xml: model, size, scales, animation rate, speed and skins.
std::string FishFileXml(const FishDesign& design);

class Preview;

// The kind's fish file, model and textures (colour texture of each skin, detail texture and
// normal map) in the Models folder modelsDir, with the textures and views of the model added to
// the preview; false, with a line on standard error for a model with too many vertices, when
// one is not written.
bool WriteFishKind(const std::string& modelsDir, const FishDesign& design, Preview& preview);

}  // namespace datagen
