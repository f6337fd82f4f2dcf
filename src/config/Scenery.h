// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#pragma once
// What stands on a level's sea floor, as its scenery file describes it: kinds of model (rocks,
// coral, kelp, grass, shells), each scattered by the file's seed over the floor at a density per
// square unit, with a range of sizes and turns. Scenery is decoration only: nothing in play
// looks at it, and a file that does not load leaves the level's floor bare.
//
// <scenery>
//   <seed>7</seed>                                 <!-- the same seed, the same floor -->
//   <item>
//     <file>Scenery\rock.gpx</file>                <!-- GPXF or MD2, standing on its y = 0 -->
//     <skin>Scenery\Skins\rock.dds</skin>          <!-- DDS -->
//     <density>0.00004</density>                   <!-- pieces per square unit of floor -->
//     <smallestScale>0.6</smallestScale>           <!-- each piece drawn at a scale between -->
//     <largestScale>1.8</largestScale>
//     <turn>360</turn>                             <!-- turned by up to this many degrees -->
//     <fps>0</fps>                                 <!-- frames a second; 0 stands still -->
//   </item>
// </scenery>
//
// Every name is relative to the data folder, as game.config's are.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class Model;
class Texture;
class XmlNode;
struct LevelDesc;

// One kind of piece and how it is scattered.
struct SceneryItem {
  std::string file;   // the model's name as written
  std::string skin;   // the skin's name as written
  Model* model = nullptr;      // from the model cache
  Texture* texture = nullptr;  // from the DDS texture cache
  float density = 0.0f;        // pieces per square unit of floor, at world scale 1
  float smallestScale = 1.0f;
  float largestScale = 1.0f;
  float turn = 0.0f;  // degrees: each piece turned about the vertical by 0 up to this
  float fps = 0.0f;   // animation frames per second
};

struct Scenery {
  uint32_t seed = 0;
  std::vector<SceneryItem> items;  // in file order
};

// Loads the DDS texture a scenery file names; null when it does not load, with why in reason.
using SceneryTextureLoader =
    std::function<Texture*(const std::string& path, std::string& reason)>;

// The first value of item that no floor can show, as "<element> is <value>, but it must be
// ...": a density from 0 to 0.01 per square unit, a smallestScale from 0.001 to 1000, a
// largestScale from smallestScale to 1000, a turn from 0 to 360 and an fps from -1000 to 1000
// (Scenery.cpp says why). Empty when there is none.
std::string mistakenSceneryValue(const SceneryItem& item);

// The scenery below the root element of a scenery file, with its models from the model cache
// (GPXF first, then MD2, as for fish) and its skins from loadTexture; null when a value is
// missing (XmlError passes through), out of range, or a model or skin does not load, and
// refusal (when given) then says why ("item 2: its model Scenery\kelp.md2 could not be opened").
std::unique_ptr<Scenery> readScenery(const XmlNode& root, const SceneryTextureLoader& loadTexture,
                                     std::string* refusal = nullptr);

// The scenery file name, loaded with the game's caches; null when it gives none, which is
// written to standard error as one line naming the file and why. Never raises: scenery is
// decoration, and the level plays on with a bare floor.
std::unique_ptr<Scenery> loadScenery(const std::string& name);

// The level's scenery, loaded on the first call (null for a level without any or whose file
// did not load) and then kept for the run.
const Scenery* getScenery(LevelDesc& level);
