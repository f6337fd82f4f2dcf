#include "game/Guppex.h"

#include "config/GameSettings.h"
#include "platform/VirtualKeys.h"

#include <epoxy/gl.h>

std::unique_ptr<GLWindow> Guppex::CreateGLWindow(bool fullscreen) {
  const GameSettings* settings = gameSettings();
  if (!settings) return nullptr;
  return GLWindow::Create(settings->width, settings->height, fullscreen, 90.0f, 1.0f, 600.0f, name,
                          name);
}

bool Guppex::Init() {
  glClearColor(0.0f, 0.375f, 0.5f, 1.0f);  // the fog colour
  return true;
}

void Guppex::Shutdown() {}

void Guppex::Update(uint32_t) {}

void Guppex::Draw() { glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT); }

void Guppex::OnKeyDown(uint32_t virtualKey) {
  if (virtualKey == vk::Escape) Quit();
}

void Guppex::OnKeyUp(uint32_t) {}
