// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#include "game/Timedemo.h"

#include "config/GameSettings.h"
#include "game/GameProgress.h"
#include "game/Screens.h"
#include "platform/CalendarTime.h"
#include "platform/ManualClockHost.h"
#include "render/Renderer.h"
#include "platform/VirtualKeys.h"
#include "render/ReferenceFrame.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ostream>

namespace {

using Clock = std::chrono::steady_clock;

// steady_clock never runs backwards, so no span is negative; the double keeps fractions of a
// millisecond, which a count of whole milliseconds would lose.
double Milliseconds(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double, std::milli>(to - from).count();
}

// One piece of the script: the arrows held for a number of frames.
struct ScriptStep {
  // ScriptedArrows divides by the sum of these counts, so that sum must stay above zero.
  int frames;
  HeldArrows arrows;
};

// The four values are positional, in the order of HeldArrows' fields: up, down, left, right.
// Reordering those fields would silently change what these constants steer.
constexpr HeldArrows None{};
constexpr HeldArrows Up{true, false, false, false};
constexpr HeldArrows Down{false, true, false, false};
constexpr HeldArrows Left{false, false, true, false};
constexpr HeldArrows Right{false, false, false, true};
constexpr HeldArrows UpLeft{true, false, true, false};
constexpr HeldArrows DownRight{false, true, false, true};
constexpr HeldArrows DownLeft{false, true, true, false};
constexpr HeldArrows UpRight{true, false, false, true};

// At 16 ms a frame and 0.1 degrees a millisecond, 30 frames turn 48 degrees.
constexpr ScriptStep Script[] = {
    {60, None},     {40, Left},      {30, Down},     {50, Right},   {30, Up},
    {30, UpLeft},   {30, DownRight}, {20, None},     {30, DownLeft}, {30, UpRight},
    {45, Right},    {25, None},
};

std::string Escaped(const std::string& text) {
  std::string out;
  for (const char c : text) {
    // Where plain char is signed, bytes from 0x80 up would be negative, pass the test below 0x20
    // and be escaped as control characters.
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (byte < 0x20) {
      // The code takes six characters and the closing null, seven of the eight.
      char code[8];
      std::snprintf(code, sizeof code, "\\u%04x", byte);
      out += code;
    } else {
      out += c;
    }
  }
  return out;
}

const char* Flag(bool value) { return value ? "true" : "false"; }

// Three decimals. JSON has no notation for infinity or NaN, so either is written as 0.000.
std::string Number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3f", std::isfinite(value) ? value : 0.0);
  return text;
}

}  // namespace

// Takes the samples by value: sorting reorders this copy and leaves the caller's list in frame
// order.
FrameTimes SummariseFrameTimes(std::vector<double> samples) {
  FrameTimes times;
  if (samples.empty()) return times;
  std::sort(samples.begin(), samples.end());
  const size_t count = samples.size();
  // Five samples give index 2; four give the mean of indices 1 and 2.
  times.median = count % 2 ? samples[count / 2] : (samples[count / 2 - 1] + samples[count / 2]) / 2;
  // Nearest rank: the smallest sample with at least 95 % of the samples at or below it.
  const size_t rank = static_cast<size_t>(std::ceil(0.95 * static_cast<double>(count)));
  // The rank counts from 1, the index from 0: for 30 samples 28.5 rounds up to rank 29, index 28.
  // With ten samples or fewer the result is the largest one.
  times.p95 = samples[std::max<size_t>(rank, 1) - 1];
  return times;
}

// Finds the step by taking each step's length off the position in the cycle until the rest falls
// inside one. The script adds up to 420 frames, so frame 420 starts it again. Frame 110 leaves 50
// after the first step and 10 after the second, which lies in the third: Down.
HeldArrows ScriptedArrows(int frame) {
  int cycle = 0;
  for (const ScriptStep& step : Script) cycle += step.frames;
  int at = frame % cycle;
  for (const ScriptStep& step : Script) {
    if (at < step.frames) return step.arrows;
    at -= step.frames;
  }
  // Not reached: the position is below the sum of the steps, so the loop has returned by then.
  return None;
}

std::string TimedemoJson(const TimedemoReport& report) {
  std::string options;
  // The comma depends on what has been gathered so far, so it stands before every name but the
  // first; no names leave an empty array.
  for (const std::string& name : report.options)
    options += (options.empty() ? "\"" : ",\"") + Escaped(name) + "\"";
  // A game frame of 6 ms against a reference of 2 ms gives 3.000. The test keeps a zero median
  // from being divided by.
  const double ratio =
      report.reference.median > 0.0 ? report.frame.median / report.reference.median : 0.0;
  // Strings go through Escaped and measured values through Number, which keeps the line valid
  // JSON. The fish triangle medians are doubles too, since an even number of frames can put a
  // median halfway between two counts.
  return "{\"frames\":" + std::to_string(report.frames) +
         ",\"level\":" + std::to_string(report.level) +
         ",\"width\":" + std::to_string(report.width) +
         ",\"height\":" + std::to_string(report.height) + ",\"renderer\":\"" +
         Escaped(report.renderer) + "\",\"options\":[" + options + "]" +
         ",\"settings\":{\"wireframe\":" + Flag(report.settings.wireframe) +
         ",\"texture_quality\":" + std::to_string(report.settings.textureQuality) +
         ",\"mipmap_quality\":" + std::to_string(report.settings.mipmapQuality) +
         ",\"render_mode\":" + std::to_string(report.settings.renderMode) +
         ",\"frustum_culling\":" + Flag(report.settings.frustumCulling) +
         ",\"shaders\":" + Flag(report.settings.shaders) +
         ",\"anisotropy\":" + std::to_string(report.settings.anisotropy) +
         ",\"danger_cue\":" + Flag(report.settings.dangerCue) +
         ",\"detail_levels\":" + Flag(report.settings.detailLevels) +
         ",\"anti_aliasing\":" + Flag(report.settings.antiAliasing) +
         ",\"samples\":" + std::to_string(report.settings.samples) + "}" +
         ",\"frame_median_ms\":" + Number(report.frame.median) +
         ",\"frame_p95_ms\":" + Number(report.frame.p95) +
         ",\"update_median_ms\":" + Number(report.update.median) +
         ",\"update_p95_ms\":" + Number(report.update.p95) +
         ",\"reference_median_ms\":" + Number(report.reference.median) +
         ",\"reference_p95_ms\":" + Number(report.reference.p95) +
         ",\"fish_triangles_median\":" + Number(report.fishTriangles) +
         ",\"handed_over_triangles_median\":" + Number(report.handedOverTriangles) +
         ",\"scenery_triangles\":" + std::to_string(report.sceneryTriangles) +
         ",\"ratio\":" + Number(ratio) + "}";
}

// Both streams are kept as references, so they must outlive this object.
Timedemo::Timedemo(int frames, std::vector<std::string> optionNames, std::ostream& output,
                   std::ostream& progress, int level)
    : frames_(frames),
      level_(level),
      optionNames_(std::move(optionNames)),
      output_(output),
      progress_(progress),
      clock_(std::make_unique<platform::ManualClockHost>()) {}

// Lifts the fixed calendar, which is shared beyond this object, whether or not Init succeeded.
Timedemo::~Timedemo() { platform::FixCalendarSeconds(std::nullopt); }

bool Timedemo::Init() {
  // A level's fish come from the sequence seeded with its start time: a fixed calendar makes
  // them the same on every run.
  platform::FixCalendarSeconds(Seed);
  // Missing settings count as zero levels, so the test below refuses every level and settings can
  // be used without a null check after it.
  const GameSettings* settings = gameSettings();
  const size_t levelCount = settings ? settings->levels.size() : 0;
  // Levels count from 1, so a level equal to the count is the last valid one. The test comes
  // before Guppex::Init, so a refused level starts no game.
  if (static_cast<size_t>(level_) > levelCount) {
    progress_ << "guppex: --level " << level_ << ": the data folder has " << levelCount
              << (levelCount == 1 ? " level" : " levels") << std::endl;
    return false;
  }
  if (!Guppex::Init()) return false;
  startScreen.reset();
  // Level n is at index n - 1. For level 3 this starts indices 1 and 2 in turn; for level 1 the
  // loop does nothing.
  for (int level = 2; level <= level_; ++level)
    startLevel(settings->levels[static_cast<size_t>(level - 1)].get(), gameProgress());
  // The figures are the frames' own: no swap waits for the display, whatever --option pressed.
  if (renderer->options().verticalSync) {
    // This call flips the option, so without the test around it, it would switch vertical sync on
    // where it was off.
    renderer->options().ToggleVerticalSync();
    progress_ << "timedemo: vertical sync stays off while frames are timed" << std::endl;
  }
  return true;
}

// Empties the window's queue once per frame and drops what it reads; false means the window is to
// close and the run must stop.
bool Timedemo::PumpMessages() {
  platform::Host& host = platform::host();
  platform::Message message;
  while (host.PeekMessage(window->hwnd, message)) {
    // The script alone steers: keys from the keyboard are not handed on.
    if (message.type == platform::MessageType::Quit ||
        message.type == platform::MessageType::Close)
      return false;
  }
  return true;
}

// Writes all four keys, released ones too, so nothing stays held from the step before.
void Timedemo::HoldArrows(const HeldArrows& arrows) {
  keys[vk::Up] = arrows.up;
  keys[vk::Down] = arrows.down;
  keys[vk::Left] = arrows.left;
  keys[vk::Right] = arrows.right;
}

// Each pass fixes the input and the clock first, then times the game frame and the reference frame
// back to back. The samples are summarised only after the last frame, so a run cut short writes no
// report.
int Timedemo::RunFrames() {
  platform::Host& host = platform::host();
  // Made once before the loop, so its set-up is in no frame's time.
  const ReferenceFrame reference;
  std::vector<double> frameTimes, updateTimes, referenceTimes, fishTriangles, handedOver;
  frameTimes.reserve(static_cast<size_t>(frames_));
  updateTimes.reserve(static_cast<size_t>(frames_));
  referenceTimes.reserve(static_cast<size_t>(frames_));
  // At least 1, since fewer than ten frames would otherwise give 0 and a remainder by zero below.
  const int progressEvery = std::max(1, frames_ / 10);

  for (int frame = 0; frame < frames_; ++frame) {
    if (!PumpMessages()) {
      progress_ << "timedemo: window closed after " << frame << " of " << frames_
                << " frames; no figures" << std::endl;
      return 1;
    }
    HoldArrows(ScriptedArrows(frame));
    // The host's clock moves by the same step that Update is given, so game time does not depend
    // on how long a frame really takes.
    clock_->Advance(StepMs);
    // glFinish after the swap: the frame counts until the picture is done, not only queued.
    const Clock::time_point start = Clock::now();
    Update(StepMs);
    const Clock::time_point updated = Clock::now();
    Draw();
    host.SwapBuffers(window->hdc);
    glFinish();
    const Clock::time_point drawn = Clock::now();
    // The game frame's glFinish has returned by now, so none of its drawing is counted in the
    // reference time.
    reference.Draw(window->width, window->height);
    host.SwapBuffers(window->hdc);
    glFinish();
    const Clock::time_point referenceDrawn = Clock::now();

    // Samples are stored after the pass's last clock reading, so growing the lists costs no
    // measured time. The frame time includes the update time; the two are not to be added.
    frameTimes.push_back(Milliseconds(start, drawn));
    fishTriangles.push_back(static_cast<double>(renderer->drawQueue().instanceTriangles()));
    handedOver.push_back(static_cast<double>(renderer->drawQueue().handedOverTriangles()));
    updateTimes.push_back(Milliseconds(start, updated));
    referenceTimes.push_back(Milliseconds(drawn, referenceDrawn));
    // The second test reports the last frame even when the interval misses it: 25 frames report
    // every second one and then the 25th.
    if ((frame + 1) % progressEvery == 0 || frame + 1 == frames_)
      progress_ << "timedemo: " << frame + 1 << " of " << frames_ << " frames" << std::endl;
  }
  HoldArrows(None);

  TimedemoReport report;
  report.frames = frames_;
  report.level = level_;
  report.width = window->width;
  report.height = window->height;
  const GLubyte* rendererName = glGetString(GL_RENDERER);
  // glGetString can return null, from which a std::string must not be built.
  report.renderer = rendererName ? reinterpret_cast<const char*>(rendererName) : "";
  report.options = optionNames_;
  const RenderOptions& options = renderer->options();
  report.settings.wireframe = options.wireframe;
  report.settings.textureQuality = options.textureQuality;
  report.settings.mipmapQuality = options.mipmapQuality;
  report.settings.renderMode = options.renderMode;
  report.settings.frustumCulling = options.frustumCulling;
  // True only if shaders are switched on and the first pair exists, so the report shows what was
  // in force and not just what was asked for.
  report.settings.shaders = options.shadersEnabled && renderer->shaderPair(0) != nullptr;
  report.settings.anisotropy = options.anisotropyLevel;
  report.settings.dangerCue = options.dangerCue;
  report.settings.detailLevels = options.detailLevels;
  report.settings.antiAliasing = options.antiAliasing;
  report.settings.samples = options.samples;
  report.frame = SummariseFrameTimes(frameTimes);
  report.update = SummariseFrameTimes(updateTimes);
  report.reference = SummariseFrameTimes(referenceTimes);
  // The same summary serves for triangle counts; only its median is used.
  report.fishTriangles = SummariseFrameTimes(fishTriangles).median;
  report.handedOverTriangles = SummariseFrameTimes(handedOver).median;
  report.sceneryTriangles = SceneryTriangles();
  output_ << TimedemoJson(report) << std::endl;
  return 0;
}
