#include "world/SavedRecords.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "content/BlockInfo.h"
#include "content/Inventory.h"
#include "content/ObjectInfo.h"
#include "generation/WorldGenerator.h"
#include "world/World.h"

using orvane::Value;
using Absent = SaveReader::Absent;
using Beyond = SaveReader::Beyond;
using Record = SaveReader::Record;

namespace {

constexpr std::int32_t kIntMax = std::numeric_limits<std::int32_t>::max();

// One warning for each unsound key of a pair, with what comes instead.
void warnEach(Record& record, const std::vector<const char*>& keys, const std::string& instead) {
  for (const char* key : keys) {
    const Value v = record.record().get(key);
    record.reader().warn(record.whose(), key, record.record().has(key) ? &v : nullptr, "is no place", instead);
  }
}

// A record of a region that is no record where it stands: left out, with
// one warning per unsound key.
bool leftOutWithoutPlace(Record& record, const std::vector<const char*>& unsound) {
  warnEach(record, unsound, "it is left out");
  return false;
}

// A direction the game keeps as -1 (left) or 1 (right).
void direction(Record& record, const char* key, Absent absent) {
  const std::int32_t d = record.whole(key, -1, 1, 1, absent);
  if (d == 0) record.mend(key, "is out of range", 1);
}

// The chunk a record says it is listed in: a pair of whole numbers, which
// the game keeps as it moves the record (a drop saved as it crossed into the
// next chunk names the one it came from). Where it is no chunk, the one
// where the record stands.
void listedChunk(Record& record) {
  const Value& r = record.record();
  const Value last = r.get("lastInChunk");
  auto whole = [&](const char* key) {
    const Value v = last.get(key);
    return SaveReader::numberWithin(v, INT32_MIN, INT32_MAX) && v.toNumber() == std::trunc(v.toNumber());
  };
  if (last.isMap() && whole("x") && whole("y")) return;
  record.mend("lastInChunk", last.isNull() ? "is missing" : "is no chunk",
              Value::map({{"x", World::floorToInt(r.get("x").toNumber() * 0.125)},
                          {"y", World::floorToInt(r.get("y").toNumber() * 0.125)}}));
}

// The numbers of a mob's body that the physics, the HUD and the drawing
// reckon with: out of their ranges, a new mob's.
void mobBody(Record& mob) {
  mob.text("state", {"default", "sleeping"}, "default");
  mob.text("collisionMode", {"walking", "flying", "noclip"}, "walking");
  // A maximum of 0 kills at the first heal, and respawns dead; the hearts of
  // the HUD are drawn one by one, a heart for every 10.
  const double maxHealth = mob.number("maxHealth", 1, 1000, 100.0);
  // Health at or below 0 was saved as the body died, and that death is due;
  // a new one starts at the maximum.
  mob.number("health", std::numeric_limits<double>::lowest(), maxHealth, mob.record().get("maxHealth"));
  mob.number("air", 0, 100, 100.0);
  mob.number("xSpeed", -SavedRecords::kSpeedLimit, SavedRecords::kSpeedLimit, 0.0);
  mob.number("ySpeed", -SavedRecords::kSpeedLimit, SavedRecords::kSpeedLimit, 0.0);
  // The counters run down from what the game sets them to; a new body has
  // none yet.
  mob.number("healTimeout", 0, 120, 0, Absent::Keep);
  mob.number("damageTimeout", 0, 60, 0, Absent::Keep);
  mob.flag("wasFalling", false, Absent::Keep);
  mob.flag("wasFallingFromHeight", false, Absent::Keep);
  // The sprite's name is made from the set and the whole part of the
  // frame: the walk's frames 1 to 6, counted on up to just below 7.
  direction(mob, "textureDirection", Absent::Warn);
  mob.whole("textureSet", 0, 4, 0);
  mob.number("textureFrame", 1, std::nextafter(7.0, 0.0), 1.0);
}

// A count of a stack of `type`: a whole number up to a stack's size. One
// that is no number keeps the stack, one of it.
void stackCount(Record& record, const std::string& type, std::int32_t fewest) {
  const Value stored = record.record().get("count");
  if (record.record().has("count") && !stored.isNumber()) {
    record.mend("count", "is not a number", 1);
    return;
  }
  record.whole("count", fewest, Item::stackSize(type), 1, Absent::Warn, Beyond::Nearest);
}

// A tool's wear, below its kind's durability: a tool worn to it is used up.
void toolWear(SaveReader& reader, const std::string& type, const Value& data, const std::string& whose) {
  const BlockDefinition& kind = BlockInfo::get(type);
  if (!kind.isTrue("tool") || !data.isMap()) return;
  Record wear(reader, data, whose + " data");
  wear.whole("damage", 0, std::max(0, kind.integer("damageValue", 0) - 1), 0, Absent::Keep, Beyond::Nearest);
}

// A container's list of stacks under key: at most `slots` entries. What is
// not a list, and entries that are no stack, the panel and the rules read as
// empty slots, as they stand. Stacks past the last slot move into its first
// empty ones, as the generator fills a chest.
void stackList(Record& record, const char* key, std::size_t slots) {
  Value list = record.record().get(key);
  if (!list.isArray()) return;
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (list.at(i).isMap()) SavedRecords::mendStack(record.reader(), list, i, record.whose() + " " + key, true);
  }
  if (list.size() <= slots) return;
  std::vector<std::optional<Item>> held;
  std::size_t stacks = 0;
  for (const Value& entry : list.asArray()) {
    Item item = entry.isMap() ? Item::deserialize(entry) : Item();
    const bool holds = item.type != "air" && item.count > 0;
    stacks += holds ? 1 : 0;
    held.push_back(holds ? std::optional<Item>(std::move(item)) : std::nullopt);
  }
  const Value fitted = WorldGenerator::chestItems(std::move(held), slots);
  std::size_t kept = 0;
  for (const Value& entry : fitted.asArray()) kept += Item::deserialize(entry).count > 0 ? 1 : 0;
  std::string what = "has " + std::to_string(list.size()) + " slots of " + std::to_string(slots) +
                     "; the stacks past them move into its empty slots";
  if (kept < stacks) what += ", and " + std::to_string(stacks - kept) + " that found none are left out";
  record.reader().note(record.whose(), key, what);
  record.record().set(key, fitted);
}

// A campfire's list of numbers under key: one for each slot, none negative
// (the cooking goes on counting while the output is full). What is not a
// list the rules read as nothing burning.
void numberList(Record& record, const char* key) {
  Value list = record.record().get(key);
  if (!list.isArray()) return;
  if (list.size() > Inventory::kCampfireSlots) {
    record.reader().note(record.whose(), key, "has " + std::to_string(list.size()) + " entries; the 3 first are read");
    list.asArray().resize(Inventory::kCampfireSlots);
  }
  for (std::size_t i = 0; i < list.size(); ++i) {
    const Value stored = list.at(i);
    if (SaveReader::numberWithin(stored, 0, kIntMax)) continue;
    const bool real = stored.isNumber() && !std::isnan(stored.toNumber());
    const Value as = real ? Value(std::clamp(stored.toNumber(), 0.0, static_cast<double>(kIntMax))) : Value(0);
    record.reader().warn(record.whose(), std::string(key) + " " + std::to_string(i), &stored,
                         real ? "is out of range" : "is not a number", "read as " + as.toString());
    list.asArray()[i] = as;
  }
}

}  // namespace

std::vector<const char*> SavedRecords::unsoundPlace(const Value& record, const char* xKey, const char* yKey,
                                                    double lowestY) {
  std::vector<const char*> unsound;
  if (!SaveReader::numberWithin(record.get(xKey), -kPlaceLimit, kPlaceLimit)) unsound.push_back(xKey);
  if (!SaveReader::numberWithin(record.get(yKey), lowestY, kPlaceLimit)) unsound.push_back(yKey);
  return unsound;
}

Item SavedRecords::mendStack(SaveReader& reader, const Value& list, std::size_t index, const std::string& whose,
                         bool holesAllowed) {
  orvane::ValueArray& entries = list.asArray();
  Value& entry = entries[index];
  if (entry.isNull() && holesAllowed) return Item();
  const std::string slot = "slot " + std::to_string(index);
  if (!entry.isMap()) {
    reader.warn(whose, slot, &entry, "is not a stack", "read as an empty slot");
    entry = Inventory::emptyItem().serialize();
    return Item();
  }
  Record stored(reader, entry, whose + " " + slot);
  const std::string type = stored.text("type", {}, "air");
  if (type == "air") {
    stored.whole("count", 0, 0, 0, Absent::Warn, Beyond::Nearest);
  } else {
    stackCount(stored, type, 0);
  }
  stored.mapOrNothing("data", "read as none");
  toolWear(reader, type, entry.get("data"), stored.whose());
  return Item::deserialize(entry);
}

void SavedRecords::mendPlayer(SaveReader& reader, const Value& player, const orvane::Point& spawnPlace,
                              bool creative) {
  Record record(reader, player, "player's");
  // Flying and passing through rock come with creative play alone: in
  // survival there is no way back to walking from them.
  if (const Value mode = player.get("collisionMode"); !creative && (mode == Value("flying") || mode == Value("noclip"))) {
    record.mend("collisionMode", "is creative play's alone", "walking");
  }
  // The physics steps only the mob whose id is the player's, and draws the
  // player's sprite by its kind.
  record.text("id", {"char"}, "char");
  record.text("type", {"char"}, "char");
  record.text("graphicsType", {"char"}, "char");
  // A place is a pair: one half of it is no place. Below the world's floor
  // the player would fall through the void.
  if (const auto unsound = unsoundPlace(player, "x", "y"); !unsound.empty()) {
    warnEach(record, unsound,
             "the player is read at the spawn place " + Value(spawnPlace.x).toString() + ", " +
                 Value(spawnPlace.y).toString());
    player.set("x", spawnPlace.x);
    player.set("y", spawnPlace.y);
  }
  // A bed's spawn comes in a pair too, and where there is none the world's
  // serves.
  if (player.has("spawnX") || player.has("spawnY")) {
    if (const auto unsound = unsoundPlace(player, "spawnX", "spawnY"); !unsound.empty()) {
      warnEach(record, unsound, "the bed's spawn is dropped, and the world's serves");
      player.remove("spawnX");
      player.remove("spawnY");
    }
  }
  mobBody(record);
}

bool SavedRecords::mendMob(SaveReader& reader, const std::string& key, const Value& record, std::int32_t regionX) {
  Record mob(reader, record, "region " + std::to_string(regionX) + " mob " + key + "'s");
  // Only the player is the player: a mob under another id is stepped and
  // drawn as what it is.
  const Value id = record.get("id");
  if (!(id.isString() && id.asString() == key)) {
    mob.mend("id", id.isNull() ? "is missing" : "is not the mob's own", key);
  }
  if (const auto unsound = unsoundPlace(record, "x", "y"); !unsound.empty()) return leftOutWithoutPlace(mob, unsound);
  mob.text("type", {}, "zombie");
  mob.text("graphicsType", {}, "zombie");
  mobBody(mob);
  for (const char* arrow : {"leftArrow", "rightArrow", "upArrow", "downArrow"}) mob.flag(arrow, false, Absent::Keep);
  mob.text("targeting", {}, "char", Absent::Keep);
  listedChunk(mob);
  return true;
}

bool SavedRecords::mendObject(SaveReader& reader, const std::string& key, const Value& record, std::int32_t regionX) {
  const std::string where = "region " + std::to_string(regionX) + " ";
  const Value typeValue = record.get("type");
  if (!typeValue.isString()) {
    reader.warn(where + "object " + key + "'s", "type", record.has("type") ? &typeValue : nullptr,
                "is not a text", "the object is left out");
    return false;
  }
  const std::string type = typeValue.asString();
  Record object(reader, record, where + (type.empty() ? "object" : type) + " " + key + "'s");
  if (const Value id = record.get("id"); !(id.isString() && id.asString() == key)) {
    object.mend("id", id.isNull() ? "is missing" : "is not the object's own", key);
  }
  if (const auto unsound = unsoundPlace(record, "x", "y"); !unsound.empty()) {
    return leftOutWithoutPlace(object, unsound);
  }
  const ObjectDefinition kind = ObjectInfo::get(type);
  if (kind.has("maxHealth")) {
    // Healing may just pass the kind's full health by its last step. At or
    // below 0 the object broke as it was saved, which the game never leaves:
    // it stands whole.
    const double full = kind.get("maxHealth").toNumber(0);
    const Value health = record.get("health");
    if (health.isNumber() && health.toNumber() <= 0) {
      object.mend("health", "is out of range", full);
    } else {
      object.number("health", 0, full + 0.01, full, Absent::Warn, Beyond::Nearest);
    }
  }
  // A blow sets 40, and it fades.
  object.number("hitAnimation", 0, 40, 0, Absent::Warn, Beyond::Nearest);
  if (type == "chest") {
    stackList(object, "items", Inventory::kChestSlots);
    const Value chestType = record.get("chestType");
    if (!chestType.isNull() && chestType != Value("battered")) {
      object.drop("chestType", "is not one the game knows", "read as a plain chest");
    }
  } else if (type == "campfire") {
    for (const char* list : {"fuel", "currentFuel", "input", "output"}) {
      stackList(object, list, Inventory::kCampfireSlots);
    }
    for (const char* list : {"fuelTimers", "itemTimers"}) numberList(object, list);
  } else if (type == "door_wood") {
    object.flag("isClosed", true);
    direction(object, "direction", Absent::Warn);
    object.text("doorType", {}, "door_wood");
    object.number("swing", 0, 1e6, 0, Absent::Keep, Beyond::Nearest);
  } else if (type == "bed") {
    direction(object, "direction", Absent::Warn);
  } else if (type.rfind("cobweb", 0) == 0 && type.size() == 7) {
    object.whole("orientation", 1, 4, type[6] - '0', Absent::Keep);
  }
  listedChunk(object);
  return true;
}

bool SavedRecords::mendDrop(SaveReader& reader, const std::string& key, const Value& record, std::int32_t regionX) {
  Record drop(reader, record, "region " + std::to_string(regionX) + " drop " + key + "'s");
  const Value type = record.get("type");
  if (!type.isString() || type.asString().empty() || type.asString() == "air") {
    reader.warn(drop.whose(), "type", record.has("type") ? &type : nullptr, "is no item",
                "the drop is left out");
    return false;
  }
  if (const auto unsound = unsoundPlace(record, "x", "y"); !unsound.empty()) return leftOutWithoutPlace(drop, unsound);
  stackCount(drop, type.asString(), 1);
  drop.mapOrNothing("data", "read as none");
  toolWear(reader, type.asString(), record.get("data"), drop.whose());
  drop.number("xSpeed", -SavedRecords::kSpeedLimit, SavedRecords::kSpeedLimit, 0.0);
  drop.number("ySpeed", -SavedRecords::kSpeedLimit, SavedRecords::kSpeedLimit, 0.0);
  drop.number("r1", 0, 1, 0.0);
  // Lit, it burns down from 1 and goes below 0.
  if (record.has("burnTimer")) {
    const Value burn = record.get("burnTimer");
    if (!burn.isNumber() || std::isnan(burn.toNumber())) {
      drop.drop("burnTimer", "is not a number", "the drop is not burning");
    } else {
      drop.number("burnTimer", -1, 1, 1.0, Absent::Keep, Beyond::Nearest);
    }
  }
  listedChunk(drop);
  return true;
}

bool SavedRecords::mendTimer(SaveReader& reader, const std::string& key, const Value& record, std::int32_t regionX) {
  Record timer(reader, record, "region " + std::to_string(regionX) + " timer " + key + "'s");
  const Value type = record.get("type");
  if (!type.isString()) {
    reader.warn(timer.whose(), "type", record.has("type") ? &type : nullptr, "is not a text", "it is left out");
    return false;
  }
  if (const auto unsound = unsoundPlace(record, "x", "y"); !unsound.empty()) {
    return leftOutWithoutPlace(timer, unsound);
  }
  // Removing a timer looks for it in the region it names.
  if (const Value region = record.get("region"); !(region.isNumber() && region.toNumber() == regionX)) {
    timer.mend("region", region.isNull() ? "is missing" : "is not the timer's region", regionX);
  }
  const std::string& kind = type.asString();
  const bool campfire = kind == "campfire";
  const double period = timer.number("tickTime", 0.001, 3600, campfire ? 0.2 : 5.0);
  timer.number("tick", 0, period + 1, 0, Absent::Keep, Beyond::Nearest);
  if (World::isPlantTimer(kind)) {
    // A growing plant: its cell, where it was planted, and a chance that
    // falls by 2 a tick from 200. One without them looks for its plant at
    // the world's origin and ends, as it always has.
    timer.whole("blockX", INT32_MIN, INT32_MAX, World::floorToInt(record.get("x").toNumber()), Absent::Keep);
    timer.whole("blockY", 0, INT32_MAX, World::floorToInt(record.get("y").toNumber()), Absent::Keep);
    timer.number("chance", INT32_MIN, 200, 200, Absent::Keep, Beyond::Nearest);
  }
  return true;
}
