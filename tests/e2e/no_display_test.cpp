// The real game binary where no window system is reachable.
#include "support/PlayFolder.h"
#include "support/Process.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <string>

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

}  // namespace
