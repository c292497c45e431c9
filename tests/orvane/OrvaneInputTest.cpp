#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orvane/Orvane.h"
#include "orvane/Scene.h"
#include "support/FakeWindow.h"
#include "support/PinnedClock.h"

using orvane::Event;
using orvane::EventPayload;
using orvane::Orvane;
using orvane::Value;
using orvane::test::FakeWindow;

namespace {

constexpr std::int32_t kA = 'a';
constexpr std::int32_t kB = 'b';
constexpr std::int32_t kShift = 0x400000E1;  // SDL's left Shift

struct Sent {
  Event event;
  EventPayload payload;
};

// An application object on a fake 900 by 360 window showing a 900 by 360
// scene at scale 1. Frames are scripted: `frame()` ends a game frame the way
// the engine does (the tick advances, the wheel delta resets).
class OrvaneInputTest : public testing::Test {
 protected:
  void SetUp() override {
    app.setWindow(&window);
    app.scene->setDimensions(900, 360, true);
    app.calculatedFPS = 60;
    for (int e = 0; e < orvane::kEventCount; ++e) {
      auto event = static_cast<Event>(e);
      app.addEventListener(event, {this, e}, [this, event](const EventPayload& p) { sent.push_back({event, p}); });
    }
  }
  void frame() {
    app.tick += 1;
    app.mouseWheelDelta = 0;
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) frame();
  }
  std::vector<Sent> sentOf(Event event) const {
    std::vector<Sent> result;
    for (const auto& s : sent) {
      if (s.event == event) result.push_back(s);
    }
    return result;
  }

  FakeWindow window{900, 360};
  Orvane app;
  std::vector<Sent> sent;
};

TEST_F(OrvaneInputTest, AKeyCountsTheFramesItIsHeldFromTheFrameAfterThePress) {
  frames(7);  // the frame that brought tick to 7 has ended
  app.onKeyDown(kA, 0);
  EXPECT_EQ(app.keyDown(kA), 1);  // the next frame's loop runs with tick 7
  frame();
  EXPECT_EQ(app.keyDown(kA), 2);
  app.onKeyUp(kA, 0);
  frame();
  EXPECT_EQ(app.keyDown(kA), 0);
  EXPECT_EQ(app.keyDown(kB), 0);
}

TEST_F(OrvaneInputTest, SystemRepeatsSendOnlyTheRepeatEventAndKeepTheCount) {
  app.onKeyDown(kA, 1);
  frame();
  app.onKeyDown(kA, 1);
  frame();
  app.onKeyDown(kA, 1);
  ASSERT_EQ(sentOf(Event::KEY_DOWN).size(), 1u);
  EXPECT_EQ(sentOf(Event::KEY_DOWN)[0].payload[1].toInt(), 1);
  EXPECT_EQ(sentOf(Event::KEY_DOWN_REPEAT).size(), 3u);
  EXPECT_EQ(app.keyDown(kA), 3);
  EXPECT_EQ(app.isDownRepeat.at(kA), 2u);
}

// A double press is two starts of a key at most 0.3 s apart on the clock,
// whatever the frames did meanwhile. Scripted game frames on a pinned clock:
// the frame rate smoothed from their lengths lags behind a change of pace and
// overrates frames whose lengths swing, so frames counted against it misjudge
// the time both ways.
TEST_F(OrvaneInputTest, ADoublePressIsTwoStartsWithinTheMaximumDurationOnTheClockAtAnyFrameRate) {
  using Lengths = std::vector<std::int32_t>;  // of frames, ms
  auto repeated = [](int n, const Lengths& pattern) {
    Lengths lengths;
    for (int i = 0; i < n; ++i) lengths.insert(lengths.end(), pattern.begin(), pattern.end());
    return lengths;
  };
  struct Case {
    const char* what;
    Lengths before;   // the frames before the first press
    Lengths between;  // the frames between the two presses
    bool isDouble;
  };
  const Case cases[] = {
      {"steady 50 fps, 300 ms", repeated(50, {20}), repeated(15, {20}), true},
      {"steady 50 fps, 320 ms", repeated(50, {20}), repeated(16, {20}), false},
      {"10 fps, then 25 fps: 240 ms", repeated(40, {100}), repeated(6, {40}), true},
      {"frames of 2 and 98 ms: 500 ms", repeated(40, {2, 98}), repeated(5, {2, 98}), false},
      {"5 fps: 200 ms, one frame", repeated(40, {200}), {200}, true},
      {"3 fps: 333 ms, one frame", repeated(40, {333}), {333}, false},
      {"both in one frame", repeated(40, {16}), {}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    orvane::test::PinnedClock clock;
    Orvane fresh;
    fresh.calculatedFPS = 30;
    auto run = [&](const Lengths& lengths) {
      for (std::int32_t ms : lengths) {
        clock.now += ms;
        fresh.doFrame();
      }
    };
    run(c.before);
    fresh.onKeyDown(kA, 0);
    fresh.onKeyUp(kA, 0);
    run(c.between);
    fresh.onKeyDown(kA, 0);
    EXPECT_EQ(fresh.keyDownDouble(kA), c.isDouble ? 1 : 0);
    run({16});
    EXPECT_EQ(fresh.keyDownDouble(kA), c.isDouble ? 2 : 0);
    fresh.onKeyUp(kA, 0);
    EXPECT_EQ(fresh.keyDownDouble(kA), 0);
  }
}

// The platform hands a press over when a frame gets to it, which may be a
// frame or more after it came: the press counts from when it came.
TEST_F(OrvaneInputTest, ADoublePressIsTimedByWhenThePressesCameNotWhenTheyWereHandedOver) {
  orvane::test::PinnedClock clock;
  clock.now = 1000;
  app.onKeyDown(kA, 0);
  app.onKeyUp(kA, 0);
  // A 500 ms frame took the release and a second press that came 250 ms
  // after the first.
  clock.now = 1500;
  frame();
  app.setInputTime(1250);
  app.onKeyDown(kA, 0);
  app.setInputTime(std::nullopt);
  EXPECT_EQ(app.keyDownDouble(kA), 1);
  app.onKeyUp(kA, 0);

  // A press that came 400 ms after that one, handed over 100 ms later still.
  clock.now = 1750;
  app.setInputTime(1650);
  app.onKeyDown(kA, 0);
  app.setInputTime(std::nullopt);
  EXPECT_EQ(app.keyDownDouble(kA), 0);
}

TEST_F(OrvaneInputTest, ASecondReleaseWithoutAPressSendsNothing) {
  app.onKeyDown(kA, 0);
  app.onKeyUp(kA, 2);
  app.onKeyUp(kA, 2);
  ASSERT_EQ(sentOf(Event::KEY_UP).size(), 1u);
  EXPECT_EQ(sentOf(Event::KEY_UP)[0].payload[0].toInt(), kA);
  EXPECT_EQ(sentOf(Event::KEY_UP)[0].payload[1].toInt(), 2);
}

TEST_F(OrvaneInputTest, LosingTheFocusReleasesHeldKeysSilently) {
  app.onKeyDown(kA, 0);
  app.onKeyDown(kShift, 0);
  frames(3);
  app.onWindowFocusOut();
  EXPECT_FALSE(app.focus);
  EXPECT_EQ(sentOf(Event::FOCUS_OUT).size(), 1u);
  EXPECT_EQ(app.keyDown(kA), 0);
  EXPECT_EQ(app.keyDown(kShift), 0);
  EXPECT_EQ(app.isUp.at(kA), 3u);
  EXPECT_TRUE(app.isDownRepeat.contains(kA));  // kept until the real release
  EXPECT_TRUE(sentOf(Event::KEY_UP).empty());

  app.onWindowFocusIn();
  EXPECT_TRUE(app.focus);
  app.onKeyUp(kA, 0);  // the real release, reported late
  EXPECT_TRUE(sentOf(Event::KEY_UP).empty());
  EXPECT_FALSE(app.isDownRepeat.contains(kA));
  // A new press works as ever.
  app.onKeyDown(kA, 0);
  EXPECT_EQ(app.keyDown(kA), 1);
  EXPECT_EQ(sentOf(Event::KEY_DOWN).size(), 3u);
}

TEST_F(OrvaneInputTest, ActivatingTheWindowClearsTheFocusFlag) {
  app.onWindowActivate();
  EXPECT_FALSE(app.focus);
  ASSERT_EQ(sentOf(Event::ACTIVATE).size(), 1u);
  EXPECT_TRUE(sentOf(Event::ACTIVATE)[0].payload.empty());
}

TEST_F(OrvaneInputTest, RemappedKeysAreRecordedSentAndAskedForAsTheirTarget) {
  app.keyRemap[kA] = kB;
  app.onKeyDown(kA, 0);
  ASSERT_EQ(sentOf(Event::KEY_DOWN).size(), 1u);
  EXPECT_EQ(sentOf(Event::KEY_DOWN)[0].payload[0].toInt(), kB);
  EXPECT_EQ(sentOf(Event::KEY_DOWN_REPEAT)[0].payload[0].toInt(), kB);
  EXPECT_TRUE(app.isDown.contains(kB));
  EXPECT_FALSE(app.isDown.contains(kA));
  EXPECT_EQ(app.keyDown(kA), 1);
  EXPECT_EQ(app.keyDown(kB), 1);
  app.onKeyUp(kA, 0);
  EXPECT_EQ(sentOf(Event::KEY_UP)[0].payload[0].toInt(), kB);
  EXPECT_EQ(app.keyDown(kB), 0);
}

TEST_F(OrvaneInputTest, MouseButtonsCountHeldAndReleasedFrames) {
  EXPECT_EQ(app.mouseUp(), 0);  // no release yet
  frames(4);
  app.onMouseDown(10, 20, 0);
  EXPECT_EQ(app.mouseDown(), 1);
  EXPECT_EQ(app.mouseUp(), 0);  // held
  frame();
  EXPECT_EQ(app.mouseDown(), 2);
  app.onMouseUp(10, 20, 0);
  EXPECT_EQ(app.mouseDown(), 0);
  EXPECT_EQ(app.mouseUp(), 1);
  frames(2);
  EXPECT_EQ(app.mouseUp(), 3);

  app.onMouseDown(10, 20, 2);
  frame();
  EXPECT_EQ(app.rightMouseDown(), 2);
  EXPECT_EQ(app.mouseDown(), 0);
  app.onMouseUp(10, 20, 2);
  EXPECT_EQ(app.rightMouseDown(), 0);
  EXPECT_EQ(app.mouseButtonsUp[2], static_cast<std::int32_t>(app.tick));
}

TEST_F(OrvaneInputTest, OtherButtonsAreSentButNotRecorded) {
  app.onMouseDown(5, 6, 4);
  app.onMouseUp(5, 6, -1);
  EXPECT_EQ(app.mouseButtonsDown, (std::array<std::int32_t, 3>{-1, -1, -1}));
  EXPECT_EQ(app.mouseButtonsUp, (std::array<std::int32_t, 3>{-1, -1, -1}));
  ASSERT_EQ(sentOf(Event::MOUSE_DOWN).size(), 1u);
  EXPECT_EQ(sentOf(Event::MOUSE_DOWN)[0].payload[2].toInt(), 4);
  EXPECT_EQ(sentOf(Event::MOUSE_UP)[0].payload[2].toInt(), -1);
}

TEST_F(OrvaneInputTest, AReleaseCancelsTheWindowNotificationBeforeItsEventIsSent) {
  int cancelsSeenByListener = -1;
  app.addEventListener(Event::MOUSE_UP, {&cancelsSeenByListener, 0},
                       [&](const EventPayload&) { cancelsSeenByListener = window.mouseUpCancels; });
  app.onMouseUp(1, 1, 0);
  EXPECT_EQ(window.mouseUpCancels, 1);
  EXPECT_EQ(cancelsSeenByListener, 1);
  app.onMouseDown(1, 1, 0);
  app.onMouseMove(2, 2);
  EXPECT_EQ(window.mouseUpCancels, 1);
}

TEST_F(OrvaneInputTest, MousePositionsMapIntoTheLetterBoxedSceneRoundedDown) {
  window.resize(1800, 900);
  app.internalScale = 2;  // fitted: min(1800 / 900, 900 / 360)
  app.onMouseDown(900, 450, 0);
  EXPECT_EQ(app.mouse, orvane::Point(450, 180));
  EventPayload payload = sentOf(Event::MOUSE_DOWN)[0].payload;
  EXPECT_EQ(payload[0].toNumber(), 450);
  EXPECT_EQ(payload[1].toNumber(), 180);

  app.onMouseMove(901, 451);  // half a scene pixel on: still the same pixel
  EXPECT_EQ(app.mouse, orvane::Point(450, 180));
  app.onMouseMove(0, 0);  // in the top bar: outside the scene, not clamped
  EXPECT_EQ(app.mouse, orvane::Point(0, -45));
  app.onMouseMove(1799, 899);
  EXPECT_EQ(app.mouse, orvane::Point(899, 404));
  app.onMouseMove(-1, 89);
  EXPECT_EQ(app.mouse, orvane::Point(-1, -1));
}

TEST_F(OrvaneInputTest, WheelStepsAddUpWithinAFrameAndIgnoreSizeAndSideways) {
  app.onMouseWheel(0, 3, 0);
  app.onMouseWheel(0, 0.5, 0);
  app.onMouseWheel(0, -10, 0);
  app.onMouseWheel(4, 0, 0);  // sideways only: nothing
  EXPECT_EQ(app.mouseWheelDelta, 1);
  auto wheel = sentOf(Event::MOUSE_WHEEL);
  ASSERT_EQ(wheel.size(), 3u);
  EXPECT_EQ(wheel[0].payload[0].toNumber(), 1);
  EXPECT_EQ(wheel[1].payload[0].toNumber(), 2);
  EXPECT_EQ(wheel[2].payload[0].toNumber(), 1);
  frame();
  EXPECT_EQ(app.mouseWheelDelta, 0);
}

TEST_F(OrvaneInputTest, TextIsPassedOn) {
  app.onTextInput("é!");
  ASSERT_EQ(sentOf(Event::TEXT_INPUT).size(), 1u);
  EXPECT_EQ(sentOf(Event::TEXT_INPUT)[0].payload[0].asString(), "é!");
}

TEST_F(OrvaneInputTest, TouchesAreKeptInScenePixelsUnroundedWithoutMovingTheMouse) {
  window.resize(1800, 900);
  app.internalScale = 2;
  frames(5);
  orvane::platform::Touch touch{7, 0.5, 0.5, 0.01, -0.02};
  app.onTouchStart(touch);
  Value record = app.touches.at(7);
  EXPECT_DOUBLE_EQ(record.get("x").toNumber(), 450);
  EXPECT_DOUBLE_EQ(record.get("y").toNumber(), 180);
  EXPECT_DOUBLE_EQ(record.get("dx").toNumber(), 9);
  EXPECT_DOUBLE_EQ(record.get("dy").toNumber(), -9);
  EXPECT_EQ(record.get("id").toInt(), 7);
  EXPECT_EQ(record.get("tick").toInt(), 5);
  auto start = sentOf(Event::TOUCH_START);
  ASSERT_EQ(start.size(), 1u);
  EXPECT_EQ(start[0].payload[0].toInt(), 7);

  frame();
  touch.x = 0.5 + 1.0 / 1800;  // one window pixel: half a scene pixel, kept as such
  app.onTouchMove(touch);
  EXPECT_DOUBLE_EQ(record.get("x").toNumber(), 450.5);  // the same record, changed in place
  EXPECT_EQ(record.get("tick").toInt(), 5);
  EXPECT_DOUBLE_EQ(sentOf(Event::TOUCH_MOVE)[0].payload[1].toNumber(), 450.5);

  EXPECT_EQ(app.mouse, orvane::Point(0, 0));
  EXPECT_EQ(app.mouseDown(), 0);

  bool recordSeenAtEnd = false;
  app.addEventListener(Event::TOUCH_END, {&recordSeenAtEnd, 0},
                       [&](const EventPayload&) { recordSeenAtEnd = app.touches.contains(7); });
  app.onTouchCancel(touch);
  EXPECT_TRUE(recordSeenAtEnd);
  EXPECT_FALSE(app.touches.contains(7));
}

TEST_F(OrvaneInputTest, UnknownTouchesMoveNothingButStillEnd) {
  orvane::platform::Touch stray{3, 0.1, 0.1, 0, 0};
  app.onTouchMove(stray);
  EXPECT_TRUE(sentOf(Event::TOUCH_MOVE).empty());
  EXPECT_TRUE(app.touches.empty());
  app.onTouchEnd(stray);
  ASSERT_EQ(sentOf(Event::TOUCH_END).size(), 1u);
  EXPECT_DOUBLE_EQ(sentOf(Event::TOUCH_END)[0].payload[1].toNumber(), 90);
}

TEST_F(OrvaneInputTest, PressesWhileTheTickStandsStillAllCountFromThatTick) {
  // Start-up states and a paused engine do not advance the tick.
  app.tick = 0;
  app.onKeyDown(kA, 0);
  app.onMouseDown(0, 0, 0);
  EXPECT_EQ(app.keyDown(kA), 1);
  EXPECT_EQ(app.mouseDown(), 1);
  app.onKeyDown(kB, 0);
  EXPECT_EQ(app.keyDown(kB), 1);
}

}  // namespace
