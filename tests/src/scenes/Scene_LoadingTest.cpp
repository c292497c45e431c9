/*
 * Tests the loading scene in two ways: its static progress and save-icon formulas on their own,
 * and the whole scene run frame by frame through the game scene fixture. The fixture's main,
 * world, frame() and player() drive the scene. TextCache::entityCache serves as the record of
 * which texts a frame drew, so it is cleared before any frame whose text is checked. The last two
 * tests follow the start regions from first step to hand-over, one region and one step per frame,
 * and then the switch to a fresh game scene with its saved files.
 */
#include "scenes/Scene_Loading.h"

#include <gtest/gtest.h>

#include "orvane/platform/FileSystem.h"
#include "src/scenes/GameSceneFixture.h"

namespace {

using orvane::platform::FileSystem;
using scenes::Scene_Loading;

// A text counts as drawn when the cache holds its key, which is the text with "t_" in front.
bool shown(const std::string& text) { return TextCache::entityCache.count("t_" + text) > 0; }

TEST(Scene_Loading, EachOfTheFourRegionsIsAQuarterOfTheProgress) {
  struct Case {
    double genStage;
    std::size_t q;
    std::int32_t percent;
  } cases[] = {
      {1.0, 0, 1},   {1.1, 0, 1},  {7, 0, 12},    {13.9, 0, 24}, {14, 0, 25},  {15, 0, 25},
      {100, 0, 25},  {1.1, 1, 26}, {14, 1, 50},   {1, 2, 51},    {100, 2, 75}, {1.1, 3, 76},
      {13.9, 3, 99}, {14, 3, 100}, {100, 3, 100},
  };
  // The table pins the mapping. Within a quarter the stage counts up to 14 and then stops, so 14,
  // 15 and 100 all give that quarter's full 25. Each quarter q adds 25, so stage 1.1 gives 1, 26
  // and 76 in quarters 0, 1 and 3, and stage 14 in quarter 3 gives 100.
  for (const Case& c : cases) EXPECT_EQ(Scene_Loading::progress(c.genStage, c.q), c.percent) << c.genStage << " " << c.q;
}

TEST(Scene_Loading, TheSaveIconTurnsEveryFourTenthsOfASecond) {
  struct Case {
    double lastTime;
    std::int32_t frame;
  } cases[] = {{0, 1}, {399, 1}, {400, 2}, {799, 2}, {800, 3}, {1199, 3}, {1200, 4}, {1599, 4}, {1600, 1}, {8000, 1}};
  // Each frame from 1 to 4 lasts 400 ms of lastTime and then the cycle repeats. So 1599 is still
  // frame 4, 1600 wraps to 1, and 8000 is five whole 1600 ms cycles and gives frame 1.
  for (const Case& c : cases) EXPECT_EQ(Scene_Loading::genIconFrame(c.lastTime), c.frame) << c.lastTime;
}

TEST_F(GameSceneTest, TheLoadingSceneGeneratesTheStartRegionsInOrderOneStepAFrame) {
  main.showLoadingScene(main.scene);
  auto loading = main.loadingScene;
  ASSERT_EQ(main.currentScene, loading);
  struct Step {
    std::int32_t stepped;  // the region that advances this frame
    const char* text;
  } steps[] = {{-2, "1%"}, {-1, "26%"}, {0, "51%"}, {1, "76%"}};
  // Regions are 150 units wide, so region rx is found at x = rx * 150. The start regions -2 to 1
  // advance in that order, and each shows the first percentage of its quarter: 1, 26, 51, 76.
  for (const Step& s : steps) {
    std::map<std::int32_t, double> before;
    for (std::int32_t rx = -3; rx <= 2; ++rx) {
      // A snapshot of every existing region from -3 to 2, so that after the frame only the stepped
      // region may have moved.
      if (Region* region = world->getRegion(rx * 150.0, true)) before[rx] = region->genStage;
    }
    TextCache::entityCache.clear();
    frame();
    // One frame takes the stepped region to stage 1.1 and leaves every other recorded region where
    // it stood.
    EXPECT_NEAR(world->getRegion(s.stepped * 150.0)->genStage, 1.1, 1e-9) << s.stepped;
    for (const auto& [rx, stage] : before) {
      if (rx != s.stepped) {
        EXPECT_EQ(world->getRegion(rx * 150.0)->genStage, stage) << rx << " stands";
      }
    }
    EXPECT_TRUE(shown(s.text)) << s.text;
    EXPECT_TRUE(shown("Generating...")) << s.text;
    EXPECT_TRUE(shown("Do not exit when this icon is showing!")) << s.text;
    EXPECT_EQ(main.currentScene, loading);
    // Done at once, so that the next frame moves on to the next region.
    Region* region = world->getRegion(s.stepped * 150.0);
    region->generated = true;
    region->genStage = 100;
    region->needsSave = true;
  }
}

TEST_F(GameSceneTest, WithTheFourRegionsGeneratedTheLoadingSceneHandsOverToANewGameScene) {
  // An earlier world is played first. This lets the test check that the loading scene makes a new
  // game scene and drops the old world from main.onExit.
  auto old = World::fromNew("old", fixture::worldStore("old"), 5, "survival");
  auto oldScene = main.playWorld(main.scene, old);
  // With regions -2 to 1 already generated, a single loading frame is enough to finish and hand
  // over.
  generated(-2, 1);
  // The dirt block at (0, 180) decides the spawn checked below: x 0.5 and y 181.
  world->setFG(0, 180, "dirt");
  main.showLoadingScene(main.scene);
  frame();
  EXPECT_TRUE(shown("OMG"));
  ASSERT_TRUE(main.gameScene);
  EXPECT_NE(main.gameScene, oldScene);
  EXPECT_EQ(main.currentScene, main.gameScene);
  EXPECT_EQ(main.gameScene->world, world);
  EXPECT_EQ(main.gameScene->sceneName, "game");
  EXPECT_FALSE(main.onExit.has(old.get())) << "the earlier world was left";
  EXPECT_EQ(player().get("x").toNumber(), 0.5);
  EXPECT_EQ(player().get("y").toNumber(), 181);
  EXPECT_EQ(main.gameScene->camX, -0.5);
  // The hand-over saves the world's data file and one file for each of the four start regions
  // under play/.
  for (const char* file : {"data", "-2", "-1", "0", "1"}) {
    EXPECT_TRUE(FileSystem::exists(storePath(std::string("play/") + file))) << file;
  }
  // initialLoadingWorld is still set right after the hand-over frame; the game scene's next frame
  // clears it.
  frame();
  EXPECT_FALSE(main.gameScene->initialLoadingWorld) << "the game scene runs from the next frame";
  // The old world is closed by hand, since the scene change no longer holds it in onExit.
  old->close();
}

}  // namespace
