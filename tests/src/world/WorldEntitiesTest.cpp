/*
 * Checks how the world makes, copies and links its drops, objects, mobs and timers, with the
 * random draws pinned through `random` so that ids, spins and speeds can be compared exactly. Each
 * record lives in a world-wide map (`drops`, `objects`, `mobs`, `timers`), in the map of the
 * region holding it, and in the entity list of the chunk it stands in, whose coordinates it keeps
 * as `lastInChunk`. Linking or relinking a record moves it between these and flags the regions and
 * chunks it touched for saving. The helpers below read those maps back for the assertions.
 */
#include <gtest/gtest.h>

#include "content/BlockInfo.h"
#include "orvane/Log.h"
#include "src/world/WorldFixture.h"

using orvane::Value;

namespace {

class WorldEntitiesTest : public WorldTestBase {
 protected:
  // Scans every drop in the world, so a test can count drops of one item type whatever their
  // random ids.
  std::vector<Value> dropsOf(const std::string& type) {
    std::vector<Value> found;
    for (const auto& [key, drop] : world->drops.asMap()) {
      if (drop.get("type").asString() == type) found.push_back(drop);
    }
    return found;
  }
  // False when the chunk was never made or has no entity list, so tests need not create chunks
  // just to check for absence.
  bool listed(int cx, int cy, const std::string& id) {
    WorldChunk* chunk = world->findChunk(cx, cy);
    return chunk && chunk->entities && chunk->entities->has(id);
  }
  // Turns a pinned draw into the id the world gives a record: 0.25 times 2147483647 is
  // 536870911.75, truncated to 536870911.
  static std::string idOf(double r) { return std::to_string(static_cast<long long>(r * 2147483647)); }
};

}  // namespace

TEST_F(WorldEntitiesTest, AThrownDropDrawsItsSpinSpeedAndIdInThatOrder) {
  // The id below comes from the third value, so the zero-count call that follows must use no draws
  // at all.
  random.set({0.75, 0.1, 0.25});
  world->addDrop(false, "stone", 3, 5, 0);
  EXPECT_TRUE(world->drops.asMap().empty());
  world->addDrop(false, "stone", 3, 5, 4);
  std::string key = "drop" + idOf(0.25);
  EXPECT_EQ(key, "drop536870911");
  Value drop = world->drops.get(key);
  ASSERT_TRUE(drop.isMap());
  EXPECT_EQ(drop.asMap().keys(),
            (std::vector<std::string>{"type", "count", "x", "y", "xSpeed", "ySpeed", "r1", "lastInChunk"}));
  EXPECT_EQ(drop.get("type").asString(), "stone");
  EXPECT_EQ(drop.get("count").toInt(), 4);
  EXPECT_EQ(drop.get("x").toNumber(), 3);
  EXPECT_EQ(drop.get("y").toNumber(), 5);
  EXPECT_EQ(drop.get("r1").toNumber(), 0.75);
  // The second draw, 0.1, is expected as a sideways speed of -0.4; the upward speed is fixed at
  // -1.5.
  EXPECT_DOUBLE_EQ(drop.get("xSpeed").toNumber(), -0.4);
  EXPECT_EQ(drop.get("ySpeed").toNumber(), -1.5);
  // Cell (3, 5) lies in chunk (0, 0), because 3/8 and 5/8 both floor to 0.
  EXPECT_EQ(drop.get("lastInChunk"), Value::map({{"x", 0}, {"y", 0}}));
  EXPECT_TRUE(listed(0, 0, key));
  EXPECT_TRUE(world->getRegion(0)->drops.has(key));
  EXPECT_TRUE(world->getRegion(0)->needsSave);
}

TEST_F(WorldEntitiesTest, DataIsCopiedOnlyWhenItHasEntries) {
  // An empty data map leaves no "data" key on the drop; only the map with an entry is kept.
  world->addDropEntity("wool", 1, 3, 200, 0, -1.5, 0.5, std::string("a"), Value::map());
  world->addDropEntity("wool", 1, 3, 200, 0, -1.5, 0.5, std::string("b"), Value::map({{"type", "red"}}));
  EXPECT_FALSE(world->drops.get("dropa").has("data"));
  Value data = world->drops.get("dropb").get("data");
  EXPECT_EQ(data, Value::map({{"type", "red"}}));
}

TEST_F(WorldEntitiesTest, AMinedBlockWithoutDropRowsDropsItselfFromTheCellCentre) {
  // No count given: one item, centred in cell (10, 200) at 10.5, 200.5.
  world->addDrop(true, "dirt", 10, 200);
  ASSERT_EQ(dropsOf("dirt").size(), 1u);
  EXPECT_EQ(dropsOf("dirt")[0].get("x").toNumber(), 10.5);
  EXPECT_EQ(dropsOf("dirt")[0].get("y").toNumber(), 200.5);
  EXPECT_EQ(dropsOf("dirt")[0].get("count").toInt(), 1);
}

TEST_F(WorldEntitiesTest, DropRowsRollTheirChancesPerItem) {
  // Queued already, so that linking the drops draws no save timeout.
  world->appendSavingChunk(world->createChunk(1, 25));
  // dirt_gravel: one dirt always, two rocks at one chance in two each.
  random.set({0.9, 0.1, 0.2, 0.3, 0.4, 0.6, 0.7, 0.8, 0.85});
  // With these draws exactly one rock comes out, and its spin is the draw 0.7.
  world->addDrop(true, "dirt_gravel", 10, 200);
  EXPECT_EQ(dropsOf("dirt").size(), 1u);
  ASSERT_EQ(dropsOf("rock").size(), 1u);
  EXPECT_EQ(dropsOf("rock")[0].get("count").toInt(), 1);
  EXPECT_EQ(dropsOf("rock")[0].get("r1").toNumber(), 0.7);
  EXPECT_TRUE(dropsOf("dirt_gravel").empty());

  world->drops.asMap().clear();
  // A shorter run of higher draws makes neither rock, while the dirt still comes.
  random.set({0.9, 0.1, 0.2, 0.3, 0.6, 0.6});
  world->addDrop(true, "dirt_gravel", 10, 200);
  EXPECT_EQ(dropsOf("dirt").size(), 1u);
  EXPECT_TRUE(dropsOf("rock").empty());

  // Gives sand a made-up row of three rocks, each kept with a chance set by iChance; these draws
  // keep two of them.
  BlockInfo::get("sand").record().set(
      "dropDifferent", Value::array({Value::map({{"type", "rock"}, {"amount", 3}, {"iChance", 2}})}));
  world->drops.asMap().clear();
  random.set({0.1, 0.7, 0.3, 0.5, 0.5, 0.5});
  world->addDrop(true, "sand", 10, 200);
  ASSERT_EQ(dropsOf("rock").size(), 1u);
  EXPECT_EQ(dropsOf("rock")[0].get("count").toInt(), 2);
}

TEST_F(WorldEntitiesTest, ConditionedRowsNeedTheirData) {
  world->addDrop(true, "cactus", 10, 200);
  EXPECT_EQ(dropsOf("cactus").size(), 1u);
  EXPECT_TRUE(dropsOf("cactus_flower").empty());
  // The string "false" does not meet the condition: only the boolean true below gives a flower.
  world->addDrop(true, "cactus", 10, 200, 1, {}, Value::map({{"flowered", "false"}}));
  EXPECT_TRUE(dropsOf("cactus_flower").empty());
  world->addDrop(true, "cactus", 10, 200, 1, {}, Value::map({{"flowered", true}}));
  EXPECT_EQ(dropsOf("cactus_flower").size(), 1u);
}

TEST_F(WorldEntitiesTest, CreativeModeMakesNoDropsButStillEmptiesTheInventory) {
  world->mobs.get("char").set("x", 3.0);
  world->mobs.get("char").set("y", 205.0);
  world->inventory[0] = Item("dirt", 5);
  world->inventory[39] = Item("wool", 2, Value::map({{"type", "red"}}));
  world->gameMode = "creative";
  // In creative mode neither a block drop nor the emptied inventory leaves anything in the world.
  world->addDrop(false, "stone", 3, 205, 4);
  world->dropInventory();
  EXPECT_TRUE(world->drops.asMap().empty());
  for (const Item& item : world->inventory) EXPECT_EQ(item.type, "air");

  world->gameMode = "survival";
  world->inventory[0] = Item("dirt", 5);
  world->inventory[39] = Item("wool", 2, Value::map({{"type", "red"}}));
  world->dropInventory();
  ASSERT_EQ(dropsOf("dirt").size(), 1u);
  EXPECT_EQ(dropsOf("dirt")[0].get("count").toInt(), 5);
  // Dropped stacks land at the player's x, read from the "char" mob.
  EXPECT_EQ(dropsOf("dirt")[0].get("x").toNumber(), 3);
  EXPECT_EQ(dropsOf("wool")[0].get("data"), Value::map({{"type", "red"}}));
  EXPECT_EQ(world->inventory[39].type, "air");
}

TEST_F(WorldEntitiesTest, ObjectsTakeFreePlacesOnly) {
  random.set({0.5});
  Value fire = world->addObject("campfire", 20, 200, Value::map({{"fuel", 3}, {"hitAnimation", 2}}));
  ASSERT_TRUE(fire.isMap());
  std::string key = "object" + idOf(0.5);
  EXPECT_EQ(fire.get("id").asString(), key);
  EXPECT_EQ(fire.asMap().keys(),
            (std::vector<std::string>{"id", "type", "x", "y", "health", "hitAnimation", "fuel", "lastInChunk"}));
  // Health comes out as 50 and no maxHealth key is written, even though data supplied only fuel
  // and hitAnimation.
  EXPECT_EQ(fire.get("health").toInt(), 50);
  EXPECT_EQ(fire.get("hitAnimation").toInt(), 2);
  EXPECT_FALSE(fire.has("maxHealth"));
  EXPECT_TRUE(world->objects.get(key).same(fire));
  // Placing a campfire also starts a timer stored under the same id.
  Value timer = world->timers.get(key);
  ASSERT_TRUE(timer.isMap());
  EXPECT_EQ(timer.get("type").asString(), "campfire");
  EXPECT_EQ(timer.get("tickTime").toNumber(), 0.2);

  random.set({0.75});
  // Both later placements near the campfire return null and add neither object nor timer, so the
  // counts stay at one.
  EXPECT_TRUE(world->addObject("chest", 21, 200).isNull());
  EXPECT_TRUE(world->addObject("campfire", 22, 200.5).isNull());
  EXPECT_EQ(world->timers.asMap().size(), 1u);
  EXPECT_EQ(world->objects.asMap().size(), 1u);
  // An explicit id skips the draw; the key is "object" plus that id.
  EXPECT_TRUE(world->addObject("chest", 30, 200, {}, "given").isMap());
  EXPECT_TRUE(world->objects.has("objectgiven"));
}

TEST_F(WorldEntitiesTest, MobsAndThePlayer) {
  Value player = world->mobs.get("char");
  EXPECT_FALSE(player.has("leftArrow"));
  EXPECT_FALSE(player.has("targeting"));
  EXPECT_FALSE(player.has("lastInChunk"));
  // Asking for a mob under the player's id hands back the existing player record, ignoring the
  // other arguments.
  EXPECT_EQ(world->newMob("char", "zombie", "zombie", 5, 5, 7), player);

  // With only an id, the defaults are a zombie aimed at the player with 100 health, linked into
  // chunk (0, 0).
  Value zombie = world->newMob("m1");
  EXPECT_EQ(zombie.get("type").asString(), "zombie");
  EXPECT_EQ(zombie.get("targeting").asString(), "char");
  EXPECT_EQ(zombie.get("leftArrow"), Value(false));
  EXPECT_EQ(zombie.get("maxHealth").toNumber(), 100);
  EXPECT_EQ(zombie.get("lastInChunk"), Value::map({{"x", 0}, {"y", 0}}));
  EXPECT_TRUE(listed(0, 0, "m1"));
  EXPECT_TRUE(world->getRegion(0)->mobs.get("m1").same(zombie));

  Value bird = world->newMob("b1", "bird", "bird", 1, 1);
  EXPECT_TRUE(bird.has("downArrow"));
  EXPECT_FALSE(bird.has("targeting"));
}

// Row -0.5 is below row zero: the drop exists in the world map but is placed in no chunk and gets
// no lastInChunk.
TEST_F(WorldEntitiesTest, EntitiesBelowRowZeroAreLinkedNowhere) {
  world->addDropEntity("dirt", 1, 3, -0.5, 0, -1.5, 0.5, std::string("low"));
  EXPECT_TRUE(world->drops.has("droplow"));
  EXPECT_FALSE(world->drops.get("droplow").has("lastInChunk"));
  EXPECT_FALSE(world->linkEntityToChunk("droplow", "drop", 3, -0.5));
  EXPECT_EQ(world->findChunk(0, -1), nullptr);
}

TEST_F(WorldEntitiesTest, RelinkingFollowsAnEntityAcrossChunksAndRegions) {
  world->addDropEntity("dirt", 1, 3.2, 200.5, 0, -1.5, 0.5, std::string("d"));
  world->savingChunks.clear();
  // Still inside chunk (0, 25), since 3.9/8 and 200.9/8 floor to 0 and 25, so nothing is queued
  // for saving.
  world->relinkEntityToChunk("dropd", "drop", 0, 0, 3.9, 200.9);
  EXPECT_TRUE(world->savingChunks.empty());

  // x 9 lies in chunk 1; both the old and the new chunk are queued for saving.
  world->relinkEntityToChunk("dropd", "drop", 0, 0, 9, 200.5);
  EXPECT_FALSE(listed(0, 25, "dropd"));
  EXPECT_TRUE(listed(1, 25, "dropd"));
  EXPECT_EQ(world->drops.get("dropd").get("lastInChunk"), Value::map({{"x", 1}, {"y", 25}}));
  EXPECT_TRUE(world->savingChunks.has("X1Y25"));
  EXPECT_TRUE(world->savingChunks.has("X0Y25"));

  // x 148 is chunk 18 and still region 0; x 153 below is chunk 19 and region 1, which also moves
  // the region-map entry.
  world->relinkEntityToChunk("dropd", "drop", 0, 0, 148, 200.5);
  Region* zero = world->getRegion(0);
  Region* one = world->getRegion(150);
  EXPECT_TRUE(zero->drops.has("dropd"));
  zero->needsSave = false;
  world->relinkEntityToChunk("dropd", "drop", 0, 0, 153, 200.5);
  EXPECT_FALSE(zero->drops.has("dropd"));
  EXPECT_TRUE(zero->needsSave);
  EXPECT_TRUE(one->drops.get("dropd").same(world->drops.get("dropd")));
  EXPECT_TRUE(one->needsSave);
  EXPECT_FALSE(listed(18, 25, "dropd"));
  EXPECT_TRUE(listed(19, 25, "dropd"));

  // Without a type the chunk named by lastX and lastY tells the kind.
  world->relinkEntityToChunk("dropd", "", 19, 25, 160, 200.5);
  EXPECT_TRUE(listed(20, 25, "dropd"));
  EXPECT_FALSE(listed(19, 25, "dropd"));
}

// A region's file may list a record that stands in the next region's strip
// (another region's file copied over its own): linked where it stands, it
// is that region's, and the file it came from no longer holds it.
TEST_F(WorldEntitiesTest, ARecordLinkedIntoARegionLeavesTheRegionThatHeldIt) {
  // Placed at x 10, the chest is in region 0 and chunk (1, 25); the lines below move it by hand
  // into region -1's map only.
  Value chest = world->addObject("chest", 10, 200);
  ASSERT_TRUE(chest.isMap());
  const std::string id = chest.get("id").asString();
  Region* zero = world->getRegion(10);
  Region* left = world->getRegion(-10);
  zero->objects.remove(id);
  world->findChunk(1, 25)->entities->remove(id);
  if (!left->objects.isMap()) left->objects = Value::map();
  left->objects.set(id, chest);
  left->needsSave = false;

  // Relinking puts the record in the region it stands in, takes it from region -1 and flags that
  // one for saving.
  world->relinkEntityToChunk(id, "object", 0, 0, 10, 200);
  EXPECT_TRUE(zero->objects.get(id).same(chest));
  EXPECT_FALSE(left->objects.has(id));
  EXPECT_TRUE(left->needsSave);
  EXPECT_TRUE(listed(1, 25, id));
}

// A campfire's timer shares its object's id and goes where the object goes:
// left in the region whose file held them both, it would leave the world
// with that region, and the campfire would never burn again.
TEST_F(WorldEntitiesTest, ACampfireLinkedIntoARegionTakesItsTimerAlong) {
  Value campfire = world->addObject("campfire", 10, 200);
  ASSERT_TRUE(campfire.isMap());
  const std::string id = campfire.get("id").asString();
  const Value timer = world->timers.get(id);
  Region* zero = world->getRegion(10);
  Region* left = world->getRegion(-10);
  zero->objects.remove(id);
  zero->timers.remove(id);
  world->findChunk(1, 25)->entities->remove(id);
  // Either map of region -1 may still be null, so each is made a map before the records are put in
  // it.
  for (Value* mine : {&left->objects, &left->timers}) {
    if (!mine->isMap()) *mine = Value::map();
  }
  left->objects.set(id, campfire);
  left->timers.set(id, timer);
  // The timer notes its region as -1, as it would if read from region -1's file; relinking must
  // rewrite it to 0.
  timer.set("region", -1);

  world->relinkEntityToChunk(id, "object", 0, 0, 10, 200);
  EXPECT_TRUE(zero->timers.get(id).same(timer));
  EXPECT_FALSE(left->timers.has(id));
  EXPECT_EQ(timer.get("region"), Value(0)) << "removing the timer looks for it there";

  // Once region -1 has unloaded, the timer remains in the world's map, having moved with its
  // object.
  ASSERT_TRUE(left->unload());
  EXPECT_TRUE(world->timers.get(id).same(timer)) << "the campfire still burns";
  // Removing by the region the timer now names clears it from both the world and region 0.
  world->removeTimer(id, timer.get("region").toInt());
  EXPECT_FALSE(world->timers.has(id));
  EXPECT_FALSE(zero->timers.has(id));
}

TEST_F(WorldEntitiesTest, RelinkingWithoutAKindOrRecordDoesNothing) {
  orvane::LogCapture log;
  // With no kind and no record, the kind can't be known, so only an error is logged.
  world->relinkEntityToChunk("ghost", "", 0, 0, 10, 200);
  EXPECT_TRUE(log.contains("Error: Type is null on ghost"));
  // A kind is given but there is no record, so the id is linked into no chunk.
  world->relinkEntityToChunk("ghost", "drop", 0, 0, 10, 200);
  EXPECT_FALSE(listed(1, 25, "ghost"));
}

TEST_F(WorldEntitiesTest, ThePlayerIsNeverLinked) {
  // The player is skipped by both relinking and linking: no chunk, no region map, no lastInChunk.
  world->relinkEntityToChunk("char", "mob", 0, 0, 10, 200);
  EXPECT_FALSE(world->linkEntityToChunk("char", "mob", 10, 200));
  EXPECT_FALSE(listed(1, 25, "char"));
  EXPECT_FALSE(world->mobs.get("char").has("lastInChunk"));
  Region* region = world->getRegion(10);
  EXPECT_TRUE(region->mobs.isNull() || !region->mobs.has("char"));
}

TEST_F(WorldEntitiesTest, EntityObjectGivesTheWorldsMaps) {
  // No argument gives the mobs map; "drop" and "object" give their own maps.
  EXPECT_TRUE(world->entityObject().same(world->mobs));
  EXPECT_TRUE(world->entityObject("drop").same(world->drops));
  EXPECT_TRUE(world->entityObject("object").same(world->objects));
  // Any other kind yields a map held nowhere, so writing into it changes nothing the next call
  // sees.
  Value other = world->entityObject("timer");
  other.set("x", 1);
  EXPECT_FALSE(world->entityObject("timer").has("x"));
}
