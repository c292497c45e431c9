// A world is played, saved, dropped from memory and opened again: every
// block, data map, light, update cell, entity, timer and the player come back
// as they were, and what was taken away stays away.

#include <gtest/gtest.h>

#include "src/world/WorldFixture.h"
#include "src/world/WorldSnapshot.h"

using orvane::Value;

namespace {

// Fixture for save-and-reload tests: `reopen` runs a full save-and-load cycle, and `removeEntity`
// deletes an entity from every place that holds it.
class WorldRoundTripTest : public WorldTestBase {
 protected:
  void SetUp() override {
    WorldTestBase::SetUp();
    // Numbers that the save files hold exactly.
    std::vector<double> numbers;
    // Each value is a multiple of 1/1024, so a double holds it exactly; for i=3, 1167%1024=143
    // gives 0.1396484375. Since 389 is odd, each block of 1024 values covers 0..1023 once, and the
    // 4096 values repeat that block four times.
    for (int i = 0; i < 4096; ++i) numbers.push_back(((i * 389) % 1024) / 1024.0);
    random.set(numbers);
  }

  Value snapshot() const { return fixture::worldSnapshot(*world); }

  // Resets the pointer so that the world that follows comes only from the save files; the ASSERT
  // fails if the load callback did not set `world` before `fromSave` returned.
  void reopen(const std::vector<int>& regions) {
    world->saveAll();
    world->close();
    world.reset();
    World::fromSave("test", [&](std::shared_ptr<World> w) { world = w; }, [] {});
    ASSERT_TRUE(world);
    // Touches the region holding x = rx*150, e.g. rx=-2 gives x=-300, so that region is loaded
    // before the snapshot is taken.
    for (int rx : regions) world->getRegion(rx * 150.0);
  }

  // Clears the entity from the chunk, the region and the world map, marks the region dirty and
  // queues the chunk, so the next save drops it.
  void removeEntity(const std::string& kind, const std::string& key) {
    Value map = world->entityObject(kind);
    // Read before `map.remove` below, since the chunk is found only through this entry.
    Value last = map.get(key).get("lastInChunk");
    WorldChunk* chunk = world->findChunk(last.get("x").toInt(), last.get("y").toInt());
    chunk->entities->remove(key);
    chunk->region->entityObject(kind).remove(key);
    chunk->region->needsSave = true;
    map.remove(key);
    world->appendSavingChunk(chunk);
  }
};

}  // namespace

TEST_F(WorldRoundTripTest, EverythingComesBackAndRemovedEntitiesStayRemoved) {
  // Blocks on both layers across three regions, with data, lights and update
  // cells, some of them in chunks that straddle region borders.
  for (int x = -160; x < 320; x += 7) {
    for (int y = 195; y < 215; y += 3) {
      world->setFG(x, y, (x + y) % 2 ? "stone" : "dirt", false);
      world->setBG(x, y + 1, (x * y) % 3 ? "sand" : "stone_bricks", false);
    }
  }
  world->setFG(151, 230, "wool");
  world->setDataFG(151, 230, "type", "red");
  world->setBG(151, 230, "wool");
  world->setDataBG(151, 230, "type", "blue");
  world->setFG(-1, 229, "stone");
  world->setFG(-1, 230, "torch");
  world->setFG(40, 230, "lava");
  world->setFG(41, 229, "dirt_grass");
  world->setFG(41, 230, "sapling_pine");
  world->setFG(42, 230, "gold_ore");

  // Entities, timers and the player.
  world->addDrop(false, "coal", 10.25, 231, 3);
  world->addDrop(false, "wool", 149.5, 231, 1, Value::map({{"type", "green"}}));
  world->addDrop(false, "dirt", -20.5, 231, 7);
  Value chest = world->addObject("chest", 60, 231, Value::map({{"items", Value::array({1, 2, 3})}}));
  Value fire = world->addObject("campfire", -40, 231, Value::map({{"fuel", 4}}));
  Value boulder = world->addObject("boulder", 100, 231);
  world->newMob("zombie1", "zombie", "zombie", 145, 232);
  world->newMob("zombie2", "zombie", "zombie", 20, 232);
  world->addTimer("extra", "cotton", 70, 231, 5, Value::map({{"chance", 200}}));
  world->mobs.get("char").set("x", 250.5);
  world->mobs.get("char").set("y", 233.25);
  world->inventory[5] = Item("torch", 12);
  world->gameTime = 77.5;
  ASSERT_TRUE(chest.isMap() && fire.isMap() && boulder.isMap());

  Value before = snapshot();
  // Guards against a trivially equal comparison by checking that chunks, drops, a light and update
  // cells exist before saving.
  ASSERT_GT(before.get("chunks").asMap().size(), 50u);
  ASSERT_EQ(before.get("drops").asMap().size(), 3u);
  ASSERT_TRUE(before.get("chunks").get("-1,28").get("lights").has("bX7Y6"));
  ASSERT_EQ(before.get("chunks").get("5,28").get("updates").size(), 3u);
  reopen({-2, -1, 0, 1, 2});
  Value back = snapshot();
  // Compares the whole world state at once and prints both snapshots if they differ.
  EXPECT_TRUE(back == before) << back.toString() << "\n" << before.toString();

  // Take things away, move others, and play on.
  std::string firstDrop = world->drops.asMap().begin()->first;
  // Takes whichever drop comes first in the map's iteration order.
  removeEntity("drop", firstDrop);
  removeEntity("object", boulder.get("id").asString());
  world->removeTimer("extra", 0);
  world->mobs.get("zombie1").set("x", 155.0);
  // Moves zombie1 into the chunk at x=155, so after reloading it belongs to the region at 150 and
  // not to the one at 0.
  world->relinkEntityToChunk("zombie1", "mob", 0, 0, 155, 232);
  world->mineFG(42, 230);
  world->mobs.get("char").set("x", -100.0);
  Value after = snapshot();
  EXPECT_FALSE(after.get("drops").has(firstDrop));
  EXPECT_FALSE(after.get("timers").has("extra"));

  // Second round trip: removals, moves and the mined block must all persist.
  reopen({-2, -1, 0, 1, 2});
  Value loaded = snapshot();
  EXPECT_TRUE(loaded == after);
  EXPECT_FALSE(world->drops.has(firstDrop));
  EXPECT_FALSE(world->objects.has(boulder.get("id").asString()));
  EXPECT_FALSE(world->timers.has("extra"));
  EXPECT_TRUE(world->getRegion(150)->mobs.has("zombie1"));
  EXPECT_FALSE(world->getRegion(0)->mobs.has("zombie1"));
  EXPECT_EQ(world->mobs.get("char").get("x").toNumber(), -100);
  // The mined gold ore must stay air after the reload.
  EXPECT_EQ(id(42, 230), "air");
  EXPECT_EQ(id(151, 230), "wool");
  EXPECT_EQ(world->getDataBG(151, 230, "type"), Value("blue"));
}
