// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#include "game/Guppex.h"

#include "app/RenderOptionKeys.h"
#include "app/TextOverlay.h"
#include "assets/ModelCache.h"
#include "assets/ModelInstance.h"
#include "assets/TextureCache.h"
#include "audio/SoundPlayer.h"
#include "config/GameSettings.h"
#include "config/ScoreTable.h"
#include "game/DemoPilot.h"
#include "game/DemoReport.h"
#include "game/Eating.h"
#include "game/FishPopulation.h"
#include "game/GameProgress.h"
#include "game/Hud.h"
#include "game/Screens.h"
#include "geometry/Angles.h"
#include "platform/Host.h"
#include "platform/VirtualKeys.h"
#include "platform/GLExtensions.h"
#include "platform/CalendarTime.h"
#include "platform/KeptFile.h"
#include "render/OceanFloor.h"
#include "render/SceneryField.h"
#include "render/Renderer.h"
#include "render/SwapControl.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace {

// The world's fog, which is also the colour the window is cleared to.
constexpr Vec3 FogColour = {0.0f, 0.375f, 0.5f};
// Behind and above the player, who is always at the origin.
constexpr Vec3 CameraPosition = {0.0f, 30.0f, 60.0f};
// Samples per pixel the window asks for, so that F10 can smooth the edges of thin fins.
constexpr int32_t AntiAliasingSamples = 4;
// The light falls from above and in front, fixed in the world: (0, 2, 1) turned into the
// player's frame every frame.
constexpr Vec3 LightDirection = {0.0f, 2.0f, 1.0f};

// The scene turned against the player's heading and pitch: the inverse of its orientation.
Transform TurnedAgainst(float yaw, float pitch) {
  Transform turn;
  turn.InverseOf(PlayerOrientation(yaw, pitch));
  return turn;
}

// turn scaled about the player by the level's zoom.
Transform Zoomed(Transform turn) {
  turn.scale *= gameProgress().level->scaleFactor;
  turn.dirty |= Transform::ScaleChanged;
  return turn;
}

}  // namespace

const char* const Guppex::NoAudioDeviceStatus = "Sound: off (no audio device)";

const uint32_t Guppex::LevelClearKeys[3] = {vk::Letter('L'), vk::Letter('E'), vk::Letter('V')};

Transform PlayerOrientation(float yaw, float pitch) {
  const float y = DegreesToRadians(yaw);
  const float p = DegreesToRadians(pitch);
  Transform orientation;
  // Pitch about the X axis as yaw will have turned it, then the yaw itself: R_Y(y) * R_X(p).
  orientation.Rotate({std::cos(y), 0.0f, -std::sin(y)}, p);
  orientation.Rotate({0.0f, 1.0f, 0.0f}, y);
  return orientation;
}

Guppex::Guppex() {
  hooks.pauseMusic = PauseGameMusic;
  hooks.resumeMusic = ResumeGameMusic;
  hooks.setFrameRate = SetOverlayFrameRate;
}

Guppex::~Guppex() = default;

std::unique_ptr<GLWindow> Guppex::CreateGLWindow(bool fullscreen) {
  GameSettings* settings = gameSettings();
  if (!settings) return nullptr;
  // The player's settings go over game.config's, and the command line's over both.
  LoadSettings();
  // The player's full screen is Alt+Enter's, at the desktop's resolution, over the window of
  // the kept size; game.config's switches the display to its own size.
  const bool desktopFullscreen = playerSettings.fullscreen.value_or(false);
  if (playerSettings.fullscreen) fullscreen = false;
  const bool sizeFromCommandLine = windowSize.has_value();
  if (!windowSize && playerSettings.width && playerSettings.height)
    windowSize = WindowSize{*playerSettings.width, *playerSettings.height};
  // Everything sized after the window (the renderer's afterimage, the screens) reads the
  // settings, so the override goes there.
  if (windowSize) {
    settings->width = windowSize->width;
    settings->height = windowSize->height;
  }
  if (!sizeFromCommandLine) openedSize_ = WindowSize{settings->width, settings->height};
  // Multisampled buffers cost a software renderer even while multisampling is off: where
  // anti-aliasing starts off, the window is made without them (F10 then asks for them at the
  // next start).
  std::unique_ptr<GLWindow> made =
      GLWindow::Create(settings->width, settings->height, fullscreen, 90.0f, 1.0f, 600.0f, name,
                       name, AntiAliasingSamples, [this] { return AntiAliasingAtStart(); });
  if (made && desktopFullscreen && !made->ToggleFullscreen())
    std::fprintf(stderr, "guppex: the window system refused full screen; playing in a window\n");
  return made;
}

bool Guppex::AntiAliasingAtStart() const {
  GLint samples = 0;
  glGetIntegerv(GL_SAMPLES, &samples);
  const RenderOptionKey& key = AntiAliasingKey();
  const auto kept = playerSettings.renderOptions.find(RenderOptionKeyName(key));
  bool on = kept != playerSettings.renderOptions.end()
                ? kept->second == key.states[1]
                : RenderOptions::AntiAliasingByDefault(
                      samples, reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
  for (const uint32_t pressed : startKeys)
    if (pressed == RenderOptionVirtualKey(key)) on = !on;
  return on;
}

bool Guppex::Init() {
  LoadSettings();
  window->SetIcon("Textures/icon.png");
  startScreen = std::make_unique<StartScreen>(window.get());
  startLevel(gameSettings()->levels.front().get(), gameProgress());
  renderer = std::make_unique<Renderer>(window->width, window->height);
  renderer->SetFogColor(FogColour);
  fogInForce_ = FogColour;
  renderer->SetCamera(CameraPosition);
  renderer->options().samplesLeftOut = window->samplesLeftOut;
  // Level 1's scenery now, not at the first frame: a file that does not load says so before
  // anything is played.
  LevelScenery();
  // Where anisotropic filtering freezes frames, the game starts without it; F12 still offers
  // every level.
  if (RenderOptions::AnisotropyFreezes(reinterpret_cast<const char*>(glGetString(GL_RENDERER)))) {
    renderer->options().anisotropyLevel = 1;
    renderer->options().ApplyTextureFilter();
  }
  SetSwapInterval();
  hud = std::make_unique<Hud>(window.get());
  CreateTextOverlay(*window);
  ApplyKeptRenderOptions();
  ApplySoundSettings();
  pressingStartKeys_ = true;
  for (const uint32_t key : startKeys) OnKeyDown(key);
  pressingStartKeys_ = false;
  // Said once, after the device's box: the run goes on silent, without a box at every sound.
  if (!GetSoundPlayer().HasDevice()) SetStatusMessage(NoAudioDeviceStatus);
  return true;
}

void Guppex::Shutdown() {
  KeepWindowSize();
  renderer.reset();
  scenery_.reset();
  sceneryLevel_ = nullptr;
  sceneryFloor_ = nullptr;
  hud.reset();
  // The fish and the player's fish point into the model cache and own buffer objects: they go
  // while their models and the OpenGL context still exist, not at process exit.
  destroyFishPopulation();
  gameProgress().player.reset();
  ClearModelCache();
  ClearTextureCache();
}

Transform Guppex::WorldView() const { return Zoomed(TurnedAgainst(yaw, pitch)); }

void Guppex::StartDemo(bool withReport, std::FILE* reportOut) {
  pilot = std::make_unique<DemoPilot>();
  demoRun_ = true;
  if (withReport) StartReport(reportOut);
}

void Guppex::StartReport(std::FILE* reportOut) { report = std::make_unique<DemoReport>(reportOut); }

void Guppex::StartNewGame() {
  victoryScreen.reset();
  gameOverScreen.reset();
  nextLevelScreen.reset();
  GameProgress& progress = gameProgress();
  progress.lives = GameProgress{}.lives;
  progress.levelNumber = 0;
  progress.totalScore = 0.0f;
  yaw = 0.0f;
  pitch = 0.0f;
  // A floor made afresh: every level start widens the kept one by its zoom.
  DestroyOceanFloor();
  progress.floorReady = false;
  startScreen = std::make_unique<StartScreen>(window.get());
  startLevel(gameSettings()->levels.front().get(), progress);
  demoPlayed_ = pilot != nullptr;
}

FinalScore Guppex::EndOfGame(bool cleared) {
  const GameProgress& progress = gameProgress();
  FinalScore game;
  game.score = std::max<int64_t>(0, DigitFont::Figure(progress.totalScore));
  game.level = std::max<int32_t>(1, progress.levelNumber);
  game.cleared = cleared;
  if (!scoreStore) return game;
  if (demoPlayed_) {
    std::string problem;
    game.table = scoreStore->Read(&problem);
    if (!problem.empty()) std::fprintf(stderr, "guppex: %s\n", problem.c_str());
    return game;
  }
  const ScoreEntry entry{
      game.score, game.level, cleared, platform::CalendarSeconds(),
      playerSettings.playerName.empty() ? platform::AccountName() : playerSettings.playerName};
  ScoreStore::Added added = scoreStore->Add(entry);
  game.table = std::move(added.table);
  game.rank = added.rank;
  game.kept = added.kept;
  // Once a run: a folder that cannot be written stays so.
  static bool warned = false;
  if (!added.kept && !warned) {
    warned = true;
    std::fprintf(stderr, "guppex: scores are not kept: %s\n", added.problem.c_str());
  }
  return game;
}

void Guppex::Draw() {
  GameProgress& progress = gameProgress();
  Transform turn = TurnedAgainst(yaw, pitch);
  const Vec3 light = turn.TransformVector(LightDirection);
  FrameDescription frame;
  // A paused scene stands still: nothing fades or moves between the frames drawn.
  frame.elapsedMs = paused || focusLost ? 0 : lastElapsed;
  frame.nowMs = platform::host().GetTickCount();
  frame.lightPosition[0] = light.x;
  frame.lightPosition[1] = light.y;
  frame.lightPosition[2] = light.z;
  frame.lightPosition[3] = 0.0f;
  frame.playerProtected = progress.player && progress.player->invulnerableUpdates > 0;
  frame.playerLives = progress.lives;
  frame.causticShift = causticShift;
  ApplyLevelFog();
  SceneryField* scenery = LevelScenery();
  renderer->BeginRender(frame);
  // The whole scene is drawn scaled about the player by the level's zoom: WorldView().
  const Transform view = Zoomed(turn);

  const OceanFloor& floor = *oceanFloor();
  // The surface comes with the scenery: a level without any draws as it always has. It lies
  // above the eye and the floor below, so neither covers the other, and whatever swims in front
  // of the surface is drawn after it: drawn first, it goes to a software renderer's drawing
  // threads with the floor, while this thread works through the fish.
  if (scenery)
    renderer->DrawSurface(progress.level->oceanHeight - floor.depth, floor.halfSize, view);
  renderer->DrawFloor(floor, view);
  drawnInstances_.clear();
  drawnDangers_.clear();
  if (scenery) {
    // Before the fish, with them on the workers: decoration that harms no one.
    scenery->Arrange(floor);
    drawnInstances_.insert(drawnInstances_.end(), scenery->instances(),
                           scenery->instances() + scenery->count());
    drawnDangers_.resize(drawnInstances_.size(), 0);
  }
  for (const std::unique_ptr<ModelInstance>& fish : fishPopulation().fish) {
    drawnInstances_.push_back(fish.get());
    // By the eating rule, not the size on screen: what the player cannot eat hurts it.
    drawnDangers_.push_back(progress.player && !CanEat(progress.player->size, fish->size));
  }
  if (progress.player) {
    drawnInstances_.push_back(progress.player.get());
    drawnDangers_.push_back(0);
  }
  renderer->DrawInstances(drawnInstances_.data(), drawnInstances_.size(), view,
                          drawnDangers_.data(), progress.player.get(),
                          scenery ? scenery->count() : 0);
  renderer->EndRender();

  hud->Draw();
  if (nextLevelScreen) nextLevelScreen->Draw();
  if (victoryScreen) victoryScreen->Draw();
  if (gameOverScreen) gameOverScreen->Draw();
  if (startScreen) startScreen->Draw();
  if (TextOverlay* overlay = textOverlay()) {
    // Play that stands still because the window lost its focus says so, as P's pause does.
    overlay->focusNoticeVisible = focusLost && !ScreenShown();
    overlay->Draw();
  }
}

void Guppex::OnResize() {
  if (renderer) renderer->Resize(window->width, window->height);
}

bool Guppex::ScreenShown() const {
  return startScreen || nextLevelScreen || victoryScreen || gameOverScreen;
}

void Guppex::ToggleFullscreen() {
  if (!window || !window->ToggleFullscreen()) {
    SetStatusMessage("Full screen: not to be had here");
    return;
  }
  playerSettings.fullscreen = window->IsFullscreen();
  SettingChanged(window->IsFullscreen() ? "Full screen: on" : "Full screen: off");
}

SceneryField* Guppex::LevelScenery() {
  LevelDesc* level = gameProgress().level;
  const OceanFloor* floor = oceanFloor();
  if (level == sceneryLevel_ && floor == sceneryFloor_) return scenery_.get();
  sceneryLevel_ = level;
  sceneryFloor_ = floor;
  scenery_.reset();
  const Scenery* kinds = level && floor ? getScenery(*level) : nullptr;
  if (kinds)
    scenery_ = std::make_unique<SceneryField>(
        *kinds, SceneryField::PeriodFor(*floor, level->scaleFactor));
  return scenery_.get();
}

size_t Guppex::SceneryTriangles() {
  const SceneryField* scenery = LevelScenery();
  size_t triangles = 0;
  for (size_t i = 0; scenery && i < scenery->count(); ++i)
    triangles += static_cast<size_t>(scenery->instances()[i]->model->triangleCount);
  return triangles;
}

void Guppex::ApplyLevelFog() {
  const LevelDesc* level = gameProgress().level;
  Vec3 colour = FogColour;
  if (level && level->fogColour)
    colour = {(*level->fogColour)[0], (*level->fogColour)[1], (*level->fogColour)[2]};
  if (colour.x == fogInForce_.x && colour.y == fogInForce_.y && colour.z == fogInForce_.z) return;
  renderer->SetFogColor(colour);
  fogInForce_ = colour;
}

void Guppex::OnKeyDown(uint32_t virtualKey) {
  if (const RenderOptionKey* key = FindRenderOptionKey(virtualKey)) {
    const std::string status = renderer->options().Press(*key);
    if (!status.empty()) KeepRenderOption(*key, status);
    return;
  }
  if (SettingKey(virtualKey)) return;
  switch (virtualKey) {
    case vk::Return:
      // Alt+Enter, as on desktops everywhere; F11 is the shaders' key.
      if (keys[vk::Menu])
        ToggleFullscreen();
      else
        OnEnter();
      return;
    case vk::Escape:
      Quit();
      return;
    case vk::Letter('P'):
    case vk::Pause:
      TogglePause();
      return;
    case vk::Function(1):
      if (TextOverlay* overlay = textOverlay()) overlay->helpVisible = !overlay->helpVisible;
      return;
    case vk::Function(2):
      if (victoryScreen || gameOverScreen) StartNewGame();
      return;
    default:
      return;
  }
}

void Guppex::OnKeyUp(uint32_t) {}

void Guppex::OnKeyMessage(uint32_t) {
  if (!pilot) return;
  DemoPilot::Release(*this);
  pilot.reset();
  if (report) report->HandOver(*this);
}

void Guppex::OnEnter() {
  if (startScreen) {
    startScreen->Dismiss();
    return;
  }
  if (nextLevelScreen) nextLevelScreen->Advance();
}

void Guppex::TogglePause() {
  // The start, next-level, victory and game-over screens wait for the player already.
  if (ScreenShown()) return;
  paused = !paused;
  if (TextOverlay* overlay = textOverlay()) overlay->pauseNoticeVisible = paused;
}
