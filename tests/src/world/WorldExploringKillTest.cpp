// A kill while the player explores and handles things never leaves a shaft
// and never gains or loses a thing: whatever the disk holds after any single
// change a save makes to the world's folder, the world opens with every
// region edge whole and with every one of the player's marked blocks in
// exactly one place: a slot, the pointer or the crafting area (saved with
// the slots), a cell, a drop or a chest.
//
// A region's generation writes into its neighbours' chunks (the chunk that
// straddles a region border belongs to the region on the left), mining and
// placing move blocks between a region and the data file, a chest and a drop
// hold them in a region, and a drop can cross a border while another crosses
// back. Each region's file is written on a countdown of its own, and the
// data file with every one of them.
//
// The world is explored in both directions on the game's own save schedule,
// while the player moves its marked blocks through every one of those places,
// and every change to the folder is recorded (a file made whole, a file moved
// over another, a file deleted). Each prefix of those changes is a state a
// kill can leave on disk; for each, the game's opening finishes what it
// finds, and each different outcome is opened: every region play had made is
// made to its end in the order play made them, every cell (rows from 0 up,
// edges included) is compared with a new world of the seed made in that
// order, and the marked blocks are counted.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "content/Inventory.h"
#include "content/Item.h"
#include "orvane/Log.h"
#include "orvane/Unserializer.h"
#include "orvane/platform/FileSystem.h"
#include "orvane/platform/MainThreadQueue.h"
#include "src/world/WorldFixture.h"
#include "world/SavePaths.h"
#include "world/WorldChunk.h"
#include "world/WorldCommit.h"

using orvane::Value;
using orvane::platform::FileSystem;

namespace {

constexpr std::int32_t kSeed = 4242;
constexpr const char* kName = "explore";
// The blocks the player carries through the walk, and how many.
constexpr const char* kMarked = "gold_block";
constexpr std::int32_t kCarried = 60;

std::string plainRead(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Every change the game's writes make to files, in the order they are made,
// with the text of each file made whole.
class FolderChanges {
 public:
  struct Change {
    std::string what, path, to, text;
  };

  FolderChanges() {
    FileSystem::setChangeHook([this](const FileSystem::Change& change) {
      Change c{change.what, change.path, change.to, {}};
      if (change.what == "written") c.text = plainRead(change.path);
      std::lock_guard lock(mutex_);
      changes_.push_back(std::move(c));
    });
  }
  ~FolderChanges() { FileSystem::setChangeHook(nullptr); }
  FolderChanges(const FolderChanges&) = delete;
  FolderChanges& operator=(const FolderChanges&) = delete;

  std::vector<Change> take() {
    FileSystem::waitForBackgroundWrites();
    FileSystem::setChangeHook(nullptr);
    std::lock_guard lock(mutex_);
    return std::move(changes_);
  }

 private:
  std::mutex mutex_;
  std::vector<Change> changes_;
};

// What the player holds outside the slots, saved with them.
struct Hands {
  Item pointer;
  std::vector<Item> crafting;
};

Item marked(std::int32_t count) { return Item(kMarked, count); }

// Where the player places its marked blocks: the columns kPlaced to
// kPlaced + 5, on top of the ground.
constexpr std::int32_t kPlaced = 60;
constexpr std::int32_t kChestX = 68;

// Takes a drop away as the player's pickup does: from its chunk, its region
// and the world; the stack goes into the slot.
void pickUp(World& world, const std::string& id, Item& slot) {
  const Value drop = world.drops.get(id);
  const Value last = drop.get("lastInChunk");
  WorldChunk* chunk = world.findChunk(last.get("x").toInt(), last.get("y").toInt());
  ASSERT_TRUE(chunk && chunk->entities && chunk->entities->has(id));
  chunk->entities->remove(id);
  chunk->region->entityObject("drop").remove(id);
  world.drops.remove(id);
  world.appendSavingChunk(chunk);
  slot.count += drop.get("count").toInt();
}

std::vector<std::string> markedDrops(const World& world) {
  std::vector<std::string> ids;
  for (const auto& [id, drop] : world.drops.asMap()) {
    if (drop.get("type").toString() == kMarked) ids.push_back(id);
  }
  return ids;
}

// The chest's slots, put back after a change as the container screen does.
Value chestItems(World& world, const std::string& chest) { return world.objects.get(chest).get("items"); }
void chestChanged(World& world, const std::string& chest) {
  const Value record = world.objects.get(chest);
  WorldChunk* chunk = world.createChunk(World::floorToInt(record.get("x").toNumber() / 8),
                                        World::floorToInt(record.get("y").toNumber() / 8));
  chunk->region->needsSave = true;
}

// What the player does with its marked blocks at frame n of the walk: into
// the pointer and the crafting area and back, placed, mined and picked up,
// into a chest and partly back, and two drops crossing a region border in
// opposite directions at once. Slot 5 holds them at the start.
void handle(World& world, Hands& hands, int n, std::int32_t ground, std::string& chest) {
  Item& slot = world.inventory[5];
  switch (n) {
    case 20:
      hands.pointer = slot;
      slot = Inventory::emptyItem();
      break;
    case 40:
      hands.crafting = {marked(15)};
      hands.pointer.count -= 15;
      break;
    case 60:
      slot = hands.pointer;
      hands.pointer = Inventory::emptyItem();
      break;
    case 80:
      world.inventory[6] = hands.crafting[0];
      hands.crafting.clear();
      break;
    case 100:
      for (std::int32_t x = kPlaced; x < kPlaced + 6; ++x) {
        ASSERT_TRUE(world.setFG(x, ground, kMarked));
        slot.count -= 1;
      }
      break;
    case 120:
      for (std::int32_t x = kPlaced; x < kPlaced + 3; ++x) ASSERT_TRUE(world.mineFG(x, ground, true));
      ASSERT_EQ(markedDrops(world).size(), 3u);
      break;
    case 140:
      for (const std::string& id : markedDrops(world)) pickUp(world, id, slot);
      break;
    case 160: {
      const Value record = world.addObject("chest", kChestX, ground, Value::map({{"items", Value::array()}}));
      ASSERT_TRUE(record.isMap());
      chest = record.get("id").toString();
      chestItems(world, chest).push(world.inventory[6].serialize());
      world.inventory[6] = Inventory::emptyItem();
      chestChanged(world, chest);
      break;
    }
    case 180:
      chestItems(world, chest).asArray()[0] = marked(10).serialize();
      world.inventory[6] = marked(5);
      chestChanged(world, chest);
      break;
    case 200:
      world.addDropEntity(kMarked, 1, 149.6, ground, 0, 0, 0);
      world.addDropEntity(kMarked, 1, 150.4, ground, 0, 0, 0);
      ASSERT_EQ(markedDrops(world).size(), 2u);
      slot.count -= 2;
      break;
    case 220:
      // Each into the other's region, in one frame.
      for (const std::string& id : markedDrops(world)) {
        Value drop = world.drops.get(id);
        const double to = drop.get("x").toNumber() < 150 ? 150.5 : 149.5;
        drop.set("x", to);
        world.relinkEntityToChunk(id, "drop", 0, 0, to, drop.get("y").toNumber());
      }
      break;
    case 260:
      for (const std::string& id : markedDrops(world)) pickUp(world, id, slot);
      break;
    default:
      break;
  }
}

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
// unload, the player handling its marked blocks on the way. Returns the
// order in which regions were made.
std::vector<std::int32_t> explore(World& world) {
  std::vector<std::int32_t> made;
  for (std::int32_t rx = -2; rx <= 1; ++rx) {
    Region* region = world.getRegion(rx * 150.0);
    while (!region->generated) region->generate();
    made.push_back(rx);
  }
  world.setSpawnSpot(orvane::Point(50, world.getFGHeight(50).value_or(0)));
  world.inventory[5] = marked(kCarried);
  Hands hands;
  world.inHand = [&hands] {
    std::vector<Item> held = hands.crafting;
    held.push_back(hands.pointer);
    return held;
  };
  world.saveAll();

  // As fast as a flight: the next region is queued before the one before it
  // is made, and starts as soon as that one ends.
  constexpr double kTimeDelta = 0.25;
  double x = 50;
  int n = 0;
  std::string chest;
  // Above the ground, where nothing else is.
  const std::int32_t ground = world.getFGHeight(kPlaced).value_or(200) + 3;
  auto step = [&] {
    handle(world, hands, n++, ground, chest);
    frame(world, x, kTimeDelta, made);
  };
  for (; x < 220; x += 1.5) step();
  for (; x > -170; x -= 1.5) step();
  for (int wait = 0; wait < 200 || !world.toGenerate.empty(); ++wait) step();
  EXPECT_GT(n, 260) << "every handling took place";
  world.saveAll();
  world.inHand = nullptr;
  return made;
}

std::string worldFolder(const StorageTestFolder& storage) {
  return storage.folder() + "/Stonewick2/saves/" + kName;
}

// The folder as the changes left it, laid again one change at a time: a
// file made whole is written, a move and a deletion made.
class Replay {
 public:
  void apply(const FolderChanges::Change& change) {
    std::filesystem::create_directories(std::filesystem::path(change.path).parent_path());
    if (change.what == "written") {
      std::ofstream(change.path, std::ios::binary) << change.text;
    } else if (change.what == "moved") {
      std::filesystem::rename(change.path, change.to);
    } else {
      std::filesystem::remove(change.path);
    }
  }
  // Lays the state into `folder` as links to its files (the game replaces
  // files, never writes into one), so that opening it leaves the state as
  // it is.
  static void layInto(const std::string& from, const std::string& folder) {
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    if (!std::filesystem::exists(from)) return;
    for (const auto& entry : std::filesystem::directory_iterator(from)) {
      std::filesystem::create_hard_link(entry.path(), folder + "/" + entry.path().filename().string());
    }
  }
};

// The regions whose files the folder holds, and those the data file lists.
std::set<std::int32_t> regionFiles(const std::string& folder) {
  std::set<std::int32_t> found;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (auto rx = SavePaths::regionX(entry.path().filename().string())) found.insert(*rx);
  }
  return found;
}
std::set<std::int32_t> listedRegions(const std::string& folder) {
  std::set<std::int32_t> listed;
  const std::string path = folder + "/data";
  if (!std::filesystem::exists(path)) return listed;
  const orvane::Value saved = orvane::Unserializer::read(FileSystem::readText(path)).get("savedRegions");
  if (saved.isMap()) {
    for (const auto& [key, value] : saved.asMap()) {
      if (auto rx = SavePaths::regionX(key)) listed.insert(*rx);
    }
  }
  return listed;
}

// The folder's files and what they hold.
std::map<std::string, std::string> contentOf(const std::string& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    files[entry.path().filename().string()] = plainRead(entry.path());
  }
  return files;
}

// Where the marked blocks are in a world opened: in the slots (those in
// hand were saved with them), in cells where the player placed them, in
// drops and in chests.
std::int32_t markedIn(World& world, std::string& where) {
  std::int32_t slots = 0, cells = 0, drops = 0, chests = 0;
  for (const Item& item : world.inventory) {
    if (item.type == kMarked) slots += item.count;
  }
  for (std::int32_t rx = -1; rx <= 1; ++rx) fixture::makeWhole(world, rx);
  for (std::int32_t x = kPlaced - 8; x < kChestX + 8; ++x) {
    for (std::int32_t y = 0; y <= World::kHighestRow; ++y) {
      if (world.getFG(x, y).name() == kMarked) ++cells;
    }
  }
  for (const auto& [id, drop] : world.drops.asMap()) {
    if (drop.get("type").toString() == kMarked) drops += drop.get("count").toInt();
  }
  for (const auto& [id, object] : world.objects.asMap()) {
    const Value items = object.get("items");
    if (!items.isArray()) continue;
    for (const Value& stack : items.asArray()) {
      if (stack.get("type").toString() == kMarked) chests += stack.get("count").toInt();
    }
  }
  where = std::to_string(slots) + " in slots, " + std::to_string(cells) + " in cells, " + std::to_string(drops) +
          " in drops, " + std::to_string(chests) + " in chests";
  return slots + cells + drops + chests;
}

class WorldExploringKillTest : public ::testing::Test {
 protected:
  void SetUp() override { fixture::loadEnglish(); }
  StorageTestFolder storage;
  fixture::PinnedRandom random;
};

TEST_F(WorldExploringKillTest, EveryStateAKillCanLeaveOpensWholeWithEveryThingInOnePlace) {
  std::vector<FolderChanges::Change> changes;
  std::vector<std::int32_t> made;
  {
    FolderChanges recorded;
    orvane::LogCapture quiet;
    std::shared_ptr<World> world = World::fromNew(kName, fixture::worldStore(kName), kSeed, "survival");
    made = explore(*world);
    world->close();
    changes = recorded.take();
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

  // The replay lays the states in the world's own folder, and each is
  // opened as a world of another name, from links to its files.
  const std::string folder = worldFolder(storage);
  const std::string openedName = "opened";
  const std::string opened = storage.folder() + "/Stonewick2/saves/" + openedName;
  std::filesystem::remove_all(folder);
  Replay replay;
  std::vector<std::string> faults;
  std::size_t states = 0, outcomes = 0;
  std::set<std::size_t> seen;
  for (std::size_t count = 0; count <= changes.size() && faults.size() < 8; ++count) {
    if (count > 0) replay.apply(changes[count - 1]);
    ++states;
    replay.layInto(folder, opened);
    const std::string after =
        count == 0 ? std::string("before any change")
                   : "after change " + std::to_string(count) + " of " + std::to_string(changes.size()) + " (" +
                         changes[count - 1].what + " " + std::filesystem::path(changes[count - 1].path).filename().string() +
                         ")";
    // The game's opening finishes what a kill left first; states that
    // finish alike are one world.
    {
      orvane::LogCapture quiet;
      WorldCommit::finishInterrupted(openedName);
      FileSystem::removeTemporaries(opened, [](std::string_view) { return true; });
    }
    std::string key;
    for (const auto& [name, text] : contentOf(opened)) key += name + '\0' + text + '\0';
    if (!seen.insert(std::hash<std::string>{}(key)).second) continue;
    ++outcomes;
    const std::set<std::int32_t> listed = listedRegions(opened);
    for (std::int32_t rx : regionFiles(opened)) {
      if (!listed.count(rx)) {
        faults.push_back(after + ": region " + std::to_string(rx) +
                         "'s file is on disk, and the data file does not list it");
      }
    }
    if (!std::filesystem::exists(opened + "/data")) continue;
    orvane::LogCapture quiet;
    std::shared_ptr<World> world;
    World::fromSave(openedName, [&](std::shared_ptr<World> w) { world = w; }, [] {},
                    World::Listing{kSeed, "survival"});
    ASSERT_TRUE(world) << after;
    std::string where;
    const std::int32_t held = markedIn(*world, where);
    if (held != kCarried) {
      faults.push_back(after + ": the world holds " + std::to_string(held) + " of the " + std::to_string(kCarried) +
                       " marked blocks (" + where + ")");
    }
    for (std::int32_t rx : made) world->getRegion(rx * 150.0)->generateWhole();
    for (std::int32_t rx = left; rx <= right; ++rx) {
      fixture::makeWhole(*world, rx);
      std::vector<std::int32_t> differ = fixture::differingColumns(*world, reference, rx);
      // Where the player built, the world is its own.
      std::erase_if(differ, [](std::int32_t x) { return x >= kPlaced - 4 && x < kChestX + 4; });
      if (differ.empty()) continue;
      std::string columns;
      for (std::size_t i = 0; i < differ.size() && i < 12; ++i) columns += " " + std::to_string(differ[i]);
      faults.push_back(after + ": region " + std::to_string(rx) + " differs from a new world in " +
                       std::to_string(differ.size()) + " columns:" + columns);
    }
    world->close();
  }
  std::cout << "[ states    ] " << states << " states a kill can leave, " << outcomes << " worlds opened\n";
  EXPECT_GT(outcomes, 20u);
  for (const std::string& fault : faults) ADD_FAILURE() << fault;
}

// A region written early in its generation, and whole worlds saved while
// neighbours are still being made: whatever a kill leaves, each region
// reads its neighbours' columns as its generation left them.
TEST_F(WorldExploringKillTest, ARegionMadeAfterAnotherLandsOnlyAfterThatOnesEnd) {
  std::vector<FolderChanges::Change> changes;
  // Region 4 begins at column 600, the first of a chunk: its cells lie in
  // chunks of its own.
  const std::vector<std::int32_t> made = {-2, -1, 0, 1, 2, 3, 4};
  {
    FolderChanges recorded;
    orvane::LogCapture quiet;
    std::shared_ptr<World> world = World::fromNew(kName, fixture::worldStore(kName), kSeed, "creative");
    for (std::int32_t rx : made) {
      Region* region = world->getRegion(rx * 150.0);
      for (int step = 0; !region->generated; ++step) {
        region->generate();
        // Each written early on, as its first timed save writes it.
        if (step == 4) region->save(true);
      }
      if (rx == 1) world->saveAll();
    }
    world->close();
    changes = recorded.take();
  }
  World reference;
  reference.inMemoryOnly = true;
  reference.seed = kSeed;
  for (std::int32_t rx : made) reference.getRegion(rx * 150.0)->generateWhole();

  const std::string folder = worldFolder(storage);
  std::filesystem::remove_all(folder);
  Replay replay;
  for (const FolderChanges::Change& change : changes) replay.apply(change);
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
