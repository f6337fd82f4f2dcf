// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#include "game/Timedemo.h"

#include "support/Json.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace {

// Checks the figures behind a timed demo run in three steps that share no state: summarising frame
// times, scripting the held arrow keys and writing the report. The summary is compared with
// hand-worked medians and percentiles, and the key script is sampled frame by frame as a function
// of the frame number. The report is filled by hand, turned into JSON and parsed back, so its
// values are compared after a full round trip rather than as raw text.
TEST(TimedemoFigures, MedianAndNearestRankNinetyFifthPercentile) {
  struct Case {
    std::vector<double> samples;
    double median;
    double p95;
  };
  std::vector<double> hundred;
  for (int i = 100; i >= 1; --i) hundred.push_back(i);  // unsorted on purpose
  std::vector<double> twenty;
  for (int i = 1; i <= 20; ++i) twenty.push_back(i);
  // An even count takes the mean of the two middle samples: 1 to 100 gives (50 + 51) / 2 = 50.5.
  // The percentile is a real sample, at rank 0.95 * n rounded up: 95 of 100, 19 of 20, and 3.8 up
  // to 4 of 4. No samples give zeros.
  const Case cases[] = {
      {{}, 0.0, 0.0},
      {{4.0}, 4.0, 4.0},
      {{3.0, 1.0, 2.0}, 2.0, 3.0},
      {{4.0, 1.0, 3.0, 2.0}, 2.5, 4.0},
      {hundred, 50.5, 95.0},
      {twenty, 10.5, 19.0},
  };
  for (const Case& c : cases) {
    const FrameTimes times = SummariseFrameTimes(c.samples);
    EXPECT_DOUBLE_EQ(times.median, c.median) << c.samples.size() << " samples";
    EXPECT_DOUBLE_EQ(times.p95, c.p95) << c.samples.size() << " samples";
  }
}

TEST(TimedemoScript, SteersThroughEveryKeyStateAndRepeats) {
  std::set<std::tuple<bool, bool, bool, bool>> states;
  int period = 0;
  for (int frame = 0; frame < 5000; ++frame) {
    const HeldArrows held = ScriptedArrows(frame);
    EXPECT_FALSE(held.up && held.down) << frame;
    EXPECT_FALSE(held.left && held.right) << frame;
    // With opposite keys ruled out, each axis has three settings, so 3 * 3 = 9 combinations are
    // the most this set can hold.
    states.insert({held.up, held.down, held.left, held.right});
    if (period == 0 && frame > 0) {
      bool same = true;
      for (int f = 0; f < frame && same; ++f) {
        const HeldArrows a = ScriptedArrows(f), b = ScriptedArrows(f + frame);
        same = a.up == b.up && a.down == b.down && a.left == b.left && a.right == b.right;
      }
      if (same) period = frame;
    }
  }
  // Nothing, the four arrows alone and the four diagonal pairs.
  EXPECT_EQ(states.size(), 9u);
  EXPECT_GT(period, 0) << "the script does not repeat within 5000 frames";
  // The first second swims straight.
  for (int frame = 0; frame < 60; ++frame) {
    const HeldArrows held = ScriptedArrows(frame);
    EXPECT_FALSE(held.up || held.down || held.left || held.right) << frame;
  }
}

TEST(TimedemoReportLine, IsOneJsonObjectWithEveryFigureAndTheRatioOfTheMedians) {
  TimedemoReport report;
  report.frames = 600;
  report.level = 4;
  report.width = 800;
  report.height = 600;
  // The quotes, the backslash and the tab all need escaping in a JSON string; the parsed value
  // must equal this one again.
  report.renderer = "llvmpipe \"quoted\" \\ and\ttab";
  report.options = {"F11", "f12"};
  // The values are positional, in the order in which the settings are checked below, from
  // wireframe to detail_levels. A field inserted in the middle of the struct would shift them.
  report.settings = {true, 0, 2, 1, false, true, 16, true, false};
  report.fishTriangles = 107176.0;
  report.handedOverTriangles = 9850.5;
  report.sceneryTriangles = 31250;
  report.frame = {20.0, 31.5};
  report.update = {0.25, 0.5};
  report.reference = {5.0, 6.0};
  const std::string line = TimedemoJson(report);
  EXPECT_EQ(line.find('\n'), std::string::npos);
  const std::optional<testsupport::Json> json = testsupport::ParseJson(line);
  // Stops here on a failed parse, because the lines below dereference the result.
  ASSERT_TRUE(json) << line;
  EXPECT_EQ((*json)["frames"].number, 600);
  EXPECT_EQ((*json)["level"].number, 4);
  EXPECT_EQ((*json)["width"].number, 800);
  EXPECT_EQ((*json)["height"].number, 600);
  EXPECT_EQ((*json)["renderer"].string, report.renderer);
  ASSERT_EQ((*json)["options"].items.size(), 2u);
  EXPECT_EQ((*json)["options"][1].string, "f12");
  const testsupport::Json& settings = (*json)["settings"];
  EXPECT_TRUE(settings["wireframe"].flag);
  EXPECT_EQ(settings["texture_quality"].number, 0);
  EXPECT_EQ(settings["mipmap_quality"].number, 2);
  EXPECT_EQ(settings["render_mode"].number, 1);
  EXPECT_FALSE(settings["frustum_culling"].flag);
  EXPECT_TRUE(settings["shaders"].flag);
  EXPECT_EQ(settings["anisotropy"].number, 16);
  EXPECT_TRUE(settings["danger_cue"].flag);
  // The type is checked as well, so that the false below has to come from a JSON boolean.
  EXPECT_EQ(settings["detail_levels"].type, testsupport::Json::Type::Flag);
  EXPECT_FALSE(settings["detail_levels"].flag);
  EXPECT_DOUBLE_EQ((*json)["fish_triangles_median"].number, 107176.0);
  EXPECT_DOUBLE_EQ((*json)["handed_over_triangles_median"].number, 9850.5);
  EXPECT_EQ((*json)["scenery_triangles"].number, 31250);
  EXPECT_DOUBLE_EQ((*json)["frame_median_ms"].number, 20.0);
  EXPECT_DOUBLE_EQ((*json)["frame_p95_ms"].number, 31.5);
  EXPECT_DOUBLE_EQ((*json)["update_median_ms"].number, 0.25);
  EXPECT_DOUBLE_EQ((*json)["update_p95_ms"].number, 0.5);
  EXPECT_DOUBLE_EQ((*json)["reference_median_ms"].number, 5.0);
  EXPECT_DOUBLE_EQ((*json)["reference_p95_ms"].number, 6.0);
  // The frame median over the reference median: 20.0 / 5.0.
  EXPECT_DOUBLE_EQ((*json)["ratio"].number, 4.0);

  // Without a reference median there is nothing to divide by, and the ratio is written as 0, since
  // JSON has no number for infinity.
  report.reference = {};
  report.options.clear();
  const std::optional<testsupport::Json> empty = testsupport::ParseJson(TimedemoJson(report));
  ASSERT_TRUE(empty);
  // An empty list must still be written as an array, not left out or written as null.
  EXPECT_EQ((*empty)["options"].type, testsupport::Json::Type::Array);
  EXPECT_DOUBLE_EQ((*empty)["ratio"].number, 0.0);
}

}  // namespace
