// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#include "support/GameWindow.h"

#include "support/Process.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <thread>
#include <utility>

namespace testsupport {

namespace {

// The "r,g,b" of ImageMagick's text format "0,0: (0,96,128)  #006080  srgb(0,96,128)".
std::string FirstPixelOf(const std::string& text) {
  const size_t open = text.find("0,0: (");
  if (open == std::string::npos) return "none";
  const size_t start = open + 6;
  return text.substr(start, text.find(')', start) - start);
}

std::string CropToPixel(int x, int y) {
  return " -crop 1x1+" + std::to_string(x) + "+" + std::to_string(y) + " -depth 8 txt:- 2>/dev/null";
}

// Talks to the X server directly for what must not wait on a program started for it: the
// owner checks and the keys. Errors (a window that has just closed) are noted, not fatal.
class XConnection {
 public:
  XConnection() : display_(XOpenDisplay(nullptr)) {
    if (display_) previous_ = XSetErrorHandler(NoteError);
    failed_ = false;
  }
  ~XConnection() {
    if (!display_) return;
    XSync(display_, False);
    XSetErrorHandler(previous_);
    XCloseDisplay(display_);
  }
  XConnection(const XConnection&) = delete;
  XConnection& operator=(const XConnection&) = delete;

  Display* display() const { return display_; }
  // Whether a request since the connection opened (or since the last call) was refused.
  bool Failed() {
    XSync(display_, False);
    const bool failed = failed_;
    failed_ = false;
    return failed;
  }

  // The process id the window names as its owner (_NET_WM_PID): 0 when it names none, nothing
  // when the window is gone or the server could not be asked.
  std::optional<pid_t> OwnerOf(Window window) {
    if (!display_) return std::nullopt;
    const Atom property = XInternAtom(display_, "_NET_WM_PID", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const int status = XGetWindowProperty(display_, window, property, 0, 1, False, XA_CARDINAL,
                                          &type, &format, &count, &after, &data);
    std::optional<pid_t> owner;
    if (status == Success && !Failed()) {
      owner = 0;
      if (type == XA_CARDINAL && format == 32 && count == 1 && data)
        owner = static_cast<pid_t>(*reinterpret_cast<unsigned long*>(data));
    }
    if (data) XFree(data);
    return owner;
  }

 private:
  static int NoteError(Display*, XErrorEvent*) {
    failed_ = true;
    return 0;
  }

  Display* display_;
  XErrorHandler previous_ = nullptr;
  static inline bool failed_ = false;
};

Window WindowId(const std::string& window) {
  return static_cast<Window>(std::strtoul(window.c_str(), nullptr, 0));
}

// The process id a window names as its owner, as XConnection::OwnerOf gives it.
std::optional<pid_t> WindowOwner(const std::string& window) {
  XConnection x;
  return x.OwnerOf(WindowId(window));
}

// Takes a window when `owner` is 0 or the window names it as its owner.
std::function<bool(const std::string&)> OwnedBy(pid_t owner) {
  return [owner](const std::string& id) { return owner == 0 || WindowOwner(id) == owner; };
}

// Sends the key's press, release or both to the window, with the server held for this
// connection alone from the owner check to the send: no other program can close the window and
// make a new one under its id in between, as a key sent by a program started after the check
// could find on a busy machine (and end another test's game).
bool SendKey(const std::string& window, const std::string& key, bool press, bool release,
             pid_t owner) {
  XConnection x;
  Display* display = x.display();
  if (!display) return false;
  const KeySym symbol = XStringToKeysym(key.c_str());
  const KeyCode code = symbol == NoSymbol ? 0 : XKeysymToKeycode(display, symbol);
  if (code == 0) return false;
  const Window id = WindowId(window);
  XGrabServer(display);
  bool sent = owner == 0 || x.OwnerOf(id) == owner;
  if (sent) {
    XKeyEvent event{};
    event.display = display;
    event.window = id;
    event.root = DefaultRootWindow(display);
    event.subwindow = None;
    event.time = CurrentTime;
    event.x = event.y = event.x_root = event.y_root = 1;
    event.same_screen = True;
    event.keycode = code;
    if (press) {
      event.type = KeyPress;
      sent = XSendEvent(display, id, True, KeyPressMask, reinterpret_cast<XEvent*>(&event)) != 0;
    }
    if (sent && release) {
      event.type = KeyRelease;
      sent = XSendEvent(display, id, True, KeyReleaseMask, reinterpret_cast<XEvent*>(&event)) != 0;
    }
  }
  XUngrabServer(display);
  return sent && !x.Failed();
}

// Windows called `name`, of that size (any when width is 0), whose owner passes `takes`.
std::vector<std::string> WindowsWhere(const std::string& name, int width, int height,
                                      const std::function<bool(const std::string&)>& takes) {
  std::vector<std::string> ids;
  std::istringstream tree(CommandOutput("timeout 10 xwininfo -root -tree 2>/dev/null"));
  const std::string quoted = " \"" + name + "\":";
  const std::string size = " " + std::to_string(width) + "x" + std::to_string(height) + "+";
  std::string line;
  while (std::getline(tree, line)) {
    const size_t found = line.find(quoted);
    if (found == std::string::npos) continue;
    if (width != 0 && line.find(size, found) == std::string::npos) continue;
    std::istringstream words(line);
    std::string id;
    words >> id;
    if (!takes(id)) continue;
    ids.push_back(id);
  }
  return ids;
}

std::string WaitForWindowWhere(const std::string& name, int width, int height, int timeoutMs,
                               const std::vector<std::string>& ignored,
                               const std::function<bool(const std::string&)>& takes) {
  std::string found;
  WaitUntil(
      [&] {
        for (const std::string& id : WindowsWhere(name, width, height, takes)) {
          if (std::find(ignored.begin(), ignored.end(), id) != ignored.end()) continue;
          found = id;
          return true;
        }
        return false;
      },
      timeoutMs);
  return found;
}

}  // namespace

bool WaitUntil(const std::function<bool()>& holds, int timeoutMs) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (!holds()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return true;
}

std::vector<std::string> WindowsNamed(const std::string& name, int width, int height,
                                      pid_t owner) {
  return WindowsWhere(name, width, height, OwnedBy(owner));
}

std::string WaitForWindow(const std::string& name, int width, int height, int timeoutMs,
                          pid_t owner, const std::vector<std::string>& ignored) {
  return WaitForWindowWhere(name, width, height, timeoutMs, ignored, OwnedBy(owner));
}

std::string WaitForBox(const std::string& caption, int timeoutMs,
                       const std::vector<std::string>& ignored) {
  return WaitForWindowWhere(caption, 0, 0, timeoutMs, ignored,
                            [](const std::string& id) { return WindowOwner(id) == pid_t{0}; });
}

std::string WindowPixel(const std::string& window, int x, int y) {
  return FirstPixelOf(CommandOutput("timeout 10 import -window " + window + CropToPixel(x, y)));
}

std::string WaitForPixel(const std::string& window, int x, int y,
                         const std::function<bool(const std::string&)>& accept, int timeoutMs) {
  std::string pixel;
  WaitUntil([&] { return accept(pixel = WindowPixel(window, x, y)); }, timeoutMs);
  return pixel;
}

bool SaveScreenshot(const std::string& window, const std::string& path) {
  return CommandExitCode("timeout 10 import -window " + window + " " + path) == 0;
}

std::string ScreenshotPixel(const std::string& picture, int x, int y) {
  return FirstPixelOf(CommandOutput("timeout 10 convert " + picture + CropToPixel(x, y)));
}

namespace {

int IgnoreError(Display*, XErrorEvent*) { return 0; }

}  // namespace

WindowCover::WindowCover(const std::string& window) {
  Display* display = XOpenDisplay(nullptr);
  if (!display) return;
  display_ = display;
  // A window that has gone gives nothing to cover, not the end of the test program.
  const XErrorHandler previous = XSetErrorHandler(IgnoreError);
  const Window id = WindowId(window);
  const Window root = DefaultRootWindow(display);
  XWindowAttributes attributes{};
  int x = 0, y = 0;
  Window child = 0;
  if (XGetWindowAttributes(display, id, &attributes) &&
      XTranslateCoordinates(display, id, root, 0, 0, &x, &y, &child)) {
    XSetWindowAttributes set{};
    set.override_redirect = True;  // no window manager places or focuses it
    set.background_pixel = BlackPixel(display, DefaultScreen(display));
    cover_ = XCreateWindow(display, root, x, y, static_cast<unsigned>(attributes.width),
                           static_cast<unsigned>(attributes.height), 0, CopyFromParent,
                           InputOutput, CopyFromParent, CWOverrideRedirect | CWBackPixel, &set);
    XMapRaised(display, cover_);
  }
  XSync(display, False);
  XSetErrorHandler(previous);
}

WindowCover::~WindowCover() {
  Uncover();
  if (display_) XCloseDisplay(static_cast<Display*>(display_));
}

void WindowCover::Uncover() {
  if (!cover_) return;
  Display* display = static_cast<Display*>(display_);
  XDestroyWindow(display, cover_);
  XSync(display, False);
  cover_ = 0;
}

bool Focus(const std::string& window) {
  XConnection x;
  Display* display = x.display();
  if (!display) return false;
  XSetInputFocus(display, WindowId(window), RevertToParent, CurrentTime);
  return !x.Failed();
}

bool Exists(const std::string& window) {
  XConnection x;
  Display* display = x.display();
  if (!display) return false;
  XWindowAttributes attributes;
  return XGetWindowAttributes(display, WindowId(window), &attributes) != 0 && !x.Failed();
}

bool PressKey(const std::string& window, const std::string& key, pid_t owner) {
  return SendKey(window, key, true, true, owner);
}

bool HoldKey(const std::string& window, const std::string& key, pid_t owner) {
  return SendKey(window, key, true, false, owner);
}

bool ReleaseKey(const std::string& window, const std::string& key, pid_t owner) {
  return SendKey(window, key, false, true, owner);
}

bool WaitForStartScreen(const std::string& window, std::string* seen, int timeoutMs) {
  const std::pair<int, int> water[] = {{790, 220}, {20, 200}, {700, 150}};
  const auto veilShows = [&] {
    seen->clear();
    for (auto [x, y] : water) {
      const std::string pixel = WindowPixel(window, x, y);
      if (pixel == "0,19,26" || pixel == "0,20,26") return true;
      *seen += pixel + " ";
    }
    return false;
  };
  if (!WaitUntil(veilShows, timeoutMs)) return false;
  const std::string title = WindowPixel(window, 400, 300);
  if (title != "0,19,26") return true;
  *seen = "the veil, but no title picture in the middle: " + title;
  return false;
}

StartedGame StartGame(const std::string& workDir, const std::string& errorPath, int width,
                      int height) {
  StartedGame game;
  game.process = std::make_unique<ChildProcess>(GUPPEX_BINARY_DIR "/guppex",
                                                std::vector<std::string>{}, workDir, errorPath);
  game.window = WaitForWindow("Guppex", width, height, kPatienceMs, game.process->pid());
  return game;
}

}  // namespace testsupport
