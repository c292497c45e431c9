/*
 * Tests how the world checks a rectangle or a single cell against solid blocks of a chosen group
 * and against placed objects' boxes. collision reports a hit as a pointer to the world's single
 * collisionObject, which each hit overwrites and a miss leaves alone. blockEntityCollision returns
 * a value of its own and leaves that record untouched. Objects are found through the chunks that
 * list them, even from a neighbouring chunk, but only while the object is still in the world's
 * objects.
 */
#include <gtest/gtest.h>

#include "src/world/WorldFixture.h"

using orvane::Rectangle;
using orvane::Value;

namespace {

class WorldCollisionTest : public WorldTestBase {
 protected:
  // Whether a 1 by 2 rectangle at (10.2, 200) hits a lone stone at (x, y).
  bool probeHits(int x, int y) {
    // Refresh is off on the write, and the mine has neither drop nor refresh, so each probe leaves
    // the world unchanged.
    world->setFG(x, y, "stone", false);
    // The rectangle spans x 10.2 to 11.2 and y 200 to 202, so it overlaps only columns 10 and 11
    // in rows 200 and 201.
    bool hit = world->collision(Rectangle(10.2, 200, 1, 2)) != nullptr;
    world->mineFG(x, y, false, false);
    return hit;
  }
};

}  // namespace

TEST_F(WorldCollisionTest, BlockSamplesCoverEveryCellTheRectangleOverlaps) {
  struct Case {
    int x, y;
    bool hit;
  } cases[] = {
      {10, 200, true},  {10, 201, true},  {11, 200, true},  {11, 201, true},
      {12, 200, false}, {9, 200, false},  {10, 202, false}, {10, 199, false},
  };
  for (const Case& c : cases) EXPECT_EQ(probeHits(c.x, c.y), c.hit) << c.x << "," << c.y;
}

// Overlap must be strict: a rectangle ending exactly at 11 misses the stone, while 9.5 + 1.5625 =
// 11.0625 hits. Rectangles starting at row 201 or ending at row 200 miss, and so does a zero-width
// one inside the cell.
TEST_F(WorldCollisionTest, EdgesThatOnlyTouchDoNotCollide) {
  world->setFG(11, 200, "stone", false);
  EXPECT_EQ(world->collision(Rectangle(10, 200, 1, 1)), nullptr);
  EXPECT_EQ(world->collision(Rectangle(9.5, 200, 1.5, 3)), nullptr);
  EXPECT_NE(world->collision(Rectangle(9.5, 200, 1.5625, 3)), nullptr);
  EXPECT_EQ(world->collision(Rectangle(11, 201, 1, 1)), nullptr);
  EXPECT_EQ(world->collision(Rectangle(11, 199, 1, 1)), nullptr);
  EXPECT_EQ(world->collision(Rectangle(11.2, 200, 0, 1)), nullptr);
}

// With no group the ladder does not block; "climb" finds it but not the stone, and an unknown
// group finds nothing. The boulder is hit even under "climb", because objects count in every
// group.
TEST_F(WorldCollisionTest, GroupsChooseTheBlocksAndObjectsAlwaysCount) {
  world->setFG(10, 200, "ladder_wood", false);
  world->setFG(12, 200, "stone", false);
  EXPECT_EQ(world->collision(Rectangle(10, 200, 1, 1)), nullptr);
  World::CollisionObject* hit = world->collision(Rectangle(10, 200, 1, 1), "climb");
  ASSERT_EQ(hit, &world->collisionObject);
  EXPECT_EQ(*hit, (World::CollisionObject{"block", "ladder_wood"}));
  EXPECT_EQ(world->collision(Rectangle(12, 200, 1, 1), "climb"), nullptr);
  EXPECT_EQ(world->collision(Rectangle(12, 200, 1, 1), "no_such_group"), nullptr);

  Value boulder = world->addObject("boulder", 20, 200);
  ASSERT_TRUE(boulder.isMap());
  hit = world->collision(Rectangle(21, 200.5, 0.5, 0.5), "climb");
  ASSERT_NE(hit, nullptr);
  EXPECT_EQ(*hit, (World::CollisionObject{"object", boulder.get("id").asString()}));
}

// Both calls return the same address, and after the second hit the record names dirt. A miss
// returns null but leaves dirt in the record, so a caller must copy it before the next call.
TEST_F(WorldCollisionTest, TheOneRecordKeepsTheLastHit) {
  world->setFG(10, 200, "stone", false);
  world->setFG(12, 200, "dirt", false);
  World::CollisionObject* first = world->collision(Rectangle(10, 200, 1, 1));
  World::CollisionObject* second = world->collision(Rectangle(12, 200, 1, 1));
  EXPECT_EQ(first, second);
  EXPECT_EQ(world->collisionObject, (World::CollisionObject{"block", "dirt"}));
  EXPECT_EQ(world->collision(Rectangle(14, 200, 1, 1)), nullptr);
  EXPECT_EQ(world->collisionObject, (World::CollisionObject{"block", "dirt"}));
}

// Setting isClosed false on the Value addObject returned changes what the next collision sees: the
// closed-door box no longer hits.
TEST_F(WorldCollisionTest, ObjectBoxesFollowTheirConditions) {
  Value closed = world->addObject("door_wood", 30, 200,
                                  Value::map({{"isClosed", true}, {"direction", 1}, {"doorType", "door_wood_pine"}}));
  ASSERT_TRUE(closed.isMap());
  EXPECT_NE(world->collision(Rectangle(30.4, 200, 0.1, 1)), nullptr);
  closed.set("isClosed", false);
  EXPECT_EQ(world->collision(Rectangle(30.4, 200, 0.1, 1)), nullptr);
  // Open towards +1, its bounding box moves to 30.375 .. 31.375 (-0.125 plus
  // the half-block offset).
  EXPECT_TRUE(world->entityCollision(Rectangle(31.3, 200, 0.1, 1)));
  EXPECT_FALSE(world->entityCollision(Rectangle(31.4, 200, 0.1, 1)));
  EXPECT_FALSE(world->entityCollision(Rectangle(30.2, 200, 0.1, 1)));
}

// The chest covers (40, 200) but not the cell to its right or the row below.
TEST_F(WorldCollisionTest, BlockEntityCollisionNamesTheObjectOverTheCell) {
  Value chest = world->addObject("chest", 40, 200);
  ASSERT_TRUE(chest.isMap());
  auto hit = world->blockEntityCollision(40, 200);
  ASSERT_TRUE(hit);
  EXPECT_EQ(*hit, (World::CollisionObject{"object", chest.get("id").asString()}));
  EXPECT_FALSE(world->blockEntityCollision(41, 200));
  EXPECT_FALSE(world->blockEntityCollision(40, 201));
  // entityCollision leaves the collision record alone.
  EXPECT_EQ(world->collisionObject, (World::CollisionObject{"", ""}));
}

TEST_F(WorldCollisionTest, ObjectsListedInANeighbourChunkAreFound) {
  // The campfire is listed in chunk 1 and reaches 1.5 blocks into chunk 2.
  Value fire = world->addObject("campfire", 14.5, 200);
  ASSERT_TRUE(fire.isMap());
  // 14.5 / 8, floored, is 1, so the campfire is listed only in chunk 1, yet a check at cell 17 in
  // chunk 2 still finds it; 18 is past its box.
  EXPECT_TRUE(world->findChunk(1, 25)->entities->has(fire.get("id").asString()));
  auto hit = world->blockEntityCollision(17, 200);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->id, fire.get("id").asString());
  EXPECT_FALSE(world->blockEntityCollision(18, 200));
  // A removed object no longer counts, even while a chunk still lists it.
  world->objects.remove(fire.get("id").asString());
  EXPECT_FALSE(world->blockEntityCollision(17, 200));
}

TEST_F(WorldCollisionTest, AnObjectPlacedWhereAScanFoundNoneIsFoundByTheNext) {
  // Scans around (20, 200) find nothing and remember it; the object placed
  // there afterwards stops the next write and the next body.
  EXPECT_TRUE(world->setFG(21, 199, "stone", false));
  // This miss comes before the boulder exists, so the two checks after it show that remembering an
  // empty scan does not hide a later object.
  EXPECT_EQ(world->collision(Rectangle(21, 200.5, 0.5, 0.5)), nullptr);
  Value boulder = world->addObject("boulder", 20, 200);
  ASSERT_TRUE(boulder.isMap());
  EXPECT_FALSE(world->setFG(20, 200, "stone", false));
  World::CollisionObject* hit = world->collision(Rectangle(21, 200.5, 0.5, 0.5));
  ASSERT_NE(hit, nullptr);
  EXPECT_EQ(*hit, (World::CollisionObject{"object", boulder.get("id").asString()}));
}
