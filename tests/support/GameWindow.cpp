#include "support/GameWindow.h"

#include "support/Process.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <sstream>
#include <thread>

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

// The process id a window names as its owner (_NET_WM_PID), or 0 when it names none.
pid_t WindowOwner(const std::string& window) {
  const std::string text =
      CommandOutput("timeout 10 xprop -id " + window + " _NET_WM_PID 2>/dev/null");
  const size_t equals = text.find(" = ");
  if (equals == std::string::npos) return 0;
  return static_cast<pid_t>(std::atol(text.c_str() + equals + 3));
}

// Takes a window when `owner` is 0 or the window names it as its owner.
std::function<bool(const std::string&)> OwnedBy(pid_t owner) {
  return [owner](const std::string& id) { return owner == 0 || WindowOwner(id) == owner; };
}

bool Xdotool(const std::string& action, const std::string& window, const std::string& key,
             pid_t owner) {
  if (!OwnedBy(owner)(window)) return false;
  return std::system(("timeout 10 xdotool " + action + " --window " + window + " " + key).c_str()) == 0;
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
                            [](const std::string& id) { return WindowOwner(id) == 0; });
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
  return std::system(("timeout 10 import -window " + window + " " + path).c_str()) == 0;
}

std::string ScreenshotPixel(const std::string& picture, int x, int y) {
  return FirstPixelOf(CommandOutput("timeout 10 convert " + picture + CropToPixel(x, y)));
}

bool PressKey(const std::string& window, const std::string& key, pid_t owner) {
  return Xdotool("key", window, key, owner);
}

bool HoldKey(const std::string& window, const std::string& key, pid_t owner) {
  return Xdotool("keydown", window, key, owner);
}

bool ReleaseKey(const std::string& window, const std::string& key, pid_t owner) {
  return Xdotool("keyup", window, key, owner);
}

}  // namespace testsupport
