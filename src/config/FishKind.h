#pragma once
// A kind of fish as one fish file describes it: its model, its size, its drawing scales, its
// animation rate, its speed and its skins. Models and textures belong to their caches; a kind
// only points to them.

#include <cstddef>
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
