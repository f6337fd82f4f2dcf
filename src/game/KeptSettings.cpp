// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
// The player's kept settings in the game: read when the window is made, applied to the window,
// the render options and the sound, and written whenever the player changes one.
#include "game/Guppex.h"

#include "app/RenderOptionKeys.h"
#include "app/TextOverlay.h"
#include "audio/SoundPlayer.h"
#include "platform/VirtualKeys.h"
#include "render/Renderer.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// The state part of a render-option key's status message: "enabled" of "Wireframe: enabled",
// and of "Anti-aliasing: enabled (from the next start)" (a note in brackets is no state).
std::string StateOf(const RenderOptionKey& key, const std::string& status) {
  const std::string prefix = std::string(key.statusLabel) + ": ";
  std::string state =
      status.compare(0, prefix.size(), prefix) == 0 ? status.substr(prefix.size()) : status;
  const size_t note = state.find(" (");
  if (note != std::string::npos) state.erase(note);
  return state;
}

// Presses key until its state is wanted. A state the driver does not offer leaves the option
// where it started, once its presses have come round again; false then.
bool PressUntil(RenderOptions& options, const RenderOptionKey& key, const std::string& wanted) {
  // Every state once, and one more to come back; numbered states (anisotropy levels 1 to 16
  // and beyond) get a round of doublings.
  const size_t most = key.stateCount > 0 ? key.stateCount + 1 : 8;
  std::vector<std::string> seen;
  for (size_t press = 0; press < most; ++press) {
    const std::string status = options.Press(key);
    if (status.empty()) return false;  // the key changes nothing here
    const std::string state = StateOf(key, status);
    if (state == wanted) return true;
    if (!seen.empty() && state == seen.front()) {
      // Round once: the state before the first press is the last one seen.
      for (size_t back = 1; back < seen.size(); ++back) options.Press(key);
      return false;
    }
    seen.push_back(state);
  }
  return false;
}

}  // namespace

void Guppex::LoadSettings() {
  if (settingsLoaded_ || !settingsStore || demoRun_) return;
  settingsLoaded_ = true;
  std::string problem;
  playerSettings = settingsStore->Load(&problem);
  if (!problem.empty()) std::fprintf(stderr, "guppex: %s; the defaults apply\n", problem.c_str());
}

void Guppex::ApplyKeptRenderOptions() {
  for (const RenderOptionKey& key : RenderOptionKeys) {
    const auto kept = playerSettings.renderOptions.find(RenderOptionKeyName(key));
    if (kept == playerSettings.renderOptions.end()) continue;
    if (!PressUntil(renderer->options(), key, kept->second))
      std::fprintf(stderr, "guppex: the kept setting %s '%s' is not to be had here\n",
                   kept->first.c_str(), kept->second.c_str());
  }
}

void Guppex::ApplySoundSettings() const {
  const float music = playerSettings.muted ? 0.0f : playerSettings.musicVolume / 100.0f;
  const float effects = playerSettings.muted ? 0.0f : playerSettings.effectVolume / 100.0f;
  SetSoundVolumes(music, effects);
}

void Guppex::SettingChanged(const std::string& status) {
  if (!status.empty()) SetStatusMessage(status);
  if (!settingsStore || demoRun_ || pressingStartKeys_) return;
  const platform::KeptFileResult result = settingsStore->Save(playerSettings);
  if (!result.written && !settingsWarned_) {
    settingsWarned_ = true;
    std::fprintf(stderr, "guppex: settings are not kept: %s\n", result.problem.c_str());
  }
}

void Guppex::KeepWindowSize() {
  if (!window || !openedSize_) return;
  const WindowSize size = window->windowedSize;
  if (size.width < 1 || size.height < 1 || size.width > LargestKeptWindowSide ||
      size.height > LargestKeptWindowSide)
    return;
  if (size.width == openedSize_->width && size.height == openedSize_->height) return;
  playerSettings.width = size.width;
  playerSettings.height = size.height;
  openedSize_ = size;
  SettingChanged("");
}

void Guppex::KeepRenderOption(const RenderOptionKey& key, const std::string& status) {
  if (pressingStartKeys_) {
    SetStatusMessage(status);
    return;
  }
  playerSettings.renderOptions[RenderOptionKeyName(key)] = StateOf(key, status);
  SettingChanged(status);
}

std::string Guppex::VolumeStatus() const {
  const PlayerSettings& s = playerSettings;
  std::string status = s.musicVolume == s.effectVolume
                           ? "Volume: " + std::to_string(s.musicVolume) + " %"
                           : "Volume: music " + std::to_string(s.musicVolume) + " %, effects " +
                                 std::to_string(s.effectVolume) + " %";
  return s.muted ? status + " (muted)" : status;
}

void Guppex::StepVolume(int32_t step) {
  // Both volumes move by the step from the nearest multiple of it, and stay within 0 to 100.
  const auto stepped = [step](int32_t volume) {
    const int32_t base = (volume + VolumeStep / 2) / VolumeStep * VolumeStep;
    return std::clamp(base + step, int32_t{0}, LargestVolume);
  };
  playerSettings.musicVolume = stepped(playerSettings.musicVolume);
  playerSettings.effectVolume = stepped(playerSettings.effectVolume);
  ApplySoundSettings();
  SettingChanged(VolumeStatus());
}

bool Guppex::SettingKey(uint32_t virtualKey) {
  switch (virtualKey) {
    case vk::Letter('M'):
      playerSettings.muted = !playerSettings.muted;
      ApplySoundSettings();
      SettingChanged(playerSettings.muted ? "Sound: muted" : "Sound: on");
      return true;
    case vk::OemMinus:
    case vk::Subtract:
      StepVolume(-VolumeStep);
      return true;
    case vk::OemPlus:
    case vk::Add:
      StepVolume(VolumeStep);
      return true;
    case vk::Letter('I'):
      playerSettings.pitchInverted = !playerSettings.pitchInverted;
      SettingChanged(playerSettings.pitchInverted ? "Pitch keys: Up climbs"
                                                  : "Pitch keys: Up dives");
      return true;
    default:
      return false;
  }
}
