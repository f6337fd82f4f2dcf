// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#pragma once
// A kind of fish as one fish file describes it: its model, its size, its drawing scales, its
// animation rate, its speed and its skins. Models and textures belong to their caches; a kind
// only points to them.

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class Model;
class Texture;

// One skin of a kind; each texture is null when its file did not load.
struct Skin {
  Texture* standardtexture = nullptr;  // colour texture, drawn on instances of the kind
  Texture* detailtexture = nullptr;
  Texture* normalmap = nullptr;
};

struct FishType {
  Model* model = nullptr;
  // Decides who eats whom and is the food value of an eaten fish (times 1000); independent of
  // the drawing scale.
  float size = 0.0f;
  float standardScaleFactor = 0.0f;  // drawing scale of a fish of this kind before its random change
  float playerScaleFactor = 0.0f;    // drawing scale when this kind is the player's fish
  float randomScaleRange = 0.0f;     // largest random change, up or down, of the drawing scale
  float fps = 0.0f;                  // animation frames per second
  float speed = 0.0f;                // swimming speed in units per second
  std::vector<Skin> skins;           // in file order; instances draw with the first

  // The number of skin elements the file had.
  std::size_t skinCount() const { return skins.size(); }
};

struct LevelDesc;
class XmlNode;

// Loads the texture a fish file names for a skin; null when it does not load.
using SkinTextureLoader = std::function<Texture*(const std::string& path)>;

// The path the game opens for a file name written in a fish file or in game.config: the name
// inside the Models folder, with the Windows separator ("Models\" + name).
std::string fishFilePath(const std::string& name);

// The level's player kind, loading level.player on the first call; null when that file gave
// none (failure, when given, then says why), and the next call then tries again.
FishType* getPlayerKind(LevelDesc& level, std::string* failure = nullptr);

// The level's kinds, parallel to level.fishes (null where a file gave none), loaded on the first
// call and then kept.
std::vector<std::unique_ptr<FishType>>& getFishKinds(LevelDesc& level);

// Why a fish file gave no kind.
struct KindRefusal {
  // What the game says of the file: "its model <path> could not be opened", "its model <path>
  // is neither a GPXF nor an MD2 model", "speed is nan, but it must be from -10000 to 10000".
  std::string what;
  // The model loader's own words when it refused the model ("no frames"); empty otherwise.
  std::string reason;

  // what, followed by ": " and the reason when there is one.
  std::string Whole() const;
};

// The first value of kind that no fish can swim with, as "<element> is <value>, but it must be
// ...": a size, standardScaleFactor or playerScaleFactor from 0.001 to 1000, a randomScaleRange
// from 0 to less than standardScaleFactor, an fps from -1000 to 1000 (a negative rate plays the
// frames backwards) and a speed from -10000 to 10000 (a negative one swims tail first); see
// FishKind.cpp for why. A value that is not a number lies in no range. Empty when there is none.
std::string mistakenKindValue(const FishType& kind);

// The kind described by the fish file `name` in the Models folder; null when the file is missing
// or not well-formed, its model loads as neither GPXF nor MD2, or a value is a mistake (see
// mistakenKindValue). A missing value raises XmlError with E_POINTER. The game goes on without
// a kind that did not load, so every failure, and every skin texture that did not load, is
// written to standard error as one line naming the fish file and, for a refused model or skin,
// the loader's reason ("guppex: <why>: <reason>"); failure, when given, receives the reason for
// no kind without the loader's words.
std::unique_ptr<FishType> loadFishKind(const std::string& name, std::string* failure = nullptr);

// The kind below the root element of a fish file, its model and skin textures taken from the
// caches; null when the model loads as neither GPXF nor MD2 or a value is a mistake.
std::unique_ptr<FishType> readFishKind(const XmlNode& root);

// The same, with each skin texture obtained from loadTexture instead of the DDS texture cache,
// asked for skin by skin in the order standardtexture, detailtexture, normalmap. When it gives
// no kind, refusal (when given) says why. A kind refused for a value has its model in the model
// cache, and asks for no texture.
std::unique_ptr<FishType> readFishKind(const XmlNode& root, const SkinTextureLoader& loadTexture,
                                       KindRefusal* refusal = nullptr);
