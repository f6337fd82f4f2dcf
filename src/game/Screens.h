#pragma once
// The full-window screens that fade in and out over the scene: the title at start, the figures
// between levels, and the victory and game-over screens that stay until the game is left.
// The game runs one fade step per 1/60 s of game time; alphas change by 0.05 per step.

#include "assets/CachedPicture.h"
#include "game/DigitFont.h"

#include <cstdint>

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

// The victory and game-over screens: a coloured veil fading in to full opacity with one
// picture over it, until the program ends.
class EndScreen {
 public:
  // Borrows the cached picture of picturePath and stops the music.
  EndScreen(GLWindow* window, const char* picturePath, float veilRed, float veilGreen,
            float veilBlue);
  EndScreen(const EndScreen&) = delete;
  EndScreen& operator=(const EndScreen&) = delete;

  // One fade step towards full opacity.
  void FadeStep();

  // The veil over the whole window and the picture centred over it.
  void Draw() const;

  GLWindow* window;       // borrowed
  float alpha = 0.0f;
  CachedPicture picture;  // kept in the cache: the screen lives until the program ends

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
