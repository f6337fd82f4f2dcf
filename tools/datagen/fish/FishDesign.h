// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#pragma once
// The description of one fish kind from which its model, its skins and its fish file are made.
// Lengths in model units (the model's own coordinates: +y up, head toward +z, centred on the
// origin), or as fractions of the fish's whole length where the field says so.

#include "DdsWriter.h"
#include "fish/BodyPaint.h"
#include "fish/SkinLayout.h"
#include "pictures/Canvas.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace datagen {

// Model units of length per unit of a kind's size: every kind is drawn at the same length per
// size, so the player can judge by eye which fish it may eat.
constexpr float kLengthPerSize = 60.0f;

// The body: cross-sections from the nose (s = 0) to the base of the tail (s = 1).
struct BodyShape {
  float caudalShare = 0.2f;  // share of the whole length taken by the tail fin
  float halfHeight = 0.12f;  // largest height above the axis, fraction of the length
  float halfWidth = 0.06f;   // largest half-width, fraction of the length
  float bellyDepth = 1.0f;   // depth below the axis / height above it
  float thickestAt = 0.35f;  // s of the largest cross-section
  float nose = 0.6f;         // how the head fills out: below 1 blunt and round, above 1 pointed
  float tail = 1.3f;         // how the rear tapers: larger values keep the body full longer
  float peduncle = 0.25f;    // height of the tail base / largest height
  float squareness = 2.0f;   // cross-section superellipse exponent: 2 ellipse, larger boxier
  float billShare = 0.0f;    // share of the body taken by a thin bill in front of the head
  float billRadius = 0.0f;   // the bill's half-thickness at its root, fraction of the length
};

// A fin that runs along a line of the body's surface: dorsal, anal, or a flatfish's fringe.
struct MedianFin {
  float around = 0.0f;  // where on the cross-section: 0 the back, 0.5 the flanks, 1 the belly
  float start = 0.3f;   // first and last s of its base
  float end = 0.6f;
  float height = 0.1f;  // tallest point above its base, fraction of the length
  float peakAt = 0.3f;  // where along the base it is tallest, 0..1
  float sweep = 0.6f;   // how far its top leans back, per unit of height
  float spines = 0.0f;  // depth of the notches between spines, 0..1
  int spineCount = 0;
  FinCell cell = FinCell::Dorsal;
};

// A pair of fins at the flanks or the belly: pectoral and pelvic fins.
struct PairedFin {
  float at = 0.25f;          // s of the front of the root
  float rootLength = 0.05f;  // length of the root along the body, fraction of the length
  float around = 0.55f;      // where the root sits on the cross-section, as MedianFin::around
  float length = 0.12f;      // reach from the root, fraction of the length
  float droop = 30.0f;       // degrees its reach points below the horizontal
  float sweep = 40.0f;       // degrees its reach points backward
  float flap = 0.25f;        // radians it beats to and fro during a swimming cycle
  FinCell cell = FinCell::Pectoral;
};

// The tail fin behind the body.
struct CaudalFin {
  float span = 0.1f;       // half-height of its trailing edge, fraction of the length
  float fork = 0.4f;       // above 0 a forked edge (share cut out at the middle), below 0 rounded
  float upperLobe = 1.0f;  // the upper lobe's size relative to the lower one (sharks > 1)
  bool flat = false;       // lies in the horizontal plane (flatfish)
};

// The swimming cycle: a wave that travels from head to tail.
struct SwimCycle {
  int frames = 12;
  float amplitude = 0.08f;  // sideways travel of the tail tip, fraction of the length
  float headShare = 0.12f;  // the head's sway as a share of the tail's
  float waves = 0.9f;       // body waves along the length
  float rise = 2.0f;        // how the sway grows toward the tail: 2 mostly at the tail, 0 even
  bool vertical = false;    // flatfish undulate up and down
};

// The eyes: one each side of the head, or both on the upper side of a flatfish.
struct EyePlacement {
  float at = 0.1f;        // s of the eye's centre
  float around = 0.35f;   // as MedianFin::around
  float radius = 0.025f;  // fraction of the length
};

// The painted colour of a fin cell, from its own coordinates: along its base (0 front or
// bottom) and out from the body (0 root, 1 edge).
struct FinLook {
  Colour root = Hex(0x808080);
  Colour tip = Hex(0xa0a0a0);
  Colour edge = Hex(0x404040);
  float edgeWidth = 0.08f;  // share of the fin's reach painted in the edge colour
  float rays = 0.25f;       // contrast of the dark rays, 0..1
  int rayCount = 12;
  // How clear the membrane is at the root and at the edge: below 1 it takes on the colour of the
  // water behind it (the skin itself stays opaque).
  float rootAlpha = 1.0f;
  float tipAlpha = 1.0f;
  // Extra layers over the membrane (spots, bands), painted with s along its base and f out.
  std::vector<PaintLayer> pattern;
};

// Where a body texel lies, handed to a body painter: s from the nose to the tail base, f from
// the back (0) over the flank (0.5) to the belly (1); aspect is the physical length of one
// unit of f over that of one unit of s, so round patterns can be drawn round.
struct BodyTexel {
  float s = 0.0f;
  float f = 0.0f;
  float aspect = 0.3f;
};

struct SkinDesign {
  std::string name;  // file stem below Models\Skins
  writers::DdsFormat format = writers::DdsFormat::Dxt1;
  BodyPaint body;
  FinLook caudal, dorsal, anal, pectoral;
  Colour iris = Hex(0xc8a040);
};

// The texture that modulates a skin at close range: its scales or its grain.
struct SurfaceDetail {
  float scalesPerLength = 30.0f;  // scale rows along the body; 0 for scaleless skin
  float scaleRelief = 1.0f;       // how strongly the scales stand out in the normal map
  float grain = 0.3f;             // fine noise of the detail texture, 0..1
};

// The kind as the intro pictures and the victory screen draw it: a side view in flat colours
// (0xRRGGBB), after its skin and its body.
struct PictureLook {
  float depth = 0.44f;  // body height per length
  uint32_t back = 0;
  uint32_t belly = 0;
  uint32_t fin = 0;
  uint32_t stripe = 0;  // the vertical bars' colour, when it has any
  int stripes = 0;
  float snout = 0.0f;         // as FishLook::snout
  float dorsalHeight = 0.3f;  // as FishLook::dorsalHeight
};

struct FishDesign {
  std::string name;  // the fish file is Models\<name>.xml
  bool md2 = false;  // the model is an MD2 file instead of GPXF
  float size = 1.0f;
  float randomScaleRange = 0.1f;
  float fps = 24.0f;
  float speed = 40.0f;
  BodyShape body;
  CaudalFin caudal;
  std::vector<MedianFin> medianFins;
  std::vector<PairedFin> pairedFins;
  EyePlacement eye;
  int gillSlits = 0;  // sharks show slits; other fish (0) a gill cover
  SwimCycle swim;
  SurfaceDetail detail;
  std::vector<SkinDesign> skins;  // the first is the one drawn
  std::optional<PictureLook> picture;  // none: the pictures draw it as a goldfish
  // Nose to tail tip in model units.
  float Length() const { return size * kLengthPerSize; }
};

// Every fish kind of the game, from its design file in the tree's design folder, from the
// smallest to the largest; throws std::runtime_error, one line for each mistake in the design
// files, when one is wrong.
const std::vector<FishDesign>& FishCatalogue();

}  // namespace datagen
