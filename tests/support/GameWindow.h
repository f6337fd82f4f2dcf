// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#pragma once
// Looking at the real game's window on the test display from outside: finding it by name,
// reading its pixels and screenshots, and typing into it. Every external command runs under a
// time limit, so a stuck display fails a test instead of hanging it.

#include <functional>
#include <memory>
#include <string>
#include <sys/types.h>
#include <vector>

namespace testsupport {

// How long a test waits for the real game to show what it expects. Generous: on a busy
// machine the software renderer may take seconds for one frame.
inline constexpr int kPatienceMs = 60000;

// Asks `holds` again every 100 ms until it says true (true) or timeoutMs have passed (false).
bool WaitUntil(const std::function<bool()>& holds, int timeoutMs = kPatienceMs);

// The ids of the top-level windows called `name` whose size is width x height (any size when
// width is 0), from "xwininfo -root -tree" lines such as
// '0x200006 "Guppex": ("guppex" "guppex")  800x600+0+0  +0+0'. With a process id, only the
// windows that process says are its own (message boxes say nothing and are never among them).
std::vector<std::string> WindowsNamed(const std::string& name, int width, int height,
                                      pid_t owner = 0);

// The first such window to appear that is not in `ignored`, or "" after timeoutMs.
std::string WaitForWindow(const std::string& name, int width, int height, int timeoutMs,
                          pid_t owner = 0, const std::vector<std::string>& ignored = {});

class ChildProcess;

// The real game, started and showing its window.
struct StartedGame {
  std::unique_ptr<ChildProcess> process;
  std::string window;  // "" when no window appeared in time
};

// Starts the built game in workDir (its standard error to errorPath when given) and waits up to
// kPatienceMs for its own width x height window called Guppex.
StartedGame StartGame(const std::string& workDir, const std::string& errorPath = "",
                      int width = 800, int height = 600);

// The pixel at (x, y) of the window, counted from its top-left corner, as "r,g,b" with 8 bits
// per channel; "none" when it cannot be read.
std::string WindowPixel(const std::string& window, int x, int y);

// Reads the pixel at (x, y) of the window until accept takes it or timeoutMs have passed, and
// returns the last reading: for waiting on what a busy machine draws late.
std::string WaitForPixel(const std::string& window, int x, int y,
                         const std::function<bool(const std::string&)>& accept, int timeoutMs);

// Waits until the game's window shows the start screen: its black veil at 0.8 over the fog
// colour in the water beside the title picture, and the picture in the middle. The level's
// fish stand still behind the screen and a distant one may cover any one pixel of the water,
// so three far apart are read and one must show the veil. False after timeoutMs, with the
// pixels last read in *seen.
bool WaitForStartScreen(const std::string& window, std::string* seen,
                        int timeoutMs = kPatienceMs);

// Saves a picture of the window at path (PNG); false when that fails.
bool SaveScreenshot(const std::string& window, const std::string& path);

// One pixel of a saved screenshot, counted from the top-left corner, as "r,g,b".
std::string ScreenshotPixel(const std::string& picture, int x, int y);

// The first message box called `caption` to appear that is not in `ignored`, or "" after
// timeoutMs. A box names no owning process; every game window names its own, so another test's
// game on the shared display is never taken for a box.
std::string WaitForBox(const std::string& caption, int timeoutMs,
                       const std::vector<std::string>& ignored = {});

// A plain black window of the test's own laid over another window, as another program's
// window moving across it. Xvfb keeps no copy of what a window covers: once the cover goes
// (Uncover, or the end of its life) the window under it shows only what it draws again.
class WindowCover {
 public:
  explicit WindowCover(const std::string& window);
  ~WindowCover();
  WindowCover(const WindowCover&) = delete;
  WindowCover& operator=(const WindowCover&) = delete;

  // Takes the cover away; harmless to repeat.
  void Uncover();
  // Whether the cover was laid (false when the display or the window could not be had).
  bool covering() const { return cover_ != 0; }

 private:
  void* display_ = nullptr;  // the cover's own connection, kept open while it lies
  unsigned long cover_ = 0;
};

// Gives the window the keyboard focus, as a window manager does when a window on top of it
// closes (on a display without one, the focus goes back to the root window and the game stands
// paused, as a window without focus does). False when the server refused.
bool Focus(const std::string& window);

// Whether the window is still there.
bool Exists(const std::string& window);

// Presses and releases a key (an X key name: "Return", "Escape", "Left", ...) in the window.
// With an owner, the key goes only to a window that still names that process as its own: X
// hands a closed window's id to the next window made, so a game window that has gone may by
// now be another test's. False when the key was not sent.
bool PressKey(const std::string& window, const std::string& key, pid_t owner = 0);

// Holds a key down, or lets it go, in the window; the owner as for PressKey.
bool HoldKey(const std::string& window, const std::string& key, pid_t owner = 0);
bool ReleaseKey(const std::string& window, const std::string& key, pid_t owner = 0);

}  // namespace testsupport
