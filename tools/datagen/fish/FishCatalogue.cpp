// The game's fish kinds, from the smallest to the largest. Sizes are spaced so that each
// level's player kind sits between the kinds it eats and the kinds it flees (see the level
// tuning in ConfigGenerator.cpp); speeds are in world units per second against the player's
// constant 100, so every kind can be outswum, the swordfish at three quarters of that speed the
// hardest to shake off; fps is the rate at which the swimming cycle's frames play, so
// frames / fps is the time of one tail beat.
#include "fish/FishDesign.h"
#include "fish/SkinPatterns.h"

#include <cmath>
#include <stdexcept>

namespace datagen {
namespace {

// A clear fin membrane of the given tint, more transparent toward its edge.
FinLook Membrane(uint32_t root, uint32_t tip, uint32_t edge, float rootAlpha = 0.85f,
                 float tipAlpha = 0.5f) {
  FinLook look;
  look.root = Hex(root);
  look.tip = Hex(tip);
  look.edge = Hex(edge);
  look.rootAlpha = rootAlpha;
  look.tipAlpha = tipAlpha;
  return look;
}

// A solid fin of the body's kind of colour.
FinLook Solid(uint32_t root, uint32_t tip, uint32_t edge, float edgeWidth = 0.08f) {
  FinLook look = Membrane(root, tip, edge, 1.0f, 1.0f);
  look.edgeWidth = edgeWidth;
  return look;
}

// Round dots over a fin's membrane.
std::vector<PaintLayer> FinDots(uint32_t colour, float perAlong, float radius, float from = 0.2f) {
  PaintLayer dots;
  dots.colour = colour;
  dots.weight = {PaintSpots{perAlong, radius, 7u}, PaintStep{PaintAxis::F, from, from + 0.1f}};
  return {dots};
}

PaintLayer Blend(uint32_t colour, std::vector<PaintFactor> weight) {
  PaintLayer layer;
  layer.colour = colour;
  layer.weight = std::move(weight);
  return layer;
}

PaintLayer Grain(float shade, int scale, uint32_t seed) {
  PaintLayer layer;
  layer.kind = PaintLayer::Kind::Shade;
  layer.shade = shade;
  layer.noiseScale = scale;
  layer.noiseSeed = seed;
  return layer;
}

BodyPaint Counter(uint32_t back, uint32_t flank, uint32_t belly, float backEdge, float bellyEdge,
                  float soft = 0.1f) {
  BodyPaint paint;
  paint.countershade = true;
  paint.colour = back;
  paint.flank = flank;
  paint.belly = belly;
  paint.backEdge = backEdge;
  paint.bellyEdge = bellyEdge;
  paint.soft = soft;
  return paint;
}

BodyPaint Flat(uint32_t colour) {
  BodyPaint paint;
  paint.colour = colour;
  return paint;
}

PaintStep Rise(PaintAxis axis, float from, float to) { return {axis, from, to}; }
PaintStep Fall(PaintAxis axis, float from, float to) { return {axis, from, to, true}; }
constexpr PaintAxis S = PaintAxis::S;
constexpr PaintAxis F = PaintAxis::F;

FishDesign Neon() {
  FishDesign d;
  d.name = "neon";
  d.size = 0.35f;
  d.randomScaleRange = 0.15f;
  d.fps = 30.0f;
  d.speed = 30.0f;
  d.body = {0.2f, 0.11f, 0.08f, 1.05f, 0.35f, 0.7f, 1.2f, 0.3f, 2.0f};
  d.caudal = {0.09f, 0.35f, 1.0f, false};
  d.medianFins = {{0.0f, 0.42f, 0.55f, 0.09f, 0.3f, 0.5f},
                  {1.0f, 0.55f, 0.78f, 0.07f, 0.25f, 0.4f, 0.0f, 0, FinCell::Anal}};
  d.pairedFins = {{0.22f, 0.03f, 0.62f, 0.09f, 25.0f, 45.0f, 0.35f},
                  {0.45f, 0.025f, 0.88f, 0.06f, 55.0f, 50.0f, 0.15f}};
  d.eye = {0.1f, 0.38f, 0.042f};
  d.swim = {12, 0.09f, 0.12f, 0.9f, 2.0f};
  d.detail = {22.0f, 0.6f, 0.2f};
  SkinDesign skin;
  skin.name = "neon";
  skin.format = writers::DdsFormat::Dxt5;
  skin.body = Counter(0x3c4a36, 0xb8c4c8, 0xeef2f4, 0.3f, 0.72f);
  PaintLayer stripe = Blend(0x18b8ff, {PaintBand{F, 0.37f, -0.03f, 0.05f, 0.015f},
                                       Rise(S, 0.05f, 0.12f), Fall(S, 0.86f, 0.96f)});
  stripe.tinted = true;
  stripe.tint = 0x70f4ff;
  stripe.tintWeight = {PaintWaves{1.0f, 3.0f, 6.0f}};
  skin.body.layers = {Blend(0xe8203c, {Rise(S, 0.36f, 0.48f), Rise(F, 0.42f, 0.5f), Fall(F, 0.84f, 0.92f)}),
                      stripe};
  skin.caudal = Membrane(0xd04050, 0xd8dce0, 0xe8eef0, 0.7f, 0.35f);
  skin.dorsal = Membrane(0xc8d0d8, 0xe0e6ea, 0xf4f8fa, 0.6f, 0.3f);
  skin.anal = Membrane(0xe0e8ee, 0xf0f4f6, 0xffffff, 0.6f, 0.3f);
  skin.pectoral = Membrane(0xd8e0e6, 0xe8eef2, 0xf4f8fa, 0.5f, 0.25f);
  skin.iris = Hex(0x60c8e8);
  d.skins = {skin};
  d.picture = PictureLook{0.26f, 0x2a70c8, 0xf0f0f8, 0x80c0e0};
  return d;
}

FishDesign Sprat() {
  FishDesign d;
  d.name = "sprat";
  d.size = 0.55f;
  d.fps = 26.0f;
  d.speed = 45.0f;
  d.body = {0.2f, 0.11f, 0.08f, 1.1f, 0.38f, 0.9f, 1.3f, 0.22f, 2.0f};
  d.caudal = {0.11f, 0.6f, 1.0f, false};
  d.medianFins = {{0.0f, 0.38f, 0.5f, 0.08f, 0.3f, 0.5f},
                  {1.0f, 0.66f, 0.82f, 0.04f, 0.2f, 0.4f, 0.0f, 0, FinCell::Anal}};
  d.pairedFins = {{0.2f, 0.03f, 0.75f, 0.08f, 35.0f, 45.0f, 0.3f},
                  {0.5f, 0.02f, 0.92f, 0.05f, 55.0f, 50.0f, 0.15f}};
  d.eye = {0.09f, 0.42f, 0.032f};
  d.swim = {12, 0.08f, 0.1f, 0.85f, 2.2f};
  d.detail = {40.0f, 0.8f, 0.2f};
  SkinDesign skin;
  skin.name = "sprat";
  skin.body = Counter(0x1d5a6e, 0xc4d2da, 0xf4f7f8, 0.3f, 0.66f, 0.08f);
  skin.body.layers = {Blend(0x7ab0a0, {PaintAmount{0.5f}, PaintBand{F, 0.31f, 0.0f, 0.04f, 0.04f}}),
                      Blend(0x173c48, {PaintAmount{0.8f}, PaintSpots{18.0f, 0.25f, 11u, 0.2f, 0.3f},
                                       Rise(S, 0.15f, 0.2f)}),
                      Grain(0.06f, 6, 3u)};
  skin.caudal = Membrane(0x8a9ca8, 0xa8b6c0, 0x34434e, 0.9f, 0.7f);
  skin.dorsal = Membrane(0x6a8490, 0x98aab4, 0x50646e);
  skin.anal = Membrane(0xd8e0e4, 0xe8eef0, 0xf0f4f6, 0.7f, 0.45f);
  skin.pectoral = Membrane(0xc8d2d8, 0xdce4e8, 0xe8eef0, 0.7f, 0.45f);
  skin.iris = Hex(0xd0d8e0);
  d.skins = {skin};
  d.picture = PictureLook{0.26f, 0x5a7890, 0xe8eef2, 0xa0b0c0};
  return d;
}

// The guppy's two colour forms share the body and its fins' shapes.
SkinDesign GuppySkin(const std::string& name, uint32_t back, uint32_t flank, uint32_t belly,
                     uint32_t patch, uint32_t tailRoot, uint32_t tailTip, uint32_t tailEdge,
                     uint32_t dots) {
  SkinDesign skin;
  skin.name = name;
  skin.format = writers::DdsFormat::Dxt5;
  skin.body = Counter(back, flank, belly, 0.28f, 0.72f);
  skin.body.layers = {Blend(patch, {PaintAmount{0.85f}, PaintSpots{5.0f, 0.38f, 21u, 0.3f, 0.62f},
                                    Rise(S, 0.3f, 0.4f)}),
                      Blend(0x101010, {PaintSpots{14.0f, 0.22f, 5u, 0.15f, 0.7f}, Rise(S, 0.5f, 0.6f)})};
  skin.caudal = Membrane(tailRoot, tailTip, tailEdge, 0.95f, 0.75f);
  skin.caudal.rays = 0.15f;
  skin.caudal.rayCount = 18;
  skin.caudal.pattern = FinDots(dots, 6.0f, 0.3f);
  skin.dorsal = Membrane(tailRoot, tailTip, tailEdge, 0.9f, 0.7f);
  skin.dorsal.pattern = FinDots(dots, 5.0f, 0.3f);
  skin.anal = Membrane(flank, tailRoot, tailEdge, 0.8f, 0.6f);
  skin.pectoral = Membrane(0xe8ece0, 0xf0f2ea, 0xf8f8f4, 0.5f, 0.3f);
  skin.iris = Hex(0xe0c040);
  return skin;
}

FishDesign Guppy() {
  FishDesign d;
  d.name = "guppy";
  d.size = 1.0f;
  d.fps = 24.0f;
  d.speed = 35.0f;
  d.body = {0.4f, 0.11f, 0.12f, 1.15f, 0.32f, 0.6f, 1.1f, 0.42f, 2.0f};
  d.caudal = {0.2f, -0.5f, 1.0f, false};
  d.medianFins = {{0.0f, 0.52f, 0.82f, 0.11f, 0.25f, 0.9f},
                  {1.0f, 0.62f, 0.8f, 0.06f, 0.3f, 0.5f, 0.0f, 0, FinCell::Anal}};
  d.pairedFins = {{0.24f, 0.05f, 0.6f, 0.18f, 6.0f, 40.0f, 0.3f}};
  d.eye = {0.1f, 0.38f, 0.036f};
  d.swim = {12, 0.1f, 0.12f, 0.8f, 2.5f};
  d.detail = {25.0f, 0.6f, 0.2f};
  // The pictures show the gold form: its belly, and its blue patch as the fins' colour.
  constexpr uint32_t belly = 0xf6e8c8, patch = 0x3aa8e8;
  d.skins = {GuppySkin("guppy", 0x7e7a3a, 0xe8a040, belly, patch, 0xf05a20, 0xff8a30, 0xffd060,
                       0x181010),
             GuppySkin("guppy_blue", 0x24606a, 0x48bcc8, 0xe2f0ec, 0xf0e060, 0x2048c8, 0x3a7cf0,
                       0xf0f060, 0x081030)};
  d.picture = PictureLook{0.36f, 0xd88a30, belly, patch};
  return d;
}

FishDesign Perch() {
  FishDesign d;
  d.name = "perch";
  d.size = 1.25f;
  d.fps = 20.0f;
  d.speed = 40.0f;
  d.body = {0.18f, 0.15f, 0.104f, 0.85f, 0.35f, 0.75f, 1.2f, 0.25f, 2.0f};
  d.caudal = {0.12f, 0.3f, 1.0f, false};
  d.medianFins = {{0.0f, 0.22f, 0.48f, 0.13f, 0.25f, 0.35f, 0.45f, 9},
                  {0.0f, 0.52f, 0.72f, 0.09f, 0.25f, 0.4f},
                  {1.0f, 0.64f, 0.8f, 0.07f, 0.3f, 0.4f, 0.0f, 0, FinCell::Anal}};
  d.pairedFins = {{0.24f, 0.04f, 0.6f, 0.14f, 10.0f, 40.0f, 0.25f},
                  {0.27f, 0.03f, 0.9f, 0.08f, 60.0f, 40.0f, 0.12f, FinCell::Anal}};
  d.eye = {0.09f, 0.36f, 0.035f};
  d.swim = {12, 0.08f, 0.1f, 0.9f, 2.0f};
  d.detail = {45.0f, 0.7f, 0.25f};
  constexpr uint32_t belly = 0xf0ead0, bars = 0x262c14, analFin = 0xe85a20;
  SkinDesign skin;
  skin.name = "perch";
  skin.body = Counter(0x46561e, 0xb4ae3c, belly, 0.3f, 0.7f);
  skin.body.layers = {Blend(bars, {PaintAmount{0.85f}, PaintBars{7, 0.22f, 0.86f, 0.06f, 0.72f}}),
                      Grain(0.07f, 5, 9u)};
  skin.caudal = Solid(0x8a7a3a, 0xd0782a, 0x5a3a1a);
  skin.dorsal = Membrane(0x6a7040, 0x8a8a58, 0x2a2a18, 1.0f, 0.85f);
  skin.dorsal.rays = 0.45f;
  skin.anal = Solid(analFin, 0xf07a30, 0xf0a060);
  skin.pectoral = Membrane(0xc89a40, 0xe0b060, 0xe8c880, 0.9f, 0.6f);
  skin.iris = Hex(0xe0a020);
  d.skins = {skin};
  d.picture = PictureLook{0.36f, 0x6a7a26, belly, analFin, bars, 5};
  return d;
}

FishDesign Flounder() {
  FishDesign d;
  d.name = "flounder";
  d.md2 = true;
  d.size = 1.4f;
  d.fps = 12.0f;
  d.speed = 22.0f;
  d.body = {0.16f, 0.035f, 0.24f, 0.6f, 0.45f, 0.5f, 0.9f, 0.15f, 2.0f};
  d.caudal = {0.09f, -0.4f, 1.0f, true};
  d.medianFins = {{0.5f, 0.08f, 0.96f, 0.045f, 0.5f, 0.2f}};
  d.eye = {0.12f, 0.12f, 0.03f};
  d.swim = {12, 0.06f, 0.1f, 1.0f, 1.5f, true};
  d.detail = {60.0f, 0.3f, 0.5f};
  SkinDesign skin;
  skin.name = "flounder";
  skin.body = Flat(0x7a6040);
  skin.body.layers = {Grain(0.22f, 8, 17u),
                      Blend(0x4a3a26, {PaintAmount{0.7f}, PaintSpots{16.0f, 0.3f, 23u}}),
                      Blend(0xe86a20, {PaintSpots{7.0f, 0.26f, 31u, 0.0f, 0.45f}}),
                      Blend(0xf0ece4, {Rise(F, 0.47f, 0.53f)})};
  skin.caudal = Solid(0x6a5234, 0x8a7050, 0xb09a78);
  skin.dorsal = Solid(0x6a5234, 0x8a7050, 0xb09a78);
  skin.dorsal.rayCount = 40;
  skin.anal = skin.pectoral = skin.dorsal;
  skin.iris = Hex(0xc0a060);
  d.skins = {skin};
  return d;
}

FishDesign Angelfish() {
  FishDesign d;
  d.name = "angelfish";
  d.size = 1.55f;
  d.fps = 15.0f;
  d.speed = 30.0f;
  d.body = {0.22f, 0.2f, 0.08f, 1.0f, 0.42f, 0.55f, 0.9f, 0.2f, 2.0f};
  d.caudal = {0.14f, -0.1f, 1.0f, false};
  d.medianFins = {{0.0f, 0.35f, 0.95f, 0.2f, 0.55f, 1.1f},
                  {1.0f, 0.45f, 0.95f, 0.18f, 0.5f, 1.0f, 0.0f, 0, FinCell::Anal}};
  d.pairedFins = {{0.3f, 0.04f, 0.6f, 0.13f, 10.0f, 40.0f, 0.25f},
                  {0.33f, 0.02f, 0.95f, 0.22f, 70.0f, 55.0f, 0.1f, FinCell::Anal}};
  d.eye = {0.14f, 0.38f, 0.035f};
  d.swim = {12, 0.06f, 0.12f, 0.7f, 2.5f};
  d.detail = {50.0f, 0.5f, 0.2f};
  constexpr uint32_t blue = 0x2a40b0, gold = 0xf0d020, face = 0xe8e4c0, tail = 0xf0b020;
  SkinDesign skin;
  skin.name = "angelfish";
  skin.format = writers::DdsFormat::Dxt5;
  skin.body = Flat(0x1a2a8a);
  PaintWaves slant{7.0f, 1.1f, 1.6f, true};
  slant.folded = slant.stepped = true;
  slant.from = 0.72f;
  slant.to = 0.9f;
  skin.body.layers = {Blend(blue, {Rise(F, 0.2f, 0.8f)}), Blend(gold, {slant, Rise(S, 0.2f, 0.26f)}),
                      Blend(face, {Fall(S, 0.06f, 0.09f)}),
                      Blend(0x0c0c20, {PaintBand{S, 0.13f, 0.0f, 0.035f, 0.01f},
                                       PaintBand{F, 0.45f, 0.0f, 0.42f, 0.05f}})};
  skin.caudal = Solid(tail, 0xf8c830, 0xf0e070, 0.06f);
  skin.dorsal = Solid(0x1e2e90, 0x2a3cb0, 0x60c0f0, 0.1f);
  PaintWaves lines{1.0f, 5.0f, 2.0f};
  lines.folded = lines.stepped = true;
  lines.from = 0.75f;
  lines.to = 0.92f;
  skin.dorsal.pattern = {Blend(gold, {lines})};
  skin.anal = Solid(0x101a60, 0x1a2a80, 0x50b0f0, 0.12f);
  skin.pectoral = Membrane(0xf0c030, 0xf0d060, 0xf8e890, 0.9f, 0.6f);
  skin.iris = Hex(0xf0d040);
  d.skins = {skin};
  d.picture = PictureLook{0.8f, blue, face, tail, gold, 5};
  return d;
}

FishDesign Barracuda() {
  FishDesign d;
  d.name = "barracuda";
  d.size = 1.9f;
  d.fps = 20.0f;
  d.speed = 65.0f;
  d.body = {0.16f, 0.065f, 0.072f, 1.0f, 0.45f, 1.3f, 1.3f, 0.3f, 2.0f};
  d.caudal = {0.09f, 0.45f, 1.0f, false};
  d.medianFins = {{0.0f, 0.36f, 0.45f, 0.06f, 0.3f, 0.5f},
                  {0.0f, 0.66f, 0.74f, 0.05f, 0.3f, 0.5f},
                  {1.0f, 0.68f, 0.76f, 0.045f, 0.3f, 0.5f, 0.0f, 0, FinCell::Anal}};
  d.pairedFins = {{0.2f, 0.03f, 0.62f, 0.11f, 12.0f, 45.0f, 0.15f},
                  {0.42f, 0.02f, 0.92f, 0.045f, 50.0f, 45.0f, 0.1f}};
  d.eye = {0.1f, 0.36f, 0.022f};
  d.swim = {12, 0.07f, 0.1f, 0.8f, 2.2f};
  d.detail = {70.0f, 0.5f, 0.2f};
  constexpr uint32_t back = 0x34485a, belly = 0xf0f2f4, chevrons = 0x202a34, tail = 0x4a5460;
  SkinDesign skin;
  skin.name = "barracuda";
  skin.body = Counter(back, 0xbcc8d0, belly, 0.28f, 0.7f);
  PaintWaves chevron{16.0f, 1.0f, 0.5f};
  chevron.chevron = chevron.stepped = true;
  chevron.apex = 0.18f;
  chevron.from = 0.55f;
  chevron.to = 0.8f;
  skin.body.layers = {Blend(chevrons, {chevron, Rise(S, 0.18f, 0.25f), Fall(F, 0.36f, 0.46f),
                                       PaintAmount{0.75f}}),
                      Blend(0x101418, {PaintSpots{22.0f, 0.2f, 41u, 0.45f, 0.8f}, Rise(S, 0.6f, 0.7f)})};
  skin.caudal = Solid(tail, 0x6a7480, 0x101418, 0.14f);
  skin.dorsal = Solid(0x3a4450, 0x5a6470, 0x20262e);
  skin.anal = Solid(0x8a9098, 0xa8aeb4, 0x40464e);
  skin.pectoral = Membrane(0x9aa2aa, 0xb4bac0, 0xc8ccd0, 0.9f, 0.6f);
  skin.iris = Hex(0xd0c890);
  d.skins = {skin};
  d.picture = PictureLook{0.24f, back, belly, tail, chevrons, 9, 0.3f, 0.4f};
  return d;
}

FishDesign Eel() {
  FishDesign d;
  d.name = "eel";
  d.md2 = true;
  d.size = 2.1f;
  d.fps = 16.0f;
  d.speed = 28.0f;
  d.body = {0.04f, 0.04f, 0.045f, 1.0f, 0.3f, 0.9f, 0.6f, 0.05f, 2.0f};
  d.caudal = {0.025f, -0.9f, 1.0f, false};
  d.medianFins = {{0.0f, 0.3f, 1.0f, 0.025f, 0.6f, 0.2f},
                  {1.0f, 0.5f, 1.0f, 0.02f, 0.6f, 0.2f, 0.0f, 0, FinCell::Anal}};
  d.pairedFins = {{0.1f, 0.01f, 0.6f, 0.025f, 10.0f, 40.0f, 0.3f}};
  d.eye = {0.035f, 0.38f, 0.012f};
  d.swim = {16, 0.06f, 0.35f, 1.6f, 0.6f};
  d.detail = {0.0f, 0.0f, 0.6f};
  SkinDesign skin;
  skin.name = "eel";
  skin.body = Counter(0x34361a, 0x6a6a2e, 0xd8c870, 0.34f, 0.7f, 0.12f);
  skin.body.layers = {Grain(0.25f, 24, 51u)};
  skin.caudal = Solid(0x4a4a24, 0x5a5a2c, 0x2a2a14);
  skin.dorsal = Solid(0x4a4a24, 0x6a6634, 0x2a2a14);
  skin.dorsal.rayCount = 48;
  skin.anal = Solid(0x9a9050, 0xb0a660, 0x6a6434);
  skin.anal.rayCount = 40;
  skin.pectoral = Membrane(0x7a7640, 0x8a8650, 0x5a5630, 0.9f, 0.7f);
  skin.iris = Hex(0xc0a040);
  d.skins = {skin};
  return d;
}

FishDesign Shark() {
  FishDesign d;
  d.name = "shark";
  d.size = 2.3f;
  d.randomScaleRange = 0.08f;
  d.fps = 13.0f;
  d.speed = 55.0f;
  d.body = {0.22f, 0.09f, 0.12f, 0.9f, 0.36f, 1.1f, 1.15f, 0.2f, 2.0f};
  d.caudal = {0.13f, 0.55f, 1.7f, false};
  d.medianFins = {{0.0f, 0.36f, 0.5f, 0.11f, 0.3f, 0.7f},
                  {0.0f, 0.82f, 0.88f, 0.03f, 0.3f, 0.6f},
                  {1.0f, 0.8f, 0.86f, 0.03f, 0.3f, 0.6f, 0.0f, 0, FinCell::Anal}};
  d.pairedFins = {{0.28f, 0.06f, 0.7f, 0.2f, 8.0f, 35.0f, 0.08f},
                  {0.62f, 0.03f, 0.9f, 0.05f, 30.0f, 40.0f, 0.05f}};
  d.eye = {0.12f, 0.4f, 0.012f};
  d.gillSlits = 5;
  d.swim = {12, 0.07f, 0.08f, 0.75f, 2.4f};
  d.detail = {0.0f, 0.0f, 0.35f};
  constexpr uint32_t back = 0x4a6272, belly = 0xeef2f4, fin = 0x587080;
  SkinDesign skin;
  skin.name = "shark";
  skin.body = Counter(back, 0x7890a0, belly, 0.34f, 0.6f, 0.04f);
  skin.body.layers = {Grain(0.04f, 10, 61u)};
  skin.caudal = Solid(fin, 0x607888, 0x101418, 0.18f);
  skin.dorsal = Solid(0x506878, 0x587080, 0x101418, 0.2f);
  skin.anal = Solid(0x6a8090, 0x7890a0, 0x101418, 0.2f);
  skin.pectoral = Solid(fin, 0x6a8292, 0x101418, 0.22f);
  skin.iris = Hex(0x303028);
  d.skins = {skin};
  d.picture = PictureLook{0.32f, back, belly, fin, 0, 0, 0.35f, 0.9f};
  return d;
}

FishDesign Swordfish() {
  FishDesign d;
  d.name = "swordfish";
  d.size = 2.7f;
  d.randomScaleRange = 0.08f;
  d.fps = 20.0f;
  d.speed = 75.0f;
  d.body = {0.17f, 0.085f, 0.096f, 1.0f, 0.35f, 0.9f, 1.2f, 0.16f, 2.0f, 0.28f, 0.012f};
  d.caudal = {0.15f, 0.75f, 1.0f, false};
  d.medianFins = {{0.0f, 0.32f, 0.42f, 0.13f, 0.15f, 0.5f},
                  {0.0f, 0.9f, 0.94f, 0.02f, 0.3f, 0.5f},
                  {1.0f, 0.78f, 0.84f, 0.04f, 0.3f, 0.6f, 0.0f, 0, FinCell::Anal}};
  d.pairedFins = {{0.36f, 0.03f, 0.75f, 0.1f, 35.0f, 55.0f, 0.06f}};
  d.eye = {0.33f, 0.42f, 0.016f};
  d.swim = {12, 0.06f, 0.08f, 0.7f, 2.5f};
  d.detail = {0.0f, 0.0f, 0.3f};
  SkinDesign skin;
  skin.name = "swordfish";
  skin.body = Counter(0x3a2a50, 0x6a6a8a, 0xd8dce4, 0.3f, 0.62f, 0.08f);
  skin.body.layers = {Blend(0x2a2a38, {Fall(S, 0.26f, 0.3f)})};
  skin.caudal = Solid(0x30304a, 0x3a3a58, 0x181828);
  skin.dorsal = Solid(0x30304a, 0x3a3a58, 0x181828);
  skin.anal = Solid(0x4a4a66, 0x5a5a78, 0x30304a);
  skin.pectoral = Solid(0x30304a, 0x3a3a58, 0x181828);
  skin.iris = Hex(0x4060a0);
  d.skins = {skin};
  d.picture = PictureLook{0.22f, 0x2a2a6a, 0xd8dce8, 0x3a3a7a, 0, 0, 0.4f, 0.9f};
  return d;
}

FishDesign Grouper() {
  FishDesign d;
  d.name = "grouper";
  d.size = 3.2f;
  d.randomScaleRange = 0.08f;
  d.fps = 12.0f;
  d.speed = 45.0f;
  d.body = {0.17f, 0.15f, 0.144f, 1.1f, 0.38f, 0.55f, 1.0f, 0.35f, 2.0f};
  d.caudal = {0.12f, -0.3f, 1.0f, false};
  d.medianFins = {{0.0f, 0.3f, 0.8f, 0.07f, 0.3f, 0.3f, 0.3f, 11},
                  {1.0f, 0.66f, 0.82f, 0.08f, 0.4f, 0.4f, 0.0f, 0, FinCell::Anal}};
  d.pairedFins = {{0.26f, 0.04f, 0.62f, 0.11f, 25.0f, 40.0f, 0.15f},
                  {0.3f, 0.03f, 0.9f, 0.08f, 55.0f, 40.0f, 0.08f}};
  d.eye = {0.1f, 0.33f, 0.022f};
  d.swim = {12, 0.05f, 0.1f, 0.7f, 2.2f};
  d.detail = {60.0f, 0.6f, 0.3f};
  SkinDesign skin;
  skin.name = "grouper";
  skin.format = writers::DdsFormat::Dxt5;
  skin.body = Counter(0x9a1a1a, 0xc8342a, 0xe07a5a, 0.3f, 0.75f, 0.15f);
  skin.body.layers = {Grain(0.1f, 6, 71u),
                      Blend(0x3a0a10, {PaintAmount{0.6f}, PaintSpots{26.0f, 0.34f, 73u}}),
                      Blend(0x48b0ff, {PaintSpots{26.0f, 0.24f, 73u}})};
  auto spotted = [](uint32_t root, uint32_t tip, uint32_t edge) {
    FinLook look = Solid(root, tip, edge);
    look.pattern = FinDots(0x48b0ff, 8.0f, 0.25f, 0.0f);
    return look;
  };
  skin.caudal = spotted(0xb02420, 0xc03028, 0x2060c0);
  skin.dorsal = spotted(0xa01e1c, 0xb82a24, 0x2060c0);
  skin.anal = spotted(0xb02420, 0xc03028, 0x2060c0);
  skin.pectoral = Membrane(0xd04030, 0xe05a3a, 0xf07a50, 1.0f, 0.8f);
  skin.iris = Hex(0x40a0e0);
  d.skins = {skin};
  d.picture = PictureLook{0.42f, 0xb03a2a, 0xf0c0a0, 0xc04a30};
  return d;
}

}  // namespace

const std::vector<FishDesign>& FishCatalogue() {
  static const std::vector<FishDesign> catalogue = {Neon(),     Sprat(),     Guppy(),     Perch(),
                                                    Flounder(), Angelfish(), Barracuda(), Eel(),
                                                    Shark(),    Swordfish(), Grouper()};
  return catalogue;
}

const FishDesign& FishByName(const std::string& name) {
  for (const FishDesign& design : FishCatalogue())
    if (design.name == name) return design;
  throw std::out_of_range("no fish kind named " + name);
}

}  // namespace datagen
