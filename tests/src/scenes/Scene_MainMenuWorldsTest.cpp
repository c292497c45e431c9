#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "app/GlobalSave.h"
#include "app/SaveFileMeta.h"
#include "orvane/LocalStorage.h"
#include "orvane/Log.h"
#include "orvane/platform/FileSystem.h"
#include "scenes/Scene_Loading.h"
#include "scenes/Scene_MainMenu.h"
#include "src/scenes/GameSceneFixture.h"

namespace {

using orvane::platform::FileSystem;
using orvane::Value;

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The stand-in menu of a started game, no world played yet.
class MenuClickTest : public GameSceneTest {
 protected:
  void SetUp() override {
    GameSceneTest::SetUp();
    // Only the menu starts worlds here.
    world->close();
    world.reset();
    World::currentGame.reset();
    GlobalSave::loadSettings();
    main.mainMenuScene = scenes::Scene_Base::create<scenes::Scene_MainMenu>("mainMenu", main.scene);
    main.currentScene = main.mainMenuScene;
  }
  void TearDown() override {
    main.mainMenuScene.reset();
    GameSceneTest::TearDown();
  }

  // The stand-in's way in after a frame of the menu (the title screen no
  // longer plays on a click).
  void click() {
    frame();
    main.mainMenuScene->playClickWorld();
  }
  void listWorld(const std::string& name, double date) {
    GlobalSave::saveList.set(name, std::make_shared<SaveFileMeta>(Value::map({{"date", date},
                                                                              {"dateCreated", date},
                                                                              {"createdVersion", "0.8.1"},
                                                                              {"lastOpenedVersion", "0.8.1"},
                                                                              {"name", name},
                                                                              {"visibleName", name},
                                                                              {"type", "survival"},
                                                                              {"seed", 7}})));
    GlobalSave::saveSaveList();
  }
  std::string path(const std::string& file) const { return storePath("World/" + file); }
};

TEST_F(MenuClickTest, WithoutASavedWorldTheClickGeneratesANewOneThroughTheLoadingScene) {
  click();
  ASSERT_TRUE(main.loadingScene);
  EXPECT_EQ(main.currentScene, main.loadingScene);
  ASSERT_TRUE(World::currentGame);
  const World& made = *World::currentGame;
  EXPECT_EQ(made.saveName, "World");
  EXPECT_EQ(made.gameMode, "survival");
  std::shared_ptr<SaveFileMeta> meta = GlobalSave::saveList.find("World");
  ASSERT_TRUE(meta);
  EXPECT_GT(meta->date, 0);
  EXPECT_EQ(meta->date, meta->dateCreated);
  EXPECT_EQ(meta->createdVersion, "0.8.1");
  EXPECT_EQ(meta->lastOpenedVersion, "0.8.1");
  EXPECT_EQ(meta->name, "World");
  EXPECT_EQ(meta->visibleName, "World");
  EXPECT_EQ(meta->type, "survival");
  EXPECT_EQ(meta->seed, made.seed);
  EXPECT_GE(made.seed, 0);
  EXPECT_LT(made.seed, 100000000);
  EXPECT_EQ(made.saveFile->data.get("seed").toInt(-1), made.seed);
  EXPECT_EQ(made.saveFile->data.get("inventory").size(), 40u);
  EXPECT_TRUE(GlobalSave::localStorage->data.get("saveList").has("World")) << "the list is saved at once";
  EXPECT_TRUE(main.onExit.has(World::currentGame.get()));

  frame();
  EXPECT_NEAR(World::currentGame->getRegion(-300)->genStage, 1.1, 1e-9) << "the loading scene generates";
}

TEST_F(MenuClickTest, ASavedWorldOpensStraightIntoTheGameAtItsSavedPlace) {
  auto saved = World::fromNew("World", fixture::worldStore("World"), 321, "survival");
  saved->mobs.get("char").set("x", 37.5);
  saved->mobs.get("char").set("y", 190);
  saved->saveAll();
  saved->close();
  saved.reset();
  listWorld("World", 5);

  click();
  ASSERT_TRUE(main.gameScene);
  EXPECT_EQ(main.currentScene, main.gameScene);
  EXPECT_FALSE(main.loadingScene) << "a saved world skips the loading scene";
  EXPECT_EQ(World::currentGame, main.gameScene->world);
  EXPECT_EQ(World::currentGame->seed, 321);
  EXPECT_EQ(main.gameScene->camX, -37.5);
  EXPECT_EQ(main.gameScene->camY, -190);
  EXPECT_EQ(scenes::Scene_MainMenu::menuFrame, "main");
  std::shared_ptr<SaveFileMeta> meta = GlobalSave::saveList.find("World");
  EXPECT_GT(meta->date, 5) << "opened now";
  EXPECT_EQ(meta->lastOpenedVersion, "0.8.1");
}

TEST_F(MenuClickTest, ASavedWorldThatCannotBeReadOpensNothingAndOverwritesNothing) {
  struct Case {
    const char* what;
    std::optional<Value> data;  // a torn text, a map, or no data file
    const char* logLine;
  } cases[] = {
      {"a torn data file", Value("by8:gameModey8:surv"), "Unreadable store"},
      {"a data file without a player", Value::map({{"seed", 5}}), "holds no player"},
      {"no data file", std::nullopt, "has no data file"},
  };
  for (const Case& c : cases) {
    std::filesystem::remove_all(storePath("World"));
    std::filesystem::create_directories(storePath("World"));
    if (c.data && c.data->isString()) {
      FileSystem::writeAtomic(path("data"), c.data->asString());
    } else if (c.data) {
      orvane::LocalStorage store("/Stonewick2/saves/World/data", "/");
      store.data = *c.data;
      store.save();
      store.removeSaveOnExitListener();
    }
    const std::string dataBytes = c.data ? readFile(path("data")) : "";
    FileSystem::writeAtomic(path("0"), "a region file");
    listWorld("World", 5);
    scenes::Scene_MainMenu::menuFrame = "main";
    frame();
    orvane::LogCapture log;
    main.mainMenuScene->playClickWorld();
    EXPECT_EQ(std::count(log.text().begin(), log.text().end(), '\n'), 1) << c.what << ": " << log.text();
    EXPECT_TRUE(log.contains(c.logLine)) << c.what << ": " << log.text();
    EXPECT_EQ(main.currentScene, main.mainMenuScene) << c.what;
    EXPECT_FALSE(main.gameScene) << c.what;
    EXPECT_FALSE(main.loadingScene) << c.what;
    EXPECT_FALSE(World::currentGame) << c.what;
    EXPECT_EQ(scenes::Scene_MainMenu::menuFrame, "failLoad") << c.what;
    EXPECT_EQ(GlobalSave::saveList.find("World")->date, 5) << c.what;

    frame();
    main.onExit.dispatch(0);
    EXPECT_EQ(readFile(path("0")), "a region file") << c.what;
    bool keptAside = false;
    for (const std::string& name : FileSystem::list(storePath("World"))) {
      if (name.rfind("data.corrupt-", 0) == 0) keptAside = readFile(path(name)) == dataBytes;
    }
    if (std::string(c.logLine) == "Unreadable store") {
      EXPECT_TRUE(keptAside) << c.what;
      EXPECT_FALSE(FileSystem::exists(path("data"))) << c.what;
    } else if (c.data) {
      EXPECT_EQ(readFile(path("data")), dataBytes) << c.what;
    } else {
      EXPECT_FALSE(FileSystem::exists(path("data"))) << c.what;
    }
  }
}

}  // namespace
