// Saving and loading a world: the world data file, the queue of changed
// chunks waiting to be written into their region's data, and the clock of
// whole seconds of play that drains it and runs the regions' save and unload
// countdowns.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "app/SW2Helpers.h"
#include "content/Inventory.h"
#include "orvane/Helpers.h"
#include "orvane/LocalStorage.h"
#include "orvane/Log.h"
#include "orvane/platform/Application.h"
#include "orvane/platform/FileSystem.h"
#include "orvane/platform/FileWriteQueue.h"
#include "world/Region.h"
#include "world/SavePaths.h"
#include "world/SaveReader.h"
#include "world/SavedRecords.h"
#include "world/World.h"
#include "world/WorldChunk.h"
#include "world/WorldCommit.h"

using orvane::Value;

namespace {

// Seconds of play a world may have behind it: some three centuries, where a
// frame's time still counts (a double's step there is some microseconds).
constexpr double kLongestPlay = 1e10;

// The latest time of day a save holds. Midnight takes one day off
// (WeatherAndTime::tickTimeOfDay), so a frame longer than a day leaves all
// of its time but a day, once a frame and up to 99 times more while a bed
// skips the night (MobPhysicsChar::timeSkipsPerFrame).
constexpr double kLatestTimeOfDay = 100 + 100 * SavedRecords::kLongestFrame * WeatherAndTime::kTimePerSecond;

// The regions whose files the world's folder holds.
std::vector<std::int32_t> regionFilesOf(const std::string& saveName) {
  using orvane::platform::FileSystem;
  std::vector<std::int32_t> found;
  try {
    const std::string folder = orvane::LocalStorage::validatePath(SavePaths::worldFolder(saveName));
    if (!FileSystem::isDirectory(folder)) return found;
    for (const std::string& name : FileSystem::list(folder)) {
      // Only a file can hold a region; a folder or a pipe of the name is
      // moved aside when its region is opened.
      const std::optional<std::int32_t> x = SavePaths::regionX(name);
      if (x && FileSystem::isRegularFile(folder + "/" + name)) found.push_back(*x);
    }
  } catch (const std::exception& error) {
    ORVANE_LOG("Error: the folder of world " + saveName + " could not be searched for regions: " + error.what());
  }
  return found;
}

// Whether a stored place is the point p.
bool standsAt(const Value& record, const orvane::Point& p) {
  const Value x = record.get("x"), y = record.get("y");
  return x.isNumber() && y.isNumber() && x.toNumber() == p.x && y.toNumber() == p.y;
}

}  // namespace

bool World::isSafeSaveName(std::string_view name) {
  // The world menu makes every storage name from these characters alone; a
  // name with anything else came from an edited file and is never a path.
  if (name.empty()) return false;
  for (char c : name) {
    bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    if (!plain) return false;
  }
  return true;
}

std::string World::gameModeOf(const Value& data) {
  // The data file's reader takes any other text for survival; the world list
  // must name the mode the world will open in.
  Value mode = data.get("gameMode");
  return mode.isString() && mode.asString() == "creative" ? "creative" : "survival";
}

bool World::holdsWorld(const Value& data) {
  // The world menu writes the seed and the first inventory before anything
  // else, and every save writes more: only a file the game never wrote,
  // or nothing at all, is empty. A player of any shape, or none, reads as
  // a new player.
  return data.isMap() && data.size() > 0;
}

std::shared_ptr<World> World::fromNew(const std::string& saveName, std::shared_ptr<orvane::LocalStorage> saveFile,
                                      std::int32_t seed, const std::string& gameMode) {
  auto world = std::make_shared<World>();
  world->saveName = saveName;
  world->saveFile = std::move(saveFile);
  world->seed = seed;
  world->gameMode = gameMode;
  // Written after every region event: the disk's sync must not hold the
  // frame. Only a commit writes it, with the regions it must land with.
  if (world->saveFile) {
    world->saveFile->writeInBackground = true;
    world->saveFile->removeSaveOnExitListener();
  }
  std::int32_t ms = orvane::Helpers::getTimer();
  world->gameStartTimer = ms >= 1 ? ms / 1000.0 : 0;
  world->newMob("char", "char", "char", 0, 0, 100);
  world->playerUnplaced_ = true;
  world->saveAllAtExit();
  return world;
}

void World::fromSave(const std::string& saveName, const std::function<void(std::shared_ptr<World>)>& onLoaded,
                     const std::function<void(const std::string& why)>& onFailed, const Listing& listed) {
  if (!isSafeSaveName(saveName)) {
    ORVANE_LOG("Error: not a world name: " + saveName);
    onFailed(std::string());
    return;
  }
  using Load = orvane::LocalStorage::LoadResult;
  try {
    // What a kill left of a commit is made whole before any file is read.
    WorldCommit::finishInterrupted(saveName);
  } catch (const std::exception& error) {
    // Its files may be whole: the menu names why, and offers no deletion.
    ORVANE_LOG("Error: world " + saveName + " could not be opened: " + error.what());
    onFailed(reasonOf(error.what()));
    return;
  }
  std::shared_ptr<orvane::LocalStorage> store;
  std::string blocked;
  try {
    // A file moved aside is told below, with what becomes of the world.
    store = std::make_shared<orvane::LocalStorage>(SavePaths::dataFile(saveName), "/", nullptr, nullptr,
                                                   orvane::LocalStorage::Telling::ByOwner);
  } catch (const orvane::platform::CannotReadNow& error) {
    // The file may well be good: opened from its regions, the world would
    // start a new player, and its next save would put the real one aside.
    ORVANE_LOG("Error: world " + saveName + " could not be opened: its data file cannot be read now (" +
               error.reason() + "); nothing of it was changed.");
    onFailed(error.reason());
    return;
  } catch (const std::exception& error) {
    // What stands at the data file's place can be neither read nor moved
    // aside. Regions that read are still the world: it opens from them and
    // the list, as for an unreadable data file, and saves once that file
    // can be moved (placeDataFile).
    if (regionFilesOf(saveName).empty()) {
      ORVANE_LOG("Error: world " + saveName + " could not be opened: " + error.what());
      onFailed(std::string());
      return;
    }
    store = std::make_shared<orvane::LocalStorage>(orvane::LocalStorage::Unread{}, SavePaths::dataFile(saveName),
                                                   "/");
    blocked = reasonOf(error.what());
  }
  std::vector<std::int32_t> regions;
  if (!holdsWorld(store->data)) regions = regionFilesOf(saveName);
  if (!holdsWorld(store->data) && regions.empty()) {
    // Nothing of a world to play; its store must not write itself at exit
    // either. One line says why.
    store->removeSaveOnExitListener();
    if (store->lastLoad() == Load::NoFile) {
      ORVANE_LOG("Error: world " + saveName + " has no data file; it is not opened.");
    } else if (store->lastLoad() == Load::Loaded) {
      ORVANE_LOG("Error: world " + saveName + " holds nothing of a world; it is not opened.");
    } else {
      ORVANE_LOG("Warning! The data file of world " + saveName + " could not be read (" + store->loadProblem() +
                 ") and is kept as " + store->movedAsidePath() + "; the world has no region files and is not opened.");
    }
    onFailed(std::string());
    return;
  }
  // A region file's leftovers are otherwise removed only when that region
  // is opened again, which may never happen in a run that goes elsewhere.
  // (The data file's own went when its store opened above.)
  orvane::LocalStorage::removeLeftovers(orvane::LocalStorage::validatePath(SavePaths::worldFolder(saveName)),
                                        [](std::string_view name) { return SavePaths::regionX(name).has_value(); });
  auto world = std::make_shared<World>();
  world->saveName = saveName;
  world->saveFile = std::move(store);
  world->saveFile->writeInBackground = true;
  world->saveFile->removeSaveOnExitListener();
  world->dataBlocked_ = blocked;
  if (regions.empty()) {
    world->load(listed);
  } else {
    world->openWithoutData(listed, regions);
  }
  world->saveAllAtExit();
  onLoaded(world);
}

void World::openWithoutData(const Listing& listed, const std::vector<std::int32_t>& regions) {
  using Load = orvane::LocalStorage::LoadResult;
  const Load how = saveFile->lastLoad();
  // The file made anew, as a new world's is when it is entered: the
  // listing's seed and mode, a new world's clock and inventory, and a new
  // player, placed as the file is read. Its regions are read as they are,
  // and are the world's still when it is deleted.
  saveFile->data = Value::map();
  seed = listed.seed;
  gameMode = listed.gameMode == "creative" ? "creative" : "survival";
  spawnPending_ = true;
  newMob("char", "char", "char", 0, 0, 100);
  playerUnplaced_ = true;
  for (std::int32_t rx : regions) recordSavedRegion(rx);
  // One that cannot be moved aside is tried again at every save, no sooner.
  if (dataBlocked_.empty()) {
    saveWorldInfo();
  } else {
    fillWorldInfo();
  }
  load(listed);
  const Value player = mobs.get("char");
  const std::string why = !dataBlocked_.empty() ? "can be neither read nor moved aside (" + dataBlocked_ +
                                                      ") and is written once it can be"
                          : how == Load::NoFile ? "is missing"
                          : how == Load::MovedAside
                              ? "could not be read (" + saveFile->loadProblem() + ") and is kept as " +
                                    saveFile->movedAsidePath()
                              : "holds nothing of a world";
  const std::string where = playerUnplaced_ ? "on top of column 0 once region 0 is made"
                                            : player.get("x").toString() + ", " + player.get("y").toString();
  ORVANE_LOG("Warning! The data file of world " + saveName + " " + why + "; it is made anew with the seed " +
             std::to_string(seed) + " and the mode " + gameMode + " of the world list, and a new player " +
             (playerUnplaced_ ? "" : "at ") + where + " with a new world's inventory. Its " +
             std::to_string(regions.size()) + " region files are read as they are.");
}

bool World::load(const Listing& listed) {
  if (!saveFile) return false;
  SaveReader reader;
  // What the data file holds is read into the world; what had to be put
  // right is put right in the store's map as well, which the next save
  // writes over anyway.
  const Value data = saveFile->data;
  readNumbers(reader, data, listed);
  // The world's other mobs come with its regions: region 0 may come in
  // below, for the spawn spot.
  mobs = Value::map();
  if (data.get("char").isMap()) mobs.set("char", data.get("char"));
  // Respawns go there: a spot below the world's floor would respawn in the
  // void, for ever, and one high up into a fall of minutes.
  readSpawnSpot(reader, data);
  std::vector<Item> spilled = readInventory(reader, data);
  playerUnplaced_ = false;
  readPlayer(reader, data);
  if (!spilled.empty()) {
    // Beside the player, where a drop is kept: one below the floor would
    // be linked to no chunk and saved nowhere.
    const Value player = mobs.get("char");
    orvane::Point at(player.get("x").toNumber(0), player.get("y").toNumber(0));
    if (at.y < 0) {
      const orvane::Point spot = respawnSpot();
      at = orvane::Point(spot.x + 0.5, spot.y);
    }
    std::vector<SaveReader::Spilled> drops;
    for (Item& stack : spilled) drops.push_back({std::move(stack), at.x, at.y});
    SavedRecords::dropSpilled(*this, std::move(drops));
  }
  lastSaveSecond_ = std::floor(gameTime);
  if (reader.warnings() > 0) SaveReader::keepAsItStood(*saveFile);
  return true;
}

void World::readNumbers(SaveReader& reader, const Value& data, const Listing& listed) {
  SaveReader::Record file(reader, data, "world's");
  using Absent = SaveReader::Absent;
  using Beyond = SaveReader::Beyond;
  gameMode = file.text("gameMode", {"survival", "creative"}, "survival", Absent::Fresh);
  // A seed that is missing or no 32-bit whole number (the game writes no
  // other) is the world list's, which the world was made with: a region
  // made anew from another would not meet its neighbours. Older files may
  // lack any of the others; 0 then, as a new world has them.
  seed = file.whole("seed", INT32_MIN, INT32_MAX, listed.seed, Absent::Warn, Beyond::Fresh);
  // The count of days stops at its top (WeatherAndTime).
  weatherAndTime.dayNum = file.whole("dayNum", 0, INT32_MAX, 0, Absent::Fresh, Beyond::Nearest);
  weatherAndTime.timeOfDay = file.number("timeOfDay", 0, kLatestTimeOfDay, 0, Absent::Fresh);
  weatherAndTime.moon2Spot = file.number("moon2Spot", 0, 100, 0, Absent::Fresh);
  weatherAndTime.moon3Spot = file.number("moon3Spot", 0, 100, 0, Absent::Fresh);
  weatherAndTime.cloudiness = file.number("cloudiness", 0, 100, 0, Absent::Fresh);
  // Past the longest play, the count starts again from 0: the game goes on
  // adding to it, so one read as the top would be past it at the next save,
  // and every use of it (the save schedule, the block rules, the lighting
  // cache) is a difference of it.
  gameTime = file.number("gameTime", 0, kLongestPlay, 0, Absent::Fresh);
  // Layer 0 would mine and place on neither layer: a file without one reads
  // as a new world's, the foreground.
  editLayer = file.whole("editLayer", 1, 2, 1, Absent::Fresh);
  selectedInventoryItem = file.whole("selectedInventoryItem", 0, Inventory::kHotbarSlots - 1, 0, Absent::Fresh);
}

void World::readPlayer(SaveReader& reader, const Value& data) {
  const Value stored = data.get("char");
  if (!stored.isMap()) {
    // A player of another shape (an edit), or none, is none the game can
    // step: a new one, where a new player starts. The inventory is kept
    // apart from it. Working the spot out may bring region 0 in, with mobs
    // of its own that stay in the world's map.
    const bool held = data.has("char");
    const orvane::Point spot = respawnSpot();
    data.set("char", newMob("char", "char", "char", spot.x + 0.5, spot.y, 100));
    reader.warn("world's", "char", held ? &stored : nullptr, "is not a record",
                "read as a new player's at the spawn place " + Value(spot.x + 0.5).toString() + ", " +
                    Value(spot.y).toString());
    return;
  }
  const bool creative = gameMode == "creative";
  if (standsAt(stored, unmadeSpawnSpot())) {
    // A new world's player saved before the world was entered stands on
    // the spawn spot still to be worked out. It is placed as entering the
    // world places it, on top of that column: now, if region 0 is made;
    // else once play has made it, in its turn (made out of turn, it could
    // differ from the world's own). Until then it is not stepped: the game
    // waits for the cells around it.
    playerUnplaced_ = true;
    if (spawnPending_) {
      getRegion(0);
      resolveSpawnSpot(false);
    }
    placeUnplacedPlayer();
    SavedRecords::mendPlayer(reader, stored, std::nullopt, creative);
    return;
  }
  // Where a player whose own place is no place starts: on the spawn spot,
  // worked out now if it has to be.
  const bool placed = SavedRecords::unsoundPlayerPlace(stored, creative).empty();
  const orvane::Point spot = placed ? spawnSpot : respawnSpot();
  SavedRecords::mendPlayer(reader, stored, orvane::Point(spot.x + 0.5, spot.y), creative);
}

void World::placeUnplacedPlayer() {
  if (!playerUnplaced_ || spawnPending_) return;
  const Value player = mobs.get("char");
  if (!standsAt(player, unmadeSpawnSpot())) return;
  player.set("x", spawnSpot.x + 0.5);
  player.set("y", spawnSpot.y);
  playerUnplaced_ = false;
  ORVANE_LOG("The player is placed at " + Value(spawnSpot.x + 0.5).toString() + ", " + Value(spawnSpot.y).toString() +
             ", on top of column 0");
}

void World::regionGenerated(std::int32_t rx) {
  if (rx != 0) return;
  resolveSpawnSpot(false);
  placeUnplacedPlayer();
}

void World::readSpawnSpot(SaveReader& reader, const Value& data) {
  const Value spot = data.get("spawnSpot");
  std::vector<const char*> unsound;
  if (spot.isMap()) {
    unsound = SavedRecords::unsoundPlace(spot, "x", "y");
    const orvane::Point read(spot.get("x").toNumber(), spot.get("y").toNumber());
    // The highest spot a world is given: above the top of a column, which
    // the column scans look for up to their highest row.
    if (unsound.empty() && read.y <= kHighestRow + 1) {
      spawnSpot = read;
      return;
    }
    // What a world holds before it has a spot of its own: as its save wrote
    // it, to be worked out.
    if (unsound.size() == 1 && unsound[0] == std::string_view("y") && read == unmadeSpawnSpot()) {
      spawnPending_ = true;
      return;
    }
    if (unsound.empty()) unsound.push_back("y");
  }
  // Read as a new world's: on top of column 0, worked out once region 0 is
  // in memory and made, and no sooner: made out of turn, a region's edge
  // could differ from the one play would make.
  spawnPending_ = true;
  const std::string instead = "read as a new world's on top of column 0";
  if (!spot.isMap()) {
    reader.warn("world's", "spawnSpot", data.has("spawnSpot") ? &spot : nullptr, "is not a place", instead);
    return;
  }
  for (const char* key : unsound) {
    const Value v = spot.get(key);
    reader.warn("world's spawnSpot", key, spot.has(key) ? &v : nullptr, "is no place", instead);
  }
}

void World::resolveSpawnSpot(bool generate) {
  if (!spawnPending_) return;
  if (generate) {
    if (Region* region = getRegion(0)) region->generateWhole();
  }
  if (!generatedAt(0)) return;
  spawnSpot = orvane::Point(0, getFGHeight(0).value_or(0));
  spawnPending_ = false;
}

orvane::Point World::respawnSpot() {
  resolveSpawnSpot(true);
  return spawnSpot;
}

void World::setSpawnSpot(const orvane::Point& spot) {
  spawnSpot = spot;
  spawnPending_ = false;
  // Only entering a world sets its spot: its player is placed.
  playerUnplaced_ = false;
}

std::vector<Item> World::readInventory(SaveReader& reader, const Value& data) {
  inventory = Inventory::resetInventory();
  Value list = data.get("inventory");
  if (list.isNull()) return {};
  if (!list.isArray()) {
    list = SavedRecords::readListIn(reader, data, "inventory", Inventory::kSlots, "world's", "stack");
    if (list.size() == 0) return {};
    // Slots its keys name none of are empty.
    list.asArray().resize(std::max<std::size_t>(list.size(), Inventory::kSlots));
    for (Value& slot : list.asArray()) {
      if (slot.isNull()) slot = Inventory::emptyItem().serialize();
    }
  }
  // The screens and the hotbar index exactly the 40 slots, and the next
  // save writes no more.
  SavedRecords::Slots read =
      SavedRecords::readSlots(reader, list, Inventory::kSlots, "world's", "inventory", false, "the player");
  std::copy(read.stacks.begin(), read.stacks.end(), inventory.begin());
  if (list.size() < Inventory::kSlots) {
    reader.note("world's", "inventory", "has " + std::to_string(list.size()) + " slots; filled to 40 with empty ones");
  }
  return std::move(read.spilled);
}

std::string World::reasonOf(const std::string& failure) {
  const std::size_t colon = failure.rfind(": ");
  return colon == std::string::npos ? failure : failure.substr(colon + 2);
}

bool World::placeDataFile() {
  if (dataBlocked_.empty()) return true;
  try {
    const std::string moved = saveFile->moveAside();
    if (!moved.empty()) {
      ORVANE_LOG("Warning! The data file of world " + saveName + " could be moved aside at last: it is kept as " +
                 moved + ", and the world is written as it stands in the game");
    }
  } catch (const std::exception& error) {
    dataBlocked_ = reasonOf(error.what());
    ORVANE_LOG("Error: world " + saveName + " could not be saved: " + dataFileBlocked());
    return false;
  }
  dataBlocked_.clear();
  return true;
}

std::string World::dataFileBlocked() const {
  return "its data file can be neither read nor moved aside (" + dataBlocked_ + ")";
}

bool World::saveWorldInfo() {
  if (!saveFile) return false;
  return !commit({});
}

Value World::fillWorldInfo() {
  Value data = saveFile->data;
  data.set("gameMode", gameMode);
  data.set("seed", seed);
  data.set("dayNum", weatherAndTime.dayNum);
  data.set("timeOfDay", weatherAndTime.timeOfDay);
  data.set("moon2Spot", weatherAndTime.moon2Spot);
  data.set("moon3Spot", weatherAndTime.moon3Spot);
  data.set("cloudiness", weatherAndTime.cloudiness);
  data.set("gameTime", gameTime);
  data.set("editLayer", editLayer);
  data.set("selectedInventoryItem", selectedInventoryItem);
  // A spot still to be worked out is written as a world's that has none
  // yet, and read again as one (not as the edit it may have been).
  resolveSpawnSpot(false);
  const orvane::Point spot = spawnPending_ ? unmadeSpawnSpot() : spawnSpot;
  data.set("spawnSpot", Value::map({{"x", spot.x}, {"y", spot.y}}));
  // The stacks in hand go where closing the screen would leave them: into
  // the empty slots (they came out of slots), the rest past the 40, which
  // reading puts into empty slots or drops beside the player.
  std::vector<Item> slots = inventory;
  if (inHand) {
    std::vector<Item> held;
    for (Item& stack : inHand()) {
      if (!Inventory::holdsNothing(stack)) held.push_back(std::move(stack));
    }
    const std::size_t none = Inventory::fitLateStacks(slots, held);
    slots.insert(slots.end(), held.end() - static_cast<std::ptrdiff_t>(none), held.end());
  }
  Value items = Value::array();
  for (const Item& item : slots) items.push(item.serialize());
  data.set("inventory", items);
  Value player = mobs.get("char");
  if (playerUnplaced_ && standsAt(player, orvane::Point(0, 0))) {
    // A new world's player, where it was made: saved as not placed yet, on
    // the spawn spot still to be worked out (readPlayer).
    player = player.clone();
    player.set("x", unmadeSpawnSpot().x);
    player.set("y", unmadeSpawnSpot().y);
  } else if (!standsAt(player, unmadeSpawnSpot())) {
    playerUnplaced_ = false;
  }
  data.set("char", player);
  return data;
}

void World::appendSavingChunk(WorldChunk* chunk) {
  if (!chunk) return;
  // What the chunk holds changed: its region's file no longer holds it.
  if (chunk->region) chunk->region->needsSave = true;
  if (!chunk->recordRemakeQueued) {
    chunk->recordRemakeQueued = true;
    recordsToRemake_.push_back(chunk->weak_from_this());
  }

  if (chunk == lastQueued_ && savingChunks.removals() == lastQueuedRemovals_) return;
  if (!savingChunks.has(chunk->id)) {
    savingChunks.set(chunk->id, SaveEntry{chunk->shared_from_this(), SW2Helpers::randomNumber(10, 20)});
  }
  lastQueued_ = chunk;
  lastQueuedRemovals_ = savingChunks.removals();
}

void World::recordSavedRegion(const Region& region) { recordSavedRegion(region.x); }

void World::recordSavedRegion(std::int32_t rx) {
  if (!saveFile) return;
  Value saved = saveFile->data.get("savedRegions");
  if (!saved.isMap()) {
    saved = Value::map();
    saveFile->data.set("savedRegions", saved);
  }
  std::string text = std::to_string(rx);
  saved.set(text, text);
}

void World::runSaveCheck(double timeDelta) {
  // A region unloaded lately leaves its chunks to free: a share a frame.
  releaseRetiredChunks(64);
  remakeRecords(256);
  const double second = std::floor(gameTime);
  if (std::floor(gameTime - timeDelta) == second) return;
  // A paused frame leaves gameTime where it was, yet its frame time still
  // reaches back over the last whole second: act once per second of play.
  if (second == lastSaveSecond_) return;
  lastSaveSecond_ = second;

  for (const std::string& key : savingChunks.keys()) {
    SaveEntry* entry = savingChunks.find(key);
    if (!entry) continue;
    std::shared_ptr<WorldChunk> chunk = entry->chunk;
    Region& region = *chunk->region;
    region.boop();
    entry->timeout -= 1;
    if (entry->timeout > 0 && SW2Helpers::randomNumber(0, 10) != 0) continue;
    recordSavedRegion(region);
    region.saveChunk(*chunk);
    savingChunks.remove(key);
  }

  // A region whose countdown ran out this second asks for a commit, the
  // data file in it, as every region event writes it. The commit holds every
  // region whose file may not hold it; one whose file holds it is not
  // written again, as a region's own save would not write it.
  std::vector<Region*> leaving;
  bool event = false;
  for (std::int32_t rx : loadedRegions.keys()) {
    auto* held = loadedRegions.find(rx);
    if (!held) continue;
    Region* region = held->get();
    if (!region->isLoaded) continue;
    if (region->leaving) {
      // Its commit is on its way to the disk; touched meanwhile, it is in
      // use again and stays.
      if (region->unloadTimeout <= 0) continue;
      region->leaving = false;
    }
    region->unloadTimeout -= 1;
    if (region->unloadTimeout <= 0) {
      event = true;
      if (startUnload(*region)) leaving.push_back(region);
    } else {
      region->nextSave -= 1;
      if (region->nextSave <= 0) {
        event = true;
        region->nextSave = SW2Helpers::randomNumber(15, 30);
      }
    }
  }
  if (!event) return;
  // A region whose commit fails stays, and tries again at its next
  // countdown; the failure is logged where it happens.
  if (commit(leaving)) {
    // One the commit took leaves once it lands (a failure that spared the
    // regions, as a data file that cannot be written does); the others try
    // again at their next countdown.
    for (Region* region : leaving) {
      if (WorldCommit::holds(*region) || region->needsSave) region->leaving = false;
    }
  }
}

bool World::startUnload(Region& region) {
  if (inMemoryOnly) {
    region.takeOutOfWorld();
    dropRegion(region.x);
    return false;
  }
  if (!region.storage) {
    // What it holds is nowhere else: it stays in memory, and every full save
    // tries its file again.
    if (!region.toldStaying) {
      ORVANE_LOG("Region " + std::to_string(region.x) +
                 " stays in memory: its file can be neither opened nor moved aside.");
      region.toldStaying = true;
    }
    return false;
  }
  // Until the commit that holds it has landed the region stays whole, in
  // memory and in the world: a write that failed finds all it held there to
  // write again, and a region the player comes back to is the same region,
  // not a second one read from a file not yet written (WorldCommit).
  region.leaving = true;
  return true;
}

void World::saveAllAtExit() {
  orvane::platform::Application* app = orvane::platform::Application::current();
  if (!app || app->onExit.has(this)) return;
  // Ahead of the stores (priority 0), which write their maps as they are.
  app->onExit.add(
      this,
      [this](int) {
        try {
          // No frame is left to hold, and the outcome is then known.
          saveAll();
        } catch (const std::exception& error) {
          // The stores after this still write what they hold.
          ORVANE_LOG("Error: world " + saveName + " could not be saved at exit: " + error.what());
        }
      },
      1);
}

std::optional<std::string> World::saveAll() {
  // Written at once, every file's outcome is known here, and a region whose
  // commit failed is not unloaded: it stays with all it holds.
  orvane::platform::FileSystem::WritesAtOnce now;
  // The writes of this save are those queued from here on.
  const std::uint64_t since = orvane::platform::FileWriteQueue::queuedSoFar();
  std::optional<std::string> failure;
  for (const std::string& key : savingChunks.keys()) {
    SaveEntry* entry = savingChunks.find(key);
    if (!entry) continue;
    std::shared_ptr<WorldChunk> chunk = entry->chunk;
    recordSavedRegion(*chunk->region);
    chunk->region->saveChunk(*chunk);
    savingChunks.remove(key);
  }
  std::vector<Region*> all;
  for (std::int32_t rx : loadedRegions.keys()) {
    auto* held = loadedRegions.find(rx);
    if (!held) continue;
    Region* region = held->get();
    if (region->waitsForItsFile()) {
      // Its file is not yet read: what was put into it meanwhile is nowhere
      // else, and the save has not kept it.
      if (!failure) failure = "Cannot save region " + std::to_string(region->x) + ": its file cannot be read yet";
      continue;
    }
    if (!region->isLoaded) continue;
    region->leaving = false;
    if (!region->storage && !inMemoryOnly) {
      if (const std::optional<std::string> why = region->openStoreAgain()) {
        // What it holds is nowhere else: it stays in memory, and the save
        // has failed. The player is told which region, and why.
        const std::string x = std::to_string(region->x);
        const std::string words =
            "region " + x + "'s file can be neither opened nor moved aside (" + reasonOf(*why) + ")";
        ORVANE_LOG("Error: " + words);
        if (!failure) failure = "Cannot save region " + x + ": " + words;
        continue;
      }
    }
    all.push_back(region);
  }
  bool committed = true;
  if (!inMemoryOnly && saveFile) {
    if (std::optional<std::string> why = commit(all)) {
      committed = false;
      if (!failure) failure = why;
    }
  }
  // Each leaves memory once the commit that holds it has landed. A failed
  // one keeps them all: one unchanged since its last commit may be held
  // there by what now stands at its file's place, and read again it would
  // be made anew.
  for (Region* region : all) {
    if (inMemoryOnly || (committed && WorldCommit::holds(*region))) {
      const std::int32_t rx = region->x;
      region->takeOutOfWorld();
      dropRegion(rx);
    }
  }
  if (!failure && !inMemoryOnly && saveFile && orvane::Log::framesReported()) {
    // Told from the main thread once the writes are on disk: a script may
    // then read the world's files.
    orvane::platform::FileWriteQueue::afterQueued(since, [name = saveName](bool landed) {
      if (landed) ORVANE_LOG("World saved: " + name + ", its files on disk");
    });
  }
  return failure;
}
