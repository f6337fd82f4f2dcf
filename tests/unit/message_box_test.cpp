// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
// Message boxes: each one also goes to standard error as one line.
#include "platform/MessageBox.h"

#include "support/MessageBoxRecorder.h"

#include <gtest/gtest.h>

namespace {

// Checks how a caption and a text turn into the line sent to standard error, first on the string
// function alone, then through a real call. The cases pin the line-break rule: a lone \n and a
// \r\n pair each become one space, so "error\r\n0:3" gives "error 0:3", and a break at the end
// leaves a trailing space. Backslashes pass unchanged, and empty input still yields both
// separators.
TEST(MessageBoxLine, IsTheCaptionAndTheTextOnOneLine) {
  struct Case {
    const char* caption;
    const char* text;
    const char* line;
  };
  const Case cases[] = {
      {"Guppex", "game.config is missing", "guppex: Guppex: game.config is missing"},
      {"Guppex", "Error while creating the window!\nTerminating...",
       "guppex: Guppex: Error while creating the window! Terminating..."},
      {"Pixel shader error", "0:1(2): error\r\n0:3(4): error\n",
       "guppex: Pixel shader error: 0:1(2): error 0:3(4): error "},
      {"Sound", "Audio\\scream.wav: no such file", "guppex: Sound: Audio\\scream.wav: no such file"},
      {"", "", "guppex: : "},
  };
  for (const Case& c : cases) EXPECT_EQ(platform::MessageBoxLine(c.caption, c.text), c.line);
}

TEST(MessageBoxLine, IsWrittenToStandardErrorWhileTheBoxKeepsItsLines) {
  testsupport::MessageBoxRecorder boxes;
  testing::internal::CaptureStderr();
  platform::ShowMessageBox("Guppex", "first\nsecond", platform::BoxIcon::Error);
  platform::ShowMessageBox("Vertex shader error", "log", platform::BoxIcon::Warning);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "guppex: Guppex: first second\nguppex: Vertex shader error: log\n");
  // An assert rather than an expect, because the next line indexes the first box.
  ASSERT_EQ(boxes.boxes().size(), 2u);
  EXPECT_EQ(boxes.boxes()[0].text, "first\nsecond") << "the box keeps its lines";
}

}  // namespace
