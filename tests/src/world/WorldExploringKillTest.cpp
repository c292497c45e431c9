// A kill while the player explores never leaves a shaft: whatever the files
// on disk hold after any write that lands, every region edge is whole once
// the world is opened again and play has made what it had not made yet.
//
// A region's generation writes into its neighbours' chunks (the chunk that
// straddles a region border belongs to the region on the left), and each
// region's file is written on a countdown of its own. A file that claims a
// stage whose cells its neighbour's file lacks leaves those cells air for
// good: nothing makes them again.
//
// The world is explored in both directions on the game's own save schedule
// and every write that lands is recorded. Each prefix of those writes is a
// state a kill can leave on disk; for each, the world is opened from it,
// every region play had made is made to its end in the order play made them,
// and every cell of every region (rows from 0 up, edges included) is
// compared with a new world of the seed made in that order.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "orvane/Log.h"
#include "orvane/Unserializer.h"
#include "orvane/platform/FileSystem.h"
#include "orvane/platform/MainThreadQueue.h"
#include "src/world/WorldFixture.h"
#include "world/SavePaths.h"

using orvane::platform::FileSystem;

namespace {

constexpr std::int32_t kSeed = 4242;
constexpr const char* kName = "explore";

// Every file write that lands, in the order they land: the file's path and
// the text it holds from then on.
class LandedWrites {
 public:
  struct Write {
    std::string path;
    std::string text;
  };

  LandedWrites() {
    // Called on the writing thread with the whole text in the temporary
    // file, just before it replaces the file.
    FileSystem::setBeforeReplaceHook([this](const std::string& temporary) {
      const std::string name = temporary.substr(temporary.find_last_of('/') + 1);
      const std::string target =
          temporary.substr(0, temporary.size() - name.size()) + std::string(*FileSystem::temporaryTarget(name));
      std::string text = FileSystem::readText(temporary);
      std::lock_guard lock(mutex_);
      writes_.push_back({target, std::move(text)});
    });
  }
  ~LandedWrites() { FileSystem::setBeforeReplaceHook(nullptr); }
  LandedWrites(const LandedWrites&) = delete;
  LandedWrites& operator=(const LandedWrites&) = delete;

  std::vector<Write> take() {
    FileSystem::waitForBackgroundWrites();
    FileSystem::setBeforeReplaceHook(nullptr);
    std::lock_guard lock(mutex_);
    return std::move(writes_);
  }

 private:
  std::mutex mutex_;
  std::vector<Write> writes_;
};

// One frame of play as the game scene runs it: the regions around the view
// looked up (two beyond it on each side) and those not made queued, one
// step of generation for the first queued region, then the save schedule.
// The regions in the order their generation ended go to `made`.
void frame(World& world, double x, double timeDelta, std::vector<std::int32_t>& made) {
  constexpr double kHalfView = 40;
  const auto first = static_cast<std::int32_t>(std::floor((x - kHalfView) / 150 - 2));
  const auto last = static_cast<std::int32_t>(std::floor((x + kHalfView) / 150 + 2));
  for (std::int32_t rx = first; rx <= last; ++rx) {
    Region* region = world.getRegion(rx * 150.0);
    if (region && region->isLoaded && !world.generatedAt(rx * 150)) world.toGenerate.set(rx, true);
  }
  if (!world.toGenerate.empty()) {
    const std::int32_t rx = world.toGenerate.begin()->first;
    if (Region* region = world.getRegion(rx * 150.0)) {
      const bool was = region->generated;
      region->generate();
      if (!was && region->generated) made.push_back(rx);
    }
  }
  world.gameTime += timeDelta;
  world.runSaveCheck(timeDelta);
  orvane::platform::MainThreadQueue::instance().drain();
}

// A new world entered as the game enters one, then explored: right, then
// left past the start, and a while longer so that the regions left behind
// unload. Returns the order in which
// regions were made.
std::vector<std::int32_t> explore(World& world) {
  std::vector<std::int32_t> made;
  for (std::int32_t rx = -2; rx <= 1; ++rx) {
    Region* region = world.getRegion(rx * 150.0);
    while (!region->generated) region->generate();
    made.push_back(rx);
  }
  world.setSpawnSpot(orvane::Point(50, world.getFGHeight(50).value_or(0)));
  world.saveAll(true);

  // As fast as a flight: the next region is queued before the one before it
  // is made, and starts as soon as that one ends.
  constexpr double kTimeDelta = 0.25;
  double x = 50;
  for (; x < 220; x += 1.5) frame(world, x, kTimeDelta, made);
  for (; x > -170; x -= 1.5) frame(world, x, kTimeDelta, made);
  for (int wait = 0; wait < 200 || !world.toGenerate.empty(); ++wait) frame(world, x, kTimeDelta, made);
  return made;
}

std::string worldFolder(const StorageTestFolder& storage) {
  return storage.folder() + "/Stonewick2/saves/" + kName;
}

// The world's folder as the first `count` writes left it.
void leaveOnDisk(const StorageTestFolder& storage, const std::vector<LandedWrites::Write>& writes, std::size_t count) {
  std::filesystem::remove_all(worldFolder(storage));
  std::map<std::string, const std::string*> last;
  for (std::size_t i = 0; i < count; ++i) last[writes[i].path] = &writes[i].text;
  for (const auto& [path, text] : last) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    FileSystem::writeAtomic(path, *text);
  }
}

// The regions whose files the folder holds, and those the data file lists.
std::set<std::int32_t> regionFiles(const StorageTestFolder& storage) {
  std::set<std::int32_t> found;
  for (const auto& entry : std::filesystem::directory_iterator(worldFolder(storage))) {
    if (auto rx = SavePaths::regionX(entry.path().filename().string())) found.insert(*rx);
  }
  return found;
}
std::set<std::int32_t> listedRegions(const StorageTestFolder& storage) {
  std::set<std::int32_t> listed;
  const std::string path = worldFolder(storage) + "/data";
  if (!std::filesystem::exists(path)) return listed;
  const orvane::Value saved = orvane::Unserializer::read(FileSystem::readText(path)).get("savedRegions");
  if (saved.isMap()) {
    for (const auto& [key, value] : saved.asMap()) {
      if (auto rx = SavePaths::regionX(key)) listed.insert(*rx);
    }
  }
  return listed;
}

class WorldExploringKillTest : public ::testing::Test {
 protected:
  void SetUp() override { fixture::loadEnglish(); }
  StorageTestFolder storage;
  fixture::PinnedRandom random;
};

TEST_F(WorldExploringKillTest, EveryStateAKillCanLeaveOpensWithEveryRegionEdgeWhole) {
  std::vector<LandedWrites::Write> writes;
  std::vector<std::int32_t> made;
  {
    LandedWrites landed;
    orvane::LogCapture quiet;
    std::shared_ptr<World> world = World::fromNew(kName, fixture::worldStore(kName), kSeed, "creative");
    made = explore(*world);
    world->close();
    writes = landed.take();
  }
  // Land made in both directions, beyond the four regions a new world
  // starts with.
  ASSERT_GT(*std::max_element(made.begin(), made.end()), 2);
  ASSERT_LT(*std::min_element(made.begin(), made.end()), -3);
  const std::int32_t left = *std::min_element(made.begin(), made.end()) - 1;
  const std::int32_t right = *std::max_element(made.begin(), made.end()) + 1;

  World reference;
  reference.inMemoryOnly = true;
  reference.seed = kSeed;
  for (std::int32_t rx : made) reference.getRegion(rx * 150.0)->generateWhole();
  for (std::int32_t rx = left; rx <= right; ++rx) fixture::makeWhole(reference, rx);

  std::vector<std::string> faults;
  std::size_t states = 0;
  std::map<std::string, const std::string*> texts;
  for (std::size_t count = 1; count <= writes.size() && faults.size() < 8; ++count) {
    // A write of what the file held already leaves the state as it was.
    const std::string*& before = texts[writes[count - 1].path];
    const bool same = before && *before == writes[count - 1].text;
    before = &writes[count - 1].text;
    if (same) continue;
    ++states;
    leaveOnDisk(storage, writes, count);
    const std::string after = "after write " + std::to_string(count) + " of " + std::to_string(writes.size()) +
                              " (" + std::filesystem::path(writes[count - 1].path).filename().string() + ")";
    const std::set<std::int32_t> listed = listedRegions(storage);
    for (std::int32_t rx : regionFiles(storage)) {
      if (!listed.count(rx)) {
        faults.push_back(after + ": region " + std::to_string(rx) +
                         "'s file is on disk, and the data file does not list it");
      }
    }
    orvane::LogCapture quiet;
    std::shared_ptr<World> opened;
    World::fromSave(kName, [&](std::shared_ptr<World> w) { opened = w; }, [] {}, World::Listing{kSeed, "creative"});
    ASSERT_TRUE(opened) << after;
    for (std::int32_t rx : made) opened->getRegion(rx * 150.0)->generateWhole();
    for (std::int32_t rx = left; rx <= right; ++rx) {
      fixture::makeWhole(*opened, rx);
      const std::vector<std::int32_t> differ = fixture::differingColumns(*opened, reference, rx);
      if (differ.empty()) continue;
      std::string columns;
      for (std::size_t i = 0; i < differ.size() && i < 12; ++i) columns += " " + std::to_string(differ[i]);
      faults.push_back(after + ": region " + std::to_string(rx) + " differs from a new world in " +
                       std::to_string(differ.size()) + " columns:" + columns);
    }
    opened->close();
  }
  EXPECT_GT(states, 10u);
  for (const std::string& fault : faults) ADD_FAILURE() << fault;
}

// Generation reads the columns beside its region: a region made after
// another must never land while that one's file still holds less than its
// end, or that one would be made again over the later one's cells.
TEST_F(WorldExploringKillTest, ARegionMadeAfterAnotherLandsOnlyAfterThatOnesEnd) {
  std::vector<LandedWrites::Write> writes;
  // Region 4 begins at column 600, the first of a chunk: its cells lie in
  // chunks of its own, and its file never waits for region 3's for them.
  const std::vector<std::int32_t> made = {-2, -1, 0, 1, 2, 3, 4};
  {
    LandedWrites landed;
    orvane::LogCapture quiet;
    std::shared_ptr<World> world = World::fromNew(kName, fixture::worldStore(kName), kSeed, "creative");
    for (std::int32_t rx : made) {
      Region* region = world->getRegion(rx * 150.0);
      for (int step = 0; !region->generated; ++step) {
        region->generate();
        // Each written early on, as its first timed save writes it.
        if (step == 4) region->save(true);
      }
      if (rx == 1) world->saveAll(true);
    }
    world->close();
    writes = landed.take();
  }
  World reference;
  reference.inMemoryOnly = true;
  reference.seed = kSeed;
  for (std::int32_t rx : made) reference.getRegion(rx * 150.0)->generateWhole();

  leaveOnDisk(storage, writes, writes.size());
  orvane::LogCapture quiet;
  std::shared_ptr<World> opened;
  World::fromSave(kName, [&](std::shared_ptr<World> w) { opened = w; }, [] {}, World::Listing{kSeed, "creative"});
  ASSERT_TRUE(opened);
  for (std::int32_t rx : made) opened->getRegion(rx * 150.0)->generateWhole();
  for (std::int32_t rx = 1; rx <= 5; ++rx) {
    fixture::makeWhole(reference, rx);
    fixture::makeWhole(*opened, rx);
    EXPECT_EQ(fixture::differingColumns(*opened, reference, rx), std::vector<std::int32_t>()) << "region " << rx;
  }
  opened->close();
}

}  // namespace
