/*
 * Checks how the world stores lights and marks chunks for a relight. setLight stores a light in
 * its chunk under a key for its cell, queues that chunk for saving, and gives the chunks around it
 * a staleLighting count that grows with distance. reloadLightingAround keeps the earlier of a
 * pending count and a new one. resetLighting gives drawn chunks counts that vary by column.
 * Drawing a chunk with a relight pending lights it at once.
 */
#include <gtest/gtest.h>

#include "lighting/Lighting.h"
#include "src/world/WorldFixture.h"

namespace {

class WorldLightingTest : public WorldTestBase {
 protected:
  std::int32_t stale(int cx, int cy) { return world->findChunk(cx, cy)->staleLighting; }
};

}  // namespace

TEST_F(WorldLightingTest, SetLightStoresALightAndSpreadsTheRelight) {
  // Cell (10, 20) lies in chunk (1, 2) at offset (2, 4) within its 8-wide chunk, which gives the
  // key bX2Y4; the light sits at the cell's centre.
  world->setLight(10, 20);
  WorldChunk* chunk = world->findChunk(1, 2);
  ASSERT_TRUE(chunk && chunk->lights);
  const Light* light = chunk->lights->find("bX2Y4");
  ASSERT_NE(light, nullptr);
  EXPECT_EQ(light->lightSourceType, "radial");
  EXPECT_EQ(light->lightSourceSize, 8);
  EXPECT_EQ(light->lightSourceColor, 0xFFFFFF);
  EXPECT_EQ(light->x, 10.5);
  EXPECT_EQ(light->y, 20.5);
  EXPECT_FALSE(light->origin);
  EXPECT_TRUE(world->savingChunks.has("X1Y2"));

  EXPECT_EQ(stale(1, 2), 0);
  EXPECT_EQ(stale(1, 1), 2);
  EXPECT_EQ(stale(1, 3), 2);
  EXPECT_EQ(stale(0, 2), 2);
  EXPECT_EQ(stale(2, 2), 2);
  EXPECT_EQ(stale(0, 1), 4);
  EXPECT_EQ(stale(2, 3), 4);
  // Column 3 lies outside the one-chunk ring around (1, 2), so no chunk is made there.
  EXPECT_EQ(world->findChunk(3, 2), nullptr);

  // A second light in the cell replaces the first.
  world->setLight(10, 20, "radial", 3, 0x991100);
  EXPECT_EQ(chunk->lights->size(), 1u);
  EXPECT_EQ(chunk->lights->find("bX2Y4")->lightSourceSize, 3);
}

TEST_F(WorldLightingTest, ReloadKeepsTheEarliestPendingRelight) {
  WorldChunk* centre = world->createChunk(5, 25);
  world->reloadLightingAround(centre, 2);
  // With radius 2, the far corner gets 12, more than the edge chunks (4 and 8).
  EXPECT_EQ(stale(7, 27), 2 * 2 * 2 + 2 * 2);
  EXPECT_EQ(stale(5, 27), 4);
  EXPECT_EQ(stale(7, 25), 8);
  world->findChunk(7, 27)->staleLighting = 3;
  world->reloadLightingAround(centre, 2);
  EXPECT_EQ(stale(7, 27), 3);
  // With false, the ring within 1 is set to 0, while (7, 27), outside it, keeps its 3.
  world->reloadLightingAround(centre, 1, false);
  EXPECT_EQ(stale(6, 26), 0);
  EXPECT_EQ(stale(7, 27), 3);
}

TEST_F(WorldLightingTest, ResetLightingStaggersDrawnChunksByColumn) {
  for (int cx : {-1, 3, 10}) world->createChunk(cx, 25)->render(*world, false);
  world->createChunk(4, 25);
  world->resetLighting();
  EXPECT_EQ(stale(-1, 25), 18);
  EXPECT_EQ(stale(3, 25), 6);
  EXPECT_EQ(stale(10, 25), 0);
  // Chunk 4 was never drawn, so it stays at -1: nothing pending.
  EXPECT_EQ(stale(4, 25), -1);
}

TEST_F(WorldLightingTest, DrawingWithRelightBakesAtOnce) {
  WorldChunk* chunk = world->createChunk(0, 25);
  chunk->staleLighting = 5;
  // The counter is zeroed first, so the 1 below counts only this draw.
  Lighting::chunksLitThisFrame = 0;
  chunk->render(*world);
  EXPECT_EQ(chunk->staleLighting, -1);
  EXPECT_EQ(Lighting::chunksLitThisFrame, 1);
  EXPECT_TRUE(world->loadedChunks.has("X0Y25"));
}
