// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Guppex developers
// The shell's loop and window procedure, driven by synthetic messages and a fake clock.
#include "app/Entry.h"
#include "app/GLApplication.h"
#include "config/GameSettings.h"
#include "game/Guppex.h"
#include "platform/VirtualKeys.h"
#include "support/FakeHost.h"
#include "support/MessageBoxRecorder.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using platform::MessageType;
using testsupport::FakeHost;
using testsupport::MessageBoxRecorder;
using testsupport::TempDir;

namespace {

// Records what the shell calls; the test scripts the world from Update and Draw.
class ScriptedApp : public GLApplication {
 public:
  // Takes its handles from the platform host, so a FakeHost sees the window being made; a null
  // result plays the part of a window that could not be created.
  std::unique_ptr<GLWindow> CreateGLWindow(bool fullscreen) override {
    if (!windowSucceeds) return nullptr;
    auto created = std::make_unique<GLWindow>();
    created->fullscreen = fullscreen;
    created->hwnd = platform::host().CreateWindow(platform::WindowRequest{});
    created->hdc = platform::host().GetSurface(created->hwnd);
    return created;
  }
  bool Init() override {
    ++inits;
    return initSucceeds;
  }
  void Shutdown() override { ++shutdowns; }
  void Update(uint32_t elapsed) override {
    updates.push_back(elapsed);
    // The elapsed time is stored before the callback runs, so the number passed counts the update
    // in progress, starting at 1. Draw counts the same way.
    if (onUpdate) onUpdate(static_cast<int>(updates.size()));
  }
  void Draw() override {
    ++draws;
    drawnWithFocusLost.push_back(focusLost);
    if (onDraw) onDraw(draws);
  }
  void OnKeyDown(uint32_t key) override {
    keyDowns.push_back(key);
    if (onKeyDown) onKeyDown(key);
  }
  void OnKeyUp(uint32_t key) override { keyUps.push_back(key); }
  bool Paused() const override { return paused; }

  bool paused = false;
  bool windowSucceeds = true;
  bool initSucceeds = true;
  int inits = 0, shutdowns = 0, draws = 0;
  std::vector<uint32_t> updates, keyDowns, keyUps;
  std::vector<bool> drawnWithFocusLost;  // focusLost at each Draw
  std::function<void(int)> onUpdate;  // called with the number of updates so far
  std::function<void(int)> onDraw;    // called with the number of draws so far
  std::function<void(uint32_t)> onKeyDown;
};

// At file scope because the hooks that fill them are lambdas without captures. SetUp clears them,
// so counts from one test do not reach the next.
std::vector<float> g_frameRates;
int g_pauses = 0, g_resumes = 0;

class ShellTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // dir has already become the working directory, so the file lies where a relative open of
    // game.config looks. The settings are reset after it is written and again in TearDown, so no
    // test runs on another's.
    dir.Write("game.config", testsupport::MinimalGameConfig());
    resetGameSettings();
    g_frameRates.clear();
    g_pauses = g_resumes = 0;
    app.hooks.setFrameRate = [](float rate) { g_frameRates.push_back(rate); };
    app.hooks.pauseMusic = [] { ++g_pauses; };
    app.hooks.resumeMusic = [] { ++g_resumes; };
  }
  void TearDown() override { resetGameSettings(); }

  platform::Message Msg(MessageType type, uint32_t wParam = 0) {
    platform::Message message;
    message.type = type;
    message.wParam = wParam;
    return message;
  }

  // Members are destroyed in reverse order: the app goes first, while the host still exists, and
  // the directory with its game.config goes last.
  TempDir dir{true};
  FakeHost host;
  MessageBoxRecorder boxes;
  ScriptedApp app;
};

// Four key-down messages and one key-up give two OnKeyDown calls: the entry in keys is 1 while the
// key is held, which filters the repeats, and the release sets it back to 0.
TEST_F(ShellTest, HeldKeyGivesOneKeyDownAndAPressAfterReleaseGivesAnother) {
  app.WindowProc(Msg(MessageType::KeyDown, vk::Letter('A')));
  app.WindowProc(Msg(MessageType::KeyDown, vk::Letter('A')));  // auto-repeat
  app.WindowProc(Msg(MessageType::KeyDown, vk::Letter('A')));
  EXPECT_EQ(app.keys[vk::Letter('A')], 1);
  app.WindowProc(Msg(MessageType::KeyUp, vk::Letter('A')));
  EXPECT_EQ(app.keys[vk::Letter('A')], 0);
  app.WindowProc(Msg(MessageType::KeyDown, vk::Letter('A')));
  EXPECT_EQ(app.keyDowns, (std::vector<uint32_t>{vk::Letter('A'), vk::Letter('A')}));
  EXPECT_EQ(app.keyUps, (std::vector<uint32_t>{vk::Letter('A')}));
}

// Code 300 has no held mark to filter repeats, so both messages reach OnKeyDown, where a held
// letter would give one call.
TEST_F(ShellTest, KeyCodesAbove255ReachTheGameWithoutTouchingTheKeyArray) {
  app.WindowProc(Msg(MessageType::KeyDown, 300));
  app.WindowProc(Msg(MessageType::KeyDown, 300));
  EXPECT_EQ(app.keyDowns.size(), 2u);
}

// Update 1 runs at 1000 and gets 0, update 2 at 1010 gets 10 and gives up the focus at 1020. The
// wait then adds 60000 and reactivates the window, and update 3 gets 0 instead of 60000 because
// activation restarts the measurement.
TEST_F(ShellTest, ActivationClearsKeysAndTheNextUpdateGetsOnlyTheTimeSinceActivation) {
  host.now = 1000;
  host.Push(MessageType::Activate, 1);
  host.Push(MessageType::KeyDown, vk::Left);
  host.onWait = [this] {
    // Only the first wait brings the focus back; a later one adds neither time nor messages.
    if (host.waits > 1) return;
    host.now += 60000;  // a minute in another window
    host.Push(MessageType::Activate, 1);
  };
  int afterReturn = 0;
  app.onUpdate = [this, &afterReturn](int n) {
    host.now += 10;
    if (n == 2) host.Push(MessageType::Activate, 0);  // lose focus while holding Left
    if (n == 3) {
      afterReturn = app.keys[vk::Left];
      host.Push(MessageType::Close);
    }
  };
  EXPECT_EQ(app.Run(), 0);
  ASSERT_EQ(app.updates.size(), 3u);
  EXPECT_EQ(app.updates[0], 0u);
  EXPECT_EQ(app.updates[1], 10u);
  EXPECT_EQ(app.updates[2], 0u) << "the time spent inactive must not reach Update";
  EXPECT_EQ(afterReturn, 0) << "held keys are cleared on activation";
  EXPECT_GE(g_pauses, 1);
  // Three updates but two activations: the resume hook is called again during play, not just when
  // the focus returns, so it has to cope with repeated calls.
  EXPECT_EQ(g_resumes, 3);
}

// A box stays open for three minutes, shown from a key's message, from an update and from a
// drawing: the update after it gets the time since the box closed, and the frame rate counts
// neither the box's time nor its frame.
TEST_F(ShellTest, TheTimeAModalBoxStandsOpenIsNotGameTime) {
  // Showing a box here only moves the clock on by 180000 ms. The sink captures this fixture, so
  // the previous one must be put back before the test ends.
  const auto previous = platform::SetMessageBoxSink(
      [this](const std::string&, const std::string&, platform::BoxIcon) { host.now += 180000; });
  host.Push(MessageType::Activate, 1);
  int drawsWithBox = 0;
  app.onUpdate = [this, &drawsWithBox](int n) {
    host.now += 10;
    if (n == 2) host.Push(MessageType::KeyDown, vk::Return);
    if (n == 3) platform::ShowMessageBox("Guppex", "in an update", platform::BoxIcon::Error);
    // The draw belonging to this update has not run yet, so its number is one more than the draws
    // so far.
    if (n == 4) drawsWithBox = app.draws + 1;
    if (n == 6) host.Push(MessageType::Close);
  };
  app.onKeyDown = [](uint32_t) {
    platform::ShowMessageBox("Guppex", "from a key", platform::BoxIcon::Error);
  };
  app.onDraw = [&drawsWithBox](int n) {
    if (n == drawsWithBox)
      platform::ShowMessageBox("Guppex", "while drawing", platform::BoxIcon::Error);
  };
  EXPECT_EQ(app.Run(), 0);
  platform::SetMessageBoxSink(previous);
  // Updates 3, 4 and 5 follow the boxes from the key, from update 3 and from the draw after update
  // 4, so each gets 0. Updates 2 and 6 get the ordinary 10 ms.
  EXPECT_EQ(app.updates, (std::vector<uint32_t>{0, 10, 0, 0, 0, 10}));
  EXPECT_TRUE(g_frameRates.empty()) << "no period of a second of play has passed";
}

// The rate is frames divided by the time that really passed, not by a nominal second: 60 frames in
// 1000 ms give 60, and 45 frames in 1500 ms give 45 * 1000 / 1500 = 30.
TEST_F(ShellTest, FrameRateOverOnePeriod) {
  struct Case {
    int frames;
    uint32_t lastFrameAt;  // when the last of the frames was drawn
    uint32_t periodEnd;    // when the loop next looks at the clock
    float expected;
  };
  for (const Case& c : {Case{60, 984, 1000, 60.0f}, Case{45, 900, 1500, 30.0f}}) {
    SCOPED_TRACE(c.frames);
    FakeHost local;
    ScriptedApp runner;
    runner.hooks.setFrameRate = [](float rate) { g_frameRates.push_back(rate); };
    g_frameRates.clear();
    local.Push(MessageType::Activate, 1);
    runner.onUpdate = [&](int n) {
      // Spreads the frames evenly: with 60 frames, update 59 sets the clock to 984 * 59 / 59 =
      // 984, and update 60 then moves it to 1000, where the period closes. One more update ends
      // the run before a second rate can be reported.
      if (n < c.frames) local.now = c.lastFrameAt * static_cast<uint32_t>(n) / (c.frames - 1);
      if (n == c.frames) local.now = c.periodEnd;
      if (n == c.frames + 1) local.Push(MessageType::Close);
    };
    EXPECT_EQ(runner.Run(), 0);
    ASSERT_EQ(g_frameRates.size(), 1u);
    EXPECT_FLOAT_EQ(g_frameRates[0], c.expected);
  }
}

// The difference is taken in unsigned 32-bit arithmetic, so it survives the wrap: 0x100 -
// 0xFFFFFF00 = 0x200, that is 512 ms.
TEST_F(ShellTest, ElapsedTimeIsRightAcrossAWrapOfTheTickCounter) {
  host.now = 0xFFFFFF00u;
  host.Push(MessageType::Activate, 1);
  app.onUpdate = [this](int n) {
    if (n == 1) host.now = 0x100;
    if (n == 2) host.Push(MessageType::Close);
  };
  EXPECT_EQ(app.Run(), 0);
  ASSERT_EQ(app.updates.size(), 2u);
  EXPECT_EQ(app.updates[1], 0x200u);
}

// No activation is ever sent, so the app stays in its initial inactive state. The three waits, two
// ended by an unrelated message and the last by Close, give one pause call each.
TEST_F(ShellTest, InactiveWindowNeitherUpdatesNorDrawsAndPausesTheMusic) {
  host.onWait = [this] {
    host.now += 1000;
    host.Push(host.waits == 3 ? MessageType::Close : MessageType::Other);
  };
  EXPECT_EQ(app.Run(), 0);
  EXPECT_TRUE(app.updates.empty());
  EXPECT_EQ(app.draws, 0);
  EXPECT_EQ(g_pauses, 3);
  EXPECT_EQ(g_resumes, 0);
}

TEST_F(ShellTest, TheMusicPausesAsTheWindowBecomesInactiveBeforeTheLoopWaits) {
  host.Push(MessageType::Activate, 1);
  app.onUpdate = [this](int) { host.Push(MessageType::Activate, 0); };
  // Starts at -1 so that a loop that never waits cannot pass for one that waited without pausing.
  int pausesAtFirstWait = -1;
  host.onWait = [this, &pausesAtFirstWait] {
    if (host.waits == 1) pausesAtFirstWait = g_pauses;
    // The first wait reactivates the window; update 2 then gives up the focus again, and the
    // second wait closes it. That makes two frames of play and so two resumes.
    host.Push(host.waits == 1 ? MessageType::Activate : MessageType::Close, 1);
  };
  EXPECT_EQ(app.Run(), 0);
  EXPECT_EQ(pausesAtFirstWait, 1) << "the wait blocks until the next message";
  EXPECT_EQ(g_resumes, 2) << "resumed on reactivation";
}

// Updates 1 and 2 draw two frames, and the second sets the pause. Three waits of 5000 ms follow,
// the last of which lifts it, and update 3 gets 0 rather than 15000.
TEST_F(ShellTest, PausedPlayDrawsTheStillSceneOncePerMessageWithoutUpdatesOrMusic) {
  host.Push(MessageType::Activate, 1);
  app.onUpdate = [this](int n) {
    host.now += 10;
    if (n == 2) app.paused = true;
    if (n == 3) host.Push(MessageType::Close);
  };
  host.onWait = [this] {
    host.now += 5000;  // five seconds paused on each wait
    if (host.waits == 3) app.paused = false;
    host.Push(MessageType::Other);
  };
  EXPECT_EQ(app.Run(), 0);
  ASSERT_EQ(app.updates.size(), 3u);
  EXPECT_EQ(app.updates[2], 0u) << "the time spent paused must not reach Update";
  EXPECT_EQ(app.draws, 2 + 3 + 1) << "one still frame for each of the three waits";
  EXPECT_EQ(host.swaps, app.draws);
  EXPECT_EQ(g_pauses, 3);
  EXPECT_EQ(g_resumes, 3) << "the music resumes only with play";
}

// The first Paint draws with focusLost false, since a window that never had the focus has not lost
// it. After the deactivation one still frame is drawn at once, and from then on a Paint adds
// another while an Other message adds none.
TEST_F(ShellTest, AWindowThatLostItsFocusShowsItsStillFrameAndDrawsItAgainWhenUncovered) {
  host.Push(MessageType::Paint);  // uncovered before it ever had the focus
  host.Push(MessageType::Activate, 1);
  app.onUpdate = [this](int n) {
    host.now += 10;
    if (n == 1) host.Push(MessageType::Activate, 0);
  };
  host.onWait = [this] {
    host.now += 1000;
    // The mouse crossing it draws nothing; another window moving off it does.
    if (host.waits == 1) host.Push(MessageType::Other);
    if (host.waits == 2) host.Push(MessageType::Paint);
    if (host.waits == 3) host.Push(MessageType::Close);
  };
  EXPECT_EQ(app.Run(), 0);
  EXPECT_EQ(app.updates.size(), 1u) << "a still frame is drawn without an update";
  EXPECT_EQ(app.drawnWithFocusLost, (std::vector<bool>{false, false, true, true}))
      << "uncovered, the one frame of play, the focus lost, uncovered again";
  EXPECT_EQ(host.swaps, app.draws);
  EXPECT_FALSE(app.active);
}

TEST_F(ShellTest, CloseButtonAndQuitEndTheLoopAfterShutdown) {
  host.Push(MessageType::Activate, 1);
  app.onUpdate = [this](int) { app.Quit(); };
  EXPECT_EQ(app.Run(), 0);
  EXPECT_EQ(app.updates.size(), 1u) << "the frame in progress finishes, then the loop ends";
  EXPECT_EQ(app.shutdowns, 1);
  // With Unregister as the last call, the window is already gone when its class is given up.
  EXPECT_EQ(host.calls.back(), "Unregister");
  EXPECT_TRUE(boxes.boxes().empty());
}

// The steps run in the order class, window, Init, and the first failure makes Run return 1.
// Shutdown runs only once Init has been tried, even if Init failed, and the class is unregistered
// only if it had been registered.
TEST_F(ShellTest, StartUpFailures) {
  struct Case {
    const char* name;
    bool registerSucceeds, windowSucceeds, initSucceeds;
    const char* box;  // null: no box
    int shutdowns;
  };
  const Case cases[] = {
      {"class", false, true, true, "Error while registering the window class!\nTerminating...", 0},
      {"window", true, false, true, "Error while creating the window!\nTerminating...", 0},
      {"init", true, true, false, nullptr, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new host, recorder and app for each case, so that box counts and recorded calls do not add
    // up across cases.
    FakeHost local;
    MessageBoxRecorder recorder;
    ScriptedApp runner;
    local.registerSucceeds = c.registerSucceeds;
    runner.windowSucceeds = c.windowSucceeds;
    runner.initSucceeds = c.initSucceeds;
    EXPECT_EQ(runner.Run(), 1);
    EXPECT_EQ(runner.shutdowns, c.shutdowns);
    EXPECT_TRUE(runner.updates.empty());
    EXPECT_FALSE(runner.window);
    if (c.box) {
      ASSERT_EQ(recorder.boxes().size(), 1u);
      EXPECT_EQ(recorder.boxes()[0].text, c.box);
      EXPECT_EQ(recorder.boxes()[0].caption, "Guppex");
      EXPECT_EQ(recorder.boxes()[0].icon, platform::BoxIcon::Error);
    } else {
      EXPECT_TRUE(recorder.boxes().empty());
    }
    if (c.registerSucceeds) {
      EXPECT_EQ(local.calls.back(), "Unregister");
    }
  }
}

// The exception leaves Run with its type intact, but only after clean-up: Shutdown runs once while
// window is still set, and window is null by the time the caller sees the error.
TEST_F(ShellTest, AnErrorInInitOrInTheLoopShutsDownBeforeTheWindowGoes) {
  struct Case {
    const char* name;
    bool throwInInit;
  };
  for (const Case c : {Case{"init", true}, Case{"update", false}}) {
    SCOPED_TRACE(c.name);
    struct FailingApp : ScriptedApp {
      bool throwInInit = false;
      bool windowAtShutdown = false;
      bool Init() override {
        if (throwInInit) throw std::runtime_error("Level is null.");
        return true;
      }
      void Shutdown() override {
        ScriptedApp::Shutdown();
        // Sampled inside Shutdown because Run has dropped the window by the time it is left, when
        // the test could no longer tell the order.
        windowAtShutdown = window != nullptr;
      }
    } failing;
    failing.throwInInit = c.throwInInit;
    host.Push(MessageType::Activate, 1);
    failing.onUpdate = [](int) { throw std::runtime_error("No eatable fishes"); };
    EXPECT_THROW(failing.Run(), std::runtime_error);
    EXPECT_EQ(failing.shutdowns, 1) << "the caches are emptied before the error box";
    EXPECT_TRUE(failing.windowAtShutdown) << "while the context still exists";
    EXPECT_FALSE(failing.window);
  }
}

// Not a ShellTest, whose SetUp would write a valid game.config. Both faults are found before a
// window is created, and Run reports them itself by a box and a return value of 1 instead of
// throwing.
TEST(ShellWithoutSettings, AMissingOrMistakenGameConfigShowsOneBoxAndReturnsOne) {
  std::string mistaken = testsupport::MinimalGameConfig();
  mistaken.replace(mistaken.find("<scaleFactor>1<"), 15, "<scaleFactor>0<");
  struct Case {
    std::string config;  // empty: no game.config
    const char* text;
  };
  const Case cases[] = {
      {"", "game.config could not be opened: file not found"},
      {mistaken, "game.config, level 1: scaleFactor is 0, but it must be from 0.001 to 1000."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    TempDir dir(true);
    if (!c.config.empty()) dir.Write("game.config", c.config);
    // Forces the settings to be read from this case's directory instead of being kept from the
    // case before.
    resetGameSettings();
    FakeHost host;
    MessageBoxRecorder boxes;
    Guppex game;
    EXPECT_EQ(game.Run(), 1);
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].caption, "Guppex");
    EXPECT_EQ(boxes.boxes()[0].text, c.text);
    EXPECT_EQ(std::count(host.calls.begin(), host.calls.end(), "CreateWindow"), 0);
  }
  resetGameSettings();
}

}  // namespace

namespace {

TEST(ProgramEntry, AnUncaughtErrorEndsInOneBoxWithItsTextAndCode) {
  TempDir dir(true);
  std::string config = testsupport::MinimalGameConfig();
  // Cuts out the 11 characters of the width attribute, leaving a resolution element without it.
  // This error leaves Run as an exception, so the test goes through RunApplication, which turns it
  // into the box and the return value 1.
  config.replace(config.find("width=\"800\""), 11, "");
  dir.Write("game.config", config);
  resetGameSettings();
  FakeHost host;
  MessageBoxRecorder boxes;
  EXPECT_EQ(RunApplication([] { return std::make_unique<Guppex>(); }), 1);
  ASSERT_EQ(boxes.boxes().size(), 1u);
  EXPECT_EQ(boxes.boxes()[0].caption, "Guppex");
  EXPECT_NE(boxes.boxes()[0].text.find("@width"), std::string::npos) << boxes.boxes()[0].text;
  EXPECT_NE(boxes.boxes()[0].text.find("0x80004003"), std::string::npos) << boxes.boxes()[0].text;
  EXPECT_EQ(host.calls.back(), "Unregister");
  resetGameSettings();
}

// The first run throws from Init and its message becomes the box text unchanged; the second gets a
// null application, which has a text of its own. Only the first run had a window, hence one
// DestroyWindow for both.
TEST(ProgramEntry, PlainTextErrorsAndMissingApplicationsEndInOneBox) {
  struct ThrowingApp : ScriptedApp {
    bool Init() override { throw std::runtime_error("Level is null."); }
  };
  TempDir dir(true);
  dir.Write("game.config", testsupport::MinimalGameConfig());
  resetGameSettings();
  FakeHost host;
  MessageBoxRecorder boxes;
  EXPECT_EQ(RunApplication([] { return std::make_unique<ThrowingApp>(); }), 1);
  EXPECT_EQ(RunApplication([] { return std::unique_ptr<GLApplication>(); }), 1);
  ASSERT_EQ(boxes.boxes().size(), 2u);
  EXPECT_EQ(boxes.boxes()[0].text, "Level is null.");
  EXPECT_EQ(boxes.boxes()[1].text, "Error while creating the application instance!\nTerminating...");
  EXPECT_EQ(std::count(host.calls.begin(), host.calls.end(), "DestroyWindow"), 1)
      << "the window goes before the box shows";
  resetGameSettings();
}

}  // namespace
