// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#pragma once
// The timedemo: the real game on the data folder it starts in, level 1 or any other level as
// play reaches it (every level before it started in turn), a fixed seed, a fixed
// 16 ms step fed through the same Update as play, the player steered by a fixed script, no
// start screen, for a given number of frames. After each game frame a reference frame (the
// cheapest frame that paints every pixel) is drawn and timed in the same window, so both see
// the same machine at the same moment. At the end one JSON line goes to the output; a progress
// line goes to the progress stream while it runs.

#include "game/Guppex.h"

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

// Median and 95th percentile of a set of times, in milliseconds.
struct FrameTimes {
  double median = 0.0;
  double p95 = 0.0;
};

// The median (the mean of the middle two for an even count) and the nearest-rank 95th
// percentile; zeros for no samples.
FrameTimes SummariseFrameTimes(std::vector<double> samples);

// The arrow keys the script holds in a frame.
struct HeldArrows {
  bool up = false;
  bool down = false;
  bool left = false;
  bool right = false;
};

// What the script holds in frame `frame` (0-based): straight runs, turns both ways, climbs,
// dives and their combinations, repeating.
HeldArrows ScriptedArrows(int frame);

// The render options in force while the frames were timed.
struct RenderSettings {
  bool wireframe = false;
  int textureQuality = 0;
  int mipmapQuality = 0;
  int renderMode = 0;
  bool frustumCulling = false;
  bool shaders = false;
  int anisotropy = 0;
  bool dangerCue = false;  // the rim on the fish that can eat the player
  bool detailLevels = false;  // small, distant fish drawn with coarser versions of their models
  bool antiAliasing = false;
  int samples = 0;  // per pixel of the window's buffers
};

struct TimedemoReport {
  int frames = 0;
  int level = 1;
  int width = 0;
  int height = 0;
  std::string renderer;              // the OpenGL renderer string
  std::vector<std::string> options;  // the option keys pressed first, as given
  RenderSettings settings;
  FrameTimes frame;                  // update, draw and swap of a game frame
  FrameTimes update;                 // the update alone
  FrameTimes reference;              // clear, full-window bilinear quad and swap
  // Per game frame, medians: the triangles of the fish drawn (their full models) and how many
  // of them the renderer was handed.
  double fishTriangles = 0.0;
  double handedOverTriangles = 0.0;
  // The triangles of the level's scenery, every piece's full model (0 on a bare floor).
  size_t sceneryTriangles = 0;
};

// The report as one line of JSON, without the line break; the ratio is the game frame's
// median over the reference frame's (0 when the reference median is 0).
std::string TimedemoJson(const TimedemoReport& report);

namespace platform {
class ManualClockHost;
}

class Timedemo : public Guppex {
 public:
  static constexpr uint32_t StepMs = 16;
  static constexpr uint32_t Seed = 20061;  // the calendar second the level starts at

  // frames > 0, level >= 1. optionNames are the names of startKeys, for the report.
  Timedemo(int frames, std::vector<std::string> optionNames, std::ostream& output,
           std::ostream& progress, int level = 1);
  ~Timedemo() override;

  // Fixes the calendar (and so the seed of the level's fish), starts the game as in play,
  // takes the start screen away and starts each level up to the timed one as the next-level
  // screen does, so that it has its fish, its zoom and the floor as every level before it left
  // it. False, with one line on the progress stream, when the data folder has no such level.
  bool Init() override;

 protected:
  // The timed frames; 0 once the report is written, 1 when the window was closed first.
  int RunFrames() override;

 private:
  bool PumpMessages();
  void HoldArrows(const HeldArrows& arrows);

  int frames_;
  int level_;
  std::vector<std::string> optionNames_;
  std::ostream& output_;
  std::ostream& progress_;
  std::unique_ptr<platform::ManualClockHost> clock_;  // installed for the object's lifetime
};
