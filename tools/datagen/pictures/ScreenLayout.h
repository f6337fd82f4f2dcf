// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
#pragma once
// Where the game draws each picture and what it draws over it, in the picture's own pixels.
// The game places pictures with y upwards from their lower-left corner; the constants below
// keep that frame (suffix "Up"), and RowTop turns such a band into canvas rows (y down).

namespace datagen::layout {

// Canvas row of the top of a band that starts bottomUp pixels above the picture's lower edge
// and is height pixels tall.
constexpr int RowTop(int pictureHeight, int bottomUp, int height) {
  return pictureHeight - bottomUp - height;
}

// The start screen: a 512 x 512 quad in the middle of the window, over a black veil, both at
// 80 % opacity.
constexpr int kStartSize = 512;

// The next-level screen's title picture: a 256 x 512 quad whose lower-left corner is at
// (w/2 - 406, h/2 - 256). The seven figures start at x = 220 of the picture, each 23 pixels
// high, their lower edges at these heights: level score, seconds, fish eaten, bonus tally,
// times hurt, then (after a larger gap) total score and lives.
constexpr int kNextLevelWidth = 256;
constexpr int kNextLevelHeight = 512;
constexpr int kFigureLeft = 220;
constexpr int kFigureCount = 7;
constexpr int kFigureBottomsUp[kFigureCount] = {428, 408, 388, 368, 348, 308, 288};

// The next level's intro picture: 512 x 512, its left edge at w/2 - 66 + 23 d (d digits of
// the lives figure). In the configured 800-pixel window everything right of about x = 420
// falls outside the window (for up to two digits), so the scene keeps to the left part.
constexpr int kIntroSize = 512;
constexpr int kIntroVisibleWidth = 420;

// Victory and game over: the left 85 % of the picture (s up to 0.85) stretched over an
// 872 x 542 quad centred in the window; 1024 x 512 pixels show almost one to one across and
// 542 / 512 taller. In an 800 x 600 window 36 drawn pixels are cut on the left and right.
constexpr int kEndWidth = 1024;
constexpr int kEndHeight = 512;
constexpr int kEndVisibleWidth = 870;  // 0.85 x 1024
constexpr float kEndVerticalStretch = 542.0f / 512.0f;
constexpr int kEndCutEachSide = 36;

// The HUD panel: 512 x 128 with its lower-left corner at (-7, h - 127), tinted by the yellow
// in force. The progress bar is drawn before and beneath it at panel x 147..424, y 77..109;
// the score's digits start at (142, 45) and the level number's at (142, 15).
constexpr int kPanelWidth = 512;
constexpr int kPanelHeight = 128;
constexpr int kBarLeft = 147;
constexpr int kBarRight = 424;
constexpr int kBarBottomUp = 77;
constexpr int kBarTopUp = 109;
constexpr int kScoreLeft = 142;
constexpr int kScoreBottomUp = 45;
constexpr int kLevelBottomUp = 15;

// The life icon: 64 x 64, tinted; the lives figure starts 55 pixels right and 20 up from its
// lower-left corner.
constexpr int kLifeSize = 64;
constexpr int kLivesFigureLeft = 55;
constexpr int kLivesFigureBottomUp = 20;

// The digit texture: each digit's quad is 19 x 23 pixels and samples s from i x 0.07428 over
// 0.07428, t from 0 to 0.718. A 256 x 32 texture makes that 19.02 x 22.98 texels, almost one
// texel per pixel; the cells sit side by side from the left, in the bottom 23 rows.
constexpr int kDigitTextureWidth = 256;
constexpr int kDigitTextureHeight = 32;
constexpr float kDigitCellS = 0.07428f;
constexpr float kDigitCellT = 0.718f;
constexpr int kDigitHeight = 23;  // height of a drawn figure in pixels

}  // namespace datagen::layout
