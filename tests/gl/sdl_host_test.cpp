// The real host's promises to the shell that no window message carries.
#include "support/GlContext.h"

#include <SDL_video.h>
#include <gtest/gtest.h>

#include <cstdlib>

namespace {

class SdlHostTest : public testsupport::GlTest {};

// The shell has no message for the screen saver or monitor power-down: the host keeps both off
// for as long as its video part is up, which is the game's whole run. (A user who sets
// SDL_VIDEO_ALLOW_SCREENSAVER=1 gets the screen saver back, as SDL promises.)
TEST_F(SdlHostTest, KeepsTheScreenSaverOffOnceItsWindowsCanBeMade) {
  ASSERT_EQ(std::getenv("SDL_VIDEO_ALLOW_SCREENSAVER"), nullptr) << "the test's environment";
  EXPECT_FALSE(SDL_IsScreenSaverEnabled());
}

}  // namespace
