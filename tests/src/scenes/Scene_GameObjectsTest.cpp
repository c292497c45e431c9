// Placed objects stepped one fixed step at a time: what holds each kind up and
// what it breaks into, container contents as saves and generation leave them,
// the fading hit animation, healing, the campfire's light, and the entity
// record services they share.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "content/ObjectInfo.h"
#include "orvane/Log.h"
#include "src/scenes/InteractionFixture.h"
#include "world/Region.h"

namespace {

using orvane::Value;
using Drops = std::map<std::string, std::int32_t>;

// Placement, stepping and drop-counting helpers over the world and scene that the interaction
// fixture sets up, with a reset that gives each case a clear stretch of ground.
class ObjectsTest : public InteractionSceneTest {
 protected:
  // y defaults to 200, one row above the stone floor that reset lays at 199. Tests write to the
  // returned record and expect the next step to see the change, so they rely on it being the
  // record the world holds.
  Value place(const std::string& type, double x, const Value& data = Value::map(), double y = 200) {
    Value record = world->addObject(type, x, y, data);
    EXPECT_TRUE(record.isMap()) << type;
    return record;
  }
  // Reads the chunk coordinates stored in the record's lastInChunk, so it finds the chunk even
  // after the object is gone from world->objects.
  WorldChunk* chunkOf(const Value& record) {
    const Value last = record.get("lastInChunk");
    return world->findChunk(last.get("x").toInt(), last.get("y").toInt());
  }
  // The id and chunk are resolved once, before the loop, so steps after a break still run with the
  // same chunk and an id that is no longer there.
  void step(const Value& record, int n = 1) {
    const std::string id = record.get("id").asString();
    WorldChunk* chunk = chunkOf(record);
    for (int i = 0; i < n; ++i) scene->objectPhysics(id, chunk);
  }
  bool standing(const Value& record) { return world->objects.has(record.get("id").asString()); }
  // Sums counts by type over all drops, so separate drops of one type add up: a campfire's fuel
  // stacks of coal 1, 2 and 3 give {"coal", 6}.
  Drops drops() {
    Drops found;
    for (const auto& [key, drop] : world->drops.asMap()) found[drop.get("type").asString()] += drop.get("count").toInt();
    return found;
  }
  // Objects go through removeEntity so their chunk and region lists are cleared too, while drops
  // are simply dropped from the map. The rebuilt stretch is x 15 to 25: row 199 stone and rows 200
  // to 206 air.
  void reset() {
    for (const std::string& id : world->objects.asMap().keys()) scene->removeEntity("object", id);
    world->drops = Value::map();
    for (int x = 15; x <= 25; ++x) {
      for (int y = 199; y <= 206; ++y) world->setFG(x, y, y == 199 ? "stone" : "air", false);
    }
  }
};

// Each case lays its own blocks, places the object one row above the stone floor, mines the blocks
// under it and steps it three times. The table shows a boulder held by its middle block alone, a
// chest in mid air, a cobweb with no orientation and an unknown kind all staying up. Tall grass
// and a door with no doorType break without dropping anything. A high roll (0.99) breaks a boulder
// into 10 rock and a low one (0.0) into 5.
TEST_F(ObjectsTest, EachKindBreaksIntoItsDropsWhenWhatHoldsItIsGone) {
  struct Cell {
    int x, y;
    const char* id;
  };
  struct Case {
    const char* what;
    const char* type;
    double x;
    Value data;
    std::vector<Cell> before;                  // blocks set before the object goes in
    std::vector<std::pair<int, int>> removed;  // blocks taken away under it
    std::vector<double> rolls;                 // pinned random numbers; none: a seeded run
    bool breaks;
    Drops dropped;
  } cases[] = {
      {"bed on the ground", "bed", 20, Value::map(), {}, {}, {}, false, {}},
      {"bed without its right support", "bed", 20, Value::map(), {}, {{21, 199}}, {}, true, {{"bed", 1}}},
      {"boulder on its middle block", "boulder", 20, Value::map(), {}, {{20, 199}, {22, 199}}, {}, false, {}},
      {"boulder on nothing", "boulder", 20, Value::map(), {}, {{20, 199}, {21, 199}, {22, 199}},
       {0.99, 0.1, 0.2, 0.3}, true, {{"rock", 10}}},
      {"boulder on nothing, low roll", "boulder", 20, Value::map(), {}, {{20, 199}, {21, 199}, {22, 199}},
       {0.0, 0.1, 0.2, 0.3}, true, {{"rock", 5}}},
      {"campfire on two blocks", "campfire", 19, Value::map(), {}, {{21, 199}}, {}, true, {{"campfire", 1}}},
      {"chest in mid air", "chest", 20, Value::map(), {}, {{20, 199}}, {}, false, {}},
      {"large cotton on dirt", "cotton_large", 20, Value::map(), {{20, 199, "dirt"}}, {}, {}, false, {}},
      {"large cotton on stone", "cotton_large", 20, Value::map(), {}, {}, {0.99, 0.1, 0.2, 0.3}, true,
       {{"cotton", 8}}},
      {"small cotton on grassy dirt", "cotton_small", 20, Value::map(), {{20, 199, "dirt_grass"}}, {}, {}, false,
       {}},
      {"small cotton, its dirt mined", "cotton_small", 20, Value::map(), {{20, 199, "dirt_grass"}}, {{20, 199}},
       {0.99, 0.1, 0.2, 0.3}, true, {{"cotton", 3}}},
      {"tall grass on stone", "grass_double", 20, Value::map(), {}, {}, {}, true, {}},
      {"tall mushroom on dirt", "mushroom_tall", 20, Value::map(), {{20, 199, "dirt"}}, {}, {}, false, {}},
      {"door on the ground", "door_wood", 20.375, Value::map({{"doorType", "door_wood_birch"}, {"isClosed", true}}),
       {}, {}, {}, false, {}},
      {"door without ground", "door_wood", 20.375,
       Value::map({{"doorType", "door_wood_birch"}, {"isClosed", true}}), {}, {{20, 199}}, {}, true,
       {{"door_wood_birch", 1}}},
      {"door of no kind", "door_wood", 20.375, Value::map({{"isClosed", true}}), {}, {{20, 199}}, {}, true, {}},
      {"cobweb in its corner", "cobweb2", 20, Value::map({{"orientation", 2}}),
       {{21, 200, "stone"}, {21, 201, "leaves_pine"}}, {}, {}, false, {}},
      {"cobweb losing its wall", "cobweb2", 20, Value::map({{"orientation", 2}}),
       {{21, 200, "stone"}, {21, 201, "leaves_pine"}}, {{21, 200}}, {0.99, 0.1, 0.2, 0.3}, true, {{"string", 5}}},
      {"cobweb on the wrong blocks", "cobweb2", 20, Value::map({{"orientation", 2}}),
       {{21, 200, "dirt"}, {21, 201, "leaves_pine"}}, {}, {0.0, 0.1, 0.2, 0.3}, true, {{"string", 1}}},
      {"cobweb without an orientation", "cobweb1", 20, Value::map(), {}, {{20, 199}}, {}, false, {}},
      {"a kind this step does not know", "statue", 20, Value::map(), {}, {}, {}, false, {}},
  };
  // Random numbers are pinned only after placing and mining, so neither of them uses the rolls.
  for (const Case& c : cases) {
    reset();
    for (const Cell& cell : c.before) world->setFG(cell.x, cell.y, cell.id, false);
    random.set({});
    const Value record = place(c.type, c.x, c.data);
    for (const auto& [x, y] : c.removed) world->mineFG(x, y);
    if (!c.rolls.empty()) random.set(c.rolls);
    step(record, 3);
    // Clearing the rolls keeps them from reaching the next case.
    random.set({});
    EXPECT_EQ(standing(record), !c.breaks) << c.what;
    EXPECT_EQ(drops(), c.dropped) << c.what;
    // Every drop lands at the object's x plus its offsetFromOrigin, and at row 200 plus the
    // offset's y.
    const orvane::Point offset = ObjectInfo::get(c.type).offsetFromOrigin();
    for (const auto& [key, drop] : world->drops.asMap()) {
      EXPECT_EQ(drop.get("x").toNumber(), c.x + offset.x) << c.what;
      EXPECT_EQ(drop.get("y").toNumber(), 200 + offset.y) << c.what;
    }
    // A broken object must also be gone from its chunk's entity list and from its region's
    // objects.
    if (c.breaks) {
      EXPECT_FALSE(chunkOf(record)->entities->has(record.get("id").asString())) << c.what;
      EXPECT_FALSE(world->getRegion(c.x)->objects.has(record.get("id").asString())) << c.what;
    }
  }
}

// With its data: a dyed wool keeps its colour, a tool its wear.
TEST_F(ObjectsTest, ABrokenContainerDropsEveryStackItHoldsWithItsData) {
  // data defaults to a null Value.
  auto stack = [](const char* type, std::int32_t count, Value data = {}) {
    return Value::map({{"type", type}, {"count", count}, {"data", data}});
  };
  // The table shows which stacks get through. Null entries, non-map entries, air, and counts of
  // zero or below are skipped, and an items value that is not an array gives only the container. A
  // battered chest drops chest_battered and a gilded one no chest at all. A campfire drops its
  // input, output and fuel but not its currentFuel.
  struct Case {
    const char* what;
    const char* type;
    double x;
    Value data;
    Drops dropped;
  } cases[] = {
      {"a generated chest with holes", "chest", 20,
       Value::map({{"items", Value::array({stack("stone", 5), stack("air", 0), Value(), stack("coal", 3, Value::map()),
                                           Value("junk"), stack("pickaxe_wood", 1, Value::map({{"damage", 3}}))})},
                   {"chestType", "battered"}}),
       {{"stone", 5}, {"coal", 3}, {"pickaxe_wood", 1}, {"chest_battered", 1}}},
      {"a chest of another kind", "chest", 20,
       Value::map({{"items", Value::array({stack("stone", 2)})}, {"chestType", "gilded"}}), {{"stone", 2}}},
      {"a plain chest with a short list", "chest", 20, Value::map({{"items", Value::array({stack("dirt", 4)})}}),
       {{"dirt", 4}, {"chest", 1}}},
      {"a chest whose items are no list", "chest", 20, Value::map({{"items", "oops"}}), {{"chest", 1}}},
      {"stacks counted down to nothing", "chest", 20,
       Value::map({{"items", Value::array({stack("stone", 0), stack("dirt", -3)})}}), {{"chest", 1}}},
      {"a campfire with short and missing lists", "campfire", 19,
       Value::map({{"input", Value::array({stack("iron_ore", 2)})},
                   {"fuel", Value::array({Value(), stack("coal", 1), stack("air", 0)})},
                   {"currentFuel", Value::array({stack("wood_pine", 9)})}}),
       {{"iron_ore", 2}, {"coal", 1}, {"campfire", 1}}},
      {"a full campfire", "campfire", 19,
       Value::map({{"input", Value::array({stack("iron_ore", 2), stack("gold_ore", 1), stack("air", 0)})},
                   {"output", Value::array({stack("iron_ingot", 4), stack("air", 0), stack("charcoal", 1)})},
                   {"fuel", Value::array({stack("coal", 1), stack("coal", 2), stack("coal", 3)})}}),
       {{"iron_ore", 2}, {"gold_ore", 1}, {"iron_ingot", 4}, {"charcoal", 1}, {"coal", 6}, {"campfire", 1}}},
  };
  // Setting health below zero and taking one step is enough to break it.
  for (const Case& c : cases) {
    reset();
    const Value record = place(c.type, c.x, c.data);
    record.set("health", -3);  // the last blow
    step(record);
    EXPECT_FALSE(standing(record)) << c.what;
    EXPECT_EQ(drops(), c.dropped) << c.what;
    // Only the pickaxe keeps its data. The coal stack, whose data is an empty map, drops with no
    // data field at all.
    for (const auto& [key, drop] : world->drops.asMap()) {
      if (drop.get("type") == Value("pickaxe_wood")) {
        EXPECT_EQ(drop.get("data"), Value::map({{"damage", 3}})) << c.what;
      } else {
        EXPECT_FALSE(drop.has("data")) << c.what << " " << drop.toString();
      }
    }
  }
}

// Per step, bed and cobweb lose 5 and the chest 3, and each stops at 0 (a bed at 2.7 goes straight
// to 0). Tall grass falls from 3 toward 2, and small cotton climbs from 0 to 2 and stays there.
TEST_F(ObjectsTest, TheHitAnimationFadesByKind) {
  struct Case {
    const char* type;
    double x;
    const char* soil;
    double start;
    std::vector<double> steps;
  } cases[] = {
      {"bed", 20, "stone", 20, {15, 10, 5, 0}},
      {"bed", 20, "stone", 2.7, {0, 0}},
      {"cobweb1", 20, "stone", 12, {7, 2, 0}},
      {"chest", 20, "stone", 20, {17, 14, 11, 8}},
      {"door_wood", 20.375, "stone", 4.9, {1, 0, 0}},
      {"boulder", 20, "stone", 7.5, {4, 1, 0}},
      {"grass_double", 20, "dirt", 3, {2.5, 2, 2}},
      {"cotton_small", 20, "dirt", 0, {2, 2}},
  };
  for (const Case& c : cases) {
    reset();
    // Dirt under the plants keeps them standing while their animation is read.
    world->setFG(20, 199, c.soil, false);
    const Value record = place(c.type, c.x);
    record.set("hitAnimation", c.start);
    std::vector<double> seen;
    for (std::size_t i = 0; i < c.steps.size(); ++i) {
      step(record);
      seen.push_back(record.get("hitAnimation").toNumber());
    }
    EXPECT_EQ(seen, c.steps) << c.type << " from " << c.start;
  }
}

// A chest regains 0.01 per step, so 10 becomes 11 after 100 steps, and 50 counts as full. A
// battered chest tops out at 12.5, a quarter of that: 10 plus 300 × 0.01 would be 13 but stops at
// 12.5, and 30 is brought down to 12.5 in a single step.
TEST_F(ObjectsTest, DamagedObjectsHealSlowlyAndABatteredChestOnlyToAQuarter) {
  struct Case {
    const char* what;
    const char* type;
    Value data;
    std::optional<double> health;
    int steps;
    std::optional<double> after;  // none: it broke
  } cases[] = {
      {"chest at 10", "chest", Value::map(), 10, 100, 11},
      {"chest at full health", "chest", Value::map(), 50, 10, 50},
      {"boulder at 79", "boulder", Value::map(), 79, 1, 79.01},
      {"battered chest at 10", "chest", Value::map({{"chestType", "battered"}}), 10, 300, 12.5},
      {"battered chest at 30", "chest", Value::map({{"chestType", "battered"}}), 30, 1, 12.5},
      {"chest without health", "chest", Value::map(), std::nullopt, 1, std::nullopt},
  };
  for (const Case& c : cases) {
    reset();
    const Value record = place(c.type, 20, c.data);
    if (c.health) {
      record.set("health", *c.health);
    } else {
      record.remove("health");
    }
    step(record, c.steps);
    EXPECT_EQ(standing(record), c.after.has_value()) << c.what;
    if (c.after) {
      EXPECT_NEAR(record.get("health").toNumber(), *c.after, 1e-9) << c.what;
    }
  }
  // Each case's reset clears the drops, so only the last case, the chest with no health, is left
  // in the tally.
  EXPECT_EQ(drops(), (Drops{{"chest", 1}})) << "a chest without health breaks at once";
}

// A single non-zero fuel timer is enough to keep the campfire burning. Chunks 0 to 4 by 23 to 27
// surround the lit chunk (2, 25) by two on each side. settle sets staleLighting back to -1 on
// every chunk, so stale reports only what the next step marks.
TEST_F(ObjectsTest, ABurningCampfireLightsItsCellOnceAndLosesTheLightWhenItGoesOut) {
  const Value campfire = place("campfire", 19, Value::map({{"fuelTimers", Value::array({0, 5, 0})}}));
  const std::string id = campfire.get("id").asString();
  auto stale = [&](int cx, int cy) { return world->findChunk(cx, cy)->staleLighting != -1; };
  auto settle = [&] {
    for (auto& [key, chunk] : world->worldChunks) chunk->staleLighting = -1;
  };
  WorldChunk* lit = world->createChunk(2, 25);
  for (int cx = 0; cx <= 4; ++cx) {
    for (int cy = 23; cy <= 27; ++cy) world->createChunk(cx, cy);
  }
  settle();

  step(campfire);
  // The light sits in chunk (2, 25), keyed by its cell there, at the centre of block (20, 201).
  ASSERT_TRUE(lit->lights && lit->lights->has("bX4Y1"));
  const Light& light = *lit->lights->find("bX4Y1");
  EXPECT_EQ(light.lightSourceType, "radial");
  EXPECT_EQ(light.lightSourceSize, 4);
  EXPECT_EQ(light.lightSourceColor, 0xFF9933);
  EXPECT_EQ(light.x, 20.5);
  EXPECT_EQ(light.y, 201.5);
  EXPECT_EQ(light.origin, (Light::Origin{"object", 20, 201, id}));
  EXPECT_TRUE(stale(4, 27)) << "the chunks two away are relit";

  settle();
  // While the light stays in place, further steps mark no chunk stale.
  step(campfire, 3);
  EXPECT_FALSE(stale(2, 25)) << "a light already there is left alone";
  EXPECT_FALSE(stale(4, 27));

  // Once every timer is zero the light is removed and the whole five-by-five block of chunks,
  // corners included, is marked stale. The campfire itself still stands.
  campfire.set("fuelTimers", Value::array({0, 0, 0}));
  step(campfire);
  EXPECT_FALSE(lit->lights->has("bX4Y1"));
  EXPECT_TRUE(stale(0, 23));
  EXPECT_TRUE(stale(4, 27));
  EXPECT_TRUE(standing(campfire));
}

// Only world->objects loses the id, so the chunk still lists it. The step then finds no record and
// takes the id off the chunk.
TEST_F(ObjectsTest, AStepForAGoneObjectTakesItOffItsChunksList) {
  const Value chest = place("chest", 20);
  const std::string id = chest.get("id").asString();
  WorldChunk* chunk = chunkOf(chest);
  world->objects.remove(id);
  ASSERT_TRUE(chunk->entities->has(id));
  scene->objectPhysics(id, chunk);
  EXPECT_FALSE(chunk->entities->has(id));
}

TEST_F(ObjectsTest, UpdatingAnEntityWritesTheSharedRecordAndQueuesItsChunk) {
  const Value door = place("door_wood", 20.375, Value::map({{"isClosed", true}}));
  const std::string id = door.get("id").asString();
  WorldChunk* chunk = chunkOf(door);
  // The chunk is taken off savingChunks first, so the check below shows that the update queued it
  // again.
  world->savingChunks.remove(chunk->id);
  scene->updateEntity("object", id, "isClosed", false);
  EXPECT_EQ(door.get("isClosed"), Value(false));
  EXPECT_EQ(world->getRegion(20)->objects.get(id).get("isClosed"), Value(false)) << "one record for both";
  EXPECT_TRUE(world->savingChunks.has(chunk->id));

  // An unknown id does not create a record.
  scene->updateEntity("object", "object-none", "isClosed", false);
  EXPECT_FALSE(world->objects.has("object-none"));
}

TEST_F(ObjectsTest, RemovingAnEntityTakesItOutOfItsChunkRegionAndWorld) {
  world->addDrop(false, "stone", 20, 200, 3);
  const std::string id = world->drops.asMap().begin()->first;
  WorldChunk* chunk = chunkOf(world->drops.get(id));
  // Taking the chunk off savingChunks first shows that the removal queues it again.
  world->savingChunks.remove(chunk->id);
  scene->removeEntity("drop", id);
  EXPECT_FALSE(world->drops.has(id));
  EXPECT_FALSE(world->getRegion(20)->drops.has(id));
  EXPECT_FALSE(chunk->entities->has(id));
  EXPECT_TRUE(world->savingChunks.has(chunk->id));

  // A chunk that lost its region still lets the entity go, with a warning.
  auto orphan = WorldChunk::make(40, 25, nullptr);
  // Made with a null region, loaded, and registered under its key, so the object's lastInChunk
  // leads to a chunk that has no region.
  orphan->isLoaded = true;
  world->worldChunks[World::chunkKey(40, 25)] = orphan;
  world->objects.set("object7", Value::map({{"type", "chest"}, {"lastInChunk", Value::map({{"x", 40}, {"y", 25}})}}));
  orvane::LogCapture log;
  scene->removeEntity("object", "object7");
  EXPECT_TRUE(log.contains("Warning: region at block 40 doesn't exist when removing object object7")) << log.text();
  EXPECT_FALSE(world->objects.has("object7"));
  // The region-less chunk is taken back out of the world's chunk map.
  world->worldChunks.erase(World::chunkKey(40, 25));
}

}  // namespace
