// The pause menu over a running world and save-and-quit, in scripted frames.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/GlobalSave.h"
#include "app/Main.h"
#include "app/SaveFileMeta.h"
#include "app/SaveManager.h"
#include "orvane/LocalStorage.h"
#include "orvane/Log.h"
#include "orvane/Unserializer.h"
#include "orvane/platform/FileSystem.h"
#include "src/scenes/MenuFixture.h"
#include "support/FullDisk.h"
#include "support/ImmovableFolder.h"
#include "support/SlowDisk.h"

namespace {

using orvane::Value;
using orvane::platform::FileSystem;
using scenes::INVENTORY_TYPE;
using scenes::Scene_MainMenu;

constexpr std::int32_t kEscape = 27;
constexpr std::int32_t kE = 101;
// The wide buttons of the pause page, at their height plus a few pixels, in
// the part of the bar that takes the pointer.
constexpr double kBarX = 100, kUnpauseY = 104, kSettingsY = 154, kSaveAndQuitY = 254;

// A game scene on a world, with the main menu it returns to.
class PauseTest : public MenuTest {
 protected:
  std::shared_ptr<World> reopen(const std::string& name = "play") {
    std::shared_ptr<World> opened;
    World::fromSave(name, [&](std::shared_ptr<World> w) { opened = w; }, [] {});
    return opened;
  }
};

TEST_F(PauseTest, EscapeShowsThePausePageAndTheUnpauseButtonOrEscapeResumes) {
  auto game = playing();
  tap(kEscape);
  EXPECT_TRUE(game->paused);
  EXPECT_EQ(Scene_MainMenu::menuFrame, "pause");
  EXPECT_TRUE(shown("Paused", "title"));
  EXPECT_TRUE(shown("Unpause", "button2"));
  EXPECT_TRUE(shown("Save and quit", "button2"));
  EXPECT_TRUE(shown("By: Quenbrook"));
  const double clock = world->gameTime;

  clickAt(kBarX, kUnpauseY);
  EXPECT_FALSE(game->paused);
  frame();
  EXPECT_GT(world->gameTime, clock) << "the clock runs again";
  EXPECT_FALSE(shown("Paused", "title")) << "the menu is no longer drawn";

  // Escape on the settings page resumes; the next Escape shows the pause
  // page, not the settings.
  tap(kEscape);
  clickAt(kBarX, kSettingsY);
  settle();
  EXPECT_EQ(Scene_MainMenu::menuFrame, "settings");
  EXPECT_TRUE(shown("Graphics/Quality", "button2"));
  tap(kEscape);
  EXPECT_FALSE(game->paused);
  tap(kEscape);
  EXPECT_TRUE(game->paused);
  EXPECT_EQ(Scene_MainMenu::menuFrame, "pause");
}

// Whatever page change the menus had under way: the world list still coming
// in when a world was opened from it, or the settings asked for just before
// the game was resumed and paused again.
TEST_F(PauseTest, EscapeAlwaysShowsThePausePageWithItsButtons) {
  auto showsThePausePage = [this](const char* what) {
    // Longer than any page change runs.
    for (int i = 0; i < 30; ++i) {
      frame();
      ASSERT_EQ(Scene_MainMenu::menuFrame, "pause") << what << ", frame " << i;
      ASSERT_TRUE(shown("Unpause", "button2")) << what << ", frame " << i;
    }
  };
  placePlayer(10.5, 201);
  generated(-4, 4);
  world->saveAll();
  world->close();
  GlobalSave::saveList.set("play", std::make_shared<SaveFileMeta>(Value::map(
                                       {{"name", "play"}, {"date", 5}, {"lastOpenedVersion", Main::VERSION}})));
  showMenuPage("main");
  // The Play bar's page change, and the first world row clicked as soon as
  // the list shows.
  Scene_MainMenu::changeMenuScreen("singleplayer");
  for (int i = 0; i < 30 && Scene_MainMenu::menuFrame != "singleplayer"; ++i) frame();
  ASSERT_EQ(Scene_MainMenu::menuFrame, "singleplayer");
  ASSERT_GT(Scene_MainMenu::menuTimer, 0) << "the list still coming in";
  menu().loadWorldClick("play", *GlobalSave::saveList.find("play"));
  ASSERT_EQ(main.currentScene, main.gameScene);
  world = main.gameScene->world;
  World::currentGame = world;
  auto game = main.gameScene;
  for (int i = 0; i < 30 && game->initialLoadingWorld; ++i) frame();
  ASSERT_FALSE(game->initialLoadingWorld);

  tap(kEscape);
  ASSERT_TRUE(game->paused);
  showsThePausePage("a world opened as the list came in");

  clickAt(kBarX, kSettingsY);
  tap(kEscape);
  ASSERT_FALSE(game->paused);
  tap(kEscape);
  ASSERT_TRUE(game->paused);
  showsThePausePage("paused again as the settings were coming in");
}

TEST_F(PauseTest, TheSettingsBackButtonsLeadBackToThePausePage) {
  auto game = playing();
  tap(kEscape);
  clickAt(kBarX, kSettingsY);
  settle();
  clickAt(80, 184);  // Controls
  settle();
  ASSERT_EQ(Scene_MainMenu::menuFrame, "settings4");
  clickAt(kBarX, H - 46);  // the page's Back
  settle();
  ASSERT_EQ(Scene_MainMenu::menuFrame, "settings");
  clickAt(80, H - 36);  // the hub's Back
  settle();
  EXPECT_EQ(Scene_MainMenu::menuFrame, "pause");
  EXPECT_TRUE(game->paused);
  EXPECT_TRUE(shown("Paused", "title"));
}

TEST_F(PauseTest, AHelpPageShowsItsTextOnlyForHelp1AndLeadsBackToPause) {
  auto game = playing();
  tap(kEscape);
  Scene_MainMenu::menuFrame = "help1";
  frame();
  EXPECT_TRUE(shown("Info", "title"));
  Scene_MainMenu::menuFrame = "help2";
  frame();
  EXPECT_FALSE(shown("Info", "title"));
  EXPECT_TRUE(shown("Back", "button2"));
  clickAt(kBarX, H - 46);
  settle();
  EXPECT_EQ(Scene_MainMenu::menuFrame, "pause");
}

TEST_F(PauseTest, TheSaveAndQuitButtonSavesAndShowsTheMainMenu) {
  auto game = playing(10.5, 201);
  ASSERT_TRUE(world->setFG(12, 150, "gold_block"));
  tap(kEscape);
  clickAt(kBarX, kSaveAndQuitY);
  EXPECT_EQ(main.currentScene, main.mainMenuScene);
  EXPECT_EQ(Scene_MainMenu::menuFrame, "main");
  frame();
  EXPECT_TRUE(shown("Play", "button2")) << "the title page";
  std::shared_ptr<World> back = reopen();
  ASSERT_TRUE(back);
  EXPECT_EQ(back->getFG(12, 150).name(), "gold_block");
  back->close();
}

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

// The files as another program sees them the moment the title page shows:
// read plainly, not through the game's own reads, which would wait.
TEST_F(PauseTest, SaveAndQuitShowsTheTitlePageOnlyOnceTheFilesHaveLanded) {
  auto game = playing(10.5, 201);
  ASSERT_TRUE(world->setFG(12, 150, "gold_block"));
  placePlayer(11.25, 201);
  SlowDisk disk;
  game->exitGame();
  EXPECT_EQ(main.currentScene, main.mainMenuScene);
  auto plain = [this](const std::string& file) {
    std::ifstream in(storePath(file), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  };
  EXPECT_EQ(orvane::Unserializer::read(plain("play/data")).get("char").get("x").toNumber(), 11.25);
  EXPECT_NE(plain("play/0").find("gold_block"), std::string::npos) << "the region with the placed block";
}

// Nothing is lost: the world stays open, paused, with all it held, the page
// says why in the game's words and the system's, and the button tries again.
TEST_F(PauseTest, SaveAndQuitThatCannotSaveStaysInThePausedWorldSaysWhyAndTriesAgain) {
  const std::string words = Language::get("SAVE_FAILED");
  const std::string why = "No space left on device";
  auto game = playing(10.5, 201);
  ASSERT_TRUE(world->setFG(12, 150, "gold_block"));
  placePlayer(11.25, 201);
  tap(kEscape);
  {
    FullDisk disk;
    orvane::LogCapture log;
    clickAt(kBarX, kSaveAndQuitY);
    EXPECT_TRUE(log.contains("Save and quit stays in world play, paused: it could not be saved")) << log.text();
  }
  EXPECT_EQ(main.currentScene, game);
  EXPECT_TRUE(game->paused);
  EXPECT_FALSE(world->isClosed());
  EXPECT_EQ(world->getFG(12, 150).name(), "gold_block") << "the region stays in memory";
  frame();
  EXPECT_EQ(Scene_MainMenu::menuFrame, "pause");
  EXPECT_TRUE(shown("Save and quit", "button2"));
  EXPECT_TRUE(shown(words));
  EXPECT_TRUE(shown(why));
  EXPECT_EQ(textColour(why), 0xFF0000u);
  EXPECT_NE(orvane::LocalStorage::peek("play/data", "/Stonewick2/saves")->get("char").get("x").toNumber(), 11.25)
      << "nothing written on the full disk";

  // Told until the game is paused anew.
  tap(kEscape);
  tap(kEscape);
  EXPECT_TRUE(game->paused);
  EXPECT_FALSE(shown(words));

  clickAt(kBarX, kSaveAndQuitY);
  EXPECT_EQ(main.currentScene, main.mainMenuScene);
  EXPECT_TRUE(world->isClosed());
  std::shared_ptr<World> back = reopen();
  ASSERT_TRUE(back);
  EXPECT_EQ(back->getFG(12, 150).name(), "gold_block");
  EXPECT_EQ(back->mobs.get("char").get("x").toNumber(), 11.25);
  back->close();
}

// A folder at a region file's place that may be neither read nor moved: the
// region lives in memory only. Save and quit stays and names the region; once
// the folder may be moved, the button saves the region's play after all.
TEST_F(PauseTest, SaveAndQuitStaysAndNamesARegionThatHasNoFileToBeSavedIn) {
  auto game = playing(10.5, 201);
  const std::string blocked = storePath("play/-6");
  std::filesystem::create_directories(blocked);
  ImmovableFolder immovable(blocked);
  if (!immovable.held()) GTEST_SKIP() << "this file system keeps no folder from being moved";
  {
    orvane::LogCapture log;
    ASSERT_TRUE(world->setFG(-890, 150, "gold_block"));
    ASSERT_FALSE(world->getRegion(-890)->storage) << log.text();
  }
  tap(kEscape);
  clickAt(kBarX, kSaveAndQuitY);
  EXPECT_EQ(main.currentScene, game);
  EXPECT_TRUE(game->paused);
  EXPECT_FALSE(world->isClosed());
  EXPECT_EQ(world->getFG(-890, 150).name(), "gold_block") << "the region stays in memory";
  frame();
  const std::string why = "region -6's file can be neither opened nor moved aside (Operation not permitted)";
  EXPECT_TRUE(shown(why));

  immovable.release();
  clickAt(kBarX, kSaveAndQuitY);
  EXPECT_EQ(main.currentScene, main.mainMenuScene);
  EXPECT_TRUE(std::filesystem::is_regular_file(blocked));
  std::shared_ptr<World> back = reopen();
  ASSERT_TRUE(back);
  EXPECT_EQ(back->getFG(-890, 150).name(), "gold_block");
  back->close();
  bool keptAside = false;
  for (const auto& entry : std::filesystem::directory_iterator(storePath("play"))) {
    keptAside |= entry.is_directory() && entry.path().filename().string().rfind("-6.corrupt-", 0) == 0;
  }
  EXPECT_TRUE(keptAside) << "what stood there is kept";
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

TEST_F(PauseTest, AWorldLeftBySaveAndQuitAndThenDeletedStaysDeletedWhenAnotherWorldStarts) {
  auto game = playing(10.5, 201);
  ASSERT_TRUE(world->setFG(12, 150, "gold_block"));
  game->exitGame();
  EXPECT_TRUE(SaveManager::deleteWorld("play", nullptr));

  auto next = World::fromNew("next", fixture::worldStore("next"), 99, "survival");
  main.playWorld(main.scene, next);
  EXPECT_EQ(main.gameScene->world, next);
  EXPECT_FALSE(std::filesystem::exists(storePath("play"))) << "the world left is not saved again";
  next->close();
}

// Another world started while the one played cannot be saved: the one
// played stays, as save and quit keeps it.
TEST_F(PauseTest, AnotherWorldDoesNotStartOverAWorldThatCannotBeSaved) {
  auto game = playing(10.5, 201);
  ASSERT_TRUE(world->setFG(12, 150, "gold_block"));
  auto next = World::fromNew("next", fixture::worldStore("next"), 99, "survival");
  {
    FullDisk disk;
    orvane::LogCapture log;
    EXPECT_EQ(main.playWorld(main.scene, next), nullptr);
    EXPECT_TRUE(log.contains("World next is not played: world play stays, paused: it could not be saved"))
        << log.text();
  }
  EXPECT_EQ(main.gameScene, game);
  EXPECT_EQ(main.currentScene, game);
  EXPECT_TRUE(game->paused);
  EXPECT_FALSE(world->isClosed());
  EXPECT_EQ(world->getFG(12, 150).name(), "gold_block");
  frame();
  EXPECT_TRUE(shown(Language::get("SAVE_FAILED")));
  EXPECT_TRUE(shown("No space left on device"));
  next->close();
}

// ---- leaving with a screen open ----------------------------------------------------

TEST_F(PauseTest, EveryWayOutOfAWorldSavesWhatItsOpenScreenHeld) {
  enum class Road { SaveAndQuit, WindowClosed, AnotherWorld };
  struct Case {
    const char* world;
    Road road;
  } cases[] = {{"quit", Road::SaveAndQuit}, {"closed", Road::WindowClosed}, {"replaced", Road::AnotherWorld}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.world);
    world->close();
    world = World::fromNew(c.world, fixture::worldStore(c.world), 1234, "survival");
    World::currentGame = world;
    auto game = playing(10.5, 201);
    // Paused, and the inventory opened over the pause menu.
    tap(kEscape);
    tap(kE);
    ASSERT_TRUE(game->paused);
    ASSERT_EQ(game->currentInventory.type, INVENTORY_TYPE::MAIN);
    game->inCrafting = {Item("coal", 3), Item("stick", 2)};
    game->draggingItem.item = Item("wool", 5, Value::map({{"type", "red"}}));

    std::shared_ptr<World> next;
    switch (c.road) {
      case Road::SaveAndQuit:
        clickAt(kBarX, kSaveAndQuitY);
        ASSERT_EQ(main.currentScene, main.mainMenuScene);
        break;
      case Road::WindowClosed:
        main.onExit.dispatch(0);
        world->close();
        break;
      case Road::AnotherWorld:
        next = World::fromNew("next", fixture::worldStore("next"), 99, "survival");
        main.playWorld(main.scene, next);
        EXPECT_TRUE(world->isClosed()) << "the world replaced is left";
        break;
    }
    EXPECT_EQ(game->currentInventory.type, INVENTORY_TYPE::CLOSED);
    EXPECT_TRUE(game->inCrafting.empty());
    EXPECT_EQ(game->draggingItem.item.count, 0);

    std::shared_ptr<World> back = reopen(c.world);
    ASSERT_TRUE(back);
    back->getRegion(10.5);
    std::vector<std::string> stacks;
    for (const auto& [id, drop] : back->drops.asMap()) {
      stacks.push_back(drop.get("type").asString() + " x" + drop.get("count").toString());
      EXPECT_EQ(drop.get("x").toNumber(), 10.5) << "at the player";
      if (drop.get("type").asString() == "wool") {
        EXPECT_EQ(drop.get("data"), Value::map({{"type", "red"}}));
      }
    }
    std::sort(stacks.begin(), stacks.end());
    EXPECT_EQ(stacks, (std::vector<std::string>{"coal x3", "stick x2", "wool x5"}));
    back->close();
    if (next) next->close();
    main.gameScene.reset();
    main.currentScene.reset();
  }
}

}  // namespace
