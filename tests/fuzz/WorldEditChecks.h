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

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "WorldEdits.h"
#include "content/BlockData.h"
#include "content/BlockInfo.h"
#include "content/Item.h"
#include "content/Inventory.h"
#include "orvane/platform/FileSystem.h"
#include "world/Region.h"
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
    // Asked for every record and chunk of lists tens of thousands long.
    if (const auto known = remade_.find(rx); known != remade_.end()) return known->second;
    return remade_[rx] = judgeRegion(rx);
  }

  // What the cells of a chunk of a region read as when the region is read.
  enum class Expect {
    AsBase,    // as the base world holds them: no edit reached them
    FromSeed,  // as a new world of the seed holds them: made from the seed
    Unknown,   // as the edits made them, which they do not tell
  };

  // The chunk's cells: made from the seed with its region (the region's
  // file none the game wrote), where an edit left its record or its column
  // no map (out of the chunk list, or another kind of value), its cells or
  // its palette no list, a cell of another kind, or its palette naming a
  // registry entry no kind has; as in the base where no edit reached them,
  // or the text gave the chunk twice with its first readable record as it
  // stood. A region without a file is generated in play, as is one edited
  // otherwise in its generation flag.
  Expect chunkExpect(std::int32_t rx, std::int32_t cx, std::int32_t cy) const {
    const auto chunk = std::tuple(rx, cx, cy);
    if (const auto known = chunks_.find(chunk); known != chunks_.end()) return known->second;
    return chunks_[chunk] = judgeChunk(rx, cx, cy);
  }

  // The cell may read otherwise than the base world has it.
  bool cellEdited(std::int32_t x, std::int32_t y) const {
    const std::int32_t cx = World::floorToInt(x * 0.125);
    return chunkExpect(regionOfColumn(x), cx, World::floorToInt(y * 0.125)) != Expect::AsBase;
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
  bool judgeRegion(std::int32_t rx) const {
    const std::string path = regionPath(rx);
    if (edits_.replaced(path)) return true;
    const auto region = edited_.regions.find(rx);
    if (region == edited_.regions.end() || !region->second.isMap()) return true;
    return edits_.touched(path + "/generated") && region->second.get("generated").isNull();
  }

  Expect judgeChunk(std::int32_t rx, std::int32_t cx, std::int32_t cy) const {
    if (!edited_.regions.count(rx)) return Expect::Unknown;
    if (regionRemade(rx)) return Expect::FromSeed;
    const std::string region = regionPath(rx);
    const std::string chunk = region + "/worldChunks/" + std::to_string(cx) + "/" + std::to_string(cy);
    Expect expect = Expect::AsBase;
    const auto worse = [&expect](Expect e) {
      if (e == Expect::Unknown || expect == Expect::Unknown) {
        expect = Expect::Unknown;
      } else if (e == Expect::FromSeed) {
        expect = Expect::FromSeed;
      }
    };
    std::size_t reaching = 0;
    bool givenTwice = false;
    for (const EditLog::Entry& e : edits_.entries()) {
      if (!EditLog::holds(region, e.path) || e.path == region) continue;
      const std::vector<std::string> at = segmentsOf(e.path);
      const std::string& key = at[1];
      if (key == "generated") {
        worse(Expect::Unknown);
        continue;
      }
      if (key == "registry") {
        worse(registryExpect(e, at, chunk));
        continue;
      }
      // The entity lists, the generator's stage and cached values, and keys
      // the game does not read: a region read as made keeps its cells.
      if (key != "worldChunks") continue;
      if (!EditLog::holds(e.path, chunk) && !EditLog::holds(chunk, e.path)) continue;
      ++reaching;
      if (e.left) {
        worse(Expect::FromSeed);
      } else if (e.edit->cells == ChunkCells::AsTheyStood) {
        givenTwice = true;
      } else if (e.edit->cells == ChunkCells::FromTheSeed) {
        worse(Expect::FromSeed);
      } else {
        worse(byWhatStands(at, valueAt(edited_, at)));
      }
    }
    return givenTwice && reaching > 1 ? Expect::Unknown : expect;
  }

  static std::vector<std::string> segmentsOf(const std::string& path) {
    std::vector<std::string> at;
    for (std::size_t from = 0;;) {
      const std::size_t slash = path.find('/', from);
      at.push_back(path.substr(from, slash - from));
      if (slash == std::string::npos) return at;
      from = slash + 1;
    }
  }

  // A place in the chunk list ("region0", "worldChunks", then a column, a
  // chunk, a field, a column of cells, a cell) by what it holds now.
  static Expect byWhatStands(const std::vector<std::string>& at, const Value& v) {
    constexpr std::size_t kSide = 8;
    // Its lights and entities: the cells read as they stood.
    if (at.size() >= 5 && (at[4] == "l" || at[4] == "e")) return Expect::AsBase;
    switch (at.size()) {
      case 2:  // the chunk list
      case 3:  // a column
      case 4:  // a chunk's record
        // A map moved or renamed onto it holds another's records.
        return v.isMap() ? Expect::Unknown : Expect::FromSeed;
      case 5:
        if (at[4] == "r") return v.isArray() ? Expect::Unknown : Expect::FromSeed;
        if (at[4] == "b") return v.isNull() || (v.isArray() && v.size() <= kSide) ? Expect::Unknown : Expect::FromSeed;
        return Expect::Unknown;
      case 6:  // a column of cells
        if (at[4] != "b") return Expect::Unknown;
        return v.isNull() || (v.isArray() && v.size() <= kSide) ? Expect::Unknown : Expect::FromSeed;
      case 7:  // a cell: a text may be another cell, none is air
        if (at[4] != "b") return Expect::Unknown;
        return v.isNull() || v.isString() ? Expect::Unknown : Expect::FromSeed;
      default: return Expect::Unknown;
    }
  }

  // An edit of the region's block registry, for a chunk: the whole registry
  // no list makes every chunk that names an id from the seed; an entry that
  // names no kind does so to the chunks whose palette names it. An entry
  // taken out gives the others' indices other ids.
  Expect registryExpect(const EditLog::Entry& e, const std::vector<std::string>& at, const std::string& chunk) const {
    const Value registry = valueAt(edited_, {at[0], "registry"});
    const Value palette = valueAt(edited_, segmentsOf(chunk)).get("r");
    const bool names = palette.isArray() && palette.size() > 0;
    if (at.size() == 2) return registry.isArray() ? Expect::Unknown : names ? Expect::FromSeed : Expect::AsBase;
    if (at.size() != 3 || e.left || e.edit->change == takeOut || !registry.isArray()) return Expect::Unknown;
    const auto index = indexIn(registry, at[2]);
    if (!index) return Expect::Unknown;
    bool used = false;
    for (std::size_t i = 0; names && i < palette.size(); ++i) used = used || palette.at(i).toNumber(-1) == *index;
    if (!used) return Expect::AsBase;
    const Value id = registry.at(*index);
    return id.isString() && BlockInfo::blockData.has(id.asString()) ? Expect::Unknown : Expect::FromSeed;
  }

  const Files& edited_;
  const EditLog& edits_;
  mutable std::map<std::int32_t, bool> remade_;
  mutable std::map<std::tuple<std::int32_t, std::int32_t, std::int32_t>, Expect> chunks_;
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

// A record by its kind and place, as a report names it.
inline std::string placeOf(const Value& record) {
  return SaveReader::shown(record.get("type")) + " at " + SaveReader::shown(record.get("x")) + ", " +
         SaveReader::shown(record.get("y"));
}

// ---------------------------------------------------------------------------
// What is held: the inventory, the containers' stacks, the placed objects,
// and in creative, where nothing is used up, mined, hurt or picked up, the
// mobs and drops as well. And every item, over the inventory, the
// containers and the drops together, in either mode: a stack over a full
// one is read as full stacks in its list's empty slots, and what finds none
// as drops beside the player or the container, up to what the whole list
// holds when every slot is full. Items leave only by the fire, which burns
// its fuel and cooks its inputs into other kinds.

// Items by kind, and by kind and data where no edit reached the data.
struct Tally {
  std::map<std::string, double> kinds;
  std::map<std::string, double> withData;

  void add(const std::string& type, const Value& data, bool dataKnown, double n) {
    kinds[type] += n;
    if (dataKnown) withData[type + " with " + SaveReader::shown(data)] += n;
  }
  void add(const Tally& other) {
    for (const auto& [k, n] : other.kinds) kinds[k] += n;
    for (const auto& [k, n] : other.withData) withData[k] += n;
  }
  // What a list of stacks, or a drop, as saved, holds.
  void addHeld(const Value& stack) {
    const Value type = stack.get("type");
    const double n = stack.get("count").toNumber(0);
    if (type.isString() && type.asString() != "air" && n >= 1) add(type.asString(), stack.get("data"), true, n);
  }
  void addHeldList(const Value& list) {
    if (!list.isArray()) return;
    for (const Value& stack : list.asArray()) addHeld(stack);
  }
};

class Holdings {
 public:
  Holdings(const Reach& reach, const Saved& saved, const Fail& fail) : reach_(reach), saved_(saved), fail_(fail) {}

  // playerKept: the player was read alive and lived, so that its inventory
  // is still its own.
  void check(bool creative, bool playerReadAlive, bool playerKept) const {
    if (playerReadAlive) inventory();
    objects();
    if (creative) {
      mobs();
      drops();
    }
    everyItem(playerKept);
  }

 private:
  // What a list of stacks at path must still hold: the stacks no edit took,
  // each its count as stored (one, where the count was edited to a number
  // of one or more or to no number), in the list only those of its slots;
  // a stack over a full one, a full one in its slot, and overall what it
  // held up to what the whole list holds full. A list in another shape, or
  // with its empty slots filled, holds the same stacks.
  struct Expected {
    std::map<std::string, double> inList;
    Tally overall;
  };
  Expected expected(const std::string& path, const Value& list, std::size_t slots) const {
    Expected want;
    if (edits().replaced(path, path)) return want;
    auto each = [&](const std::string& at, const Value& stack, bool inSlot) {
      if (edits().replaced(at, path) || edits().touched(at + "/type", path) || !stack.isMap()) return;
      const Value type = stack.get("type");
      if (!type.isString() || type.asString() == "air") return;
      const Value count = stack.get("count");
      double inList = count.toNumber(0), overall = inList;
      if (edits().touched(at + "/count", path)) {
        if (count.isNumber() && count.toNumber() < 1) return;
        const double size = Item::stackSize(type.asString());
        const double held = count.isNumber() ? std::round(count.toNumber()) : 0;
        inList = overall = 1;
        if (std::isfinite(held) && held > size) {
          inList = size;
          overall = std::min(held, size * static_cast<double>(slots));
        }
      }
      if (overall < 1) return;
      if (inSlot) want.inList[type.asString()] += inList;
      want.overall.add(type.asString(), stack.get("data"), !edits().reached(at + "/data"), overall);
    };
    if (list.isArray()) {
      for (std::size_t i = 0; i < list.size(); ++i) each(path + "/" + std::to_string(i), list.at(i), i < slots);
    } else if (list.isMap()) {
      // Each stack in the slot its key names.
      for (const auto& [key, stack] : list.asMap()) {
        const bool slot = !key.empty() && key.size() <= 9 && key.find_first_not_of("0123456789") == std::string::npos &&
                          std::stoul(key) < slots;
        each(path + "/" + key, stack, slot);
      }
    }
    return want;
  }

  static std::map<std::string, double> held(const Value& list) {
    Tally t;
    t.addHeldList(list);
    return t.kinds;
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
    compare("the inventory", expected("data/inventory", was, Inventory::kSlots).inList, saved_.data.get("inventory"));
  }

  // A campfire's fire burns up to one item of a fuel stack at its first tick
  // and, as the stack's timer may have been edited, one more; it cooks its
  // inputs into its outputs, and what it burns is the fire's.
  void campfire(const std::string& path, const Value& was, const Value& now) const {
    constexpr std::size_t kSlots = Inventory::kCampfireSlots;
    std::map<std::string, double> fuelStacks;
    const Value fuel = was.get("fuel");
    const std::map<std::string, double> fuelHeld = expected(path + "/fuel", fuel, kSlots).inList;
    for (const auto& [type, n] : fuelHeld) fuelStacks[type] = 0;
    if (fuel.isArray()) {
      for (const Value& stack : fuel.asArray()) {
        const Value type = stack.get("type");
        if (type.isString() && fuelStacks.count(type.asString())) fuelStacks[type.asString()] += 1;
      }
    }
    compare(path + "/fuel", fuelHeld, now.get("fuel"), 2, fuelStacks);
    double cooking = 0;
    for (const char* list : {"input", "output"}) {
      for (const auto& [type, n] : expected(path + "/" + list, was.get(list), kSlots).inList) cooking += n;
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

  // The placed objects of the edited files by kind and place, each place's
  // records with it; and whether an edit may take the place's object.
  struct Seen {
    RecordAt at;
    Value record;
  };
  struct ObjectsAt {
    std::map<std::string, std::vector<Seen>> byPlace;
    std::map<std::string, bool> excused;
  };
  // Made once: a region may hold tens of thousands of objects.
  const ObjectsAt& placedObjects() const {
    if (placed_) return *placed_;
    ObjectsAt& placed = placed_.emplace();
    for (const RecordAt& r : recordsOf(reach_.edited(), "objects")) {
      const Value record = valueAt(reach_.edited(), segments(r));
      const std::string where = placeOf(record);
      placed.byPlace[where].push_back({r, record});
      bool& excused = placed.excused[where];
      excused = excused || reach_.objectMayGo(r, record);
    }
    return placed;
  }

  // Objects are found by kind and place: a copy or a renaming may give one
  // another id.
  void objects() const {
    std::map<std::string, std::vector<Value>> after;
    for (const Value& record : saved_.records("objects")) after[placeOf(record)].push_back(record);
    const ObjectsAt& placed = placedObjects();
    for (const auto& [where, records] : placed.byPlace) {
      if (placed.excused.at(where)) continue;
      const auto found = after.find(where);
      if (found == after.end()) fail_("the object " + records.front().at.path() + " (" + where + ") is gone");
      // Each record under an id of its own is one object, however many
      // stand there: copies of one record are one.
      std::set<std::string> ids;
      for (const Seen& seen : records) ids.insert(seen.at.id);
      if (found->second.size() < ids.size()) {
        fail_("the files held " + std::to_string(ids.size()) + " of the object " + where + ", and the saved world " +
              std::to_string(found->second.size()));
      }
      // Stacks are compared where one record holds them: which of two
      // copies the game keeps is its own choice.
      if (records.size() != 1 || found->second.size() != 1) continue;
      const std::string path = records.front().at.path();
      const Value& was = records.front().record;
      const Value& now = found->second.front();
      if (was.get("type") == Value("chest")) {
        compare(path + "/items", expected(path + "/items", was.get("items"), Inventory::kChestSlots).inList,
                now.get("items"));
      }
      if (was.get("type") == Value("campfire")) campfire(path, was, now);
    }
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
  bool dropMayGo(const RecordAt& r, const Value& record) const {
    const bool playerMoved =
        edits().touchedAny("data/char", {"x", "y", "xSpeed", "ySpeed"}) || edits().replaced("data/char");
    return playerMoved || reach_.recordLeftOut(r, record) ||
           edits().touchedAny(r.path(), {"x", "y", "xSpeed", "ySpeed", "burnTimer"}) ||
           reach_.groundEdited(record.get("x").toNumber(), record.get("y").toNumber());
  }

  void drops() const {
    for (const RecordAt& r : recordsOf(reach_.edited(), "drops")) {
      if (dropMayGo(r, valueAt(reach_.edited(), segments(r)))) continue;
      if (!saved_.record("drops", r.id).isMap()) fail_("the drop " + r.path() + " is gone");
    }
  }

  // Every item the edited files held where no edit took it, over the
  // inventory (while it is the player's), the containers and the drops, is
  // held by the saved files, there or elsewhere among them; but what the
  // fire may have burnt (two items a fuel slot) or cooked (into its kind's
  // result).
  void everyItem(bool withInventory) const {
    constexpr double kBurntASlot = 2;
    Tally want;
    std::map<std::string, double> burns;
    std::map<std::string, std::string> cooks;
    if (withInventory) {
      want.add(expected("data/inventory", reach_.edited().data.get("inventory"), Inventory::kSlots).overall);
    }
    const ObjectsAt& placed = placedObjects();
    for (const auto& [where, records] : placed.byPlace) {
      if (placed.excused.at(where) || records.size() != 1) continue;
      const std::string path = records.front().at.path();
      const Value& was = records.front().record;
      if (was.get("type") == Value("chest")) {
        want.add(expected(path + "/items", was.get("items"), Inventory::kChestSlots).overall);
      }
      if (was.get("type") != Value("campfire")) continue;
      for (const char* list : {"fuel", "input", "output"}) {
        const Tally in = expected(path + "/" + list, was.get(list), Inventory::kCampfireSlots).overall;
        want.add(in);
        for (const auto& [type, n] : in.kinds) {
          if (list == std::string("fuel")) burns[type] += kBurntASlot * Inventory::kCampfireSlots;
          const Value into = BlockInfo::get(type).get("smelt").get("into");
          if (list == std::string("input") && into.isString()) cooks[type] = into.asString();
        }
      }
    }
    std::set<std::string> dropIds;
    for (const RecordAt& r : recordsOf(reach_.edited(), "drops")) {
      const Value record = valueAt(reach_.edited(), segments(r));
      if (dropMayGo(r, record) || edits().reached(r.path()) || !dropIds.insert(r.id).second) continue;
      want.add(record.get("type").toString(), record.get("data"), true, record.get("count").toNumber(0));
    }

    Tally have;
    have.addHeldList(saved_.data.get("inventory"));
    for (const Value& record : saved_.records("objects")) {
      for (const char* list : {"items", "fuel", "input", "output"}) have.addHeldList(record.get(list));
    }
    for (const Value& drop : saved_.records("drops")) have.addHeld(drop);

    std::map<std::string, double> surplus;
    for (const auto& [type, n] : have.kinds) {
      const auto w = want.kinds.find(type);
      surplus[type] = n - (w == want.kinds.end() ? 0 : w->second);
    }
    for (const auto& [type, n] : want.kinds) {
      double missing = n - (have.kinds.count(type) ? have.kinds.at(type) : 0);
      if (missing <= 0) continue;
      missing -= burns.count(type) ? burns.at(type) : 0;
      if (const auto cooked = cooks.find(type); cooked != cooks.end() && missing > 0) {
        const double made = std::min(missing, std::max(0.0, surplus[cooked->second]));
        surplus[cooked->second] -= made;
        missing -= made;
      }
      if (missing > 0) {
        fail_("the inventory, the containers and the drops held " + SaveReader::shown(Value(n)) + " " + type +
              " and hold " + SaveReader::shown(Value(have.kinds.count(type) ? have.kinds.at(type) : 0)));
      }
    }
    // A stack's data goes with it, into every stack it is read as.
    for (const auto& [key, n] : want.withData) {
      const std::string type = key.substr(0, key.find(" with "));
      if (burns.count(type) || cooks.count(type)) continue;
      const double has = have.withData.count(key) ? have.withData.at(key) : 0;
      if (has < n) fail_("the inventory, the containers and the drops held " + SaveReader::shown(Value(n)) + " " + key +
                         " and hold " + SaveReader::shown(Value(has)));
    }
  }

  const EditLog& edits() const { return reach_.edits(); }

  const Reach& reach_;
  const Saved& saved_;
  const Fail& fail_;
  mutable std::optional<ObjectsAt> placed_;
};

// ---------------------------------------------------------------------------
// Records that stand in another region's strip: an edit moved one there, or
// a region's file stands under another number as well. A record stands in
// the world once, kept by the region where it stands:
//   - each such record of a file the game reads as one it wrote is told by
//     at most one warning that it stands elsewhere, and by exactly one where
//     its own region's file holds it too (the copy is left out);
//   - as the regions are read, the world holds no more records of a kind,
//     type and place than the files read held under distinct ids, and each
//     one it holds is kept by one region;
//   - a region that no edit reached is not to be written again once read:
//     a copy of its records left out elsewhere changes nothing of it;
//   - the saved world holds every object and timer once where it stands.

struct RecordKind {
  const char* key;   // the region file's map of them
  const char* name;  // as a warning names one
  Value World::*all;
  Value Region::*mine;
};
inline const RecordKind kRecordKinds[] = {{"objects", "object", &World::objects, &Region::objects},
                                          {"timers", "timer", &World::timers, &Region::timers},
                                          {"mobs", "mob", &World::mobs, &Region::mobs},
                                          {"drops", "drop", &World::drops, &Region::drops}};

inline std::int32_t regionOfPlace(const Value& record) {
  return World::floorToInt(World::floorToInt(record.get("x").toNumber() * 0.125) * 8.0 / 150);
}

// A record the region holding it keeps: one at a sound place in its strip.
// The player's place is the data file's.
inline bool standsIn(std::int32_t rx, const RecordKind& kind, const std::string& id, const Value& record) {
  return record.isMap() && !(kind.mine == &Region::mobs && id == "char") &&
         SavedRecords::unsoundPlace(record, "x", "y").empty() && regionOfPlace(record) == rx;
}

// A region file the game reads as one it wrote: a map with its generation
// flag, whole, and a file in its place.
inline bool readAsWritten(const Files& files, std::int32_t rx) {
  const auto region = files.regions.find(rx);
  const std::string name = std::to_string(rx);
  return region != files.regions.end() && region->second.isMap() && !region->second.get("generated").isNull() &&
         !files.cuts.count(name) && !files.specials.count(name);
}

struct StrayRecord {
  std::int32_t region;  // whose file holds it
  const RecordKind* kind;
  std::string id;
  std::int32_t home;  // where it stands
  // Its home's file holds it too, as no edit touched it, under an id no
  // other region's record takes: the game holds it there as it reads this.
  bool homeHolds;
};

// The records standing in another region's strip in the files of the
// regions read.
inline std::vector<StrayRecord> strayRecords(const Reach& reach, const std::vector<std::int32_t>& read) {
  const Files& files = reach.edited();
  std::vector<StrayRecord> strays;
  for (const RecordKind& kind : kRecordKinds) {
    // Ids held where they stand, in how many files.
    std::map<std::string, std::size_t> standing;
    for (const std::int32_t rx : read) {
      const Value records = readAsWritten(files, rx) ? files.regions.at(rx).get(kind.key) : Value();
      if (!records.isMap()) continue;
      for (const auto& [id, record] : records.asMap()) standing[id] += standsIn(rx, kind, id, record);
    }
    for (const std::int32_t rx : read) {
      const Value records = readAsWritten(files, rx) ? files.regions.at(rx).get(kind.key) : Value();
      if (!records.isMap()) continue;
      for (const auto& [id, record] : records.asMap()) {
        if (!record.isMap() || (kind.mine == &Region::mobs && id == "char") ||
            !SavedRecords::unsoundPlace(record, "x", "y").empty() || regionOfPlace(record) == rx) {
          continue;
        }
        const std::int32_t home = regionOfPlace(record);
        const Value theirs = readAsWritten(files, home) ? files.regions.at(home).get(kind.key).get(id) : Value();
        const bool holds = standsIn(home, kind, id, theirs) && standing[id] == 1 &&
                           !reach.edits().reached(RecordAt{home, kind.key, id}.path());
        strays.push_back({rx, &kind, id, home, holds});
      }
    }
  }
  return strays;
}

// told: how many warnings told each record stands elsewhere, by "<region>
// <kind> <id>".
inline void checkStraysTold(const std::vector<StrayRecord>& strays, const std::map<std::string, std::size_t>& told,
                            const Fail& fail) {
  for (const StrayRecord& stray : strays) {
    // An id with control characters shows escaped.
    if (printable(stray.id) != stray.id) continue;
    const std::string named = std::to_string(stray.region) + " " + stray.kind->name + " " + stray.id;
    const auto found = told.find(named);
    const std::size_t n = found == told.end() ? 0 : found->second;
    if (n > 1 || (stray.homeHolds && n != 1)) {
      fail("region " + std::to_string(stray.region) + "'s " + stray.kind->name + " " + stray.id +
           " stands in region " + std::to_string(stray.home) + (stray.homeHolds ? ", which holds it too," : "") +
           " and " + std::to_string(n) + " warnings tell so");
    }
  }
}

// The ids of the records of a kind the files hold, by their type and place.
inline std::map<std::string, std::set<std::string>> idsByPlace(const Files& files, const RecordKind& kind,
                                                               const std::vector<std::int32_t>& regions) {
  std::map<std::string, std::set<std::string>> ids;
  for (const std::int32_t rx : regions) {
    const auto region = files.regions.find(rx);
    const Value records = region == files.regions.end() ? Value() : region->second.get(kind.key);
    if (!records.isMap()) continue;
    for (const auto& [id, record] : records.asMap()) {
      if (record.isMap()) ids[placeOf(record)].insert(id);
    }
  }
  return ids;
}

// At most as many records held at each place as the files held there.
inline void checkAtMost(const RecordKind& kind, const std::map<std::string, std::size_t>& held,
                        const std::map<std::string, std::set<std::string>>& ids, const std::string& where,
                        const Fail& fail) {
  for (const auto& [place, n] : held) {
    const auto found = ids.find(place);
    if (found == ids.end() || n <= found->second.size()) continue;
    fail(where + " holds " + std::to_string(n) + " of the " + kind.name + " " + place + ", which the files read held " +
         std::to_string(found->second.size()) + " of");
  }
}

inline void checkReadOnce(const Reach& reach, const std::vector<std::int32_t>& read, const World& world,
                          const Fail& fail) {
  for (const RecordKind& kind : kRecordKinds) {
    std::map<std::string, std::size_t> held;
    for (const auto& [id, record] : (world.*kind.all).asMap()) {
      if (kind.mine == &Region::mobs && id == "char") continue;
      ++held[placeOf(record)];
      std::size_t keepers = 0;
      for (const auto& [rx, region] : world.loadedRegions) {
        const Value mine = region.get()->*kind.mine;
        keepers += mine.isMap() && mine.get(id).same(record);
      }
      if (keepers != 1) {
        fail(std::string("the world's ") + kind.name + " " + printable(id) + " is kept by " + std::to_string(keepers) +
             " regions as they are read");
      }
    }
    checkAtMost(kind, held, idsByPlace(reach.edited(), kind, read), "the world, its regions read,", fail);
  }
}

inline void checkSavedOnce(const Reach& reach, const Saved& saved, const Fail& fail) {
  std::vector<std::int32_t> all;
  for (const auto& [rx, region] : reach.edited().regions) all.push_back(rx);
  for (const RecordKind& kind : kRecordKinds) {
    // Mobs walk and drops fall: they may meet another's place in play.
    if (kind.mine == &Region::mobs || kind.mine == &Region::drops) continue;
    std::map<std::string, std::size_t> held;
    for (const auto& [rx, region] : saved.regions) {
      const Value records = region.get(kind.key);
      if (!records.isMap()) continue;
      for (const auto& [id, record] : records.asMap()) held[placeOf(record)] += standsIn(rx, kind, id, record);
    }
    checkAtMost(kind, held, idsByPlace(reach.edited(), kind, all), "the saved world", fail);
  }
}

// movedIn: a stray that moves into a region that lacked it changes that
// region, as a data file edit may change any (its player placed anywhere,
// its stacks dropped beside it).
inline void checkNotMarked(const Reach& reach, const std::vector<StrayRecord>& strays, const World& world,
                           const Fail& fail) {
  for (const EditLog::Entry& e : reach.edits().entries()) {
    if (EditLog::holds("data", e.path)) return;
  }
  for (const auto& [rx, region] : world.loadedRegions) {
    if (!region->needsSave || !played(rx) || reach.edits().reached(regionPath(rx))) continue;
    if (std::any_of(strays.begin(), strays.end(), [rx = rx](const StrayRecord& s) { return s.home == rx && !s.homeHolds; })) {
      continue;
    }
    fail("region " + std::to_string(rx) + ", which no edit reached, is to be written again once the regions are read");
  }
}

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
