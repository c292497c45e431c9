// Saving and loading a world: the world data file, the queue of changed
// chunks waiting to be written into their region's data, and the clock of
// whole seconds of play that drains it and runs the regions' save and unload
// countdowns.

#include <cmath>

#include "app/SW2Helpers.h"
#include "content/Inventory.h"
#include "orvane/Helpers.h"
#include "orvane/LocalStorage.h"
#include "orvane/Log.h"
#include "orvane/platform/Application.h"
#include "orvane/platform/FileWriteQueue.h"
#include "world/Region.h"
#include "world/SavePaths.h"
#include "world/World.h"
#include "world/WorldChunk.h"

using orvane::Value;

namespace {

// How far from the origin a position read from the data file may lie: an
// edited file can hold any number, and the game reckons cells, the view and
// the physics from these.
constexpr double kPositionLimit = 1e12;

// A number from the data file: 0 when absent; a value that is not a number,
// or lies outside [min, max], is logged and read as fallback.
double readNumber(const Value& data, const char* key, double min, double max, double fallback,
                  const char* whose = "world's") {
  Value v = data.get(key);
  if (v.isNull()) return 0;
  double n = v.toNumber(std::nan(""));
  if (!(n >= min && n <= max)) {
    ORVANE_LOG(std::string("Warning! The ") + whose + " " + key + " " + v.toString() + " is out of range; read as " +
               orvane::Value(fallback).toString() + ".");
    return fallback;
  }
  return n;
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
  Value mode = data.get("gameMode");
  return mode.isString() ? mode.asString() : "survival";
}

bool World::holdsPlayer(const Value& data) { return data.get("char").isMap(); }

std::shared_ptr<World> World::fromNew(const std::string& saveName, std::shared_ptr<orvane::LocalStorage> saveFile,
                                      std::int32_t seed, const std::string& gameMode) {
  auto world = std::make_shared<World>();
  world->saveName = saveName;
  world->saveFile = std::move(saveFile);
  world->seed = seed;
  world->gameMode = gameMode;
  // Written after every region event: the disk's sync must not hold the
  // frame.
  if (world->saveFile) world->saveFile->writeInBackground = true;
  std::int32_t ms = orvane::Helpers::getTimer();
  world->gameStartTimer = ms >= 1 ? ms / 1000.0 : 0;
  world->newMob("char", "char", "char", 0, 0, 100);
  world->saveAllAtExit();
  return world;
}

void World::fromSave(const std::string& saveName, const std::function<void(std::shared_ptr<World>)>& onLoaded,
                     const std::function<void()>& onFailed) {
  if (!isSafeSaveName(saveName)) {
    ORVANE_LOG("Error: not a world name: " + saveName);
    onFailed();
    return;
  }
  std::shared_ptr<orvane::LocalStorage> store;
  try {
    store = std::make_shared<orvane::LocalStorage>(SavePaths::dataFile(saveName), "/");
  } catch (const std::exception& error) {
    ORVANE_LOG("Error: world " + saveName + " could not be opened: " + error.what());
    onFailed();
    return;
  }
  if (!holdsPlayer(store->data)) {
    // Not a world that can be played; its store must not write itself at
    // exit either. One line says why: an unreadable file was moved aside,
    // and the store has said so.
    store->removeSaveOnExitListener();
    if (store->lastLoad() == orvane::LocalStorage::LoadResult::NoFile) {
      ORVANE_LOG("Error: world " + saveName + " has no data file; it is not opened.");
    } else if (store->lastLoad() == orvane::LocalStorage::LoadResult::Loaded) {
      ORVANE_LOG("Error: world " + saveName + " holds no player; it is not opened.");
    }
    onFailed();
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
  world->load();
  world->saveAllAtExit();
  onLoaded(world);
}

bool World::load() {
  if (!saveFile) return false;
  Value data = saveFile->data;
  gameMode = gameModeOf(data);
  seed = data.get("seed").toInt(0);
  weatherAndTime.dayNum = static_cast<std::int32_t>(readNumber(data, "dayNum", -2147483648.0, 2147483647.0, 0));
  weatherAndTime.timeOfDay = readNumber(data, "timeOfDay", 0, 100, 0);
  weatherAndTime.moon2Spot = readNumber(data, "moon2Spot", 0, 100, 0);
  weatherAndTime.moon3Spot = readNumber(data, "moon3Spot", 0, 100, 0);
  weatherAndTime.cloudiness = readNumber(data, "cloudiness", 0, 100, 0);
  gameTime = readNumber(data, "gameTime", 0, 1e15, 0);
  editLayer = static_cast<std::int32_t>(readNumber(data, "editLayer", 0, 2, 1));
  selectedInventoryItem = static_cast<std::int32_t>(readNumber(data, "selectedInventoryItem", 0, 9, 0));

  Value spot = data.get("spawnSpot");
  if (spot.isMap()) {
    spawnSpot = orvane::Point(readNumber(spot, "x", -kPositionLimit, kPositionLimit, 0),
                              readNumber(spot, "y", -kPositionLimit, kPositionLimit, 0));
  }

  Value items = data.get("inventory");
  if (items.isArray()) {
    inventory.clear();
    for (const Value& item : items.asArray()) inventory.push_back(Item::deserialize(item));
  }
  // The screens and the hotbar index all 40 slots.
  if (inventory.size() < Inventory::kSlots) {
    ORVANE_LOG("Warning! The world's inventory has " + std::to_string(inventory.size()) + " slots; filled to 40.");
    inventory.resize(Inventory::kSlots, Inventory::emptyItem());
  }

  mobs = Value::map({{"char", data.get("char")}});
  // A player without a mode its physics knows (a hand-edited save) would move
  // under none of them: no gravity, no friction, A and D speeding it up
  // without end.
  if (Value player = mobs.get("char"); player.isMap()) {
    Value collisionMode = player.get("collisionMode");
    const bool known = collisionMode.isString() && (collisionMode.asString() == "walking" ||
                                                    collisionMode.asString() == "flying" ||
                                                    collisionMode.asString() == "noclip");
    if (!known) {
      ORVANE_LOG("Warning! The player's collisionMode " +
                 (collisionMode.isNull() ? std::string("is missing") : "\"" + collisionMode.toString() + "\" is unknown") +
                 "; read as walking.");
      player.set("collisionMode", "walking");
    }
    for (const char* key : {"x", "y"}) {
      if (player.has(key)) player.set(key, readNumber(player, key, -kPositionLimit, kPositionLimit, 0, "player's"));
    }
  }
  lastSaveSecond_ = std::floor(gameTime);
  return true;
}

bool World::saveWorldInfo() {
  if (!saveFile) return false;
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
  data.set("spawnSpot", Value::map({{"x", spawnSpot.x}, {"y", spawnSpot.y}}));
  Value items = Value::array();
  for (const Item& item : inventory) items.push(item.serialize());
  data.set("inventory", items);
  data.set("char", mobs.get("char"));
  try {
    saveFile->save();
  } catch (const std::exception& error) {
    ORVANE_LOG("Error: world " + saveName + " could not be saved: " + error.what());
    return false;
  }
  return true;
}

void World::appendSavingChunk(WorldChunk* chunk) {
  if (!chunk) return;
  if (chunk == lastQueued_ && savingChunks.removals() == lastQueuedRemovals_) return;
  if (!savingChunks.has(chunk->id)) {
    savingChunks.set(chunk->id, SaveEntry{chunk->shared_from_this(), SW2Helpers::randomNumber(10, 20)});
  }
  lastQueued_ = chunk;
  lastQueuedRemovals_ = savingChunks.removals();
}

void World::recordSavedRegion(const Region& region) {
  if (!saveFile) return;
  Value saved = saveFile->data.get("savedRegions");
  if (!saved.isMap()) {
    saved = Value::map();
    saveFile->data.set("savedRegions", saved);
  }
  std::string text = std::to_string(region.x);
  saved.set(text, text);
}

void World::runSaveCheck(double timeDelta) {
  // A region unloaded lately leaves its chunks to free: a share a frame.
  releaseRetiredChunks(64);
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

  for (std::int32_t rx : loadedRegions.keys()) {
    auto* held = loadedRegions.find(rx);
    if (!held) continue;
    std::shared_ptr<Region> region = *held;
    if (!region->isLoaded) continue;
    region->unloadTimeout -= 1;
    if (region->unloadTimeout <= 0) {
      // A region whose file could not be written stays, and tries again.
      if (region->unload()) dropRegion(rx);
      saveWorldInfo();
    } else {
      region->nextSave -= 1;
      if (region->nextSave <= 0) {
        region->save(true);
        saveWorldInfo();
      }
    }
  }
}

void World::saveAllAtExit() {
  orvane::platform::Application* app = orvane::platform::Application::current();
  if (!app || app->onExit.has(this)) return;
  // Ahead of the stores (priority 0), which write their maps as they are.
  app->onExit.add(
      this,
      [this](int) {
        try {
          saveAll();
        } catch (const std::exception& error) {
          // The stores after this still write what they hold.
          ORVANE_LOG("Error: world " + saveName + " could not be saved at exit: " + error.what());
        }
      },
      1);
}

void World::saveAll() {
  // The writes of this save are those queued from here on.
  const std::uint64_t since = orvane::platform::FileWriteQueue::queuedSoFar();
  bool written = true;
  for (const std::string& key : savingChunks.keys()) {
    SaveEntry* entry = savingChunks.find(key);
    if (!entry) continue;
    std::shared_ptr<WorldChunk> chunk = entry->chunk;
    recordSavedRegion(*chunk->region);
    chunk->region->saveChunk(*chunk);
    savingChunks.remove(key);
  }
  for (std::int32_t rx : loadedRegions.keys()) {
    auto* held = loadedRegions.find(rx);
    if (!held) continue;
    std::shared_ptr<Region> region = *held;
    if (!region->isLoaded) continue;
    // A region without a store lives in memory only.
    if (!region->storage) written = false;
    if (region->unload()) {
      dropRegion(rx);
    } else {
      written = false;
    }
  }
  if (!saveWorldInfo()) written = false;
  if (written && orvane::Log::framesReported()) {
    // Told from the main thread once the writes are on disk: a script may
    // then read the world's files.
    orvane::platform::FileWriteQueue::afterQueued(since, [name = saveName](bool landed) {
      if (landed) ORVANE_LOG("World saved: " + name + ", its files on disk");
    });
  }
}
