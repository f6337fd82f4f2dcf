// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#pragma once
// The full-window screens that fade in and out over the scene: the title at start, the figures
// between levels, and the victory and game-over screens that stay until the game is left.
// The game runs one fade step per 1/60 s of game time; alphas change by 0.05 per step.

#include "assets/CachedPicture.h"
#include "config/ScoreTable.h"
#include "game/DigitFont.h"

#include <cstdint>
#include <string>
#include <vector>

struct GLWindow;

class StartScreen {
 public:
  // Loads "Textures/gamestart.tif"; shown at alpha 0.8 until dismissed.
  explicit StartScreen(GLWindow* window);
  // Frees the title picture.
  ~StartScreen();
  StartScreen(const StartScreen&) = delete;
  StartScreen& operator=(const StartScreen&) = delete;

  // Starts the fade-out; later calls change nothing.
  void Dismiss();

  // One fade step; true once the screen has faded out: the owner deletes it now.
  bool FadeStep();

  // The black veil and the title picture in the middle of the window.
  void Draw() const;

  GLWindow* window;       // borrowed
  OwnedPicture picture;   // "Textures/gamestart.tif"
  float alpha = 0.8f;     // of the veil and the picture
  bool dismissed = false;
};

class NextLevelScreen {
 public:
  // Takes the cleared level's figures from gameProgress() and the next level's intro picture
  // from gameSettings() (loaded and kept in its LevelDesc on first use); starts invisible.
  explicit NextLevelScreen(GLWindow* window);
  // Frees the title picture and the level picture.
  ~NextLevelScreen();
  NextLevelScreen(const NextLevelScreen&) = delete;
  NextLevelScreen& operator=(const NextLevelScreen&) = delete;

  // The first call starts the next level at once and begins the fade-out; later calls do
  // nothing.
  void Advance();

  // One fade step: in to 0.8 and hold, or out after Advance until finished is set.
  void FadeStep();

  // The veil, the labels with the seven figures and the next level's picture.
  void Draw() const;

  GLWindow* window;  // borrowed
  float alpha = 0.0f;
  bool advanceRequested = false;
  bool finished = false;  // the fade-out after Advance is complete: the owner deletes the screen
  int32_t seconds = 0;     // whole wall-clock seconds spent in the cleared level
  int32_t levelScore = 0;
  int32_t fishEaten = 0;
  int32_t tally = 0;
  int32_t timesHurt = 0;
  int32_t totalScore = 0;
  int32_t lives = 0;
  OwnedPicture levelPicture;  // the next level's intro picture; none when it names none
  OwnedPicture titlePicture;  // "Textures/NextLevel.tif", the labels of the figures
  DigitFont digits;
};

// How the game that ended went, as the victory and game-over screens show it.
struct FinalScore {
  int64_t score = 0;
  int32_t level = 0;      // the level reached
  bool cleared = false;   // every level cleared
  int rank = 0;           // the game's place in the table; 0 when not among the best ten
  bool kept = false;      // the table with the game in it is in its file
  ScoreTable table;       // the best games as far as they are known; empty without a store
};

// The victory and game-over screens: a coloured veil fading in to full opacity with one
// picture over it, and the final score with the best games over that, until the player starts
// a new game (F2) or leaves.
class EndScreen {
 public:
  // Borrows the cached picture of picturePath and stops the music.
  EndScreen(GLWindow* window, const char* picturePath, float veilRed, float veilGreen,
            float veilBlue);
  EndScreen(const EndScreen&) = delete;
  EndScreen& operator=(const EndScreen&) = delete;

  // One fade step towards full opacity.
  void FadeStep();

  // The veil over the whole window, the picture centred over it and the final score's panel
  // in the middle (with the text overlay's font; none without it).
  void Draw() const;

  // The panel's lines, top first: the score and the level, the rank, the best games and the
  // keys; highlighted is the index of the new game's line, or -1.
  std::vector<std::string> PanelLines(int* highlighted) const;

  GLWindow* window;       // borrowed
  float alpha = 0.0f;
  CachedPicture picture;  // kept in the cache: the screen lives until the program ends
  FinalScore finalScore;  // set by the game when the screen is made

 private:
  float veilRed_, veilGreen_, veilBlue_;
};

class VictoryScreen : public EndScreen {
 public:
  // "Textures/Victory.tif" over a white veil; stops the music.
  explicit VictoryScreen(GLWindow* window);
};

class GameOverScreen : public EndScreen {
 public:
  // "Textures/gameover.tif" over a dark red veil; stops the music.
  explicit GameOverScreen(GLWindow* window);
};
