// A world's files are outside input: a player may open them in an editor and
// change what they like. This target takes a small creative world, made once
// by the game's own code with a record of every kind in it, lets the input
// pick a few places in its files (a key of the data file, an inventory slot
// or a field of its stack, a field of the player, a region's own key, a
// placed object and its container lists, a mob, a drop, a timer) and an edit
// for each from one table (a text, null, a flag, the key taken out, numbers
// no one would write, a list where a map belongs, a very long list, a record
// copied into a second region, a record under the player's id), writes the
// files back, and then plays the world as the game does: opened from its
// files, a few hundred fixed steps of the game scene without a window, save
// and quit as the pause menu does, and the saved files read back.
//
// Besides the sanitizers' reports it fails, naming the edits, when
//   - the edited world does not open, a save fails, or the saved files do
//     not read back;
//   - the player dies though it was read alive and neither its place nor its
//     speeds were edited;
//   - in a world read as creative, where the player stands still, a record
//     that was not edited is gone afterwards, or an edited field took its
//     whole object or stack with it (see Survival for what counts).

#include <sanitizer/common_interface_defs.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzSupport.h"
#include "orvane/LocalStorage.h"
#include "orvane/Log.h"
#include "orvane/Serializer.h"
#include "orvane/Unserializer.h"
#include "orvane/platform/FileSystem.h"
#include "src/scenes/GameSceneFixture.h"
#include "world/SavePaths.h"
#include "world/SaveReader.h"

using orvane::Value;
using orvane::platform::FileSystem;

namespace {

const char* const kWorld = "Inside_Rock";
// Where the player stands in the base world, on the floor of a room carved
// into the fixture's rock, and the rows of that room.
constexpr double kPlayerX = 40.5, kPlayerY = 191.9375;
constexpr std::int32_t kFloor = 191, kRoomLeft = 23, kRoomRight = 58, kRoomTop = 197;
// Frames of play after the world is entered, one or two fixed steps each:
// 300 steps, two and a half seconds of play.
constexpr int kFrames = 200;
// Edits per input, at most.
constexpr int kMaxEdits = 4;

// ---------------------------------------------------------------------------
// What this input did, for every report: the edits, one a line.

std::string& editsText() {
  static std::string text;
  return text;
}

void printEdits() {
  std::fprintf(stderr, "world edits of this input:\n%s", editsText().empty() ? "  (none)\n" : editsText().c_str());
}

[[noreturn]] void fail(const std::string& what) {
  printEdits();
  fuzz::fault("FAULT:", what);
}

// ---------------------------------------------------------------------------
// The game without a window: the scripted-frames fixture of the game scene
// tests, run here outside any test. Each input gets a new one, so each has
// its own storage folder, game root and pinned random source.

struct NoTest {
  virtual ~NoTest() = default;
  virtual void SetUp() {}
  virtual void TearDown() {}
};

class Game : public GameSceneTestOf<NoTest> {
 public:
  Game() {
    SetUp();
    // The middle particle setting: flames and dust still come from the
    // records' places, a third as many, for half the time a frame takes.
    GlobalSave::particleQuality = 5;
  }
  ~Game() override { TearDown(); }

  using GameSceneTestOf<NoTest>::frame;
  using GameSceneTestOf<NoTest>::main;
  using GameSceneTestOf<NoTest>::world;

  std::string folder() const { return storePath(std::string(kWorld) + "/"); }

  // Opens the world in the saves folder; null when the game refuses it.
  std::shared_ptr<World> open() {
    if (world && !world->isClosed()) world->close();
    world.reset();
    World::fromSave(kWorld, [&](std::shared_ptr<World> opened) { world = opened; }, [] {});
    World::currentGame = world;
    return world;
  }

  // Frames at one or two steps each, as the game root times them.
  void play(int frames) {
    for (int i = 0; i < frames; ++i) {
      main.performCount = 1 + i % 2;
      main.timeDelta = main.performCount / Main::logicFPS;
      frame();
      if (afterFrame) afterFrame();
    }
  }

  std::function<void()> afterFrame;
};

// ---------------------------------------------------------------------------
// The log: every line is looked at as it comes, for the words a failed save
// says; the rest is dropped (a frame logs missing textures by the dozen).

std::vector<std::string>& saveFaults() {
  static std::vector<std::string> lines;
  return lines;
}

void watchLog() {
  orvane::Log::setSink([](const std::string& line) {
    for (const char* words : {"could not be saved", "will not be saved", "Cannot serialize", "could not be written"}) {
      if (line.find(words) != std::string::npos && saveFaults().size() < 8) saveFaults().push_back(line);
    }
  });
}

// ---------------------------------------------------------------------------
// The base world: the fixture world left inside rock, with a room carved
// next to the player and one record of every kind put into it by the game's
// own calls, played a little and saved. Made once; its files are kept here.

std::map<std::string, std::string>& baseFiles() {
  static std::map<std::string, std::string> files;
  return files;
}

Value stack(const char* type, std::int32_t count, Value data = {}) { return Item(type, count, data).serialize(); }
Value stacks(std::initializer_list<Value> list) { return Value::array(list); }
Value emptyStacks() { return stacks({stack("air", 0), stack("air", 0), stack("air", 0)}); }

void furnish(World& world) {
  Value player = world.mobs.get("char");
  player.set("x", kPlayerX);
  player.set("y", kPlayerY);
  player.set("collisionMode", "walking");
  player.set("xSpeed", 0);
  player.set("ySpeed", 0);
  player.set("wasFalling", false);

  // The room: air above a stone floor.
  for (std::int32_t x = kRoomLeft; x <= kRoomRight; ++x) {
    for (std::int32_t y = kFloor + 1; y <= kRoomTop; ++y) world.mineFG(x, y);
    world.setFG(x, kFloor, "stone");
  }
  // Two growing plants on soil, away from everything a tree could reach.
  for (const auto& [x, plant] : {std::pair{25, "sapling_pine"}, std::pair{28, "cotton"}}) {
    world.setFG(x, kFloor, "dirt");
    world.setFG(x, kFloor + 1, plant);
  }
  world.addObject("chest", 31, kFloor + 1,
                  Value::map({{"items", stacks({stack("pickaxe_iron", 1, Value::map({{"damage", 120}})),
                                                stack("dirt", 50), stack("air", 0), stack("torch", 12),
                                                stack("wool", 5, Value::map({{"type", "red"}}))})}}));
  world.addObject("campfire", 33, kFloor + 1,
                  Value::map({{"fuel", stacks({stack("planks_pine", 5), stack("coal", 3), stack("air", 0)})},
                              {"currentFuel", emptyStacks()},
                              {"input", stacks({stack("iron_ore", 3), stack("air", 0), stack("air", 0)})},
                              {"output", emptyStacks()},
                              {"fuelTimers", Value::array({0, 0, 0})},
                              {"itemTimers", Value::array({0, 0, 0})}}));
  world.addDropEntity("torch", 5, 37.5, kFloor + 1, 0, 0, 0.25);
  world.addDropEntity("dirt", 3, 44.5, kFloor + 1, 0, 0, 0.75);
  world.addObject("bed", 47, kFloor + 1, Value::map({{"direction", 1}}));
  world.addObject("door_wood", 51 + 0.375, kFloor + 1,
                  Value::map({{"isClosed", true}, {"direction", 1}, {"doorType", "door_wood_pine"}, {"swing", 0}}));
  world.addObject("chest", 53, kFloor + 1,
                  Value::map({{"items", stacks({stack("coal", 9), stack("planks_pine", 20)})}, {"chestType", "battered"}}));
  world.newMob("zombie7", "zombie", "zombie", 56.5, kFloor + 1);

  world.inventory[0] = Item("dirt", 50);
  world.inventory[1] = Item("pickaxe_stone", 1, Value::map({{"damage", 33}}));
  world.inventory[2] = Item("torch", 20);
  world.inventory[3] = Item("chest", 2);
  world.inventory[5] = Item("wool", 10, Value::map({{"type", "blue"}}));
  world.inventory[9] = Item("bed", 1);
  world.inventory[12] = Item("iron_ore", 7);
  world.inventory[39] = Item("campfire", 1);
}

void makeBaseWorld() {
  Game game;
  const std::string folder = game.folder();
  std::filesystem::create_directories(folder);
  const std::string fixture = std::string(STONEWICK_SOURCE_DIR) + "/tests/fixtures/saves/Inside_Rock/";
  for (const char* file : {"data", "0"}) std::filesystem::copy_file(fixture + file, folder + file);
  std::shared_ptr<World> world = game.open();
  if (!world) fuzz::fault("the fixture world does not open");
  // The regions in view on either side stand generated and empty, as in the
  // scene tests, and get files of their own: no input waits for generation.
  for (std::int32_t rx : {-2, -1, 1, 2}) {
    Region* region = world->getRegion(rx * 150.0);
    region->generated = true;
    region->genStage = 100;
    region->needsSave = true;
  }
  furnish(*world);
  game.main.playWorld(game.main.scene, world);
  game.play(60);
  game.main.gameScene->leaveWorld();
  if (!saveFaults().empty()) fuzz::fault("the base world could not be saved:", saveFaults().front());
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    baseFiles()[entry.path().filename().string()] = FileSystem::readText(entry.path().string());
  }
}

// ---------------------------------------------------------------------------
// The files of one input as maps: the data file and the region files by x.

struct Files {
  Value data;
  std::map<std::int32_t, Value> regions;

  static Files fromBase() {
    Files files;
    for (const auto& [name, text] : baseFiles()) {
      if (name == "data") {
        files.data = orvane::Unserializer::read(text);
      } else if (auto rx = SavePaths::regionX(name)) {
        files.regions[*rx] = orvane::Unserializer::read(text);
      }
    }
    return files;
  }

  // Written as the game writes a store's map.
  void write(const std::string& folder) const {
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    std::ofstream(folder + "data", std::ios::binary) << orvane::Serializer::write(data);
    for (const auto& [rx, region] : regions) {
      std::ofstream(folder + std::to_string(rx), std::ios::binary) << orvane::Serializer::write(region);
    }
  }
};

std::string regionPath(std::int32_t rx) { return "region" + std::to_string(rx); }

// ---------------------------------------------------------------------------
// The input's bytes, read one at a time; past the end they read as 0.

class Bytes {
 public:
  Bytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  std::uint8_t next() { return size_ ? (--size_, *data_++) : 0; }
  // One of n choices (n > 0).
  std::size_t pick(std::size_t n) { return next() % n; }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
};

// ---------------------------------------------------------------------------
// Where an edit lands: the map or list holding the value and the key or
// index in it, and the path that names it ("data/inventory/3/count",
// "region0/objects/object12/x"). When the place is in an entity or timer
// record of a region, that record too, for the edits that copy records.

struct RecordAt {
  std::int32_t region;
  std::string kind;  // "objects", "mobs", "drops", "timers"
  std::string id;
  Value record;
};

struct Spot {
  Value holder;
  std::string key;
  std::size_t index = 0;
  std::string path;
  std::optional<RecordAt> record;

  Value get() const { return holder.isArray() ? holder.at(index) : holder.get(key); }
  void put(Value v) const {
    if (holder.isArray()) {
      holder.asArray()[index] = std::move(v);
    } else {
      holder.set(key, std::move(v));
    }
  }
  void erase() const {
    if (holder.isArray()) {
      holder.asArray().erase(holder.asArray().begin() + static_cast<std::ptrdiff_t>(index));
    } else {
      holder.remove(key);
    }
  }
};

// The keys a record has, then the ones the game reads from such records
// that it lacks: an edit may add a key as well as change one.
std::string pickKey(const Value& map, std::initializer_list<const char*> read, Bytes& in) {
  std::vector<std::string> keys;
  if (map.isMap()) keys = map.asMap().keys();
  for (const char* key : read) {
    if (!map.has(key)) keys.emplace_back(key);
  }
  return keys[in.pick(keys.size())];
}

std::optional<Spot> field(const Value& map, const std::string& path, std::initializer_list<const char*> read, Bytes& in,
                          std::optional<RecordAt> record = std::nullopt) {
  if (!map.isMap()) return std::nullopt;
  const std::string key = pickKey(map, read, in);
  return Spot{map, key, 0, path + "/" + key, std::move(record)};
}

std::optional<Spot> element(const Value& list, const std::string& path, Bytes& in,
                            std::optional<RecordAt> record = std::nullopt) {
  if (!list.isArray() || list.size() == 0) return std::nullopt;
  const std::size_t i = in.pick(list.size());
  return Spot{list, "", i, path + "/" + std::to_string(i), std::move(record)};
}

const std::initializer_list<const char*> kStackKeys = {"type", "count", "data"};

// Every record of a kind in the region files, in file order.
std::vector<RecordAt> recordsOf(const Files& files, const char* kind) {
  std::vector<RecordAt> all;
  for (const auto& [rx, region] : files.regions) {
    const Value map = region.get(kind);
    if (!map.isMap()) continue;
    for (const auto& [id, record] : map.asMap()) all.push_back({rx, kind, id, record});
  }
  return all;
}

std::optional<RecordAt> pickRecord(const Files& files, const char* kind, Bytes& in) {
  std::vector<RecordAt> all = recordsOf(files, kind);
  if (all.empty()) return std::nullopt;
  return all[in.pick(all.size())];
}

std::string recordPath(const RecordAt& r) { return regionPath(r.region) + "/" + r.kind + "/" + r.id; }

// A record as a place: the whole record is the value edited.
std::optional<Spot> wholeRecord(const Files& files, const char* kind, Bytes& in) {
  auto r = pickRecord(files, kind, in);
  if (!r) return std::nullopt;
  return Spot{files.regions.at(r->region).get(kind), r->id, 0, recordPath(*r), r};
}

std::optional<Spot> recordField(const Files& files, const char* kind, std::initializer_list<const char*> read,
                                Bytes& in) {
  auto r = pickRecord(files, kind, in);
  if (!r) return std::nullopt;
  return field(r->record, recordPath(*r), read, in, r);
}

const std::initializer_list<const char*> kContainerLists = {"items",      "input",      "output",    "fuel",
                                                            "currentFuel", "fuelTimers", "itemTimers"};

// A list of a placed object that holds stacks or their timers.
std::optional<Spot> containerList(const Files& files, Bytes& in) {
  std::vector<Spot> lists;
  for (const RecordAt& r : recordsOf(files, "objects")) {
    for (const char* key : kContainerLists) {
      if (r.record.get(key).isArray()) lists.push_back({r.record, key, 0, recordPath(r) + "/" + key, r});
    }
  }
  if (lists.empty()) return std::nullopt;
  return lists[in.pick(lists.size())];
}

std::optional<Spot> containerSlot(const Files& files, Bytes& in) {
  auto list = containerList(files, in);
  if (!list) return std::nullopt;
  return element(list->get(), list->path, in, list->record);
}

std::optional<Spot> stackField(const std::optional<Spot>& slot, Bytes& in) {
  if (!slot) return std::nullopt;
  return field(slot->get(), slot->path, kStackKeys, in, slot->record);
}

std::optional<Spot> inventorySlot(const Files& files, Bytes& in) {
  return element(files.data.get("inventory"), "data/inventory", in);
}

// A field of the data map of a stack that has one, in the inventory or in a
// container (a tool's wear, a wool's colour).
std::optional<Spot> stackDataField(const Files& files, Bytes& in) {
  std::vector<std::pair<Value, std::string>> maps;
  auto collect = [&](const Value& list, const std::string& path) {
    if (!list.isArray()) return;
    for (std::size_t i = 0; i < list.size(); ++i) {
      if (list.at(i).get("data").isMap()) maps.emplace_back(list.at(i).get("data"), path + "/" + std::to_string(i) + "/data");
    }
  };
  collect(files.data.get("inventory"), "data/inventory");
  for (const RecordAt& r : recordsOf(files, "objects")) {
    for (const char* key : kContainerLists) collect(r.record.get(key), recordPath(r) + "/" + key);
  }
  if (maps.empty()) return std::nullopt;
  const auto& [map, path] = maps[in.pick(maps.size())];
  return field(map, path, {"damage", "type"}, in);
}

std::optional<Spot> regionKey(const Files& files, Bytes& in) {
  auto at = files.regions.begin();
  std::advance(at, static_cast<std::ptrdiff_t>(in.pick(files.regions.size())));
  return field(at->second, regionPath(at->first),
               {"version", "registry", "generated", "genStage", "biome", "startHeight", "biomeSpot", "objects",
                "timers", "mobs", "drops", "worldChunks"},
               in);
}

// The places an edit can land, by what a player would open in the files.
struct Target {
  const char* what;
  std::optional<Spot> (*find)(const Files& files, Bytes& in);
};

const Target kTargets[] = {
    {"a key of the data file",
     [](const Files& f, Bytes& in) {
       return field(f.data, "data",
                    {"gameMode", "seed", "dayNum", "timeOfDay", "moon2Spot", "moon3Spot", "cloudiness", "gameTime",
                     "editLayer", "selectedInventoryItem", "spawnSpot", "inventory", "char", "savedRegions"},
                    in);
     }},
    {"a field of the spawn spot",
     [](const Files& f, Bytes& in) { return field(f.data.get("spawnSpot"), "data/spawnSpot", {"x", "y"}, in); }},
    {"an inventory slot", inventorySlot},
    {"a field of an inventory stack", [](const Files& f, Bytes& in) { return stackField(inventorySlot(f, in), in); }},
    {"a field of a stack's data", stackDataField},
    {"a field of the player",
     [](const Files& f, Bytes& in) {
       return field(f.data.get("char"), "data/char",
                    {"id", "type", "x", "y", "state", "collisionMode", "xSpeed", "ySpeed", "health", "maxHealth", "air",
                     "graphicsType", "textureDirection", "textureSet", "textureFrame", "healTimeout", "damageTimeout",
                     "wasFalling", "spawnX", "spawnY"},
                    in);
     }},
    {"a key of a region file", regionKey},
    {"an object", [](const Files& f, Bytes& in) { return wholeRecord(f, "objects", in); }},
    {"a field of an object",
     [](const Files& f, Bytes& in) {
       return recordField(f, "objects",
                          {"id", "type", "x", "y", "health", "hitAnimation", "lastInChunk", "items", "chestType",
                           "input", "output", "fuel", "currentFuel", "fuelTimers", "itemTimers", "doorType",
                           "orientation", "isClosed", "direction"},
                          in);
     }},
    {"a container list", containerList},
    {"a slot of a container list", containerSlot},
    {"a field of a stack in a container",
     [](const Files& f, Bytes& in) { return stackField(containerSlot(f, in), in); }},
    {"a mob", [](const Files& f, Bytes& in) { return wholeRecord(f, "mobs", in); }},
    {"a field of a mob",
     [](const Files& f, Bytes& in) {
       return recordField(f, "mobs", {"id", "type", "x", "y", "state", "collisionMode", "health", "lastInChunk"}, in);
     }},
    {"a drop", [](const Files& f, Bytes& in) { return wholeRecord(f, "drops", in); }},
    {"a field of a drop",
     [](const Files& f, Bytes& in) {
       return recordField(f, "drops",
                          {"type", "count", "x", "y", "xSpeed", "ySpeed", "r1", "data", "lastInChunk", "burnTimer"},
                          in);
     }},
    {"a timer", [](const Files& f, Bytes& in) { return wholeRecord(f, "timers", in); }},
    {"a field of a timer",
     [](const Files& f, Bytes& in) {
       return recordField(f, "timers",
                          {"type", "region", "tickTime", "x", "y", "tick", "chance", "blockX", "blockY"}, in);
     }},
};

// ---------------------------------------------------------------------------
// The edits. Most put a value in the place; the rest change the place's
// shape or copy the record it lies in, and give the path of what they
// changed (none when there was nothing to change).

// A list where a map stood (its values), a map where a list stood (its
// elements under "0", "1"…), and an empty list where anything else stood.
std::optional<std::string> swapShape(const Spot& spot, Files&) {
  const Value old = spot.get();
  Value swapped = Value::array();
  if (old.isMap()) {
    for (const auto& [key, value] : old.asMap()) swapped.push(value);
  } else if (old.isArray()) {
    swapped = Value::map();
    for (std::size_t i = 0; i < old.size(); ++i) swapped.set(std::to_string(i), old.at(i));
  }
  spot.put(swapped);
  return spot.path;
}

// Far more elements than any list of the game holds, still well inside what
// the reader takes (it counts a run of nulls by its elements).
std::optional<std::string> veryLongList(const Spot& spot, Files&) {
  spot.put(Value::array(orvane::ValueArray(2'200'000)));
  return spot.path;
}

std::optional<std::string> takeOut(const Spot& spot, Files&) {
  if (spot.holder.isMap() && !spot.holder.has(spot.key)) return std::nullopt;
  spot.erase();
  return spot.path;
}

// The record the place lies in, also in the file of the region beside its
// own, under the same id, as copying a block of lines between two files
// would leave it.
std::optional<std::string> copyToRegion(const Spot& spot, Files& files, std::int32_t offset) {
  if (!spot.record) return std::nullopt;
  auto other = files.regions.find(spot.record->region + offset);
  if (other == files.regions.end()) return std::nullopt;
  Value map = other->second.get(spot.record->kind);
  if (!map.isMap()) {
    map = Value::map();
    other->second.set(spot.record->kind, map);
  }
  map.set(spot.record->id, spot.record->record.clone());
  return recordPath({other->first, spot.record->kind, spot.record->id, {}});
}

// The record the place lies in, also as a mob under the player's id in its
// region's file.
std::optional<std::string> asPlayer(const Spot& spot, Files& files) {
  if (!spot.record) return std::nullopt;
  Value region = files.regions.at(spot.record->region);
  Value mobs = region.get("mobs");
  if (!mobs.isMap()) {
    mobs = Value::map();
    region.set("mobs", mobs);
  }
  mobs.set("char", spot.record->record.clone());
  return recordPath({spot.record->region, "mobs", "char", {}});
}

struct Edit {
  const char* what;
  Value (*value)();
  std::optional<std::string> (*change)(const Spot& spot, Files& files);
};

const Edit kEdits[] = {
    {"a text", [] { return Value("edited"); }, nullptr},
    {"null", [] { return Value(); }, nullptr},
    {"a flag", [] { return Value(true); }, nullptr},
    {"missing", nullptr, takeOut},
    {"NaN", [] { return Value(std::numeric_limits<double>::quiet_NaN()); }, nullptr},
    {"+inf", [] { return Value(std::numeric_limits<double>::infinity()); }, nullptr},
    {"-inf", [] { return Value(-std::numeric_limits<double>::infinity()); }, nullptr},
    {"0", [] { return Value(0); }, nullptr},
    {"negative", [] { return Value(-5); }, nullptr},
    {"a fraction", [] { return Value(0.5); }, nullptr},
    {"huge", [] { return Value(1e300); }, nullptr},
    {"2^31-1", [] { return Value(2147483647); }, nullptr},
    {"a list for a map, a map for a list", nullptr, swapShape},
    {"a very long list", nullptr, veryLongList},
    {"its record also in the region on the left", nullptr,
     [](const Spot& s, Files& f) { return copyToRegion(s, f, -1); }},
    {"its record also in the region on the right", nullptr,
     [](const Spot& s, Files& f) { return copyToRegion(s, f, 1); }},
    {"its record also under the player's id in its region's mobs", nullptr, asPlayer},
};

// ---------------------------------------------------------------------------
// The edits made, by path, for the oracles.

class EditLog {
 public:
  void add(std::string path) { paths_.push_back(std::move(path)); }

  // An edit at the path or at a place holding it.
  bool touched(const std::string& path) const {
    for (const std::string& edited : paths_) {
      if (path == edited || path.rfind(edited + "/", 0) == 0) return true;
    }
    return false;
  }
  // An edit at any of the fields of a record.
  bool touchedAny(const std::string& record, std::initializer_list<const char*> fields) const {
    for (const char* f : fields) {
      if (touched(record + "/" + f)) return true;
    }
    return false;
  }
  // An edit of the key in any region file.
  bool touchedInAnyRegion(const Files& files, const char* key) const {
    for (const auto& [rx, region] : files.regions) {
      if (touched(regionPath(rx) + "/" + key)) return true;
    }
    return false;
  }

 private:
  std::vector<std::string> paths_;
};

// An input reads as: one byte for the number of edits (1 to kMaxEdits),
// then for each edit a byte for the row of kTargets, the bytes its finder
// picks with (a record, a key, a slot: one to three), and a byte for the row
// of kEdits. The seeds in corpus/WorldEditFuzz are written that way.
EditLog applyEdits(Files& files, Bytes& in) {
  EditLog log;
  const int count = 1 + static_cast<int>(in.pick(kMaxEdits));
  for (int i = 0; i < count; ++i) {
    const Target& target = kTargets[in.pick(std::size(kTargets))];
    std::optional<Spot> spot = target.find(files, in);
    const Edit& edit = kEdits[in.pick(std::size(kEdits))];
    if (!spot) continue;
    std::optional<std::string> path = spot->path;
    if (edit.value) {
      spot->put(edit.value());
    } else {
      path = edit.change(*spot, files);
    }
    if (!path) continue;
    editsText() += std::string("  ") + target.what + ", " + *path + ": " + edit.what + "\n";
    log.add(*path);
  }
  return log;
}

// ---------------------------------------------------------------------------
// The player's life: a death shows as the respawn, the player at the spot
// its next life starts from, where a moment before it was elsewhere (a
// creative death leaves no drops to count), or as health at or below 0
// between steps.

class LifeWatch {
 public:
  void look(World& world) {
    const Value p = world.mobs.get("char");
    if (!p.isMap()) return;
    orvane::Point spot = world.spawnSpot;
    if (p.has("spawnX") && p.has("spawnY")) spot = orvane::Point(p.get("spawnX").toNumber(), p.get("spawnY").toNumber());
    const orvane::Point respawn(spot.x + 1, spot.y + 0.5);
    const orvane::Point at(p.get("x").toNumber(), p.get("y").toNumber());
    const bool there = at.x == respawn.x && at.y == respawn.y;
    if (p.get("health").toNumber(1) <= 0 || (there && wasElsewhere_)) died = true;
    wasElsewhere_ = !there;
  }
  bool died = false;

 private:
  bool wasElsewhere_ = false;
};

// ---------------------------------------------------------------------------
// What survives. In a creative world where the player stands still nothing
// is used up, mined, hurt or picked up, so every object, inventory stack and
// chest stack must come back from the saved files, except:
//   - a record or list that was itself edited (its content may read as
//     nothing), or whose kind was edited (a stack's type, an object's type);
//   - an object whose place (x, y) was edited, or whose support could be:
//     the cells under it read from an edited registry or chunk list; such an
//     object breaks by the rules;
//   - an object whose health was edited to a number at or below 0: its break
//     is due, as a player's death at such health is;
//   - a stack whose count was edited to a number below 1: an empty slot;
//   - a campfire's lists: the fire burns its fuel and cooks its inputs;
//   - a drop whose place, speed or burn timer was edited, or when the
//     player's place or speed was: it may fall, burn or reach the player;
//   - a growing plant's timer (it ends when the plant has grown; timers are
//     not compared at all);
//   - the inventory of a player read dead (health at or below 0): the death
//     is due at the first step and leaves the stacks where the player fell,
//     which in creative is nowhere;
//   - a mob or a drop whose place or kind was edited: one that is no place
//     or no item is left out (the file as it stood is kept beside it);
//   - the records of a region whose "generated" flag was taken out: that
//     file is no region file the game wrote, and it is set aside, never
//     written over, while the region is made anew.
// Any other edited field (a count that does not read as a number, a stack's
// data, an object's health as text, a lastInChunk) may read as a default,
// but must not take its object or stack with it.

struct Survival {
  const Files& before;
  const EditLog& edits;
  Value afterData;
  std::map<std::int32_t, Value> afterRegions;

  // The records of a kind in all saved regions, by id.
  Value afterRecords(const char* kind) const {
    Value all = Value::map();
    for (const auto& [rx, region] : afterRegions) {
      const Value map = region.get(kind);
      if (!map.isMap()) continue;
      for (const auto& [id, record] : map.asMap()) {
        if (!all.has(id)) all.set(id, record);
      }
    }
    return all;
  }

  void stack(const std::string& path, const Value& was, const Value& now) const {
    if (edits.touched(path) || edits.touched(path + "/type") || !was.isMap()) return;
    const Value type = was.get("type");
    if (!type.isString() || type.asString() == "air") return;
    const Value count = was.get("count");
    const bool countEdited = edits.touched(path + "/count");
    if (countEdited ? count.isNumber() && count.toNumber() < 1 : !(count.toNumber(0) >= 1)) return;
    const std::string what = path + " (" + type.asString() + ", count " + (countEdited ? "edited to " : "") +
                             (was.has("count") ? SaveReader::shown(count) : "taken out") + ")";
    if (!now.isMap() || now.get("type") != type || now.get("count").toInt(0) < 1) {
      fail("the stack " + what + " is gone; saved as " + (now.isNull() ? "nothing" : SaveReader::shown(now)));
    }
    if (!countEdited && now.get("count").toNumber(0) < count.toNumber(0)) {
      fail("the stack " + what + " shrank to " + now.get("count").toString());
    }
  }

  void stacks(const std::string& path, const Value& was, const Value& now) const {
    if (edits.touched(path) || !was.isArray()) return;
    for (std::size_t i = 0; i < was.size(); ++i) {
      stack(path + "/" + std::to_string(i), was.at(i), now.isArray() && i < now.size() ? now.at(i) : Value());
    }
  }

  // A region whose edited file had no generation flag left: set aside.
  bool setAside(std::int32_t rx) const {
    const auto region = before.regions.find(rx);
    return edits.touched(regionPath(rx) + "/generated") && region != before.regions.end() &&
           region->second.get("generated").isNull();
  }

  bool objectExcused(const RecordAt& r, bool supportEdited) const {
    const std::string path = recordPath(r);
    if (setAside(r.region)) return true;
    if (edits.touched(path) || !r.record.isMap() || edits.touchedAny(path, {"x", "y", "type"})) return true;
    const Value health = r.record.get("health");
    if (edits.touched(path + "/health") && health.isNumber() && health.toNumber() <= 0) return true;
    // A chest needs nothing under it; every other kind stands or hangs on
    // cells.
    return supportEdited && r.record.get("type") != Value("chest");
  }

  void check(bool playerReadAlive) const {
    if (playerReadAlive) stacks("data/inventory", before.data.get("inventory"), afterData.get("inventory"));

    const bool supportEdited =
        edits.touchedInAnyRegion(before, "registry") || edits.touchedInAnyRegion(before, "worldChunks");
    const Value objects = afterRecords("objects");
    std::map<std::string, std::vector<RecordAt>> byId;
    for (const RecordAt& r : recordsOf(before, "objects")) byId[r.id].push_back(r);
    for (const auto& [id, records] : byId) {
      bool excused = false;
      for (const RecordAt& r : records) excused = excused || objectExcused(r, supportEdited);
      if (excused) continue;
      const Value type = records.front().record.get("type");
      const Value now = objects.get(id);
      if (!now.isMap()) fail("the object " + recordPath(records.front()) + " (" + SaveReader::shown(type) + ") is gone");
      // Stacks are compared where one record holds them: which of two
      // copies the game keeps is its own choice.
      if (records.size() == 1 && type == Value("chest")) {
        stacks(recordPath(records.front()) + "/items", records.front().record.get("items"), now.get("items"));
      }
    }

    const Value mobs = afterRecords("mobs");
    for (const RecordAt& r : recordsOf(before, "mobs")) {
      if (r.id == "char" || edits.touched(recordPath(r)) || !r.record.isMap() || setAside(r.region) ||
          edits.touchedAny(recordPath(r), {"x", "y"})) {
        continue;
      }
      if (!mobs.get(r.id).isMap()) fail("the mob " + recordPath(r) + " is gone");
    }

    const bool playerMoved = edits.touchedAny("data/char", {"x", "y", "xSpeed", "ySpeed"});
    const Value drops = afterRecords("drops");
    for (const RecordAt& r : recordsOf(before, "drops")) {
      const std::string path = recordPath(r);
      if (playerMoved || supportEdited || edits.touched(path) || !r.record.isMap() || setAside(r.region) ||
          edits.touchedAny(path, {"x", "y", "xSpeed", "ySpeed", "burnTimer", "type"})) {
        continue;
      }
      if (!drops.get(r.id).isMap()) fail("the drop " + path + " is gone");
    }
  }
};

// ---------------------------------------------------------------------------
// Reading the saved files back: every file must read, and the world open.

std::optional<Value> peekStore(const std::string& name) {
  try {
    return orvane::LocalStorage::peek(name, "/");
  } catch (const std::exception& error) {
    fail(std::string("a saved file does not read back: ") + name + ": " + error.what());
  }
}

Survival readBack(Game& game, const Files& before, const EditLog& edits) {
  Survival survival{before, edits, Value(), {}};
  for (const auto& entry : std::filesystem::directory_iterator(game.folder())) {
    const std::string name = entry.path().filename().string();
    // A region file without its generation flag is no file the game wrote:
    // it is set aside, never written over, and the region made anew.
    if (name.find(".corrupt") != std::string::npos && !edits.touchedInAnyRegion(before, "generated")) {
      fail("the game moved a file aside: " + name);
    }
    if (name == "data") {
      survival.afterData = peekStore(SavePaths::dataFile(kWorld)).value_or(Value());
    } else if (auto rx = SavePaths::regionX(name)) {
      survival.afterRegions[*rx] = peekStore(SavePaths::regionFile(kWorld, *rx)).value_or(Value());
    }
  }
  std::shared_ptr<World> again = game.open();
  if (!again) fail("the saved world does not open again");
  again->close();
  return survival;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // Saves sync every file they write: in memory that costs nothing.
  if (std::filesystem::is_directory("/dev/shm")) setenv("TMPDIR", "/dev/shm", 1);
  watchLog();
  __sanitizer_set_death_callback(printEdits);
  std::set_terminate([] {
    printEdits();
    std::abort();
  });
  makeBaseWorld();
  return 0;
}

namespace {

void playEditedWorld(const std::uint8_t* data, std::size_t size) {
  saveFaults().clear();
  Bytes in(data, size);
  Files files = Files::fromBase();
  const EditLog edits = applyEdits(files, in);

  Game game;
  files.write(game.folder());
  std::shared_ptr<World> world = game.open();
  if (!world) fail("the edited world does not open");
  const Value player = world->mobs.get("char");
  const bool bornAlive = player.get("health").toNumber(0) > 0;
  const bool placeEdited = edits.touchedAny("data/char", {"x", "y", "xSpeed", "ySpeed"});
  const bool creative = world->gameMode == "creative";

  auto scene = game.main.playWorld(game.main.scene, world);
  LifeWatch life;
  scene->stepWatcher = [&](const std::string& kind, const std::string& id) {
    if (kind == "mob" && id == "char") life.look(*world);
  };
  game.afterFrame = [&] { life.look(*world); };
  game.play(kFrames);
  if (life.died && bornAlive && !placeEdited) fail("the player died, read alive and standing still");
  scene->leaveWorld();
  if (!saveFaults().empty()) fail("a save failed: " + saveFaults().front());

  Survival survival = readBack(game, files, edits);
  if (creative) survival.check(bornAlive);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  editsText().clear();
  try {
    playEditedWorld(data, size);
  } catch (const std::exception& error) {
    fail(std::string("an exception left the game: ") + error.what());
  }
  return 0;
}
