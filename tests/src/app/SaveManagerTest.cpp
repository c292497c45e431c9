#include "app/SaveManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "app/GlobalSave.h"
#include "orvane/LocalStorage.h"
#include "orvane/Log.h"
#include "src/app/GameState.h"
#include "support/SlowDisk.h"
#include "support/StorageTestFolder.h"
#include "world/World.h"

namespace {

namespace fs = std::filesystem;
using orvane::LocalStorage;
using orvane::Value;

Value record(const std::string& name, double date, Value seed = 7) {
  return Value::map({{"date", date},
                     {"dateCreated", 50.0},
                     {"createdVersion", "0.8.1"},
                     {"lastOpenedVersion", "0.8.1"},
                     {"name", name},
                     {"visibleName", "Shown " + name},
                     {"type", "survival"},
                     {"seed", seed}});
}

class WorldListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Language::initLanguage();
    GlobalSave::loadSettings();
  }
  void TearDown() override { World::currentGame.reset(); }

  void restart() {
    GlobalSave::reset();
    GlobalSave::loadSettings();
  }
  void addWorld(const std::string& name, double date) {
    GlobalSave::saveList.set(name, std::make_shared<SaveFileMeta>(record(name, date)));
    GlobalSave::saveSaveList();
  }
  std::string worldFolder(const std::string& name) const { return storage.folder() + "/Stonewick2/saves/" + name; }
  // A world on disk: a data store listing `listed` in "savedRegions", and a
  // file for every region of `files`.
  void writeWorld(const std::string& name, const std::vector<std::string>& listed,
                  const std::vector<std::string>& files) {
    LocalStorage data("/Stonewick2/saves/" + name + "/data", "/");
    Value regions = Value::map();
    for (const auto& region : listed) regions.set(region, region);
    data.data.set("savedRegions", regions);
    data.data.set("seed", 3);
    data.save();
    data.removeSaveOnExitListener();
    for (const auto& region : files) std::ofstream(worldFolder(name) + "/" + region) << "b h";
  }

  GameState state;
  StorageTestFolder storage;
};

TEST_F(WorldListTest, ARecordReadsBackAsItWasStored) {
  SaveFileMeta meta(record("w", 1700000000123.0));
  Value stored = meta.serialize();
  EXPECT_EQ(stored.asMap().keys(), (std::vector<std::string>{"date", "dateCreated", "createdVersion",
                                                             "lastOpenedVersion", "name", "visibleName", "type",
                                                             "seed"}));
  SaveFileMeta back(stored);
  EXPECT_EQ(back.date, 1700000000123.0);
  EXPECT_EQ(back.dateCreated, 50.0);
  EXPECT_EQ(back.createdVersion, "0.8.1");
  EXPECT_EQ(back.name, "w");
  EXPECT_EQ(back.visibleName, "Shown w");
  EXPECT_EQ(back.type, "survival");
  EXPECT_EQ(back.seed, 7);

  EXPECT_EQ(SaveFileMeta(record("w", 1, 12.7)).seed, 12);
  SaveFileMeta empty(Value::map());
  EXPECT_EQ(empty.date, 0);
  EXPECT_EQ(empty.seed, 0);
  EXPECT_FALSE(empty.name.has_value());
  EXPECT_EQ(SaveFileMeta(Value::map({{"date", std::nan("")}, {"type", 5}})).date, 0);
  EXPECT_EQ(SaveFileMeta(Value::map({{"type", 5}})).type, "5");
}

TEST_F(WorldListTest, TheListIsOrderedNewestFirstAndSurvivesARestart) {
  addWorld("old", 100);
  addWorld("newest", 300);
  addWorld("middle", 200);
  GlobalSave::updateSaveList();
  EXPECT_EQ(GlobalSave::organizedSaveList, (std::vector<std::string>{"newest", "middle", "old"}));
  restart();
  EXPECT_EQ(GlobalSave::organizedSaveList, (std::vector<std::string>{"newest", "middle", "old"}));
  EXPECT_EQ(GlobalSave::saveList.find("middle")->visibleName, "Shown middle");
}

TEST_F(WorldListTest, NamesThatCouldLeaveTheSavesFolderAreRefusedOnLoad) {
  Value list = Value::map();
  for (const char* name : {"../../escape", "a/b", "", ".", "with space", "ok_1", "dots.."}) {
    list.set(name, record(name, 1));
  }
  list.set("not_a_record", "text");
  GlobalSave::localStorage->data.set("saveList", list);
  GlobalSave::localStorage->save();
  orvane::LogCapture log;
  restart();
  EXPECT_EQ(GlobalSave::organizedSaveList, (std::vector<std::string>{"ok_1"}));
  EXPECT_TRUE(log.contains("World list entry refused, not a storage name: \"../../escape\"")) << log.text();
  EXPECT_TRUE(log.contains("World list entry refused, not a record: not_a_record")) << log.text();
}

TEST_F(WorldListTest, RenamingChangesOnlyTheShownName) {
  addWorld("w", 100);
  SaveManager::editWorld("w", "A new name");
  restart();
  EXPECT_EQ(GlobalSave::saveList.find("w")->visibleName, "A new name");
  EXPECT_EQ(GlobalSave::saveList.find("w")->name, "w");
}

TEST_F(WorldListTest, DeletingAWorldRemovesItsWholeFolderAndItsEntry) {
  addWorld("doomed", 100);
  addWorld("other", 200);
  writeWorld("doomed", {"-1", "0", "1"}, {"-1", "0", "1", "2"});
  std::ofstream(worldFolder("doomed") + "/data.corrupt-1") << "x";
  writeWorld("other", {"0"}, {"0"});
  int calls = 0;
  EXPECT_TRUE(SaveManager::deleteWorld("doomed", [&] { ++calls; }));
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(fs::exists(worldFolder("doomed")));
  EXPECT_TRUE(fs::exists(worldFolder("other") + "/0"));
  EXPECT_FALSE(GlobalSave::saveList.has("doomed"));
  storage.app.onExit.dispatch(0);
  EXPECT_FALSE(fs::exists(worldFolder("doomed"))) << "nothing writes it back at exit";
  restart();
  GlobalSave::updateSaveList();
  EXPECT_EQ(GlobalSave::organizedSaveList, (std::vector<std::string>{"other"}));
}

TEST_F(WorldListTest, AWorldWithoutFilesIsDeletedAtOnce) {
  addWorld("listed_only", 100);
  int calls = 0;
  EXPECT_TRUE(SaveManager::deleteWorld("listed_only", [&] { ++calls; }));
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(GlobalSave::saveList.has("listed_only"));
  EXPECT_FALSE(fs::exists(worldFolder("listed_only")));
}

TEST_F(WorldListTest, RegionNamesFromTheDataFileNeverReachAPath) {
  addWorld("w", 100);
  writeWorld("w", {"0", "../../Settings", "1e3", " 1"}, {"0"});
  fs::create_directories(storage.folder() + "/Stonewick2");
  std::ofstream(storage.folder() + "/Stonewick2/keep") << "must stay";
  orvane::LogCapture log;
  EXPECT_TRUE(SaveManager::deleteWorld("w", nullptr));
  EXPECT_TRUE(log.contains("lists a region that is not a region x: \"../../Settings\"")) << log.text();
  EXPECT_TRUE(fs::exists(storage.folder() + "/Stonewick2/Settings"));
  EXPECT_TRUE(fs::exists(storage.folder() + "/Stonewick2/keep"));
  EXPECT_FALSE(fs::exists(worldFolder("w")));
  for (const char* good : {"0", "-1", "150", "-2147483648"}) EXPECT_TRUE(SaveManager::isRegionName(good)) << good;
  for (const char* bad : {"", "-", "01", "+1", "1.5", "x", "2147483648", "-0"}) {
    EXPECT_FALSE(SaveManager::isRegionName(bad)) << bad;
  }
}

TEST_F(WorldListTest, ANameThatIsNotAStorageNameIsNeverDeleted) {
  fs::create_directories(storage.folder() + "/Stonewick2/saves/x");
  orvane::LogCapture log;
  int calls = 0;
  for (const char* name : {"..", "../saves", "x/..", "", "a b"}) {
    EXPECT_FALSE(SaveManager::deleteWorld(name, [&] { ++calls; })) << name;
  }
  EXPECT_EQ(calls, 0);
  EXPECT_TRUE(fs::exists(storage.folder() + "/Stonewick2/saves/x"));
  EXPECT_TRUE(log.contains("not a storage name"));
}

TEST_F(WorldListTest, TheWorldLastPlayedStopsSavingItselfWhenDeleted) {
  addWorld("played", 100);
  auto store = std::make_shared<LocalStorage>("/Stonewick2/saves/played/data", "/");
  store->data.set("seed", 1);
  store->save();
  World::currentGame = World::fromNew("played", store, 1, "survival");
  EXPECT_TRUE(SaveManager::deleteWorld("played", nullptr));
  storage.app.onExit.dispatch(0);
  EXPECT_FALSE(fs::exists(worldFolder("played")));
}

// Deleted from the list right after a save, while the disk still writes the
// world's files: none of them comes back.
TEST_F(WorldListTest, AWorldDeletedWhileItsSavesAreStillWritingStaysDeleted) {
  addWorld("played", 100);
  auto store = std::make_shared<LocalStorage>("/Stonewick2/saves/played/data", "/");
  World::currentGame = World::fromNew("played", store, 1, "survival");
  SlowDisk disk;
  World::currentGame->getRegion(0);
  World::currentGame->saveAll();
  EXPECT_TRUE(SaveManager::deleteWorld("played", nullptr));
  EXPECT_FALSE(fs::exists(worldFolder("played")));
  orvane::platform::FileSystem::waitForBackgroundWrites();
  storage.app.onExit.dispatch(0);
  EXPECT_FALSE(fs::exists(worldFolder("played")));
}

}  // namespace
