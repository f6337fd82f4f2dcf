#pragma once
// Modal message boxes. Everything the game shows in a box goes through ShowMessageBox, so tests
// can replace the sink and record what would have been shown instead of blocking.

#include <functional>
#include <string>

namespace platform {

enum class BoxIcon { Error, Warning, Information };

using MessageBoxSink =
    std::function<void(const std::string& caption, const std::string& text, BoxIcon icon)>;

// Shows a modal box (or hands it to the installed sink) and returns once it is closed.
void ShowMessageBox(const std::string& caption, const std::string& text, BoxIcon icon);

// Installs a sink in place of the real boxes; an empty sink restores them. Returns the old one.
MessageBoxSink SetMessageBoxSink(MessageBoxSink sink);

}  // namespace platform
