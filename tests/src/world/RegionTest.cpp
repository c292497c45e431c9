/*
 * Exercises Region against a real world on disk: the defaults of a new region, when and what a
 * save writes, how chunk records are keyed, unloading, a full round trip through reopen, and how
 * unreadable, blocked or hand-damaged files are set aside or repaired while the region stays
 * playable. RegionTest builds on WorldTestBase, whose world, storage, random and path helpers
 * every test shares. It adds a reader for stored files, a lister of moved-aside copies and a
 * pickUp that mirrors the game scene. Writes may finish in the background, so tests that check a
 * write's outcome first wait for background writes and drain the main-thread queue, or poll with
 * drainUntil.
 */
#include "world/Region.h"

#include <gtest/gtest.h>

#include <functional>

#include <filesystem>
#include <random>

#include "orvane/Log.h"
#include "orvane/Serializer.h"
#include "orvane/Unserializer.h"
#include "orvane/platform/FileSystem.h"
#include "orvane/platform/MainThreadQueue.h"
#include "src/world/WorldFixture.h"
#include "support/DrainUntil.h"
#include "support/FullDisk.h"
#include "support/ImmovableFolder.h"
#include "support/StandIns.h"

using orvane::Value;
using orvane::platform::FileSystem;

namespace {

// Helpers here read and inspect region files as stored; world, storage, random and regionPath come
// from WorldTestBase.
class RegionTest : public WorldTestBase {
 protected:
  // Parses the whole stored text with Unserializer, so assertions see the file's layout rather
  // than the region's in-memory fields.
  Value readFile(const std::string& path) const { return orvane::Unserializer::read(FileSystem::readText(path)); }
  // Copies tagged "corrupt" are where an unreadable region file is moved; the tests expect exactly
  // one per bad file.
  std::vector<std::string> asideCopies(const std::string& path) const { return copiesOf(path, "corrupt"); }
  // What the game scene does when the player picks up a drop.
  void pickUp(const std::string& key) {
    // The drop is read before anything is removed because its lastInChunk x and y name the chunk
    // that lists it.
    Value drop = world->drops.get(key);
    Value last = drop.get("lastInChunk");
    WorldChunk* chunk = world->findChunk(last.get("x").toInt(), last.get("y").toInt());
    chunk->entities->remove(key);
    chunk->region->drops.remove(key);
    // Marking the region and queueing the chunk is what carries the removal into the region file;
    // RemovedEntitiesStayRemoved reads the file back to check it.
    chunk->region->needsSave = true;
    world->drops.remove(key);
    world->appendSavingChunk(chunk);
  }
};

}  // namespace

TEST_F(RegionTest, ANewRegionIsLoadedEmptyAndNotGenerated) {
  // getRegion takes a world x, and region n spans 150 blocks from n*150: 600 gives region 4, -890
  // gives region -6, and x -1 falls in region -1.
  Region* region = world->getRegion(-1);
  EXPECT_TRUE(region->isLoaded);
  EXPECT_FALSE(region->generated);
  // genStage starts at 1, and startHeight and biomeSpot start at -1, unlike the 0 that a file
  // without them reads as in AnyStoredVersionLoadsTheSameWay.
  EXPECT_EQ(region->genStage, 1.0);
  EXPECT_EQ(region->blockRegistry.size(), 0u);
  EXPECT_TRUE(region->objects.isNull());
  EXPECT_TRUE(region->mobs.isNull());
  EXPECT_TRUE(region->drops.isNull());
  EXPECT_TRUE(region->timers.isNull());
  EXPECT_EQ(region->startHeight, -1);
  EXPECT_EQ(region->biomeSpot, -1);
  EXPECT_EQ(region->nextSave, 0);
  EXPECT_EQ(region->unloadTimeout, 30);
  // An entity kind the region does not know gives null; for timers, whose map is still null, the
  // value handed back is not stored, so a second call does not see the "t" set below.
  EXPECT_TRUE(region->entityObject("mob").isNull());
  Value other = region->entityObject("timer");
  other.set("t", 1);
  EXPECT_FALSE(region->entityObject("timer").has("t"));
}

TEST_F(RegionTest, SaveWritesOnlyWhenTheRegionChanged) {
  Region* region = world->getRegion(0);
  // With the random draw fixed at 0.5, an unchanged region's save succeeds, schedules its next
  // save at 23 and writes no file.
  random.set({0.5});
  EXPECT_TRUE(region->save());
  EXPECT_EQ(region->nextSave, 23);
  EXPECT_FALSE(FileSystem::exists(regionPath(0)));

  // Blocks group into chunks of 8, so x 3, y 200 lands in chunk column 0, row 25, which is the
  // record checked below.
  world->setFG(3, 200, "dirt");
  region->needsSave = true;
  EXPECT_TRUE(region->save(true));
  ASSERT_TRUE(FileSystem::exists(regionPath(0)));
  // Its file holds it as it stands.
  EXPECT_FALSE(region->needsSave);
  Value data = readFile(regionPath(0));
  // Only these keys are written; the object, mob, drop and timer maps are still null here and
  // leave no key.
  EXPECT_EQ(data.asMap().keys(), (std::vector<std::string>{"version", "registry", "generated", "genStage", "biome",
                                                           "startHeight", "biomeSpot", "worldChunks"}));
  EXPECT_EQ(data.get("version").toInt(), 1);
  EXPECT_EQ(data.get("genStage").toNumber(), 1.0);
  EXPECT_TRUE(data.get("worldChunks").get("0").get("25").isMap());
  EXPECT_EQ(data.get("registry"), Value::array({"dirt", "air"}));

  region->needsSave = true;
  // Either value of the argument clears needsSave after a successful save.
  EXPECT_TRUE(region->save(false));
  EXPECT_FALSE(region->needsSave);
}

TEST_F(RegionTest, ChunkRecordsAreFiledByTheirCoordinatesAsText) {
  world->setFG(-5, 200, "dirt");
  world->setFG(30, 1687, "dirt");
  Region* minus = world->getRegion(-5);
  Region* zero = world->getRegion(30);
  // x -5 is chunk column -1 in region -1, and x 30, y 1687 is column 3, row 210 in region 0.
  minus->saveChunk(*world->findChunk(-1, 25));
  zero->saveChunk(*world->findChunk(3, 210));
  EXPECT_TRUE(zero->needsSave);
  // Columns and rows are map keys written as decimal text, with a negative column as "-1";
  // saveChunk also sets needsSave.
  EXPECT_TRUE(zero->storage->data.get("worldChunks").get("3").get("210").isMap());
  EXPECT_TRUE(minus->storage->data.get("worldChunks").get("-1").get("25").isMap());
}

TEST_F(RegionTest, AChunkWithoutARecordLoadsAsItIs) {
  Region* region = world->getRegion(0);
  // A chunk made by hand, with a block set before loading, shows that a missing record leaves its
  // contents untouched and still marks it loaded.
  auto chunk = WorldChunk::make(4, 4, region);
  chunk->getBlock(1, 1, true)->fg = BlockId("dirt");
  region->loadWorldChunk(*chunk, 4, 4);
  EXPECT_TRUE(chunk->isLoaded);
  EXPECT_EQ(chunk->getBlock(1, 1)->fg.name(), "dirt");
}

TEST_F(RegionTest, UnloadingTakesEverythingOfTheRegionOutOfTheWorld) {
  world->setFG(3, 200, "dirt");
  world->addDrop(false, "dirt", 3, 201, 1);
  world->addObject("chest", 6, 200);
  world->addTimer("t", "campfire", 2, 200, 0.2);
  world->newMob("m1", "zombie", "zombie", 4, 200);
  // x 300 is region 2, chunk column 37, which must survive region 0's unload together with its
  // save-queue entry.
  world->setFG(300, 200, "stone");
  Region* region = world->getRegion(0);
  // Only the world's commits write it, with the files it lands with.
  EXPECT_FALSE(storage.app.onExit.has(region->storage.get()));
  ASSERT_TRUE(region->unload());
  EXPECT_TRUE(world->drops.asMap().empty());
  EXPECT_TRUE(world->objects.asMap().empty());
  EXPECT_TRUE(world->timers.asMap().empty());
  // The player mob "char" belongs to the world and stays; only the zombie stored in region 0 goes.
  EXPECT_EQ(world->mobs.asMap().keys(), (std::vector<std::string>{"char"}));
  EXPECT_EQ(world->findChunk(0, 25), nullptr);
  EXPECT_NE(world->findChunk(37, 25), nullptr);
  EXPECT_FALSE(world->savingChunks.has("X0Y25"));
  EXPECT_TRUE(world->savingChunks.has("X37Y25"));
  EXPECT_TRUE(FileSystem::exists(regionPath(0)));
}

TEST_F(RegionTest, ARegionComesBackFromItsFile) {
  world->setFG(3, 200, "wool");
  world->setDataFG(3, 200, "type", "red");
  world->setBG(3, 200, "stone");
  world->setFG(149, 200, "lava");
  world->setBG(151, 200, "dirt");
  // The entity gets the key "drop1" from its id "1", and its count of 3 is read back after
  // reopening.
  world->addDropEntity("dirt", 3, 4.5, 201, 0.1, -1.5, 0.25, std::string("1"));
  world->addTimer("5x5", "cotton", 5, 5, 5, Value::map({{"chance", 200}}));
  Value chest = world->addObject("chest", 8, 200, Value::map({{"items", Value::array({1, 2})}}));
  Region* region = world->getRegion(0);
  region->generated = true;
  region->genStage = 100;
  region->biome = Value::array({"plain", "grassy plain"});
  region->startHeight = 210;
  region->biomeSpot = 77;
  // reopen closes the world and opens it again from its files, so everything below is read from
  // disk.
  reopen();

  Region* back = world->getRegion(0);
  EXPECT_TRUE(back->generated);
  EXPECT_EQ(back->genStage, 100);
  EXPECT_EQ(back->biome, Value::array({"plain", "grassy plain"}));
  EXPECT_EQ(back->startHeight, 210);
  EXPECT_EQ(back->biomeSpot, 77);
  EXPECT_EQ(id(3, 200), "wool");
  EXPECT_EQ(world->getDataFG(3, 200, "type"), Value("red"));
  EXPECT_EQ(bgId(3, 200), "stone");
  EXPECT_EQ(id(149, 200), "lava");
  EXPECT_EQ(bgId(151, 200), "dirt");
  // Lava at x 149 lies in chunk 18 (blocks 144 to 151) at offset 5, row 0, so its update entry and
  // light key are (5, 0) and "bX5Y0".
  EXPECT_TRUE(world->findChunk(18, 25)->updateBlocks.has(5, 0));
  ASSERT_TRUE(world->findChunk(18, 25)->lights);
  EXPECT_TRUE(world->findChunk(18, 25)->lights->find("bX5Y0"));
  EXPECT_EQ(world->drops.get("drop1").get("count").toInt(), 3);
  EXPECT_TRUE(world->findChunk(0, 25)->entities->has("drop1"));
  // The world's drop entry and the region's are one shared value, so an edit through either shows
  // in both.
  EXPECT_TRUE(world->drops.get("drop1").same(back->drops.get("drop1")));
  EXPECT_EQ(world->timers.get("5x5").get("chance").toInt(), 200);
  EXPECT_EQ(world->objects.get(chest.get("id").asString()).get("items"), Value::array({1, 2}));
  // The region's maps are the ones its file holds.
  EXPECT_TRUE(back->drops.same(back->storage->data.get("drops")));
}

TEST_F(RegionTest, RemovedEntitiesStayRemoved) {
  world->addDropEntity("dirt", 1, 4.5, 201, 0, -1.5, 0.5, std::string("a"));
  world->addDropEntity("dirt", 1, 5.5, 201, 0, -1.5, 0.5, std::string("b"));
  world->addDropEntity("sand", 1, 140.5, 201, 0, -1.5, 0.5, std::string("c"));
  world->addTimer("t", "campfire", 2, 200, 0.2);
  // Saving first puts all three drops and the timer in the file, so the later checks prove that
  // the removals and the move were written.
  world->saveAll();
  world->getRegion(0);
  pickUp("dropa");
  world->removeTimer("t", 0);
  // As the drop's physics moves it.
  world->drops.get("dropc").set("x", 155.5);
  world->relinkEntityToChunk("dropc", "drop", 0, 0, 155.5, 201);
  reopen();
  world->getRegion(0);
  world->getRegion(150);
  EXPECT_FALSE(world->drops.has("dropa"));
  EXPECT_TRUE(world->drops.has("dropb"));
  EXPECT_FALSE(world->timers.has("t"));
  ASSERT_TRUE(world->drops.has("dropc"));
  EXPECT_FALSE(world->getRegion(0)->drops.has("dropc"));
  EXPECT_TRUE(world->getRegion(150)->drops.has("dropc"));
  EXPECT_FALSE(world->findChunk(17, 25)->entities->has("dropc"));
  EXPECT_TRUE(world->findChunk(19, 25)->entities->has("dropc"));
  EXPECT_FALSE(readFile(regionPath(0)).get("drops").has("dropa"));
}

TEST_F(RegionTest, AnyStoredVersionLoadsTheSameWay) {
  // A version other than the 1 that save writes is accepted, and the content is read as usual.
  writeFile(regionPath(4), Value::map({{"version", 7}, {"registry", Value::array({"dirt"})}, {"generated", true},
                                       {"genStage", 100}}));
  Region* region = world->getRegion(600);
  EXPECT_TRUE(region->generated);
  EXPECT_EQ(region->genStage, 100);
  // Absent numbers read as 0.
  EXPECT_EQ(region->startHeight, 0);
  EXPECT_EQ(region->biomeSpot, 0);
  EXPECT_EQ(region->registryId(0).name(), "dirt");
}

TEST_F(RegionTest, AFailedWriteKeepsTheRegionAndItsChanges) {
  world->setFG(3, 200, "dirt");
  world->savingChunks.clear();
  Region* region = world->getRegion(0);
  region->needsSave = true;
  // A folder where the file should go makes every write fail.
  std::filesystem::create_directories(regionPath(0));
  orvane::LogCapture log;
  EXPECT_FALSE(region->save(true));
  EXPECT_TRUE(region->needsSave);
  EXPECT_TRUE(log.contains("Error: region 0 could not be saved"));
  // A region with unwritten changes refuses to unload, and its chunk stays in the world.
  EXPECT_FALSE(region->unload());
  EXPECT_NE(world->findChunk(0, 25), nullptr);

  // The unload countdown runs out, the write fails, the region stays...
  world->gameTime = 1;
  // An unloadTimeout of 1 and one second of runSaveCheck bring the countdown to 0 or below, which
  // starts the save-then-unload attempt.
  region->unloadTimeout = 1;
  world->runSaveCheck(1);
  ASSERT_TRUE(world->loadedRegions.has(0));
  EXPECT_LE(region->unloadTimeout, 0);
  EXPECT_NE(world->findChunk(0, 25), nullptr);

  // ...and goes once a write succeeds, a second later, and has landed.
  std::filesystem::remove(regionPath(0));
  world->gameTime = 2;
  world->runSaveCheck(1);
  // The successful write finishes in the background, so drainUntil polls until the region has left
  // loadedRegions.
  EXPECT_TRUE(testsupport::drainUntil([&] { return !world->loadedRegions.has(0); }));
  // Reading x 3 again loads region 0 from the file just written, which shows the dirt was saved.
  EXPECT_EQ(id(3, 200), "dirt");
}

// A neighbour whose file cannot be written holds back the region made after
// it, which wrote into the neighbour's last chunk: both stay in memory, and
// the build in the later one is not made again from the seed.
TEST_F(RegionTest, ARegionStaysInMemoryWhileANeighboursFileCannotBeWritten) {
  // Generates regions -2 to 1 whole (x -300, -150, 0, 150) so each has content to write.
  for (int rx = -2; rx <= 1; ++rx) world->getRegion(rx * 150.0)->generateWhole();
  ASSERT_FALSE(world->saveAll());
  FileSystem::waitForBackgroundWrites();
  // After the first save region 1 has left memory; the next line brings it back from its file.
  ASSERT_FALSE(world->loadedRegions.has(1));
  world->getRegion(150);
  // Region -1 is read and left as it is: its file is as good as what it
  // holds, until a folder takes the file's place as well.
  world->setFG(-100, 150, "gold_block");
  ASSERT_FALSE(world->saveAll());
  FileSystem::waitForBackgroundWrites();
  world->getRegion(-150);
  world->getRegion(150);
  // A directory replaces each file so that neither region -1 nor region 1 can be written.
  for (int rx : {-1, 1}) {
    std::filesystem::remove(regionPath(rx));
    std::filesystem::create_directories(regionPath(rx));
  }
  // Region 2 (x 300 to 449) is generated after region 1, and the gold block at x 400 is a change
  // in it that must survive.
  world->getRegion(300)->generateWhole();
  world->setFG(400, 120, "gold_block");
  {
    orvane::LogCapture log;
    ASSERT_TRUE(world->saveAll());
    FileSystem::waitForBackgroundWrites();
    orvane::platform::MainThreadQueue::instance().drain();
    // The system's error text for writing to a directory reaches the log.
    EXPECT_TRUE(log.contains("Is a directory")) << log.text();
    EXPECT_TRUE(world->loadedRegions.has(1));
    EXPECT_TRUE(world->loadedRegions.has(-1)) << "left memory on a failed save";
    EXPECT_TRUE(world->loadedRegions.has(2)) << "left memory ahead of its neighbour";
    // Every full save names it while it stands.
    ASSERT_TRUE(world->saveAll());
  }
  EXPECT_EQ(id(400, 120), "gold_block");
  // With the directories gone, reopen can write and read every region; the gold at x -100 is
  // region -1's edit, which a rebuild from the seed would not hold.
  for (int rx : {-1, 1}) std::filesystem::remove(regionPath(rx));
  reopen();
  EXPECT_EQ(id(400, 120), "gold_block");
  EXPECT_EQ(id(-100, 150), "gold_block") << "made anew from the seed";
}

// The disk fills up just as a region's unload countdown runs out: the region
// stays, with what it holds, until its file is written.
TEST_F(RegionTest, ARegionLeavesMemoryOnlyOnceItsFileIsWritten) {
  world->setFG(3, 200, "dirt");
  Region* region = world->getRegion(0);
  world->saveAll();
  region = world->getRegion(0);
  world->setFG(4, 200, "wool");
  // Its chunk written into its data, as the save queue does; the queue's
  // entry would keep touching the region.
  world->savingChunks.clear();
  region->needsSave = true;
  region->unloadTimeout = 1;
  {
    // FullDisk makes writes fail for lack of space while it is in scope.
    FullDisk full;
    orvane::LogCapture log;
    // Written in the background, the file fails after the frame; the region
    // hears of it at the next frame, stays, and tries again a second later.
    for (int second = 1; second <= 3; ++second) {
      // Each pass is one second of game time; the background write is awaited and its failure
      // delivered through the main-thread queue before the check, and the same Region object must
      // remain.
      world->gameTime = second;
      world->runSaveCheck(1);
      FileSystem::waitForBackgroundWrites();
      orvane::platform::MainThreadQueue::instance().drain();
      ASSERT_TRUE(world->loadedRegions.has(0)) << second << "\n" << log.text();
      EXPECT_EQ(world->loadedRegions.find(0)->get(), region);
    }
    EXPECT_TRUE(log.contains("No space left on device")) << log.text();
    // One line per failed second, so three in all.
    EXPECT_EQ(fixture::occurrences(log.text(), "Region 0 stays in memory: its file could not be written."), 3u)
        << log.text();
  }
  // With space back, the fourth second's write succeeds and the region unloads.
  world->gameTime = 4;
  world->runSaveCheck(1);
  EXPECT_TRUE(testsupport::drainUntil([&] { return !world->loadedRegions.has(0); }));
  EXPECT_EQ(id(4, 200), "wool");
  EXPECT_EQ(id(3, 200), "dirt");
}

TEST_F(RegionTest, AnUnreadableRegionFileIsMovedAsideAndTheRegionMadeAnew) {
  std::filesystem::create_directories(std::filesystem::path(regionPath(0)).parent_path());
  FileSystem::writeAtomic(regionPath(0), "by8:generatedt");  // torn: no end
  orvane::LogCapture log;
  Region* region = world->getRegion(0);
  EXPECT_TRUE(region->isLoaded);
  // Made from the seed at once (RegionMissingChunksTest has how).
  EXPECT_TRUE(region->generated);
  // Exactly one copy is made, holding the bytes as written, and the original path stays empty
  // until a save writes a new file.
  ASSERT_EQ(asideCopies(regionPath(0)).size(), 1u);
  // The whole warning is one line, naming the read error in parentheses and then the copy's path.
  EXPECT_EQ(fixture::occurrences(log.text(), "\n"), 1u) << log.text();
  EXPECT_TRUE(log.contains("Warning! Region 0 could not be read (")) << log.text();
  EXPECT_TRUE(log.contains(") and is made anew; its file is kept as " + asideCopies(regionPath(0))[0] + "\n"))
      << log.text();
  EXPECT_EQ(FileSystem::readText(asideCopies(regionPath(0))[0]), "by8:generatedt");
  EXPECT_FALSE(FileSystem::exists(regionPath(0)));

  world->setFG(3, 200, "dirt");
  world->saveAll();
  // The next save writes a new file at the original path and leaves the copy untouched.
  EXPECT_TRUE(FileSystem::exists(regionPath(0)));
  EXPECT_EQ(FileSystem::readText(asideCopies(regionPath(0))[0]), "by8:generatedt");
}

TEST_F(RegionTest, OpeningARegionRemovesOnlyWhatItsOwnInterruptedSavesLeft) {
  const std::string folder = storePath("test");
  std::filesystem::create_directories(folder);
  // Only a file named after this region's path with the full temporary suffix counts as its own
  // leftover; each name below differs in region, store file, suffix length or suffix form, and
  // must survive.
  const std::string own = regionPath(-1) + ".tmp-orvane-0123456789abcdef";
  const std::string others[] = {regionPath(1) + ".tmp-orvane-0123456789abcdef",
                                folder + "/data.tmp-orvane-0123456789abcdef",
                                regionPath(-1) + ".tmp-orvane-0123456789abcde", regionPath(-1) + ".corrupt-5",
                                regionPath(-1) + ".tmp-backup", regionPath(-1) + ".tmp-Ab12Cd"};
  for (const std::string& path : others) FileSystem::writeAtomic(path, "x");
  FileSystem::writeAtomic(own, "x");
  orvane::LogCapture log;
  world->getRegion(-1);
  EXPECT_FALSE(FileSystem::exists(own));
  for (const std::string& path : others) EXPECT_TRUE(FileSystem::exists(path)) << path;
  // The removal is logged with the path it removed.
  EXPECT_TRUE(log.contains("left: " + own + "\n")) << log.text();
}

// Whatever stands at a region file's place and is no file the game could
// have written is no absent file: it is kept aside as it is, never replaced
// by the region made anew, and said so in one line.
TEST_F(RegionTest, WhateverStandsAtARegionFilesPlaceIsMovedAsideAndTheRegionMadeAnew) {
  namespace fs = std::filesystem;
  std::vector<StandIn> cases = standins::all();
  // A file of 1,048,576 spaces (1 << 20) is added as one more case.
  const std::string spaces(1 << 20, ' ');
  cases.push_back({"spaces", "",
                   [&](const std::string& path) {
                     FileSystem::writeAtomic(path, spaces);
                     return true;
                   },
                   [&](const std::string& moved) { return FileSystem::readText(moved) == spaces; }});
  fs::create_directories(storePath("test"));
  // Each case gets its own region, starting at 1, so the copies and warnings of one case cannot
  // mix with another's.
  std::int32_t rx = 1;
  for (const StandIn& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = regionPath(rx);
    // A case that cannot be built here is skipped without using up a region index.
    if (!c.make(path)) continue;  // none such here
    orvane::LogCapture log;
    Region* region = world->getRegion(rx * 150.0);
    EXPECT_TRUE(region->isLoaded);
    EXPECT_TRUE(region->generated) << "made from the seed at once";
    ASSERT_NE(region->storage, nullptr);
    ASSERT_EQ(asideCopies(path).size(), 1u);
    const std::string moved = asideCopies(path)[0];
    // The case's own check confirms that the moved copy kept what was there.
    EXPECT_TRUE(c.keptAsItWas(moved));
    EXPECT_EQ(fixture::occurrences(log.text(), "\n"), 1u) << log.text();
    EXPECT_TRUE(log.contains("Warning! Region " + std::to_string(rx) + " could not be read (")) << log.text();
    EXPECT_TRUE(log.contains(c.reason)) << log.text();
    EXPECT_TRUE(log.contains(") and is made anew; its file is kept as " + moved + "\n")) << log.text();
    ++rx;
  }
  // After reopening, each path holds the regular file written for the region made anew, which
  // loads as generated and without a warning.
  reopen();
  orvane::LogCapture again;
  for (std::int32_t x = 1; x < rx; ++x) {
    SCOPED_TRACE(x);
    EXPECT_TRUE(fs::is_regular_file(regionPath(x)));
    EXPECT_TRUE(world->getRegion(x * 150.0)->generated);
  }
  EXPECT_FALSE(again.contains("Warning!")) << again.text();
}

// A region whose file's place could not be cleared lives in memory; the save
// that at last moves what stands there aside says where it went.
TEST_F(RegionTest, TheSaveThatMovesABlockedRegionFileAsideAtLastSaysWhereItWent) {
  const std::string blocked = regionPath(-6);
  std::filesystem::create_directories(blocked + "/inside");
  // ImmovableFolder keeps the directory from being moved while held; where the file system cannot
  // do that, the test is skipped.
  ImmovableFolder immovable(blocked);
  if (!immovable.held()) GTEST_SKIP() << "this file system keeps no folder from being moved";
  {
    orvane::LogCapture log;
    // setFG at x -890 still succeeds although region -6 gets no storage, since the region lives in
    // memory.
    ASSERT_TRUE(world->setFG(-890, 150, "gold_block"));
    ASSERT_FALSE(world->getRegion(-890)->storage);
    EXPECT_EQ(fixture::occurrences(log.text(), "\n"), 1u) << log.text();
    EXPECT_TRUE(log.contains("Error: region -6 will not be saved until its file can be moved aside; it stays in "
                             "memory: Cannot move aside " +
                             blocked))
        << log.text();
  }
  // Once released, the next saveAll moves the directory aside with its contents, writes the file
  // and logs the copy's path once.
  immovable.release();
  orvane::LogCapture log;
  world->saveAll();
  ASSERT_EQ(asideCopies(blocked).size(), 1u);
  const std::string moved = asideCopies(blocked)[0];
  EXPECT_TRUE(std::filesystem::is_directory(moved + "/inside"));
  EXPECT_EQ(fixture::occurrences(log.text(), "Warning!"), 1u) << log.text();
  EXPECT_TRUE(log.contains("Warning! Region -6's file could be moved aside at last: it is kept as " + moved + ","))
      << log.text();
  reopen();
  EXPECT_EQ(id(-890, 150), "gold_block");
}

TEST_F(RegionTest, DamagedValuesAreCheckedAndTheRestKept) {
  Value data = Value::map(
      {{"registry", "dirt"},
       {"generated", true},
       {"genStage", 1e300},
       {"biome", "plain"},
       {"startHeight", 1e12},
       {"biomeSpot", 12},
       {"objects", Value::map({{"object1", Value::map({{"type", "chest"}, {"x", 163}, {"y", 200}})}, {"object2", 5}})},
       {"mobs", Value::map({{"char", Value::map({{"type", "char"}, {"x", -999}})},
                            {"m1", Value::map({{"type", "zombie"}, {"x", 160}, {"y", 200}})}})},
       {"drops", "nope"},
       // Whole, but for the chunks an edit put wrong.
       {"worldChunks",
        fixture::everyChunk(1, Value::map({{"0", Value::map({{"25", Value::map({{"r", Value::array()}})}, {"x", 1}})},
                                           {"19", Value::map({{"25", fixture::emptyChunkRecord()}})},
                                           {"+1", Value::map()},
                                           {"2", 7}}))}});
  writeFile(regionPath(1), data);
  orvane::LogCapture log;
  Region* region = world->getRegion(150);
  EXPECT_TRUE(region->isLoaded);
  // A registry given as text reads as empty, and a genStage of 1e300 reads as 0.
  EXPECT_EQ(region->blockRegistry.size(), 0u);
  EXPECT_EQ(region->genStage, 0);
  EXPECT_TRUE(region->biome.isNull());
  // startHeight 1e12 is rejected, and biomeSpot reads as -1 as well although 12 is stored.
  EXPECT_EQ(region->startHeight, -1);
  EXPECT_EQ(region->biomeSpot, -1);
  EXPECT_TRUE(world->objects.has("object1"));
  // object2 is a number, not a record, and is left out while object1 stays.
  EXPECT_FALSE(world->objects.has("object2"));
  EXPECT_TRUE(world->mobs.has("m1"));
  // The stored player record is removed; the char seen here is the world's own, at x 0.
  EXPECT_EQ(world->mobs.get("char").get("x").toNumber(), 0);
  EXPECT_TRUE(region->drops.isNull());
  // Region 1's chunks start at 19; "0" and "2" belong to region 0.
  EXPECT_NE(world->findChunk(19, 25), nullptr);
  EXPECT_EQ(world->findChunk(0, 25), nullptr);
  EXPECT_TRUE(log.contains("The player was stored in region 1; removed."));
  // Column keys that are not region 1's are rejected, "+1" among them, since it does not name one
  // of its columns.
  EXPECT_TRUE(log.contains("holds chunk column 0, which is not one of its own"));
  EXPECT_TRUE(log.contains("holds chunk column +1, which is not one of its own"));
  EXPECT_TRUE(log.contains("start height"));

  // The region still saves and loads.
  region->needsSave = true;
  world->setFG(155, 200, "dirt");
  reopen();
  EXPECT_EQ(id(155, 200), "dirt");
  EXPECT_TRUE(world->objects.has("object1"));
}

// What reading leaves out goes from the file at its next save: written back,
// it would be left out again, with a warning and another copy, at every
// opening.
TEST_F(RegionTest, WhatReadingLeavesOutIsLeftOutOnce) {
  // A list of the wrong type, or text pasted after the file's value.
  const std::string edits[] = {"objects", "timers", "mobs", "drops", "worldChunks", "text after"};
  // Each pass writes a region 1 file damaged one way and opens it twice: the first time gives a
  // warning and one "edited" copy, the second gives neither a warning nor another copy.
  for (const std::string& edit : edits) {
    SCOPED_TRACE(edit);
    world->saveAll();
    // Copies left by the previous pass are deleted so that the count below is this pass's own.
    for (const std::string& copy : copiesOf(regionPath(1), "edited")) std::filesystem::remove(copy);
    Value data = Value::map({{"registry", Value::array()},
                             {"generated", true},
                             {"genStage", 100},
                             {"worldChunks", fixture::everyChunk(1)}});
    if (edit != "text after") data.set(edit, "a text");
    writeFile(regionPath(1), data);
    if (edit == "text after") {
      // Extra serialized text is appended after the file's single value.
      FileSystem::writeAtomic(regionPath(1), FileSystem::readText(regionPath(1)) + "by3:onei2h");
    }
    {
      orvane::LogCapture log;
      reopen();
      world->getRegion(150);
      EXPECT_TRUE(log.contains("Warning!")) << log.text();
    }
    orvane::LogCapture log;
    reopen();
    world->getRegion(150);
    EXPECT_FALSE(log.contains("Warning!")) << log.text();
    EXPECT_EQ(copiesOf(regionPath(1), "edited").size(), 1u);
  }
}

// A world's files land together: none of its stores writes itself at exit,
// only the world's own exit save, until the world is closed.
TEST_F(RegionTest, ClosingAWorldTakesItsStoresOffTheExitList) {
  world->getRegion(0);
  world->getRegion(-150);
  // Collects the world's save file and every loaded region's store; none may be on the exit list
  // before or after close.
  std::vector<const orvane::LocalStorage*> stores = {world->saveFile.get()};
  for (auto& [x, region] : world->loadedRegions) stores.push_back(region->storage.get());
  for (const auto* store : stores) EXPECT_FALSE(storage.app.onExit.has(store));
  EXPECT_TRUE(storage.app.onExit.has(world.get()));
  world->close();
  EXPECT_FALSE(storage.app.onExit.has(world.get()));
  for (const auto* store : stores) EXPECT_FALSE(storage.app.onExit.has(store));
  // Nothing writes at exit: the world's folder stays empty.
  storage.app.onExit.dispatch(0);
  EXPECT_FALSE(FileSystem::exists(regionPath(0)));
  EXPECT_FALSE(FileSystem::exists(storePath("test/data")));
}

namespace {

// Replaces one node of a tree, chosen by rng, with a value of another kind.
void damage(Value& node, std::mt19937& rng, int depth = 0) {
  // The eight replacement kinds cover null, in-range and huge numbers, two texts, a short mixed
  // list, a record shaped like a drop, and a flag.
  auto junk = [&]() -> Value {
    switch (rng() % 8) {
      case 0: return Value();
      case 1: return Value(static_cast<int>(rng() % 2000) - 1000);
      case 2: return Value(1e300);
      case 3: return Value("AAE=");
      case 4: return Value("=#!");
      case 5: return Value::array({Value(static_cast<int>(rng() % 300)), "x"});
      case 6: return Value::map({{"type", "drop"}, {"id", "drop9"}});
      default: return Value(true);
    }
  };
  // A non-empty list or map is descended into three times in four (rng() % 4 != 0), at most six
  // levels deep; otherwise the node itself is replaced, so a hit may land on a whole list as well
  // as on a leaf.
  if ((node.isMap() || node.isArray()) && node.size() > 0 && depth < 6 && rng() % 4 != 0) {
    if (node.isMap()) {
      // Keys are copied before indexing, and operator[] on an existing key reaches the child so it
      // is damaged in place.
      auto keys = node.asMap().keys();
      Value& child = node.asMap()[keys[rng() % keys.size()]];
      damage(child, rng, depth + 1);
    } else {
      damage(node.asArray()[rng() % node.size()], rng, depth + 1);
    }
    return;
  }
  node = junk();
}

}  // namespace

TEST_F(RegionTest, DamagedRegionFilesNeverStopTheGame) {
  world->setFG(3, 200, "wool");
  world->setDataFG(3, 200, "type", "red");
  world->setFG(9, 200, "stone");
  world->setFG(10, 200, "torch");
  world->addDrop(false, "coal", 4, 201, 2);
  world->addObject("chest", 6, 200);
  world->addTimer("t", "campfire", 2, 200, 0.2);
  world->saveAll();
  Value good = readFile(regionPath(0));
  world->close();
  world.reset();

  orvane::LogCapture quiet;
  // The fixed seed 21 makes every run damage the same nodes, so a failing round number can be
  // reproduced.
  std::mt19937 rng(21);
  for (int round = 0; round < 300; ++round) {
    // Serializing and reading back gives each round a fresh deep copy of the good file to damage.
    Value bad = orvane::Unserializer::read(orvane::Serializer::write(good));
    // Round r applies 1 + r % 4 hits: round 0 gets 1, round 3 gets 4, and round 4 gets 1 again.
    for (int hits = 0; hits < 1 + round % 4; ++hits) damage(bad, rng);
    // A damaged root that is no longer a map is not written, and that round is skipped.
    if (!bad.isMap()) continue;
    writeFile(regionPath(0), bad);
    std::shared_ptr<World> w;
    // fromSave hands the world to the callback, and the assert below expects it to have run by the
    // time fromSave returns.
    World::fromSave("test", [&](std::shared_ptr<World> opened) { w = opened; }, [] {});
    ASSERT_TRUE(w);
    Region* region = w->getRegion(0);
    ASSERT_TRUE(region->isLoaded) << round;
    // Reading, writing, saving and closing must each get through the damaged region without
    // stopping.
    w->getFG(3, 200);
    w->setFG(5, 200, "dirt");
    w->saveAll();
    w->close();
    // Clearing the capture each round keeps 300 rounds of warnings from piling up.
    quiet.clear();
  }
}
