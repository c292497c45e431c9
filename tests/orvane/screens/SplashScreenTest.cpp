// The start-up logo screen against its real sheet and sound, with a pinned
// clock and no GL: the timing, the quads it fills and the sound. What it
// looks like is in SplashScreenGLTest.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cmath>

#include "orvane/AssetManager.h"
#include "orvane/Image.h"
#include "orvane/Orvane.h"
#include "orvane/QuadPoolEntity.h"
#include "orvane/Scene.h"
#include "orvane/Sound.h"
#include "orvane/platform/AudioSource.h"
#include "orvane/platform/Clock.h"
#include "orvane/platform/MainThreadQueue.h"
#include "orvane/screens/SplashScreen.h"
#include "support/FakeWindow.h"
#include "support/DrainUntil.h"
#include "support/SourceAssets.h"

namespace orvane::screens {
namespace {

using platform::AudioSource;

// The clip rectangle (x, y, width, height) a slot of the pool shows.
std::array<double, 4> clipOf(const QuadPoolEntity& pool, std::int32_t slot) {
  const auto& clip = *pool.clip;
  // Each slot owns 24 consecutive entries of the clip array, and only its first four are read, so
  // slot 1260 starts at entry 30240.
  std::size_t at = static_cast<std::size_t>(slot) * 24;
  return {clip[at], clip[at + 1], clip[at + 2], clip[at + 3]};
}

// Pins the clock to a field the tests move by hand and sets the engine scene to 900 by 360 before
// any screen is built; splash itself is only loaded and initialised when a test calls start.
class SplashScreenTest : public testing::Test {
 protected:
  void SetUp() override {
    test::embedSourceFile(SplashScreen::kImagePath);
    test::embedSourceFile(SplashScreen::kSoundPath);
    AssetManager::images.clear();
    // The counters are zeroed so that the drain in start compares against this screen's image
    // requests alone.
    AssetManager::numImages = AssetManager::numImagesLoaded = AssetManager::numImagesFailed = 0;
    // The previous source is kept so that TearDown can put the real clock back for later tests.
    previousClock = platform::Clock::setSource([this] { return clock; });
    app.setWindow(&window);
    app.scene->setup2D(900, 360, Color(0xFF011F2Du));
  }
  void TearDown() override {
    platform::Clock::setSource(previousClock);
    AssetManager::images.clear();
    AssetManager::sounds.clear();
  }
  // Loads the screen's assets and initialises it at the current time.
  void start() {
    splash.loadAssets();
    // Runs queued main-thread work until every requested image has loaded, so initialize sees a
    // decoded sheet.
    testsupport::drainUntil([] { return AssetManager::numImagesLoaded >= AssetManager::numImages; });
    ASSERT_EQ(splash.splashImage->width, 236u);
    splash.initialize();
  }
  // One frame as the engine runs it, `ms` after the previous one.
  bool runAfter(std::int32_t ms) {
    clock += ms;
    // Clearing first leaves the render queue holding only what this one run adds, which the checks
    // on renderQueue rely on.
    splash.scene->clear();
    return splash.run();
  }
  const AudioSource* source() const { return splash.splashSound->source.get(); }

  test::FakeWindow window{900, 360};
  Orvane app;
  SplashScreen splash;
  // Milliseconds: start at 5000 gives a splashStartTime of 5.0 seconds.
  std::int32_t clock = 5000;
  platform::Clock::Source previousClock;
};

TEST(SplashScreenFade, RisesHoldsAndFallsOverItsWindows) {
  struct Case {
    double t, expected;
  };
  for (Case c : {Case{9.9, 0}, Case{10, 0}, Case{14, 0.4}, Case{20, 1}, Case{102.9, 1}, Case{103, 1}, Case{110.5, 0.5},
                 Case{118, 0}, Case{200, 0}}) {
    // Rise from tick 10 over 10 ticks, hold to 103, fall over 15: t = 14 gives 4/10 = 0.4, and t =
    // 110.5 gives 1 - 7.5/15 = 0.5; outside the windows the result is 0.
    EXPECT_DOUBLE_EQ(SplashScreen::splashFadeInOut(c.t, 10, 10, 103, 15), c.expected) << c.t;
  }
}

TEST_F(SplashScreenTest, ItsSceneAndLogoFollowTheEngineScenesSize) {
  struct Case {
    std::int32_t width, height;
    double scale;
  };
  for (Case c : {Case{900, 360, 2}, Case{1000, 400, 3}, Case{600, 300, 1}, Case{200, 100, 1}}) {
    app.scene->setup2D(c.width, c.height, Color(0xFF011F2Du));
    SplashScreen screen;
    // A blank sheet of the real width is enough for initialize, so no loading is done here.
    screen.splashImage = std::make_shared<Image>(236, 50);
    screen.initialize();
    EXPECT_EQ(screen.scene->get_width(), c.width);
    EXPECT_EQ(screen.scene->get_height(), c.height);
    EXPECT_EQ(screen.scene->backgroundColor->get_hex(), 0xFF000000u);
    // m[0] and m[5] hold the scale and m[12], m[13] the offset: at 900 by 360 and scale 2, m[12] =
    // 450 - 280 = 170 and m[13] = 180 - 60 = 120.
    const auto& m = screen.splashQuadPool->transform.values;
    EXPECT_EQ(m[0], c.scale) << c.width;
    EXPECT_EQ(m[5], c.scale);
    // Grid column 140 (its middle) across the middle, row 30 at mid-height.
    EXPECT_EQ(m[12] + 140 * c.scale, c.width / 2.0);
    EXPECT_EQ(m[13] + 30 * c.scale, c.height / 2.0);
    // 70 × 18 = 1260 cell slots plus the three strips at slots 1260 to 1262.
    EXPECT_EQ(screen.splashQuadPool->size, 1263);
  }
}

TEST_F(SplashScreenTest, TheKeyColoursAndSwatchesAreReadFromTheSheet) {
  start();
  EXPECT_EQ(splash.splashLookup.size(), 14u);
  for (std::int32_t k = 0; k < 14; ++k) {
    // The 14 key colours sit 4 pixels apart along row 0 of the sheet, and the lookup maps each
    // colour back to its position.
    EXPECT_EQ(splash.splashLookup.at(static_cast<std::int32_t>(splash.splashImage->getPixel(4 * k, 0))), k);
  }
  ASSERT_EQ(splash.splashArray.size(), 42u);
  EXPECT_EQ(splash.splashArray[13].y, 1);
  EXPECT_EQ(splash.splashArray[14 + 2].x, 8);
  EXPECT_EQ(splash.splashArray[14 + 2].y, 5);
  EXPECT_EQ(splash.splashArray[41].x, 52);
  EXPECT_EQ(splash.splashArray[41].y, 9);
  EXPECT_EQ(splash.splashStartTime, 5.0);
}

TEST_F(SplashScreenTest, TheFirstFrameFadesTheFirstStripInAndStartsTheSound) {
  start();
  EXPECT_FALSE(runAfter(0));
  // The first run already stands at tick 14, so the first strip is mid-rise: (14 - 10) / 10 = 0.4,
  // and the clip's y of 30 is frame 3 of frames stacked 10 rows apart.
  EXPECT_EQ(splash.tick, 14);
  const QuadPoolEntity& pool = *splash.splashQuadPool;
  EXPECT_EQ(clipOf(pool, 1260), (std::array<double, 4>{70, 30, 54, 10}));  // fade 0.4: frame 3
  EXPECT_EQ(clipOf(pool, 1261), (std::array<double, 4>{0, 0, 0, 0}));
  EXPECT_EQ(clipOf(pool, 1262), (std::array<double, 4>{0, 0, 0, 0}));
  // A clip width of 0 leaves a cell undrawn, so no cell shows before tick 40.
  for (std::int32_t slot = 0; slot < 1260; ++slot) ASSERT_EQ(clipOf(pool, slot)[2], 0) << "cell " << slot;
  ASSERT_EQ(splash.scene->renderQueue.size(), 1u);
  EXPECT_EQ(splash.scene->renderQueue[0], splash.splashQuadPool);

  EXPECT_TRUE(splash.splashSoundPlayed);
  ASSERT_TRUE(source());
  EXPECT_EQ(source()->state(), AudioSource::State::Playing);
  EXPECT_EQ(source()->offset(), 0);
  EXPECT_DOUBLE_EQ(source()->gain(), 0.6);
}

TEST_F(SplashScreenTest, TheCellsAppearAtTick40AllInTheLastShadeOfTheLastColour) {
  start();
  runAfter(0);
  // At 30 ticks a second, 14 + 0.866 × 30 = 39.98; one more millisecond crosses 40.
  runAfter(866);  // tick 39.98
  EXPECT_EQ(clipOf(*splash.splashQuadPool, 0)[2], 0);
  runAfter(1);
  EXPECT_GE(splash.tick, 40);
  for (std::int32_t slot = 0; slot < 1260; ++slot) {
    ASSERT_EQ(clipOf(*splash.splashQuadPool, slot), (std::array<double, 4>{52, 9, 4, 4})) << "cell " << slot;
  }
  // The cell in column i and row j sits in slot j × 70 + i.
  const auto& vertices = *splash.splashQuadPool->mesh->getVertices();
  std::size_t slot = 3 * 70 + 5;
  // Slot 215 is column 5, row 3, and each slot owns 18 vertex values; its first vertex at (20, 12)
  // puts cells 4 grid units apart.
  EXPECT_EQ(vertices[slot * 18], 20);
  EXPECT_EQ(vertices[slot * 18 + 1], 12);
}

TEST_F(SplashScreenTest, TheStripsFadeOutInTurnAndTheScreenEndsAtTick135) {
  start();
  runAfter(0);
  // 3200 ms is 96 ticks, so 14 + 96 = 110.
  runAfter(3200);  // tick 110
  EXPECT_DOUBLE_EQ(splash.tick, 110);
  // Fades of 8/15, 10/15 and 12/15 on their way out: frames 2, 2 and 1.
  EXPECT_EQ(clipOf(*splash.splashQuadPool, 1260), (std::array<double, 4>{70, 20, 54, 10}));
  EXPECT_EQ(clipOf(*splash.splashQuadPool, 1261), (std::array<double, 4>{124, 20, 62, 10}));
  EXPECT_EQ(clipOf(*splash.splashQuadPool, 1262), (std::array<double, 4>{186, 10, 50, 10}));
  // 800 ms adds 24 ticks to reach 134, by which point the third strip has faded to nothing.
  EXPECT_FALSE(runAfter(800));  // tick 134
  EXPECT_EQ(clipOf(*splash.splashQuadPool, 1262)[2], 0);

  // 34 ms adds 1.02 ticks; run returns true once past 135, and the sound flag and start time are
  // reset for a later start.
  EXPECT_TRUE(runAfter(34));  // tick 135.02
  EXPECT_TRUE(splash.scene->renderQueue.empty()) << "the last frame is empty";
  EXPECT_FALSE(splash.splashSoundPlayed);
  EXPECT_EQ(splash.splashStartTime, clock / 1000.0);
}

TEST_F(SplashScreenTest, APauseBeforeTheSoundStartsHoldsTheAnimationAtItsBeginning) {
  // Without a first interaction the sound is not started, so the animation runs without it.
  app.firstInteraction = false;
  start();
  runAfter(0);
  runAfter(1000);
  EXPECT_DOUBLE_EQ(splash.tick, 44);
  EXPECT_FALSE(splash.splashSoundPlayed) << "no interaction yet";
  app.enginePaused = true;
  // While the engine is paused, run returns false and queues nothing.
  EXPECT_FALSE(runAfter(500));
  EXPECT_TRUE(splash.scene->renderQueue.empty());
  EXPECT_FALSE(runAfter(500));
  app.enginePaused = false;
  runAfter(0);
  // Resuming before the sound ever began restarts the animation at tick 14.
  EXPECT_DOUBLE_EQ(splash.tick, 14);
  EXPECT_FALSE(splash.wasPaused);

  app.firstInteraction = true;
  runAfter(100);
  EXPECT_TRUE(splash.splashSoundPlayed);
  // The sound starts 100 ms into the clip, in step with the time since the restart.
  EXPECT_NEAR(source()->offset(), 100, 1);
}

TEST_F(SplashScreenTest, APauseAfterTheSoundStartedStopsItAndMovesOn14TicksWhenItEnds) {
  start();
  runAfter(0);
  runAfter(1000);
  EXPECT_DOUBLE_EQ(splash.tick, 44);
  app.enginePaused = true;
  runAfter(250);
  // A pause after the sound began stops the source and marks the screen as paused.
  EXPECT_TRUE(splash.wasPaused);
  EXPECT_EQ(source()->state(), AudioSource::State::Stopped);
  runAfter(2000);
  app.enginePaused = false;
  runAfter(0);
  // On resume, the tick moves from 44 to 58 and the sound picks up where tick 44 left it.
  EXPECT_DOUBLE_EQ(splash.tick, 58);
  EXPECT_EQ(source()->state(), AudioSource::State::Playing);
  EXPECT_NEAR(source()->offset(), 1466, 1);  // 44 / 30 s
}

}  // namespace
}  // namespace orvane::screens
