#include "game/Guppex.h"

#include "app/RenderOptionKeys.h"
#include "app/TextOverlay.h"
#include "assets/ModelCache.h"
#include "assets/ModelInstance.h"
#include "assets/TextureCache.h"
#include "audio/SoundPlayer.h"
#include "config/GameSettings.h"
#include "game/DemoPilot.h"
#include "game/DemoReport.h"
#include "game/FishPopulation.h"
#include "game/GameProgress.h"
#include "game/Hud.h"
#include "game/Screens.h"
#include "geometry/Angles.h"
#include "platform/Host.h"
#include "platform/VirtualKeys.h"
#include "platform/GLExtensions.h"
#include "render/OceanFloor.h"
#include "render/Renderer.h"
#include "render/SwapControl.h"

#include <IL/il.h>
#include <epoxy/gl.h>

#include <cmath>
#include <cstdio>
#include <string>

#ifndef GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT
#define GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT 0x84FF
#endif

namespace {

// The world's fog, which is also the colour the window is cleared to.
constexpr Vec3 FogColour = {0.0f, 0.375f, 0.5f};
// Behind and above the player, who is always at the origin.
constexpr Vec3 CameraPosition = {0.0f, 30.0f, 60.0f};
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
  // Everything sized after the window (the renderer's afterimage, the screens) reads the
  // settings, so the override goes there.
  if (windowSize) {
    settings->width = windowSize->width;
    settings->height = windowSize->height;
  }
  return GLWindow::Create(settings->width, settings->height, fullscreen, 90.0f, 1.0f, 600.0f, name,
                          name);
}

bool Guppex::Init() {
  ilInit();
  window->SetIcon("Textures/icon.png");
  startScreen = std::make_unique<StartScreen>(window.get());
  startLevel(gameSettings()->levels.front().get(), gameProgress());
  renderer = std::make_unique<Renderer>(gameSettings()->width, gameSettings()->height);
  renderer->SetFogColor(FogColour);
  renderer->SetCamera(CameraPosition);
  // Where anisotropic filtering freezes frames, the game starts without it; F12 still offers
  // every level.
  if (Renderer::AnisotropyFreezes(reinterpret_cast<const char*>(glGetString(GL_RENDERER)))) {
    renderer->anisotropyLevel = 1;
    renderer->ApplyTextureFilter();
  }
  SetSwapInterval();
  hud = std::make_unique<Hud>(window.get());
  CreateTextOverlay(*window);
  for (const uint32_t key : startKeys) OnKeyDown(key);
  return true;
}

void Guppex::Shutdown() {
  renderer.reset();
  hud.reset();
  // The fish and the player's fish point into the model cache and own buffer objects: they go
  // while their models and the OpenGL context still exist, not at process exit.
  destroyFishPopulation();
  gameProgress().player.reset();
  ClearModelCache();
  ClearTextureCache();
  ilShutDown();
}

Transform Guppex::WorldView() const { return Zoomed(TurnedAgainst(yaw, pitch)); }

void Guppex::StartDemo(bool withReport, std::FILE* reportOut) {
  pilot = std::make_unique<DemoPilot>();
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
}

void Guppex::Draw() {
  GameProgress& progress = gameProgress();
  renderer->playerProtected = progress.player && progress.player->invulnerableUpdates > 0;
  renderer->playerLives = progress.lives;
  // A paused scene stands still: nothing fades or moves between the frames drawn.
  renderer->BeginRender(paused ? 0 : lastElapsed, platform::host().GetTickCount());

  Transform turn = TurnedAgainst(yaw, pitch);
  const Vec3 light = turn.TransformVector(LightDirection);
  renderer->lightPosition[0] = light.x;
  renderer->lightPosition[1] = light.y;
  renderer->lightPosition[2] = light.z;
  renderer->lightPosition[3] = 0.0f;
  // The whole scene is drawn scaled about the player by the level's zoom: WorldView().
  const Transform view = Zoomed(turn);

  renderer->DrawFloor(*oceanFloor(), view);
  drawnInstances_.clear();
  for (const std::unique_ptr<ModelInstance>& fish : fishPopulation().fish)
    drawnInstances_.push_back(fish.get());
  if (progress.player) drawnInstances_.push_back(progress.player.get());
  renderer->DrawInstances(drawnInstances_.data(), drawnInstances_.size(), view);
  renderer->EndRender();

  hud->Draw();
  if (nextLevelScreen) nextLevelScreen->Draw();
  if (victoryScreen) victoryScreen->Draw();
  if (gameOverScreen) gameOverScreen->Draw();
  if (startScreen) startScreen->Draw();
  if (TextOverlay* overlay = textOverlay()) overlay->Draw();
}

void Guppex::ReadCapabilities() {
  if (capabilitiesRead_) return;
  capabilitiesRead_ = true;
  renderModeCount_ = HasExtension("GL_ARB_vertex_buffer_object") ? 3 : 2;
  anisotropySupported_ = HasExtension("GL_EXT_texture_filter_anisotropic");
}

void Guppex::OnKeyDown(uint32_t virtualKey) {
  ReadCapabilities();
  if (const RenderOptionKey* key = FindRenderOptionKey(virtualKey)) {
    PressRenderOption(*key);
    return;
  }
  switch (virtualKey) {
    case vk::Return:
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
  if (startScreen || nextLevelScreen || victoryScreen || gameOverScreen) return;
  paused = !paused;
  if (TextOverlay* overlay = textOverlay()) overlay->pauseNoticeVisible = paused;
}

void Guppex::PressRenderOption(const RenderOptionKey& key) {
  switch (key.action) {
    case RenderOptionAction::Wireframe:
      SetStatusMessage(RenderOptionStatus(key, renderer->ToggleWireframe()));
      return;
    case RenderOptionAction::TextureQuality:
      renderer->textureQuality = (renderer->textureQuality + 1) % 2;
      renderer->ApplyTextureFilter();
      SetStatusMessage(RenderOptionStatus(key, renderer->textureQuality));
      return;
    case RenderOptionAction::MipmapQuality:
      renderer->mipmapQuality = (renderer->mipmapQuality + 1) % 3;
      renderer->ApplyTextureFilter();
      SetStatusMessage(RenderOptionStatus(key, renderer->mipmapQuality));
      return;
    case RenderOptionAction::RenderMode:
      // The filtering stays as it is: only the way geometry is sent changes.
      renderer->renderMode = (renderer->renderMode + 1) % renderModeCount_;
      SetStatusMessage(RenderOptionStatus(key, renderer->renderMode));
      return;
    case RenderOptionAction::FrustumCulling:
      SetStatusMessage(RenderOptionStatus(key, renderer->ToggleFrustumCulling()));
      return;
    case RenderOptionAction::Shaders:
      SetStatusMessage(RenderOptionStatus(key, renderer->ToggleShaders()));
      return;
    case RenderOptionAction::Anisotropy:
      StepAnisotropy(key);
      return;
  }
}

void Guppex::StepAnisotropy(const RenderOptionKey& key) {
  if (!anisotropySupported_) return;
  if (!maxAnisotropy_) {
    GLint maximum = 0;
    glGetIntegerv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &maximum);
    maxAnisotropy_ = maximum;
  }
  if (*maxAnisotropy_ <= 1) return;
  int32_t level = renderer->anisotropyLevel * 2;
  if (level > *maxAnisotropy_) level = 1;
  renderer->anisotropyLevel = level;
  renderer->ApplyTextureFilter();
  SetStatusMessage(RenderOptionStatus(key, level));
}
