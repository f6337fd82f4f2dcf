#include "game/Screens.h"

#include "app/GLWindow.h"
#include "audio/SoundPlayer.h"
#include "config/GameSettings.h"
#include "game/GameProgress.h"
#include "app/ScreenSpace.h"
#include "platform/CalendarTime.h"

#include <epoxy/gl.h>

#include <iterator>

namespace {

constexpr float kFadeStep = 0.05f;  // alpha per step
constexpr float kHoldAlpha = 0.8f;  // where the next-level screen stops fading in

// Half the window in whole pixels, so that pictures drawn one to one land on whole pixels.
float HalfWidth(const GLWindow& window) { return static_cast<float>(window.width / 2); }
float HalfHeight(const GLWindow& window) { return static_cast<float>(window.height / 2); }

// The level after the one being played: levels count from 1, so the current number is the
// next level's index. Null when the settings hold no such level.
LevelDesc* NextLevel() {
  GameSettings* settings = gameSettings();
  const int32_t index = gameProgress().levelNumber;
  if (!settings || index < 0 || static_cast<size_t>(index) >= settings->levels.size()) {
    return nullptr;
  }
  return settings->levels[static_cast<size_t>(index)].get();
}

// The level's intro picture, loaded into its description on first use. A picture that an
// earlier screen has deleted since is loaded again rather than used.
CachedPicture IntroPicture(LevelDesc* level) {
  if (!level || !level->introTexture) return CachedPicture();
  if (!level->introPicture.get()) level->introPicture = CachedPicture::Load(*level->introTexture);
  return level->introPicture;
}

// Moves the drawing position back over the figure just drawn and dy pixels up.
void StepBack(int32_t drawn, float dy) {
  glTranslatef(static_cast<float>(-DigitFont::NumberWidth(drawn)), dy, 0.0f);
}

}  // namespace

StartScreen::StartScreen(GLWindow* window)
    : window(window), picture(CachedPicture::Load("Textures/gamestart.tif")) {}

StartScreen::~StartScreen() = default;

void StartScreen::Dismiss() { dismissed = true; }

bool StartScreen::FadeStep() {
  if (dismissed && alpha > 0.0f) alpha -= kFadeStep;
  return alpha <= 0.0f;
}

void StartScreen::Draw() const {
  BeginScreenSpace(*window, true);
  DrawVeil(*window, 0.0f, 0.0f, 0.0f, alpha);
  glTranslatef(HalfWidth(*window) - 256.0f, HalfHeight(*window) - 256.0f, 0.0f);
  DrawPicture(picture.textureId(), 512.0f, 512.0f, 1.0f, alpha);
  EndScreenSpace();
}

NextLevelScreen::NextLevelScreen(GLWindow* window)
    : window(window),
      levelPicture(IntroPicture(NextLevel())),
      titlePicture(CachedPicture::Load("Textures/NextLevel.tif")) {
  const GameProgress& progress = gameProgress();
  seconds = static_cast<int32_t>(platform::CalendarSeconds() - progress.levelStartTime);
  levelScore = DigitFont::Figure(progress.levelScore);
  fishEaten = progress.fishEaten;
  tally = progress.extraTally;
  timesHurt = progress.timesHurt;
  totalScore = DigitFont::Figure(progress.totalScore);
  lives = progress.lives;
}

NextLevelScreen::~NextLevelScreen() = default;

void NextLevelScreen::Advance() {
  if (advanceRequested) return;
  startLevel(NextLevel(), gameProgress());
  advanceRequested = true;
}

void NextLevelScreen::FadeStep() {
  if (alpha >= kHoldAlpha && !advanceRequested) return;
  if (alpha <= 0.0f) {
    if (advanceRequested) {
      finished = true;
    } else {
      alpha += kFadeStep;
    }
    return;
  }
  alpha += advanceRequested ? -kFadeStep : kFadeStep;
}

void NextLevelScreen::Draw() const {
  BeginScreenSpace(*window, true);
  DrawVeil(*window, 0.0f, 0.0f, 0.0f, alpha);
  glTranslatef(HalfWidth(*window) - 256.0f - 150.0f, HalfHeight(*window) - 256.0f, 0.0f);
  DrawPicture(titlePicture.textureId(), 256.0f, 512.0f, 1.0f, alpha);

  // The figures take the picture's colour, (1, 1, 1, alpha), one below the other; each step
  // goes back over the figure just drawn, so all start at the same x.
  const int32_t figures[] = {levelScore, seconds, fishEaten, tally, timesHurt, totalScore, lives};
  const float drops[] = {20.0f, 20.0f, 20.0f, 20.0f, 40.0f, 20.0f};  // pixels to the next one
  glTranslatef(220.0f, 428.0f, 0.0f);
  digits.DrawNumber(figures[0]);
  for (size_t i = 1; i < std::size(figures); ++i) {
    StepBack(figures[i - 1], -drops[i - 1]);
    digits.DrawNumber(figures[i]);
  }

  // The next level's picture, from the end of the lives figure.
  glTranslatef(120.0f, -280.0f, 0.0f);
  DrawPicture(levelPicture.textureId(), 512.0f, 512.0f, 1.0f, alpha);
  EndScreenSpace();
}

EndScreen::EndScreen(GLWindow* window, const char* picturePath, float veilRed,
                     float veilGreen, float veilBlue)
    : window(window),
      picture(CachedPicture::Load(picturePath)),
      veilRed_(veilRed),
      veilGreen_(veilGreen),
      veilBlue_(veilBlue) {
  GetSoundPlayer().StopMusic();
}

void EndScreen::FadeStep() {
  if (!(alpha >= 1.0f)) alpha += kFadeStep;
}

void EndScreen::Draw() const {
  BeginScreenSpace(*window, true);
  DrawVeil(*window, veilRed_, veilGreen_, veilBlue_, alpha);
  // The picture's left 85 % stretched over 872 x 542 pixels in the middle of the window.
  glTranslatef(HalfWidth(*window) - 436.0f, HalfHeight(*window) - 271.0f, 0.0f);
  DrawPicture(picture.textureId(), 872.0f, 542.0f, 0.85f, alpha);
  EndScreenSpace();
}

VictoryScreen::VictoryScreen(GLWindow* window)
    : EndScreen(window, "Textures/Victory.tif", 1.0f, 1.0f, 1.0f) {}

GameOverScreen::GameOverScreen(GLWindow* window)
    : EndScreen(window, "Textures/gameover.tif", 0.66f, 0.0f, 0.065f) {}
