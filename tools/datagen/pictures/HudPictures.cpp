// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
// The HUD's pictures: the panel, the life icon and the digits. The game tints all three with
// the colour in force (yellow for the HUD, white for the next-level figures), so they are
// painted in light greys on dark or transparent ground: light parts take the tint, dark parts
// stay dark.
#include "pictures/FishArt.h"
#include "pictures/Lettering.h"
#include "pictures/Pictures.h"
#include "pictures/ScreenLayout.h"
#include "pictures/Shapes.h"

#include <cmath>
#include <string>

namespace datagen {

namespace {

using namespace layout;

TextLook HudLabelLook() {
  return TextLook::Filled(Solid(Hex(0xffffff)))
      .Outlined(Hex(0x000000, 0.85f), 1.6f)
      .Shadowed(Hex(0x000000, 0.5f), 1, 2, 1);
}

}  // namespace

Canvas MakeHudPanel(const Fonts& fonts) {
  Canvas panel(kPanelWidth, kPanelHeight);
  const int barTop = RowTop(kPanelHeight, kBarBottomUp, kBarTopUp - kBarBottomUp);
  const int barBottom = barTop + (kBarTopUp - kBarBottomUp);

  // A dark, soft-edged backdrop behind bar, score and level; its top-left corner lies outside
  // the window anyway, so it runs off the picture there.
  const Mask backdrop = Blurred(RoundedRect(-40, -40, 446, 118, 34), 2);
  Fill(panel, backdrop, VerticalGradient(0, Hex(0x000000, 0.62f), 118, Hex(0x000000, 0.38f)));

  // The bar is drawn beneath the panel: keep its inside clear and frame it in light grey.
  const float l = kBarLeft, r = kBarRight, t = static_cast<float>(barTop),
              b = static_cast<float>(barBottom);
  Erase(panel, RoundedRect(l, t, r, b, 1));
  const Mask frame =
      Without(RoundedRect(l - 3, t - 3, r + 3, b + 3, 5), RoundedRect(l, t, r, b, 1));
  Fill(panel, frame, VerticalGradient(t - 3, Hex(0xffffff), b + 3, Hex(0xb8b8b8)));
  // Quarter marks under the bar, so progress reads at a glance.
  for (int quarter = 1; quarter < 4; ++quarter) {
    const float x = l + (r - l) * static_cast<float>(quarter) / 4;
    Fill(panel, RoundedRect(x - 1, b + 3, x + 1, b + 8, 0.5f), Solid(Hex(0xd0d0d0, 0.9f)));
  }

  const TextSpec label{Typeface::CondensedBold, 17};
  const TextLook hudLabel = HudLabelLook();
  DrawTextCentredOn(panel, fonts, label, "FOOD", kBarLeft - 8, (t + b) / 2, Align::Right, hudLabel);
  const float scoreCentre =
      static_cast<float>(RowTop(kPanelHeight, kScoreBottomUp, kDigitHeight)) + kDigitHeight / 2.0f;
  const float levelCentre =
      static_cast<float>(RowTop(kPanelHeight, kLevelBottomUp, kDigitHeight)) + kDigitHeight / 2.0f;
  DrawTextCentredOn(panel, fonts, label, "SCORE", kScoreLeft - 8, scoreCentre, Align::Right,
                    hudLabel);
  DrawTextCentredOn(panel, fonts, label, "LEVEL", kScoreLeft - 8, levelCentre, Align::Right,
                    hudLabel);

  // A little fish emblem at the left, clear of the window's edge.
  FishLook emblem = MakeFish(44, 72, 50, 24, {Hex(0xd8d8d8), Hex(0xffffff), Hex(0xc0c0c0, 0.9f)});
  emblem.tilt = 0.15f;
  DrawFish(panel, emblem);
  return panel;
}

Canvas MakeLifeIcon() {
  Canvas icon(kLifeSize, kLifeSize);
  // The lives figure starts at x = 55, centred 31 rows above the icon's foot; the fish keeps
  // to the left of it, at the same height.
  const float centreY = kLifeSize - kLivesFigureBottomUp - kDigitHeight / 2.0f;
  FishLook fish =
      MakeFish(27, centreY, 48, 25, {Hex(0xcfcfcf), Hex(0xffffff), Hex(0xbdbdbd, 0.95f)});
  Canvas shadow(kLifeSize, kLifeSize);
  DrawFish(shadow, fish);
  Mask shade(0, 0, kLifeSize, kLifeSize);
  for (int y = 0; y < kLifeSize; ++y) {
    for (int x = 0; x < kLifeSize; ++x) shade.Local(x, y) = shadow.Get(x, y).a;
  }
  Fill(icon, Shifted(Blurred(Dilated(shade, 1.5f), 1), 1, 2), Solid(Hex(0x000000, 0.55f)));
  icon.Draw(shadow, 0, 0);
  return icon;
}

Canvas MakeDigits(const Fonts& fonts) {
  Canvas digits(kDigitTextureWidth, kDigitTextureHeight);
  const TextSpec style{Typeface::SansBold, 23};
  const float cell = kDigitCellS * kDigitTextureWidth;
  // The cells take the bottom 0.718 of the rows; the glyphs are centred in them.
  const float centreY = kDigitTextureHeight - kDigitCellT * kDigitTextureHeight / 2;
  const float baseline = std::round(centreY + fonts.CapHeight(style) / 2);
  const TextLook look =
      TextLook::Filled(VerticalGradient(centreY - 9, Hex(0xffffff), centreY + 9, Hex(0xe4e4e4)))
          .Outlined(Hex(0x000000, 0.85f), 1.3f);
  for (int i = 0; i < 10; ++i) {
    const std::string digit(1, static_cast<char>('0' + i));
    const Mask atOrigin = fonts.Render(style, digit, 0, baseline);
    const float inkCentre = static_cast<float>(atOrigin.x0) + atOrigin.width / 2.0f;
    const float cellCentre = (static_cast<float>(i) + 0.5f) * cell;
    DrawLettering(digits, fonts.Render(style, digit, cellCentre - inkCentre, baseline), look);
  }
  return digits;
}

}  // namespace datagen
