// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
// The real game binary where no window system is reachable.
#include "support/GameWindow.h"
#include "support/PlayFolder.h"
#include "support/Process.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Without DISPLAY or a Wayland socket SDL would fall back to a driver that shows nothing; the
// game ends at once instead, saying why on standard error, where the box that cannot show is
// written too. A generous limit: the game is not waited on for a fixed time but until it ends.
TEST(NoDisplay, TheGameEndsAtOnceWithExitCodeOneAndTheWindowErrorOnStandardError) {
  testsupport::PlayFolder folder;
  testsupport::TempDir runtime;  // no Wayland socket in it
  const std::string output = testsupport::CommandOutput(
      "cd '" + folder.path() + "' && env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "
      "XDG_RUNTIME_DIR='" + runtime.path().string() + "' SDL_AUDIODRIVER=dummy "
      "timeout 120 " GUPPEX_BINARY_DIR "/guppex 2>&1 >/dev/null; echo \"exit code $?\"");
  EXPECT_NE(output.find("guppex: Guppex: Error while creating the window! Terminating...\n"),
            std::string::npos)
      << output;
  EXPECT_NE(output.find("no window system"), std::string::npos) << output;
  EXPECT_NE(output.find("exit code 1\n"), std::string::npos) << output;
}

// SDL ends up on a driver that shows nothing also where DISPLAY is set but the server refuses
// the game (an X server resetting as its last client leaves does, for a moment). The window
// error then still shows as a box on that display, which closes on Return, and the game ends
// with exit code 1. (SDL's own box read the other driver's data for X11's and crashed.)
TEST(NoDisplay, WhereSdlFallsBackToADriverThatShowsNothingTheWindowErrorStillShowsAsABox) {
  ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "this test needs an X display";
  testsupport::PlayFolder folder;
  const std::string errorsPath = folder.path() + "/stderr.txt";
  const std::vector<std::string> earlier = testsupport::WindowsNamed("Guppex", 0, 0);
  testsupport::ChildProcess game("/usr/bin/env",
                                 {"SDL_VIDEODRIVER=offscreen", GUPPEX_BINARY_DIR "/guppex"},
                                 folder.path(), errorsPath);
  const std::string box = testsupport::WaitForBox("Guppex", testsupport::kPatienceMs, earlier);
  ASSERT_FALSE(box.empty()) << "no box showed";
  testsupport::PressKey(box, "Return");
  EXPECT_EQ(game.Wait(60000), 1);
  std::ifstream file(errorsPath);
  std::ostringstream errors;
  errors << file.rdbuf();
  EXPECT_NE(errors.str().find("guppex: Guppex: Error while creating the window! Terminating...\n"),
            std::string::npos)
      << errors.str();
  EXPECT_NE(errors.str().find(std::string("the X display ") + std::getenv("DISPLAY") +
                              " could not be reached\n"),
            std::string::npos)
      << errors.str();
  EXPECT_EQ(errors.str().find("Sanitizer"), std::string::npos) << errors.str();
}

}  // namespace
