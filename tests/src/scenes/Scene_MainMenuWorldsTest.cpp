/*
 * Tests that opening or creating a world from the main menu leaves the scenes, the world list, the
 * log and the files on disk as expected. MenuClickTest starts from the shared game fixture, drops
 * its world and makes a fresh main menu the current scene. Each test then prepares "World" with
 * listWorld and hand-written files and calls playWorld. It then checks which scene is current,
 * `World::currentGame`, `Scene_MainMenu::menuFrame`, the list entry's meta and the files in the
 * World folder. NewWorldTest adds startOver, which clears the list and the whole store between
 * table cases so that each `newWorld` call is judged on its own inputs.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <vector>

#include "app/GlobalSave.h"
#include "app/SaveFileMeta.h"
#include "orvane/LocalStorage.h"
#include "orvane/Log.h"
#include "orvane/platform/FileSystem.h"
#include "scenes/Scene_Loading.h"
#include "scenes/Scene_MainMenu.h"
#include "src/scenes/GameSceneFixture.h"
#include "support/NoFileHandles.h"

namespace {

using orvane::platform::FileSystem;
using orvane::Value;

std::string readFile(const std::string& path) {
  // Binary mode keeps the bytes exact, so a file's contents can be compared with what was written
  // or set aside.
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
    // Both the fixture's handle and `World::currentGame` are cleared, so a test that expects no
    // world after a failed open is not fooled by the fixture's own.
    world.reset();
    World::currentGame.reset();
    GlobalSave::loadSettings();
    // The menu is stored both as mainMenuScene and as currentScene; tests compare currentScene
    // against it to tell that the menu is still showing.
    main.mainMenuScene = scenes::Scene_Base::create<scenes::Scene_MainMenu>("mainMenu", main.scene);
    main.currentScene = main.mainMenuScene;
  }
  void TearDown() override {
    // The menu is released before the base teardown so it does not outlive the fixture's scene
    // root.
    main.mainMenuScene.reset();
    GameSceneTest::TearDown();
  }

  // Opens the world "World" as its row in the list does, or creates it as
  // the new-world page does, after a frame of the menu.
  void click() {
    // One frame runs first so the menu has been through its logic once before the click, as it
    // would have been on screen.
    frame();
    playWorld();
  }
  void playWorld() {
    scenes::Scene_MainMenu& menu = *main.mainMenuScene;
    // The list decides the path: a listed "World" goes through `loadWorldClick` with its meta, and
    // anything else goes through the new-world page with mode "survival".
    if (std::shared_ptr<SaveFileMeta> meta = GlobalSave::saveList.find("World")) {
      menu.loadWorldClick("World", *meta);
      return;
    }
    menu.newWorldName = "World";
    menu.newWorld("survival");
  }
  // Both date and dateCreated get the given date; tests later compare date against it to tell
  // whether an open touched the entry. A second call with the same name replaces the entry.
  void listWorld(const std::string& name, double date) {
    GlobalSave::saveList.set(name, std::make_shared<SaveFileMeta>(Value::map({{"date", date},
                                                                              {"dateCreated", date},
                                                                              {"createdVersion", "0.8.1"},
                                                                              {"lastOpenedVersion", "0.8.1"},
                                                                              {"name", name},
                                                                              {"visibleName", name},
                                                                              {"type", "survival"},
                                                                              {"seed", 7}})));
    // The list is written to storage as well as held in memory, as the menu would find it after a
    // restart.
    GlobalSave::saveSaveList();
  }
  // All per-world files live under the "World" folder of the test store; for example
  // `path("data")` names that world's data file.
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
  // A new entry gets a real timestamp, and for a fresh world the last-opened date equals the
  // creation date.
  EXPECT_GT(meta->date, 0);
  EXPECT_EQ(meta->date, meta->dateCreated);
  EXPECT_EQ(meta->createdVersion, "0.8.1");
  EXPECT_EQ(meta->lastOpenedVersion, "0.8.1");
  EXPECT_EQ(meta->name, "World");
  EXPECT_EQ(meta->visibleName, "World");
  EXPECT_EQ(meta->type, "survival");
  EXPECT_EQ(meta->seed, made.seed);
  // The generated seed lies in [0, 100000000).
  EXPECT_GE(made.seed, 0);
  EXPECT_LT(made.seed, 100000000);
  EXPECT_EQ(made.saveFile->data.get("seed").toInt(-1), made.seed);
  EXPECT_EQ(made.saveFile->data.get("inventory").size(), 40u);
  // The new entry is already in the stored list right after the click, not only at exit.
  EXPECT_TRUE(GlobalSave::localStorage->data.get("saveList").has("World")) << "the list is saved at once";
  // The new world is registered with onExit.
  EXPECT_TRUE(main.onExit.has(World::currentGame.get()));

  // The loading scene does the generating: after one more frame, region -300 has reached genStage
  // 1.1.
  frame();
  EXPECT_NEAR(World::currentGame->getRegion(-300)->genStage, 1.1, 1e-9) << "the loading scene generates";
}

TEST_F(MenuClickTest, ASavedWorldOpensStraightIntoTheGameAtItsSavedPlace) {
  // The world is saved with seed 321 and the player at (37.5, 190), closed, and then listed with
  // the date 5.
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
  // The camera is the negated player position, so x 37.5 gives camX -37.5 and y 190 gives camY
  // -190.
  EXPECT_EQ(main.gameScene->camX, -37.5);
  EXPECT_EQ(main.gameScene->camY, -190);
  EXPECT_EQ(scenes::Scene_MainMenu::menuFrame, "main");
  std::shared_ptr<SaveFileMeta> meta = GlobalSave::saveList.find("World");
  // Opening moves the entry's date past the listed 5.
  EXPECT_GT(meta->date, 5) << "opened now";
  EXPECT_EQ(meta->lastOpenedVersion, "0.8.1");
}

// Without a region file there is nothing of the world to play.
TEST_F(MenuClickTest, ASavedWorldThatCannotBeReadOpensNothingAndOverwritesNothing) {
  struct Case {
    const char* what;
    // A string is written raw as the file's bytes; a map is saved through LocalStorage in its
    // normal format; nullopt leaves no data file.
    std::optional<Value> data;  // a torn text, a map, or no data file
    const char* logLine;
  } cases[] = {
      {"a torn data file", Value("by8:gameModey8:surv"), "Warning! The data file of world World could not be read"},
      {"an empty data file", Value::map(), "holds nothing of a world"},
      {"no data file", std::nullopt, "has no data file"},
  };
  for (const Case& c : cases) {
    // Each case rebuilds the World folder from empty, so nothing from the previous case's
    // set-aside files remains.
    std::filesystem::remove_all(storePath("World"));
    std::filesystem::create_directories(storePath("World"));
    if (c.data && c.data->isString()) {
      FileSystem::writeAtomic(path("data"), c.data->asString());
    } else if (c.data) {
      orvane::LocalStorage store("/Stonewick2/saves/World/data", "/");
      store.data = *c.data;
      store.save();
      // The listener is removed so this short-lived store does not save again when the test later
      // dispatches onExit.
      store.removeSaveOnExitListener();
    }
    // These bytes are kept so the set-aside copy can be compared with them later; with no data
    // file the string stays empty.
    const std::string dataBytes = c.data ? readFile(path("data")) : "";
    // Only a region file already set aside exists, so the world has no region to play; the case
    // checks that this file is left as it was.
    FileSystem::writeAtomic(path("0.corrupt-5"), "a region file moved aside");
    listWorld("World", 5);
    // An earlier case leaves the page on "failLoad", so each round starts again from "main".
    scenes::Scene_MainMenu::menuFrame = "main";
    frame();
    // The capture starts after the frame, so it holds only what the click logs, and exactly one
    // line is expected.
    orvane::LogCapture log;
    playWorld();
    EXPECT_EQ(std::count(log.text().begin(), log.text().end(), '\n'), 1) << c.what << ": " << log.text();
    EXPECT_TRUE(log.contains(c.logLine)) << c.what << ": " << log.text();
    EXPECT_EQ(main.currentScene, main.mainMenuScene) << c.what;
    EXPECT_FALSE(main.gameScene) << c.what;
    EXPECT_FALSE(main.loadingScene) << c.what;
    EXPECT_FALSE(World::currentGame) << c.what;
    EXPECT_EQ(scenes::Scene_MainMenu::menuFrame, "failLoad") << c.what;
    // A failed open leaves the list entry's date at 5.
    EXPECT_EQ(GlobalSave::saveList.find("World")->date, 5) << c.what;

    frame();
    // A frame and an exit dispatch give any deferred saving its chance before the files are
    // checked.
    main.onExit.dispatch(0);
    EXPECT_EQ(readFile(path("0.corrupt-5")), "a region file moved aside") << c.what;
    bool keptAside = false;
    for (const std::string& name : FileSystem::list(storePath("World"))) {
      // rfind with position 0 is a prefix test; any file named "data.corrupt-…" whose bytes equal
      // the original counts as the kept copy.
      if (name.rfind("data.corrupt-", 0) == 0) keptAside = readFile(path(name)) == dataBytes;
    }
    // Torn text is moved aside and no data file is left behind. A readable but empty map stays in
    // place byte for byte, and a missing file stays missing.
    if (c.data && c.data->isString()) {
      EXPECT_TRUE(keptAside) << c.what;
      EXPECT_FALSE(FileSystem::exists(path("data"))) << c.what;
    } else if (c.data) {
      EXPECT_EQ(readFile(path("data")), dataBytes) << c.what;
    } else {
      EXPECT_FALSE(FileSystem::exists(path("data"))) << c.what;
    }
  }
}

// A world whose data file cannot be read opens from its regions as they
// are, with the seed and mode its row in the list shows: it is never
// offered for deletion. The same for a folder in the data file's place (an
// unpacking gone wrong).
TEST_F(MenuClickTest, ASavedWorldWhoseDataFileCannotBeReadOpensWithItsRegionsAndItsListEntry) {
  for (bool folder : {false, true}) {
    SCOPED_TRACE(folder ? "a folder" : "a torn file");
    std::filesystem::remove_all(storePath("World"));
    auto saved = World::fromNew("World", fixture::worldStore("World"), 7, "survival");
    // A generated region, a spawn spot and a plank at (20, 300) give the reopened world content
    // that can be checked without the data file.
    saved->getRegion(0)->generateWhole();
    saved->setSpawnSpot(orvane::Point(0, 201));
    ASSERT_TRUE(saved->setFG(20, 300, "planks_pine"));
    saved->saveAll();
    saved->close();
    saved.reset();
    // In the folder case the real data is moved to "data/data" and "data" becomes a directory, so
    // reading the data file fails even though its bytes still exist.
    if (folder) {
      const std::string data = readFile(path("data"));
      FileSystem::remove(path("data"));
      std::filesystem::create_directories(path("data"));
      FileSystem::writeAtomic(path("data/data"), data);
    } else {
      FileSystem::writeAtomic(path("data"), "by8:gameModey8:surv");
    }
    listWorld("World", 5);
    // The world was saved as "survival" but listed as "creative", so a "creative" world after
    // opening shows that the mode came from the list. The seed 7 matches in both places.
    GlobalSave::saveList.find("World")->type = "creative";
    scenes::Scene_MainMenu::menuFrame = "main";
    frame();
    orvane::LogCapture log;
    playWorld();
    EXPECT_TRUE(log.contains("Warning! The data file of world World could not be read (")) << log.text();
    // In the folder case the log names the cause as "(it is a folder)"; in the torn-file case the
    // reason's parenthesis simply closes.
    EXPECT_TRUE(log.contains(std::string(folder ? "(it is a folder)" : ")") + " and is kept as " +
                             path("data.corrupt-")))
        << log.text();
    EXPECT_TRUE(log.contains("; it is made anew with the seed 7 and the mode creative of the world list"))
        << log.text();
    ASSERT_TRUE(main.gameScene);
    EXPECT_EQ(main.currentScene, main.gameScene);
    EXPECT_EQ(scenes::Scene_MainMenu::menuFrame, "main");
    ASSERT_TRUE(World::currentGame);
    EXPECT_EQ(World::currentGame->seed, 7);
    EXPECT_EQ(World::currentGame->gameMode, "creative");
    EXPECT_EQ(World::currentGame->getFG(20, 300).name(), "planks_pine");
    EXPECT_GT(GlobalSave::saveList.find("World")->date, 5) << "opened now";
    // Back to the menu, no world played, for the next round.
    World::currentGame->close();
    World::currentGame.reset();
    main.gameScene.reset();
    main.loadingScene.reset();
    main.currentScene = main.mainMenuScene;
  }
}

// Out of file handles, the game cannot tell a good data file from a bad
// one: the world is not opened, the page says why and offers no deletion,
// and every file stays as it was.
TEST_F(MenuClickTest, AWorldWhoseDataFileCannotBeReadNowIsNotOpenedAndThePageSaysWhy) {
  auto saved = World::fromNew("World", fixture::worldStore("World"), 7, "survival");
  saved->setSpawnSpot(orvane::Point(0, 201));
  ASSERT_TRUE(saved->setFG(20, 300, "planks_pine"));
  saved->saveAll();
  saved->close();
  saved.reset();
  // Pending writes are flushed before the snapshot, so the "before" bytes are final.
  FileSystem::waitForBackgroundWrites();
  std::vector<std::pair<std::string, std::string>> before;
  // Every file of the world is recorded by name with its bytes, to be compared at the end.
  for (const std::string& name : FileSystem::list(storePath("World"))) before.emplace_back(name, readFile(path(name)));
  listWorld("World", 5);
  scenes::Scene_MainMenu::menuFrame = "main";
  frame();
  {
    // Handles are exhausted only while `none` is in scope; if that cannot be arranged, the test is
    // skipped with the reason NoFileHandles gives.
    NoFileHandles none;
    if (!none.held()) GTEST_SKIP() << NoFileHandles::whyNot;
    playWorld();
  }
  EXPECT_FALSE(main.gameScene);
  EXPECT_FALSE(World::currentGame);
  EXPECT_EQ(scenes::Scene_MainMenu::menuFrame, "cannotOpen");
  // The page's stated reason is the system text for EMFILE.
  EXPECT_EQ(main.mainMenuScene->openFailure, std::strerror(EMFILE));
  // Thirty frames later the page is still "cannotOpen"; nothing moves it away by itself.
  for (int i = 0; i < 30; ++i) frame();
  EXPECT_EQ(scenes::Scene_MainMenu::menuFrame, "cannotOpen");
  main.onExit.dispatch(0);
  FileSystem::waitForBackgroundWrites();
  std::vector<std::pair<std::string, std::string>> after;
  for (const std::string& name : FileSystem::list(storePath("World"))) after.emplace_back(name, readFile(path(name)));
  // Both snapshots are sorted, so the order in which the folder was listed does not matter.
  std::sort(before.begin(), before.end());
  std::sort(after.begin(), after.end());
  EXPECT_EQ(after, before);
}

// Clicked as soon as the world list shows, while its page change still runs:
// the page of the world that cannot be read (or of one from a later version)
// stays, and the list does not come back over it.
TEST_F(MenuClickTest, AWorldPageShownAsTheListComesInStays) {
  struct Case {
    const char* what;
    const char* lastOpened;
    const char* page;
  } cases[] = {{"no data file", "0.8.1", "failLoad"}, {"from a later version", "9.0.0", "confirmLoadFuture"}};
  for (const Case& c : cases) {
    // With the folder gone, the listed world has no data file.
    std::filesystem::remove_all(storePath("World"));
    listWorld("World", 5);
    // "9.0.0" is later than the "0.8.1" the list otherwise records.
    GlobalSave::saveList.find("World")->lastOpenedVersion = c.lastOpened;
    // Showing "main" and then changing to "singleplayer" starts a page transition.
    scenes::Scene_MainMenu::showMenuScreen("main");
    scenes::Scene_MainMenu::changeMenuScreen("singleplayer");
    // Frames run until menuFrame becomes "singleplayer", capped at 30 so a transition that never
    // finishes still ends the loop.
    for (int i = 0; i < 30 && scenes::Scene_MainMenu::menuFrame != "singleplayer"; ++i) frame();
    // A positive menuTimer means the transition is still running when the click comes.
    ASSERT_GT(scenes::Scene_MainMenu::menuTimer, 0) << c.what << ": the list still coming in";
    playWorld();
    // On every one of the next 30 frames the page stays at the case's page; the finishing
    // transition must not put the list back over it.
    for (int i = 0; i < 30; ++i) {
      frame();
      ASSERT_EQ(scenes::Scene_MainMenu::menuFrame, c.page) << c.what << ", frame " << i;
    }
  }
}

}  // namespace

namespace {

// newWorld on a menu of its own, in a storage folder that each case empties.
class NewWorldTest : public MenuClickTest {
 protected:
  scenes::Scene_MainMenu& menu() { return *main.mainMenuScene; }
  // Nothing of an earlier case: no world, no list entry, no folder.
  void startOver() {
    // A world from a successful earlier case is closed before its handle is dropped.
    if (World::currentGame) World::currentGame->close();
    World::currentGame.reset();
    main.loadingScene.reset();
    main.currentScene = main.mainMenuScene;
    GlobalSave::saveList.clear();
    GlobalSave::saveSaveList();
    // An empty name removes the whole store, including leftover folders that are not in the list.
    std::filesystem::remove_all(storePath(""));
  }
  // The folder holds a region file but no list entry, standing for a leftover that still occupies
  // the name.
  void folder(const std::string& name) {
    std::filesystem::create_directories(storePath(name));
    FileSystem::writeAtomic(storePath(name + "/0"), "a region of another seed");
  }
};

// The bounds are inclusive: `numbered("W", 1, 3)` gives W1, W2 and W3.
std::vector<std::string> numbered(const std::string& name, int from, int to) {
  std::vector<std::string> names;
  for (int n = from; n <= to; ++n) names.push_back(name + std::to_string(n));
  return names;
}

TEST_F(NewWorldTest, TheStorageNameIsTheTypedNameWithUnderscoresAndTheFirstFreeNumber) {
  struct Case {
    const char* what;
    std::optional<std::string> typed;
    std::vector<std::string> listed;   // storage names in the world list
    std::vector<std::string> folders;  // folders left in the saves folder
    std::optional<std::string> storage;  // none: nothing starts
  };
  // Fifty names: W and W1 to W49, so every number is taken.
  std::vector<std::string> fortyNine = numbered("W", 1, 49);
  fortyNine.push_back("W");
  // W and W1 to W48 leave W49 as the only free number.
  std::vector<std::string> fortyEight = numbered("W", 1, 48);
  fortyEight.push_back("W");
  // Characters other than ASCII letters and digits become underscores ("My world." gives
  // "My_world_"), and the two bytes of one non-ASCII character become one underscore. A name taken
  // by the list or by a folder gets the first free number from 1 to 49; with none free, or with no
  // or an empty name, nothing starts.
  const std::vector<Case> cases = {
      {"a space and a full stop", "My world.", {}, {}, "My_world_"},
      {"letters keep their case", "aBc 09", {}, {}, "aBc_09"},
      {"a second world of a name", "World", {"World"}, {}, "World1"},
      {"a third world of a name", "World", {"World", "World1"}, {}, "World2"},
      {"only a replaced character differs", "My world", {"My_world"}, {}, "My_world1"},
      {"a leftover folder counts as taken", "Old", {}, {"Old"}, "Old1"},
      {"a leftover numbered folder too", "Old", {"Old"}, {"Old1"}, "Old2"},
      {"the 49th number is the last", "W", fortyEight, {}, "W49"},
      {"49 numbers taken", "W", fortyNine, {}, std::nullopt},
      {"the last number taken by a folder", "W", fortyEight, {"W49"}, std::nullopt},
      {"a letter outside ASCII is one character", "\xC3\x9C" "ber", {}, {}, "_ber"},
      {"no name at all", std::nullopt, {}, {}, std::nullopt},
      {"an empty name would be the saves folder", "", {}, {}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    startOver();
    for (const std::string& name : c.listed) listWorld(name, 5);
    for (const std::string& name : c.folders) folder(name);
    menu().newWorldName = c.typed;
    // A fixed seed keeps the seed out of this test.
    menu().newWorldSeed = "77";
    const std::size_t listedBefore = GlobalSave::saveList.size();

    const bool started = menu().newWorld("creative");
    // The return value says whether a world started, and a world starts exactly when the case
    // expects a storage name.
    ASSERT_EQ(started, c.storage.has_value());
    if (!started) {
      EXPECT_EQ(GlobalSave::saveList.size(), listedBefore);
      EXPECT_EQ(main.currentScene, main.mainMenuScene);
      EXPECT_FALSE(World::currentGame);
      continue;
    }
    EXPECT_EQ(menu().saveName, *c.storage);
    // A new world is not flagged as a loaded one.
    EXPECT_FALSE(menu().loadWorld);
    std::shared_ptr<SaveFileMeta> meta = GlobalSave::saveList.find(*c.storage);
    ASSERT_TRUE(meta);
    EXPECT_EQ(meta->name, *c.storage);
    EXPECT_EQ(meta->visibleName, *c.typed) << "the shown name stays as typed";
    EXPECT_EQ(meta->type, "creative");
    ASSERT_TRUE(World::currentGame);
    EXPECT_EQ(World::currentGame->saveName, *c.storage);
    EXPECT_EQ(World::currentGame->gameMode, "creative");
    EXPECT_EQ(main.currentScene, main.loadingScene);
    // The new world's save reports NoFile on its last load: it did not read over a leftover.
    EXPECT_EQ(World::currentGame->saveFile->lastLoad(), orvane::LocalStorage::LoadResult::NoFile)
        << "a new world starts from no file";
    for (const std::string& name : c.folders) {
      EXPECT_EQ(readFile(storePath(name + "/0")), "a region of another seed") << "a leftover stays untouched";
    }
  }
}

TEST_F(NewWorldTest, TheSeedIsTheNumberTheTextStartsWithWrappedTo32Bits) {
  struct Case {
    std::optional<std::string> text;
    std::int32_t seed;
  };
  // Digits at the start are read and wrapped to 32 bits: "3000000000" gives 3000000000 −
  // 4294967296 = −1294967296. An optional sign is taken, reading stops at the first non-digit
  // ("12ab" gives 12), and no leading digit gives 0, even after a space.
  const Case cases[] = {
      {std::nullopt, 12345678},  // floor(0.123456789 × 100000000)
      {"12345", 12345},
      {"0", 0},
      {"2147483647", 2147483647},
      {"2147483648", -2147483647 - 1},
      {"3000000000", -1294967296},
      {"4294967296", 0},
      {"9999999999", 1410065407},
      {"123456789012345678901234567890", 1312754386},  // its low 32 bits
      {"-5", -5},
      {"+5", 5},
      {"12ab", 12},
      {"abc", 0},
      {"-", 0},
      {"", 0},
      {" 5", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.value_or("(unset)"));
    startOver();
    // The random source is pinned anew each case, so an unset seed and the refilled field both
    // come from 0.123456789.
    random.set({0.123456789});
    menu().newWorldName = "Seeded";
    menu().newWorldSeed = c.text;
    ASSERT_TRUE(menu().newWorld("survival"));
    ASSERT_TRUE(World::currentGame);
    EXPECT_EQ(World::currentGame->seed, c.seed);
    EXPECT_EQ(World::currentGame->saveFile->data.get("seed").toInt(1), c.seed);
    EXPECT_EQ(GlobalSave::saveList.find("Seeded")->seed, c.seed);
    // After starting, the seed field is refilled from the same pinned value, ready for the next
    // world.
    EXPECT_EQ(menu().newWorldSeed, "12345678") << "a fresh seed for the next world";
  }
}

}  // namespace
