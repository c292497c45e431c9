// A region's records edited by hand are read as the game could have written
// them: each value it could not have written is put right with one warning,
// a record without a kind or a place is left out, and the file as it stood
// is kept beside it.

#include "world/SavedRecords.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <limits>
#include <tuple>
#include <string>
#include <vector>

#include "content/Item.h"
#include "content/ObjectInfo.h"
#include "orvane/Log.h"
#include "orvane/Serializer.h"
#include "orvane/Unserializer.h"
#include "orvane/platform/FileSystem.h"
#include "src/world/RegionRecordsFixture.h"
#include "src/world/WorldFixture.h"
#include "world/Region.h"
#include "world/WorldChunk.h"

using orvane::Value;
using orvane::platform::FileSystem;

namespace {

using namespace fixture::records;

class SavedRecordsTest : public WorldTestBase {
 protected:
  // Whether a chunk of the world lists the entity.
  bool listed(const std::string& key) const {
    for (const auto& [at, chunk] : world->worldChunks) {
      if (chunk->entities && chunk->entities->has(key)) return true;
    }
    return false;
  }
  // A new world whose region 0 file holds the one record, not yet read.
  void worldWith(const char* kind, const char* key, const Value& record) {
    world->close();
    world.reset();
    std::filesystem::remove_all(storePath("test"));
    writeFile(regionPath(0), regionFile({{kind, key, record}}));
    world = World::fromNew("test", fixture::worldStore("test"), 1234, "survival");
  }
  // Saved and opened again, region 0 reads as it was written, with its
  // drops, and finds nothing to put right.
  void readsBackWithDrops(std::size_t drops) {
    orvane::LogCapture again;
    reopen();
    ASSERT_TRUE(world);
    world->getRegion(0);
    EXPECT_EQ(world->drops.size(), drops);
    EXPECT_FALSE(again.contains("Warning!")) << again.text();
  }
};

Value set(Value record, const char* key, Value v) {
  record.set(key, v);
  return record;
}

struct Case {
  const char* what;
  const char* kind;  // "object", "drop", "mob", "timer"
  Value stored;
  std::function<void(Value&)> edit;  // the edit of the record as stored
  std::function<void(Value&)> read;  // the record as read, from the stored one; null: left out
  const char* warning;               // the one warning, or null for none
};

}  // namespace

TEST_F(SavedRecordsTest, EachFieldOfARegionsRecordsIsReadAsTheGameCouldHaveWrittenIt) {
  const double inf = std::numeric_limits<double>::infinity();
  const std::int32_t coal = Item::stackSize("coal");
  auto field = [](const char* key, Value v) { return [=](Value& r) { r.set(key, v); }; };
  auto without = [](const char* key) { return [=](Value& r) { r.remove(key); }; };
  auto itemCount = [](std::size_t slot, Value v) {
    return [=](Value& r) { r.get("items").asArray()[slot].set("count", v); };
  };
  const std::function<void(Value&)> same = [](Value&) {};
  const std::function<void(Value&)> leftOut;
  const Case cases[] = {
      // Sound records stay exactly as stored.
      {"a chest as the game writes it", "object", chest(), same, same, nullptr},
      {"a chest healing past its full health by its last step", "object", chest(), field("health", 50.005), same,
       nullptr},
      {"a door", "object", door(), same, same, nullptr},
      {"a campfire", "object", campfire(), same, same, nullptr},
      {"a drop saved as it crossed into the next chunk", "drop", drop(), field("x", 16.5), same, nullptr},
      {"a mob", "mob", mob(), same, same, nullptr},
      {"a growing plant", "timer", growth(), same, same, nullptr},
      // What the game writes after any length of play: a campfire that
      // burnt out long ago, an input cooking on while the output is full,
      // an object saved between a blow on its last points and its breaking,
      // a tick after the longest frame, a plant whose neighbours are away.
      {"a burnt-out campfire", "object", campfire(), field("fuelTimers", Value::array({-3e7, 300, 0})), same,
       nullptr},
      {"cooking on", "object", campfire(), field("itemTimers", Value::array({0, 1e12, 0})), same, nullptr},
      {"an object hit on its last point", "object", chest(), field("health", -5), same, nullptr},
      {"a tick after the longest frame", "timer", fireTimer(), field("tick", 0.2 + SavedRecords::kLongestFrame), same,
       nullptr},
      {"a chance long past 0", "timer", growth(), field("chance", -4e9), same, nullptr},
      {"a door of each kind", "object", door(), field("doorType", "door_wood_orange"), same, nullptr},
      // What the panels and the rules read as empty stays.
      {"a campfire without its lists", "object", campfire(), without("fuel"), same, nullptr},
      {"a campfire without its timers", "object", campfire(), without("fuelTimers"), same, nullptr},
      {"a chest's slot that is no stack", "object", chest(), [](Value& r) { r.get("items").asArray()[1] = 7; },
       same, nullptr},
      // Objects.
      {"health as text", "object", chest(), field("health", "abc"), field("health", 50),
       "chest object1's health \"abc\" is not a number; read as 50."},
      {"health missing", "object", chest(), without("health"), field("health", 50),
       "chest object1's health is missing; read as 50."},
      {"health below a blow's", "object", chest(), field("health", -6), field("health", 50),
       "chest object1's health -6 is out of range; read as 50."},
      {"health past full", "object", chest(), field("health", 1e9), field("health", 50.01),
       "chest object1's health 1000000000 is out of range; read as 50.01."},
      {"hit animation not a number", "object", chest(), field("hitAnimation", std::nan("")),
       field("hitAnimation", 0), "chest object1's hitAnimation NaN is not a number; read as 0."},
      {"a stack's count as text", "object", chest(), itemCount(0, "abc"), itemCount(0, 1),
       "chest object1's items slot 0 count \"abc\" is not a number; read as 1."},
      // Past what its 20 slots hold, as 20 full stacks; one finds no slot.
      {"a stack's count past a stack", "object", chest(), itemCount(2, 1e300),
       [](Value& r) {
         Value items = Value::array({stack("dirt", 5)});
         for (int i = 1; i < 20; ++i) items.push(stack("torch", Item::stackSize("torch")));
         r.set("items", items);
       },
       "items slot 2 count 1e+300 is more than the whole list holds"},
      {"a stack's count a fraction", "object", chest(), itemCount(0, 2.5), itemCount(0, 3),
       "items slot 0 count 2.5 is not a whole number; read as 3."},
      {"a door neither open nor closed", "object", door(), field("isClosed", "yes"), field("isClosed", true),
       "door_wood object1's isClosed \"yes\" is not a flag; read as true."},
      {"a door facing no side", "object", door(), field("direction", 0), field("direction", 1),
       "door_wood object1's direction 0 is out of range; read as 1."},
      {"a campfire's timer as text", "object", campfire(), field("fuelTimers", Value::array({0, "a", 0})),
       field("fuelTimers", Value::array({0, 0, 0})), "campfire object1's fuelTimers 1 \"a\" is not a number; read as 0."},
      {"a campfire's timer past counting", "object", campfire(), field("itemTimers", Value::array({0, 0, inf})),
       field("itemTimers", Value::array({0, 0, 0})), "itemTimers 2 Infinity is out of range; read as 0."},
      {"a fuel timer past the longest burn", "object", campfire(), field("fuelTimers", Value::array({0, 301, 0})),
       field("fuelTimers", Value::array({0, 300, 0})), "campfire object1's fuelTimers 1 301 is out of range; read as 300."},
      {"cooking gone back", "object", campfire(), field("itemTimers", Value::array({-2, 0, 0})),
       field("itemTimers", Value::array({0, 0, 0})), "campfire object1's itemTimers 0 -2 is out of range; read as 0."},
      {"a campfire's timers short of its slots", "object", campfire(), field("fuelTimers", Value::array({5})),
       field("fuelTimers", Value::array({5, 0, 0})), "campfire object1's fuelTimers has 1 entries; filled to 3 with 0."},
      {"a campfire's timers as a number", "object", campfire(), field("fuelTimers", -inf),
       field("fuelTimers", Value::array({0, 0, 0})),
       "campfire object1's fuelTimers -Infinity is not a list; read as [0,0,0]."},
      {"a campfire's timers by slot", "object", campfire(), field("itemTimers", Value::map({{"2", 7.5}})),
       field("itemTimers", Value::array({0, 0, 7.5})),
       "campfire object1's itemTimers {2 => 7.5} is not a list; read as one, each number in the slot its key names."},
      {"a chest's stacks by slot", "object", chest(),
       field("items", Value::map({{"0", stack("dirt", 5)}, {"2", stack("torch", 3)}})),
       field("items", Value::array({stack("dirt", 5), Value(), stack("torch", 3)})),
       "is not a list; read as one, each stack in the slot its key names."},
      {"a campfire's stacks under other keys", "object", campfire(),
       field("fuel", Value::map({{"a", stack("coal", 2)}, {"7", stack("wood_pine", 1)}})),
       field("fuel", Value::array({stack("coal", 2), stack("wood_pine", 1)})), "campfire object1's fuel {a => {type => coal"},
      {"a door of a kind the game has not", "object", door(), field("doorType", "door_gold"),
       field("doorType", "door_wood_pine"),
       "door_wood object1's doorType \"door_gold\" is not one of the game's doors; read as \"door_wood_pine\"."},
      {"a door of no kind", "object", door(), without("doorType"), field("doorType", "door_wood_pine"),
       "door_wood object1's doorType is missing; read as \"door_wood_pine\"."},
      {"an id not its key", "object", chest(), field("id", "object9"), field("id", "object1"),
       "chest object1's id \"object9\" is not the object's own; read as \"object1\"."},
      {"an object of no kind", "object", chest(), field("type", 7), leftOut,
       "object object1's type 7 is not a text; the object is left out."},
      {"an object without a place", "object", chest(), field("x", "abc"), leftOut,
       "chest object1's x \"abc\" is no place; it is left out."},
      {"an object below the world", "object", chest(), field("y", -3), leftOut, "y -3 is no place"},
      // Drops.
      {"a drop's count as text", "drop", drop(), field("count", "abc"), field("count", 1),
       "drop drop1's count \"abc\" is not a number; read as 1."},
      {"a drop of none", "drop", drop(), field("count", 0), field("count", 1),
       "drop drop1's count 0 is out of range; read as 1."},
      {"a drop past a stack", "drop", drop(), field("count", 1e300), field("count", coal),
       "drop drop1's count 1e+300 is more than the inventory holds; read as 100, and the 3900 over it as stacks of "
       "their own."},
      {"a drop of air", "drop", drop(), field("type", "air"), leftOut, "drop drop1's type \"air\" is no item"},
      {"a drop too fast to follow", "drop", drop(), field("ySpeed", 100), field("ySpeed", 0),
       "drop drop1's ySpeed 100 is out of range; read as 0."},
      {"a drop burning by a text", "drop", drop(), field("burnTimer", "abc"), without("burnTimer"),
       "drop drop1's burnTimer \"abc\" is not a number; the drop is not burning."},
      {"a drop burning longer than lava lights it", "drop", drop(), field("burnTimer", 7), field("burnTimer", 1),
       "burnTimer 7 is out of range; read as 1."},
      {"a drop listed in no chunk", "drop", drop(), field("lastInChunk", "x"),
       field("lastInChunk", Value::map({{"x", 1}, {"y", 25}})), "drop drop1's lastInChunk \"x\" is no chunk"},
      // Mobs.
      {"a mob that names the player", "mob", mob(), field("id", "char"), field("id", "zombie1"),
       "mob zombie1's id \"char\" is not the mob's own; read as \"zombie1\"."},
      {"a mob's frame not a number", "mob", mob(), field("textureFrame", std::nan("")), field("textureFrame", 1),
       "mob zombie1's textureFrame NaN is not a number; read as 1."},
      // Timers.
      {"a timer naming another region", "timer", growth(), field("region", 7), field("region", 0),
       "timer t1's region 7 is not the timer's region; read as 0."},
      {"a campfire's timer without a period", "timer", fireTimer(), field("tickTime", 0), field("tickTime", 0.2),
       "timer t1's tickTime 0 is out of range; read as 0.2."},
      {"a growth timer's chance as text", "timer", growth(), field("chance", "soon"), field("chance", 200),
       "timer t1's chance \"soon\" is not a number; read as 200."},
      {"a growth timer's cell as text", "timer", growth(), field("blockY", "abc"), field("blockY", 230),
       "timer t1's blockY \"abc\" is not a number; read as 230."},
      {"a timer of a kind the rules do not know", "timer", set(growth(), "type", "geyser"), without("chance"), same,
       nullptr},
      {"a timer without a place", "timer", growth(), without("x"), leftOut, "timer t1's x is missing"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    world->close();
    world.reset();
    std::filesystem::remove_all(storePath("test"));
    const std::string kind = c.kind;
    const std::string key = kind == "timer" ? "t1" : kind == "mob" ? "zombie1" : kind + "1";
    Value stored = c.stored.clone();
    c.edit(stored);
    writeFile(regionPath(0), regionFile({{c.kind, key, stored}}));
    world = World::fromNew("test", fixture::worldStore("test"), 1234, "survival");
    orvane::LogCapture log;
    Region* region = world->getRegion(0);
    const bool timer = std::string(c.kind) == "timer";
    const Value read = (timer ? region->timers : region->entityObject(c.kind)).get(key);
    if (!c.read) {
      EXPECT_TRUE(read.isNull()) << read.toString();
      EXPECT_FALSE((timer ? world->timers : world->entityObject(c.kind)).has(key));
    } else {
      Value expected = stored.clone();
      c.read(expected);
      EXPECT_EQ(read, expected) << read.toString() << "\n" << expected.toString();
    }
    if (c.warning) {
      EXPECT_EQ(fixture::occurrences(log.text(), c.warning), 1u) << log.text();
      EXPECT_EQ(copiesOf(regionPath(0), "edited").size(), 1u) << "the file as it stood is kept";
    } else {
      EXPECT_FALSE(log.contains("Warning!")) << log.text();
      EXPECT_TRUE(copiesOf(regionPath(0), "edited").empty());
    }
    if (c.read && !timer) {
      EXPECT_TRUE(listed(key));
    }
  }
}

// Stacks past a chest's 20 slots move into its empty ones, as the generator
// fills a chest; what finds none is dropped beside the chest, as its stacks
// drop when it breaks, said with a count.
TEST_F(SavedRecordsTest, AChestsStacksPastItsSlotsMoveIntoItsEmptyOnes) {
  Value items = Value::array();
  for (int i = 0; i < 25; ++i) items.push(i == 4 ? Value() : stack("dirt", i + 1));
  Value record = chest();
  record.set("items", items);
  writeFile(regionPath(0), regionFile({{"object", "object1", record}}));
  orvane::LogCapture log;
  const Value read = world->getRegion(0)->objects.get("object1").get("items");
  ASSERT_EQ(read.size(), 20u);
  EXPECT_EQ(read.at(4).get("count"), Value(21)) << "the first stack past the slots takes the hole";
  EXPECT_EQ(read.at(19).get("count"), Value(20));
  EXPECT_TRUE(log.contains("items has 25 slots of 20; the stacks past them move into its empty slots, and 4 that "
                           "found none are dropped beside it."))
      << log.text();
  std::vector<std::int32_t> dropped;
  for (const auto& [key, drop] : world->drops.asMap()) {
    dropped.push_back(drop.get("count").toInt());
    EXPECT_TRUE(listed(key));
  }
  std::sort(dropped.begin(), dropped.end());
  EXPECT_EQ(dropped, (std::vector<std::int32_t>{22, 23, 24, 25}));
}

// A stack over its kind's stack size in a container keeps a full stack in
// its slot, and the rest goes as full stacks and a last part into the
// empty slots; what finds none is dropped where the container drops its
// stacks when it breaks. Nothing it held is lost. A campfire's burning fuel
// is a picture of the stack in its fuel slot, and holds none of its own.
TEST_F(SavedRecordsTest, AStackOverItsKindsSizeInAContainerIsReadAsFullStacks) {
  const std::int32_t coal = Item::stackSize("coal");
  ASSERT_EQ(coal, 100) << "the counts below are a coal stack's";
  Value fullChest = chest();
  Value full = Value::array();
  for (int i = 0; i < 20; ++i) full.push(i == 3 ? stack("coal", 250) : stack("dirt", 100));
  fullChest.set("items", full);
  const struct {
    const char* what;
    Value record;
    const char* list;
    std::vector<std::int32_t> slots;  // the coal of each slot of the list, as read
    std::vector<std::int32_t> drops;  // the coal dropped
    const char* warning;
  } cases[] = {
      {"a chest's coal ×150", set(chest(), "items", Value::array({stack("coal", 150)})), "items", {100, 50}, {},
       "chest object1's items slot 0 count 150 is more than a stack holds; read as 100, and the 50 over it as stacks "
       "of their own."},
      {"a full chest", fullChest, "items", {0, 0, 0, 100}, {100, 50},
       "chest object1's items has no empty slot left for 2 of the stacks over a full one; they are dropped beside "
       "it."},
      {"a campfire's fuel", set(campfire(), "fuel", Value::array({stack("coal", 250)})), "fuel", {100, 100, 50}, {},
       "fuel slot 0 count 250 is more than a stack holds"},
      {"a campfire's burning fuel", set(campfire(), "currentFuel", Value::array({stack("coal", 250)})),
       "currentFuel", {100}, {}, "currentFuel slot 0 count 250 is out of range; read as 100."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    worldWith("object", "object1", c.record);
    orvane::LogCapture log;
    const Value object = world->getRegion(0)->objects.get("object1");
    const Value list = object.get(c.list);
    std::vector<std::int32_t> slots;
    for (std::size_t i = 0; i < list.size() && i < c.slots.size(); ++i) {
      slots.push_back(list.at(i).get("type") == Value("coal") ? list.at(i).get("count").toInt() : 0);
    }
    EXPECT_EQ(slots, c.slots) << list.toString();
    std::vector<std::int32_t> drops;
    const orvane::Point origin = ObjectInfo::get(object.get("type").toString()).offsetFromOrigin();
    for (const auto& [key, drop] : world->drops.asMap()) {
      EXPECT_EQ(drop.get("type"), Value("coal"));
      drops.push_back(drop.get("count").toInt());
      EXPECT_EQ(drop.get("x").toNumber(), object.get("x").toNumber() + origin.x);
      EXPECT_EQ(drop.get("y").toNumber(), object.get("y").toNumber() + origin.y);
      EXPECT_TRUE(listed(key));
    }
    EXPECT_EQ(drops, c.drops);
    EXPECT_TRUE(log.contains(c.warning)) << log.text();
    EXPECT_EQ(copiesOf(regionPath(0), "edited").size(), 1u);
    readsBackWithDrops(c.drops.size());
  }
}

// A drop over a stack lies as drops of full stacks where it lay, up to what
// the inventory takes: a player picks up no more of it.
TEST_F(SavedRecordsTest, ADropOverItsKindsSizeIsReadAsDropsOfFullStacks) {
  const struct {
    double count;
    std::vector<std::int32_t> drops;
  } cases[] = {{250, {50, 100, 100}}, {1e300, std::vector<std::int32_t>(40, 100)}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.count);
    worldWith("drop", "drop1", set(drop(), "count", c.count));
    world->getRegion(0);
    std::vector<std::int32_t> drops;
    for (const auto& [key, held] : world->drops.asMap()) {
      EXPECT_EQ(held.get("type"), Value("coal"));
      EXPECT_EQ(held.get("x").toNumber(), 10.25);
      EXPECT_EQ(held.get("y").toNumber(), 201);
      EXPECT_TRUE(listed(key));
      drops.push_back(held.get("count").toInt());
    }
    std::sort(drops.begin(), drops.end());
    EXPECT_EQ(drops, c.drops);
    EXPECT_EQ(copiesOf(regionPath(0), "edited").size(), 1u);
    readsBackWithDrops(c.drops.size());
  }
}

// A chunk's lights are the game's point lights: a size up to a torch's (a
// size below 1 lights nothing, or more than white) and a colour of 24 bits.
TEST_F(SavedRecordsTest, AChunksLightsAreReadWithinThoseTheGameGives) {
  const Value torch = Value::map({{"x", 3.5}, {"y", 201.5}, {"origin", Value()}, {"type", "radial"}, {"size", 9},
                                  {"color", 0xFFBB77}});
  auto field = [](const char* key, Value v) { return [=](Value& r) { r.set(key, v); }; };
  auto without = [](const char* key) { return [=](Value& r) { r.remove(key); }; };
  const std::function<void(Value&)> same = [](Value&) {};
  const struct {
    const char* what;
    std::function<void(Value&)> edit, read;  // read null: left out
    const char* warning;                     // null: none
  } cases[] = {
      {"a torch's", same, same, nullptr},
      {"a campfire's", field("size", 4), field("size", 4), nullptr},
      {"lava's", field("color", 0x991100), field("color", 0x991100), nullptr},
      {"a negative size", field("size", -20), field("size", 1),
       "region 0 chunk X0Y25 light bX3Y1's size -20 is out of range; read as 1."},
      {"a size past a torch's", field("size", 2000000000), field("size", 9), "size 2000000000 is out of range; read as 9."},
      {"a size as text", field("size", "big"), field("size", 9), "size \"big\" is not a number; read as 9."},
      {"a colour past white", field("color", 0x1000000), field("color", 0xFFFFFF), "color 16777216 is out of range"},
      {"a colour missing", without("color"), field("color", 0xFFFFFF), "color is missing; read as 16777215."},
      {"the sky's", field("type", "sky"), nullptr, "type \"sky\" is not one the game places; the light is left out."},
      {"of no type", without("type"), nullptr, "light bX3Y1's type is missing; the light is left out."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    world->close();
    world.reset();
    std::filesystem::remove_all(storePath("test"));
    Value light = torch.clone();
    c.edit(light);
    Value data = regionFile({});
    data.get("worldChunks").get("0").set("25", Value::map({{"r", Value::array()},
                                                           {"b", Value()},
                                                           {"l", Value::map({{"bX3Y1", light}})},
                                                           {"e", Value()}}));
    writeFile(regionPath(0), data);
    world = World::fromNew("test", fixture::worldStore("test"), 1234, "survival");
    orvane::LogCapture log;
    world->getRegion(0);
    WorldChunk* chunk = world->findChunk(0, 25);
    ASSERT_TRUE(chunk && chunk->lights);
    const Light* read = chunk->lights->find("bX3Y1");
    if (!c.read) {
      EXPECT_FALSE(read);
    } else {
      Value expected = light.clone();
      c.read(expected);
      ASSERT_TRUE(read);
      EXPECT_EQ(read->serialize(), expected) << read->serialize().toString();
    }
    if (c.warning) {
      EXPECT_EQ(fixture::valueWarnings(log.text()), 1u) << log.text();
      EXPECT_TRUE(log.contains(c.warning)) << log.text();
      EXPECT_EQ(copiesOf(regionPath(0), "edited").size(), 1u);
    } else {
      EXPECT_FALSE(log.contains("Warning!")) << log.text();
      EXPECT_TRUE(copiesOf(regionPath(0), "edited").empty());
    }
  }
}

// Ids are unique in the world. A record copied by hand into a second region
// keeps both: the second is given an id of its own (a campfire's timer with
// it), is listed under it in the chunk its file lists it in, and both are
// saved.
TEST_F(SavedRecordsTest, ARecordUnderAnIdAnotherRegionHoldsIsGivenOneOfItsOwn) {
  writeFile(regionPath(0), regionFile({{"object", "object1", campfire()}, {"timer", "object1", fireTimer()}}));
  Value copy = campfire();
  copy.set("x", 160);
  copy.set("lastInChunk", Value::map({{"x", 20}, {"y", 25}}));
  Value copyTimer = fireTimer();
  copyTimer.set("x", 160);
  copyTimer.set("region", 1);
  writeFile(regionPath(1), regionFile({{"object", "object1", copy}, {"timer", "object1", copyTimer}}));
  orvane::LogCapture log;
  Region* first = world->getRegion(0);
  Region* second = world->getRegion(150);
  ASSERT_TRUE(first->objects.has("object1"));
  ASSERT_EQ(second->objects.size(), 1u);
  const std::string renamed = second->objects.asMap().keys()[0];
  EXPECT_NE(renamed, "object1");
  EXPECT_EQ(second->objects.get(renamed).get("id"), Value(renamed));
  EXPECT_TRUE(second->timers.has(renamed)) << "the campfire's timer follows it";
  EXPECT_TRUE(world->objects.get("object1").same(first->objects.get("object1")));
  EXPECT_TRUE(world->objects.get(renamed).same(second->objects.get(renamed)));
  EXPECT_TRUE(listed("object1"));
  const WorldChunk* chunk = world->findChunk(20, 25);
  ASSERT_TRUE(chunk && chunk->entities);
  EXPECT_TRUE(chunk->entities->has(renamed));
  EXPECT_FALSE(chunk->entities->has("object1"));
  EXPECT_TRUE(log.contains("region 1 object object1's id is held by another region's record as well; read as \"" +
                           renamed + "\"."))
      << log.text();
  EXPECT_FALSE(log.contains("not found")) << log.text();
  EXPECT_FALSE(log.contains("listed in no chunk")) << log.text();

  orvane::LogCapture again;
  reopen();
  ASSERT_TRUE(world);
  EXPECT_TRUE(world->getRegion(0)->objects.has("object1"));
  EXPECT_TRUE(world->getRegion(150)->objects.has(renamed));
  EXPECT_FALSE(again.contains("Warning!")) << again.text();
}

// A region file with content but no generation flag is no file the game
// wrote: made anew from the seed it would replace builds and chests. It is
// set aside, never written over.
TEST_F(SavedRecordsTest, ARegionFileWithoutItsGenerationFlagIsSetAsideAndTheRegionMadeAnew) {
  Value data = regionFile({{"object", "object1", chest()}});
  data.remove("generated");
  writeFile(regionPath(0), data);
  const std::string text = FileSystem::readText(regionPath(0));
  orvane::LogCapture log;
  Region* region = world->getRegion(0);
  EXPECT_TRUE(region->generated);
  EXPECT_FALSE(region->objects.isMap() && region->objects.has("object1"));
  EXPECT_FALSE(FileSystem::exists(regionPath(0)));
  const auto aside = copiesOf(regionPath(0), "corrupt");
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(FileSystem::readText(aside[0]), text);
  EXPECT_TRUE(log.contains("Region 0 has no generation flag")) << log.text();

  world->saveAll();
  EXPECT_TRUE(orvane::Unserializer::read(FileSystem::readText(regionPath(0))).get("generated").toBool());
  EXPECT_FALSE(orvane::Unserializer::read(FileSystem::readText(regionPath(0))).get("objects").has("object1"))
      << "nothing of the old file comes back";
}

// The file a reading put right is kept as it stood, once, before anything
// writes over it; a sound one is not copied.
TEST_F(SavedRecordsTest, TheFileAReadingPutRightIsKeptAsItStood) {
  Value record = chest();
  record.set("health", "abc");
  writeFile(regionPath(0), regionFile({{"object", "object1", record}}));
  Value sound = regionFile({}, 1);
  sound.set("biomeSpot", 160);
  writeFile(regionPath(1), sound);
  const std::string text = FileSystem::readText(regionPath(0));
  orvane::LogCapture log;
  world->getRegion(0);
  world->getRegion(150);
  const auto kept = copiesOf(regionPath(0), "edited");
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(FileSystem::readText(kept[0]), text);
  EXPECT_TRUE(log.contains("Warning! The file as it stood is kept as " + kept[0] + "\n")) << log.text() << kept[0];
  EXPECT_TRUE(copiesOf(regionPath(1), "edited").empty());
  world->saveAll();
  const Value saved = orvane::Unserializer::read(FileSystem::readText(regionPath(0)));
  EXPECT_EQ(saved.get("objects").get("object1").get("health"), Value(50)) << saved.toString();
  EXPECT_EQ(FileSystem::readText(kept[0]), text);
}
