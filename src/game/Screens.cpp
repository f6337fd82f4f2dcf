// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#include "game/Screens.h"

#include "app/GLWindow.h"
#include "app/TextOverlay.h"
#include "audio/SoundPlayer.h"
#include "config/GameSettings.h"
#include "game/GameProgress.h"
#include "app/ScreenSpace.h"
#include "platform/CalendarTime.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstdio>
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

// The start screen's line of help, below the title picture.
constexpr char kStartHelp[] =
    "Enter: start   Arrows or W A S D: steer (Up dives)   P: pause   F1: help   Escape: quit";
constexpr char kEndKeys[] = "F2: new game   Escape: quit";

// Prints text in the colour with its left end on the baseline at (x, y) in window pixels; the
// colour comes first, as a raster position takes the colour in force when it is set.
void PrintAt(const BitmapFont& font, int x, int y, const std::string& text, float red,
             float green, float blue, float alpha) {
  glColor4f(red, green, blue, alpha);
  glRasterPos2i(x, y);
  font.Print(text);
}

// The text overlay's font, when the overlay has one with glyphs.
const BitmapFont* OverlayFont() {
  const TextOverlay* overlay = textOverlay();
  return overlay && overlay->font && overlay->font->advance > 0 ? overlay->font.get() : nullptr;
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
  if (const BitmapFont* font = OverlayFont()) {
    // The picture leaves no texture bound: the glyphs take the colour alone.
    glLoadIdentity();
    glEnable(GL_BLEND);
    const std::string help = kStartHelp;
    PrintAt(*font, (window->width - font->Width(help)) / 2, 16, help, 1.0f, 1.0f, 1.0f,
            alpha / 0.8f);
    glDisable(GL_BLEND);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
  }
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

  const BitmapFont* font = OverlayFont();
  if (font) {
    // A dark panel in the middle of the window holds the lines, the new game's in yellow.
    int highlighted = -1;
    const std::vector<std::string> lines = PanelLines(&highlighted);
    constexpr int kLineHeight = 16;
    constexpr int kMargin = 12;
    int width = 0;
    for (const std::string& line : lines) width = std::max(width, font->Width(line));
    const int height = static_cast<int>(lines.size()) * kLineHeight;
    const int left = (window->width - width) / 2;
    const int top = (window->height + height) / 2;
    // The picture leaves no texture bound: the panel and the glyphs take the colour alone.
    glLoadIdentity();
    glEnable(GL_BLEND);
    glTranslatef(static_cast<float>(left - kMargin),
                 static_cast<float>(top - height - kMargin + 4), 0.0f);
    glColor4f(0.0f, 0.0f, 0.0f, 0.7f * alpha);
    DrawQuad(static_cast<float>(width + 2 * kMargin), static_cast<float>(height + 2 * kMargin),
             1.0f, false);
    glLoadIdentity();
    for (size_t i = 0; i < lines.size(); ++i) {
      const bool isNew = static_cast<int>(i) == highlighted;
      PrintAt(*font, left, top - static_cast<int>(i + 1) * kLineHeight + 4, lines[i], 1.0f,
              1.0f, isNew ? 0.2f : 1.0f, alpha);
    }
    glDisable(GL_BLEND);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
  }
  EndScreenSpace();
}

std::vector<std::string> EndScreen::PanelLines(int* highlighted) const {
  const FinalScore& game = finalScore;
  std::vector<std::string> lines;
  char text[160];
  std::snprintf(text, sizeof text, "Final score: %lld   Level reached: %d%s",
                static_cast<long long>(game.score), game.level, game.cleared ? " (cleared)" : "");
  lines.push_back(text);
  if (game.rank > 0) {
    std::snprintf(text, sizeof text, "Number %d among the best %d games%s", game.rank,
                  ScoreTableSize, game.kept ? "!" : " (not kept: see the terminal)");
    lines.push_back(text);
  }
  *highlighted = -1;
  if (!game.table.entries.empty()) {
    lines.push_back("");
    lines.push_back("Best games");
    int rank = 0;
    for (const ScoreEntry& entry : game.table.entries) {
      ++rank;
      if (rank == game.rank) *highlighted = static_cast<int>(lines.size());
      std::snprintf(text, sizeof text, "%2d. %9lld  level %d %-7s  %.10s  ", rank,
                    static_cast<long long>(entry.score), entry.level,
                    entry.cleared ? "cleared" : "", IsoDate(entry.date).c_str());
      lines.push_back(text + PrintableName(entry.name, true, 24));
    }
  }
  lines.push_back("");
  lines.push_back(kEndKeys);
  return lines;
}

VictoryScreen::VictoryScreen(GLWindow* window)
    : EndScreen(window, "Textures/Victory.tif", 1.0f, 1.0f, 1.0f) {}

GameOverScreen::GameOverScreen(GLWindow* window)
    : EndScreen(window, "Textures/gameover.tif", 0.66f, 0.0f, 0.065f) {}
