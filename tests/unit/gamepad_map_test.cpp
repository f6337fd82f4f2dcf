// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
// Pads read as the keyboard: synthetic SDL controller events through the platform's mapping.
#include "platform/GamepadMap.h"
#include "platform/VirtualKeys.h"

#include <SDL_events.h>
#include <SDL_gamecontroller.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

using platform::GamepadMap;
using platform::KeyChange;
using platform::PadState;

namespace {

// Feeds hand-built SDL controller events to a GamepadMap and compares the key presses and releases
// it returns. The map remembers which inputs of which pads hold a key: the first to take hold
// gives a press, the last to let go gives the release, and events in between give nothing.
// Expectations therefore depend on the order of the events sent to one map, and independent cases
// start with a new one. PressHeld is the other way in: it takes the present state of the pads and
// presses again what they hold.
SDL_Event Button(int32_t pad, int button, bool down) {
  // SDL_Event is a union, and type tells which member is valid; the fields not set below stay
  // zero.
  SDL_Event event{};
  event.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
  event.cbutton.which = pad;
  event.cbutton.button = static_cast<Uint8>(button);
  event.cbutton.state = down ? SDL_PRESSED : SDL_RELEASED;
  return event;
}

SDL_Event Axis(int32_t pad, int axis, int value) {
  SDL_Event event{};
  event.type = SDL_CONTROLLERAXISMOTION;
  event.caxis.which = pad;
  event.caxis.axis = static_cast<Uint8>(axis);
  // SDL's axis range is -32768 to 32767; a value beyond it would not survive this cast.
  event.caxis.value = static_cast<Sint16>(value);
  return event;
}

SDL_Event Removed(int32_t pad) {
  SDL_Event event{};
  event.type = SDL_CONTROLLERDEVICEREMOVED;
  // For a removal SDL puts the instance id here, the same number that button and axis events
  // carry, so the map can find what this pad held.
  event.cdevice.which = pad;
  return event;
}

const KeyChange Down(uint32_t key) { return {true, key}; }
const KeyChange Up(uint32_t key) { return {false, key}; }

// Text for failure messages; an empty list is spelt out as "nothing" so that the message does not
// just break off.
std::string Describe(const std::vector<KeyChange>& changes) {
  std::string text;
  for (const KeyChange& change : changes)
    text += (change.down ? "down " : "up ") + std::to_string(change.virtualKey) + "; ";
  return text.empty() ? "nothing" : text;
}

TEST(GamepadMap, ButtonsPressAndReleaseTheKeysTheGameReads) {
  struct Case {
    int button;
    uint32_t key;  // 0: the button is not used
  };
  const Case cases[] = {
      {SDL_CONTROLLER_BUTTON_A, vk::Return},
      {SDL_CONTROLLER_BUTTON_START, vk::Pause},
      {SDL_CONTROLLER_BUTTON_BACK, vk::Escape},
      {SDL_CONTROLLER_BUTTON_DPAD_UP, vk::Up},
      {SDL_CONTROLLER_BUTTON_DPAD_DOWN, vk::Down},
      {SDL_CONTROLLER_BUTTON_DPAD_LEFT, vk::Left},
      {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, vk::Right},
      {SDL_CONTROLLER_BUTTON_B, 0},
      {SDL_CONTROLLER_BUTTON_X, 0},
      {SDL_CONTROLLER_BUTTON_GUIDE, 0},
      {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, 0},
  };
  for (const Case& c : cases) {
    // A new map per button, so that no key is still held from the row before.
    GamepadMap map;
    const std::vector<KeyChange> none;
    const std::vector<KeyChange> pressed = c.key ? std::vector<KeyChange>{Down(c.key)} : none;
    const std::vector<KeyChange> released = c.key ? std::vector<KeyChange>{Up(c.key)} : none;
    EXPECT_EQ(map.Translate(Button(0, c.button, true)), pressed) << "button " << c.button;
    EXPECT_EQ(map.Translate(Button(0, c.button, false)), released) << "button " << c.button;
    // The key is already up, so a repeated release must not report it a second time.
    EXPECT_EQ(map.Translate(Button(0, c.button, false)), none) << "a second release";
  }
}

// The stick presses an arrow beyond a quarter of its travel (8000 of SDL's 32767) and lets it
// go again back inside 6000. Written out here rather than read from the mapping, so a zone
// that moves fails the test.
constexpr int DeadZone = 8000;
// The gap between the zones keeps a stick that trembles around 8000 from pressing and releasing
// over and over: at 7000 an arrow that is down stays down, and one that is up stays up.
constexpr int ReleaseZone = 6000;

// One stick movement after another on a single pad, with the key changes each one makes.
TEST(GamepadMap, TheLeftStickSteersOutsideItsDeadZone) {
  const int x = SDL_CONTROLLER_AXIS_LEFTX, y = SDL_CONTROLLER_AXIS_LEFTY;
  struct Step {
    const char* what;
    int axis;
    int value;
    std::vector<KeyChange> changes;
  };
  // All rows go through one map, so a row starts from the state the rows above left behind, and
  // moving one changes what later rows should give. For example -8001 presses Left, -6001 keeps it
  // and -5999 releases it. Crossing straight from 20000 to -20000 gives two changes in one answer,
  // the release first. The axes are independent: Left can go down while Up is held.
  const Step steps[] = {
      {"a small push left stays in the dead zone", x, -DeadZone, {}},
      {"past the dead zone", x, -DeadZone - 1, {Down(vk::Left)}},
      {"further left", x, -32768, {}},
      {"back between the zones: still held", x, -ReleaseZone - 1, {}},
      {"inside the release zone", x, -ReleaseZone + 1, {Up(vk::Left)}},
      {"right to the edge of the dead zone", x, DeadZone, {}},
      {"just past it", x, DeadZone + 1, {Down(vk::Right)}},
      {"right, back between the zones", x, ReleaseZone + 1, {}},
      {"right, inside the release zone", x, ReleaseZone - 1, {Up(vk::Right)}},
      {"down to the edge of the dead zone", y, DeadZone, {}},
      {"down past it", y, DeadZone + 1, {Down(vk::Down)}},
      {"down, inside the release zone", y, ReleaseZone - 1, {Up(vk::Down)}},
      {"up to the edge of the dead zone", y, -DeadZone, {}},
      {"up past it", y, -DeadZone - 1, {Down(vk::Up)}},
      {"up, inside the release zone", y, -ReleaseZone + 1, {Up(vk::Up)}},
      {"right", x, 20000, {Down(vk::Right)}},
      {"straight across to the left", x, -20000, {Up(vk::Right), Down(vk::Left)}},
      {"centre", x, 0, {Up(vk::Left)}},
      {"up: y grows downwards", y, -30000, {Down(vk::Up)}},
      {"and left at once", x, -30000, {Down(vk::Left)}},
      {"down", y, 32767, {Up(vk::Up), Down(vk::Down)}},
      {"centre again", y, 0, {Up(vk::Down)}},
      {"the right stick does not steer", SDL_CONTROLLER_AXIS_RIGHTX, 30000, {}},
      {"nor do the triggers", SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767, {}},
  };
  GamepadMap map;
  for (const Step& step : steps)
    EXPECT_EQ(map.Translate(Axis(0, step.axis, step.value)), step.changes)
        << step.what << ": got " << Describe(map.Translate(Axis(0, step.axis, step.value)));
}

TEST(GamepadMap, AnArrowStaysHeldWhileAnyInputHoldsIt) {
  GamepadMap map;
  const int left = SDL_CONTROLLER_BUTTON_DPAD_LEFT;
  // Three inputs take hold of Left in turn: the D-pad and the stick of pad 0, then the D-pad of
  // pad 1. The first alone reports a press.
  EXPECT_EQ(map.Translate(Button(0, left, true)), std::vector<KeyChange>{Down(vk::Left)});
  EXPECT_TRUE(map.Translate(Axis(0, SDL_CONTROLLER_AXIS_LEFTX, -30000)).empty());
  EXPECT_TRUE(map.Translate(Button(1, left, true)).empty()) << "a second pad";
  // They let go in the order they came, so the input that made the press leaves while two others
  // still hold the key. The release must wait for the last one.
  EXPECT_TRUE(map.Translate(Button(0, left, false)).empty());
  EXPECT_TRUE(map.Translate(Axis(0, SDL_CONTROLLER_AXIS_LEFTX, 0)).empty());
  EXPECT_EQ(map.Translate(Button(1, left, false)), std::vector<KeyChange>{Up(vk::Left)});
}

TEST(GamepadMap, APadTakenAwayLetsGoOfWhatItHeldAndNothingElse) {
  GamepadMap map;
  // Pad 3 ends up holding Return, Down and Left, and pad 4 holds Left too.
  map.Translate(Button(3, SDL_CONTROLLER_BUTTON_A, true));
  map.Translate(Axis(3, SDL_CONTROLLER_AXIS_LEFTY, 30000));
  map.Translate(Button(3, SDL_CONTROLLER_BUTTON_DPAD_LEFT, true));
  map.Translate(Button(4, SDL_CONTROLLER_BUTTON_DPAD_LEFT, true));
  // No button or axis event precedes the removal here, so the releases have to come from what the
  // map remembers of pad 3.
  std::vector<KeyChange> changes = map.Translate(Removed(3));
  // The order of the releases is left open: sorting by key code lets them be compared with a list
  // written in ascending order.
  std::sort(changes.begin(), changes.end(), [](const KeyChange& a, const KeyChange& b) {
    return a.virtualKey < b.virtualKey;
  });
  EXPECT_EQ(changes, (std::vector<KeyChange>{Up(vk::Return), Up(vk::Down)}))
      << "Left stays held by the other pad: " << Describe(changes);
  // The first removal forgot the pad's inputs, so a second one finds nothing to release.
  EXPECT_TRUE(map.Translate(Removed(3)).empty());
  // Pad 4 was the last holder of Left, so the release that was held back comes now.
  EXPECT_EQ(map.Translate(Removed(4)), std::vector<KeyChange>{Up(vk::Left)});
}

// Pads whose state the test sets, as SDL would report it when the window is active again.
class FakePads : public PadState {
 public:
  std::vector<int32_t> Pads() const override { return pads; }
  // Answers for pads missing from Pads() as well, so the case of a pad that is not open fails if
  // the map asks about one it was not given.
  bool ButtonHeld(int32_t pad, int button) const override {
    return buttons.count({pad, button}) != 0;
  }
  int AxisPosition(int32_t pad, int axis) const override {
    const auto found = axes.find({pad, axis});
    // An axis that the test did not set rests at its centre.
    return found == axes.end() ? 0 : found->second;
  }

  std::vector<int32_t> pads{0};
  std::set<std::pair<int32_t, int>> buttons;
  std::map<std::pair<int32_t, int>, int> axes;
};

// Sorts a copy for comparison regardless of order. Duplicates are kept, so a key pressed twice
// still shows up as a difference.
std::vector<KeyChange> Sorted(std::vector<KeyChange> changes) {
  std::sort(changes.begin(), changes.end(), [](const KeyChange& a, const KeyChange& b) {
    return a.virtualKey < b.virtualKey;
  });
  return changes;
}

// The stick held right while another window had the focus: on the way back the shell has let
// go of Right, and the pad's state presses it again, so the fish turns on without the stick
// being released first; and the map goes on from there as from any press.
TEST(GamepadMap, OnActivationWhatThePadsHoldIsPressedAgain) {
  GamepadMap map;
  FakePads pads;
  const int x = SDL_CONTROLLER_AXIS_LEFTX;
  ASSERT_EQ(map.Translate(Axis(0, x, 30000)), std::vector<KeyChange>{Down(vk::Right)});
  pads.axes[{0, x}] = 30000;
  // The map already counts Right as held, and a further stick event would report nothing.
  // PressHeld must report the press all the same.
  EXPECT_EQ(map.PressHeld(pads), std::vector<KeyChange>{Down(vk::Right)});
  EXPECT_EQ(map.Translate(Axis(0, x, 0)), std::vector<KeyChange>{Up(vk::Right)});

  // Let go while away: nothing is pressed, and the next push presses as usual.
  ASSERT_EQ(map.Translate(Axis(0, x, -30000)), std::vector<KeyChange>{Down(vk::Left)});
  pads.axes[{0, x}] = 0;
  EXPECT_TRUE(map.PressHeld(pads).empty());
  // PressHeld replaced the remembered hold with the centred stick, so this event brings no late
  // release of Left.
  EXPECT_TRUE(map.Translate(Axis(0, x, 0)).empty()) << "nothing is held any more";
  EXPECT_EQ(map.Translate(Axis(0, x, -30000)), std::vector<KeyChange>{Down(vk::Left)});
}

TEST(GamepadMap, OnActivationEveryHeldInputOfEveryPadPressesItsKeyOnce) {
  struct Case {
    const char* what;
    std::vector<int32_t> pads;
    std::vector<std::pair<int32_t, int>> buttons;
    std::vector<std::pair<std::pair<int32_t, int>, int>> axes;
    std::vector<KeyChange> pressed;
  };
  const int x = SDL_CONTROLLER_AXIS_LEFTX, y = SDL_CONTROLLER_AXIS_LEFTY;
  // Without an earlier press a stick at 6001 presses nothing, because a new press needs more than
  // 8000. In the row with two pads three inputs hold Left and give one press. Keys may be listed
  // in any order, since both sides are sorted.
  const Case cases[] = {
      {"nothing held", {0}, {}, {}, {}},
      {"no pad", {}, {}, {}, {}},
      {"the stick up and left", {0}, {}, {{{0, x}, -20000}, {{0, y}, -20000}},
       {Down(vk::Left), Down(vk::Up)}},
      {"the stick down, past the dead zone", {0}, {}, {{{0, y}, DeadZone + 1}}, {Down(vk::Down)}},
      {"the stick between the zones presses nothing", {0}, {}, {{{0, x}, ReleaseZone + 1}}, {}},
      {"the right stick and the triggers steer nothing", {0}, {},
       {{{0, SDL_CONTROLLER_AXIS_RIGHTX}, 30000}, {{0, SDL_CONTROLLER_AXIS_TRIGGERLEFT}, 32767}},
       {}},
      {"buttons", {0},
       {{0, SDL_CONTROLLER_BUTTON_A}, {0, SDL_CONTROLLER_BUTTON_DPAD_RIGHT},
        {0, SDL_CONTROLLER_BUTTON_B}},
       {}, {Down(vk::Return), Down(vk::Right)}},
      {"the D-pad and the stick of two pads on one arrow", {3, 4},
       {{3, SDL_CONTROLLER_BUTTON_DPAD_LEFT}, {4, SDL_CONTROLLER_BUTTON_DPAD_LEFT}},
       {{{4, x}, -30000}}, {Down(vk::Left)}},
      {"a pad that is not open counts for nothing", {4}, {{3, SDL_CONTROLLER_BUTTON_START}}, {},
       {}},
  };
  for (const Case& c : cases) {
    FakePads pads;
    pads.pads = c.pads;
    pads.buttons.insert(c.buttons.begin(), c.buttons.end());
    pads.axes.insert(c.axes.begin(), c.axes.end());
    GamepadMap map;
    // Pad 0 has Start down in the map but not in any row's state, so a Pause among the presses
    // would mean that old holds were carried over.
    map.Translate(Button(0, SDL_CONTROLLER_BUTTON_START, true));  // held before, let go while away
    const std::vector<KeyChange> pressed = Sorted(map.PressHeld(pads));
    EXPECT_EQ(pressed, Sorted(c.pressed)) << c.what << ": got " << Describe(pressed);
  }
}

}  // namespace
