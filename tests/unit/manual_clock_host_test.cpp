// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#include "platform/ManualClockHost.h"

#include <gtest/gtest.h>

#include <string>

#include "support/FakeHost.h"

namespace {

// The fake host, also recording the icons it is given.
class IconRecordingHost : public testsupport::FakeHost {
 public:
  // Adds to the list the fake host records into, so the icon takes its place in the order of
  // calls. The first byte of the pixels goes in to show that the caller's own image arrived.
  void SetWindowIcon(platform::WindowHandle, int width, int height, const uint8_t* rgba) override {
    calls.push_back("SetWindowIcon " + std::to_string(width) + "x" + std::to_string(height) +
                    " " + std::to_string(rgba[0]));
  }
};

TEST(ManualClockHost, KeepsItsOwnClockAndHandsEverythingElseOn) {
  IconRecordingHost inner;
  inner.now = 5000;
  {
    platform::ManualClockHost clock;
    // Constructing the clock is enough to make it the current host.
    ASSERT_EQ(&platform::host(), &clock);
    EXPECT_EQ(clock.GetTickCount(), 5000u);
    clock.Advance(16);
    inner.now = 9000;
    // The 5000 it started from plus the 16 advanced; the inner host's jump to 9000 must not show.
    EXPECT_EQ(clock.GetTickCount(), 5016u);

    platform::WindowRequest request;
    const platform::WindowHandle window = platform::host().CreateWindow(request);
    const uint8_t rgba[4] = {7, 0, 0, 255};
    platform::host().SetWindowIcon(window, 1, 1, rgba);
    platform::host().ShowWindow(window);
    EXPECT_TRUE(platform::host().SetDesktopFullscreen(window, true));
    platform::host().SetWindowSize(window, 640, 480);
    EXPECT_EQ(inner.calls,
              (std::vector<std::string>{"CreateWindow", "SetWindowIcon 1x1 7", "ShowWindow",
                                        "DesktopFullscreen on", "SetWindowSize 640x480"}));
  }
  // The clock's destructor has run at the end of the block and must put the inner host back.
  EXPECT_EQ(&platform::host(), &inner);
}

}  // namespace
