// Out of file handles, the game cannot tell a good file from a bad one: a
// world file it cannot read for its own reason is never moved aside, never
// made anew and never written over, and reads as it is once handles are
// back.

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "orvane/Log.h"
#include "orvane/platform/FileSystem.h"
#include "src/world/WorldFixture.h"
#include "support/NoFileHandles.h"

using orvane::Value;
using orvane::platform::FileSystem;

namespace {

class CannotReadNowTest : public WorldTestBase {
 protected:
  // Every file of the world's folder and what it holds.
  std::map<std::string, std::string> files() const {
    std::map<std::string, std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator(storePath("test"))) {
      found[entry.path().filename().string()] = FileSystem::readText(entry.path().string());
    }
    return found;
  }
  // The world saved with a gold block in region 1 and cobblestone in the
  // inventory, every write landed and every region out of memory.
  void saveGoldInRegionOne() {
    world->setFG(200, 120, "gold_block");
    world->inventory[0] = Item("cobblestone", 39);
    ASSERT_FALSE(world->saveAll());
    FileSystem::waitForBackgroundWrites();
    ASSERT_EQ(world->loadedRegions.find(1), nullptr);
  }
};

}  // namespace

// A drop that crosses into a region waiting for its file leaves the region
// it came from: no commit lands until the waiting region reads, or a kill
// would find the drop in no file.
TEST_F(CannotReadNowTest, WhatMovesIntoAWaitingRegionHoldsBackEveryCommitUntilTheRegionReads) {
  saveGoldInRegionOne();
  world->getRegion(0);
  world->addDrop(false, "coal", 140.5, 130, 3);
  ASSERT_EQ(world->drops.size(), 1u);
  const std::string drop = world->drops.asMap().keys().front();
  ASSERT_FALSE(world->saveAll());
  FileSystem::waitForBackgroundWrites();
  world->getRegion(0);
  ASSERT_TRUE(world->drops.has(drop));
  {
    NoFileHandles none;
    if (!none.held()) GTEST_SKIP() << NoFileHandles::whyNot;
    ASSERT_TRUE(world->getRegion(200)->waitsForItsFile());
  }
  // Handles are back; the region reads at its next try, a second on.
  const std::map<std::string, std::string> before = files();
  Value record = world->drops.get(drop);
  record.set("x", 152.5);
  world->relinkEntityToChunk(drop, "drop", 0, 0, 152.5, 130);
  EXPECT_FALSE(world->getRegion(0)->drops.has(drop));
  orvane::LogCapture log;
  EXPECT_TRUE(world->saveAll());
  FileSystem::waitForBackgroundWrites();
  EXPECT_EQ(files(), before) << "region 0 written without the drop";
  EXPECT_TRUE(log.contains("Error: region 1 could not be saved: its file cannot be read now")) << log.text();

  for (double now : {0.0, 1000.0}) world->readWaitingRegions(now);
  ASSERT_TRUE(world->getRegion(200)->isLoaded);
  EXPECT_FALSE(world->saveAll());
  reopen();
  world->getRegion(200);
  EXPECT_EQ(world->drops.size(), 1u);
  EXPECT_TRUE(world->getRegion(200)->drops.has(drop));
  EXPECT_EQ(id(200, 120), "gold_block");
}

TEST_F(CannotReadNowTest, ARegionWaitsForItsFileUnwrittenAndReadsOnceHandlesAreBack) {
  saveGoldInRegionOne();
  const std::map<std::string, std::string> before = files();
  // The first read of a region goes through once with handles to spare.
  world->getRegion(0);
  orvane::LogCapture log;

  NoFileHandles none;
  if (!none.held()) GTEST_SKIP() << NoFileHandles::whyNot;
  Region* region = world->getRegion(200);
  EXPECT_TRUE(region->waitsForItsFile());
  EXPECT_FALSE(region->isLoaded) << "made anew in place of its file";
  EXPECT_EQ(world->createChunk(25, 15), nullptr);
  // Neither a full save nor the tries of the next seconds write it.
  world->saveAll();
  for (double now : {0.0, 1000.0, 2000.0}) world->readWaitingRegions(now);
  EXPECT_TRUE(region->waitsForItsFile());
  none.restore();
  FileSystem::waitForBackgroundWrites();
  EXPECT_EQ(files().at("1"), before.at("1"));

  // Within the second after the last try, nothing is read yet.
  world->readWaitingRegions(2500);
  EXPECT_FALSE(region->isLoaded);
  world->readWaitingRegions(3000);
  ASSERT_TRUE(region->isLoaded);
  EXPECT_FALSE(region->waitsForItsFile());
  EXPECT_EQ(id(200, 120), "gold_block");
  world->setFG(201, 120, "dirt");
  EXPECT_FALSE(world->saveAll());
  FileSystem::waitForBackgroundWrites();
  EXPECT_EQ(log.text().find("made anew"), std::string::npos) << log.text();
  EXPECT_EQ(fixture::occurrences(log.text(), "cannot be read now (" + std::string(std::strerror(EMFILE)) + ")"), 1u)
      << log.text();

  // Nothing was moved aside, and the file holds the block still, and what
  // was played after.
  world->close();
  world.reset();
  for (const auto& [name, content] : files()) EXPECT_EQ(name.find(".corrupt-"), std::string::npos) << name;
  World::fromSave("test", [&](std::shared_ptr<World> w) { world = w; }, [] {});
  ASSERT_TRUE(world);
  EXPECT_EQ(id(200, 120), "gold_block");
  EXPECT_EQ(id(201, 120), "dirt");
}

TEST_F(CannotReadNowTest, AWorldWhoseDataFileCannotBeReadNowIsNotOpenedAndSaysWhy) {
  saveGoldInRegionOne();
  world->close();
  world.reset();
  const std::map<std::string, std::string> before = files();

  std::shared_ptr<World> opened;
  std::string why = "not called";
  {
    orvane::LogCapture log;
    NoFileHandles none;
    if (!none.held()) GTEST_SKIP() << NoFileHandles::whyNot;
    World::fromSave(
        "test", [&](std::shared_ptr<World> w) { opened = w; }, [&](const std::string& reason) { why = reason; },
        World::Listing{});
    none.restore();
    EXPECT_FALSE(opened) << "opened as a world without its data";
    EXPECT_EQ(why, std::strerror(EMFILE));
    EXPECT_TRUE(log.contains("Error: world test could not be opened: ")) << log.text();
  }
  FileSystem::waitForBackgroundWrites();
  EXPECT_EQ(files(), before);

  // With handles back, the world opens as it was saved.
  World::fromSave("test", [&](std::shared_ptr<World> w) { opened = w; }, [] {});
  ASSERT_TRUE(opened);
  world = opened;
  EXPECT_EQ(world->inventory[0].type, "cobblestone");
  EXPECT_EQ(world->inventory[0].count, 39);
  EXPECT_EQ(id(200, 120), "gold_block");
}
