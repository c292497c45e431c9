#pragma once

// What the world edit target (WorldEditFuzz.cpp) holds the game to after an
// edited world was played and saved. Each check knows what an edit may take
// with it by design, and no more:
//   - a record or a list whose value an edit replaced or took out, or moved
//     away (renamed, moved onto another key);
//   - a record the edit left with no kind (its type not a text, or no kind
//     the game knows) or no place (SavedRecords::unsoundPlace): it is left
//     out, and the file as it stood is kept;
//   - a region whose file was replaced, taken out, or left without its
//     generation flag: it is no file the game wrote, and the region is made
//     anew (its file kept aside);
//   - the cells of a chunk whose record, palette or cells an edit reached,
//     or of a region whose block registry it did, what stands on them, and
//     what flows or falls out of them (water, sand) where it comes to;
//   - an object whose health an edit set to what a blow can leave (0 down
//     to -5): its break is due as it is read, as in play;
//   - what play itself changes: the fire burns a campfire's fuel and cooks
//     its inputs, a plant whose timer was edited may grow.
// An edit that keeps what stood in another shape (a list of stacks as a
// map) excuses nothing.

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "WorldEdits.h"
#include "content/BlockData.h"
#include "orvane/platform/FileSystem.h"
#include "world/SaveReader.h"
#include "world/SavedRecords.h"
#include "world/World.h"
#include "world/WorldChunk.h"

namespace world_edit {

// A broken promise: the target reports it with the edits and stops.
using Fail = std::function<void(const std::string&)>;

// The built room of the base world: air above a stone floor, carved into the
// fixture's rock, with its walls and floor.
constexpr std::int32_t kFloor = 191, kRoomLeft = 23, kRoomRight = 58, kRoomTop = 197;
constexpr std::int32_t kBoxLeft = kRoomLeft - 1, kBoxRight = kRoomRight + 1, kBoxBottom = kFloor - 1,
                       kBoxTop = kRoomTop + 1;

inline std::int32_t regionOfColumn(std::int32_t x) {
  const std::int32_t cx = World::floorToInt(x * 0.125);
  return World::floorToInt(cx * 8.0 / 150);
}

// ---------------------------------------------------------------------------
// What the edits reach.

class Reach {
 public:
  Reach(const Files& edited, const EditLog& edits) : edited_(edited), edits_(edits) {}

  // The region's file is none the game wrote: replaced, taken out, moved
  // away, not a map, or without its generation flag. The region is made
  // anew, and nothing of its file is held to.
  bool regionRemade(std::int32_t rx) const {
    const std::string path = regionPath(rx);
    if (edits_.replaced(path)) return true;
    const auto region = edited_.regions.find(rx);
    if (region == edited_.regions.end() || !region->second.isMap()) return true;
    return edits_.touched(path + "/generated") && region->second.get("generated").isNull();
  }

  // The cell may read otherwise than the base world has it.
  bool cellEdited(std::int32_t x, std::int32_t y) const {
    const std::int32_t rx = regionOfColumn(x);
    if (regionRemade(rx) || edits_.touched(regionPath(rx) + "/registry")) return true;
    const std::string chunk = regionPath(rx) + "/worldChunks/" + std::to_string(World::floorToInt(x * 0.125)) + "/" +
                              std::to_string(World::floorToInt(y * 0.125));
    return edits_.touched(chunk + "/r") || edits_.touched(chunk + "/b");
  }

  // Some cell around a place (a block on either side, one below, two above)
  // may read otherwise: what stands there may fall or break by the rules.
  bool groundEdited(double x, double y) const {
    const std::int32_t cx = World::floorToInt(x), cy = World::floorToInt(y);
    for (std::int32_t i = cx - 1; i <= cx + 2; ++i) {
      for (std::int32_t j = cy - 1; j <= cy + 2; ++j) {
        if (cellEdited(i, j)) return true;
      }
    }
    return false;
  }

  // A region record that the edits left out by design: its value replaced
  // or moved away, its kind edited, its place made no place, or its region
  // made anew.
  bool recordLeftOut(const RecordAt& r, const Value& record) const {
    const std::string path = r.path();
    if (regionRemade(r.region) || edits_.replaced(path) || !record.isMap()) return true;
    if (edits_.touched(path + "/type")) return true;
    return edits_.touchedAny(path, {"x", "y"}) && !SavedRecords::unsoundPlace(record, "x", "y").empty();
  }

  // An edited cell lies within reach of a place: what flows or falls out of
  // an edited chunk (the water or the sand of a chunk made from the seed)
  // may come there.
  bool editedNear(std::int32_t x, std::int32_t y) const {
    constexpr std::int32_t kReach = 8;
    for (std::int32_t i = x - kReach; i <= x + kReach; ++i) {
      for (std::int32_t j = y - kReach; j <= y + kReach; ++j) {
        if (cellEdited(i, j)) return true;
      }
    }
    return false;
  }

  // A placed object the edits may take by design: left out, moved (it may
  // stand nowhere now), broken (its health edited to what a blow leaves, 5
  // below the last fraction of a point at the least: the break is due as it
  // is read, as in play), or with the ground under it edited. A chest needs
  // nothing under it; every other kind stands or hangs on cells.
  bool objectMayGo(const RecordAt& r, const Value& record) const {
    const Value health = record.get("health");
    const bool broken = edits_.touched(r.path() + "/health") && SaveReader::numberWithin(health, -5, 0);
    return recordLeftOut(r, record) || edits_.touchedAny(r.path(), {"x", "y"}) || broken ||
           (record.get("type") != Value("chest") &&
            groundEdited(record.get("x").toNumber(), record.get("y").toNumber()));
  }

  const Files& edited() const { return edited_; }
  const EditLog& edits() const { return edits_; }

 private:
  const Files& edited_;
  const EditLog& edits_;
};

// ---------------------------------------------------------------------------
// The saved files, read back by the game's own reader.

struct Saved {
  Value data;
  std::map<std::int32_t, Value> regions;

  // The records of a kind in all saved regions.
  std::vector<Value> records(const char* kind) const {
    std::vector<Value> all;
    for (const auto& [rx, region] : regions) {
      const Value map = region.get(kind);
      if (!map.isMap()) continue;
      for (const auto& [id, record] : map.asMap()) all.push_back(record);
    }
    return all;
  }
  Value record(const char* kind, const std::string& id) const {
    for (const auto& [rx, region] : regions) {
      const Value found = region.get(kind).get(id);
      if (found.isMap()) return found;
    }
    return Value();
  }
};

// ---------------------------------------------------------------------------
// Kept copies: each is byte for byte the file as the input wrote it.

inline void checkKeptCopies(const std::string& folder, const std::map<std::string, std::string>& written,
                            const Fail& fail) {
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    std::size_t mark = name.find(".edited-");
    if (mark == std::string::npos) mark = name.find(".corrupt-");
    if (mark == std::string::npos) continue;
    const auto file = written.find(name.substr(0, mark));
    if (file == written.end()) fail("the game kept a copy of a file the world did not have: " + name);
    if (orvane::platform::FileSystem::readText(entry.path().string()) != file->second) {
      fail("the kept copy " + name + " is not the file " + file->first + " as it stood");
    }
  }
}

inline std::vector<std::string> keptCopies(const std::string& folder) {
  std::vector<std::string> copies;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (name.find(".edited-") != std::string::npos || name.find(".corrupt-") != std::string::npos) {
      copies.push_back(name);
    }
  }
  return copies;
}

// ---------------------------------------------------------------------------
// What is held: the inventory, the containers' stacks, the placed objects,
// and in creative, where nothing is used up, mined, hurt or picked up, the
// mobs and drops as well.

class Holdings {
 public:
  Holdings(const Reach& reach, const Saved& saved, const Fail& fail) : reach_(reach), saved_(saved), fail_(fail) {}

  void check(bool creative, bool playerReadAlive) const {
    if (playerReadAlive) inventory();
    objects();
    if (creative) {
      mobs();
      drops();
    }
  }

 private:
  // The fewest of each kind a list of stacks at path must still hold: the
  // stacks no edit took, their counts as stored (one, where the count was
  // edited to a number of one or more, or to no number). A list in another
  // shape holds the same stacks.
  std::map<std::string, double> expected(const std::string& path, const Value& list) const {
    std::map<std::string, double> fewest;
    if (edits().replaced(path, path)) return fewest;
    auto each = [&](const std::string& at, const Value& stack) {
      if (edits().replaced(at, path) || edits().touched(at + "/type", path) || !stack.isMap()) return;
      const Value type = stack.get("type");
      if (!type.isString() || type.asString() == "air") return;
      const Value count = stack.get("count");
      double n = count.toNumber(0);
      if (edits().touched(at + "/count", path)) {
        if (count.isNumber() && count.toNumber() < 1) return;
        n = 1;
      }
      if (n >= 1) fewest[type.asString()] += n;
    };
    if (list.isArray()) {
      for (std::size_t i = 0; i < list.size(); ++i) each(path + "/" + std::to_string(i), list.at(i));
    } else if (list.isMap()) {
      for (const auto& [key, stack] : list.asMap()) each(path + "/" + key, stack);
    }
    return fewest;
  }

  static std::map<std::string, double> held(const Value& list) {
    std::map<std::string, double> counts;
    if (!list.isArray()) return counts;
    for (const Value& stack : list.asArray()) {
      const Value type = stack.get("type");
      if (type.isString() && stack.get("count").toNumber(0) >= 1) counts[type.asString()] += stack.get("count").toNumber();
    }
    return counts;
  }

  // Each kind at least as many as expected, but for `allowance` fewer of
  // each stack of it.
  void compare(const std::string& what, const std::map<std::string, double>& was, const Value& now,
               double allowance = 0, const std::map<std::string, double>& stacks = {}) const {
    const std::map<std::string, double> counts = held(now);
    for (const auto& [type, n] : was) {
      const auto found = counts.find(type);
      const double has = found == counts.end() ? 0 : found->second;
      const auto slots = stacks.find(type);
      if (has + allowance * (slots == stacks.end() ? 0 : slots->second) < n) {
        fail_(what + " held " + SaveReader::shown(Value(n)) + " " + type + " and holds " + SaveReader::shown(Value(has)) +
              "; saved as " + SaveReader::shown(now));
      }
    }
  }

  void inventory() const {
    const Value was = reach_.edited().data.get("inventory");
    compare("the inventory", expected("data/inventory", was), saved_.data.get("inventory"));
  }

  // A campfire's fire burns up to one item of a fuel stack at its first tick
  // and, as the stack's timer may have been edited, one more; it cooks its
  // inputs into its outputs, and what it burns is the fire's.
  void campfire(const std::string& path, const Value& was, const Value& now) const {
    std::map<std::string, double> fuelStacks;
    const Value fuel = was.get("fuel");
    for (const auto& [type, n] : expected(path + "/fuel", fuel)) fuelStacks[type] = 0;
    if (fuel.isArray()) {
      for (const Value& stack : fuel.asArray()) {
        const Value type = stack.get("type");
        if (type.isString() && fuelStacks.count(type.asString())) fuelStacks[type.asString()] += 1;
      }
    }
    compare(path + "/fuel", expected(path + "/fuel", fuel), now.get("fuel"), 2, fuelStacks);
    double cooking = 0;
    for (const char* list : {"input", "output"}) {
      for (const auto& [type, n] : expected(path + "/" + list, was.get(list))) cooking += n;
    }
    double cooked = 0;
    for (const char* list : {"input", "output"}) {
      for (const auto& [type, n] : held(now.get(list))) cooked += n;
    }
    if (cooked < cooking) {
      fail_(path + " cooked " + SaveReader::shown(Value(cooking)) + " items in and out, and holds " +
            SaveReader::shown(Value(cooked)) + "; saved as " + SaveReader::shown(now.get("input")) + " and " +
            SaveReader::shown(now.get("output")));
    }
  }

  // Objects are found by kind and place: a copy or a renaming may give one
  // another id.
  void objects() const {
    struct Seen {
      RecordAt at;
      Value record;
    };
    std::map<std::string, std::vector<Seen>> byPlace;
    for (const RecordAt& r : recordsOf(reach_.edited(), "objects")) {
      const Value record = valueAt(reach_.edited(), segments(r));
      byPlace[place(record)].push_back({r, record});
    }
    std::map<std::string, std::vector<Value>> after;
    for (const Value& record : saved_.records("objects")) after[place(record)].push_back(record);

    for (const auto& [where, records] : byPlace) {
      bool excused = false;
      for (const Seen& s : records) excused = excused || reach_.objectMayGo(s.at, s.record);
      if (excused) continue;
      const auto found = after.find(where);
      if (found == after.end()) fail_("the object " + records.front().at.path() + " (" + where + ") is gone");
      // Stacks are compared where one record holds them: which of two
      // copies the game keeps is its own choice.
      if (records.size() != 1 || found->second.size() != 1) continue;
      const std::string path = records.front().at.path();
      const Value& was = records.front().record;
      const Value& now = found->second.front();
      if (was.get("type") == Value("chest")) compare(path + "/items", expected(path + "/items", was.get("items")), now.get("items"));
      if (was.get("type") == Value("campfire")) campfire(path, was, now);
    }
  }

  static std::string place(const Value& record) {
    return SaveReader::shown(record.get("type")) + " at " + SaveReader::shown(record.get("x")) + ", " +
           SaveReader::shown(record.get("y"));
  }

  // A mob may walk, and may fall where its place or the ground under it was
  // edited.
  void mobs() const {
    for (const RecordAt& r : recordsOf(reach_.edited(), "mobs")) {
      const Value record = valueAt(reach_.edited(), segments(r));
      if (r.id == "char" || reach_.recordLeftOut(r, record) || edits().touchedAny(r.path(), {"x", "y"}) ||
          reach_.groundEdited(record.get("x").toNumber(), record.get("y").toNumber())) {
        continue;
      }
      if (!saved_.record("mobs", r.id).isMap()) fail_("the mob " + r.path() + " is gone");
    }
  }

  // A drop may fall, burn or reach the player where its place, speed or
  // burn timer, the player's place or speed, or the ground under it was
  // edited.
  void drops() const {
    const bool playerMoved = edits().touchedAny("data/char", {"x", "y", "xSpeed", "ySpeed"}) || edits().replaced("data/char");
    for (const RecordAt& r : recordsOf(reach_.edited(), "drops")) {
      const Value record = valueAt(reach_.edited(), segments(r));
      if (playerMoved || reach_.recordLeftOut(r, record) ||
          edits().touchedAny(r.path(), {"x", "y", "xSpeed", "ySpeed", "burnTimer"}) ||
          reach_.groundEdited(record.get("x").toNumber(), record.get("y").toNumber())) {
        continue;
      }
      if (!saved_.record("drops", r.id).isMap()) fail_("the drop " + r.path() + " is gone");
    }
  }

  const EditLog& edits() const { return reach_.edits(); }

  const Reach& reach_;
  const Saved& saved_;
  const Fail& fail_;
};

// ---------------------------------------------------------------------------
// Timers: each one of the base world stays, its own fields as they were, but
// the tick and a plant's chance, which play counts. A campfire's timer ends
// with its object, a plant's when the plant has grown, which in a few
// seconds of play only an edit of its timer's counting brings about, or
// when its cell no longer holds the plant.

inline void checkTimers(const Reach& reach, const Saved& saved, const Fail& fail) {
  const EditLog& edits = reach.edits();
  const std::vector<Value> after = saved.records("timers");
  for (const RecordAt& r : recordsOf(reach.edited(), "timers")) {
    const Value record = valueAt(reach.edited(), segments(r));
    const std::string path = r.path();
    if (reach.recordLeftOut(r, record)) continue;
    const std::string type = record.get("type").toString();
    if (type == "campfire") {
      const Value object = valueAt(reach.edited(), {regionPath(r.region), "objects", r.id});
      if (!object.isMap() || reach.objectMayGo({r.region, "objects", r.id}, object)) continue;
    } else {
      if (edits.touchedAny(path, {"tick", "tickTime", "chance"})) continue;
      const Value x = record.get("blockX"), y = record.get("blockY");
      if (reach.cellEdited(World::floorToInt(x.toNumber()), World::floorToInt(y.toNumber()))) continue;
    }
    // Its own fields, unless edited: a mended value reads otherwise. Its
    // region is not among them: a copy in another region reads with that
    // region's x, and either may keep the id.
    std::vector<const char*> fields;
    for (const char* key : {"type", "x", "y", "tickTime", "blockX", "blockY"}) {
      if (!edits.touched(path + "/" + key) && record.has(key)) fields.push_back(key);
    }
    bool found = false;
    for (const Value& now : after) {
      bool same = true;
      for (const char* key : fields) same = same && fuzz::sameData(now.get(key), record.get(key));
      found = found || same;
    }
    if (!found) fail("the timer " + path + " (" + type + ") is gone or changed");
  }
}

// ---------------------------------------------------------------------------
// The built room: every cell of it, on both layers, as the base world has
// it, unless an edit reached it or the cell under it, water or sand from
// edited cells nearby came there, or a plant whose timer was edited may have
// grown there.

struct Cells {
  std::vector<BlockData> cells;

  static Cells of(World& world) {
    Cells c;
    for (std::int32_t x = kBoxLeft; x <= kBoxRight; ++x) {
      for (std::int32_t y = kBoxBottom; y <= kBoxTop; ++y) {
        const WorldChunk* chunk = world.createChunk(World::floorToInt(x * 0.125), World::floorToInt(y * 0.125));
        const BlockData* cell = chunk ? chunk->getBlock(x & 7, y & 7) : nullptr;
        c.cells.push_back(cell ? *cell : BlockData());
      }
    }
    return c;
  }
  const BlockData& at(std::int32_t x, std::int32_t y) const {
    return cells[static_cast<std::size_t>((x - kBoxLeft) * (kBoxTop - kBoxBottom + 1) + (y - kBoxBottom))];
  }
};

// Water and lava flow, sand and gravel fall.
inline bool flowsOrFalls(BlockId id) {
  for (const char* kind : {"water", "lava", "sand", "gravel", "sand_gravel"}) {
    if (id.name() == kind) return true;
  }
  return false;
}

inline void checkBuiltCells(const Reach& reach, const Cells& base, const Cells& now, const Fail& fail) {
  // The cells a plant may fill as it grows: its own, and a tree's above it.
  std::vector<std::pair<std::int32_t, std::int32_t>> growing;
  for (const RecordAt& r : recordsOf(reach.edited(), "timers")) {
    const Value record = valueAt(reach.edited(), segments(r));
    if (reach.edits().touched(r.path()) && record.isMap() && record.get("type") != Value("campfire")) {
      growing.emplace_back(World::floorToInt(record.get("blockX").toNumber()),
                           World::floorToInt(record.get("blockY").toNumber()));
    }
  }
  for (std::int32_t x = kBoxLeft; x <= kBoxRight; ++x) {
    for (std::int32_t y = kBoxBottom; y <= kBoxTop; ++y) {
      // A plant or a torch on an edited cell breaks by the rules, and what
      // flows or falls out of edited cells takes the place of what it
      // reaches.
      if (reach.cellEdited(x, y) || reach.cellEdited(x, y - 1)) continue;
      if (flowsOrFalls(now.at(x, y).fg) && reach.editedNear(x, y)) continue;
      bool grown = false;
      for (const auto& [px, py] : growing) grown = grown || (std::abs(x - px) <= 3 && y >= py);
      if (grown || fuzz::sameCell(base.at(x, y), now.at(x, y))) continue;
      fail("the built cell " + std::to_string(x) + ", " + std::to_string(y) + " (" + base.at(x, y).fg.name() + " on " +
           base.at(x, y).bg.name() + ") reads as " + now.at(x, y).fg.name() + " on " + now.at(x, y).bg.name());
    }
  }
}

// ---------------------------------------------------------------------------
// The player's life: a death shows as health at or below 0 between steps, or
// as the respawn (the player at the spot its next life starts from, where a
// moment before it was elsewhere: a creative death leaves no drops to
// count). A fall shows as the player below where it was read standing.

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
    if (!readAt_) readAt_ = at.y;
    if (at.y < *readAt_ - 1.5) fell = true;
  }
  bool died = false;
  bool fell = false;

 private:
  bool wasElsewhere_ = false;
  std::optional<double> readAt_;
};

}  // namespace world_edit
