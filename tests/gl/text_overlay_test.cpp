// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#include "app/TextOverlay.h"
#include "support/GlContext.h"
#include "support/MessageBoxRecorder.h"

#include <limits>
#include <memory>
#include <stdexcept>
#include <vector>

namespace {

// The overlay's pixels read back in one go; text is white on a black clear.
class Picture {
 public:
  // glReadPixels reads the framebuffer bound at this moment; the target supplies only the size, so
  // it must be the bound one. Rows arrive bottom up, which makes row 0 the lowest. Four bytes a
  // pixel keep each row a multiple of four, so the default pack alignment adds no padding.
  explicit Picture(const testsupport::OffscreenTarget& target)
      : width_(target.width()), height_(target.height()),
        pixels_(static_cast<size_t>(width_ * height_) * 4) {
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, pixels_.data());
  }

  // Does no bounds check; LitIn clips before it calls this. All three channels must exceed 200, so
  // coloured pixels and the faint edges of smoothed glyphs do not count.
  bool Lit(int x, int y) const {
    const uint8_t* p = &pixels_[static_cast<size_t>(y * width_ + x) * 4];
    return p[0] > 200 && p[1] > 200 && p[2] > 200;
  }

  // Lit pixels in columns [x0, x1) and rows [y0, y1), clipped to the picture.
  int LitIn(int x0, int y0, int x1, int y1) const {
    int count = 0;
    for (int y = std::max(y0, 0); y < std::min(y1, height_); ++y)
      for (int x = std::max(x0, 0); x < std::min(x1, width_); ++x) count += Lit(x, y);
    return count;
  }
  int LitRows(int y0, int y1) const { return LitIn(0, y0, width_, y1); }
  // A row outside the picture counts as empty, because LitIn clips it away.
  bool RowEmpty(int y) const { return LitRows(y, y + 1) == 0; }

  // The leftmost lit column in rows [y0, y1), or -1.
  int LeftmostLit(int y0, int y1) const {
    for (int x = 0; x < width_; ++x)
      if (LitIn(x, y0, x + 1, y1) > 0) return x;
    return -1;
  }
  int RightmostLit(int y0, int y1) const {
    for (int x = width_ - 1; x >= 0; --x)
      if (LitIn(x, y0, x + 1, y1) > 0) return x;
    return -1;
  }

  // Compares the bytes and not the dimensions, so use it for pictures taken from targets of the
  // same size.
  bool operator==(const Picture& other) const { return pixels_ == other.pixels_; }

 private:
  int width_, height_;
  std::vector<uint8_t> pixels_;
};

// Rows in which the text on each baseline lies: a 12-pixel font rises at most 11 rows above
// its baseline and drops at most 3 below.
constexpr int kFrameRateRows[2] = {9, 24};
// Both pairs are half open. The message baseline is 28, so its text lies in rows 28 - 3 = 25 to 28
// + 11 = 39 and the end is 40; the frame rate's baseline 12 gives 9 to 23 in the same way.
constexpr int kMessageRows[2] = {25, 40};
constexpr int kHelpFirstBaseline = 50;
constexpr int kHelpSpacing = 16;
// The help list's lines, the rule and the heading last.
int HelpLineCount() { return static_cast<int>(TextOverlay::HelpLines().size()); }

class TextOverlayTest : public testsupport::GlTest {
 protected:
  void SetUp() override {
    GlTest::SetUp();
    // CreateTextOverlay keeps an overlay that already exists, so one left from earlier would still
    // point at another test's window.
    ResetTextOverlay();
    UseWindow(640, 240);
  }

  void TearDown() override {
    ResetTextOverlay();
    target.reset();
    // Drawing the overlay leaves these on; other tests in this process expect them off.
    glDisable(GL_LIGHTING);
    glDisable(GL_FOG);
    glDisable(GL_DEPTH_TEST);
    GlTest::TearDown();
  }

  void UseWindow(int width, int height) {
    // Assignment alone would build the new target first and destroy the old one after it; the
    // reset makes the old one's cleanup run before the new one is set up.
    target.reset();
    target = std::make_unique<testsupport::OffscreenTarget>(width, height);
    window.hdc = &window;  // any non-null surface: the font comes from a file, not from it
    window.width = width;
    window.height = height;
  }

  Picture Draw(TextOverlay& overlay) {
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    // The overlay leaves the depth test on, so depth values from an earlier picture are cleared
    // along with the colours.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    overlay.Draw();
    return Picture(*target);
  }

  // A second call within one test returns the same overlay, since creation does not replace an
  // existing one.
  TextOverlay& Overlay() {
    CreateTextOverlay(window);
    return *textOverlay();
  }

  GLWindow window;
  std::unique_ptr<testsupport::OffscreenTarget> target;
};

TEST_F(TextOverlayTest, RightAfterCreationOnlyTheFrameRateSixtyIsDrawnBottomLeft) {
  TextOverlay& overlay = Overlay();
  EXPECT_EQ(overlay.frameRate, 60.0f);
  const Picture picture = Draw(overlay);
  EXPECT_GT(picture.LitRows(kFrameRateRows[0], kFrameRateRows[1]), 20);
  EXPECT_EQ(picture.LitRows(kFrameRateRows[1], 240), 0);
  EXPECT_EQ(picture.LitRows(0, kFrameRateRows[0]), 0);
  // "60 FPS": six cells of about 7 pixels from x 5.
  EXPECT_GE(picture.LeftmostLit(kFrameRateRows[0], kFrameRateRows[1]), 5);
  EXPECT_LE(picture.LeftmostLit(kFrameRateRows[0], kFrameRateRows[1]), 7);
  // Six cells with 8 pixels allowed for each, one more than expected: 5 + 6 * 8 = 53.
  EXPECT_LE(picture.RightmostLit(kFrameRateRows[0], kFrameRateRows[1]), 5 + 6 * 8);
}

TEST_F(TextOverlayTest, FrameRateIsPrintedWithoutDecimals) {
  TextOverlay& overlay = Overlay();
  overlay.frameRate = 60.0f;
  const Picture sixty = Draw(overlay);
  overlay.frameRate = 59.6f;
  // The number is rounded, not cut off: 59.6 gives the same pixels as 60, while 59.4 must differ.
  EXPECT_TRUE(Draw(overlay) == sixty) << "59.6 should read 60 FPS";
  overlay.frameRate = 59.4f;
  EXPECT_FALSE(Draw(overlay) == sixty) << "59.4 should read 59 FPS";
  overlay.frameRate = 12345.0f;
  const Picture wide = Draw(overlay);
  // "12345 FPS" has three characters more than "60 FPS", about 21 pixels; asking for more than 14
  // leaves room for the cell width.
  EXPECT_GT(wide.RightmostLit(kFrameRateRows[0], kFrameRateRows[1]),
            sixty.RightmostLit(kFrameRateRows[0], kFrameRateRows[1]) + 14);
}

TEST_F(TextOverlayTest, FrameRateHookAndCreationReachTheOneProcessWideOverlay) {
  EXPECT_EQ(textOverlay(), nullptr);
  SetOverlayFrameRate(75.0f);  // no overlay yet: nothing to write, nothing breaks
  SetStatusMessage("early");
  CreateTextOverlay(window);
  TextOverlay* first = textOverlay();
  ASSERT_NE(first, nullptr);
  // The message set before creation is dropped, not saved up for the overlay that comes later.
  EXPECT_TRUE(first->message.empty());
  SetOverlayFrameRate(75.0f);
  EXPECT_EQ(first->frameRate, 75.0f);
  SetStatusMessage("Shaders: disabled");
  EXPECT_EQ(first->message, "Shaders: disabled");
  EXPECT_EQ(first->countdown, 100);

  GLWindow other = window;
  CreateTextOverlay(other);
  EXPECT_EQ(textOverlay(), first);
  // The second creation changes nothing, so the overlay still refers to the first window and that
  // window must outlive it.
  EXPECT_EQ(textOverlay()->window, &window);
}

TEST_F(TextOverlayTest, StatusMessageSetAtUpdateZeroIsDrawnAfterUpdate99AndGoneAfterUpdate100) {
  TextOverlay& overlay = Overlay();
  overlay.SetStatusMessage("Wireframe: enabled");
  EXPECT_GT(Draw(overlay).LitRows(kMessageRows[0], kMessageRows[1]), 20);
  // The count starts at 100, so 99 updates leave 1 and the message still shows; the next one
  // reaches 0 and empties it.
  for (int update = 0; update < 99; ++update) overlay.TickStatusMessage();
  EXPECT_GT(Draw(overlay).LitRows(kMessageRows[0], kMessageRows[1]), 20);
  overlay.TickStatusMessage();
  EXPECT_TRUE(overlay.message.empty());
  const Picture after = Draw(overlay);
  EXPECT_EQ(after.LitRows(kMessageRows[0], kMessageRows[1]), 0);
  EXPECT_GT(after.LitRows(kFrameRateRows[0], kFrameRateRows[1]), 20);

  // Below zero the count only keeps falling; a new message sets it again.
  overlay.TickStatusMessage();
  overlay.TickStatusMessage();
  EXPECT_EQ(overlay.countdown, -2);
  EXPECT_TRUE(overlay.message.empty());
  // One more decrement from the lowest value would overflow, which is undefined for a signed
  // integer, so the count has to stay where it is.
  overlay.countdown = std::numeric_limits<int32_t>::min();
  overlay.TickStatusMessage();
  EXPECT_EQ(overlay.countdown, std::numeric_limits<int32_t>::min());
  overlay.SetStatusMessage("Frustum culling: disabled");
  EXPECT_EQ(overlay.countdown, 100);
  EXPECT_GT(Draw(overlay).LitRows(kMessageRows[0], kMessageRows[1]), 20);
}

TEST_F(TextOverlayTest, SecondMessageReplacesTheFirstAndRestartsTheCount) {
  TextOverlay& overlay = Overlay();
  overlay.SetStatusMessage("Shaders: enabled");
  const int shortEnd = Draw(overlay).RightmostLit(kMessageRows[0], kMessageRows[1]);
  // Uses up 60 of the first message's 100 updates. Had the second message inherited the remaining
  // 40, it would be gone before the 99 updates below are over.
  for (int update = 0; update < 60; ++update) overlay.TickStatusMessage();
  overlay.SetStatusMessage("Anisotropy level set to: 16");
  // The new text has 27 characters against 16, about 77 pixels more at 7 a cell, so a margin of 40
  // tells the two apart.
  EXPECT_GT(Draw(overlay).RightmostLit(kMessageRows[0], kMessageRows[1]), shortEnd + 40);
  for (int update = 0; update < 99; ++update) overlay.TickStatusMessage();
  EXPECT_EQ(overlay.message, "Anisotropy level set to: 16");
  overlay.TickStatusMessage();
  EXPECT_EQ(Draw(overlay).LitRows(kMessageRows[0], kMessageRows[1]), 0);
}

TEST_F(TextOverlayTest, HelpListAppearsWhileToggledOnAndVanishesWhenToggledOff) {
  // Tall enough for every line.
  const int height = kHelpFirstBaseline + kHelpSpacing * HelpLineCount() + 8;
  // The top line's baseline is 50 + 16 * (count - 1), so this height leaves 24 rows from it to the
  // window's edge, enough for the 11 rows a glyph can rise.
  UseWindow(640, height);
  TextOverlay& overlay = Overlay();
  overlay.helpVisible = true;
  const Picture shown = Draw(overlay);
  for (int line = 0; line < HelpLineCount(); ++line) {
    const int baseline = kHelpFirstBaseline + kHelpSpacing * line;
    // Looks at 15 of the 16 rows a line has to itself. The next line's range starts at baseline +
    // 13, so one line's pixels cannot satisfy the check for its neighbour.
    EXPECT_GT(shown.LitRows(baseline - 3, baseline + 12), 10) << TextOverlay::HelpLines()[line];
  }
  EXPECT_EQ(shown.LitRows(kMessageRows[0], kMessageRows[1]), 0);
  // The longest line, the mipmap one, runs far to the right; the rule is short.
  int mipmapLine = 0;
  while (TextOverlay::HelpLines()[mipmapLine].rfind("F5:", 0) != 0) ++mipmapLine;
  // The search above ends only at a line that starts with "F5:", so the help list has to keep one.
  const int mipmapBaseline = kHelpFirstBaseline + kHelpSpacing * mipmapLine;
  const int ruleBaseline = kHelpFirstBaseline + kHelpSpacing * (HelpLineCount() - 2);
  // Past 5 + 80 * 7 = 565 means more than 80 cells of text, while the rule has to end before 5 +
  // 13 * 8 = 109.
  EXPECT_GT(shown.RightmostLit(mipmapBaseline - 3, mipmapBaseline + 12), 5 + 80 * 7);
  EXPECT_LT(shown.RightmostLit(ruleBaseline - 3, ruleBaseline + 12), 5 + 13 * 8);

  overlay.helpVisible = false;
  EXPECT_EQ(Draw(overlay).LitRows(kMessageRows[1], height), 0);
}

TEST_F(TextOverlayTest, HelpListMessageAndFrameRateDoNotOverlapInA200PixelWindow) {
  UseWindow(640, 200);
  TextOverlay& overlay = Overlay();
  overlay.SetStatusMessage("Wireframe: disabled");
  overlay.helpVisible = true;
  const Picture picture = Draw(overlay);
  // Lowest first: the frame rate at 12, the message at 28, then the help lines from 50 up. The
  // loop below compares neighbours, so the order matters.
  std::vector<int> baselines = {12, 28};
  for (int line = 0; line < HelpLineCount(); ++line)
    baselines.push_back(kHelpFirstBaseline + kHelpSpacing * line);
  for (size_t i = 0; i + 1 < baselines.size(); ++i) {
    bool gap = false;
    // One empty row strictly between two baselines is enough. Rows above the window count as empty
    // too, so the check after the loop makes sure that text really reaches the top six rows.
    for (int y = baselines[i] + 1; y < baselines[i + 1]; ++y) gap = gap || picture.RowEmpty(y);
    EXPECT_TRUE(gap) << "no empty row between the baselines " << baselines[i] << " and "
                     << baselines[i + 1];
  }
  EXPECT_GT(picture.LitRows(194, 200), 0) << "the top line is in the window";
}

TEST_F(TextOverlayTest, BlankAdvancesTheNextLetterByOneCell) {
  TextOverlay& overlay = Overlay();
  overlay.SetStatusMessage("|");
  const int bare = Draw(overlay).LeftmostLit(kMessageRows[0], kMessageRows[1]);
  overlay.SetStatusMessage(" |");
  const int shifted = Draw(overlay).LeftmostLit(kMessageRows[0], kMessageRows[1]);
  // A cell is about 7 pixels wide; 6 to 8 allows for rounding. Both messages end in the same
  // glyph, so the difference between the left edges is the blank's advance alone.
  EXPECT_GE(shifted - bare, 6);
  EXPECT_LE(shifted - bare, 8);
}

TEST_F(TextOverlayTest, BytesOutsideTheGlyphCodesDrawNothingAndCallNoOtherList) {
  TextOverlay& overlay = Overlay();
  // A list of some other part of the game, where byte 200 would land past the 96 glyphs.
  const GLuint foreign = overlay.font->listBase - 32 + 200;
  // The name must be unused, or glNewList would replace a list that something else relies on.
  ASSERT_FALSE(glIsList(foreign));
  glNewList(foreign, GL_COMPILE);
  // As large as the 640 by 240 window, so that a stray call shows up as lit pixels.
  glRecti(0, 0, 640, 240);
  glEndList();

  // Byte 1 lies below the first glyph code, 0xc8 is the 200 of the foreign list, and 0x7f is 127,
  // the last of the 96 codes, which has to draw nothing as well.
  overlay.SetStatusMessage("\x01\xc8\x7f");
  const Picture picture = Draw(overlay);
  glDeleteLists(foreign, 1);
  EXPECT_EQ(picture.LitRows(kMessageRows[0], kMessageRows[1]), 0);
  EXPECT_EQ(picture.LitRows(kFrameRateRows[1], 240), 0);
}

TEST_F(TextOverlayTest, DrawTurnsLightingFogAndDepthOnAndRestoresProjectionAndTexturing) {
  TextOverlay& overlay = Overlay();
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  // Neither the identity nor a mapping to window pixels, so a projection that was left behind or
  // merely reset would show.
  glOrtho(-2.0, 2.0, -1.0, 1.0, -3.0, 3.0);
  GLfloat before[16];
  glGetFloatv(GL_PROJECTION_MATRIX, before);
  glMatrixMode(GL_MODELVIEW);
  // Off before the first pass, so that finding them on afterwards can only be the work of Draw.
  glDisable(GL_LIGHTING);
  glDisable(GL_FOG);
  glDisable(GL_DEPTH_TEST);

  for (const bool textured : {false, true}) {
    if (textured) glEnable(GL_TEXTURE_2D);
    else glDisable(GL_TEXTURE_2D);
    Draw(overlay);
    EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
    EXPECT_TRUE(glIsEnabled(GL_FOG));
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_EQ(glIsEnabled(GL_TEXTURE_2D) == GL_TRUE, textured);
    GLint mode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    EXPECT_EQ(mode, GL_MODELVIEW);
    GLfloat after[16];
    glGetFloatv(GL_PROJECTION_MATRIX, after);
    // Compared without tolerance: the caller's matrix has to come back exactly.
    for (int i = 0; i < 16; ++i) EXPECT_EQ(after[i], before[i]) << "element " << i;
  }
  // This fixture's TearDown switches off lighting, fog and depth but leaves texturing and the
  // projection alone, so the test puts those back itself.
  glDisable(GL_TEXTURE_2D);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glMatrixMode(GL_MODELVIEW);
}

TEST_F(TextOverlayTest, TextIsWhiteWhateverColourAndTextureEarlierDrawingLeft) {
  TextOverlay& overlay = Overlay();
  GLuint black = 0;
  const uint8_t texel[4] = {0, 0, 0, 255};
  glGenTextures(1, &black);
  glBindTexture(GL_TEXTURE_2D, black);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, texel);
  // The default minifying filter needs mipmaps. With level 0 alone the texture would be incomplete
  // and ignored, and the black texel could not affect the text.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glEnable(GL_TEXTURE_2D);
  // Lit needs all three channels bright, so text drawn in this red, or darkened by the black
  // texel, would count as unlit.
  glColor3f(1.0f, 0.0f, 0.0f);

  const Picture picture = Draw(overlay);
  glDisable(GL_TEXTURE_2D);
  glBindTexture(GL_TEXTURE_2D, 0);
  glDeleteTextures(1, &black);
  EXPECT_GT(picture.LitRows(kFrameRateRows[0], kFrameRateRows[1]), 20);
}

TEST_F(TextOverlayTest, WindowWithoutSurfaceEndsTheGameWithHdcIsNull) {
  window.hdc = nullptr;
  try {
    CreateTextOverlay(window);
    FAIL() << "expected an error";
  } catch (const std::runtime_error& error) {
    EXPECT_STREQ(error.what(), "HDC is null.");
  }
  // A creation that throws must leave no half-built overlay behind the process-wide pointer.
  EXPECT_EQ(textOverlay(), nullptr);
}

TEST_F(TextOverlayTest, UnreadableFontShowsOneWarningAndTheGameGoesOnWithoutText) {
  // Has to exist before the overlay, because the warning is shown while the overlay is being
  // constructed.
  testsupport::MessageBoxRecorder boxes;
  TextOverlay overlay(window, "/nonexistent/NoSuchFont.ttf");
  ASSERT_EQ(boxes.boxes().size(), 1u);
  EXPECT_EQ(boxes.boxes()[0].caption, "Font error");
  EXPECT_NE(boxes.boxes()[0].text.find("/nonexistent/NoSuchFont.ttf"), std::string::npos);
  EXPECT_EQ(boxes.boxes()[0].icon, platform::BoxIcon::Warning);
  overlay.SetStatusMessage("Wireframe: enabled");
  // Covers every row of the window: without a font even the frame rate is missing.
  EXPECT_EQ(Draw(overlay).LitRows(0, 240), 0);
  // This overlay is a local, not the process-wide one that TearDown resets, so its block of 96
  // display lists is released here.
  glDeleteLists(overlay.font->listBase, 96);
}

}  // namespace
