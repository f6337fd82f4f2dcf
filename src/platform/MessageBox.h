// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#pragma once
// Modal message boxes. Everything the game shows in a box goes through ShowMessageBox, so tests
// can replace the sink and record what would have been shown instead of blocking. Every box is
// also written to standard error as one line, "guppex: <caption>: <text>", with each line break
// of the text written as a space, so a terminal or a log shows it even where no box can.

#include <functional>
#include <string>

namespace platform {

enum class BoxIcon { Error, Warning, Information };

using MessageBoxSink =
    std::function<void(const std::string& caption, const std::string& text, BoxIcon icon)>;

// Writes the box's line to standard error, then shows the modal box (or hands it to the
// installed sink) and returns once it is closed. Once a quit signal has come (QuitSignals.h),
// the real box is not shown: the line alone says it.
void ShowMessageBox(const std::string& caption, const std::string& text, BoxIcon icon);

// How many boxes have been shown (or handed to the sink) so far in the run. The shell reads it
// to keep the time a modal box stood open out of the game's time.
unsigned MessageBoxesShown();

// The line written to standard error for a box, without its line end.
std::string MessageBoxLine(const std::string& caption, const std::string& text);

// Installs a sink in place of the real boxes; an empty sink restores them. Returns the old one.
MessageBoxSink SetMessageBoxSink(MessageBoxSink sink);

}  // namespace platform
