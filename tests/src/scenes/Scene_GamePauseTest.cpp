// The pause menu over a running world and save-and-quit, in scripted frames.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/SaveManager.h"
#include "orvane/platform/FileSystem.h"
#include "src/scenes/GameSceneFixture.h"

namespace {

using orvane::platform::FileSystem;
using scenes::Scene_MainMenu;

// A game scene on a world, with the main menu it returns to.
class PauseTest : public GameSceneTest {
 protected:
  void SetUp() override {
    GameSceneTest::SetUp();
    main.mainMenuScene = scenes::Scene_Base::create<Scene_MainMenu>("mainMenu", main.scene);
  }
  void TearDown() override {
    main.mainMenuScene.reset();
    GameSceneTest::TearDown();
  }
  std::shared_ptr<World> reopen() {
    std::shared_ptr<World> opened;
    World::fromSave("play", [&](std::shared_ptr<World> w) { opened = w; }, [] {});
    return opened;
  }
};

TEST_F(PauseTest, SaveAndQuitWritesEverythingAndShowsTheTitlePage) {
  auto game = playing(10.5, 201);
  ASSERT_TRUE(world->setFG(12, 150, "gold_block"));
  ASSERT_TRUE(world->mineBG(-20, 150));
  ASSERT_GT(world->savingChunks.keys().size(), 0u) << "the edits wait in the save queue";
  placePlayer(11.25, 201);
  game->paused = true;
  Scene_MainMenu::menuFrame = "settings3";

  game->exitGame();
  EXPECT_EQ(main.currentScene, main.mainMenuScene);
  EXPECT_EQ(Scene_MainMenu::menuFrame, "main");
  EXPECT_EQ(main.gameScene, game) << "kept until the next world starts";
  EXPECT_TRUE(game->paused);

  std::shared_ptr<World> back = reopen();
  ASSERT_TRUE(back);
  EXPECT_EQ(back->getFG(12, 150).name(), "gold_block");
  EXPECT_EQ(back->getBG(-20, 150).name(), "air");
  EXPECT_EQ(back->mobs.get("char").get("x").toNumber(), 11.25);
  back->close();
}

TEST_F(PauseTest, AWorldLeftBySaveAndQuitAndThenDeletedStaysDeletedAfterExit) {
  auto game = playing(10.5, 201);
  ASSERT_TRUE(world->setFG(12, 150, "gold_block"));
  // Regions in memory with their stores, as play leaves them.
  ASSERT_GT(world->loadedRegions.keys().size(), 0u);
  game->exitGame();
  ASSERT_TRUE(FileSystem::exists(storePath("play/data")));
  EXPECT_FALSE(main.onExit.has(world.get())) << "left: the world no longer saves itself at exit";
  EXPECT_FALSE(main.onExit.has(world->saveFile.get()));

  EXPECT_TRUE(SaveManager::deleteWorld("play", nullptr));
  main.onExit.dispatch(0);
  EXPECT_FALSE(std::filesystem::exists(storePath("play")));
}

}  // namespace
