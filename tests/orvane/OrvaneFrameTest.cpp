// The start-up states and the game frame of the application object, run
// against a fake window and a pinned clock. GL is reported present but its
// table is not loaded, so every GL call is a no-op: what is checked here is
// the order of the work, what each state does and does not count, and the
// composition's arithmetic. Real pixels are in OrvaneFrameGLTest.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "orvane/AssetManager.h"
#include "orvane/Image.h"
#include "orvane/Log.h"
#include "orvane/Orvane.h"
#include "orvane/Renderer.h"
#include "orvane/Scene.h"
#include "orvane/platform/Clock.h"
#include "orvane/platform/MainThreadQueue.h"
#include "orvane/screens/BaseScreen.h"
#include "support/DrainUntil.h"
#include "support/FakeWindow.h"

namespace orvane {
namespace {

using platform::Cursor;

constexpr const char* kNoGL = "Your device does not have OpenGL enabled. This game requires OpenGL to run.";

// A game root that writes what the engine asks of it into a journal.
class JournalGame : public Orvane {
 public:
  void loadAssets() override {
    journal.push_back("loadAssets");
    if (onLoadAssets) onLoadAssets();
  }
  void initialize() override {
    journal.push_back("initialize");
    scene->setup2D(900, 360, Color(0xFF011F2Du));
    viewportScale = 0;
  }
  void loop() override {
    journal.push_back("loop " + std::to_string(tick));
    if (onLoop) onLoop();
  }

  std::vector<std::string> journal;
  std::function<void()> onLoadAssets;
  std::function<void()> onLoop;
};

// A start-up screen that finishes after `frames` runs, with a scene of its
// own size (so its composition can be told from the engine scene's).
class JournalScreen : public screens::BaseScreen {
 public:
  JournalScreen(std::vector<std::string>& journal, int frames) : journal_(journal), frames_(frames) {}
  void loadAssets() override {
    journal_.push_back("screen loadAssets");
    AssetManager::loadImage("tests/fixtures/images/tiny.png", "screen image");
  }
  bool initialize() override {
    journal_.push_back("screen initialize");
    scene = std::make_shared<Scene>(300, 100);
    return true;
  }
  bool run() override {
    journal_.push_back("screen run");
    return --frames_ <= 0;
  }

 private:
  std::vector<std::string>& journal_;
  int frames_;
};

class OrvaneFrameTest : public testing::Test {
 protected:
  void SetUp() override {
    AssetManager::images.clear();
    AssetManager::numImages = AssetManager::numImagesLoaded = AssetManager::numImagesFailed = 0;
    window.setFrameRate(30);
    app.setWindow(&window);
    previousClock = platform::Clock::setSource([this] { return clock; });
    context.gl = true;
  }
  void TearDown() override {
    platform::Clock::setSource(previousClock);
    Orvane::gl = false;
    AssetManager::images.clear();
  }
  void frame() { app.render(context); }
  // Renders until the state is "run" (at most `limit` frames), letting the
  // images asked for arrive between frames as the event loop does.
  void startUp(int limit = 20) {
    app.onPreloadComplete();
    for (int i = 0; i < limit && app.orvaneFrame != "run"; ++i) {
      frame();
      ASSERT_TRUE(testsupport::drainUntil([] { return AssetManager::numImagesLoaded >= AssetManager::numImages; }));
    }
    ASSERT_EQ(app.orvaneFrame, "run");
  }

  test::FakeWindow window{900, 360};
  JournalGame app;
  platform::RenderContext context;
  std::int32_t clock = 1000;
  platform::Clock::Source previousClock;
};

TEST_F(OrvaneFrameTest, TheStartUpWalksItsStatesInOrderWithoutCountingFrames) {
  std::vector<std::string> states;
  auto step = [&] {
    frame();
    states.push_back(app.orvaneFrame);
  };
  step();
  EXPECT_TRUE(Orvane::gl);
  EXPECT_EQ(app.calculatedFPS, 30);
  EXPECT_EQ(app.currentFPS, 30);
  EXPECT_EQ(app.lastFrameTime, 1.0);
  EXPECT_EQ(app.scene->get_width(), 900);
  EXPECT_EQ(app.internalScene->get_height(), 360);
  EXPECT_EQ(app.renderContext, &context);
  step();  // the preloader has not finished: wait
  step();
  app.onPreloadComplete();
  step();
  step();  // asks the game for its assets; none, so on at once
  step();  // the game's set-up; no start-up screen, so straight to "run"
  EXPECT_EQ(states, (std::vector<std::string>{"preload", "preload", "preload", "loadAssets", "initialize", "run"}));
  EXPECT_EQ(app.journal, (std::vector<std::string>{"loadAssets", "initialize"}));
  EXPECT_TRUE(app.hadPreRun);
  EXPECT_EQ(app.tick, 0u);
  EXPECT_TRUE(window.cursors.empty());
  EXPECT_EQ(app.calculatedFPS, 30);

  step();
  EXPECT_EQ(app.journal.back(), "loop 0");
  EXPECT_EQ(app.tick, 1u);
  EXPECT_EQ(window.cursors, std::vector<Cursor>{Cursor::Default});
}

TEST_F(OrvaneFrameTest, APreloadFinishedBeforeTheFirstFrameSkipsItsState) {
  app.onPreloadComplete();
  frame();
  EXPECT_EQ(app.orvaneFrame, "loadAssets");
}

TEST_F(OrvaneFrameTest, WithoutGLOneAlertAndTheFramesStallWhileInputStillCounts) {
  context.gl = false;
  app.onPreloadComplete();
  for (int i = 0; i < 5; ++i) frame();
  EXPECT_FALSE(Orvane::gl);
  EXPECT_EQ(app.orvaneFrame, "stall");
  ASSERT_EQ(window.alerts.size(), 1u);
  EXPECT_EQ(window.alerts[0].first, kNoGL);
  EXPECT_EQ(window.alerts[0].second, "");
  EXPECT_TRUE(app.journal.empty());
  EXPECT_EQ(app.tick, 0u);
  EXPECT_EQ(app.scene->get_width(), 1) << "nothing was set up";

  app.onKeyDown('a', 0);
  EXPECT_EQ(app.keyDown('a'), 1);
  app.onMouseDown(10, 20, 0);
  EXPECT_EQ(app.mouseDown(), 1);
}

TEST_F(OrvaneFrameTest, TheGamesAssetsAreAskedForOnceAndAwaitedBeforeItsSetUp) {
  int asked = 0;
  app.onLoadAssets = [&] {
    ++asked;
    AssetManager::loadImage("tests/fixtures/images/tiny.png", "tiny");
  };
  app.onPreloadComplete();
  frame();
  frame();
  EXPECT_EQ(app.orvaneFrame, "loadAssets") << "the decoded picture arrives between frames";
  frame();
  frame();
  EXPECT_EQ(asked, 1);
  ASSERT_TRUE(testsupport::drainUntil([] { return AssetManager::numImagesLoaded >= AssetManager::numImages; }));
  frame();
  EXPECT_EQ(app.orvaneFrame, "initialize");
  EXPECT_EQ(AssetManager::getImage("tiny")->width, 2u);
}

// One image that cannot be read must not hold the program at start: it is
// logged, counted as finished and shows the "missing" checkerboard.
TEST_F(OrvaneFrameTest, AnImageThatFailsToLoadDoesNotHoldTheStartUp) {
  app.onLoadAssets = [] {
    AssetManager::loadImage("tests/fixtures/images/tiny.png", "good");
    AssetManager::loadImage("tests/fixtures/images/not-an-image.png", "broken");
    AssetManager::loadImage("assets/images/no-such-file.png", "absent");
  };
  LogCapture log;
  startUp();
  EXPECT_TRUE(log.contains("Warning! Image 'broken' failed to load ("));
  EXPECT_TRUE(
      log.contains("Warning! Image 'absent' failed to load (no embedded file 'assets/images/no-such-file.png')."));
  EXPECT_EQ(AssetManager::numImagesLoaded, 3);
  EXPECT_EQ(AssetManager::numImagesFailed, 2);
  auto broken = AssetManager::getImage("broken");
  ASSERT_TRUE(broken);
  EXPECT_EQ(broken->width, 16u);
  EXPECT_EQ(broken->getPixel(0, 0), 0xFF00DCu);
  EXPECT_EQ(broken->getPixel(4, 0), 0u);
  EXPECT_EQ(broken->getPixel(4, 4), 0xFF00DCu);
}

TEST_F(OrvaneFrameTest, AStartUpScreenRunsAfterTheSetUpAndItsLastFrameIsStillShown) {
  auto screen = std::make_shared<JournalScreen>(app.journal, 3);
  app.splash = screen;
  app.onPreloadComplete();
  frame();  // firstFrame
  frame();  // loadAssets
  frame();  // initialize
  EXPECT_EQ(app.orvaneFrame, "screenLoadAssets");
  EXPECT_EQ(app.currentScreen, screen);
  frame();
  EXPECT_EQ(app.orvaneFrame, "screenInitialize");
  frame();
  EXPECT_EQ(app.orvaneFrame, "screenInitialize") << "waits for the screen's image";
  ASSERT_TRUE(testsupport::drainUntil([] { return AssetManager::numImagesLoaded >= AssetManager::numImages; }));
  frame();
  EXPECT_EQ(app.orvaneFrame, "screenRun");
  app.mouseWheelDelta = 2;
  app.cursor = Cursor::Pointer;
  frame();
  frame();
  EXPECT_FALSE(app.hadPreRun);
  frame();  // the screen finishes: this frame still shows it
  EXPECT_EQ(app.orvaneFrame, "run");
  EXPECT_TRUE(app.hadPreRun);
  EXPECT_EQ(app.sceneImage->width, 300u) << "the screen's scene was composited";
  EXPECT_EQ(app.journal, (std::vector<std::string>{"loadAssets", "initialize", "screen loadAssets", "screen initialize",
                                                   "screen run", "screen run", "screen run"}));
  // None of the start-up counted as a game frame.
  EXPECT_EQ(app.tick, 0u);
  EXPECT_EQ(app.mouseWheelDelta, 2);
  EXPECT_EQ(app.cursor, Cursor::Pointer);
  EXPECT_TRUE(window.cursors.empty());
  EXPECT_EQ(app.calculatedFPS, 30);

  frame();
  EXPECT_EQ(app.journal.back(), "loop 0");
  EXPECT_EQ(app.sceneImage->width, 900u);
}

TEST_F(OrvaneFrameTest, ABareStartUpScreenWithoutASceneFinishesAtItsFirstFrame) {
  app.splash = std::make_shared<screens::BaseScreen>();
  startUp();
  EXPECT_TRUE(app.hadPreRun);
  EXPECT_EQ(app.splash->scene, nullptr);
}

TEST_F(OrvaneFrameTest, AGameFrameRunsTheLoopThenTickThenCountsAndResetsItsRequests) {
  startUp();
  std::vector<std::string> order;
  app.addEventListener(Event::TICK, {this, 0}, [&](const EventPayload& p) {
    order.push_back("TICK " + std::to_string(p.at(0).toInt()) + " after " + app.journal.back());
  });
  app.onLoop = [&] { app.cursor = Cursor::Text; };
  app.mouseWheelDelta = -1;
  app.mouse = Point(12, 34);
  frame();
  EXPECT_EQ(order, std::vector<std::string>{"TICK 0 after loop 0"});
  EXPECT_EQ(app.tick, 1u);
  EXPECT_EQ(app.mouseWheelDelta, 0);
  EXPECT_EQ(window.cursors, std::vector<Cursor>{Cursor::Text});
  EXPECT_EQ(app.cursor, Cursor::Default);
  EXPECT_EQ(app.mouseLast.x, 12);
  EXPECT_EQ(app.mouseLast.y, 34);
  EXPECT_GT(Renderer::callCount, 0) << "the frame was composited";

  app.onLoop = nullptr;
  frame();
  EXPECT_EQ(window.cursors, (std::vector<Cursor>{Cursor::Text, Cursor::Default})) << "asked for one frame only";
}

TEST_F(OrvaneFrameTest, APausedEngineSkipsTheGameFrameButStillResetsMeasuresAndTracks) {
  startUp();
  int ticks = 0;
  app.addEventListener(Event::TICK, {this, 0}, [&](const EventPayload&) { ++ticks; });
  frame();
  std::size_t loops = app.journal.size();
  EXPECT_TRUE(app.set_enginePaused(true));
  app.mouseWheelDelta = 3;
  app.cursor = Cursor::Pointer;
  app.mouse = Point(5, 6);
  double fps = app.calculatedFPS;
  clock += 10;
  frame();
  EXPECT_EQ(app.tick, 1u);
  EXPECT_EQ(app.journal.size(), loops);
  EXPECT_EQ(ticks, 1);
  EXPECT_EQ(Renderer::callCount, 0) << "nothing composited";
  EXPECT_EQ(app.mouseWheelDelta, 0);
  EXPECT_EQ(window.cursors.back(), Cursor::Pointer);
  EXPECT_EQ(app.cursor, Cursor::Default);
  EXPECT_NE(app.calculatedFPS, fps);
  EXPECT_EQ(app.mouseLast.x, 5);

  app.set_enginePaused(false);
  frame();
  EXPECT_EQ(app.tick, 2u);
  EXPECT_EQ(ticks, 2);
}

TEST_F(OrvaneFrameTest, TheFrameRateIsAnAverageOfOneTenthPerFrameWithAOneMillisecondFloor) {
  startUp();
  struct Case {
    double start;
    std::int32_t stepMs;
    double expected;
  };
  for (Case c : {Case{30, 20, 32},           // 50 fps
                 Case{30, 0, 30 + 97},       // the same millisecond: 1000 fps
                 Case{100, 1, 100 + 90}}) {  // 1 ms: 1000 fps
    app.calculatedFPS = c.start;
    clock += c.stepMs;
    frame();
    EXPECT_DOUBLE_EQ(app.calculatedFPS, c.expected) << c.stepMs << " ms";
    EXPECT_EQ(app.lastFrameTime, clock / 1000.0);
  }

  // A clock still below one millisecond reads as 0.
  clock = 0;
  frame();
  EXPECT_EQ(app.lastFrameTime, 0);
}

TEST_F(OrvaneFrameTest, TheShownFrameRateChangesOnlyInFramesEndingOnAMultipleOfFive) {
  startUp();
  std::vector<std::uint32_t> refreshedAt;
  for (int i = 0; i < 10; ++i) {
    app.currentFPS = -1;
    clock += 25;
    frame();
    if (app.currentFPS != -1) refreshedAt.push_back(app.tick);
  }
  EXPECT_EQ(refreshedAt, (std::vector<std::uint32_t>{5, 10}));
  EXPECT_EQ(app.currentFPS, std::floor(app.calculatedFPS * 10) / 10);

  // Paused at tick 10 it refreshes every frame; paused at 11, never.
  app.set_enginePaused(true);
  for (int i = 0; i < 2; ++i) {
    app.currentFPS = -1;
    frame();
    EXPECT_NE(app.currentFPS, -1);
  }
  app.set_enginePaused(false);
  frame();
  app.set_enginePaused(true);
  app.currentFPS = -1;
  frame();
  frame();
  EXPECT_EQ(app.currentFPS, -1);
}

TEST_F(OrvaneFrameTest, TheCompositionIsFittedOrFixedAndTheMouseMapsBackThroughIt) {
  startUp();
  struct Case {
    int windowWidth, windowHeight;
    std::int32_t viewportScale;
    double scale;
    double screenX, screenY, sceneX, sceneY;
  };
  for (Case c : {Case{1800, 900, 0, 2, 900, 450, 450, 180},  // bars above and below: 90 each
                 Case{1200, 360, 0, 1, 150, 0, 0, 0},        // bars at the sides
                 Case{1000, 1000, 2, 2, 500, 500, 450, 180},
                 Case{600, 200, 2, 2, 300, 100, 450, 180}}) {  // larger than the window, still centred
    window.resize(c.windowWidth, c.windowHeight);
    app.viewportScale = c.viewportScale;
    app.onWindowResize(c.windowWidth, c.windowHeight);
    EXPECT_EQ(app.getActualScale(), c.scale) << c.windowWidth << "x" << c.windowHeight;
    EXPECT_DOUBLE_EQ(app.screenToSceneX(c.screenX), c.sceneX);
    EXPECT_DOUBLE_EQ(app.screenToSceneY(c.screenY), c.sceneY);
    app.onMouseMove(c.screenX + 1.5, c.screenY + 1.5);
    EXPECT_EQ(app.mouse.x, std::floor(c.sceneX + 1.5 / c.scale));
  }
}

// A pointer that does not move stays over the same window pixel while the
// scene moves under it: the system reports where the pointer is as the window
// opens, before the start-up has sized the scene, and a resize letter-boxes
// the scene anew. A click there without a move must find the pointer where
// it is, or no button under it was ever hovered.
TEST_F(OrvaneFrameTest, APointerAtRestIsWhereTheSceneLiesUnderItNow) {
  using Place = std::pair<double, double>;
  std::vector<Place> seen;
  app.onMouseMove(100, 170);  // over the 1 by 1 scene of an unstarted engine
  startUp();
  app.onLoop = [&] { seen.emplace_back(app.mouse.x, app.mouse.y); };
  frame();
  EXPECT_EQ(seen, std::vector<Place>{Place(100, 170)}) << "the first game frame";

  window.resize(1800, 900);  // shown at 2, with bars of 90 above and below
  app.onWindowResize(1800, 900);
  frame();
  EXPECT_EQ(seen.back(), Place(50, 40)) << "after a resize";
}

TEST_F(OrvaneFrameTest, TheFirstMousePressIsTheFirstInteractionOnce) {
  app.firstInteraction = false;
  std::vector<std::string> heard;
  startUp();
  app.addEventListener(Event::MOUSE_DOWN, {this, 1}, [&](const EventPayload&) { heard.push_back("game"); });
  app.onMouseDown(1, 1, 0);
  EXPECT_TRUE(app.firstInteraction);
  app.firstInteraction = false;
  app.onMouseDown(1, 1, 0);
  app.onMouseDown(1, 1, 2);
  EXPECT_FALSE(app.firstInteraction) << "it ran once";
  // It was the first listener: the game's, registered later, slid into its
  // place as it left and so missed that first press.
  EXPECT_EQ(heard.size(), 2u);
}

TEST_F(OrvaneFrameTest, AnUnknownStateIsLoggedAtEveryFrameAndNothingElseHappens) {
  app.orvaneFrame = "sideways";
  LogCapture log;
  frame();
  frame();
  EXPECT_EQ(app.orvaneFrame, "sideways");
  std::string line = "Frame 'sideways' doesn't exist!";
  EXPECT_NE(log.text().find(line), log.text().rfind(line)) << log.text();
  EXPECT_TRUE(app.journal.empty());
}

TEST_F(OrvaneFrameTest, AFatalErrorStallsAndShowsTheMessageWithoutTitle) {
  startUp();
  app.fatalError("It broke.");
  EXPECT_EQ(app.orvaneFrame, "stall");
  ASSERT_EQ(window.alerts.size(), 1u);
  EXPECT_EQ(window.alerts[0], std::make_pair(std::string("It broke."), std::string()));
  std::size_t journal = app.journal.size();
  frame();
  EXPECT_EQ(app.journal.size(), journal);
}

}  // namespace
}  // namespace orvane
