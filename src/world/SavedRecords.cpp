#include "world/SavedRecords.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "content/BlockInfo.h"
#include "content/Inventory.h"
#include "content/ObjectInfo.h"
#include "orvane/SerializationLimits.h"
#include "world/Light.h"
#include "world/World.h"

using orvane::Value;
using Absent = SaveReader::Absent;
using Beyond = SaveReader::Beyond;
using Record = SaveReader::Record;

namespace {

// The health a placed object may be saved with at the lowest: a blow on its
// last fraction of a point (Scene_GameInteraction, mineForeground).
constexpr double kLowestHealth = -5;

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
// that is no number keeps the stack, one of it. A count over a stack reads
// as a full one; with over given, the answer is what it held beyond, up to
// what the list's slots hold when every one is full, for stacks of their
// own.
std::int64_t stackCount(Record& record, const std::string& type, std::int32_t fewest,
                        const SavedRecords::Overflow* over = nullptr) {
  const std::int32_t size = Item::stackSize(type);
  const Value stored = record.record().get("count");
  const double held = stored.isNumber() ? std::round(stored.toNumber()) : 0;
  if (!over || !std::isfinite(held) || held <= size) {
    record.whole("count", fewest, size, 1, Absent::Warn, Beyond::Nearest);
    return 0;
  }
  const double most = static_cast<double>(size) * static_cast<double>(over->slots);
  const auto beyond = static_cast<std::int64_t>(std::min(held, most)) - size;
  record.reader().warn(record.whose(), "count", &stored,
                       held > most ? "is more than " + std::string(over->holder) + " holds" : "is more than a stack holds",
                       "read as " + std::to_string(size) + ", and the " + std::to_string(beyond) +
                           " over it as stacks of their own");
  record.record().set("count", size);
  return beyond;
}

// count of item's kind as full stacks, then what is left, each with data of
// its own.
std::vector<Item> stacksOf(const Item& item, std::int64_t count) {
  std::vector<Item> stacks;
  for (const std::int32_t size = Item::stackSize(item.type); count > 0; count -= size) {
    Item part = item.clone();
    part.count = static_cast<std::int32_t>(std::min<std::int64_t>(count, size));
    stacks.push_back(std::move(part));
  }
  return stacks;
}

// The level of a file at which a stack's data map stands deepest: a
// container's slot in a region file, below the file's map, its "objects",
// the object and the object's list, and the stack. A stack goes wherever a
// player takes it, and the writer nests no file deeper than
// SerializationLimits::kMaxDepth: data nested deeper than it can be there
// would stop every save of the region whose chest it was put in.
constexpr int kStackDataLevel = 6;
constexpr int kStackDataLevels = orvane::SerializationLimits::kMaxDepth - kStackDataLevel + 1;

// Takes out what value (the first of `levels` levels) nests past its
// levels, as the file reader leaves out what a file nests too deep: a
// container there is a null in its list and no entry in its map. Returns
// how many containers it took out.
std::size_t leaveOutPast(const Value& value, int levels) {
  const auto goes = [levels](const Value& item, std::size_t& taken) {
    if (!item.isArray() && !item.isMap() && !item.isIntMap()) return false;
    if (levels == 1) {
      ++taken;
      return true;
    }
    taken += leaveOutPast(item, levels - 1);
    return false;
  };
  std::size_t taken = 0;
  if (value.isArray()) {
    for (Value& item : value.asArray()) {
      if (goes(item, taken)) item = Value();
    }
  } else if (value.isMap()) {
    std::vector<std::string> gone;
    for (const auto& [key, item] : value.asMap()) {
      if (goes(item, taken)) gone.push_back(key);
    }
    for (const std::string& key : gone) value.asMap().remove(key);
  } else if (value.isIntMap()) {
    std::vector<std::int32_t> gone;
    for (const auto& [key, item] : value.asIntMap()) {
      if (goes(item, taken)) gone.push_back(key);
    }
    for (const std::int32_t key : gone) value.asIntMap().remove(key);
  }
  return taken;
}

// A stack's data: a map or none, no deeper than it can be saved wherever
// the stack goes, and a tool's wear below its kind's durability (a tool
// worn to it is used up).
void stackData(Record& stack, const std::string& type) {
  stack.mapOrNothing("data", "read as none");
  const Value data = stack.record().get("data");
  if (!data.isMap()) return;
  if (leaveOutPast(data, kStackDataLevels) > 0) {
    stack.reader().note(stack.whose(), "data",
                        "is nested deeper than a stack's data can be saved in a chest (" +
                            std::to_string(kStackDataLevels) + " levels); what lies past that is read as missing");
  }
  const BlockDefinition& kind = BlockInfo::get(type);
  if (!kind.isTrue("tool")) return;
  Record wear(stack.reader(), data, stack.whose() + " data");
  wear.whole("damage", 0, std::max(0, kind.integer("damageValue", 0) - 1), 0, Absent::Keep, Beyond::Nearest);
}

// Whether what is under a list's key holds entries by slot: a map.
bool bySlot(const Value& stored) { return stored.isMap() || stored.isIntMap(); }

// A container's list of stacks under key, as `slots` slots
// (SavedRecords::readSlots). Missing, the panel makes it when it opens; a
// number or a text holds no stack, and the panel and the rules read it as
// an empty list, as they always have. What finds no slot is dropped where a
// broken container drops its stacks; beside null: the list holds none.
void stackList(Record& record, const char* key, std::size_t slots, const char* beside = "it") {
  Value list = record.record().get(key);
  if (bySlot(list)) {
    list = SavedRecords::readListIn(record.reader(), record.record(), key, slots, record.whose(), "stack");
  }
  if (!list.isArray()) return;
  SavedRecords::Slots read =
      SavedRecords::readSlots(record.reader(), list, slots, record.whose(), key, true, beside);
  if (read.moved) record.record().set(key, Inventory::containerList(read.stacks));
  if (read.spilled.empty()) return;
  const Value& r = record.record();
  const orvane::Point origin = ObjectInfo::get(r.get("type").toString()).offsetFromOrigin();
  for (Item& stack : read.spilled) {
    record.reader().spill(std::move(stack), r.get("x").toNumber() + origin.x, r.get("y").toNumber() + origin.y);
  }
}

// The largest number of ticks an item burns for: what a campfire's fuel
// timer is set to when it loads a fuel (Scene_GameTimers, Campfire::burn).
double longestBurn() {
  double longest = 0;
  for (const auto& [id, kind] : BlockInfo::blockData.asMap()) {
    longest = std::max(longest, kind.get("fuel").get("amount").toNumber(0));
  }
  return longest;
}

// A campfire's list of numbers under key: one for each slot, within [min,
// max].
void numberList(Record& record, const char* key, double min, double max) {
  Value list = record.record().get(key);
  constexpr std::size_t slots = Inventory::kCampfireSlots;
  if (bySlot(list)) {
    list = SavedRecords::readListIn(record.reader(), record.record(), key, slots, record.whose(), "number");
    for (Value& entry : list.asArray()) {
      if (entry.isNull()) entry = 0;
    }
  }
  // Missing, the rules make it when they first keep a number in it.
  if (list.isNull()) return;
  if (!list.isArray()) {
    list = Value::array(orvane::ValueArray(slots, Value(0)));
    record.mend(key, "is not a list", list);
  }
  const std::string each = std::to_string(slots);
  if (list.size() > slots) {
    record.reader().note(record.whose(), key,
                         "has " + std::to_string(list.size()) + " entries; the " + each + " first are read");
    list.asArray().resize(slots);
  } else if (list.size() < slots) {
    // The rules keep no count in a slot the list lacks: a fuel there would
    // burn away at every tick.
    record.reader().note(record.whose(), key,
                         "has " + std::to_string(list.size()) + " entries; filled to " + each + " with 0");
    list.asArray().resize(slots, Value(0));
  }
  for (std::size_t i = 0; i < slots; ++i) record.numberAt(key, i, min, max, 0, Beyond::Nearest);
}

// The key of a map's entry as the slot it names: a plain whole number.
std::optional<std::size_t> slotNamed(const std::string& key) {
  std::size_t slot = 0;
  const char* end = key.data() + key.size();
  auto [ptr, error] = std::from_chars(key.data(), end, slot);
  if (error != std::errc() || ptr != end || std::to_string(slot) != key) return std::nullopt;
  return slot;
}

// The list of `slots` slots that stored, which is no list, holds
// (SavedRecords::listIn).
Value slotsOf(const Value& stored, std::size_t slots) {
  std::vector<Value> placed;
  std::vector<Value> late;
  auto take = [&](std::optional<std::size_t> slot, const Value& entry) {
    if (entry.isNull()) return;
    if (slot && *slot < slots) {
      if (placed.size() <= *slot) placed.resize(*slot + 1);
      if (placed[*slot].isNull()) {
        placed[*slot] = entry;
        return;
      }
    }
    late.push_back(entry);
  };
  if (stored.isMap()) {
    for (const auto& [key, entry] : stored.asMap()) take(slotNamed(key), entry);
  } else if (stored.isIntMap()) {
    for (const auto& [key, entry] : stored.asIntMap()) {
      take(key >= 0 ? std::optional<std::size_t>(static_cast<std::size_t>(key)) : std::nullopt, entry);
    }
  }
  // The others take the empty slots in turn; those that find none follow
  // the slots, as entries past a list's last slot.
  auto next = late.begin();
  if (next != late.end()) placed.resize(std::max(placed.size(), slots));
  for (Value& entry : placed) {
    if (entry.isNull() && next != late.end()) entry = std::move(*next++);
  }
  if (next == late.end()) {
    while (!placed.empty() && placed.back().isNull()) placed.pop_back();
  }
  Value list = Value::array();
  for (Value& entry : placed) list.push(std::move(entry));
  for (; next != late.end(); ++next) list.push(std::move(*next));
  return list;
}

}  // namespace

std::vector<const char*> SavedRecords::unsoundPlace(const Value& record, const char* xKey, const char* yKey,
                                                    double lowestY) {
  std::vector<const char*> unsound;
  if (!SaveReader::numberWithin(record.get(xKey), -kPlaceLimit, kPlaceLimit)) unsound.push_back(xKey);
  if (!SaveReader::numberWithin(record.get(yKey), lowestY, kPlaceLimit)) unsound.push_back(yKey);
  return unsound;
}

Value SavedRecords::listIn(const Value& record, const char* key, std::size_t slots) {
  Value list = record.get(key);
  if (!list.isArray()) {
    list = slotsOf(list, slots);
    record.set(key, list);
  }
  return list;
}

Value SavedRecords::readListIn(SaveReader& reader, const Value& record, const char* key, std::size_t slots,
                               const std::string& whose, const char* each) {
  const Value stored = record.get(key);
  if (!stored.isArray()) {
    reader.warn(whose, key, &stored, "is not a list",
                bySlot(stored) ? std::string("read as one, each ") + each + " in the slot its key names"
                               : std::string("read as an empty one"));
  }
  return listIn(record, key, slots);
}

SavedRecords::Slots SavedRecords::readSlots(SaveReader& reader, const Value& list, std::size_t slots,
                                            const std::string& whose, const std::string& key, bool container,
                                            const char* beside) {
  const std::string named = whose + " " + key;
  Slots read;
  // What goes into the empty slots, in the list's order: the stacks over a
  // full one, and those past the last slot.
  std::vector<Item> extra;
  for (std::size_t i = 0; i < list.size(); ++i) {
    const bool stack = list.at(i).isMap();
    if (i >= slots && !stack) continue;
    Overflow over{slots, {}};
    Item item = stack || !container ? mendStack(reader, list, i, named, container, beside ? &over : nullptr)
                                    : Inventory::emptyItem();
    if (i < slots) {
      read.stacks.push_back(std::move(item));
    } else if (!Inventory::holdsNothing(item)) {
      extra.push_back(std::move(item));
    }
    for (Item& piece : over.stacks) extra.push_back(std::move(piece));
  }
  read.moved = list.size() > slots || !extra.empty();
  if (!read.moved) return read;
  // A short list's missing slots are empty ones.
  read.stacks.resize(slots, Inventory::emptyItem());
  const std::size_t none = Inventory::fitLateStacks(read.stacks, extra);
  // Each takes the first empty slot after the one before it: those that
  // found none are the last ones.
  if (beside) read.spilled.assign(extra.end() - static_cast<std::ptrdiff_t>(none), extra.end());
  const std::string fate = beside ? std::string("dropped beside ") + beside : std::string("left out");
  if (list.size() > slots) {
    std::string what = "has " + std::to_string(list.size()) + " slots of " + std::to_string(slots) +
                       "; the stacks past them move into its empty slots";
    if (none > 0) what += ", and " + std::to_string(none) + " that found none are " + fate;
    reader.note(whose, key, what);
  } else if (none > 0) {
    reader.note(whose, key,
                "has no empty slot left for " + std::to_string(none) + " of the stacks over a full one; they are " +
                    fate);
  }
  return read;
}

Item SavedRecords::mendStack(SaveReader& reader, const Value& list, std::size_t index, const std::string& whose,
                             bool holesAllowed, Overflow* over) {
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
  std::int64_t beyond = 0;
  if (type == "air") {
    stored.whole("count", 0, 0, 0, Absent::Warn, Beyond::Nearest);
  } else {
    beyond = stackCount(stored, type, 0, over);
  }
  stackData(stored, type);
  Item item = Item::deserialize(entry);
  for (Item& part : stacksOf(item, beyond)) over->stacks.push_back(std::move(part));
  return item;
}

void SavedRecords::dropSpilled(World& world, std::vector<SaveReader::Spilled> spilled) {
  for (SaveReader::Spilled& drop : spilled) world.throwDrop(drop.stack.type, drop.stack.count, drop.x, drop.y, drop.stack.data);
}

void SavedRecords::mendPlayer(SaveReader& reader, const Value& player,
                              const std::optional<orvane::Point>& spawnPlace, bool creative) {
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
  // A place is a pair: one half of it is no place.
  if (const auto unsound = spawnPlace ? unsoundPlayerPlace(player, creative) : std::vector<const char*>();
      !unsound.empty()) {
    warnEach(record, unsound,
             "the player is read at the spawn place " + Value(spawnPlace->x).toString() + ", " +
                 Value(spawnPlace->y).toString());
    player.set("x", spawnPlace->x);
    player.set("y", spawnPlace->y);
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
    // Healing may just pass the kind's full health by its last step. A blow
    // takes 5 from what is left of it (Scene_GameInteraction), and the
    // object's next step breaks it at or below 0: a save between the two
    // keeps down to -5, and the object breaks as it is read, as in play.
    // Lower, it was never saved by the game: it stands whole.
    const double full = kind.get("maxHealth").toNumber(0);
    const Value health = record.get("health");
    if (health.isNumber() && health.toNumber() < kLowestHealth) {
      object.mend("health", "is out of range", full);
    } else {
      object.number("health", kLowestHealth, full + 0.01, full, Absent::Warn, Beyond::Nearest);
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
    for (const char* list : {"fuel", "input", "output"}) stackList(object, list, Inventory::kCampfireSlots);
    // The burning fuel is a picture of the stack last loaded, which stays in
    // its fuel slot: it holds nothing of its own, and a broken campfire
    // drops none of it.
    stackList(object, "currentFuel", Inventory::kCampfireSlots, nullptr);
    // A fuel timer goes on counting down below 0 after the last fuel burnt
    // out, for as long as the burnt stack stays (Campfire::burn); cooking
    // goes on counting up while the output is full (Campfire::cook).
    numberList(object, "fuelTimers", std::numeric_limits<double>::lowest(), longestBurn());
    numberList(object, "itemTimers", 0, std::numeric_limits<double>::max());
  } else if (type == "door_wood") {
    object.flag("isClosed", true);
    direction(object, "direction", Absent::Warn);
    // What breaking the door gives back and how it is drawn: the item it
    // was placed from, one of the doors (Scene_GameInteraction, placeDoor).
    if (const Value doorType = record.get("doorType");
        !(doorType.isString() && BlockInfo::inBlockGroup("door_wood", doorType.asString()))) {
      const Value doors = BlockInfo::blockGroups.get("door_wood");
      object.mend("doorType", doorType.isString() ? "is not one of the game's doors" : "is not a text",
                  doors.isMap() && doors.size() > 0 ? Value(doors.asMap().keys().front()) : Value("door_wood_pine"));
    }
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
  // What it holds over a full stack lies beside it as drops of their own, up
  // to what the inventory takes when every slot is full: the most a player
  // could pick up of it.
  Overflow over{Inventory::kSlots, {}, "the inventory"};
  std::int64_t beyond = stackCount(drop, type.asString(), 1, &over);
  stackData(drop, type.asString());
  for (Item& part : stacksOf(Item::deserialize(record), beyond)) {
    reader.spill(std::move(part), record.get("x").toNumber(), record.get("y").toNumber());
  }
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
  // Seconds since it last fired: below its period, a frame's time is added
  // to it (Scene_Game::runTimers), and a frame may be as long as the clock
  // tells.
  timer.number("tick", 0, period + kLongestFrame, 0, Absent::Keep, Beyond::Nearest);
  if (World::isPlantTimer(kind)) {
    // A growing plant: its cell, where it was planted, and a chance that
    // falls by 2 a tick from 200, and on below 0 while the regions beside
    // the plant are away (Scene_Game::runTimers). One without them looks for
    // its plant at the world's origin and ends, as it always has.
    timer.whole("blockX", INT32_MIN, INT32_MAX, World::floorToInt(record.get("x").toNumber()), Absent::Keep);
    timer.whole("blockY", 0, INT32_MAX, World::floorToInt(record.get("y").toNumber()), Absent::Keep);
    timer.number("chance", std::numeric_limits<double>::lowest(), 200, 200, Absent::Keep, Beyond::Nearest);
  }
  return true;
}

bool SavedRecords::mendLight(SaveReader& reader, const std::string& whose, const Value& record) {
  // The sky's light is the lighting's own and never stored: every light a
  // chunk holds is a point light (World::setLight).
  const Value type = record.get("type");
  if (type != Value("radial")) {
    reader.warn(whose, "type", record.has("type") ? &type : nullptr, "is not one the game places",
                "the light is left out");
    return false;
  }
  Record light(reader, record, whose);
  // A torch's, in white, where there is no number. Below 1 a light gives
  // nothing, or (below 0) more than white.
  light.whole("size", 1, Light::kTorchSize, Light::kTorchSize, Absent::Warn, Beyond::Nearest);
  light.whole("color", 0, 0xFFFFFF, 0xFFFFFF, Absent::Warn, Beyond::Nearest);
  return true;
}
