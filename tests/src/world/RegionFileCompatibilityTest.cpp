// Region files written before the save and load paths were made faster are
// read the same way now, and what is written now reads back the same.
//
// tests/fixtures/saves/compat holds a small world (the data file and the
// region files -1 and 0) as the earlier code wrote it: blocks on both layers,
// cells with data maps (one with characters that are escaped), a light, update
// cells, drops, objects, a mob, a timer, empty chunks and chunk keys in the
// order the save queue wrote them. "snapshot" is what that code read back
// from those files (fixture::worldSnapshot).
//
// The files hold a block id no kind has as well, which the game now reads as
// no record it could have written: the tests open them with a kind's id in
// its place.
//
// A region generation made holds every chunk of its columns up to the top;
// the small world had no use for most of them. They are added to the copies
// the tests open, after the old ones, as empty records written as the old
// code wrote a record (orvane::Serializer writes the old files byte for byte).

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "orvane/Serializer.h"
#include "orvane/Unserializer.h"
#include "orvane/platform/FileSystem.h"
#include "src/world/WorldFixture.h"
#include "src/world/WorldSnapshot.h"

using orvane::Value;
using orvane::platform::FileSystem;

namespace {

const std::string kFixture = std::string(STONEWICK_SOURCE_DIR) + "/tests/fixtures/saves/compat/";
const char* const kFiles[] = {"data", "-1", "0"};

class RegionFileCompatibilityTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fixture::loadEnglish();
    std::filesystem::create_directories(folder());
    for (const char* file : kFiles) FileSystem::writeAtomic(folder() + file, asOpened(file));
  }
  // The fixture's file as the tests open it: a region whole, its ids all
  // the game's.
  static std::string asOpened(const std::string& file) {
    const std::string text = knownIds(FileSystem::readText(kFixture + file));
    if (file == "data") return text;
    const Value region = orvane::Unserializer::read(text);
    fixture::everyChunk(std::stoi(file), region.get("worldChunks"));
    return orvane::Serializer::write(region);
  }
  void TearDown() override {
    if (world) world->close();
  }

  static std::string knownIds(std::string text) {
    const std::string unknown = "y20:unknown_future_block", known = "y8:gold_ore";
    for (auto at = text.find(unknown); at != std::string::npos; at = text.find(unknown, at)) {
      text.replace(at, unknown.size(), known);
    }
    return text;
  }

  std::string folder() const { return storage.folder() + "/Stonewick2/saves/compat/"; }

  // The world opened from the storage folder with both regions in memory.
  void open() {
    if (world) world->close();
    world.reset();
    World::fromSave("compat", [&](std::shared_ptr<World> w) { world = w; }, [] {});
    ASSERT_TRUE(world);
    for (double column : {-150.0, 0.0}) ASSERT_TRUE(world->getRegion(column)->generated);
  }

  StorageTestFolder storage;
  fixture::PinnedRandom random;
  std::shared_ptr<World> world;
};

TEST_F(RegionFileCompatibilityTest, AnOldFileReadsAsItDidAndIsWrittenBackUnchanged) {
  const Value expected = orvane::Unserializer::read(knownIds(FileSystem::readText(kFixture + "snapshot")));
  open();
  EXPECT_TRUE(fixture::worldSnapshot(*world) == expected);
  ASSERT_GT(expected.get("chunks").asMap().size(), 20u);

  // Saved with nothing changed, every region file is the old one, byte for
  // byte: the same tags, string table, key order and chunks.
  world->saveAll();
  for (const char* file : {"-1", "0"}) {
    EXPECT_EQ(FileSystem::readText(folder() + file), asOpened(file)) << "region " << file;
  }

  // And the written files read back as the same world.
  open();
  EXPECT_TRUE(fixture::worldSnapshot(*world) == expected);
}

TEST_F(RegionFileCompatibilityTest, WhatIsWrittenNowReadsBackTheSame) {
  open();
  // Changes in both regions: a block with data, a mined block, a new light,
  // and a drop that moves across the region border.
  world->setFG(2, 240, "wool");
  world->setDataFG(2, 240, "type", "yellow");
  world->mineFG(13, 229);
  world->setFG(-2, 240, "torch");
  const std::string drop = world->drops.asMap().begin()->first;
  Value record = world->drops.get(drop);
  const Value last = record.get("lastInChunk");
  record.set("x", -30.5);
  world->relinkEntityToChunk(drop, "drop", last.get("x").toInt(), last.get("y").toInt(), -30.5, 231);
  const Value changed = fixture::worldSnapshot(*world);
  world->saveAll();

  for (const char* file : {"-1", "0"}) {
    const Value tree = orvane::Unserializer::read(FileSystem::readText(folder() + file));
    EXPECT_TRUE(tree.get("generated").toBool()) << "region " << file;
    EXPECT_TRUE(tree.get("worldChunks").isMap()) << "region " << file;
  }
  open();
  EXPECT_TRUE(fixture::worldSnapshot(*world) == changed);
}

}  // namespace
