// The world pages in scripted frames of the main menu: creating a world,
// the focus keys of its boxes, renaming, deleting, a failed load, a newer
// save and the information page.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "app/SaveFileMeta.h"
#include "orvane/InputField.h"
#include "orvane/LocalStorage.h"
#include "scenes/Scene_Loading.h"
#include "src/scenes/MenuFixture.h"

namespace {

namespace fs = std::filesystem;
using orvane::Value;
using scenes::Scene_MainMenu;

// Key codes passed to press, tap and release in the focus test.
constexpr std::int32_t kTab = 9, kReturn = 13, kLeftShift = 0x400000E1;
// The two small buttons of a card, at its row of buttons (plus a few pixels).
constexpr double kLeftX = 900.0 / 2 - 112, kRightX = 900.0 / 2 + 112;

// Fixture for the world pages: it writes list entries through to storage and reads them back as
// the next start would.
class WorldPagesTest : public MenuTest {
 protected:
  // A nullopt version stores a null lastOpenedVersion; the date is fixed at 5 for every entry.
  void listWorld(const std::string& name, const std::string& shown, std::optional<std::string> version = "0.8.1") {
    GlobalSave::saveList.set(name, std::make_shared<SaveFileMeta>(Value::map({{"date", 5.0},
                                                                              {"dateCreated", 5.0},
                                                                              {"createdVersion", "0.8.1"},
                                                                              {"lastOpenedVersion",
                                                                               version ? Value(*version) : Value()},
                                                                              {"name", name},
                                                                              {"visibleName", shown},
                                                                              {"type", "survival"},
                                                                              {"seed", 7}})));
    // Saving the list right away lets storedEntry see the entry in the store.
    GlobalSave::saveSaveList();
  }
  // The world list as the next start reads it.
  static std::shared_ptr<SaveFileMeta> storedEntry(const std::string& name) {
    orvane::LocalStorage store("Settings", "Stonewick2");
    // The listener is removed so that this second copy of the store is not saved again when the
    // program exits.
    store.removeSaveOnExitListener();
    Value entry = store.data.get("saveList").get(name);
    // Null when the name has no map in the stored list, so tests can check a removal with
    // EXPECT_FALSE.
    return entry.isMap() ? std::make_shared<SaveFileMeta>(entry) : nullptr;
  }
  // The fixture's world "play" saved and left, as a world of the list.
  void savedPlay(std::optional<std::string> version = "0.8.1") {
    // The world's files are written before it closes, so the entry that follows points at real
    // data.
    world->saveAll();
    world->close();
    listWorld("play", "Play world", version);
  }
  void chooseWorld(const std::string& name, const std::string& shown) {
    // Sets the same two fields that a row's icon press sets.
    menu().toEdit = name;
    menu().toEditN = shown;
  }
};

TEST_F(WorldPagesTest, TheNewWorldPageStartsTheTypedWorldInTheChosenMode) {
  menu().newWorldName = "My world";
  menu().newWorldSeed = "42";
  showMenuPage("newWorld");
  EXPECT_TRUE(shown("World name:"));
  EXPECT_TRUE(shown("Seed number:"));
  // The right button at y 249 starts the world in creative mode; spaces in the typed name become
  // underscores in the save name, while the shown name keeps them.
  clickAt(kRightX, 249);
  ASSERT_EQ(main.currentScene, main.loadingScene);
  EXPECT_EQ(Scene_MainMenu::menuFrame, "main");
  ASSERT_TRUE(World::currentGame);
  EXPECT_EQ(World::currentGame->saveName, "My_world");
  EXPECT_EQ(World::currentGame->gameMode, "creative");
  EXPECT_EQ(World::currentGame->seed, 42);
  EXPECT_EQ(menu().gameMode, "creative");
  EXPECT_EQ(storedEntry("My_world")->visibleName, "My world");
}

TEST_F(WorldPagesTest, WithoutANameTheNewWorldPageStaysAndCancelGoesToTheList) {
  menu().newWorldName.reset();
  showMenuPage("newWorld");
  // With no name, the left button neither starts a world nor lists one, and the page stays.
  clickAt(kLeftX, 249);
  EXPECT_EQ(main.currentScene, main.mainMenuScene);
  EXPECT_EQ(Scene_MainMenu::menuFrame, "newWorld");
  EXPECT_EQ(GlobalSave::saveList.size(), 0u);
  // The back bar near the bottom returns to the world list once settle has run the change.
  clickAt(100, H - 46);
  settle();
  EXPECT_EQ(Scene_MainMenu::menuFrame, "singleplayer");
}

TEST_F(WorldPagesTest, TabAndReturnMoveTheKeyboardBetweenTheNameAndTheSeed) {
  menu().newWorldName = "Nameless";
  menu().newWorldSeed = "42";
  showMenuPage("newWorld");
  struct Step {
    const char* what;
    std::string from;
    std::int32_t key;
    bool shift;
    std::string to;
  } steps[] = {
      {"Tab from the name", "worldName", kTab, false, "worldSeed"},
      {"Tab on the seed", "worldSeed", kTab, false, "worldSeed"},
      {"Shift+Tab from the seed", "worldSeed", kTab, true, "worldName"},
      {"Shift+Tab on the name", "worldName", kTab, true, "worldName"},
      {"Return from the name", "worldName", kReturn, false, "worldSeed"},
      {"Return on the seed", "worldSeed", kReturn, false, "worldSeed"},
  };
  for (const Step& s : steps) {
    UI::selectedGUI = s.from;
    frame();
    // Shift is held only around the tap, so the next step starts with it up.
    if (s.shift) press(kLeftShift);
    tap(s.key);
    if (s.shift) release(kLeftShift);
    EXPECT_EQ(UI::selectedGUI, s.to) << s.what;
    frame();
    const std::string other = s.to == "worldName" ? "worldSeed" : "worldName";
    // After a frame, only the box named by selectedGUI has input focus.
    EXPECT_TRUE(Scene_MainMenu::fields.at(s.to).input->get_focused()) << s.what;
    EXPECT_FALSE(Scene_MainMenu::fields.at(other).input->get_focused()) << s.what << ": one box takes the keys";
  }
}

TEST_F(WorldPagesTest, RenamingChangesOnlyTheShownNameAndSavesTheList) {
  savedPlay();
  chooseWorld("play", "Play world");
  menu().editWorldName = "Renamed";
  showMenuPage("editWorld");
  EXPECT_TRUE(shown("Edit save information for 'Play world':"));
  // Cancel on the right leaves the stored shown name untouched.
  clickAt(kRightX, 219);  // Cancel
  settle();
  EXPECT_EQ(Scene_MainMenu::menuFrame, "singleplayer");
  EXPECT_EQ(storedEntry("play")->visibleName, "Play world");

  showMenuPage("editWorld");
  clickAt(kLeftX, 219);  // Okay
  settle();
  EXPECT_EQ(Scene_MainMenu::menuFrame, "singleplayer");
  EXPECT_EQ(storedEntry("play")->visibleName, "Renamed");
  // Okay changes only visibleName; the storage name and the world's files stay.
  EXPECT_EQ(storedEntry("play")->name, "play");
  EXPECT_TRUE(fs::exists(storePath("play/data"))) << "the files stay";
}

TEST_F(WorldPagesTest, DeletingAsksFirstAndThenRemovesTheWorldForGood) {
  savedPlay();
  chooseWorld("play", "Play world");
  showMenuPage("confirmDelete");
  EXPECT_TRUE(shown("Are you sure you want to delete this world?\n\n'Play world'"));
  // Cancel is on the right and keeps the folder.
  clickAt(kRightX, 249);  // Cancel
  settle();
  EXPECT_EQ(Scene_MainMenu::menuFrame, "singleplayer");
  EXPECT_TRUE(fs::exists(storePath("play/data")));

  showMenuPage("confirmDelete");
  clickAt(kLeftX, 249);  // Yes
  settle();
  EXPECT_EQ(Scene_MainMenu::menuFrame, "singleplayer");
  EXPECT_FALSE(GlobalSave::saveList.has("play"));
  EXPECT_FALSE(storedEntry("play"));
  EXPECT_TRUE(GlobalSave::organizedSaveList.empty()) << "the list shows it gone";
  // The folder is checked only after the exit signal has been sent.
  main.onExit.dispatch(0);
  EXPECT_FALSE(fs::exists(storePath("play")));
}

TEST_F(WorldPagesTest, AWorldThatFailsToLoadCanBeKeptOrDeleted) {
  listWorld("broken", "Broken world");
  fs::create_directories(storePath("broken"));
  // The data file is written so that loading it fails.
  std::ofstream(storePath("broken/data")) << "by8:gameModey8:surv";
  showMenuPage("singleplayer");
  // Loading fails, so the menu goes to failLoad.
  menu().loadWorldClick("broken", *GlobalSave::saveList.find("broken"));
  EXPECT_EQ(Scene_MainMenu::menuFrame, "failLoad");
  frame();
  EXPECT_TRUE(shown("'Broken world' failed to load!\nIt probably wasn't saved properly.\nWould you like to delete "
                    "this world?"));
  clickAt(kRightX, 229);  // No
  settle();
  EXPECT_EQ(Scene_MainMenu::menuFrame, "singleplayer");
  EXPECT_TRUE(GlobalSave::saveList.has("broken"));

  // No has left the page, so failLoad is set again to try Yes.
  Scene_MainMenu::menuFrame = "failLoad";
  frame();
  clickAt(kLeftX, 229);  // Yes
  settle();
  EXPECT_EQ(Scene_MainMenu::menuFrame, "singleplayer");
  EXPECT_FALSE(GlobalSave::saveList.has("broken"));
  EXPECT_FALSE(fs::exists(storePath("broken")));
}

TEST_F(WorldPagesTest, YesAfterAFailedLoadOfAnEditedEntryTakesItOffTheListAndTouchesNoFile) {
  // Names no world folder can have, and what lies where they would lead.
  const struct {
    const char* name;
    const char* lying;
  } cases[] = {{"keep/me", "keep/me/data"}, {"..", "../kept"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::create_directories(fs::path(storePath(c.lying)).parent_path());
    // Appending keeps any file an earlier case left in place.
    std::ofstream(storePath(c.lying), std::ios::app) << "kept";
    listWorld(c.name, "Edited");
    showMenuPage("singleplayer");
    menu().loadWorldClick(c.name, *GlobalSave::saveList.find(c.name));
    ASSERT_EQ(Scene_MainMenu::menuFrame, "failLoad");
    frame();
    clickAt(kLeftX, 229);  // Yes
    settle();
    EXPECT_EQ(Scene_MainMenu::menuFrame, "singleplayer");
    EXPECT_FALSE(GlobalSave::saveList.has(c.name));
    EXPECT_FALSE(storedEntry(c.name));
    // Yes takes the entry off the list and out of the store, and the file at that path remains.
    EXPECT_TRUE(fs::exists(storePath(c.lying)));
  }
}

TEST_F(WorldPagesTest, ASaveOfANewerGameIsNotOpened) {
  struct Case {
    std::optional<std::string> version;
    bool opens;
  } cases[] = {{"0.8.2", false}, {"1.0", false}, {std::nullopt, false},
               {"0.8.0", true},  {"0.8.1", true}, {"0.7.9", true}};
  savedPlay();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version.value_or("(none)"));
    listWorld("play", "Play world", c.version);
    // gameScene is cleared each case so the check below sees only a scene this click opened; "&&
    // main.gameScene" stops two nulls from counting as opened.
    main.gameScene.reset();
    showMenuPage("singleplayer");
    menu().loadWorldClick("play", *GlobalSave::saveList.find("play"));
    EXPECT_EQ(main.currentScene == main.gameScene && main.gameScene, c.opens);
    if (c.opens) {
      // Opening a world stamps lastOpenedVersion with 0.8.1.
      EXPECT_EQ(storedEntry("play")->lastOpenedVersion, "0.8.1");
      // The opened world is closed before the next case rewrites the entry.
      main.gameScene->world->close();
      continue;
    }
    EXPECT_EQ(Scene_MainMenu::menuFrame, "confirmLoadFuture");
    frame();
    clickAt(100, H - 46);  // Cancel
    settle();
    EXPECT_EQ(Scene_MainMenu::menuFrame, "singleplayer");
    // Cancel keeps the stored version as it was, a null one included.
    EXPECT_EQ(storedEntry("play")->lastOpenedVersion, c.version) << "the entry stays as it was";
  }
}

TEST_F(WorldPagesTest, TheInformationPageShowsTheWorldsLines) {
  // The page shows 12.5 as x:12 and 190.5 as y:-191: y is negated and both values are rounded
  // down.
  world->spawnSpot = orvane::Point(12.5, 190.5);
  savedPlay();
  showMenuPage("singleplayer");
  menu().readWorldInfo("play", *GlobalSave::saveList.find("play"));
  settle();
  ASSERT_EQ(Scene_MainMenu::menuFrame, "worldInfo");
  EXPECT_TRUE(shown("Information for 'Play world':"));
  EXPECT_TRUE(shown("  - Save directory: #play"));
  // The seed comes from the saved world's own data, not the entry's seed of 7.
  EXPECT_TRUE(shown("  - Seed number: 1234")) << "the world's own seed";
  EXPECT_TRUE(shown("  - Spawn point: x:12, y:-191"));
  EXPECT_TRUE(shown("  - Version created: 0.8.1"));
  // The small Back sits at the screen's centre, y 264.
  clickAt(W / 2, 264);  // the small Back
  settle();
  EXPECT_EQ(Scene_MainMenu::menuFrame, "singleplayer");
}

}  // namespace
