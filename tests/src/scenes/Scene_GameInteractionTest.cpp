// The cursor block in scripted frames: reach, the mouse settings, mining
// speed and wear, tree trunks, creative play, the placing rules of blocks and
// special items, buckets, the background layer, and using doors and beds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "mobs/MobPhysicsChar.h"
#include "src/scenes/InteractionFixture.h"
#include "world/Region.h"

namespace {

using orvane::Value;
using scenes::INVENTORY_TYPE;
using scenes::MINING_OR_PLACING;

// Scripted cursor-block cases on the interaction fixture; letGo runs between cases so each one
// starts with no button held and no progress left over.
class InteractionTest : public InteractionSceneTest {
 protected:
  // Lets go of everything and forgets what the last action left behind.
  void letGo() {
    releaseLeft();
    releaseRight();
    main.onKeyUp(kLeftShift, 0);
    main.onKeyUp(kLeftCtrl, 0);
    main.tick += 20;
    // Placing or using an object sets this flag, as the checks below show; cleared so the next
    // case starts without it.
    main.waitingForMouseUp = false;
    scene->miningOrPlacing = MINING_OR_PLACING::NEITHER;
    scene->placeDelay = 0;
    scene->blockDamage = 0;
  }
  // One right click (mode 1) on a cell.
  void rightClick(int x, int y) {
    aim(x, y);
    pressRight();
    frame();
  }
  void clearObjects() {
    // Removes every object through the scene, so the next case finds the cell free of any chest,
    // door or bed.
    for (const std::string& id : world->objects.asMap().keys()) scene->removeEntity("object", id);
  }
};

// ---- reach and the mouse settings ------------------------------------------------

TEST_F(InteractionTest, ReachEndsBelowASquaredDistanceOf12AndOutOfReachLosesTheProgress) {
  // In reach means distX² + distY² below 12: (3, 1) gives 10 and (2, 2) gives 8, while (3, 2) and
  // (-2, -3) give 13 and (0, 4) gives 16.
  struct Case {
    double distX, distY;
    bool inReach;
  } cases[] = {
      {3, 1, true}, {3, 2, false}, {-3, -1, true}, {0, 3, true}, {2, 2, true}, {0, 4, false}, {-2, -3, false},
  };
  hold("pickaxe_wood");
  aim(12, 199);
  pressLeft();
  for (const Case& c : cases) {
    // Each case starts again from 500 damage on the same cell.
    scene->blockHitting = {12, 199};
    scene->blockDamage = 500;
    scene->distX = c.distX;
    scene->distY = c.distY;
    frame();
    if (c.inReach) {
      // One frame adds 2 * 1000 / 60, a wooden pickaxe's speed of 2 at the frame's time step.
      EXPECT_NEAR(scene->blockDamage, 500 + 2 * 1000.0 / 60, 1e-9) << c.distX << ", " << c.distY;
    } else {
      // Going out of reach drops the progress back to 0 instead of only pausing it.
      EXPECT_EQ(scene->blockDamage, 0) << c.distX << ", " << c.distY;
    }
  }
  // The stone never broke, since no case added more than a frame's worth.
  EXPECT_EQ(fg(12, 199), "stone");
}

// Setting 1 places with the right button and mines with the left; setting 2 mines with the left,
// places with Shift and left, and ignores the right; settings 3 and 4 act on a single press by
// neither.
TEST_F(InteractionTest, EachMouseSettingChoosesPlacingOrMiningFromTheButtons) {
  struct Case {
    const char* what;
    std::int32_t mode;
    bool left, right, shift;
    bool places, mines;
  } cases[] = {
      {"1: right button", 1, false, true, false, true, false},
      {"1: left button", 1, true, false, false, false, true},
      {"2: left button", 2, true, false, false, false, true},
      {"2: Shift and left button", 2, true, false, true, true, false},
      {"2: right button", 2, false, true, false, false, false},
      {"3: a press not yet a hold", 3, true, false, false, false, false},
      {"4: unknown setting mines with a hold only", 4, true, false, false, false, false},
  };
  for (const Case& c : cases) {
    GlobalSave::mouseBlockBehavior = c.mode;
    hold("dirt", 5);
    auto press = [&] {
      if (c.left) pressLeft();
      if (c.right) pressRight();
      if (c.shift) main.onKeyDown(kLeftShift, 0);
    };
    // First the press over an empty cell, which only a placing setting fills.
    aim(12, 200);
    press();
    frame();
    EXPECT_EQ(fg(12, 200), c.places ? "dirt" : "air") << c.what;
    world->mineFG(12, 200);
    letGo();

    // Then the same press over stone, which only a mining setting starts to break.
    aim(13, 199);
    press();
    frame();
    EXPECT_EQ(scene->blockDamage > 0, c.mines) << c.what;
    EXPECT_EQ(scene->miningOrPlacing, c.places   ? MINING_OR_PLACING::PLACING
                                      : c.mines ? MINING_OR_PLACING::MINING
                                                : MINING_OR_PLACING::NEITHER)
        << c.what;
    letGo();
  }
}

// With setting 3 a short press places nothing while held and places in the frame of its release.
TEST_F(InteractionTest, TapHoldMode_ATapPlacesOnReleaseAndAHoldOverAirPlacesContinuously) {
  GlobalSave::mouseBlockBehavior = 3;
  hold("dirt", 20);
  aim(12, 200);
  pressLeft();
  for (int i = 0; i < 3; ++i) {
    frame();
    EXPECT_EQ(fg(12, 200), "air") << "held frame " << i + 1;
  }
  releaseLeft();
  frame();
  EXPECT_EQ(fg(12, 200), "dirt") << "placed in the frame of the release";
  // Placing used one of the 20 blocks.
  EXPECT_EQ(hand().count, 19);
  letGo();

  // Held over air, from the tenth frame a block goes in whenever the delay
  // allows, here every other frame, up a column.
  main.timeDelta = 0.05;
  pressLeft();
  std::vector<int> placedAt;
  for (int held = 1; held <= 19; ++held) {
    int y = 200;
    while (fg(14, y) != "air") ++y;
    aim(14, y);
    frame();
    if (fg(14, y) == "dirt") placedAt.push_back(held);
  }
  EXPECT_EQ(placedAt, (std::vector<int>{10, 12, 14, 16, 18}));
  EXPECT_EQ(hand().count, 14);
}

TEST_F(InteractionTest, TapHoldMode_AHoldOverASolidBlockMinesAndItsReleasePlacesNothing) {
  GlobalSave::mouseBlockBehavior = 3;
  main.timeDelta = 3;  // 1000 damage a frame with a stone block in hand
  hold("dirt", 5);
  aim(12, 199);
  pressLeft();
  std::vector<double> damage;
  for (int held = 1; held <= 12; ++held) {
    frame();
    damage.push_back(scene->blockDamage);
  }
  // Nine held frames do nothing; from the tenth the hold mines, 1000 a frame from a third of a
  // speed of 1 over 3 s, and the third mining frame breaks the stone and resets the damage.
  EXPECT_EQ(damage, (std::vector<double>{0, 0, 0, 0, 0, 0, 0, 0, 0, 1000, 2000, 0}));
  EXPECT_EQ(fg(12, 199), "air") << "mined at the third mining frame";
  frames(3);
  releaseLeft();
  frame();
  EXPECT_EQ(fg(12, 199), "air") << "a hold that mined never places";
  EXPECT_EQ(hand().count, 5);
  EXPECT_EQ(scene->miningOrPlacing, MINING_OR_PLACING::NEITHER);
  EXPECT_EQ(dropped("cobblestone"), 0) << "stone gives nothing to a block in hand";

  // A tap released while mining is still under way does not place either.
  scene->miningOrPlacing = MINING_OR_PLACING::MINING;
  pressLeft();
  releaseLeft();
  frame();
  EXPECT_EQ(fg(12, 199), "air");
}

// ---- mining ----------------------------------------------------------------------

TEST_F(InteractionTest, MiningSpeedIsTheToolsFactorTimesStrengthPlusOneAndAThirdWithoutTheDrop) {
  // Damage is speed * 1000 * timeDelta, so at 10 ms each case gains ten times its speed. A wooden
  // shovel gives 2 and a diamond one 7 on dirt, an iron pickaxe 5 on stone, while a hand or wrong
  // tool on stone gets a third of 1 and a wooden pickaxe on gold ore a third of 2. Bedrock and
  // water give 0.
  struct Case {
    const char* held;
    const char* block;
    double speed;
  } cases[] = {
      {"air", "dirt", 1},
      {"shovel_wood", "dirt", 2},
      {"shovel_diamond", "dirt", 7},
      {"pickaxe_stone", "dirt", 2},
      {"axe_iron", "dirt", 1},
      {"pickaxe_iron", "stone", 5},
      {"air", "stone", 1.0 / 3},
      {"dirt", "stone", 1.0 / 3},
      {"shovel_iron", "stone", 1.0 / 3},
      {"pickaxe_wood", "gold_ore", 2.0 / 3},
      {"pickaxe_iron", "gold_ore", 5},
      {"air", "bedrock", 0},
      {"air", "water", 0},
  };
  main.timeDelta = 0.01;
  pressLeft();
  for (const Case& c : cases) {
    world->setFG(20, 200, c.block);
    hold(c.held);
    aim(20, 200);
    // Zeroed each case so the one frame's gain alone is measured.
    scene->blockDamage = 0;
    frame();
    EXPECT_NEAR(scene->blockDamage, c.speed * 10, 1e-9) << c.held << " on " << c.block;
  }
}

TEST_F(InteractionTest, AFinishedBlockWearsTheToolAndDropsOnlyForTheRightTool) {
  struct Case {
    const char* held;
    std::int32_t wornBefore;
    const char* block;
    const char* drop;
    bool drops;
    std::int32_t wear;
    const char* heldAfter;
  } cases[] = {
      {"pickaxe_iron", 0, "stone", "cobblestone", true, 1, "pickaxe_iron"},
      {"shovel_iron", 0, "stone", "cobblestone", false, 0, "shovel_iron"},
      {"pickaxe_wood", 0, "gold_ore", "gold_ore", false, 0, "pickaxe_wood"},
      {"shovel_wood", 0, "dirt", "dirt", true, 1, "shovel_wood"},
      {"pickaxe_wood", 99, "stone", "cobblestone", true, 0, "air"},
  };
  // A 10 s frame finishes any minable block at once.
  main.timeDelta = 10;
  pressLeft();
  for (const Case& c : cases) {
    world->drops = Value::map();
    world->setFG(20, 200, c.block);
    // A tool already worn 99 breaks on this block and leaves the hand empty, as the last case
    // shows.
    hold(c.held, 1, c.wornBefore ? Value::map({{"damage", c.wornBefore}}) : Value());
    aim(20, 200);
    frame();
    EXPECT_EQ(fg(20, 200), "air") << c.held << " on " << c.block;
    EXPECT_EQ(dropped(c.drop), c.drops ? 1 : 0) << c.held << " on " << c.block;
    EXPECT_EQ(hand().type, c.heldAfter) << c.held << " on " << c.block;
    // The right tool wears by 1; a shovel on stone and a wooden pickaxe on gold ore break the
    // block but neither drop it nor wear.
    EXPECT_EQ(hand().getDamage(), c.wear) << c.held << " on " << c.block;
    EXPECT_EQ(scene->blockDamage, 0);
  }
}

TEST_F(InteractionTest, ATreeTrunkTakesLongerPerLogAboveAndFallsWhole) {
  struct Case {
    int above;
    double divisor;
    std::int32_t wear;
  } cases[] = {{0, 1, 1}, {1, 1.5, 1}, {2, 2, 2}, {3, 2.5, 2}, {5, 3.5, 3}};
  pressLeft();
  for (const Case& c : cases) {
    world->drops = Value::map();
    for (int k = 0; k <= c.above; ++k) world->setFG(25, 200 + k, "wood_pine", false);
    world->setFG(25, 201 + c.above, "leaves_pine", false);
    hold("axe_wood");
    aim(25, 200);
    main.timeDelta = 0.01;
    scene->blockDamage = 0;
    frame();
    // A wooden axe on wood at 10 ms gains 2 * 10 divided by the divisor.
    EXPECT_NEAR(scene->blockDamage, 2 * 10 / c.divisor, 1e-9) << c.above << " logs above";
    main.timeDelta = 10;
    frame();
    for (int k = 0; k <= c.above; ++k) EXPECT_EQ(fg(25, 200 + k), "air") << c.above << " logs above, log " << k;
    // Leaves crown the trunk but fall with it in no case; the next line clears them.
    EXPECT_EQ(fg(25, 201 + c.above), "leaves_pine") << "the crown is no trunk";
    EXPECT_EQ(dropped("wood_pine"), c.above + 1);
    EXPECT_EQ(hand().getDamage(), c.wear) << c.above << " logs above";
    world->mineFG(25, 201 + c.above);
  }
}

TEST_F(InteractionTest, CreativeMinesAnyBlockInItsFirstFrameAndPlacesWithoutUsingUp) {
  // In creative an obsidian block breaks in the first frame and drops nothing.
  world->gameMode = "creative";
  world->setFG(30, 200, "obsidian");
  hold("dirt", 1);
  aim(30, 200);
  pressLeft();
  frame();
  EXPECT_EQ(fg(30, 200), "air");
  EXPECT_TRUE(world->drops.asMap().empty());
  letGo();

  pressRight();
  // The right button held in creative places a block every frame, and the stack of one never runs
  // out.
  for (int x = 30; x <= 32; ++x) {
    aim(x, 200);
    frame();
    EXPECT_EQ(fg(x, 200), "dirt") << "one block every frame";
  }
  EXPECT_EQ(hand().type, "dirt");
  EXPECT_EQ(hand().count, 1);
}

TEST_F(InteractionTest, TheCreativePickTakesTheBlockUnderTheCursorOnlyInCreative) {
  struct Case {
    const char* mode;
    std::int32_t layer;
    const char* expectType;
    Value expectData;
  } cases[] = {
      {"creative", 1, "wool", Value::map({{"type", "red"}})},
      {"creative", 2, "planks_pine", Value::map({{"damage", 3}})},
      {"survival", 1, "pickaxe_wood", Value::map({{"damage", 3}})},
  };
  world->setFG(20, 200, "wool");
  world->setDataFG(20, 200, "type", "red");
  world->setBG(20, 200, "planks_pine");
  main.onKeyDown(kLeftCtrl, 0);
  pressLeft();
  for (const Case& c : cases) {
    world->gameMode = c.mode;
    world->editLayer = c.layer;
    hold("pickaxe_wood", 1, Value::map({{"damage", 3}}));
    aim(20, 200);
    frame();
    EXPECT_EQ(hand().type, c.expectType) << c.mode << " layer " << c.layer;
    EXPECT_EQ(hand().count, 1);
    EXPECT_EQ(hand().data, c.expectData) << c.mode << " layer " << c.layer;
    EXPECT_EQ(fg(20, 200), "wool") << "nothing is mined";
  }
}

// ---- placing ---------------------------------------------------------------------

TEST_F(InteractionTest, ALastBlockLeavesAnEmptySlotAndAnEmptiedStackPlacesNothing) {
  // The last block placed carries the stack's data into the cell and leaves the slot empty: type
  // air, count 0, no data.
  hold("wool", 1, Value::map({{"type", "red"}}));
  rightClick(12, 200);
  EXPECT_EQ(fg(12, 200), "wool");
  EXPECT_EQ(world->getDataFG(12, 200, "type"), Value("red"));
  EXPECT_EQ(hand().type, "air");
  EXPECT_EQ(hand().count, 0);
  EXPECT_TRUE(hand().data.isNull());
  // Placing sets a delay of 0.1 before the next block.
  EXPECT_DOUBLE_EQ(scene->placeDelay, 0.1);
  letGo();

  // A stack of 0 places nothing and reads as air; one of -2 is raised to 0.
  hold("dirt", 0);
  rightClick(13, 200);
  EXPECT_EQ(fg(13, 200), "air");
  EXPECT_EQ(hand().type, "air");
  hold("dirt", -2);
  rightClick(13, 200);
  EXPECT_EQ(fg(13, 200), "air");
  EXPECT_EQ(hand().count, 0) << "a count never stays below 0";
}

TEST_F(InteractionTest, SolidBlocksStayOutOfThePlayersCellsButATorchMayGoThere) {
  struct Case {
    double px, py;
    const char* block;
    int x, y;
    bool placed;
  } cases[] = {
      {10.5, 200, "dirt", 10, 200, false},   {10.5, 200, "dirt", 10, 201, false},
      {10.5, 200, "dirt", 10, 202, true},    {10.5, 200, "dirt", 11, 200, true},
      {10.9, 200, "dirt", 11, 200, false},   {10.5, 200.96, "dirt", 10, 202, false},
      {10.5, 200, "torch", 10, 200, true},   {10.1, 200, "dirt", 9, 201, false},
  };
  // A back wall gives every cell support.
  for (int x = 5; x <= 15; ++x) {
    for (int y = 200; y <= 205; ++y) world->setBG(x, y, "stone", false);
  }
  for (const Case& c : cases) {
    player.set("x", c.px);
    player.set("y", c.py);
    hold(c.block, 5);
    rightClick(c.x, c.y);
    EXPECT_EQ(fg(c.x, c.y), c.placed ? c.block : "air") << c.block << " at " << c.x << "," << c.y;
    EXPECT_EQ(hand().count, c.placed ? 4 : 5);
    world->mineFG(c.x, c.y);
    letGo();
  }
}

TEST_F(InteractionTest, ForegroundBlocksNeedSupportAndAReplaceableCell) {
  struct Case {
    const char* what;
    int x, y;
    std::function<void()> arrange;
    bool placed;
    const char* after;
  } cases[] = {
      {"next to the ground", 20, 200, [] {}, true, "stone"},
      {"in mid air", 20, 205, [] {}, false, "air"},
      {"in mid air before a back wall", 20, 205, [this] { world->setBG(20, 205, "stone"); }, true, "stone"},
      {"into tall grass", 20, 200, [this] { world->setFG(20, 200, "grass_tall"); }, true, "stone"},
      {"into a torch", 20, 200, [this] { world->setFG(20, 200, "torch"); }, false, "torch"},
      {"into the same kind", 20, 199, [] {}, false, "stone"},
  };
  for (const Case& c : cases) {
    hold("stone", 5);
    c.arrange();
    rightClick(c.x, c.y);
    EXPECT_EQ(fg(c.x, c.y), c.after) << c.what;
    EXPECT_EQ(hand().count, c.placed ? 4 : 5) << c.what;
    world->mineFG(c.x, c.y);
    // Undoes what any case set up: the back wall at (20, 205) goes and the ground stone at (20,
    // 199) comes back.
    world->setBG(20, 205, "air");
    world->setFG(20, 199, "stone");
    letGo();
  }
}

TEST_F(InteractionTest, SpecialItemsPlaceTheirObjectsByTheirOwnRules) {
  struct Case {
    const char* what;
    const char* held;
    int x, y;
    std::function<void()> arrange;
    const char* object;  // null: refused by its conditions
    double objX;
    const char* key;
    Value value;
  } cases[] = {
      {"chest in mid air", "chest", 20, 205, [] {}, nullptr, 0, "", {}},
      {"chest on the ground", "chest", 20, 200, [] {}, "chest", 20, "items", Value::array()},
      {"battered chest", "chest_battered", 20, 200, [] {}, "chest", 20, "chestType", "battered"},
      {"campfire over a gap", "campfire", 20, 200, [this] { world->mineFG(21, 199); }, nullptr, 0, "", {}},
      {"campfire under a block", "campfire", 20, 200, [this] { world->setFG(19, 201, "dirt"); }, nullptr, 0, "", {}},
      {"campfire", "campfire", 20, 200, [] {}, "campfire", 19, "fuelTimers", Value::array({0, 0, 0})},
      {"door in mid air", "door_wood_pine", 20, 205, [] {}, nullptr, 0, "", {}},
      {"door, player on the left", "door_wood_pine", 20, 200, [] {}, "door_wood", 20.375, "direction", -1},
      {"door, player on the right", "door_wood_birch", 5, 200, [] {}, "door_wood", 4.625, "direction", 1},
      {"bed, player on the left", "bed", 20, 200, [] {}, "bed", 19, "direction", -1},
      {"bed, player on the right", "bed", 5, 200, [] {}, "bed", 5, "direction", 1},
      {"bed over a gap", "bed", 20, 200, [this] { world->mineFG(19, 199); }, nullptr, 0, "", {}},
      {"lava bucket onto stone", "bucket_lava", 20, 199, [] {}, nullptr, 0, "", {}},
  };
  for (const Case& c : cases) {
    hold(c.held, 2);
    c.arrange();
    rightClick(c.x, c.y);
    std::vector<Value> placed = objects();
    ASSERT_EQ(placed.size(), c.object ? 1u : 0u) << c.what;
    // A placed object uses one of the two held.
    EXPECT_EQ(hand().count, c.object ? 1 : 2) << c.what;
    // Only a placed object makes the click wait for the button's release.
    EXPECT_EQ(main.waitingForMouseUp, c.object != nullptr) << c.what;
    if (c.object) {
      EXPECT_EQ(placed[0].get("type").asString(), c.object) << c.what;
      EXPECT_EQ(placed[0].get("x").toNumber(), c.objX) << c.what;
      EXPECT_EQ(placed[0].get("y").toNumber(), c.y) << c.what;
      EXPECT_EQ(placed[0].get(c.key), c.value) << c.what << ": " << c.key;
      EXPECT_DOUBLE_EQ(scene->placeDelay, 0.1) << c.what;
    }
    // A door also records the item it came from and starts closed.
    if (std::string(c.held).rfind("door", 0) == 0 && c.object) {
      EXPECT_EQ(placed[0].get("doorType").asString(), c.held);
      EXPECT_EQ(placed[0].get("isClosed"), Value(true));
    }
    clearObjects();
    // Restores the ground row from 15 to 25 and clears (19, 201) for the next case.
    for (int x = 15; x <= 25; ++x) world->setFG(x, 199, "stone", false);
    world->mineFG(19, 201);
    letGo();
  }
}

TEST_F(InteractionTest, ARefusedObjectStillWaitsForTheReleaseAndTheLastOneLeavesAnEmptySlot) {
  hold("chest", 1);
  rightClick(20, 200);
  ASSERT_EQ(objects().size(), 1u);
  EXPECT_EQ(hand().type, "air");
  EXPECT_EQ(hand().count, 0);
  letGo();

  // A second chest into the first one's cell: refused, nothing used up, and
  // the click opens the chest standing there.
  hold("chest", 3);
  rightClick(20, 200);
  EXPECT_EQ(objects().size(), 1u);
  EXPECT_EQ(hand().count, 3);
  EXPECT_TRUE(main.waitingForMouseUp);
  EXPECT_EQ(scene->currentInventory.type, INVENTORY_TYPE::CHEST);
  EXPECT_EQ(scene->currentInventory.id, objects()[0].get("id").asString());
}

TEST_F(InteractionTest, BucketsFillOnlyFromASourceAndPourOnlyIntoAFreeCell) {
  struct Case {
    const char* what;
    const char* held;
    std::int32_t count;
    const char* cell;
    const char* level;
    bool fullInventory;
    const char* cellAfter;
    const char* handAfter;
    std::int32_t handCount;
    const char* gained;  // where the other bucket went: a slot, a drop, or nowhere
    const char* gainedAs;
  } cases[] = {
      {"fill from flowing water", "bucket_empty", 1, "water", "3", false, "water", "bucket_empty", 1, "", ""},
      {"fill from a water source", "bucket_empty", 1, "water", "0", false, "air", "bucket_water", 1, "", ""},
      {"fill from a lava source", "bucket_empty", 3, "lava", "0", false, "air", "bucket_empty", 2, "slot",
       "bucket_lava"},
      {"fill with a full inventory", "bucket_empty", 2, "water", "0", true, "air", "bucket_empty", 1, "drop",
       "bucket_water"},
      {"pour into water", "bucket_water", 1, "water", "3", false, "water", "bucket_water", 1, "", ""},
      {"pour into stone", "bucket_lava", 1, "stone", nullptr, false, "stone", "bucket_lava", 1, "", ""},
      {"pour into air", "bucket_water", 1, "air", nullptr, false, "water", "bucket_empty", 1, "", ""},
      {"pour into grass", "bucket_lava", 1, "grass_tall", nullptr, false, "lava", "bucket_empty", 1, "", ""},
  };
  for (const Case& c : cases) {
    world->inventory = Inventory::resetInventory();
    world->drops = Value::map();
    if (c.fullInventory) {
      // Every slot from 1 up holds a full stack, so a filled bucket has nowhere to go.
      for (std::size_t i = 1; i < world->inventory.size(); ++i) world->inventory[i] = Item("stone", 100);
    }
    hold(c.held, c.count);
    world->setFG(20, 200, c.cell);
    if (c.level) {
      world->setDataFG(20, 200, "liquidLevel", c.level);
      world->setDataFG(20, 200, "liquidDirection", "0");
    }
    rightClick(20, 200);
    EXPECT_EQ(fg(20, 200), c.cellAfter) << c.what;
    EXPECT_EQ(hand().type, c.handAfter) << c.what;
    EXPECT_EQ(hand().count, c.handCount) << c.what;
    std::int32_t inSlots = 0;
    for (std::size_t i = 1; i < world->inventory.size(); ++i) {
      if (world->inventory[i].type == c.gainedAs) inSlots += world->inventory[i].count;
    }
    EXPECT_EQ(inSlots, std::string(c.gained) == "slot" ? 1 : 0) << c.what;
    EXPECT_EQ(dropped(c.gainedAs), std::string(c.gained) == "drop" ? 1 : 0) << c.what;
    if (std::string(c.gained) == "drop") {
      const Value drop = world->drops.asMap().begin()->second;
      // The player stands at (10.5, 200), and the drop lands there.
      EXPECT_EQ(drop.get("x").toNumber(), 10.5) << "at the player's feet";
      EXPECT_EQ(drop.get("y").toNumber(), 200);
    }
    world->mineFG(20, 200);
    letGo();
  }
}

// ---- the background layer -------------------------------------------------------

TEST_F(InteractionTest, BackgroundBlocksNeedABackgroundNeighbourAndAreMarkedAsThePlayers) {
  struct Case {
    const char* what;
    const char* held;
    bool neighbour;
    const char* before;
    bool placed;
  } cases[] = {
      {"beside a back wall", "planks_pine", true, "air", true},
      {"alone", "planks_pine", false, "air", false},
      {"a kind with no background form", "dirt_grass", true, "air", false},
      {"over another background block", "planks_pine", true, "stone", false},
  };
  world->editLayer = 2;
  for (const Case& c : cases) {
    world->setBG(20, 205, c.neighbour ? "stone" : "air");
    world->setBG(21, 205, c.before);
    hold(c.held, 5);
    rightClick(21, 205);
    EXPECT_EQ(bg(21, 205), c.placed ? c.held : c.before) << c.what;
    EXPECT_EQ(hand().count, c.placed ? 4 : 5) << c.what;
    EXPECT_EQ(world->getDataBG(21, 205, "player"), c.placed ? Value("true") : Value()) << c.what;
    EXPECT_EQ(fg(21, 205), "air") << c.what;
    world->mineBG(21, 205);
    letGo();
  }
}

TEST_F(InteractionTest, AWalledInBackgroundBlockIsMinedOnlyWhenThePlayerPlacedIt) {
  struct Case {
    const char* what;
    bool left, right, below, above;
    bool players;
    bool mined;
  } cases[] = {
      {"walled in", true, true, true, false, false, false},
      {"walled in, the player's", true, true, true, false, true, true},
      {"open to the left", false, true, true, true, false, true},
      {"open to the right", true, false, true, true, false, true},
      {"open below", true, true, false, true, false, true},
  };
  world->editLayer = 2;
  // With an iron pickaxe a 1 s frame breaks stone in one go.
  main.timeDelta = 1;
  hold("pickaxe_iron");
  pressLeft();
  for (const Case& c : cases) {
    world->setBG(19, 205, c.left ? "stone" : "air");
    world->setBG(21, 205, c.right ? "stone" : "air");
    world->setBG(20, 204, c.below ? "stone" : "air");
    world->setBG(20, 206, c.above ? "stone" : "air");
    world->setBG(20, 205, "stone");
    if (c.players) world->setDataBG(20, 205, "player", "true");
    aim(20, 205);
    scene->blockDamage = 0;
    frame();
    EXPECT_EQ(bg(20, 205), c.mined ? "air" : "stone") << c.what;
    world->mineBG(20, 205);
  }
}

// ---- using objects --------------------------------------------------------------

TEST_F(InteractionTest, HoveringAnObjectNamesWhatUsingItDoes) {
  struct Case {
    const char* type;
    double x;
    Value data;
    bool sleeping;
    const char* tooltip;
  } cases[] = {
      {"chest", 20, Value::map({{"items", Value::array()}}), false, "Use chest"},
      {"campfire", 19, Value::map(), false, "Use campfire"},
      {"door_wood", 20.375, Value::map({{"isClosed", true}}), false, "Open door"},
      {"door_wood", 20.375, Value::map({{"isClosed", false}, {"direction", 1}}), false, "Close door"},
      {"bed", 19, Value::map({{"direction", -1}}), false, "Sleep"},
      {"bed", 19, Value::map({{"direction", -1}}), true, "Wake up"},
      {"boulder", 19, Value::map(), false, ""},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(world->addObject(c.type, c.x, 200, c.data).isMap()) << c.type;
    player.set("state", c.sleeping ? "sleeping" : "default");
    scene->tooltip.clear();
    aim(20, 200);
    frame();
    EXPECT_EQ(scene->tooltip, c.tooltip) << c.type;
    clearObjects();
  }
  // Holding the left button over an object counts as mining it.
  world->addObject("chest", 20, 200, Value::map());
  pressLeft();
  frame();
  EXPECT_EQ(scene->miningOrPlacing, MINING_OR_PLACING::MINING);
}

TEST_F(InteractionTest, HittingAnObjectTakesFiveHealthAndLeavesTheBlocksAlone) {
  const Value chest = world->addObject("chest", 20, 200, Value::map());
  // Health 12.7 ends at 7 after one blow.
  chest.set("health", 12.7);
  aim(20, 200);
  pressLeft();
  frame();
  EXPECT_EQ(chest.get("health").toNumber(), 7);
  EXPECT_EQ(chest.get("hitAnimation").toNumber(), 40);
  // A blow starts a 40 hit animation and a delay of 0.3, which holds back the next frame's blow.
  EXPECT_DOUBLE_EQ(scene->placeDelay, 0.3);
  frame();
  EXPECT_EQ(chest.get("health").toNumber(), 7) << "the delay holds the next blow back";
  // The stone under the chest takes no damage.
  EXPECT_EQ(fg(20, 199), "stone");
}

TEST_F(InteractionTest, UsingAChestOrCampfireOpensItsScreen) {
  const Value chest = world->addObject("chest", 20, 200, Value::map({{"items", Value::array()}}));
  rightClick(20, 200);
  EXPECT_EQ(scene->currentInventory.type, INVENTORY_TYPE::CHEST);
  EXPECT_EQ(scene->currentInventory.id, chest.get("id").asString());
  // Opening the screen does not start damaging the cell.
  EXPECT_EQ(scene->blockDamage, 0);
}

TEST_F(InteractionTest, ADoorOpensAwayFromThePlayerUnlessBlockedAndClosesKeepingItsSide) {
  struct Case {
    const char* what;
    double playerX;
    bool blocked;
    std::int32_t direction;
  } cases[] = {
      {"player on the left", 10.5, false, -1},
      {"player on the right", 25.5, false, 1},
      {"player on the right, a block beyond", 25.5, true, -1},
  };
  for (const Case& c : cases) {
    // Blocks go in first: no block may be placed where a closed door stands.
    if (c.blocked) world->setFG(21, 201, "stone");
    const Value door = world->addObject(
        "door_wood", 20.375, 200,
        Value::map({{"isClosed", true}, {"direction", 1}, {"doorType", "door_wood_pine"}, {"swing", 0}}));
    player.set("x", c.playerX);
    // getRegion(16) is the region holding x 16, which also holds the door; cleared so the check
    // shows that using the door marks it for saving.
    world->getRegion(16)->needsSave = false;
    rightClick(20, 200);
    EXPECT_EQ(door.get("isClosed"), Value(false)) << c.what;
    EXPECT_EQ(door.get("direction").toInt(), c.direction) << c.what;
    EXPECT_TRUE(world->getRegion(16)->needsSave) << c.what;
    EXPECT_TRUE(main.waitingForMouseUp);
    EXPECT_DOUBLE_EQ(scene->placeDelay, 0.1);
    letGo();
    rightClick(20, 200);
    EXPECT_EQ(door.get("isClosed"), Value(true)) << c.what;
    // Closing keeps whichever side opening chose.
    EXPECT_EQ(door.get("direction").toInt(), c.direction) << c.what << ": closing keeps the side";
    clearObjects();
    world->mineFG(21, 201);
    letGo();
  }
}

TEST_F(InteractionTest, ABedBecomesTheSpawnAndFindsOpenSkyForTheNight) {
  struct Case {
    const char* what;
    // Rows above the bed closed off, by their offset from the bed's row.
    std::vector<int> closedRows;
    // Closed only from the bed's column rightward.
    bool rightHalfOnly;
    bool canSleep;
    // Rows 4 to 14 above the bed are open or closed by row, and the camera point, the sleep flag
    // and the progress show what the bed found. With nothing open the camera stays at (7, 7) and
    // sleep is refused.
    double camX, camY;
  } cases[] = {
      {"open sky", {}, false, true, -0.5, 6},
      {"right half of the near rows closed", {4, 5, 6, 7, 8}, true, true, -10.5, 6},
      {"near rows closed", {4, 5, 6, 7, 8}, false, true, -0.5, 12},
      {"near rows open but one", {4, 5, 6, 7}, false, true, -0.5, 8},
      {"no sky at all", {4, 5, 6, 7, 8, 10, 11, 12, 13, 14}, false, false, 7, 7},
  };
  ASSERT_TRUE(world->addObject("bed", 19, 200, Value::map({{"direction", -1}})).isMap());
  for (const Case& c : cases) {
    for (int dy = 4; dy <= 14; ++dy) {
      const bool closed = std::find(c.closedRows.begin(), c.closedRows.end(), dy) != c.closedRows.end();
      for (int x = -1; x <= 38; ++x) {
        // Closed by a solid block in front for one row, by a back wall for
        // the others.
        const bool here = closed && (!c.rightHalfOnly || x >= 19);
        if (dy == 5) {
          world->setFG(x, 200 + dy, here ? "stone" : "air", false);
        } else {
          world->setBG(x, 200 + dy, here ? "stone" : "air", false);
        }
      }
    }
    player.set("state", "default");
    player.set("x", 10.5);
    player.set("y", 200);
    // Set to values the bed must overwrite, so each expectation shows the use set it; canSleep
    // starts opposite to the case's answer.
    mobs::MobPhysicsChar::sleepProgression = 0.7;
    mobs::MobPhysicsChar::sleepProgressionSpeed = 0.2;
    mobs::MobPhysicsChar::canSleep = !c.canSleep;
    mobs::MobPhysicsChar::skyCamera = orvane::Point(7, 7);
    rightClick(20, 200);
    EXPECT_EQ(player.get("state").asString(), "sleeping") << c.what;
    // The player moves onto the bed's cell at (19, 200), which also becomes the spawn.
    EXPECT_EQ(player.get("x").toNumber(), 19);
    EXPECT_EQ(player.get("y").toNumber(), 200);
    EXPECT_EQ(player.get("spawnX").toNumber(), 19);
    EXPECT_EQ(player.get("spawnY").toNumber(), 200);
    EXPECT_EQ(mobs::MobPhysicsChar::sleepProgression, 0);
    EXPECT_EQ(mobs::MobPhysicsChar::sleepProgressionSpeed, 0);
    EXPECT_EQ(mobs::MobPhysicsChar::canSleep, c.canSleep) << c.what;
    EXPECT_DOUBLE_EQ(mobs::MobPhysicsChar::skyCamera.x, c.camX) << c.what;
    EXPECT_DOUBLE_EQ(mobs::MobPhysicsChar::skyCamera.y, c.camY) << c.what;
    EXPECT_TRUE(main.waitingForMouseUp);
    letGo();
  }
  // Using the bed again while asleep leaves it; it does not lie down again.
  player.set("spawnX", 99);
  rightClick(20, 200);
  EXPECT_EQ(player.get("spawnX").toNumber(), 99);
}

}  // namespace
