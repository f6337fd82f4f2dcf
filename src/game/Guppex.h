#pragma once
// The game: fills in the shell's operations.

#include "app/GLApplication.h"

class Guppex : public GLApplication {
 public:
  // The window at the configured size, 90 degree field of view, planes 1 and 600.
  std::unique_ptr<GLWindow> CreateGLWindow(bool fullscreen) override;
  bool Init() override;
  void Shutdown() override;
  void Update(uint32_t elapsedMs) override;
  void Draw() override;
  void OnKeyDown(uint32_t virtualKey) override;
  void OnKeyUp(uint32_t virtualKey) override;
};
