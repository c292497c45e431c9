#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "content/Inventory.h"
#include "orvane/Log.h"
#include "orvane/Serializer.h"
#include "orvane/Unserializer.h"
#include "orvane/platform/FileSystem.h"
#include "orvane/platform/MainThreadQueue.h"
#include "support/DrainUntil.h"
#include "support/ImmovableFolder.h"
#include "support/StandIns.h"
#include "src/world/WorldFixture.h"
#include "world/SaveReader.h"

using orvane::Value;
using orvane::platform::FileSystem;

namespace {

// The player's record as the game saves it, standing, healing, with a sound
// spawn spot beside it.
Value savedPlayer() {
  return Value::map({{"id", "char"},           {"type", "char"},       {"x", 37.5},
                     {"y", 197},               {"state", "default"},   {"collisionMode", "walking"},
                     {"xSpeed", 0},            {"ySpeed", -0.25},      {"health", 100},
                     {"maxHealth", 100},       {"air", 100},           {"graphicsType", "char"},
                     {"textureDirection", 1},  {"textureSet", 0},      {"textureFrame", 1},
                     {"wasFalling", false},    {"healTimeout", 112},   {"damageTimeout", 0}});
}
// The field set to stored, or taken out for nothing.
void setOrRemove(const Value& record, const char* key, const Value* stored) {
  if (stored) {
    record.set(key, *stored);
  } else {
    record.remove(key);
  }
}
Value dataWith(const Value& player) {
  return Value::map({{"seed", 0}, {"spawnSpot", Value::map({{"x", 0}, {"y", 210}})}, {"char", player}});
}

class WorldPersistenceTest : public WorldTestBase {
 protected:
  std::string dataPath() const { return storePath("test/data"); }
  Value readFile(const std::string& path) const { return orvane::Unserializer::read(FileSystem::readText(path)); }
  // One frame of play: the frame time goes onto the clock, then the save
  // check runs, as the game scene does.
  void frame(double dt, bool paused = false) {
    if (!paused) world->gameTime += dt;
    world->runSaveCheck(dt);
  }
  // Plays until the clock has crossed n more whole seconds, at 60 frames a
  // second.
  void playSeconds(int n) {
    double target = std::floor(world->gameTime) + n;
    while (world->gameTime < target) frame(1.0 / 60);
  }
  bool chunkStored(Region* region, int cx, int cy) {
    return region->storage->data.get("worldChunks").get(std::to_string(cx)).get(std::to_string(cy)).isMap();
  }
  // A data file as an edit left it, opened as the world list opens it.
  std::shared_ptr<World> openEdited(const Value& data, const std::string& name = "edited",
                                    const World::Listing& listed = World::Listing()) {
    auto store = fixture::worldStore(name);
    store->data = data;
    store->save();
    store->removeSaveOnExitListener();
    return open(name, listed);
  }
  std::shared_ptr<World> open(const std::string& name, const World::Listing& listed = World::Listing()) {
    std::shared_ptr<World> opened;
    bool failed = false;
    World::fromSave(name, [&](std::shared_ptr<World> w) { opened = w; }, [&] { failed = true; }, listed);
    EXPECT_NE(!opened, !failed);
    return opened;
  }
  // How many of a kind the world holds in the inventory and in drops.
  static std::int64_t held(const World& w, const std::string& type) {
    std::int64_t n = 0;
    for (const Item& item : w.inventory) n += item.type == type ? item.count : 0;
    for (const auto& [key, drop] : w.drops.asMap()) n += drop.get("type") == Value(type) ? drop.get("count").toInt() : 0;
    return n;
  }
};

}  // namespace

TEST_F(WorldPersistenceTest, TheScheduleActsOncePerWholeSecondOfPlay) {
  Region* region = world->getRegion(0);
  world->gameTime = 4.99;
  frame(1.0 / 60);
  EXPECT_EQ(region->unloadTimeout, 29);
  frame(1.0 / 60);
  EXPECT_EQ(region->unloadTimeout, 29);
  for (int i = 0; i < 58; ++i) frame(1.0 / 60);
  EXPECT_EQ(region->unloadTimeout, 29);
  frame(1.0 / 60);
  frame(1.0 / 60);
  EXPECT_EQ(region->unloadTimeout, 28);
}

TEST_F(WorldPersistenceTest, APausedGameDoesNotRunTheSchedule) {
  Region* region = world->getRegion(0);
  world->gameTime = 4.99;
  frame(1.0 / 60);
  EXPECT_EQ(region->unloadTimeout, 29);
  for (int i = 0; i < 600; ++i) frame(1.0 / 60, true);
  EXPECT_EQ(region->unloadTimeout, 29);
  EXPECT_TRUE(world->loadedRegions.has(0));
  playSeconds(1);
  EXPECT_EQ(region->unloadTimeout, 28);
}

TEST_F(WorldPersistenceTest, AQueuedChunkKeepsItsFirstTimeout) {
  WorldChunk* chunk = world->createChunk(0, 25);
  random.set({0.0});
  world->appendSavingChunk(chunk);
  random.set({0.99});
  world->appendSavingChunk(chunk);
  EXPECT_EQ(world->savingChunks.size(), 1u);
  EXPECT_EQ(world->savingChunks.find("X0Y25")->timeout, 10);
}

TEST_F(WorldPersistenceTest, AChangedChunkIsWrittenWhenItsTimeoutRunsOut) {
  random.set({0.5});  // a timeout of 15 and no early saves
  world->setFG(3, 200, "dirt");
  Region* region = world->getRegion(0);
  playSeconds(14);
  EXPECT_TRUE(world->savingChunks.has("X0Y25"));
  playSeconds(1);
  EXPECT_TRUE(chunkStored(region, 0, 25));
  EXPECT_FALSE(world->savingChunks.has("X0Y25"));
  EXPECT_TRUE(world->saveFile->data.get("savedRegions").has("0"));

  // Written once more, the same chunk goes back in the queue.
  world->setFG(4, 200, "stone");
  EXPECT_TRUE(world->savingChunks.has("X0Y25"));
}

TEST_F(WorldPersistenceTest, AChunkTakenOutOfTheQueueByHandIsQueuedAgainOnItsNextWrite) {
  world->setFG(3, 200, "dirt");
  world->savingChunks.remove("X0Y25");
  world->setFG(3, 201, "dirt");
  EXPECT_TRUE(world->savingChunks.has("X0Y25"));
  world->savingChunks.clear();
  world->setFG(3, 202, "dirt");
  EXPECT_TRUE(world->savingChunks.has("X0Y25"));
}

TEST_F(WorldPersistenceTest, OneChanceInElevenToBeWrittenEarly) {
  random.set({0.5});
  world->setFG(-290, 200, "dirt");
  random.set({0.05});
  playSeconds(1);
  EXPECT_TRUE(chunkStored(world->getRegion(-290), -37, 25));
  EXPECT_TRUE(world->saveFile->data.get("savedRegions").has("-2"));
}

TEST_F(WorldPersistenceTest, RegionsSaveOnTheirCountdownAndUnloadWhenLeftAlone) {
  random.set({0.5});
  Region* region = world->getRegion(0);
  region->needsSave = true;
  playSeconds(1);
  // A new region's first timed save comes at its first second.
  EXPECT_EQ(region->nextSave, 23);
  EXPECT_TRUE(FileSystem::exists(storePath("test/0")));
  EXPECT_TRUE(FileSystem::exists(dataPath()));
  FileSystem::remove(dataPath());
  playSeconds(22);
  EXPECT_FALSE(FileSystem::exists(dataPath()));
  playSeconds(1);
  EXPECT_TRUE(FileSystem::exists(dataPath()));
  playSeconds(5);
  EXPECT_TRUE(world->loadedRegions.has(0));
  FileSystem::remove(dataPath());
  playSeconds(1);
  // It leaves once the commit that holds it has landed.
  FileSystem::waitForBackgroundWrites();
  orvane::platform::MainThreadQueue::instance().drain();
  EXPECT_FALSE(world->loadedRegions.has(0));
  EXPECT_TRUE(FileSystem::exists(dataPath()));
}

TEST_F(WorldPersistenceTest, ARegionWhoseFileHoldsItIsNotWrittenAgain) {
  random.set({0.5});
  Region* region = world->getRegion(0);
  world->setFG(3, 200, "dirt");
  playSeconds(1);
  FileSystem::waitForBackgroundWrites();
  orvane::platform::MainThreadQueue::instance().drain();
  ASSERT_EQ(readFile(regionPath(0)).get("worldChunks").get("0").get("25").get("r").size(), 2u) << "dirt and air";

  // Neither its countdown (23 seconds) nor its chunk's turn in the save
  // queue (15) changes what its file should hold; the data file is written
  // at the countdown all the same.
  std::vector<std::string> replaced;
  FileSystem::setChangeHook([&](const FileSystem::Change& change) {
    if (change.what == "moved" && change.to != storePath("test/saving")) replaced.push_back(change.to);
  });
  for (int second = 0; second < 25; ++second) {
    world->getFG(3, 200);
    playSeconds(1);
  }
  FileSystem::waitForBackgroundWrites();
  FileSystem::setChangeHook(nullptr);
  EXPECT_TRUE(world->savingChunks.empty());
  EXPECT_EQ(world->getRegion(0), region);
  EXPECT_EQ(replaced, std::vector<std::string>{dataPath()});
}

TEST_F(WorldPersistenceTest, ATouchedRegionStaysButIsStillWritten) {
  random.set({0.5});
  Region* region = world->getRegion(0);
  world->setFG(3, 200, "dirt");
  world->savingChunks.clear();
  region->needsSave = true;
  for (int second = 0; second < 100; ++second) {
    world->getFG(3, 200);
    playSeconds(1);
  }
  EXPECT_TRUE(world->loadedRegions.has(0));
  EXPECT_EQ(world->getRegion(0), region);
  EXPECT_TRUE(chunkStored(region, 0, 25));
}

// A region left alone for its 30 seconds: its file goes to the disk in the
// background, and the region stays whole, in memory and in the world, until
// the write has landed; then it leaves.
class TimedUnloadTest : public WorldPersistenceTest {
 protected:
  void SetUp() override {
    WorldPersistenceTest::SetUp();
    ASSERT_TRUE(world->setFG(3, 200, "dirt"));
    campfire = world->addObject("campfire", 10, 201).get("id").asString();
    chest = world->addObject("chest", 20.5, 201, Value::map({{"items", Value::array()}})).get("id").asString();
  }
  // The next second of play, in which region 0's unload countdown runs out.
  void unloadSecond() {
    region = world->getRegion(0);
    // Its changed chunks written into its data, as the save queue does at
    // their time; the queue's entries would keep touching the region.
    for (const std::string& key : world->savingChunks.keys()) {
      const std::shared_ptr<WorldChunk> chunk = world->savingChunks.find(key)->chunk;
      chunk->region->saveChunk(*chunk);
    }
    world->savingChunks.clear();
    region->needsSave = true;
    region->unloadTimeout = 1;
    world->gameTime = std::floor(world->gameTime) + 1;
    world->runSaveCheck(1);
  }
  // Runs the main thread's jobs once every write has landed.
  static void landed() {
    FileSystem::waitForBackgroundWrites();
    orvane::platform::MainThreadQueue::instance().drain();
  }
  bool regionLeaves() {
    return testsupport::drainUntil([&] { return !world->loadedRegions.has(0); });
  }
  std::string campfire, chest;
  Region* region = nullptr;
};

TEST_F(TimedUnloadTest, TheFrameWaitsForNoDiskAndTheRegionLeavesOnceItsFileHasLanded) {
  const std::uint64_t syncs = FileSystem::syncsOnThisThread();
  unloadSecond();
  EXPECT_EQ(FileSystem::syncsOnThisThread(), syncs) << "the frame waits for no disk";
  ASSERT_TRUE(world->loadedRegions.has(0));
  EXPECT_EQ(world->loadedRegions.find(0)->get(), region) << "whole until its file has landed";
  EXPECT_NE(world->findChunk(0, 25), nullptr);
  EXPECT_TRUE(world->objects.has(campfire));
  EXPECT_TRUE(world->timerWaits(campfire)) << "a timer changes nothing its region's file would not hold";

  EXPECT_TRUE(regionLeaves());
  EXPECT_FALSE(world->objects.has(campfire));
  EXPECT_FALSE(world->timers.has(campfire));
  EXPECT_EQ(world->findChunk(0, 25), nullptr);
  // Read back from its file.
  EXPECT_EQ(id(3, 200), "dirt");
  EXPECT_TRUE(world->timers.has(campfire));
  EXPECT_FALSE(world->timerWaits(campfire));
}

// Reached again before its file has landed, the region is the same one, in
// use, with what changed meanwhile; it leaves at a later unload, its file
// holding those changes.
TEST_F(TimedUnloadTest, ARegionReachedAgainWhileItsFileIsWrittenStaysWithWhatChangedMeanwhile) {
  struct Case {
    const char* what;
    std::function<void()> reach;
    std::function<void()> expectKept;
  };
  const Case cases[] = {
      {"the player walks back", [&] { world->getRegion(10); }, [&] { EXPECT_EQ(id(3, 200), "dirt"); }},
      {"a block placed", [&] { world->setFG(4, 200, "wool"); }, [&] { EXPECT_EQ(id(4, 200), "wool"); }},
      {"a drop thrown", [&] { world->addDrop(false, "torch", 5.5, 201, 3); },
       [&] {
         ASSERT_EQ(world->drops.size(), 1u);
         EXPECT_EQ(world->drops.asMap().begin()->second.get("type"), Value("torch"));
       }},
      // Its file lists the chest no more once the region is written again:
      // read back, that list would put a second chest in the world.
      {"a record it listed linked where it stands, in the next region",
       [&] {
         world->objects.get(chest).set("x", -20.5);
         world->linkEntityToChunk(chest, "object", -20.5, 201);
       },
       [&] { EXPECT_TRUE(world->getRegion(-20.5)->objects.has(chest)); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    unloadSecond();
    c.reach();
    EXPECT_FALSE(world->timerWaits(campfire)) << "in use again";
    landed();
    ASSERT_TRUE(world->loadedRegions.has(0));
    EXPECT_EQ(world->loadedRegions.find(0)->get(), region) << "not a second one read from its file";
    c.expectKept();

    unloadSecond();
    EXPECT_TRUE(regionLeaves());
    // Read back from its file.
    world->getRegion(0);
    c.expectKept();
    EXPECT_EQ(world->objects.size(), 2u) << "the campfire and the chest, once each";
  }
}

// Leaving the world writes a region whose file is on its way once more, at
// once, and takes it out then; the unload under way changes nothing after.
TEST_F(TimedUnloadTest, AFullSaveTakesOverAnUnloadUnderWay) {
  unloadSecond();
  ASSERT_TRUE(world->loadedRegions.has(0));
  ASSERT_TRUE(world->setFG(4, 200, "wool"));
  EXPECT_EQ(world->saveAll(), std::nullopt);
  EXPECT_FALSE(world->loadedRegions.has(0));
  // Read back from the file the full save wrote.
  EXPECT_EQ(id(4, 200), "wool");
  EXPECT_TRUE(world->objects.has(campfire));
  landed();
  EXPECT_TRUE(world->loadedRegions.has(0)) << "the region read back stays";
}

// A region whose file can be neither opened nor moved aside holds what was
// played there nowhere else: left behind, it stays in memory, named once,
// and every full save tries its file again and fails naming it, until the
// file may be moved.
TEST_F(WorldPersistenceTest, ARegionWithoutAFileStaysInMemoryWhenLeft) {
  const std::string blocked = regionPath(-6);
  std::filesystem::create_directories(blocked);
  ImmovableFolder immovable(blocked);
  if (!immovable.held()) GTEST_SKIP() << "this file system keeps no folder from being moved";
  orvane::LogCapture log;
  ASSERT_TRUE(world->setFG(-890, 150, "gold_block"));
  Region* region = world->getRegion(-890);
  ASSERT_FALSE(region->storage) << log.text();
  EXPECT_FALSE(region->unload());
  for (int round = 0; round < 3; ++round) {
    region->needsSave = true;
    region->unloadTimeout = 1;
    world->gameTime = std::floor(world->gameTime) + 1;
    world->runSaveCheck(1);
    FileSystem::waitForBackgroundWrites();
    orvane::platform::MainThreadQueue::instance().drain();
    ASSERT_TRUE(world->loadedRegions.has(-6)) << round;
  }
  EXPECT_EQ(world->getFG(-890, 150).name(), "gold_block");
  EXPECT_EQ(fixture::occurrences(log.text(), "Region -6 stays in memory"), 1u) << log.text();
  const std::optional<std::string> failed = world->saveAll();
  ASSERT_TRUE(failed);
  EXPECT_NE(failed->find("region -6"), std::string::npos) << *failed;
  EXPECT_TRUE(world->loadedRegions.has(-6));

  immovable.release();
  EXPECT_EQ(world->saveAll(), std::nullopt);
  world->close();
  auto back = open("test");
  ASSERT_TRUE(back);
  EXPECT_EQ(back->getFG(-890, 150).name(), "gold_block");
  back->close();
}

// A folder at the data file's place that can be neither read nor moved: the
// regions are still the world. It opens from them and the world list, never
// writes over that folder, and every full save fails naming the data file
// until the folder can be moved; then it is kept, and the world written.
TEST_F(WorldPersistenceTest, AWorldWhoseDataFileCanNeitherBeReadNorMovedOpensFromItsRegions) {
  ASSERT_TRUE(world->setFG(3, 200, "gold_block"));
  EXPECT_EQ(world->saveAll(), std::nullopt);
  world->close();
  FileSystem::remove(dataPath());
  std::filesystem::create_directories(dataPath());
  ImmovableFolder immovable(dataPath());
  if (!immovable.held()) GTEST_SKIP() << "this file system keeps no folder from being moved";
  World::Listing listed;
  listed.seed = 4242;
  listed.gameMode = "creative";
  orvane::LogCapture log;
  auto back = open("test", listed);
  ASSERT_TRUE(back) << log.text();
  EXPECT_EQ(back->seed, 4242);
  EXPECT_EQ(back->gameMode, "creative");
  EXPECT_EQ(back->getFG(3, 200).name(), "gold_block");
  EXPECT_EQ(fixture::occurrences(log.text(), "Warning!"), 1u) << log.text();
  EXPECT_TRUE(log.contains("Warning! The data file of world test can be neither read nor moved aside (")) << log.text();
  const std::optional<std::string> failed = back->saveAll();
  ASSERT_TRUE(failed);
  EXPECT_NE(failed->find("its data file can be neither read nor moved aside"), std::string::npos) << *failed;
  EXPECT_TRUE(std::filesystem::is_directory(dataPath()));
  // A region left alone leaves memory once its file has landed, the data
  // file's failure notwithstanding, and is not written every second.
  back->getRegion(0)->unloadTimeout = 1;
  back->gameTime = std::floor(back->gameTime) + 1;
  back->runSaveCheck(1);
  EXPECT_TRUE(testsupport::drainUntil([&] { return !back->loadedRegions.has(0); }));

  immovable.release();
  EXPECT_EQ(back->saveAll(), std::nullopt) << log.text();
  EXPECT_TRUE(std::filesystem::is_regular_file(dataPath()));
  back->close();
  bool keptAside = false;
  for (const auto& entry : std::filesystem::directory_iterator(storePath("test"))) {
    keptAside |= entry.is_directory() && entry.path().filename().string().rfind("data.corrupt-", 0) == 0;
  }
  EXPECT_TRUE(keptAside) << "what stood there is kept";
  auto again = open("test");
  ASSERT_TRUE(again);
  EXPECT_EQ(again->seed, 4242);
  EXPECT_EQ(again->getFG(3, 200).name(), "gold_block");
  again->close();
}

TEST_F(WorldPersistenceTest, SaveAllOnAnEmptyWorldWritesOnlyTheDataFile) {
  world->saveAll();
  EXPECT_TRUE(FileSystem::exists(dataPath()));
  EXPECT_EQ(FileSystem::list(storePath("test")).size(), 1u);
  Value data = readFile(dataPath());
  EXPECT_EQ(data.asMap().keys(),
            (std::vector<std::string>{"gameMode", "seed", "dayNum", "timeOfDay", "moon2Spot", "moon3Spot",
                                      "cloudiness", "gameTime", "editLayer", "selectedInventoryItem", "spawnSpot",
                                      "inventory", "char"}));
  EXPECT_EQ(data.get("seed").toInt(), 1234);
  EXPECT_EQ(data.get("inventory").size(), 40u);
  EXPECT_EQ(data.get("inventory").at(0), Value::map({{"type", "air"}, {"count", 0}, {"data", nullptr}}));
}

TEST_F(WorldPersistenceTest, SaveAllWritesEveryQueuedChunkAndUnloadsEveryRegion) {
  world->setFG(3, 200, "dirt");
  world->setFG(-3, 200, "sand");
  world->saveAll();
  EXPECT_TRUE(world->savingChunks.empty());
  EXPECT_TRUE(world->loadedRegions.empty());
  EXPECT_EQ(world->saveFile->data.get("savedRegions"), Value::map({{"0", "0"}, {"-1", "-1"}}));
  Value zero = readFile(storePath("test/0"));
  EXPECT_TRUE(zero.get("worldChunks").get("0").get("25").isMap());
  EXPECT_TRUE(FileSystem::exists(storePath("test/-1")));
}

// Scripts that drive the game read a world's files once it says they are on
// disk: the line must wait for the writes, not for their queueing.
TEST_F(WorldPersistenceTest, TheFullSaveIsToldOnceItsFilesHaveLanded) {
  ASSERT_TRUE(world->setFG(3, 200, "dirt"));
  const bool reported = orvane::Log::framesReported();
  orvane::Log::setFramesReported(true);
  orvane::LogCapture log;
  const std::string line = "World saved: test, its files on disk\n";
  // Written at once, and told from the main thread's next turn: a script
  // reading the line finds the files whole.
  world->saveAll();
  EXPECT_FALSE(log.contains(line));
  EXPECT_TRUE(std::filesystem::exists(dataPath()));
  EXPECT_TRUE(testsupport::drainUntil([&] { return log.contains(line); })) << log.text();
  EXPECT_TRUE(std::filesystem::exists(storePath("test/0")));
  orvane::Log::setFramesReported(reported);
}

TEST_F(WorldPersistenceTest, OthersKeysInTheDataFileSurvive) {
  world->saveFile->data.set("createdBy", "menu");
  world->saveWorldInfo();
  EXPECT_EQ(readFile(dataPath()).get("createdBy"), Value("menu"));
}

TEST_F(WorldPersistenceTest, AWorldComesBackFromItsDataFile) {
  world->gameMode = "creative";
  world->weatherAndTime.dayNum = 4;
  world->weatherAndTime.timeOfDay = 62.5;
  world->weatherAndTime.moon2Spot = 12.25;
  world->weatherAndTime.moon3Spot = 99.5;
  world->weatherAndTime.cloudiness = 55;
  world->gameTime = 1234.5;
  world->editLayer = 2;
  world->selectedInventoryItem = 7;
  world->spawnSpot.set(-12.5, 203);
  world->inventory[3] = Item("wool", 9, Value::map({{"type", "red"}}));
  world->mobs.get("char").set("x", 17.25);
  world->saveAll();
  world->close();

  auto back = open("test");
  ASSERT_TRUE(back);
  EXPECT_EQ(back->gameMode, "creative");
  EXPECT_EQ(back->seed, 1234);
  EXPECT_EQ(back->weatherAndTime.dayNum, 4);
  EXPECT_EQ(back->weatherAndTime.timeOfDay, 62.5);
  EXPECT_EQ(back->weatherAndTime.moon2Spot, 12.25);
  EXPECT_EQ(back->weatherAndTime.moon3Spot, 99.5);
  EXPECT_EQ(back->weatherAndTime.cloudiness, 55);
  EXPECT_EQ(back->weatherAndTime.skySpot, 0);
  EXPECT_EQ(back->gameTime, 1234.5);
  EXPECT_EQ(back->editLayer, 2);
  EXPECT_EQ(back->selectedInventoryItem, 7);
  EXPECT_EQ(back->spawnSpot, orvane::Point(-12.5, 203));
  EXPECT_EQ(back->inventory[3].type, "wool");
  EXPECT_EQ(back->inventory[3].count, 9);
  EXPECT_EQ(back->inventory[3].data, Value::map({{"type", "red"}}));
  EXPECT_EQ(back->mobs.asMap().keys(), (std::vector<std::string>{"char"}));
  EXPECT_EQ(back->mobs.get("char").get("x").toNumber(), 17.25);
  EXPECT_TRUE(back->mobs.get("char").same(back->saveFile->data.get("char")));
  back->close();
}

TEST_F(WorldPersistenceTest, AbsentNumbersReadAsZero) {
  world->close();
  auto back = openEdited(Value::map({{"char", Value::map({{"id", "char"}})},
                                     {"gameTime", "soon"},
                                     {"spawnSpot", Value::map({{"x", -2}, {"y", 4}})},
                                     {"inventory", Value::array({Value::map({{"type", "dirt"}, {"count", 2}})})}}),
                         "sparse");
  ASSERT_TRUE(back);
  EXPECT_EQ(back->weatherAndTime.timeOfDay, 0);
  EXPECT_EQ(back->weatherAndTime.cloudiness, 0);
  EXPECT_EQ(back->gameTime, 0);
  EXPECT_EQ(back->seed, 0);
  // Layer 0 would edit neither layer: a new world's.
  EXPECT_EQ(back->editLayer, 1);
  EXPECT_EQ(back->spawnSpot, orvane::Point(-2, 4));
  ASSERT_EQ(back->inventory.size(), 40u);
  EXPECT_EQ(back->inventory[0].type, "dirt");
  EXPECT_EQ(back->inventory[1].type, "air");
  back->close();
}

TEST_F(WorldPersistenceTest, NumbersOutOfRangeAreReplaced) {
  world->close();
  auto store = fixture::worldStore("edited");
  store->data = Value::map({{"char", Value::map({{"id", "char"}})},
                            {"gameMode", 3},
                            {"timeOfDay", 1e9},
                            {"gameTime", -5},
                            {"cloudiness", std::nan("")},
                            {"editLayer", 9},
                            {"selectedInventoryItem", 40},
                            {"spawnSpot", Value::map({{"x", 7}, {"y", 3}})}});
  store->save();
  store->removeSaveOnExitListener();
  auto back = open("edited");
  ASSERT_TRUE(back);
  EXPECT_EQ(back->gameMode, "survival");
  EXPECT_EQ(back->weatherAndTime.timeOfDay, 0);
  EXPECT_EQ(back->gameTime, 0);
  EXPECT_EQ(back->weatherAndTime.cloudiness, 0);
  EXPECT_EQ(back->editLayer, 1);
  EXPECT_EQ(back->selectedInventoryItem, 0);
  EXPECT_EQ(back->spawnSpot, orvane::Point(7, 3));
  back->close();
}

// The world's own numbers are held to what its clocks, counters and
// screens follow: the day count up to its top, where it stops, the play time
// where a frame's time still counts (past it, from 0 again: play goes on
// adding), the two layers, the ten hotbar slots.
TEST_F(WorldPersistenceTest, TheDataFilesNumbersAreReadAsTheGameCouldHaveWrittenThem) {
  world->close();
  const double inf = std::numeric_limits<double>::infinity();
  const struct {
    const char* key;
    Value stored;
    std::function<double(const World&)> field;
    double read;
    const char* warning;  // null: none
  } cases[] = {
      {"dayNum", 41, [](const World& w) { return w.weatherAndTime.dayNum; }, 41, nullptr},
      // The game itself writes the top: the count stops there.
      {"dayNum", 2147483647, [](const World& w) { return w.weatherAndTime.dayNum; }, 2147483647, nullptr},
      {"dayNum", 3e9, [](const World& w) { return w.weatherAndTime.dayNum; }, 2147483647,
       "dayNum 3000000000 is out of range; read as 2147483647."},
      {"dayNum", -3, [](const World& w) { return w.weatherAndTime.dayNum; }, 0, "dayNum -3 is out of range"},
      {"dayNum", 2.5, [](const World& w) { return w.weatherAndTime.dayNum; }, 3, "dayNum 2.5 is not a whole number"},
      {"gameTime", 1e13, [](const World& w) { return w.gameTime; }, 0, "gameTime 10000000000000 is out of range; read as 0."},
      {"gameTime", 1e10 + 1.5, [](const World& w) { return w.gameTime; }, 0, "gameTime 10000000001.5 is out of range; read as 0."},
      {"gameTime", 86400.25, [](const World& w) { return w.gameTime; }, 86400.25, nullptr},
      {"gameTime", inf, [](const World& w) { return w.gameTime; }, 0, "gameTime Infinity is out of range"},
      {"seed", "abc", [](const World& w) { return w.seed; }, 0, "seed \"abc\" is not a number; read as 0."},
      {"seed", 3e9, [](const World& w) { return w.seed; }, 0, "seed 3000000000 is out of range; read as 0."},
      {"seed", -2147483648.0, [](const World& w) { return w.seed; }, -2147483648.0, nullptr},
      {"editLayer", 0, [](const World& w) { return w.editLayer; }, 1, "editLayer 0 is out of range; read as 1."},
      {"editLayer", 2, [](const World& w) { return w.editLayer; }, 2, nullptr},
      {"selectedInventoryItem", 9.5, [](const World& w) { return w.selectedInventoryItem; }, 0,
       "selectedInventoryItem 9.5 is not a whole number; read as 0."},
      {"timeOfDay", true, [](const World& w) { return w.weatherAndTime.timeOfDay; }, 0,
       "timeOfDay true is not a number; read as 0."},
      // Midnight takes one day off: after a frame of weeks (the machine
      // asleep) the time of day is weeks long until the frames after it
      // bring it back.
      {"timeOfDay", 179039.75, [](const World& w) { return w.weatherAndTime.timeOfDay; }, 179039.75, nullptr},
      {"timeOfDay", -0.5, [](const World& w) { return w.weatherAndTime.timeOfDay; }, 0,
       "timeOfDay -0.5 is out of range; read as 0."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " " + c.stored.toString());
    Value data = dataWith(savedPlayer());
    data.set(c.key, c.stored);
    orvane::LogCapture log;
    auto back = openEdited(data);
    ASSERT_TRUE(back);
    EXPECT_EQ(c.field(*back), c.read);
    if (c.warning) {
      EXPECT_TRUE(log.contains(std::string("Warning! The world's ") + c.warning)) << log.text();
    } else {
      EXPECT_FALSE(log.contains("Warning!")) << log.text();
    }
    back->close();
  }
  const Value modes[] = {"creative", "survival", "hard", 1, Value()};
  for (const Value& mode : modes) {
    Value data = dataWith(savedPlayer());
    if (!mode.isNull()) data.set("gameMode", mode);
    auto back = openEdited(data);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->gameMode, mode == Value("creative") ? "creative" : "survival") << mode.toString();
    back->close();
  }
}

// Each of the 40 slots is a stack the game could hold: a kind, a count up
// to its kind's stack size, data or none, a tool's wear below its
// durability. A count that is no number keeps the stack, one of it.
TEST_F(WorldPersistenceTest, InventorySlotsAreReadAsStacksTheGameCouldHold) {
  world->close();
  const double inf = std::numeric_limits<double>::infinity();
  const std::int32_t dirt = Item::stackSize("dirt");
  const struct {
    Value slot;
    const char* type;
    std::int32_t count;
    Value data;
    const char* warning;  // null: none
  } cases[] = {
      {Item("dirt", 50).serialize(), "dirt", 50, Value(), nullptr},
      {Item("wool", 3, Value::map({{"type", "red"}})).serialize(), "wool", 3, Value::map({{"type", "red"}}),
       nullptr},
      {Item("pickaxe_wood", 1, Value::map({{"damage", 99}})).serialize(), "pickaxe_wood", 1,
       Value::map({{"damage", 99}}), nullptr},
      {Item("unknown_future_block", 7).serialize(), "unknown_future_block", 7, Value(), nullptr},
      {Item("dirt", 0).serialize(), "dirt", 0, Value(), nullptr},
      {Value::map({{"type", "dirt"}, {"count", "abc"}, {"data", Value()}}), "dirt", 1, Value(),
       "slot 0 count \"abc\" is not a number; read as 1."},
      {Value::map({{"type", "dirt"}, {"count", Value()}, {"data", Value()}}), "dirt", 1, Value(),
       "slot 0 count null is not a number; read as 1."},
      {Value::map({{"type", "dirt"}, {"data", Value()}}), "dirt", 1, Value(), "slot 0 count is missing; read as 1."},
      {Value::map({{"type", "dirt"}, {"count", 2.5}, {"data", Value()}}), "dirt", 3, Value(),
       "slot 0 count 2.5 is not a whole number; read as 3."},
      {Value::map({{"type", "dirt"}, {"count", 1e300}, {"data", Value()}}), "dirt", dirt, Value(),
       "slot 0 count 1e+300 is more than the whole list holds; read as"},
      {Value::map({{"type", "dirt"}, {"count", inf}, {"data", Value()}}), "dirt", 1, Value(),
       "slot 0 count Infinity is out of range; read as 1."},
      {Value::map({{"type", "dirt"}, {"count", -4}, {"data", Value()}}), "dirt", 0, Value(),
       "slot 0 count -4 is out of range; read as 0."},
      {Value::map({{"type", 5}, {"count", 0}, {"data", Value()}}), "air", 0, Value(),
       "slot 0 type 5 is not a text; read as \"air\"."},
      {Value::map({{"type", "dirt"}, {"count", 5}, {"data", "x"}}), "dirt", 5, Value(),
       "slot 0 data \"x\" is not a map; read as none."},
      {Item("pickaxe_wood", 1, Value::map({{"damage", "abc"}})).serialize(), "pickaxe_wood", 1,
       Value::map({{"damage", 0}}), "slot 0 data damage \"abc\" is not a number; read as 0."},
      {Item("pickaxe_wood", 1, Value::map({{"damage", 1e9}})).serialize(), "pickaxe_wood", 1,
       Value::map({{"damage", 99}}), "slot 0 data damage 1000000000 is out of range; read as 99."},
      {"dirt", "air", 0, Value(), "slot 0 \"dirt\" is not a stack; read as an empty slot."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.slot.toString());
    Value data = dataWith(savedPlayer());
    Value inventory = Value::array();
    for (int i = 0; i < 40; ++i) inventory.push(i == 0 ? c.slot.clone() : Inventory::emptyItem().serialize());
    data.set("inventory", inventory);
    orvane::LogCapture log;
    auto back = openEdited(data);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->inventory[0].type, c.type);
    EXPECT_EQ(back->inventory[0].count, c.count);
    EXPECT_EQ(back->inventory[0].data, c.data);
    if (c.warning) {
      EXPECT_EQ(fixture::valueWarnings(log.text()), 1u) << log.text();
      EXPECT_TRUE(log.contains(std::string("Warning! The world's inventory ") + c.warning)) << log.text();
    } else {
      EXPECT_FALSE(log.contains("Warning!")) << log.text();
    }
    back->close();
  }
}

// The screens show exactly 40 slots and the save writes no more: a list of
// millions (a few characters of an edit) is read as 40, the stacks past them
// in its empty slots, as a chest's are, and every save after it still writes.
TEST_F(WorldPersistenceTest, StacksPastTheInventorysSlotsMoveIntoItsEmptyOnes) {
  world->close();
  Value data = dataWith(savedPlayer());
  orvane::ValueArray slots(2200040);
  for (int i = 0; i < 40; ++i) slots[static_cast<std::size_t>(i)] = Item(i == 3 ? "dirt" : "air", i == 3 ? 7 : 0).serialize();
  slots[100] = Item("torch", 5).serialize();
  data.set("inventory", Value::array(std::move(slots)));
  orvane::LogCapture log;
  auto back = openEdited(data);
  ASSERT_TRUE(back);
  ASSERT_EQ(back->inventory.size(), 40u);
  EXPECT_EQ(back->inventory[3].count, 7);
  EXPECT_TRUE(log.contains("Warning! The world's inventory has 2200040 slots of 40; the stacks past them move into "
                           "its empty slots."))
      << log.text();
  EXPECT_EQ(back->inventory[0].type, "torch") << "the stack past the slots takes the first empty one";
  EXPECT_EQ(back->inventory[0].count, 5);
  back->saveAll();
  EXPECT_TRUE(back->saveWorldInfo());
  EXPECT_EQ(readFile(storePath("edited/data")).get("inventory").size(), 40u);
  back->close();

  // With every slot full, what finds no room is said and dropped beside
  // the player.
  Value full = Value::array();
  for (int i = 0; i < 43; ++i) full.push(Item(i < 41 ? "dirt" : "torch", 1 + i).serialize());
  data.set("inventory", full);
  orvane::LogCapture again;
  back = openEdited(data);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->inventory[39].count, 40);
  EXPECT_TRUE(again.contains("Warning! The world's inventory has 43 slots of 40; the stacks past them move into its "
                             "empty slots, and 3 that found none are dropped beside the player."))
      << again.text();
  EXPECT_EQ(held(*back, "dirt"), 41 * 42 / 2);
  EXPECT_EQ(held(*back, "torch"), 42 + 43);
  for (const auto& [key, drop] : back->drops.asMap()) {
    EXPECT_EQ(drop.get("x").toNumber(), 37.5);
    EXPECT_EQ(drop.get("y").toNumber(), 197);
  }
  back->close();

  // Stacks by slot, as a map: each in its slot.
  data.set("inventory", Value::map({{"3", Item("dirt", 7).serialize()}, {"x", Item("torch", 2).serialize()}}));
  orvane::LogCapture byKey;
  back = openEdited(data);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->inventory[3].count, 7);
  EXPECT_EQ(back->inventory[0].type, "torch");
  EXPECT_EQ(fixture::valueWarnings(byKey.text()), 1u) << byKey.text();
  EXPECT_TRUE(byKey.contains("is not a list; read as one, each stack in the slot its key names.")) << byKey.text();
  back->close();
}

// An edited file may hold anything where the player stands. A place is a
// pair, and one half of it is no place: the player starts where a new player
// would, at the spawn place. The game reckons columns and rows in 32 bits.
TEST_F(WorldPersistenceTest, APlayerPlaceThatIsNoPlaceIsReadAsTheSpawnPlace) {
  world->close();
  const double inf = std::numeric_limits<double>::infinity();
  const double limit = 2147483648.0 - 65536;
  const struct {
    const char* key;
    std::vector<Value> unsound, sound;
  } fields[] = {
      {"x",
       {std::nan(""), inf, -inf, 1e300, -1e13, 2147483647.0, -limit - 1, "12", true, Value()},
       {-17.25, 3, limit, -limit, 0}},
      {"y", {std::nan(""), inf, -inf, 1e300, -1e13, 2147483647.0, -limit - 1, "12", true, Value()}, {17.25, 3, limit, 0}},
  };
  const Value spot = Value::map({{"x", -12}, {"y", 190.5}});
  for (const auto& f : fields) {
    const std::string other = std::string(f.key) == "x" ? "y" : "x";
    auto run = [&](const Value* stored, bool isSound) {
      SCOPED_TRACE(std::string(f.key) + " " + (stored ? stored->toString() : "missing"));
      Value player = savedPlayer();
      setOrRemove(player, f.key, stored);
      const Value kept = player.clone();
      orvane::LogCapture log;
      auto back = openEdited(Value::map({{"seed", 0}, {"spawnSpot", spot}, {"char", player}}));
      ASSERT_TRUE(back);
      const Value read = back->mobs.get("char");
      if (isSound) {
        EXPECT_EQ(read.get(f.key), *stored);
        EXPECT_EQ(read.get(f.key).type(), stored->type());
        EXPECT_EQ(read.get(other), kept.get(other));
        EXPECT_FALSE(log.contains("Warning!")) << log.text();
      } else {
        EXPECT_EQ(read.get("x").toNumber(), -11.5);
        EXPECT_EQ(read.get("y").toNumber(), 190.5);
        EXPECT_EQ(fixture::valueWarnings(log.text()), 1u) << log.text();
        EXPECT_TRUE(log.contains(std::string("Warning! The player's ") + f.key + " ")) << log.text();
        EXPECT_TRUE(log.contains("the player is read at the spawn place -11.5, 190.5.")) << log.text();
      }
      back->close();
    };
    for (const Value& v : f.unsound) run(&v, false);
    for (const Value& v : f.sound) run(&v, true);
    run(nullptr, false);
  }
}

// Below the world's floor only creative play goes on: in noclip, or falling
// for ever through a hole in it. A survival player there is on its way to
// dying in the void: it is read at the spawn place, its inventory with it.
TEST_F(WorldPersistenceTest, ASurvivalPlayerBelowTheFloorIsReadAtTheSpawnPlaceAndACreativeOneStays) {
  world->close();
  const double limit = 2147483648.0 - 65536;
  for (const char* mode : {"survival", "creative"}) {
    for (const double y : {-1e6, -100.0, -0.5, -limit}) {
      SCOPED_TRACE(std::string(mode) + " " + Value(y).toString());
      std::filesystem::remove_all(storePath("edited"));
      Value player = savedPlayer();
      player.set("y", y);
      Value data = dataWith(player);
      data.set("gameMode", mode);
      Value inventory = Value::array();
      for (const Item& item : Inventory::resetInventory()) inventory.push(item.serialize());
      inventory.asArray()[0] = Item("dirt", 50).serialize();
      data.set("inventory", inventory);
      orvane::LogCapture log;
      auto back = openEdited(data);
      ASSERT_TRUE(back);
      const Value read = back->mobs.get("char");
      EXPECT_EQ(back->inventory[0].count, 50);
      if (std::string(mode) == "survival") {
        EXPECT_EQ(read.get("x").toNumber(), 0.5);
        EXPECT_EQ(read.get("y").toNumber(), 210);
        EXPECT_EQ(fixture::valueWarnings(log.text()), 1u) << log.text();
        EXPECT_TRUE(log.contains("Warning! The player's y " + Value(y).toString() +
                                 " is no place; the player is read at the spawn place 0.5, 210."))
            << log.text();
        EXPECT_EQ(copiesOf(storePath("edited/data"), "edited").size(), 1u);
      } else {
        EXPECT_EQ(read.get("x").toNumber(), 37.5);
        EXPECT_EQ(read.get("y").toNumber(), y);
        EXPECT_FALSE(log.contains("Warning!")) << log.text();
        EXPECT_TRUE(copiesOf(storePath("edited/data"), "edited").empty());
      }
      back->close();
    }
  }
}

// A stack over its kind's stack size (an edit, or a size that changed)
// keeps a full stack in its slot; the rest goes as full stacks and a last
// part into the empty slots, up to what the 40 slots hold when full, and
// what finds no slot is dropped beside the player. Nothing it held is lost.
TEST_F(WorldPersistenceTest, AStackOverItsKindsSizeIsReadAsFullStacks) {
  world->close();
  const std::int32_t stone = Item::stackSize("stone");
  ASSERT_EQ(stone, 100) << "the counts below are a stone stack's";
  const struct {
    const char* what;
    Value count;
    bool fullOfDirt;  // every other slot holds a stack already
    std::int64_t read;
    std::size_t drops;
    const char* warning;
  } cases[] = {
      {"room for it", 500, false, 500, 0,
       "Warning! The world's inventory slot 7 count 500 is more than a stack holds; read as 100, and the 400 over "
       "it as stacks of their own."},
      {"a fraction over", 150.5, false, 151, 0, "slot 7 count 150.5 is more than a stack holds; read as 100, and the 51"},
      {"no room", 250, true, 250, 2,
       "Warning! The world's inventory has no empty slot left for 2 of the stacks over a full one; they are dropped "
       "beside the player."},
      {"more than the inventory holds", 1e300, false, 4000, 0,
       "slot 7 count 1e+300 is more than the whole list holds; read as 100, and the 3900 over it"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(storePath("edited"));
    Value inventory = Value::array();
    for (int i = 0; i < 40; ++i) {
      inventory.push(i == 7              ? Value::map({{"type", "stone"}, {"count", c.count}, {"data", Value()}})
                     : c.fullOfDirt ? Item("dirt", 100).serialize()
                                    : Inventory::emptyItem().serialize());
    }
    Value data = dataWith(savedPlayer());
    data.set("inventory", inventory);
    orvane::LogCapture log;
    auto back = openEdited(data);
    ASSERT_TRUE(back);
    EXPECT_EQ(held(*back, "stone"), c.read);
    EXPECT_EQ(held(*back, "dirt"), c.fullOfDirt ? 39 * 100 : 0);
    EXPECT_EQ(back->inventory[7].count, stone);
    for (const Item& item : back->inventory) EXPECT_LE(item.count, stone);
    EXPECT_EQ(back->drops.size(), c.drops);
    EXPECT_TRUE(log.contains(c.warning)) << log.text();
    // The drops are saved with the region they lie in, and the next
    // opening finds nothing to put right.
    back->saveAll();
    back->close();
    orvane::LogCapture again;
    back = open("edited");
    ASSERT_TRUE(back);
    back->getRegion(37.5);
    EXPECT_EQ(held(*back, "stone"), c.read);
    EXPECT_FALSE(again.contains("Warning!")) << again.text();
    back->close();
  }
}

// A seed that is no number is the one the world list has for the world,
// which made its regions: from any other, a region made anew would not meet
// its neighbours. So is a missing one, and one no 32-bit seed can be.
TEST_F(WorldPersistenceTest, ASeedThatIsNoNumberIsTheWorldListsSeed) {
  world->close();
  World::Listing listed;
  listed.seed = 4242;
  const struct {
    std::optional<Value> stored;
    std::int32_t read;
    const char* warning;  // null: none
  } cases[] = {
      {Value("abc"), 4242, "Warning! The world's seed \"abc\" is not a number; read as 4242."},
      {Value::array({1, 2}), 4242, "seed [1,2] is not a number; read as 4242."},
      {Value(true), 4242, "seed true is not a number; read as 4242."},
      {Value(std::nan("")), 4242, "seed NaN is not a number; read as 4242."},
      {Value(3e9), 4242, "seed 3000000000 is out of range; read as 4242."},
      {Value(2.5), 4242, "seed 2.5 is not a whole number; read as 4242."},
      {Value(), 4242, "seed null is not a number; read as 4242."},
      {std::nullopt, 4242, "seed is missing; read as 4242."},
      {Value(77), 77, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored ? c.stored->toString() : "missing");
    Value data = dataWith(savedPlayer());
    if (c.stored) {
      data.set("seed", *c.stored);
    } else {
      data.remove("seed");
    }
    orvane::LogCapture log;
    auto back = openEdited(data, "edited", listed);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->seed, c.read);
    if (c.warning) {
      EXPECT_EQ(fixture::valueWarnings(log.text()), 1u) << log.text();
      EXPECT_TRUE(log.contains(c.warning)) << log.text();
    } else {
      EXPECT_FALSE(log.contains("Warning!")) << log.text();
    }
    back->saveAll();
    EXPECT_EQ(readFile(storePath("edited/data")).get("seed"), Value(c.read));
    back->close();
  }
}

// Every number of the player's record that the physics or the HUD reckons
// with: one that an edit left missing, not a number or out of its range is
// read as a new player's, with one warning; a sound one stays exactly as it
// was saved, an int an int and a double a double.
TEST_F(WorldPersistenceTest, ThePlayersNumbersAreReadWithinTheirRanges) {
  world->close();
  const double inf = std::numeric_limits<double>::infinity();
  const Value notNumbers[] = {Value("abc"), Value("50"), Value(), Value(true), Value(std::nan("")), Value(inf),
                              Value(-inf), Value(1e300), Value::map()};
  struct Field {
    const char* key;
    Value fresh;                  // what a new player has, or null: nothing
    std::vector<Value> unsound;   // besides notNumbers and a missing field
    std::vector<Value> sound;
  };
  const Field fields[] = {
      // Saved as the player died: that death is due.
      {"health", 100, {100.5, 101, -inf}, {100, 0, -12.5, 55.5, 1, -1e300}},
      {"maxHealth", 100.0, {0, -5, 0.5, 1000.5}, {100, 250.5, 1000}},
      {"air", 100.0, {-1, -0.5, 100.25}, {100, 0, 37.5}},
      // A step may move a quarter of a block at most: the probes beside and
      // above the body follow no more.
      {"xSpeed", 0.0, {4.5, -5, 40, 101, -100.5}, {0, -3.43, 2.8, 4, -4}},
      {"ySpeed", 0.0, {-4.25, 40, 100, -100, -101, 1e6}, {-0.25, -3.43, 2.8}},
      // A new player has no counters yet: the game reads them as 0.
      {"healTimeout", Value(), {-1, 121, 1e9}, {112, 0, 120, 57.5}},
      {"damageTimeout", Value(), {-1, 61, -1e9}, {0, 60, 13}},
      {"textureFrame", 1.0, {0, 0.5, 7, -2}, {1, 6.925, 2, 6.999}},
  };
  for (const Field& f : fields) {
    auto run = [&](const Value* stored, bool isSound) {
      SCOPED_TRACE(std::string(f.key) + " " + (stored ? stored->toString() : "missing"));
      Value player = savedPlayer();
      setOrRemove(player, f.key, stored);
      const Value saved = player.clone();
      orvane::LogCapture log;
      auto back = openEdited(dataWith(player));
      ASSERT_TRUE(back);
      const Value read = back->mobs.get("char");
      const bool absentIsFresh = !stored && f.fresh.isNull();
      if (isSound || absentIsFresh) {
        EXPECT_EQ(read, saved);
        EXPECT_EQ(read.has(f.key), stored != nullptr);
        if (stored) {
          EXPECT_EQ(read.get(f.key).type(), stored->type());
        }
        EXPECT_FALSE(log.contains("Warning!")) << log.text();
      } else {
        const Value fresh = f.fresh.isNull() ? Value(0) : f.fresh;
        EXPECT_EQ(read.get(f.key), fresh);
        EXPECT_EQ(fixture::valueWarnings(log.text()), 1u) << log.text();
        const bool number = stored && stored->isNumber() && !std::isnan(stored->toNumber());
        const std::string line = std::string("Warning! The player's ") + f.key +
                                 (stored ? " " + (stored->isString() ? "\"" + stored->asString() + "\""
                                                                     : stored->toString()) +
                                               (number ? " is out of range" : " is not a number")
                                         : std::string(" is missing")) +
                                 "; read as " + fresh.toString() + ".";
        EXPECT_TRUE(log.contains(line)) << line << "\n" << log.text();
        read.remove(f.key);
        saved.remove(f.key);
        EXPECT_EQ(read, saved) << "the rest of the record stays";
      }
      back->close();
    };
    for (const Value& v : notNumbers) run(&v, false);
    for (const Value& v : f.unsound) run(&v, false);
    for (const Value& v : f.sound) run(&v, true);
    run(nullptr, false);
  }
}

// A maximum below the saved health (in range on its own) lowers nothing
// there; health is judged against the maximum as read.
TEST_F(WorldPersistenceTest, HealthIsJudgedAgainstTheMaximumAsRead) {
  world->close();
  const struct {
    Value maxHealth, health;
    double maxRead, healthRead;
  } cases[] = {{50, 80, 50, 50},   {50, 50, 50, 50},     {1, 0.5, 1, 0.5},
                   {"abc", 80, 100, 80}, {"abc", 150, 100, 100}, {0, -3, 100, -3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.maxHealth.toString() + " " + c.health.toString());
    Value player = savedPlayer();
    player.set("maxHealth", c.maxHealth);
    player.set("health", c.health);
    auto back = openEdited(dataWith(player));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->mobs.get("char").get("maxHealth").toNumber(), c.maxRead);
    EXPECT_EQ(back->mobs.get("char").get("health").toNumber(), c.healthRead);
    back->close();
  }
}

// The physics steps the player's record by its id: under another, the
// player would stand frozen.
TEST_F(WorldPersistenceTest, ThePlayersRecordKeepsThePlayersId) {
  world->close();
  const Value ids[] = {Value("zombie"), Value(7), Value(), Value("char")};
  for (const Value& id : ids) {
    SCOPED_TRACE(id.toString());
    Value player = savedPlayer();
    if (id.isNull()) {
      player.remove("id");
    } else {
      player.set("id", id);
    }
    orvane::LogCapture log;
    auto back = openEdited(dataWith(player));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->mobs.get("char").get("id"), Value("char"));
    EXPECT_EQ(fixture::occurrences(log.text(), "Warning! The player's id"), id == Value("char") ? 0u : 1u) << log.text();
    back->close();
  }
}

// A bed's spawn is a pair that respawns use only whole: one that is no
// place is dropped, and the world's spawn serves.
TEST_F(WorldPersistenceTest, ABedSpawnThatIsNoPlaceIsDropped) {
  world->close();
  const struct {
    Value x, y;  // null: missing
    bool kept;
    std::size_t warnings;
  } cases[] = {{19, 200, true, 0},         {-19.5, 2.5, true, 0},         {Value(), Value(), true, 0},
               {std::nan(""), 200, false, 1}, {19, "200", false, 1},      {1e300, -1e300, false, 2},
               {19, Value(), false, 1},    {Value(), 200, false, 1},      {3e9, 200, false, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.x.toString() + ", " + c.y.toString());
    Value player = savedPlayer();
    if (!c.x.isNull()) player.set("spawnX", c.x);
    if (!c.y.isNull()) player.set("spawnY", c.y);
    const Value saved = player.clone();
    orvane::LogCapture log;
    auto back = openEdited(dataWith(player));
    ASSERT_TRUE(back);
    const Value read = back->mobs.get("char");
    if (c.kept) {
      EXPECT_EQ(read, saved);
    } else {
      EXPECT_FALSE(read.has("spawnX"));
      EXPECT_FALSE(read.has("spawnY"));
      EXPECT_TRUE(log.contains("; the bed's spawn is dropped, and the world's serves.")) << log.text();
    }
    EXPECT_EQ(fixture::valueWarnings(log.text()), c.warnings) << log.text();
    back->close();
  }
}

// A spawn spot that is no place, below the world's floor or high above its
// terrain, reads as a new world's: on top of column 0. Region 0 is made for
// it only when it must be, by the first respawn or for a player without a
// place of its own: made out of turn it could differ from the world's own.
// Until then the file keeps the spot as it was read.
TEST_F(WorldPersistenceTest, ASpawnSpotThatIsNoPlaceIsReadAsANewWorlds) {
  world->close();
  const double inf = std::numeric_limits<double>::infinity();
  const Value spots[] = {Value(),
                         Value("0,210"),
                         Value::map(),
                         Value::map({{"y", 210}}),
                         Value::map({{"x", 0}, {"y", "210"}}),
                         Value::map({{"x", std::nan("")}, {"y", 210}}),
                         Value::map({{"x", 5}, {"y", -inf}}),
                         Value::map({{"x", 1e300}, {"y", 1e300}}),
                         Value::map({{"x", -3e9}, {"y", 210}}),
                         Value::map({{"x", 5}, {"y", -100}}),
                         Value::map({{"x", 49}, {"y", -199.5}}),
                         Value::map({{"x", 5}, {"y", 5000}})};
  for (const Value& spot : spots) {
    for (const bool playerPlaced : {true, false}) {
      SCOPED_TRACE(spot.toString() + (playerPlaced ? "" : ", the player without a place"));
      std::filesystem::remove_all(storePath("edited"));
      Value player = savedPlayer();
      if (!playerPlaced) player.set("y", "high");
      Value data = Value::map({{"seed", 77}, {"char", player}});
      if (!spot.isNull()) data.set("spawnSpot", spot);
      orvane::LogCapture log;
      auto back = openEdited(data);
      ASSERT_TRUE(back);
      EXPECT_TRUE(log.contains("; read as a new world's on top of column 0.")) << log.text();
      EXPECT_EQ(back->generatedAt(0), !playerPlaced) << "made only for the player's own place";
      if (playerPlaced) {
        EXPECT_EQ(back->loadedRegions.size(), 0u);
      }
      // The first respawn makes it; the spot is then the top of column 0 of
      // the world as it was made.
      const orvane::Point respawn = back->respawnSpot();
      ASSERT_TRUE(back->generatedAt(0));
      const double top = back->getFGHeight(0).value();
      ASSERT_GT(top, 100) << "above the bedrock, where a spot read as 0 lies";
      EXPECT_EQ(respawn, orvane::Point(0, top));
      EXPECT_EQ(back->spawnSpot, orvane::Point(0, top));
      const Value read = back->mobs.get("char");
      EXPECT_EQ(read.get("x").toNumber(), playerPlaced ? 37.5 : 0.5);
      EXPECT_EQ(read.get("y").toNumber(), playerPlaced ? 197 : top);
      // Written as worked out: the next opening finds a sound spot.
      back->saveAll();
      back->close();
      orvane::LogCapture again;
      back = open("edited");
      ASSERT_TRUE(back);
      EXPECT_EQ(back->spawnSpot, orvane::Point(0, top));
      EXPECT_FALSE(again.contains("Warning!")) << again.text();
      back->close();
    }
  }
  // Saved before region 0 is made, the spot is written as a world's that
  // has none yet (a new world's until it is entered), and read again so
  // without a word. Once the world holds region 0 made, a respawn reads the
  // top of column 0 from it, made as the world made it.
  std::filesystem::remove_all(storePath("edited"));
  const Value below = Value::map({{"x", 5}, {"y", -100}});
  auto pending = openEdited(Value::map({{"seed", 77}, {"spawnSpot", below}, {"char", savedPlayer()}}));
  ASSERT_TRUE(pending);
  pending->saveAll();
  const Value unmade = Value::map({{"x", 50}, {"y", -199.5}});
  EXPECT_EQ(readFile(storePath("edited/data")).get("spawnSpot"), unmade);
  pending->close();
  {
    orvane::LogCapture silent;
    pending = open("edited");
    ASSERT_TRUE(pending);
    EXPECT_FALSE(silent.contains("Warning!")) << silent.text();
    EXPECT_TRUE(copiesOf(storePath("edited/data"), "edited").size() == 1u) << "one copy, of the edit";
    EXPECT_EQ(pending->loadedRegions.size(), 0u);
  }
  pending->respawnSpot();
  const double top = pending->getFGHeight(0).value();
  pending->saveAll();
  pending->close();
  pending.reset();
  auto store = fixture::worldStore("edited");
  store->data.set("spawnSpot", Value::map({{"x", 5}, {"y", 5000}}));
  store->save();
  store->removeSaveOnExitListener();
  orvane::LogCapture log;
  auto made = open("edited");
  ASSERT_TRUE(made);
  EXPECT_TRUE(log.contains("Warning! The world's spawnSpot y 5000 is no place; read as a new world's on top of column 0."))
      << log.text();
  EXPECT_EQ(made->loadedRegions.size(), 0u);
  EXPECT_EQ(made->respawnSpot(), orvane::Point(0, top));
  EXPECT_EQ(made->getRegion(0)->blockWrites, 0u) << "read, not made again";
  made->close();

  // At the edge of what the game reckons, a spot is still one.
  const double limit = 2147483648.0 - 65536;
  auto edge = openEdited(Value::map({{"spawnSpot", Value::map({{"x", -limit}, {"y", 500}})}, {"char", savedPlayer()}}));
  ASSERT_TRUE(edge);
  EXPECT_EQ(edge->spawnSpot, orvane::Point(-limit, 500));
  EXPECT_EQ(edge->loadedRegions.size(), 0u) << "no region is made for a sound spot";
  edge->close();
}

// A mode the physics knows, and in survival the walk alone: flying and
// passing through rock come with creative play, and a survival player left
// in them could never walk again (or walked through stone).
TEST_F(WorldPersistenceTest, APlayerWithoutAModeItsWorldAllowsWalks) {
  world->close();
  const struct {
    const char* gameMode;
    Value stored;
    const char* read;
  } cases[] = {{"creative", Value(), "walking"},          {"creative", Value("swimming"), "walking"},
               {"creative", Value(2), "walking"},         {"creative", Value("flying"), "flying"},
               {"creative", Value("noclip"), "noclip"},   {"creative", Value("walking"), "walking"},
               {"survival", Value("flying"), "walking"},  {"survival", Value("noclip"), "walking"},
               {"survival", Value("walking"), "walking"}, {"survival", Value(), "walking"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.gameMode) + " " + c.stored.toString());
    Value player = Value::map({{"id", "char"}, {"x", 3}, {"y", 4}});
    if (!c.stored.isNull()) player.set("collisionMode", c.stored);
    orvane::LogCapture log;
    auto back = openEdited(Value::map({{"char", player}, {"gameMode", c.gameMode}}));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->mobs.get("char").get("collisionMode").toString(), c.read);
    EXPECT_EQ(back->mobs.get("char").get("x").toNumber(), 3) << "the rest of the record stays";
    EXPECT_EQ(log.contains("Warning! The player's collisionMode"), c.stored != Value(c.read)) << log.text();
    back->close();
  }
}

// A player record of another shape, or none, is no player the game can
// step, but the world is still the player's: it opens with a new player at
// the spawn place, its inventory as it was.
TEST_F(WorldPersistenceTest, APlayerOfAnotherShapeIsReadAsANewPlayer) {
  world->close();
  const std::optional<Value> players[] = {
      "abc", 7, true, Value::array({1, 2}), Value::array(orvane::ValueArray(2200000)), Value(), std::nullopt};
  for (const std::optional<Value>& edit : players) {
    const Value stored = edit.value_or(Value());
    SCOPED_TRACE(edit ? SaveReader::shown(stored) : "missing");
    Value data = dataWith(savedPlayer());
    data.set("char", stored);
    if (!edit) data.remove("char");
    data.set("inventory", Value::array({Item("dirt", 50).serialize()}));
    orvane::LogCapture log;
    auto back = openEdited(data);
    ASSERT_TRUE(back);
    const Value player = back->mobs.get("char");
    ASSERT_TRUE(player.isMap());
    EXPECT_EQ(player.get("x").toNumber(), 0.5);
    EXPECT_EQ(player.get("y").toNumber(), 210);
    EXPECT_EQ(player.get("health").toNumber(), 100);
    EXPECT_EQ(back->inventory[0].count, 50);
    EXPECT_TRUE(log.contains("Warning! The world's char " +
                             (edit ? SaveReader::shown(stored) + " is not a record" : std::string("is missing")) +
                             "; read as a new player's at the spawn place 0.5, 210."))
        << log.text();
    back->saveAll();
    EXPECT_TRUE(readFile(storePath("edited/data")).get("char").isMap());
    back->close();
  }
}

// A new player's place is worked out on region 0, which comes in with its
// own mobs: they stay in play beside the player.
TEST_F(WorldPersistenceTest, ANewPlayerKeepsTheMobsOfTheRegionItsPlaceBroughtIn) {
  world->close();
  auto first = openEdited(Value::map({{"char", savedPlayer()}}));
  ASSERT_TRUE(first);
  first->respawnSpot();
  first->newMob("zombie1", "zombie", "zombie", 5.5, 215);
  ASSERT_TRUE(first->linkEntityToChunk("zombie1", "mob", 5.5, 215));
  first->saveAll();
  first->close();
  Value data = readFile(storePath("edited/data"));
  data.set("char", Value());
  data.remove("spawnSpot");
  auto back = openEdited(data);
  ASSERT_TRUE(back);
  EXPECT_TRUE(back->mobs.get("char").isMap());
  EXPECT_TRUE(back->mobs.get("zombie1").isMap()) << "stepped and drawn with its region";
  back->close();
}

// A respawn on a spawn spot still to be worked out makes region 0 where the
// player may be looking: what was drawn there before is drawn again.
TEST_F(WorldPersistenceTest, ARegionMadeForARespawnIsDrawnAgain) {
  world->close();
  auto back = openEdited(Value::map({{"char", savedPlayer()}}));
  ASSERT_TRUE(back);
  WorldChunk* chunk = back->createChunk(4, 24);
  ASSERT_NE(chunk, nullptr);
  ASSERT_FALSE(back->generatedAt(0));
  chunk->isRenderable = true;
  back->loadedChunks.set(chunk->id, chunk->shared_from_this());
  back->respawnSpot();
  ASSERT_TRUE(back->generatedAt(0));
  EXPECT_FALSE(back->loadedChunks.has(chunk->id)) << "drawn again at the next frame";
  back->close();
}

TEST_F(WorldPersistenceTest, AWorldWithoutItsDataIsRefused) {
  world->close();
  EXPECT_FALSE(open("missing"));
  EXPECT_FALSE(FileSystem::exists(storePath("missing/data")));
  auto store = fixture::worldStore("empty");
  store->save();
  store->removeSaveOnExitListener();
  EXPECT_FALSE(open("empty"));
  // Nothing of a refused world writes itself at exit.
  storage.app.onExit.dispatch(0);
  EXPECT_FALSE(FileSystem::exists(storePath("missing/data")));
  EXPECT_FALSE(open("../escape"));
  EXPECT_FALSE(open(""));
  EXPECT_FALSE(open("a/b"));
}

// A new world saved before it was entered (its window closed, or the
// program killed, on the loading screen) has a player not placed yet.
// Opened again, the player is placed as entering a new world places it: on
// top of column 0, which is the spawn spot. Region 0 is not made out of
// turn for it: until play has made it, the player waits, and a save keeps
// it not placed. The game wrote all of this: nothing is said.
TEST_F(WorldPersistenceTest, ANewWorldSavedBeforeItWasEnteredPlacesItsPlayerAsEnteringDoes) {
  world->close();
  for (const bool made : {true, false}) {
    SCOPED_TRACE(made ? "region 0 made before the save" : "region 0 not made yet");
    std::filesystem::remove_all(storePath("fresh"));
    auto fresh = World::fromNew("fresh", fixture::worldStore("fresh"), 77, "survival");
    if (made) fresh->getRegion(0)->generateWhole();
    fresh->saveAll();
    fresh->close();
    fresh.reset();
    orvane::LogCapture log;
    auto back = open("fresh");
    ASSERT_TRUE(back);
    if (!made) {
      EXPECT_FALSE(back->generatedAt(0));
      EXPECT_TRUE(back->playerUnplaced());
      back->saveAll();
      EXPECT_EQ(readFile(storePath("fresh/data")).get("char").get("y").toNumber(), World::unmadeSpawnSpot().y);
      // As play makes it, in its turn.
      back->getRegion(0)->generateWhole();
    }
    const double top = back->getFGHeight(0).value_or(0);
    ASSERT_GT(top, 100) << "the top of column 0, far above the bedrock";
    const Value player = back->mobs.get("char");
    EXPECT_EQ(player.get("x").toNumber(), 0.5);
    EXPECT_EQ(player.get("y").toNumber(), top);
    EXPECT_EQ(back->spawnSpot, orvane::Point(0, top));
    EXPECT_FALSE(back->playerUnplaced());
    EXPECT_TRUE(log.contains("The player is placed at 0.5, " + Value(top).toString() + ", on top of column 0"))
        << log.text();
    EXPECT_FALSE(log.contains("Warning!")) << log.text();
    EXPECT_TRUE(copiesOf(storePath("fresh/data"), "edited").empty());
    back->saveAll();
    back->close();
    back = open("fresh");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->mobs.get("char").get("y").toNumber(), top) << "placed for good";
    back->close();
  }
}

// A data file that holds no world (missing, unreadable and moved aside, or
// an empty map) beside region files loses the world nothing it can read:
// the file is made anew with the seed and mode of the world list, a new
// player at the spawn place with a new world's inventory, and the regions
// are read as they are. Whatever stood there is kept, and the one line says
// where.
TEST_F(WorldPersistenceTest, AWorldWhoseDataFileHoldsNoWorldOpensWithItsRegionsAsTheyAre) {
  world->getRegion(0)->generateWhole();
  const double top = world->getFGHeight(0).value_or(0);
  ASSERT_GT(top, 100);
  ASSERT_TRUE(world->setFG(20, 300, "planks_pine"));
  world->inventory[0] = Item("dirt", 50);
  world->saveAll();
  world->close();
  world.reset();
  const std::string saved = FileSystem::readText(dataPath());
  const std::string torn = "by8:gameModey8:surv";
  std::vector<StandIn> cases = {
      {"torn", "",
       [&](const std::string& path) {
         FileSystem::writeAtomic(path, torn);
         return true;
       },
       [&](const std::string& moved) { return FileSystem::readText(moved) == torn; }},
      // The world's own file inside: an unpacking gone wrong.
      {"a folder holding the file", "it is a folder",
       [&](const std::string& path) {
         std::filesystem::create_directories(path);
         FileSystem::writeAtomic(path + "/data", saved);
         return true;
       },
       [&](const std::string& moved) { return FileSystem::readText(moved + "/data") == saved; }},
      {"an empty map", "",
       [](const std::string& path) {
         FileSystem::writeAtomic(path, orvane::Serializer::write(Value::map()));
         return true;
       },
       nullptr},
      {"missing", "", [](const std::string&) { return true; }, nullptr},
  };
  for (const StandIn& other : standins::all()) {
    if (std::string_view(other.what) != "a folder") cases.push_back(other);
  }
  World::Listing listed;
  listed.seed = 999;
  listed.gameMode = "creative";
  for (const StandIn& c : cases) {
    SCOPED_TRACE(c.what);
    // Placing the player makes region 0, which writes into its neighbours.
    for (const std::string& name : FileSystem::list(storePath("test"))) {
      if (name.rfind("data", 0) == 0 || name == "-1" || name == "1") {
        std::filesystem::remove_all(storePath("test/" + name));
      }
    }
    if (!c.make(dataPath())) continue;  // none such here
    orvane::LogCapture log;
    auto back = open("test", listed);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->seed, 999);
    EXPECT_EQ(back->gameMode, "creative");
    EXPECT_EQ(back->mobs.get("char").get("x").toNumber(), 0.5);
    EXPECT_EQ(back->mobs.get("char").get("y").toNumber(), top);
    EXPECT_EQ(back->inventory[0].type, "air");
    EXPECT_EQ(back->getFG(20, 300).name(), "planks_pine") << "the region as it was";
    EXPECT_EQ(fixture::valueWarnings(log.text()), 1u) << log.text();
    std::string why = std::string_view(c.what) == "missing" ? "is missing" : "holds nothing of a world";
    if (c.keptAsItWas) {
      const std::vector<std::string> moved = copiesOf(dataPath(), "corrupt");
      ASSERT_EQ(moved.size(), 1u);
      EXPECT_TRUE(c.keptAsItWas(moved[0]));
      EXPECT_TRUE(log.contains(c.reason)) << log.text();
      why = "could not be read (" + back->saveFile->loadProblem() + ") and is kept as " + moved[0];
    }
    EXPECT_TRUE(log.contains("Warning! The data file of world test " + why +
                             "; it is made anew with the seed 999 and the mode creative of the world list, and a "
                             "new player at 0.5, " + Value(top).toString() +
                             " with a new world's inventory. Its 1 region files are read as they are."))
        << log.text();
    EXPECT_EQ(readFile(dataPath()).get("savedRegions"), Value::map({{"0", "0"}})) << "deleting it finds them";
    back->close();
    orvane::LogCapture again;
    back = open("test");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->seed, 999);
    EXPECT_FALSE(again.contains("Warning!")) << again.text();
    back->close();
  }
}

TEST_F(WorldPersistenceTest, ADataFileThatCannotBeReadBesideNoRegionRefusesTheWorldAndIsKept) {
  world->saveAll();
  world->close();
  std::vector<StandIn> cases = standins::all();
  cases.push_back({"torn", "",
                   [](const std::string& path) {
                     FileSystem::writeAtomic(path, "by8:gameModey8:surv");
                     return true;
                   },
                   [](const std::string& moved) { return FileSystem::readText(moved) == "by8:gameModey8:surv"; }});
  for (const StandIn& c : cases) {
    SCOPED_TRACE(c.what);
    for (const std::string& name : FileSystem::list(storePath("test"))) {
      std::filesystem::remove_all(storePath("test/" + name));
    }
    if (!c.make(dataPath())) continue;  // none such here
    orvane::LogCapture log;
    EXPECT_FALSE(open("test"));
    const std::vector<std::string> moved = copiesOf(dataPath(), "corrupt");
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_TRUE(c.keptAsItWas(moved[0]));
    EXPECT_EQ(fixture::occurrences(log.text(), "\n"), 1u) << log.text();
    EXPECT_TRUE(log.contains("Warning! The data file of world test could not be read (")) << log.text();
    EXPECT_TRUE(log.contains(c.reason)) << log.text();
    EXPECT_TRUE(log.contains(") and is kept as " + moved[0] + "; the world has no region files and is not opened.\n"))
        << log.text();
  }
  // Nothing of a refused world writes itself at exit.
  storage.app.onExit.dispatch(0);
  EXPECT_FALSE(FileSystem::exists(dataPath()));
}

// Some editors start every file they save with a byte order mark: the
// player, the inventory and the mode stay, and the next save leaves it out.
TEST_F(WorldPersistenceTest, ADataFileWithAByteOrderMarkIsReadAsItIs) {
  world->gameMode = "creative";
  world->inventory[0] = Item("dirt", 50);
  world->mobs.get("char").set("x", 38.5);
  world->saveAll();
  world->close();
  world.reset();
  FileSystem::writeAtomic(dataPath(), "\xEF\xBB\xBF" + FileSystem::readText(dataPath()));
  orvane::LogCapture log;
  auto back = open("test");
  ASSERT_TRUE(back);
  EXPECT_EQ(log.text(), "");
  EXPECT_EQ(back->gameMode, "creative");
  EXPECT_EQ(back->inventory[0].type, "dirt");
  EXPECT_EQ(back->inventory[0].count, 50);
  EXPECT_EQ(back->mobs.get("char").get("x").toNumber(), 38.5);
  back->saveAll();
  EXPECT_EQ(FileSystem::readText(dataPath()).rfind("\xEF\xBB\xBF", 0), std::string::npos);
  EXPECT_TRUE(copiesOf(dataPath(), "corrupt").empty());
  back->close();
}

TEST_F(WorldPersistenceTest, OpeningAWorldRemovesWhatInterruptedSavesOfAnyOfItsRegionsLeft) {
  world->saveAll();
  world->close();
  world.reset();
  const std::string folder = storePath("test");
  // Regions the player may never come back to, the lowest and the highest.
  const std::string t = ".tmp-orvane-0123456789abcdef";
  const std::string leftovers[] = {"-3" + t, "16.tmp-orvane-0000000000000000", "16.tmp-orvane-ffffffffffffffff",
                                   "-2147483648" + t, "2147483647" + t};
  const std::string others[] = {"-0" + t,        "+1" + t,           "01" + t,      "2147483648" + t,
                                "1.tmp-orvane-0123456789abcde", "1.tmp-orvane-0123456789abcdefa",
                                "1.tmp-orvane-0123456789abcdeF", "1.tmp-orvane_0123456789abcdef",
                                "1.TMP-orvane-0123456789abcdef", "x1" + t,  "1 " + t,  t,
                                "1.corrupt-5",   "1.corrupt-5" + t,  "data.corrupt-5",
                                "16" + t + ".tmp-x", "seed" + t,
                                // A player's files, and what older versions left, which no name
                                // tells from a player's.
                                "0.tmp-backup", "data.tmp-backup", "16.tmp-Ab12Cd"};
  for (const std::string& name : leftovers) FileSystem::writeAtomic(folder + "/" + name, "x");
  for (const std::string& name : others) FileSystem::writeAtomic(folder + "/" + name, "x");
  // Not a file a write makes, and not this world's.
  std::filesystem::create_directories(folder + "/7" + t + "/inside");
  std::filesystem::create_directories(storePath("other"));
  FileSystem::writeAtomic(storePath("other/5" + t), "x");

  orvane::LogCapture log;
  auto back = open("test");
  ASSERT_TRUE(back);
  EXPECT_EQ(back->loadedRegions.size(), 0u) << "no region was opened to do it";
  for (const std::string& name : leftovers) EXPECT_FALSE(FileSystem::exists(folder + "/" + name)) << name;
  for (const std::string& name : others) EXPECT_TRUE(FileSystem::exists(folder + "/" + name)) << name;
  EXPECT_TRUE(FileSystem::isDirectory(folder + "/7" + t + "/inside"));
  EXPECT_TRUE(FileSystem::exists(storePath("other/5" + t)));

  // The line opening each region would have written, once for each region.
  const std::string lines = log.text();
  for (const char* region : {"-3", "16", "-2147483648", "2147483647"}) {
    const std::string line = "Removed what interrupted saves of " + folder + "/" + region + " left: ";
    std::size_t at = lines.find(line);
    ASSERT_NE(at, std::string::npos) << region << "\n" << lines;
    EXPECT_EQ(lines.find(line, at + 1), std::string::npos) << region << "\n" << lines;
  }
  EXPECT_TRUE(log.contains("left: " + folder + "/-3" + t + "\n")) << lines;
  const std::size_t sixteen = lines.find("saves of " + folder + "/16 left: ");
  const std::string sixteenLine = lines.substr(sixteen, lines.find('\n', sixteen) - sixteen);
  EXPECT_NE(sixteenLine.find(folder + "/16.tmp-orvane-0000000000000000"), std::string::npos) << sixteenLine;
  EXPECT_NE(sixteenLine.find(folder + "/16.tmp-orvane-ffffffffffffffff"), std::string::npos) << sixteenLine;
  back->close();
}

TEST_F(WorldPersistenceTest, AtExitTheSaveQueueReachesTheRegionsBeforeTheStoresWrite) {
  ASSERT_TRUE(world->setFG(3, 200, "dirt"));
  ASSERT_TRUE(world->setBG(-4, 150, "stone"));
  ASSERT_EQ(world->savingChunks.keys().size(), 2u) << "the edits wait in the queue";
  world->mobs.get("char").set("x", 42.5);
  storage.app.onExit.dispatch(0);
  world->close();
  world.reset();
  auto back = open("test");
  ASSERT_TRUE(back);
  EXPECT_EQ(back->getFG(3, 200).name(), "dirt");
  EXPECT_EQ(back->getBG(-4, 150).name(), "stone");
  EXPECT_EQ(back->mobs.get("char").get("x").toNumber(), 42.5);
  back->close();
}

TEST_F(WorldPersistenceTest, LoadAndSaveNeedAStore) {
  World bare;
  EXPECT_FALSE(bare.load());
  EXPECT_FALSE(bare.saveWorldInfo());
}
