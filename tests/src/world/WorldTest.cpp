/*
 * Tests of how a world maps columns to chunks, cells and regions, and of how it creates, finds,
 * loads and unloads chunks and regions. Most use the fixture's world; the defaults test also uses
 * a freshly constructed World. Regions are looked up both with the find-only flag and without it,
 * which loads them. A chunk enters loadedChunks when it is rendered, not when it is created.
 */
#include "world/World.h"

#include <gtest/gtest.h>

#include "orvane/platform/FileSystem.h"
#include "src/world/WorldFixture.h"

using orvane::Value;

namespace {

class WorldTest : public WorldTestBase {};

}  // namespace

// A default-constructed World holds these defaults, while the fixture's world also has a player
// mob and seed 1234.
TEST_F(WorldTest, NewWorldDefaults) {
  World fresh;
  EXPECT_EQ(fresh.gameMode, "survival");
  EXPECT_EQ(fresh.editLayer, 1);
  EXPECT_EQ(fresh.selectedInventoryItem, 0);
  ASSERT_EQ(fresh.inventory.size(), 40u);
  for (const Item& item : fresh.inventory) EXPECT_EQ(item.type, "air");
  EXPECT_EQ(fresh.collisionObject, (World::CollisionObject{"", ""}));
  EXPECT_EQ(fresh.spawnSpot, orvane::Point(50, -199.5));
  EXPECT_TRUE(fresh.mobs.asMap().empty());
  EXPECT_EQ(fresh.gameTime, 0);
  EXPECT_EQ(fresh.weatherAndTime.timeOfDay, 10.0);

  // A world made for play has its player, linked to no chunk.
  Value player = world->mobs.get("char");
  ASSERT_TRUE(player.isMap());
  EXPECT_EQ(player.get("type").asString(), "char");
  EXPECT_EQ(player.get("health").toNumber(), 100);
  EXPECT_FALSE(player.has("lastInChunk"));
  EXPECT_EQ(world->seed, 1234);
  EXPECT_TRUE(world->loadedRegions.empty());
}

// Positions are floored: 12.7 is column 12, chunk 1 (12/8), cell 4, and -0.001 is column -1, chunk
// -1, cell 7. By the table, a column's region is floor(x/150), but a chunk's region is that of its
// first column. So chunk 18 (columns 144 to 151) is region 0's, although column 151 is region 1's.
TEST_F(WorldTest, ColumnsMapToChunksCellsAndRegions) {
  struct Case {
    double x;
    int chunk, local, chunkRegion, columnRegion;
  } cases[] = {
      {-1, -1, 7, -1, -1},     {0, 0, 0, 0, 0},         {8, 1, 0, 0, 0},         {12.7, 1, 4, 0, 0},
      {149, 18, 5, 0, 0},      {151, 18, 7, 0, 1},      {152, 19, 0, 1, 1},      {-145, -19, 7, -2, -1},
      {-152, -19, 0, -2, -2},  {-0.001, -1, 7, -1, -1}, {-150, -19, 2, -2, -1},  {-151, -19, 1, -2, -2},
  };
  for (const Case& c : cases) {
    // The y of 10.5 is row 10, which is chunk 1, cell 2; hence findChunk(c.chunk, 1) and
    // getBlock(c.local, 2).
    ASSERT_TRUE(world->setFG(c.x, 10.5, "dirt", false)) << c.x;
    WorldChunk* chunk = world->findChunk(c.chunk, 1);
    ASSERT_NE(chunk, nullptr) << c.x;
    ASSERT_NE(chunk->getBlock(c.local, 2), nullptr) << c.x;
    EXPECT_EQ(chunk->getBlock(c.local, 2)->fg.name(), "dirt") << c.x;
    EXPECT_EQ(chunk->region->x, c.chunkRegion) << c.x;
    EXPECT_EQ(world->getRegion(c.x)->x, c.columnRegion) << c.x;
    EXPECT_EQ(id(c.x, 10.5), "dirt") << c.x;
  }
}

// generatedAt goes by the column's region: column 151 is region 1's, even though its chunk 18
// belongs to region 0.
TEST_F(WorldTest, GeneratedAtAsksTheColumnsRegionNotTheChunks) {
  EXPECT_FALSE(world->generatedAt(151));
  world->createChunk(18, 1);
  // Chunk 18 is region 0's, so only region 0 came into memory.
  EXPECT_TRUE(world->loadedRegions.has(0));
  EXPECT_FALSE(world->loadedRegions.has(1));
  // Straight to the finishing step: the stages themselves are the
  // generator's tests.
  world->getRegion(0)->genStage = 16;
  world->getRegion(0)->generate();
  EXPECT_TRUE(world->generatedAt(149));
  EXPECT_FALSE(world->generatedAt(151));
  // Without the find-only flag, getRegion loads region 1, but loading does not mark it generated.
  Region* one = world->getRegion(151);
  EXPECT_TRUE(one->isLoaded);
  EXPECT_FALSE(world->generatedAt(151));
  // The finishing step clears this entry and leaves genStage at 100, as the checks below show.
  world->toGenerate.set(1, true);
  one->genStage = 16;
  one->generate();
  EXPECT_TRUE(world->generatedAt(151));
  EXPECT_EQ(one->genStage, 100);
  EXPECT_FALSE(world->toGenerate.has(1));
}

TEST_F(WorldTest, GetRegionCreatesLoadsAndTouches) {
  // With the second argument true, getRegion only finds a region already in memory, so nothing is
  // created here.
  EXPECT_EQ(world->getRegion(-1, true), nullptr);
  EXPECT_TRUE(world->loadedRegions.empty());
  // Without it, region -1 is created and loaded; column -150 falls in the same region.
  Region* region = world->getRegion(-1);
  ASSERT_NE(region, nullptr);
  EXPECT_EQ(region->x, -1);
  EXPECT_TRUE(region->isLoaded);
  EXPECT_EQ(region->fileName(), "/Stonewick2/saves/test/-1");
  EXPECT_EQ(world->getRegion(-150), region);
  // The find-only lookup also sets a found region's unloadTimeout back to 30.
  region->unloadTimeout = 3;
  EXPECT_EQ(world->getRegion(-75.5, true), region);
  EXPECT_EQ(region->unloadTimeout, 30);
  EXPECT_EQ(world->loadedRegions.size(), 1u);
}

TEST_F(WorldTest, CreateChunkMakesAChunkOnceAndLoadsItOnce) {
  Region* region = world->getRegion(0);
  Value record = Value::map({{"r", Value::array({0, 1})}, {"b", Value::array({Value::array({"AAE="})})}});
  region->registryIndex(BlockId("stone"));
  region->registryIndex(BlockId("air"));
  region->storage->data.set("worldChunks", Value::map({{"2", Value::map({{"3", record}})}}));

  WorldChunk* chunk = world->createChunk(2, 3);
  ASSERT_NE(chunk, nullptr);
  EXPECT_TRUE(chunk->isLoaded);
  EXPECT_EQ(chunk->getBlock(0, 0)->fg.name(), "stone");
  chunk->getBlock(0, 0)->fg = BlockId("dirt");
  // A second createChunk returns the same chunk without reading storage again, so the dirt set
  // above survives.
  EXPECT_EQ(world->createChunk(2, 3), chunk);
  EXPECT_EQ(chunk->getBlock(0, 0)->fg.name(), "dirt");
  // Creating a chunk does not add it to loadedChunks; rendering does.
  EXPECT_FALSE(world->loadedChunks.has(chunk->id));
}

TEST_F(WorldTest, UnloadChunksAroundResetsTheSquare) {
  for (int cx = 0; cx < 5; ++cx) {
    for (int cy = 20; cy < 25; ++cy) world->createChunk(cx, cy)->render(*world, false);
  }
  EXPECT_EQ(world->loadedChunks.size(), 25u);
  // Radius 0 unloads only the centre chunk; radius 1 then unloads the rest of the 3×3 square, 8
  // more, leaving 16 of 25.
  world->unloadChunksAround(2, 22, 0);
  EXPECT_EQ(world->loadedChunks.size(), 24u);
  EXPECT_FALSE(world->findChunk(2, 22)->isRenderable);
  world->unloadChunksAround(2, 22, 1);
  EXPECT_EQ(world->loadedChunks.size(), 16u);
  for (int i = -1; i <= 1; ++i) {
    for (int j = -1; j <= 1; ++j) EXPECT_FALSE(world->findChunk(2 + i, 22 + j)->isRenderable);
  }
  // Chunks that were never made stay unmade.
  world->unloadChunksAround(-10, 40, 2);
  EXPECT_EQ(world->findChunk(-10, 40), nullptr);
}

TEST_F(WorldTest, ResetChunksUnloadsEveryDrawnChunk) {
  std::vector<WorldChunk*> drawn;
  for (int cx = -3; cx < 3; ++cx) {
    drawn.push_back(world->createChunk(cx, 25));
    drawn.back()->render(*world, false);
    EXPECT_TRUE(drawn.back()->isRenderable);
  }
  world->resetChunks();
  EXPECT_TRUE(world->loadedChunks.empty());
  for (WorldChunk* chunk : drawn) EXPECT_FALSE(chunk->isRenderable);
}
