// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
// The real host: SDL2 windows with an OpenGL compatibility context, SDL's event queue and tick
// counter.
#include "platform/GamepadMap.h"
#include "platform/Host.h"
#include "platform/KeyMap.h"
#include "platform/QuitSignals.h"
#include "platform/VideoDriver.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <cstdio>
#include <deque>
#include <string>
#include <vector>

namespace platform {
namespace {

SDL_Window* AsWindow(WindowHandle window) { return static_cast<SDL_Window*>(window); }

// The pads SDL has opened for the game, read as SDL last saw them.
class SdlPads final : public PadState {
 public:
  // Opens the pad SDL announced with device index; nothing when it cannot be opened.
  void Open(int deviceIndex) {
    SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex);
    if (pad) pads_.push_back(SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad)));
  }
  void Close(int32_t instanceId) {
    if (SDL_GameController* pad = SDL_GameControllerFromInstanceID(instanceId))
      SDL_GameControllerClose(pad);
    pads_.erase(std::remove(pads_.begin(), pads_.end(), instanceId), pads_.end());
  }

  std::vector<int32_t> Pads() const override { return pads_; }
  bool ButtonHeld(int32_t pad, int button) const override {
    SDL_GameController* controller = SDL_GameControllerFromInstanceID(pad);
    return controller && SDL_GameControllerGetButton(
                             controller, static_cast<SDL_GameControllerButton>(button)) != 0;
  }
  int AxisPosition(int32_t pad, int axis) const override {
    SDL_GameController* controller = SDL_GameControllerFromInstanceID(pad);
    return controller
               ? SDL_GameControllerGetAxis(controller, static_cast<SDL_GameControllerAxis>(axis))
               : 0;
  }

 private:
  std::vector<int32_t> pads_;  // instance ids, in the order they were opened
};

class SdlHost final : public Host {
 public:
  bool RegisterWindowClass(const std::string& className) override {
    // SDL has no window classes; starting its video part is what can fail here. The class
    // name becomes the windows' WM_CLASS (and Wayland application id), which desktops match
    // against the desktop entry's StartupWMClass. SDL reads it from the environment when the
    // video part starts; a value the user set stays. Neither the screen saver nor monitor
    // power-down starts while the video part is up (on X11 SDL suspends both and asks the
    // desktop's inhibitor too); SDL sends no event for them, so the host keeps them off here.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "0");
    SDL_setenv("SDL_VIDEO_X11_WMCLASS", className.c_str(), 0);
    SDL_setenv("SDL_VIDEO_WAYLAND_WMCLASS", className.c_str(), 0);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_TIMER) != 0) return false;
    // SDL's event part now turns SIGTERM and SIGINT into quit requests; SIGHUP joins them.
    InstallQuitSignals();
    // Pads are a convenience: without controller support the keyboard still plays. Pads
    // already plugged in announce themselves as added, like those plugged in later.
    SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
    return true;
  }

  // SDL's video part stays up until the process ends: shutting it down unloads the OpenGL
  // driver, whose own allocations then show up as leaks in sanitizer runs.
  void UnregisterWindowClass(const std::string&) override { pending_.clear(); }

  // SDL sizes the client area itself and the window manager adds the frame, so the rectangle
  // handed to CreateWindow already is the client rectangle.
  void AdjustWindowRect(int&, int&, int&, int&) override {}

  bool SwitchDisplayMode(int width, int height, int bits) override {
    haveFullscreenMode_ = false;
    const int modes = SDL_GetNumDisplayModes(0);
    for (int i = 0; i < modes; ++i) {
      SDL_DisplayMode mode;
      if (SDL_GetDisplayMode(0, i, &mode) != 0) continue;
      const int modeBits = static_cast<int>(SDL_BITSPERPIXEL(mode.format));
      // A 32-bit request is met by the 24-bit colour modes that X servers report.
      const bool bitsMatch = modeBits == bits || (bits == 32 && modeBits == 24);
      if (mode.w == width && mode.h == height && bitsMatch) {
        fullscreenMode_ = mode;
        haveFullscreenMode_ = true;
        return true;
      }
    }
    return false;
  }

  void RestoreDisplayMode() override { haveFullscreenMode_ = false; }

  void ShowCursor(bool show) override { SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE); }

  WindowHandle CreateWindow(const WindowRequest& request) override {
    // On a driver that shows nothing the game would wait for a focus that never comes.
    if (!OnRealWindowSystem()) {
      const char* driver = SDL_GetCurrentVideoDriver();
      // With DISPLAY set, the X server named there could not be reached (not running, refusing
      // this user, or resetting).
      const char* display = SDL_getenv("DISPLAY");
      const std::string why = display && *display
                                  ? std::string("the X display ") + display + " could not be reached"
                                  : std::string("set DISPLAY or WAYLAND_DISPLAY");
      std::fprintf(stderr, "guppex: no window system to open the window on (video driver %s); %s\n",
                   driver ? driver : "none", why.c_str());
      return nullptr;
    }
    // The pixel format belongs to the window on X11, so it is fixed here: 8 bits each of red,
    // green and blue, no alpha, a 16-bit depth buffer, double-buffered, compatibility context.
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_ACCUM_RED_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_ACCUM_GREEN_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_ACCUM_BLUE_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_ACCUM_ALPHA_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN;
    if (request.fullscreen) flags |= SDL_WINDOW_FULLSCREEN;
    if (request.multisamples > 0) {
      SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 1);
      SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, request.multisamples);
    }
    if (request.resizable) flags |= SDL_WINDOW_RESIZABLE;
    SDL_Window* window = SDL_CreateWindow(request.caption.c_str(), request.x, request.y,
                                          request.width, request.height, flags);
    // No multisampled format here: anti-aliasing is a nicety, the window comes without. (The
    // context is made with the attributes in force then, so they stay as the window was made.)
    if (!window && request.multisamples > 0) {
      SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
      SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);
      window = SDL_CreateWindow(request.caption.c_str(), request.x, request.y, request.width,
                                request.height, flags);
    }
    if (!window) {
      std::fprintf(stderr, "guppex: the window could not be made: %s\n", SDL_GetError());
      return nullptr;
    }
    if (request.resizable) SDL_SetWindowMinimumSize(window, request.minWidth, request.minHeight);
    if (request.fullscreen && haveFullscreenMode_) SDL_SetWindowDisplayMode(window, &fullscreenMode_);
    return window;
  }

  void ShowWindow(WindowHandle window) override {
    SDL_ShowWindow(AsWindow(window));
    SDL_RaiseWindow(AsWindow(window));
  }

  bool SetDesktopFullscreen(WindowHandle handle, bool on) override {
    SDL_Window* window = AsWindow(handle);
    // SDL's own full screen (game.config's display mode among it) is always left through SDL.
    if (!on && (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN))
      return SDL_SetWindowFullscreen(window, 0) == 0;
    if (HasWindowManager(window))
      return SDL_SetWindowFullscreen(window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0;
    // On an X server without a window manager (Xvfb, a kiosk) nobody acts on SDL's request,
    // and SDL would draw at the display's size into the window's old one: the window itself
    // then covers the display without its frame, and goes back where it was.
    if (on) {
      SDL_Rect bounds;
      if (SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window), &bounds) != 0) return false;
      SDL_GetWindowPosition(window, &windowedX_, &windowedY_);
      SDL_SetWindowBordered(window, SDL_FALSE);
      SDL_SetWindowPosition(window, bounds.x, bounds.y);
      SDL_SetWindowSize(window, bounds.w, bounds.h);
    } else {
      SDL_SetWindowBordered(window, SDL_TRUE);
      SDL_SetWindowPosition(window, windowedX_, windowedY_);
    }
    return true;
  }

  void SetWindowSize(WindowHandle window, int width, int height) override {
    SDL_SetWindowSize(AsWindow(window), width, height);
  }

  void SetWindowIcon(WindowHandle window, int width, int height, const uint8_t* rgba) override {
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<uint8_t*>(rgba), width, height, 32, width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!icon) return;
    SDL_SetWindowIcon(AsWindow(window), icon);
    SDL_FreeSurface(icon);
  }

  void DestroyWindow(WindowHandle window) override {
    const Uint32 id = SDL_GetWindowID(AsWindow(window));
    SDL_DestroyWindow(AsWindow(window));
    for (auto it = pending_.begin(); it != pending_.end();)
      it = it->windowId == id ? pending_.erase(it) : it + 1;
  }

  // SDL has no device contexts: buffers are swapped on the window itself.
  SurfaceHandle GetSurface(WindowHandle window) override { return window; }
  void ReleaseSurface(WindowHandle, SurfaceHandle) override {}

  bool SetPixelFormat(SurfaceHandle surface, const PixelFormatRequest& format) override {
    // Fixed at window creation; only a request for that same format can be met.
    return surface != nullptr && format.colorBits == 32 && format.depthBits == 16 && format.doubleBuffer;
  }

  ContextHandle CreateContext(SurfaceHandle surface) override {
    return SDL_GL_CreateContext(AsWindow(surface));
  }

  bool MakeCurrent(SurfaceHandle surface, ContextHandle context) override {
    return SDL_GL_MakeCurrent(AsWindow(surface), context) == 0;
  }

  void DeleteContext(ContextHandle context) override { SDL_GL_DeleteContext(context); }

  void SwapBuffers(SurfaceHandle surface) override { SDL_GL_SwapWindow(AsWindow(surface)); }

  bool PeekMessage(WindowHandle window, Message& message) override {
    const Uint32 id = SDL_GetWindowID(AsWindow(window));
    if (TakePending(id, message)) return true;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
      if (TranslateGamepad(event, id, window)) {
        if (TakePending(id, message)) return true;
        continue;
      }
      if (!Translate(event, id, window, message)) continue;
      // The shell lets go of every key as the window becomes active; what the pads hold is
      // pressed again right after, as the keyboard's held keys are.
      if (message.type == MessageType::Activate && message.wParam != 0)
        QueueKeys(gamepads_.PressHeld(pads_), id, window);
      return true;
    }
    return false;
  }

  void WaitMessage() override {
    if (pending_.empty()) SDL_WaitEvent(nullptr);
  }

  void PostQuit(WindowHandle window) override {
    Message quit;
    quit.window = window;
    quit.type = MessageType::Quit;
    pending_.push_back({SDL_GetWindowID(AsWindow(window)), quit});
  }

  uint32_t GetTickCount() override { return SDL_GetTicks(); }

 private:
  struct Pending {
    Uint32 windowId;
    Message message;
  };

  bool TakePending(Uint32 id, Message& message) {
    for (auto it = pending_.begin(); it != pending_.end(); ++it) {
      if (it->windowId != id) continue;
      message = it->message;
      pending_.erase(it);
      return true;
    }
    return false;
  }

  // Opens and closes pads as they come and go, and queues the key messages their inputs make
  // for the window; false for events that are not about pads.
  bool TranslateGamepad(const SDL_Event& event, Uint32 id, WindowHandle window) {
    switch (event.type) {
      case SDL_CONTROLLERDEVICEADDED:
        pads_.Open(event.cdevice.which);
        return false;
      case SDL_CONTROLLERDEVICEREMOVED:
        pads_.Close(event.cdevice.which);
        break;
      case SDL_CONTROLLERBUTTONDOWN:
      case SDL_CONTROLLERBUTTONUP:
      case SDL_CONTROLLERAXISMOTION:
        break;
      default:
        return false;
    }
    QueueKeys(gamepads_.Translate(event), id, window);
    return true;
  }

  // Queues the key messages for the window, in order.
  void QueueKeys(const std::vector<KeyChange>& changes, Uint32 id, WindowHandle window) {
    for (const KeyChange& change : changes) {
      Message key;
      key.window = window;
      key.type = change.down ? MessageType::KeyDown : MessageType::KeyUp;
      key.wParam = change.virtualKey;
      pending_.push_back({id, key});
    }
  }

  // Turns an SDL event for the window into a window message; false for events that have none.
  static bool Translate(const SDL_Event& event, Uint32 id, WindowHandle window, Message& message) {
    message = Message{};
    message.window = window;
    switch (event.type) {
      case SDL_QUIT:
        message.type = MessageType::Close;
        return true;
      case SDL_KEYDOWN:
      case SDL_KEYUP: {
        // SDL's own auto-repeat is dropped; the held-key array ignores repeats anyway. A key
        // that came while no window had the keyboard (id 0: the first moments of a new window,
        // before the focus reached it) is the game's window's, its only one.
        if ((event.key.windowID != id && event.key.windowID != 0) || event.key.repeat)
          return false;
        const uint32_t key = VirtualKeyFromSdl(event.key.keysym.sym);
        if (key == 0) return false;
        message.type = event.type == SDL_KEYDOWN ? MessageType::KeyDown : MessageType::KeyUp;
        message.wParam = key;
        return true;
      }
      case SDL_WINDOWEVENT:
        if (event.window.windowID != id) return false;
        switch (event.window.event) {
          case SDL_WINDOWEVENT_CLOSE:
            message.type = MessageType::Close;
            return true;
          case SDL_WINDOWEVENT_FOCUS_GAINED:
          case SDL_WINDOWEVENT_RESTORED:
            message.type = MessageType::Activate;
            message.wParam = 1;
            return true;
          case SDL_WINDOWEVENT_FOCUS_LOST:
          case SDL_WINDOWEVENT_MINIMIZED:
            message.type = MessageType::Activate;
            message.wParam = 0;
            return true;
          case SDL_WINDOWEVENT_EXPOSED:
            message.type = MessageType::Paint;
            return true;
          case SDL_WINDOWEVENT_SIZE_CHANGED: {
            // The drawable's pixels, which a high-density display makes more than the size
            // the event gives in screen units.
            int width = event.window.data1, height = event.window.data2;
            if (SDL_Window* sdlWindow = SDL_GetWindowFromID(id))
              SDL_GL_GetDrawableSize(sdlWindow, &width, &height);
            message.type = MessageType::Size;
            message.wParam = static_cast<uint32_t>(width);
            message.lParam = height;
            return true;
          }
          default:
            return false;
        }
      default:
        return false;
    }
  }

  // Whether a window manager runs for the window: on X11 one that names itself on the root
  // window (_NET_SUPPORTING_WM_CHECK), as every desktop's does; other window systems always
  // have one.
  static bool HasWindowManager(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return true;
    Display* display = info.info.x11.display;
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == None) return false;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const int status = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False,
                                          XA_WINDOW, &type, &format, &count, &after, &data);
    if (data) XFree(data);
    return status == Success && type == XA_WINDOW && count == 1;
  }

  std::deque<Pending> pending_;
  SdlPads pads_;
  GamepadMap gamepads_;
  // Where the window stood before it covered a display without a window manager.
  int windowedX_ = 0;
  int windowedY_ = 0;
  SDL_DisplayMode fullscreenMode_{};
  bool haveFullscreenMode_ = false;
};

Host* g_replacement = nullptr;

}  // namespace

Host& host() {
  static SdlHost sdlHost;
  return g_replacement ? *g_replacement : sdlHost;
}

void SetHost(Host* replacement) { g_replacement = replacement; }

Host* ReplacementHost() { return g_replacement; }

}  // namespace platform
