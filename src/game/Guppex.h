// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#pragma once
// The game: fills in the shell's operations. It owns the renderer, the HUD and the screens,
// holds the player's heading and pitch, starts the first level, steps the world once per
// update around the player (who always sits at the origin), draws each frame and turns the
// function keys into render-option changes. Fades, protection, the status message and the HUD's
// count-ups step once per 1/60 s of game time, however fast the frames come.

#include "app/GLApplication.h"
#include "config/PlayerSettings.h"
#include "game/FixedStepTicker.h"
#include "geometry/Transform.h"
#include "geometry/Vec3.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <vector>

class Renderer;
class Hud;
class StartScreen;
class NextLevelScreen;
class VictoryScreen;
class GameOverScreen;
class DemoPilot;
class DemoReport;
class ModelInstance;
class OceanFloor;
class SceneryField;
struct LevelDesc;
class ScoreStore;
struct FinalScore;
struct RenderOptionKey;

// The player's rotation for a heading (yaw, degrees, positive turns left) and a pitch (degrees,
// positive raises the nose): pitch about +X, then yaw about +Y; scale 1, no translation.
Transform PlayerOrientation(float yaw, float pitch);

class Guppex : public GLApplication {
 public:
  // Turning and swimming rate: degrees and world units per millisecond.
  static constexpr float DefaultSpeedFactor = 0.1f;
  // The most game time one update covers, in milliseconds: the ticker's bound on the counters'
  // steps. The time beyond it is dropped.
  static constexpr uint32_t MaxUpdateMs = static_cast<uint32_t>(FixedStepTicker::MaxStepsPerFrame) *
                                          1000 / FixedStepTicker::StepsPerSecond;
  // The pitch stays within this many degrees of level.
  static constexpr float PitchLimit = 75.0f;
  // The status message of a run without an audio device, shown once as it starts.
  static const char* const NoAudioDeviceStatus;
  // The three letter keys that, held together, finish the level at once.
  static const uint32_t LevelClearKeys[3];

  // Hooks the main loop to the music (paused while the window is inactive) and the measured
  // frame rate to the text overlay.
  Guppex();
  // Frees the screens, the HUD and the renderer that Shutdown has not freed.
  ~Guppex() override;

  // Reads the player's settings, then opens the window at the configured size (windowSize, when
  // set, takes the place of the kept size, which takes the place of game.config's, for the whole
  // run), 90 degree field of view, planes 1 and 600. A kept full-screen choice (Alt+Enter's)
  // takes the place of game.config's: the window then fills the desktop at its resolution
  // instead of switching the display to the window's size.
  std::unique_ptr<GLWindow> CreateGLWindow(bool fullscreen) override;
  // Reads the player's settings unless the window's making did, shows the start screen over
  // level 1, makes the renderer (fog colour, camera behind and above the player) and level 1's
  // scenery, the HUD and the text overlay, applies the kept render options and the sound
  // settings, then presses startKeys in order (for this run only); without an audio device it
  // then says so in the status message. Always true.
  bool Init() override;
  // Keeps the window's size (KeepWindowSize), frees the renderer, the HUD, the fish and the
  // player's fish, empties the model and texture caches.
  void Shutdown() override;
  // The triangles of the scenery of the level in play, every piece's full model counted whether
  // it is in sight or not; 0 on a bare floor.
  size_t SceneryTriangles();
  // A window the player resized: its last size as a window goes into the kept settings, for the
  // next run. Nothing is kept for a size the command line gave, or in demo mode.
  void KeepWindowSize();
  // One frame of play over at most MaxUpdateMs of game time: steering, the world moving past the
  // player, far fish replaced, the collision pass, the player placed; then, once per 1/60 s
  // step due, the protection, level transitions, fades, HUD and status countdown.
  void Update(uint32_t elapsedMs) override;
  // The scene under the player's view, then the HUD, the screens and the text overlay; play
  // that stands still because the window lost its focus is darkened with the pause notice.
  void Draw() override;
  // The renderer follows the window's new size.
  void OnResize() override;
  // Enter, Escape, the function-key commands and the sound and steering keys: M mutes and
  // unmutes, - and = step the volume by 10 %, I inverts the pitch keys; Alt+Enter toggles full
  // screen (kept in the settings).
  void OnKeyDown(uint32_t virtualKey) override;
  // Does nothing: steering reads the held keys.
  void OnKeyUp(uint32_t virtualKey) override;
  // A key pressed at the keyboard ends demo mode: the pilot lets go of its keys and the player
  // has the game as it stands (the key itself then acts as usual).
  void OnKeyMessage(uint32_t virtualKey) override;

  // Demo mode: from the next update on, the pilot plays. With report set, the figures of every
  // level are written to reportOut as JSON lines, for the rest of the run.
  void StartDemo(bool report, std::FILE* reportOut = stdout);
  // The report alone, over the player's own game.
  void StartReport(std::FILE* reportOut = stdout);
  bool InDemo() const { return pilot != nullptr; }

  // Back to the start screen over level 1 of a new game: the end screens gone, the lives,
  // scores and level count as at start-up, the player level and heading straight on. F2 on the
  // victory and game-over screens, and the demo a while after them.
  void StartNewGame();

  // The transform the scene is drawn under: the inverse of the player's orientation, scaled
  // about the player by the level's zoom.
  Transform WorldView() const;
  // True while play is paused (P or the Pause key).
  bool Paused() const override { return paused; }

  float yaw = 0.0f;             // degrees, kept in [-180, 180]
  float pitch = 0.0f;           // degrees, kept in [-75, 75]
  uint32_t lastElapsed = 0;     // milliseconds the last Update received; Draw hands it on
  float speedFactor = DefaultSpeedFactor;
  // How far the caustics have drifted with the world's motion; Draw hands it on.
  float causticShift = 0.0f;
  FixedStepTicker ticker;       // the fixed steps due in each Update
  bool paused = false;  // only ever set during play, never while a screen is shown
  std::optional<WindowSize> windowSize;  // set before Run, from the command line
  std::vector<uint32_t> startKeys;       // virtual keys pressed once Init is done
  std::unique_ptr<Renderer> renderer;
  std::unique_ptr<Hud> hud;
  std::unique_ptr<NextLevelScreen> nextLevelScreen;  // between levels
  std::unique_ptr<VictoryScreen> victoryScreen;      // after the last level
  std::unique_ptr<GameOverScreen> gameOverScreen;    // no lives left
  std::unique_ptr<StartScreen> startScreen;          // from Init until its fade-out ends
  std::unique_ptr<DemoPilot> pilot;                  // in demo mode only
  std::unique_ptr<DemoReport> report;                // with --report only
  // The table the player's games go into when they end; none keeps nothing. A game the demo
  // played any of is shown against the table but never written into it.
  std::unique_ptr<ScoreStore> scoreStore;
  // Where the player's settings are kept; none plays with the defaults and keeps nothing (the
  // timedemo, the tests). Read when the window is made, written whenever the player changes
  // one. A run in demo mode neither reads nor writes them: the pilot steers with the default
  // keys and sound, and a demo shown to others changes nothing of the player's.
  std::unique_ptr<SettingsStore> settingsStore;
  PlayerSettings playerSettings;  // as the player last set them
  // The volume keys' step, per cent.
  static constexpr int32_t VolumeStep = 10;

 private:
  void OnEnter();
  void TogglePause();
  void ToggleFullscreen();
  // The start, next-level, victory or game-over screen is up: play is not going on.
  bool ScreenShown() const;

  // The kept settings: read into playerSettings (a broken file reported and kept aside), the
  // window's on top of game.config's, the render options and the sound's applied.
  void LoadSettings();
  void ApplyKeptRenderOptions();
  void ApplySoundSettings() const;
  // A setting the player changed: shown, and written (once a run a failure says so on stderr).
  void SettingChanged(const std::string& status);
  // The render-option key's new state (its status message) kept as the player's.
  void KeepRenderOption(const RenderOptionKey& key, const std::string& status);
  void StepVolume(int32_t step);
  std::string VolumeStatus() const;
  // Whether the key is one of the sound and steering keys; then it has acted.
  bool SettingKey(uint32_t virtualKey);

  void Step(uint32_t elapsedMs);
  bool LevelClearHeld() const;
  float Steer(uint32_t elapsedMs);
  void MoveWorld(Transform& orientation, const Vec3& motion, uint32_t elapsedMs, int steps);
  void RemoveFarFish(Transform& orientation);
  void PlacePlayer(Transform orientation);
  void StepLevelTransitions(bool levelDone);  // one step
  void StepNextLevelScreen();
  void StepStartScreen();  // one step
  // The ended game's figures, put into the table when it is the player's own.
  FinalScore EndOfGame(bool cleared);
  // With the context of a window that has samples current: whether anti-aliasing is on once
  // the kept settings and startKeys have been applied.
  bool AntiAliasingAtStart() const;

  // The scenery of the level in play, made when the level (or its floor) changes; null for a
  // bare floor.
  SceneryField* LevelScenery();
  // The level's own fog colour, or the game's, handed to the renderer when it changes.
  void ApplyLevelFog();
  std::unique_ptr<SceneryField> scenery_;
  const LevelDesc* sceneryLevel_ = nullptr;
  const OceanFloor* sceneryFloor_ = nullptr;
  Vec3 fogInForce_;

  // The fish and the player as Draw hands them to the renderer, kept between frames.
  std::vector<ModelInstance*> drawnInstances_;
  // Beside each of drawnInstances_: 1 when it can eat the player, for the danger rim.
  std::vector<uint8_t> drawnDangers_;
  bool demoPlayed_ = false;  // the pilot has played in the current game
  bool pressingStartKeys_ = false;  // --option's presses hold for this run only
  bool demoRun_ = false;            // started in demo mode: the settings are left alone
  bool settingsWarned_ = false;     // a failed write has been reported
  bool settingsLoaded_ = false;     // read already, when the window was made
  // The size the window was made at; unset until CreateGLWindow, and for a size the command
  // line gave (that is for the run only).
  std::optional<WindowSize> openedSize_;
};
