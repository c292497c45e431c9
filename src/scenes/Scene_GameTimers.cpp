// World timers: the slow processes that run whether or not anyone looks. A
// burning campfire eats its fuel and cooks its inputs, a sapling grows into
// a tree and a cotton plant into a bush. Each timer is a record kept by the
// world and its region, so it is saved with the region; this pass advances
// them once per frame that is not paused and removes those that are done.
#include <cmath>
#include <cstdint>
#include <string>

#include "app/FloorInt.h"
#include "app/Main.h"
#include "app/SW2Helpers.h"
#include "content/BlockInfo.h"
#include "content/Inventory.h"
#include "content/Item.h"
#include "generation/WorldGenerator.h"
#include "orvane/Random.h"
#include "scenes/Scene_Game.h"
#include "world/SavedRecords.h"
#include "world/World.h"

namespace scenes {

using orvane::Value;

namespace {

std::string textOf(const Value& v) {
  if (v.isNull()) return "";
  return v.isString() ? v.asString() : v.toString();
}

// Whole numbers stay integers in the saved record.
Value numberValue(double v) {
  if (v == std::trunc(v) && std::fabs(v) <= 2147483647.0) return Value(static_cast<std::int32_t>(v));
  return Value(v);
}

// The six parallel slot lists of a campfire record.
class Campfire {
 public:
  static constexpr std::size_t kSlots = Inventory::kCampfireSlots;

  explicit Campfire(Value record) : record_(std::move(record)) {}

  // One tick of burning and cooking.
  void tick() {
    const std::int32_t heat = burn();
    cook(heat);
  }

 private:
  Item item(const char* list, std::size_t i) const { return Item::deserialize(record_.get(list).at(i)); }
  void put(const char* list, std::size_t i, const Item& item) {
    store(list, i, item.serialize(), Inventory::emptyItem().serialize());
  }
  double number(const char* list, std::size_t i) const { return record_.get(list).at(i).toNumber(0); }
  void setNumber(const char* list, std::size_t i, double v) { store(list, i, numberValue(v), Value(0)); }
  // A list short of the slot, or no list at all (an edited save), is made
  // whole first, as the panel makes it when it opens: a result stored
  // nowhere would be lost with the input it was cooked from.
  void store(const char* list, std::size_t i, Value value, const Value& empty) {
    const Value held = SavedRecords::listIn(record_, list, kSlots);
    orvane::ValueArray& entries = held.asArray();
    while (entries.size() <= i) entries.push_back(empty.clone());
    entries[i] = std::move(value);
  }

  // Burns a tick of every fuel slot, loading the next item where one has
  // burnt out; answers the heat of the items that were burning.
  std::int32_t burn() {
    std::int32_t heat = 0;
    for (std::size_t i = 0; i < kSlots; ++i) {
      const Item current = item("currentFuel", i);
      double left = number("fuelTimers", i);
      if (current.count > 0) left -= 1;
      Item fuel = item("fuel", i);
      const BlockDefinition& fuelKind = fuel.getBlockInfo();
      if (left <= 0 && fuel.count > 0 && fuelKind.has("fuel")) {
        put("currentFuel", i, fuel.clone());
        left = fuelKind.get("fuel").get("amount").toNumber(0);
        if (fuel.type == "bucket_lava") {
          fuel.type = "bucket_empty";
        } else {
          fuel.count -= 1;
        }
        put("fuel", i, fuel);
      }
      setNumber("fuelTimers", i, left);
      const BlockDefinition& burning = current.getBlockInfo();
      // A slot loaded from empty this tick gives its heat from the next.
      if (left > 0 && current.count > 0 && burning.has("fuel")) {
        heat = static_cast<std::int32_t>(std::trunc(heat + burning.get("fuel").get("speed").toNumber(0)));
      }
    }
    return heat;
  }

  void cook(std::int32_t heat) {
    // A stack of count 0 is an empty slot: it shares no heat and cooks
    // nothing, so no input divides by zero.
    std::int32_t cooking = 0;
    for (std::size_t i = 0; i < kSlots; ++i) cooking += item("input", i).count >= 1 ? 1 : 0;
    for (std::size_t i = 0; i < kSlots; ++i) {
      Item input = item("input", i);
      const BlockDefinition& kind = input.getBlockInfo();
      if (input.count < 1 || !kind.has("smelt")) continue;
      const Value smelt = kind.get("smelt");
      const double progress = number("itemTimers", i) + smelt.get("speed").toNumber(0) / cooking * heat;
      setNumber("itemTimers", i, progress);
      if (!smelt.has("amount") || !(progress >= smelt.get("amount").toNumber(0))) continue;
      if (!produce(textOf(smelt.get("into")))) continue;
      input.count -= 1;
      put("input", i, input.count <= 0 ? Inventory::emptyItem() : input);
      setNumber("itemTimers", i, 0);
    }
  }

  // One result into the first output slot that takes it.
  bool produce(const std::string& into) {
    const BlockDefinition& kind = BlockInfo::get(into);
    for (std::size_t o = 0; o < kSlots; ++o) {
      Item out = item("output", o);
      if (out.type == into && kind.has("stackSize") && kind.number("stackSize") > out.count) {
        out.count += 1;
      } else if (out.count == 0 || out.type.empty()) {
        out = Item(into, 1);
      } else {
        continue;
      }
      put("output", o, out);
      return true;
    }
    return false;
  }

  Value record_;
};

}  // namespace

void Scene_Game::runTimers() {
  const double timeDelta = Main::Instance->timeDelta;
  // Timers remove themselves as they finish: walk the ids as they stood.
  for (const std::string& id : world->timers.asMap().keys()) {
    Value timer = world->timers.get(id);
    if (!timer.isMap() || world->timerWaits(id)) continue;
    if (!timer.has("tick")) timer.set("tick", 0);
    const double tick = timer.get("tick").toNumber(0);
    const double tickTime = timer.get("tickTime").toNumber(0);
    if (tick < tickTime) {
      timer.set("tick", tick + timeDelta);
      continue;
    }
    // A period of 0 (a damaged save) would make the remainder not a number.
    timer.set("tick", tickTime > 0 ? std::fmod(tick, tickTime) : 0.0);

    const std::string type = textOf(timer.get("type"));
    const std::int32_t region = timer.get("region").toInt(0);
    if (type == "campfire") {
      Value object = world->objects.get(id);
      if (!object.isMap()) {
        world->removeTimer(id, region);
        return;
      }
      Campfire(object).tick();
      continue;
    }
    if (!World::isPlantTimer(type)) continue;

    const double chance = timer.get("chance").toNumber(0) - 2;
    timer.set("chance", numberValue(chance));
    if (!(chance <= 0) && SW2Helpers::randomNumber(0, std::floor(chance)) != 0) continue;
    const double blockX = timer.get("blockX").toNumber(0);
    const double blockY = timer.get("blockY").toNumber(0);
    if (!world->getRegion(blockX - 10, true) || !world->getRegion(blockX + 10, true)) continue;

    const std::string plant = world->getFG(blockX, blockY).name();
    if (plant == "cotton") {
      bool grown = false;
      if (orvane::Random::next() < 0.4) {
        if (world->getFG(blockX, blockY + 2).isAir() && world->getFG(blockX + 1, blockY + 1).isAir()) {
          grown = world->addObject("cotton_large", blockX - 0.5, blockY).isMap();
        }
      } else if (world->getFG(blockX, blockY + 2).isAir()) {
        grown = world->addObject("cotton_small", blockX, blockY).isMap();
      }
      if (grown) {
        world->mineFG(blockX, blockY);
        world->removeTimer(id, region);
      }
    } else if (plant == "sapling_birch" || plant == "sapling_orange" || plant == "sapling_pine") {
      const std::string tree = plant.substr(8);
      const std::int32_t x = floorInt(blockX);
      const std::int32_t y = floorInt(blockY);
      if (WorldGenerator::makeTree(x, y, tree, std::nullopt, *world)) {
        world->unloadChunksAround(floorInt(x / 8.0), floorInt(y / 8.0), 2);
        world->removeTimer(id, region);
      }
    } else {
      world->removeTimer(id, region);
    }
  }
}

}  // namespace scenes
