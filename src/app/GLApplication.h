// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#pragma once
// The application shell: owns the window, runs the timed main loop and turns window messages
// into key state and key commands. The game fills in the seven virtual operations.

#include "app/GLWindow.h"
#include "platform/Host.h"

#include <cstdint>
#include <memory>
#include <string>

// What the main loop hands to other parts of the game: the music pauses while the window is
// inactive and resumes when it is active again, and the measured frame rate goes to the text
// overlay. Unset hooks are skipped.
struct ShellHooks {
  void (*pauseMusic)() = nullptr;
  void (*resumeMusic)() = nullptr;
  void (*setFrameRate)(float framesPerSecond) = nullptr;
};

class GLApplication {
 public:
  GLApplication();
  virtual ~GLApplication();
  GLApplication(const GLApplication&) = delete;
  GLApplication& operator=(const GLApplication&) = delete;

  // Starts the game, runs it until the quit request (or until RunFrames returns) and shuts it
  // down: RunFrames' code after a normal end, 1 after a start-up failure (shown in a box where
  // the failure has a message). An error that escapes Init or the loop is passed on after
  // Shutdown and the window's end.
  int Run();

  // Posts the quit request to the window, which ends the loop at its next message read.
  void Quit();

  // Handles one window message; false when it is left to the default handling.
  bool WindowProc(const platform::Message& message);

  virtual std::unique_ptr<GLWindow> CreateGLWindow(bool fullscreen) = 0;
  virtual bool Init() = 0;
  virtual void Shutdown() = 0;
  virtual void Update(uint32_t elapsedMs) = 0;
  virtual void Draw() = 0;
  virtual void OnKeyDown(uint32_t virtualKey) = 0;
  virtual void OnKeyUp(uint32_t virtualKey) = 0;
  // A key-down message came from the window, before the key table changes or the repeat check
  // runs: someone at the keyboard pressed a key. Does nothing unless overridden.
  virtual void OnKeyMessage(uint32_t virtualKey);
  // True while the player has paused play: the loop then neither updates nor plays music and
  // draws the still scene once per message it waits for.
  virtual bool Paused() const { return false; }
  // The window's client area has changed size; its width, height and projection are the new
  // ones already. Does nothing unless overridden.
  virtual void OnResize();

  uint8_t keys[256] = {};  // 1 while the key with that virtual-key code is held
  std::string name = "Guppex";
  std::unique_ptr<GLWindow> window;
  bool active = false;
  // The window lost the focus it had: play stands still, its frame darkened, until the focus
  // comes back (a window that never had it shows the scene as it is).
  bool focusLost = false;
  uint32_t fpsPeriodStart = 0;  // tick count at which the frame-rate period began
  uint32_t frameCount = 0;      // frames drawn since fpsPeriodStart
  uint32_t lastFrameTime = 0;   // tick count at the previous update
  ShellHooks hooks;

 protected:
  // The frames between Init and Shutdown: the timed main loop until the quit request, then 0.
  // A driver of its own (a timedemo) replaces it and returns the exit code.
  virtual int RunFrames();

 private:
  void MainLoop();
  void DrawPaused();
  // One frame of the scene as it stands, without an update: the picture of a window that is
  // not active, drawn when it goes inactive, when uncovered and when resized.
  void DrawStill();

  // Starts the elapsed time and the frame-rate period afresh from now.
  void ResetTimers();
  void CloseWindow();

  unsigned boxesSeen_ = 0;  // MessageBoxesShown() when the timers were last reset
};
