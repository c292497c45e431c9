// Saving and loading a world: the world data file, the queue of changed
// chunks waiting to be written into their region's data, and the clock of
// whole seconds of play that drains it and runs the regions' save and unload
// countdowns.

#include <cmath>
#include <limits>
#include <vector>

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

// How far from the origin a place read from the data file may lie: the game
// reckons columns and rows as 32-bit integers, and looks some way around the
// player (the search for a place that fits, the view, the regions beside it)
// without reaching the edge of that range.
constexpr double kPlaceLimit = 2147483648.0 - 65536;
// Sixteenths of a block per step: far beyond a fall's terminal speed or a
// flight's, and a move the collision tests can still follow.
constexpr double kSpeedLimit = 100;
// The hearts of the HUD are drawn one by one, a heart for every 10.
constexpr double kMaxHealthLimit = 1000;

// A stored value as a warning shows it: text in quotes, so that "100" the
// text is told from 100 the number.
std::string shown(const Value& v) { return v.isString() ? "\"" + v.asString() + "\"" : v.toString(); }

// The one form of the warning for a field of the data file read otherwise
// than it stands.
void warnReadAs(std::string_view whose, std::string_view key, const Value* stored, const std::string& readAs) {
  const std::string what = stored ? " " + shown(*stored) + " is out of range" : std::string(" is missing");
  ORVANE_LOG("Warning! The " + std::string(whose) + " " + std::string(key) + what + "; " + readAs + ".");
}

// Whether v is a number (not a flag or a text that reads as one) within
// [min, max]; not-a-number is never.
bool numberWithin(const Value& v, double min, double max) {
  return v.isNumber() && v.toNumber() >= min && v.toNumber() <= max;
}

// A number from the data file: 0 when absent; a value that is not a number,
// or lies outside [min, max], is logged and read as fallback.
double readNumber(const Value& data, const char* key, double min, double max, double fallback) {
  Value v = data.get(key);
  if (v.isNull()) return 0;
  if (!numberWithin(v, min, max)) {
    warnReadAs("world's", key, &v, "read as " + Value(fallback).toString());
    return fallback;
  }
  return v.toNumber();
}

// A number of the player's record that the physics or the HUD reckons with:
// one missing, not a number or outside [min, max] is logged and becomes the
// new player's; a sound one stays exactly as stored. A field a new player
// lacks may be absent (the game reads it as 0 then).
void checkPlayerNumber(const Value& player, const char* key, double min, double max, const Value& fresh,
                       bool mayBeAbsent = false) {
  if (!player.has(key)) {
    if (mayBeAbsent) return;
    warnReadAs("player's", key, nullptr, "read as " + fresh.toString());
  } else {
    const Value v = player.get(key);
    if (numberWithin(v, min, max)) return;
    warnReadAs("player's", key, &v, "read as " + fresh.toString());
  }
  player.set(key, fresh);
}

// The fields of the pair under xKey and yKey of record that are not a place
// the game can reckon with: the world's spawn spot, the player's place or
// bed spawn.
std::vector<const char*> unsoundPlace(const Value& record, const char* xKey, const char* yKey) {
  std::vector<const char*> unsound;
  for (const char* key : {xKey, yKey}) {
    if (!numberWithin(record.get(key), -kPlaceLimit, kPlaceLimit)) unsound.push_back(key);
  }
  return unsound;
}

// One warning for each unsound field of a pair, with what comes instead.
void warnEach(const Value& record, std::string_view whose, const std::vector<const char*>& keys,
              const std::string& instead) {
  for (const char* key : keys) {
    const Value v = record.get(key);
    warnReadAs(whose, key, record.has(key) ? &v : nullptr, instead);
  }
}

// Where a new world puts its spawn: on top of column 0. Its region is made
// here when the world does not hold it made yet (as the loading of a new
// world would have made it), a few hundredths of a second, once.
orvane::Point newWorldSpawn(World& world) {
  // Each call is one stage; no region needs more than a few hundred.
  for (int call = 0; call < 10000 && !world.generatedAt(0); ++call) world.getRegion(0)->generate();
  return orvane::Point(0, world.getFGHeight(0).value_or(0));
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

  // Respawns go there: a spot read as 0 would be the bedrock at the world's
  // floor.
  Value spot = data.get("spawnSpot");
  const auto unsoundSpot = spot.isMap() ? unsoundPlace(spot, "x", "y") : std::vector<const char*>{};
  if (spot.isMap() && unsoundSpot.empty()) {
    spawnSpot = orvane::Point(spot.get("x").toNumber(), spot.get("y").toNumber());
  } else {
    spawnSpot = newWorldSpawn(*this);
    const std::string instead = "read as a new world's on top of column 0, " + Value(spawnSpot.x).toString() + ", " +
                                Value(spawnSpot.y).toString();
    if (spot.isMap()) {
      warnEach(spot, "world's spawnSpot", unsoundSpot, instead);
    } else {
      warnReadAs("world's", "spawnSpot", data.has("spawnSpot") ? &spot : nullptr, instead);
    }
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
    readPlayerRecord(player);
  }
  lastSaveSecond_ = std::floor(gameTime);
  return true;
}

void World::readPlayerRecord(const Value& player) const {
  // The physics steps only the mob whose id is the player's.
  if (const Value id = player.get("id"); id != Value("char")) {
    warnReadAs("player's", "id", player.has("id") ? &id : nullptr, "read as \"char\"");
    player.set("id", "char");
  }
  // A place is a pair: one half of it is no place.
  if (const auto unsound = unsoundPlace(player, "x", "y"); !unsound.empty()) {
    const orvane::Point start(spawnSpot.x + 0.5, spawnSpot.y);
    warnEach(player, "player's", unsound,
             "the player is read at the spawn place " + Value(start.x).toString() + ", " + Value(start.y).toString());
    player.set("x", start.x);
    player.set("y", start.y);
  }
  // A bed's spawn comes in a pair too, and where there is none the world's
  // serves.
  if (player.has("spawnX") || player.has("spawnY")) {
    if (const auto unsound = unsoundPlace(player, "spawnX", "spawnY"); !unsound.empty()) {
      warnEach(player, "player's", unsound, "the bed's spawn is dropped, and the world's serves");
      player.remove("spawnX");
      player.remove("spawnY");
    }
  }
  // A maximum of 0 kills at the first heal, and respawns dead.
  checkPlayerNumber(player, "maxHealth", 1, kMaxHealthLimit, 100.0);
  // Health at or below 0 was saved as the player died, and that death is
  // due; a new player starts at the maximum.
  checkPlayerNumber(player, "health", std::numeric_limits<double>::lowest(), player.get("maxHealth").toNumber(),
                    player.get("maxHealth"));
  checkPlayerNumber(player, "air", 0, 100, 100.0);
  checkPlayerNumber(player, "xSpeed", -kSpeedLimit, kSpeedLimit, 0.0);
  checkPlayerNumber(player, "ySpeed", -kSpeedLimit, kSpeedLimit, 0.0);
  // The counters run down from what the game sets them to.
  checkPlayerNumber(player, "healTimeout", 0, 120, 0, true);
  checkPlayerNumber(player, "damageTimeout", 0, 60, 0, true);
  // The walk's frames 1 to 6, counted on up to just below 7; the sprite's
  // name is made from its whole part.
  checkPlayerNumber(player, "textureFrame", 1, std::nextafter(7.0, 0.0), 1.0);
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
