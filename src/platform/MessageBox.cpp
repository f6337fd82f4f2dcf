#include "platform/MessageBox.h"

#include <SDL.h>

#include <utility>

namespace platform {
namespace {

MessageBoxSink& CurrentSink() {
  static MessageBoxSink sink;
  return sink;
}

Uint32 SdlFlags(BoxIcon icon) {
  switch (icon) {
    case BoxIcon::Error: return SDL_MESSAGEBOX_ERROR;
    case BoxIcon::Warning: return SDL_MESSAGEBOX_WARNING;
    case BoxIcon::Information: return SDL_MESSAGEBOX_INFORMATION;
  }
  return SDL_MESSAGEBOX_ERROR;
}

}  // namespace

void ShowMessageBox(const std::string& caption, const std::string& text, BoxIcon icon) {
  if (CurrentSink()) {
    CurrentSink()(caption, text, icon);
    return;
  }
  // No parent window: the box must also show when the window failed or is gone.
  if (SDL_ShowSimpleMessageBox(SdlFlags(icon), caption.c_str(), text.c_str(), nullptr) != 0)
    SDL_Log("%s: %s", caption.c_str(), text.c_str());
}

MessageBoxSink SetMessageBoxSink(MessageBoxSink sink) {
  return std::exchange(CurrentSink(), std::move(sink));
}

}  // namespace platform
