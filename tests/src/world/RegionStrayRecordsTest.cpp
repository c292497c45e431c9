// A record stands in the world once, kept by the region where it stands. A
// region's file may hold records that stand in another region's strip: an
// edit moved one, or another region's file was copied (or linked) over its
// own. Each such record is told once; where its own region holds it, the
// copy is left out, and otherwise it moves there. A file no edit touched is
// written back as it stood.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include "orvane/Log.h"
#include "orvane/Unserializer.h"
#include "orvane/platform/FileSystem.h"
#include "src/world/RegionRecordsFixture.h"
#include "src/world/WorldFixture.h"
#include "world/Region.h"
#include "world/World.h"
#include "world/WorldChunk.h"

using orvane::Value;
using orvane::platform::FileSystem;

namespace {

using namespace fixture::records;
using Records = std::vector<std::tuple<const char*, std::string, Value>>;

// Region 0's records: one of each kind, and a campfire with its timer.
Records regionZeroRecords() {
  Value fire = campfire();
  fire.set("id", "object2");
  fire.set("x", 5);
  Value fireTimer = fixture::records::fireTimer();
  fireTimer.set("x", 5);
  return {{"object", "object1", chest()}, {"object", "object2", fire},   {"timer", "object2", fireTimer},
          {"timer", "timer1", growth()},  {"mob", "zombie1", mob()},    {"drop", "drop1", drop()}};
}

struct KindMaps {
  const char* name;
  Value World::*all;
  Value Region::*mine;
};
const KindMaps kKinds[] = {{"object", &World::objects, &Region::objects},
                           {"timer", &World::timers, &Region::timers},
                           {"mob", &World::mobs, &Region::mobs},
                           {"drop", &World::drops, &Region::drops}};

std::string describe(const std::string& kind, const Value& record) {
  return kind + " " + record.get("type").toString() + " at " + record.get("x").toString();
}

class RegionStrayRecordsTest : public WorldTestBase {
 protected:
  Value readFile(int rx) const { return orvane::Unserializer::read(FileSystem::readText(regionPath(rx))); }
  // A region file as the game writes it, the world opened again: its text.
  std::string gameWritten(int rx, const Value& data) {
    writeFile(regionPath(rx), data);
    world->getRegion(rx * 150.0)->needsSave = true;
    reopen();
    return FileSystem::readText(regionPath(rx));
  }
  // How many chunks in memory list the entity.
  int listings(const std::string& key) const {
    int n = 0;
    for (const auto& [at, chunk] : world->worldChunks) n += chunk->entities && chunk->entities->has(key);
    return n;
  }
  // What the world holds, a line a record (its kind, its type, its place),
  // sorted; each is checked to be kept by one region in memory, the same
  // object in both, and listed in one chunk (timers are listed in none),
  // and no region keeps a record the world does not hold.
  std::vector<std::string> held() const {
    std::vector<std::string> lines;
    for (const KindMaps& kind : kKinds) {
      for (const auto& [key, record] : (world.get()->*kind.all).asMap()) {
        if (key == "char") continue;
        lines.push_back(describe(kind.name, record));
        int keepers = 0;
        for (const auto& [rx, region] : world->loadedRegions) {
          const Value mine = region.get()->*kind.mine;
          keepers += mine.isMap() && mine.has(key) && mine.get(key).same(record);
        }
        EXPECT_EQ(keepers, 1) << kind.name << " " << key;
        // A campfire's timer goes by its object's id.
        if (kind.all != &World::timers) {
          EXPECT_EQ(listings(key), 1) << kind.name << " " << key;
        }
      }
      for (const auto& [rx, region] : world->loadedRegions) {
        const Value mine = region.get()->*kind.mine;
        if (!mine.isMap()) continue;
        for (const auto& [key, record] : mine.asMap()) {
          EXPECT_TRUE((world.get()->*kind.all).get(key).same(record)) << "region " << rx << " " << key;
        }
      }
    }
    std::sort(lines.begin(), lines.end());
    return lines;
  }
  static std::vector<std::string> described(const Records& records) {
    std::vector<std::string> lines;
    for (const auto& [kind, key, record] : records) lines.push_back(describe(kind, record));
    std::sort(lines.begin(), lines.end());
    return lines;
  }
};

// Region 0's file copied, hard-linked or symbolically linked as region -1's,
// read before or after region 0.
enum class Copy { Copied, HardLink, SymbolicLink };
struct CopyCase {
  const char* name;
  Copy copy;
  bool copyReadFirst;
};

class RegionFileCopyTest : public RegionStrayRecordsTest, public ::testing::WithParamInterface<CopyCase> {};

TEST_P(RegionFileCopyTest, HoldsEachRecordOnceAndLeavesTheOriginalAsItStood) {
  const CopyCase& c = GetParam();
  const Records records = regionZeroRecords();
  const std::string original = gameWritten(0, regionFile(records));
  switch (c.copy) {
    case Copy::Copied:
      std::filesystem::copy_file(regionPath(0), regionPath(-1));
      break;
    case Copy::HardLink:
      std::filesystem::create_hard_link(regionPath(0), regionPath(-1));
      break;
    case Copy::SymbolicLink:
      std::filesystem::create_symlink("0", regionPath(-1));
      break;
  }

  orvane::LogCapture log;
  for (const int rx : c.copyReadFirst ? std::vector<int>{-1, 0} : std::vector<int>{0, -1}) {
    world->getRegion(rx * 150.0);
  }
  EXPECT_EQ(held(), described(records));
  EXPECT_EQ(fixture::occurrences(log.text(), "stands in region 0, which holds it as well; this copy is left out."),
            records.size())
      << log.text();
  EXPECT_TRUE(log.contains("Warning! The region -1 object object1 stands in region 0")) << log.text();
  EXPECT_FALSE(log.contains("held by another region's record")) << log.text();
  EXPECT_FALSE(world->getRegion(0)->needsSave) << "region 0 is as its file has it";

  world->saveAll();
  EXPECT_EQ(FileSystem::readText(regionPath(0)), original);
  EXPECT_TRUE(copiesOf(regionPath(0), "edited").empty());
  const auto kept = copiesOf(regionPath(-1), "edited");
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(FileSystem::readText(kept[0]), original);
  // A link is replaced by a file of its own, never written through.
  FileSystem::waitForBackgroundWrites();
  EXPECT_FALSE(std::filesystem::is_symlink(regionPath(-1)));
  for (const char* list : {"objects", "timers", "mobs", "drops"}) {
    EXPECT_EQ(readFile(-1).get(list).size(), 0u) << list;
  }

  orvane::LogCapture again;
  reopen();
  world->getRegion(-150);
  world->getRegion(0);
  EXPECT_EQ(held(), described(records));
  EXPECT_FALSE(again.contains("Warning!")) << again.text();
  EXPECT_EQ(FileSystem::readText(regionPath(0)), original);
}

const CopyCase kCopyCases[] = {
    {"CopyReadAfterItsOriginal", Copy::Copied, false},
    {"CopyReadBeforeItsOriginal", Copy::Copied, true},
    {"HardLinkReadAfterItsOriginal", Copy::HardLink, false},
    {"HardLinkReadBeforeItsOriginal", Copy::HardLink, true},
    {"SymbolicLinkReadAfterItsOriginal", Copy::SymbolicLink, false},
    {"SymbolicLinkReadBeforeItsOriginal", Copy::SymbolicLink, true},
};
INSTANTIATE_TEST_SUITE_P(Copies, RegionFileCopyTest, ::testing::ValuesIn(kCopyCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Region 0's chest moved by an edit into another region's strip.
enum class Home { NoFile, FileWithoutIt, FileWithIt };
struct MovedCase {
  const char* name;
  double x;
  Home home;
  bool homeReadFirst;
  // The region where the chest stands.
  int rx;
};

class RecordMovedByAnEditTest : public RegionStrayRecordsTest, public ::testing::WithParamInterface<MovedCase> {};

TEST_P(RecordMovedByAnEditTest, IsToldAndStandsOnceWhereItStands) {
  const MovedCase& c = GetParam();
  Value moved = chest();
  moved.set("x", c.x);
  gameWritten(0, regionFile({{"object", "object1", chest()}}));
  // Each file is read in a world of its own: in one, the two chests would
  // be told apart by a new id.
  std::string homeText;
  if (c.home != Home::NoFile) {
    Value theirs = moved.clone();
    theirs.set("lastInChunk", Value::map({{"x", World::floorToInt(c.x / 8)}, {"y", 25}}));
    Value file = regionFile(c.home == Home::FileWithIt ? Records{{"object", "object1", theirs}} : Records{}, c.rx);
    file.set("biomeSpot", c.rx * 150 + 10);
    homeText = gameWritten(c.rx, file);
  }
  // The edit: only the chest's x.
  Value edited = readFile(0);
  edited.get("objects").get("object1").set("x", c.x);
  writeFile(regionPath(0), edited);

  orvane::LogCapture log;
  for (const int rx : c.homeReadFirst ? std::vector<int>{c.rx, 0} : std::vector<int>{0, c.rx}) {
    world->getRegion(rx * 150.0);
  }
  EXPECT_EQ(held(), std::vector<std::string>{describe("object", moved)});
  const std::string told = "Warning! The region 0 object object1 stands in region " + std::to_string(c.rx);
  EXPECT_EQ(fixture::occurrences(log.text(), told), 1u) << log.text();
  EXPECT_EQ(fixture::valueWarnings(log.text()), 1u) << log.text();
  EXPECT_TRUE(log.contains(c.home == Home::FileWithIt ? ", which holds it as well; this copy is left out."
                                                      : "; it is moved there."))
      << log.text();
  Region* home = world->getRegion(c.rx * 150.0);
  ASSERT_TRUE(home->objects.isMap());
  EXPECT_TRUE(home->objects.has("object1"));
  EXPECT_EQ(listings("object1"), 1);
  EXPECT_EQ(copiesOf(regionPath(0), "edited").size(), 1u);

  world->saveAll();
  EXPECT_EQ(readFile(0).get("objects").size(), 0u);
  EXPECT_TRUE(readFile(c.rx).get("objects").has("object1"));
  if (c.home == Home::FileWithIt) {
    EXPECT_EQ(FileSystem::readText(regionPath(c.rx)), homeText);
  }

  orvane::LogCapture again;
  reopen();
  world->getRegion(0);
  world->getRegion(c.rx * 150.0);
  EXPECT_EQ(held(), std::vector<std::string>{describe("object", moved)});
  EXPECT_FALSE(again.contains("Warning!")) << again.text();
}

const MovedCase kMovedCases[] = {
    {"IntoTheNextRegionWhichHasNoFile", 160, Home::NoFile, false, 1},
    {"IntoTheNextRegionWhoseFileLacksIt", 160, Home::FileWithoutIt, false, 1},
    {"IntoTheNextRegionWhoseFileLacksItReadFirst", 160, Home::FileWithoutIt, true, 1},
    {"IntoTheNextRegionWhoseFileHoldsIt", 160, Home::FileWithIt, false, 1},
    {"IntoTheNextRegionWhoseFileHoldsItReadFirst", 160, Home::FileWithIt, true, 1},
    {"FarAway", 1e9, Home::NoFile, false, 6666666},
};
INSTANTIATE_TEST_SUITE_P(Moves, RecordMovedByAnEditTest, ::testing::ValuesIn(kMovedCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
