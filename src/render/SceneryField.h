// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#pragma once
// A level's scenery on the sea floor: the pieces its file's items scatter over one square of
// floor, the square repeated without end in x and z as the sand repeats, so that the pieces
// move with the world exactly as the sand does. Each frame every piece is put at its copy
// nearest the player, on the floor, and handed to the renderer as an instance like a fish.
// Nothing in play sees the pieces.

#include <cstdint>
#include <memory>
#include <vector>

class ModelInstance;
class OceanFloor;
struct Scenery;

// One piece of one item, where it stands in the repeated square and how it is drawn.
struct SceneryPiece {
  size_t item = 0;  // index into the scenery's items
  float x = 0.0f;   // in [0, period) along x
  float z = 0.0f;   // in [0, period) along z
  float scale = 1.0f;
  float turn = 0.0f;   // radians about the vertical
  float phase = 0.0f;  // in [0, 1): where in its animation the piece starts
};

// The most pieces one item puts down, whatever its density says: beyond that the floor is
// already a carpet and every frame would only slow down.
constexpr size_t MostPiecesPerItem = 20000;

// The pieces of scenery over a square of side period: round(density x period²) for each item
// (at most MostPiecesPerItem), scattered evenly at random, their scales and turns drawn evenly
// from the item's ranges. The same seed gives the same pieces; the game's own random numbers
// are not touched.
std::vector<SceneryPiece> ScatterScenery(const Scenery& scenery, float period);

// Wraps v into [-period / 2, period / 2): the copy of a repeating position nearest 0.
float NearestCopy(float v, float period);

class SceneryField {
 public:
  // The side of the repeating square for floor at the level's zoom scaleFactor: wide enough
  // that a piece leaves the far side only where the fog has hidden it, and a whole number of
  // the sand's repeats, so that the pieces and the sand repeat together.
  static float PeriodFor(const OceanFloor& floor, float scaleFactor);

  // The pieces of scenery (which stays borrowed) over squares of side period.
  SceneryField(const Scenery& scenery, float period);
  ~SceneryField();
  SceneryField(const SceneryField&) = delete;
  SceneryField& operator=(const SceneryField&) = delete;

  // Plays the animated pieces (kelp swaying) on by elapsed milliseconds.
  void Update(uint32_t elapsed);

  // Puts every piece at its copy nearest the player on floor, as the sand has scrolled.
  void Arrange(const OceanFloor& floor);

  float period() const { return period_; }
  const std::vector<SceneryPiece>& pieces() const { return pieces_; }
  // Parallel to pieces(), placed by the last Arrange; for the renderer.
  ModelInstance* const* instances() const { return drawn_.data(); }
  size_t count() const { return drawn_.size(); }

 private:
  float period_;
  std::vector<SceneryPiece> pieces_;
  std::vector<std::unique_ptr<ModelInstance>> instances_;
  std::vector<ModelInstance*> drawn_;
};
