// Dropped items in scripted steps: their physics, the pick-up and the intake
// into the inventory, and the scene's services on entity records.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "orvane/Log.h"
#include "src/scenes/InventoryFixture.h"
#include "world/Region.h"

namespace {

using orvane::Value;
using scenes::Scene_Game;

class DropsTest : public InventorySceneTest {
 protected:
  // A drop "drop<name>" lying still at (x, y), listed in its chunk.
  Value addDrop(const std::string& name, const std::string& type, std::int32_t count, double x, double y,
                double xSpeed = 0, double ySpeed = 0, const Value& data = {}) {
    // The record's id is "drop" + name. The returned Value is read after later steps and sees
    // their changes, so the tests rely on it sharing the world's record.
    world->addDropEntity(type, count, x, y, xSpeed, ySpeed, 0, name, data);
    return world->drops.get("drop" + name);
  }
  void step(const std::string& id, int times = 1) {
    // Each call is one physics step, with nullptr as the second argument.
    for (int i = 0; i < times; ++i) game->dropPhysics(id, nullptr);
  }
  static double number(const Value& record, const char* key) { return record.get(key).toNumber(); }
  void fillInventory(const std::string& type, std::int32_t count) {
    for (Item& slot : world->inventory) slot = Item(type, count);
  }
};

TEST_F(DropsTest, AFallingDropGainsSpeedBeforeItMovesAndDragSlowsBothSpeeds) {
  // First step: gravity 0.035 pulls ySpeed from 0 down to -0.035, and drag 0.98 makes it -0.0343.
  // Position moves by the speed the step began with times 0.0625, so y stays put, while x moves by
  // 0.4 × 0.0625.
  Value drop = addDrop("f", "stone", 1, 10.5, 250.5, 0.4, 0);
  step("dropf");
  EXPECT_DOUBLE_EQ(number(drop, "ySpeed"), -0.0343);
  EXPECT_DOUBLE_EQ(number(drop, "y"), 250.5) << "the speed it had when the step began was 0";
  EXPECT_DOUBLE_EQ(number(drop, "x"), 10.5 + 0.4 * 0.0625);
  EXPECT_DOUBLE_EQ(number(drop, "xSpeed"), 0.4 * 0.98 * 0.95) << "air drag, then friction";
  step("dropf");
  EXPECT_DOUBLE_EQ(number(drop, "y"), 250.5 - 0.0343 * 0.0625);
  // In the second step y uses the first step's -0.0343, then ySpeed gets gravity again and drag:
  // (-0.0343 - 0.035) × 0.98.
  EXPECT_DOUBLE_EQ(number(drop, "ySpeed"), (-0.0343 - 0.035) * 0.98);
}

TEST_F(DropsTest, ADropOnStoneRestsAndSlidesToAHaltAndBetweenWallsStopsAtOnce) {
  world->setFG(10, 249, "stone", false);
  world->setFG(11, 249, "stone", false);
  // Stone at row 249 lies under the drop. It first moves down 0.3 × 0.0625 with its old speed,
  // then its ySpeed is set to 0. While it rests, xSpeed takes only the 0.95 friction, without air
  // drag.
  Value drop = addDrop("s", "stone", 1, 10.5, 250.1, 0.4, -0.3);
  step("drops");
  EXPECT_EQ(number(drop, "ySpeed"), 0);
  EXPECT_DOUBLE_EQ(number(drop, "y"), 250.1 - 0.3 * 0.0625) << "moved by the old speed, then rests";
  EXPECT_DOUBLE_EQ(number(drop, "xSpeed"), 0.4 * 0.95);
  step("drops");
  EXPECT_DOUBLE_EQ(number(drop, "xSpeed"), 0.4 * 0.95 * 0.95);

  // Both sides 0.2 away are solid only for a drop stuck inside a block.
  world->setFG(20, 250, "stone", false);
  // At x 20.5, points 0.2 to either side (20.3 and 20.7) both fall in the stone block at column
  // 20, so the sideways speed becomes 0 at once.
  Value walled = addDrop("w", "stone", 1, 20.5, 250.1, 0.4, 0);
  step("dropw");
  EXPECT_EQ(number(walled, "xSpeed"), 0);
}

TEST_F(DropsTest, ADropInWaterDriftsUpward) {
  for (int y = 248; y <= 253; ++y) world->setFG(10, y, "water", false);
  Value drop = addDrop("w", "stone", 1, 10.5, 250.5);
  double ySpeed = 0;
  for (int i = 0; i < 3; ++i) {
    step("dropw");
    // Each step in water adds 0.04 after gravity and drag, so the first step already gives -0.0343
    // + 0.04 = 0.0057, which is upward.
    ySpeed = (ySpeed - 0.035) * 0.98 + 0.04;
    EXPECT_NEAR(number(drop, "ySpeed"), ySpeed, 1e-15) << "step " << i;
  }
  EXPECT_GT(ySpeed, 0);
}

TEST_F(DropsTest, ADropInLavaJumpsOnceAndBurnsOutWhateverTheFrameRate) {
  struct Case {
    const char* what;
    double timeDelta;
    std::int32_t steps;
    int frames;  // the frame in which it is gone
  } cases[] = {{"60 frames a second", 1.0 / 60, 2, 30}, {"30 frames a second", 1.0 / 30, 4, 8}};
  for (const Case& c : cases) {
    for (int y = 245; y <= 252; ++y) world->setFG(30, y, "lava", false);
    main.timeDelta = c.timeDelta;
    main.performCount = c.steps;
    // The queued roll of 0.5 leaves xSpeed with only its drag and friction.
    random.set({0.5});
    Value drop = addDrop("l", "coal", 3, 30.5, 248.5, 0.1, -0.5);
    step("dropl");
    // The first step in lava sets ySpeed to 1 and starts burnTimer at 1 minus one frame's time.
    EXPECT_EQ(number(drop, "ySpeed"), 1) << c.what;
    EXPECT_DOUBLE_EQ(number(drop, "xSpeed"), 0.1 * 0.98 * 0.95) << c.what << ": a roll of 0.5 adds nothing";
    EXPECT_DOUBLE_EQ(number(drop, "burnTimer"), 1 - c.timeDelta) << c.what;
    // The remaining steps of the first frame run first. Then whole frames of performCount steps
    // run until the record is gone, with a cap of 100 frames to stop an endless loop.
    step("dropl", c.steps - 1);
    int frame = 1;
    while (world->drops.has("dropl") && frame < 100) {
      ++frame;
      step("dropl", c.steps);
    }
    EXPECT_EQ(frame, c.frames) << c.what;
  }
}

TEST_F(DropsTest, AStepForADropThatIsGoneDoesNothing) {
  // An id with no record gives no step and creates no record.
  game->dropPhysics("dropnone", nullptr);
  EXPECT_TRUE(world->drops.asMap().empty());
}

TEST_F(DropsTest, ThePlayerPicksUpWithinWholeBlockDistancesCutTowardZero) {
  world->setFG(10, 249, "stone", false);
  // Stone under both drop columns keeps the drops in place during the one step.
  world->setFG(1, 249, "stone", false);
  struct Case {
    // Player x counts by whole columns cut toward zero. 11.9 is column 11 and 8.99 is column 8
    // against the drop's column 10. -0.9 is column 0, which is one away from the drop's column 1,
    // while -1 is column -1, two away.
    const char* what;
    double dropX, playerX, playerY;
    bool taken;
  } cases[] = {
      {"same cell", 10.5, 10.5, 249, true},
      {"one column right", 10.5, 11.9, 249, true},
      {"two columns right", 10.5, 12, 249, false},
      {"one column left", 10.5, 9, 249, true},
      {"two columns left", 10.5, 8.99, 249, false},
      {"feet one row above", 10.5, 10.5, 250.5, true},
      {"feet two rows above", 10.5, 10.5, 251, false},
      {"feet one row below", 10.5, 10.5, 248, true},
      {"feet two rows below", 10.5, 10.5, 247.9, false},
      {"x -0.9 counts as column 0", 1.3, -0.9, 249, true},
      {"x -1 is column -1", 1.3, -1, 249, false},
  };
  for (const Case& c : cases) {
    // Each case starts with an empty inventory and removes any drop left over, so cases do not
    // affect one another.
    world->inventory = Inventory::resetInventory();
    setPlayer(c.playerX, c.playerY);
    addDrop("p", "coal", 2, c.dropX, 250.1);
    step("dropp");
    EXPECT_EQ(!world->drops.has("dropp"), c.taken) << c.what;
    EXPECT_EQ(world->inventory[0].count, c.taken ? 2 : 0) << c.what;
    world->drops.remove("dropp");
  }
}

TEST_F(DropsTest, APartlyTakenDropKeepsTheRestAndAFullInventoryLeavesItWhereItIs) {
  world->setFG(10, 249, "stone", false);
  setPlayer(10.5, 249);
  // Only slot 5 has room, 3 more coal up to 100. The drop of 10 gives 3 and keeps 7, and the
  // change of count queues its chunk for saving.
  fillInventory("stone", 100);
  world->inventory[5] = Item("coal", 97);
  Value drop = addDrop("c", "coal", 10, 10.5, 250.1);
  world->savingChunks.clear();
  step("dropc");
  EXPECT_EQ(world->inventory[5].count, 100);
  EXPECT_EQ(number(drop, "count"), 7);
  EXPECT_TRUE(world->savingChunks.has(world->findChunk(1, 31)->id)) << "the count went through updateEntity";
  // Later steps offer the 7 again but find no room, so the drop stays.
  step("dropc", 5);
  EXPECT_EQ(number(drop, "count"), 7) << "offered again every step";
  EXPECT_TRUE(world->drops.has("dropc"));
}

TEST_F(DropsTest, TheIntakeTopsUpHeldStacksFirstThenFillsEmptySlotsInOrder) {
  fillInventory("stone", 5);
  world->inventory[3] = Item("chest", 46);
  world->inventory[7] = Item();
  world->inventory[9] = Item("chest", 49);
  for (std::size_t i = 10; i < 40; ++i) world->inventory[i] = Item();
  // 10 chests go 4 to slot 3 and 1 to slot 9, topping both up to 50, and then 5 to the empty slot
  // 7. The return value is what did not fit.
  EXPECT_EQ(game->addToInventory(Value::map({{"type", "chest"}, {"count", 10}})), 0);
  EXPECT_EQ(world->inventory[3].count, 50);
  EXPECT_EQ(world->inventory[9].count, 50) << "both held stacks are topped up before slot 7";
  EXPECT_EQ(world->inventory[7].type, "chest");
  EXPECT_EQ(world->inventory[7].count, 5);
  EXPECT_EQ(world->inventory[10].type, "air");

  // 120 go 45 to slot 7, 50 to slot 10 and 25 to slot 11, with nothing left over.
  EXPECT_EQ(game->addToInventory(Value::map({{"type", "chest"}, {"count", 120}})), 0);
  EXPECT_EQ(world->inventory[7].count, 50);
  EXPECT_EQ(world->inventory[10].count, 50);
  EXPECT_EQ(world->inventory[11].count, 25) << "a new slot takes at most a stack";
}

TEST_F(DropsTest, ASlotAtCountZeroIsEmptyWhateverItsTypeAndTakesTheNewData) {
  fillInventory("stone", 100);
  // A count of 0 makes the slot empty, so its dirt type and old data are replaced rather than
  // merged.
  world->inventory[2] = Item("dirt", 0, Value::map({{"old", 1}}));
  Value red = Value::map({{"type", "red"}});
  EXPECT_EQ(game->addToInventory(Value::map({{"type", "wool"}, {"count", 3}, {"data", red}})), 0);
  EXPECT_EQ(world->inventory[2].type, "wool");
  EXPECT_EQ(world->inventory[2].count, 3);
  EXPECT_EQ(world->inventory[2].data, red);
  EXPECT_FALSE(world->inventory[2].data.same(red)) << "a copy, not the offered map";
}

TEST_F(DropsTest, StacksWithOtherDataDoNotMergeAndFilledSlotsShareNoDataMap) {
  // White and red wool have different data, so the red stack gets its own slot.
  world->inventory[0] = Item("wool", 10, Value::map({{"type", "white"}}));
  EXPECT_EQ(game->addToInventory(Value::map({{"type", "wool"}, {"count", 4}, {"data", Value::map({{"type", "red"}})}})),
            0);
  EXPECT_EQ(world->inventory[0].count, 10);
  EXPECT_EQ(world->inventory[1].count, 4);

  Value worn = Value::map({{"damage", 5}});
  // The two pickaxes fill two slots. Damaging one by 10 takes it from 5 to 15, proving that each
  // slot holds its own copy of the data.
  EXPECT_EQ(game->addToInventory(Value::map({{"type", "pickaxe_iron"}, {"count", 2}, {"data", worn}})), 0);
  ASSERT_EQ(world->inventory[2].type, "pickaxe_iron");
  ASSERT_EQ(world->inventory[3].type, "pickaxe_iron");
  world->inventory[2].damage(10);
  EXPECT_EQ(world->inventory[2].getDamage(), 15);
  EXPECT_EQ(world->inventory[3].getDamage(), 5) << "wearing one tool leaves the other alone";
}

TEST_F(DropsTest, TheIntakeIntoAGivenSlotUsesOnlyThatSlotAndAnswersWhatDidNotFit) {
  world->inventory[4] = Item("bucket_empty", 24);
  // With a slot given, only that slot is filled, and slot 0 stays empty.
  EXPECT_EQ(game->addToInventory(Value::map({{"type", "bucket_water"}, {"count", 1}}), 2), 0);
  EXPECT_EQ(world->inventory[2].type, "bucket_water");
  EXPECT_EQ(world->inventory[0].type, "air");
  // The bucket_empty slot has room for one more, up to 25, so 2 of the 3 come back as the return
  // value.
  EXPECT_EQ(game->addToInventory(Value::map({{"type", "bucket_empty"}, {"count", 3}}), 4), 2)
      << "the slot takes one more; two are answered, not lost";
  EXPECT_EQ(world->inventory[4].count, 25);
  EXPECT_EQ(world->inventory[0].type, "air");
}

TEST_F(DropsTest, NothingIsTakenForAirOrACountBelowOne) {
  // Both offers return 0 and put nothing anywhere.
  EXPECT_EQ(game->addToInventory(Value::map({{"type", "air"}, {"count", 5}})), 0);
  EXPECT_EQ(game->addToInventory(Value::map({{"type", "coal"}, {"count", 0}})), 0);
  for (const Item& slot : world->inventory) EXPECT_EQ(slot.type, "air");
}

TEST_F(DropsTest, RemovingAnEntityTakesItOutOfItsChunkRegionAndWorld) {
  Value drop = addDrop("r", "coal", 1, 10.5, 250.1);
  WorldChunk* chunk = world->findChunk(1, 31);
  ASSERT_TRUE(chunk && chunk->entities && chunk->entities->has("dropr"));
  world->savingChunks.clear();
  // Removal clears the record from the world's drops, from its chunk's entity list and from region
  // 0, and queues the chunk for saving.
  game->removeEntity("drop", "dropr");
  EXPECT_FALSE(world->drops.has("dropr"));
  EXPECT_FALSE(chunk->entities->has("dropr"));
  EXPECT_FALSE(world->getRegion(0)->drops.has("dropr"));
  EXPECT_TRUE(world->savingChunks.has(chunk->id));
}

TEST_F(DropsTest, RemovingAnEntityWhoseChunkHasNoRegionWarnsOnceAndStillRemovesIt) {
  // A loaded chunk with no region, which lastInChunk points to, makes removal take its warning
  // path.
  auto orphan = WorldChunk::make(2, 31, nullptr);
  orphan->isLoaded = true;
  world->worldChunks[World::chunkKey(2, 31)] = orphan;
  Value record = Value::map({{"type", "coal"}, {"lastInChunk", Value::map({{"x", 2}, {"y", 31}})}});
  world->drops.set("dropo", record);
  orvane::LogCapture log;
  game->removeEntity("drop", "dropo");
  EXPECT_FALSE(world->drops.has("dropo"));
  const std::string warning = "Warning: region at block 2 doesn't exist when removing drop dropo";
  std::size_t first = log.text().find(warning);
  ASSERT_NE(first, std::string::npos);
  // A second search that starts after the first match must find nothing, so the warning is logged
  // exactly once.
  EXPECT_EQ(log.text().find(warning, first + 1), std::string::npos) << "once";
}

TEST_F(DropsTest, UpdatingAnEntitySetsTheSharedRecordAndQueuesItsChunk) {
  Value drop = addDrop("u", "coal", 4, 10.5, 250.1);
  world->savingChunks.clear();
  // The new count shows both through the test's Value and in region 0's record, and the chunk is
  // queued for saving.
  game->updateEntity("drop", "dropu", "count", 2);
  EXPECT_EQ(number(drop, "count"), 2);
  EXPECT_EQ(number(world->getRegion(0)->drops.get("dropu"), "count"), 2);
  EXPECT_TRUE(world->savingChunks.has(world->findChunk(1, 31)->id));
  // Updating an unknown id does not create a record.
  game->updateEntity("drop", "dropnone", "count", 2);
  EXPECT_FALSE(world->drops.has("dropnone"));
}

TEST(CapFirst, TheFirstCharacterInUpperCase) {
  struct Case {
    const char* text;
    const char* capitalised;
  } cases[] = {{"stone", "Stone"}, {"", ""}, {"Stone", "Stone"}, {"1 stone", "1 stone"},
               {"água", "Água"},  {"überleben", "Überleben"}, {"¡listo!", "¡listo!"}, {"s", "S"}};
  for (const Case& c : cases) EXPECT_EQ(Scene_Game::capFirst(c.text), c.capitalised) << c.text;
}

}  // namespace
