#pragma once

// The game root with a fake window at the scene's size, a new world in a
// storage folder of its own and the random source pinned, for scripted
// frames of the game, loading and menu scenes. No GL: the engine skips its GL
// calls without a context, so scenes are made and run as in the game.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "app/Fonts.h"
#include "app/Language.h"
#include "app/Main.h"
#include "app/TextCache.h"
#include "app/Textures.h"
#include "mobs/MobPhysicsChar.h"
#include "orvane/AssetManager.h"
#include "orvane/Color.h"
#include "orvane/Image.h"
#include "orvane/Scene.h"
#include "scenes/Scene_Game.h"
#include "scenes/Scene_MainMenu.h"
#include "src/app/GameState.h"
#include "src/world/WorldFixture.h"
#include "support/FakeWindow.h"
#include "world/Region.h"
#include "world/World.h"

namespace fixture {

// The language of the game scene: the items' names and the texts the scene
// draws itself.
inline void loadSceneTexts() {
  loadEnglish();
  Language::strings["SWITCH_TO_FOREGROUND"] = "Switch to foreground";
  Language::strings["SWITCH_TO_BACKGROUND"] = "Switch to background";
  Language::strings["GENERATING"] = "Generating";
  Language::strings["SAVE_WARNING"] = "Do not exit when this icon is showing!";
}

// The game root on the window at the scene's size, as the game starts it,
// with the drawing caches empty.
inline void startGame(Main& main, orvane::test::FakeWindow& window) {
  Fonts::jaggedDreams.reset();
  TextCache::entityCache.clear();
  main.setMeta("company", "Quenbrook");
  main.setMeta("file", "Stonewick 2");
  main.setWindow(&window);
  main.scene->setup2D(900, 360, orvane::Color(0xFF011F2Du));
  Main::screenWidth = 900;
  Main::screenHeight = 360;
  main.lastTime = 1000;
  scenes::Scene_MainMenu::menuFrame = "main";
}

// The game closed: its scenes gone, the current world and `world` closed,
// the drawing caches emptied, the window let go.
inline void endGame(Main& main, std::shared_ptr<World>& world) {
  main.gameScene.reset();
  main.loadingScene.reset();
  main.currentScene.reset();
  if (World::currentGame) World::currentGame->close();
  World::currentGame.reset();
  if (world) world->close();
  world.reset();
  TextCache::entityCache.clear();
  Fonts::jaggedDreams.reset();
  main.setWindow(nullptr);
}

}  // namespace fixture

// Base is ::testing::Test, or the GL tests' base with its context.
template <class Base>
class GameSceneTestOf : public Base {
 protected:
  static constexpr double W = 900, H = 360;

  void SetUp() override {
    Base::SetUp();
    fixture::loadSceneTexts();
    savedImages_ = orvane::AssetManager::images;
    // The text drawn is read back from the text cache; the font only needs
    // its sheet.
    orvane::AssetManager::images["font_jagged_dreams"] = std::make_shared<orvane::Image>(512, 462, 0xFFFFFFFFu);
    orvane::AssetManager::images["loading_bg"] = std::make_shared<orvane::Image>(250, 100, 0xFF202020u);
    fixture::startGame(main, window);
    main.timeDelta = 1.0 / 60;
    main.performCount = 2;
    world = World::fromNew("play", fixture::worldStore("play"), 1234, "survival");
    World::currentGame = world;
  }

  void TearDown() override {
    fixture::endGame(main, world);
    orvane::AssetManager::images = savedImages_;
    Base::TearDown();
  }

  orvane::Value player() const { return world->mobs.get("char"); }
  void placePlayer(double x, double y) {
    player().set("x", x);
    player().set("y", y);
  }
  // The regions from..to in memory and generated, so that frames find
  // nothing to load or generate there.
  void generated(std::int32_t from, std::int32_t to) {
    for (std::int32_t rx = from; rx <= to; ++rx) {
      Region* region = world->getRegion(rx * 150.0);
      region->generated = true;
      region->genStage = 100;
      fixture::makeWhole(*world, rx);
      // As generation leaves it: its file is written at the next save.
      region->needsSave = true;
    }
  }
  // A game scene on the player, past its first load.
  std::shared_ptr<scenes::Scene_Game> playing(double x = 10.5, double y = 201) {
    placePlayer(x, y);
    generated(-4, 4);
    auto made = main.playWorld(main.scene, world);
    frame();
    EXPECT_FALSE(made->initialLoadingWorld);
    return made;
  }
  void pointAt(double x, double y) { main.onMouseMove(x, y); }
  void press(std::int32_t key) { main.onKeyDown(key, 0); }
  void release(std::int32_t key) { main.onKeyUp(key, 0); }
  // One frame as the game root and the engine run it.
  void frame() {
    main.scene->clear();
    std::shared_ptr<scenes::Scene_Base> running = main.currentScene;
    running->logic();
    // The HUD shows the tooltip and empties it in the same frame's render.
    if (auto game = std::dynamic_pointer_cast<scenes::Scene_Game>(running)) tooltipAfterLogic = game->tooltip;
    if (main.currentScene) main.currentScene->render();
    TextCache::updateExpiration();
    main.scene->render();
    main.mouseWheelDelta = 0;
    lastCursor = main.cursor;
    main.cursor = orvane::platform::Cursor::Default;
    ++main.tick;
  }
  std::string storePath(const std::string& relative) const {
    return storage.folder() + "/Stonewick2/saves/" + relative;
  }
  // The world a kill left with the player inside rock, put in the saves
  // folder afresh as tests/fixtures/saves/Inside_Rock holds it (its data
  // file and the player's region), its data file changed by edit first when
  // one is given, and opened as the current world. Whatever an earlier
  // opening saved there goes, so that each opening starts from the fixture.
  // Only the player's region is kept: the regions beside it stand in
  // generated and empty.
  void openInsideRock(const std::function<void(orvane::LocalStorage&)>& edit = nullptr) {
    // Closing waits for the world's queued writes, which would land on the
    // fresh copy.
    if (world && !world->isClosed()) world->close();
    world.reset();
    const std::string folder = storePath("Inside_Rock/");
    const std::string fixture = std::string(STONEWICK_SOURCE_DIR) + "/tests/fixtures/saves/Inside_Rock/";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    for (const char* file : {"data", "0"}) std::filesystem::copy_file(fixture + file, folder + file);
    if (edit) {
      auto store = fixture::worldStore("Inside_Rock");
      edit(*store);
      store->save();
      store->removeSaveOnExitListener();
    }
    World::fromSave("Inside_Rock", [&](std::shared_ptr<World> opened) { world = opened; }, [] {});
    ASSERT_TRUE(world);
    World::currentGame = world;
    generated(-4, -1);
    generated(1, 4);
  }

  GameState state;
  StorageTestFolder storage;
  fixture::PinnedRandom random;
  orvane::test::FakeWindow window{900, 360};
  Main main;
  std::shared_ptr<World> world;
  orvane::platform::Cursor lastCursor = orvane::platform::Cursor::Default;
  std::string tooltipAfterLogic;

 private:
  std::map<std::string, std::shared_ptr<orvane::Image>> savedImages_;
};

using GameSceneTest = GameSceneTestOf<::testing::Test>;
