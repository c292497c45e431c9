#include <gtest/gtest.h>

#include "LightingFixture.h"
#include "orvane/QuadPoolEntity.h"

namespace {

class WorldChunkRenderTest : public LightingTestBase {};

}  // namespace

TEST_F(WorldChunkRenderTest, AnEmptyChunkGetsPoolsButNoQuads) {
  WorldChunk* chunk = world->createChunk(2, 20);
  chunk->render(*world, false);
  ASSERT_TRUE(chunk->imageDataBG && chunk->imageDataFG);
  EXPECT_EQ(chunk->imageDataBG->layer, 10);
  EXPECT_EQ(chunk->imageDataFG->layer, 12);
  EXPECT_EQ(chunk->imageDataBG->numQuads, 0);
  EXPECT_EQ(chunk->imageDataFG->numQuads, 0);
  EXPECT_TRUE(chunk->isRenderable);
  EXPECT_TRUE(world->loadedChunks.has("X2Y20"));
  EXPECT_EQ(chunk->lightingIndex, -1) << "without relight the light map is not touched";
}

TEST_F(WorldChunkRenderTest, RedrawRefillsTheSamePools) {
  fill(10, 150, 30, 163, "dirt", "dirt");
  fill(16, 164, 18, 164, "air", "stone");
  WorldChunk* chunk = world->createChunk(2, 20);
  chunk->render(*world);
  auto bg = chunk->imageDataBG;
  auto fg = chunk->imageDataFG;
  // 32 dirt blocks in front; the walls behind the top dirt row show through
  // the air above it, and the three stone walls have no foreground at all.
  EXPECT_EQ(fg->numQuads, 32);
  EXPECT_EQ(bg->numQuads, 8 + 3);
  EXPECT_TRUE(Lighting::hasValidLightMap(*chunk)) << "relight bakes the light map last";

  // A block change has the chunk drawn again into the same pools.
  world->setFG(20, 164, "dirt");
  EXPECT_FALSE(chunk->isRenderable);
  EXPECT_EQ(chunk->staleLighting, 0);
  EXPECT_FALSE(world->loadedChunks.has("X2Y20"));
  chunk->render(*world, false);
  EXPECT_EQ(chunk->imageDataBG, bg);
  EXPECT_EQ(chunk->imageDataFG, fg);
  EXPECT_EQ(fg->numQuads, 33);
  EXPECT_EQ(fg->size, 33) << "emptying drops every quad";
  EXPECT_EQ(bg->numQuads, 8 - 1 + 3);
  EXPECT_EQ(fg->clip->size(), 33u * 24u);
}
