/*
 * Tests that a timer is one value shared by the world's timer map and its region's timer map.
 * Adding or removing a timer marks the region and the timer's chunk for saving, and removal loads
 * the named region.
 */
#include <gtest/gtest.h>

#include "src/world/WorldFixture.h"

using orvane::Value;

namespace {

class WorldTimersTest : public WorldTestBase {};

}  // namespace

TEST_F(WorldTimersTest, ATimerBelongsToTheRegionOfItsChunk) {
  // x 151.5 lies in chunk 18 and y 10 in chunk 1. The timer therefore goes to region 0, its
  // chunk's region, not region 1, its column's, and X18Y1 is queued to save.
  world->addTimer("t", "campfire", 151.5, 10, 0.2);
  Value timer = world->timers.get("t");
  ASSERT_TRUE(timer.isMap());
  EXPECT_EQ(timer.asMap().keys(), (std::vector<std::string>{"type", "region", "tickTime", "x", "y"}));
  EXPECT_EQ(timer.get("region").toInt(), 0);
  EXPECT_EQ(timer.get("tickTime").toNumber(), 0.2);
  Region* zero = world->getRegion(0);
  EXPECT_TRUE(zero->timers.get("t").same(timer));
  EXPECT_TRUE(zero->needsSave);
  EXPECT_TRUE(world->savingChunks.has("X18Y1"));

  // Extra fields such as chance are merged into the timer beside the fixed keys.
  world->addTimer("u", "cotton", -0.5, 10, 5, Value::map({{"chance", 200}}));
  EXPECT_EQ(world->timers.get("u").get("region").toInt(), -1);
  EXPECT_EQ(world->timers.get("u").get("chance").toInt(), 200);
  EXPECT_TRUE(world->getRegion(-1)->timers.has("u"));
}

TEST_F(WorldTimersTest, ASecondTimerOfTheSameIdReplacesTheFirst) {
  world->addTimer("t", "campfire", 10, 200, 0.2);
  world->addTimer("t", "sapling_pine", 11, 200, 5);
  Value timer = world->timers.get("t");
  EXPECT_EQ(timer.get("type").asString(), "sapling_pine");
  EXPECT_TRUE(world->getRegion(0)->timers.get("t").same(timer));
  EXPECT_EQ(world->timers.asMap().size(), 1u);
}

TEST_F(WorldTimersTest, RemovingTwiceRemovesOnce) {
  world->addTimer("t", "campfire", 10, 200, 0.2);
  world->savingChunks.clear();
  Region* region = world->getRegion(0);
  region->needsSave = false;
  world->removeTimer("t", 0);
  EXPECT_FALSE(world->timers.has("t"));
  EXPECT_FALSE(region->timers.has("t"));
  EXPECT_TRUE(region->needsSave);
  // The chunk to save comes from the stored timer's position: x 10 and y 200 give chunk X1Y25.
  EXPECT_TRUE(world->savingChunks.has("X1Y25"));

  world->savingChunks.clear();
  region->needsSave = false;
  world->removeTimer("t", 0);
  EXPECT_FALSE(region->needsSave);
  EXPECT_TRUE(world->savingChunks.empty());
}

TEST_F(WorldTimersTest, RemovingBringsTheRegionIntoMemory) {
  EXPECT_EQ(world->getRegion(-300, true), nullptr);
  // removeTimer loads region -2 even though no timer of that id exists; column -300 lies in that
  // region.
  world->removeTimer("nothing", -2);
  EXPECT_NE(world->getRegion(-300, true), nullptr);
}
