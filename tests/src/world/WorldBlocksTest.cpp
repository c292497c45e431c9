/*
 * Exercises the world's block writes and reads through the shared world fixture: placing and
 * mining foreground and background cells, and what a placement sets off (save-queue entries,
 * lights, growth timers, update cells, redraw and relighting requests, drops). It also covers the
 * column-height, neighbour and object checks that refuse or report on cells. Each test calls
 * public World methods and then inspects the world's own containers (savingChunks, timers, drops,
 * and each chunk's lights and updateBlocks), not just return values. Chunks are 8 blocks on a
 * side, so block (10, 200) lies in chunk (1, 25) at local cell (2, 0); keys such as "X0Y25" and
 * "bX2Y0" in the expectations come from this.
 */
#include <gtest/gtest.h>

#include "src/world/WorldFixture.h"

using orvane::Value;

namespace {

// Adds helpers that map block coordinates to chunks, and that set up and read the chunk state the
// redraw and relighting tests look at.
class WorldBlocksTest : public WorldTestBase {
 protected:
  // Finds, without creating, the chunk holding a block by flooring each coordinate divided by the
  // chunk size 8; e.g. (10, 200) gives chunk (1, 25). Callers use it only where an earlier write
  // has made that chunk.
  WorldChunk* chunkAt(double x, double y) {
    return world->findChunk(World::floorToInt(x / 8), World::floorToInt(y / 8));
  }
  // Draws the chunks around (cx, cy) so that redraw requests show.
  void drawAround(int cx, int cy) {
    // Creates any missing chunk in the 3 by 3 block centred on (cx, cy) and draws all nine, so a
    // later write on a border can clear isRenderable on a neighbour that exists and was drawn.
    for (int i = -1; i <= 1; ++i) {
      for (int j = -1; j <= 1; ++j) world->createChunk(cx + i, cy + j)->render(*world, false);
    }
  }
  // A write that requests a redraw clears isRenderable, so false here means a redraw was asked
  // for; the chunk must already exist.
  bool drawn(int cx, int cy) { return world->findChunk(cx, cy)->isRenderable; }
  // Marks every chunk's lighting as settled (-1), so a following write can be seen setting
  // staleLighting to a value of its own.
  void settleLighting() {
    for (auto& [key, chunk] : world->worldChunks) chunk->staleLighting = -1;
  }
};

}  // namespace

// Rows below 0 are refused on both layers, even a fractional -0.5, and a refusal queues no chunk
// for saving. A large row such as 100000 is accepted, and reads floor fractional coordinates to
// the same cell.
TEST_F(WorldBlocksTest, RowsBelowZeroDoNotExist) {
  EXPECT_FALSE(world->setFG(5, -1, "stone"));
  EXPECT_FALSE(world->setBG(5, -0.5, "stone"));
  EXPECT_TRUE(world->savingChunks.empty());
  EXPECT_TRUE(world->setFG(5, 0, "stone"));
  EXPECT_EQ(id(5, 0), "stone");
  EXPECT_TRUE(world->setFG(5, 100000, "dirt"));
  EXPECT_EQ(id(5.9, 100000.2), "dirt");
}

// With no id, setFG and setBG place stone, and only in the named cell.
TEST_F(WorldBlocksTest, PlacingWithoutAnIdPlacesStone) {
  EXPECT_TRUE(world->setFG(3, 200));
  EXPECT_TRUE(world->setBG(3, 200));
  EXPECT_EQ(id(3, 200), "stone");
  EXPECT_EQ(bgId(3, 200), "stone");
  EXPECT_EQ(id(4, 200), "air");
}

// A placement queues its chunk as "X0Y25" (3 / 8 and 200 / 8, floored) with timeout 15 when random
// yields 0.5. A later write and a mine in the same chunk, with random at 0.0, leave one entry with
// the first timeout, so a queued chunk is not queued again.
TEST_F(WorldBlocksTest, PlacingQueuesTheChunkOnceWithItsTimeout) {
  random.set({0.5});
  world->setFG(3, 200, "dirt");
  ASSERT_TRUE(world->savingChunks.has("X0Y25"));
  EXPECT_EQ(world->savingChunks.find("X0Y25")->timeout, 15);
  random.set({0.0});
  world->setFG(4, 200, "dirt");
  world->mineBG(5, 201);
  EXPECT_EQ(world->savingChunks.size(), 1u);
  EXPECT_EQ(world->savingChunks.find("X0Y25")->timeout, 15);
}

// A torch at 10 with stone at 9 takes orientation "left", and its light is filed under local cell
// "bX2Y0" at the cell centre, with an origin naming the block. A torch at 12 with stone at 13
// takes "right"; one whose support is only at row 199 is placed with no orientation.
TEST_F(WorldBlocksTest, TorchTakesItsOrientationAndLightFromItsSupport) {
  world->setFG(9, 200, "stone");
  ASSERT_TRUE(world->setFG(10, 200, "torch"));
  EXPECT_EQ(world->getDataFG(10, 200, "orientation"), Value("left"));
  WorldChunk* chunk = chunkAt(10, 200);
  ASSERT_TRUE(chunk->lights);
  const Light* light = chunk->lights->find("bX2Y0");
  ASSERT_NE(light, nullptr);
  EXPECT_EQ(light->lightSourceType, "radial");
  EXPECT_EQ(light->lightSourceSize, 9);
  EXPECT_EQ(light->lightSourceColor, 0xFFBB77);
  EXPECT_EQ(light->x, 10.5);
  EXPECT_EQ(light->y, 200.5);
  EXPECT_EQ(light->origin, (Light::Origin{"block", 10, 200, "torch"}));

  world->setFG(13, 200, "stone");
  ASSERT_TRUE(world->setFG(12, 200, "torch"));
  EXPECT_EQ(world->getDataFG(12, 200, "orientation"), Value("right"));

  world->setFG(20, 199, "stone");
  ASSERT_TRUE(world->setFG(20, 200, "torch"));
  EXPECT_TRUE(world->getDataFG(20, 200, "orientation").isNull());
}

// The torch is refused over this ladder: the ladder, its data, the drop list and the chunk's
// lights all stay as they were.
TEST_F(WorldBlocksTest, RefusedTorchLeavesTheOldBlockInPlace) {
  world->setFG(30, 200, "ladder_wood");
  world->setDataFG(30, 200, "player", "true");
  EXPECT_FALSE(world->setFG(30, 200, "torch"));
  EXPECT_EQ(id(30, 200), "ladder_wood");
  EXPECT_EQ(world->getDataFG(30, 200, "player"), Value("true"));
  EXPECT_TRUE(world->drops.asMap().empty());
  EXPECT_FALSE(chunkAt(30, 200)->lights);
}

// A sapling on dirt_grass gets a timer keyed by its coordinates joined with "x", holding exactly
// these eight fields in this order. Fractional coordinates stay in the key, as "14.5x205.25" shows
// for cotton on dirt_gravel.
TEST_F(WorldBlocksTest, SaplingsAndCottonGrowOnlyOnSoilWithATimer) {
  world->setFG(12, 204, "dirt_grass");
  ASSERT_TRUE(world->setFG(12, 205, "sapling_pine"));
  Value timer = world->timers.get("12x205");
  ASSERT_TRUE(timer.isMap());
  EXPECT_EQ(timer.get("type").asString(), "sapling_pine");
  EXPECT_EQ(timer.get("tickTime").toNumber(), 5);
  EXPECT_EQ(timer.get("chance").toNumber(), 200);
  EXPECT_EQ(timer.get("blockX").toNumber(), 12);
  EXPECT_EQ(timer.get("blockY").toNumber(), 205);
  EXPECT_EQ(timer.asMap().keys(),
            (std::vector<std::string>{"type", "region", "tickTime", "x", "y", "chance", "blockX", "blockY"}));

  world->setFG(14.5, 204, "dirt_gravel");
  ASSERT_TRUE(world->setFG(14.5, 205.25, "cotton"));
  EXPECT_TRUE(world->timers.has("14.5x205.25"));

  // On stone a sapling is refused and whatever stood there stays.
  world->setFG(20, 204, "stone");
  // grass_short registers update cell (4, 5) in chunk (2, 25). The refused sapling must leave that
  // cell, the grass and the missing timer all unchanged.
  world->setFG(20, 205, "grass_short");
  EXPECT_FALSE(world->setFG(20, 205, "sapling_birch"));
  EXPECT_EQ(id(20, 205), "grass_short");
  EXPECT_FALSE(world->timers.has("20x205"));
  EXPECT_TRUE(chunkAt(20, 205)->updateBlocks.has(4, 5));
}

// Lava gives light with no support check. flower_bulb gives light under dirt, but under stone it
// is still placed, with no light, so placement and light are decided separately.
TEST_F(WorldBlocksTest, LightGivingBlocks) {
  world->setFG(40, 200, "lava");
  const Light* lava = chunkAt(40, 200)->lights->find("bX0Y0");
  ASSERT_NE(lava, nullptr);
  EXPECT_EQ(lava->lightSourceSize, 3);
  EXPECT_EQ(lava->lightSourceColor, 0x991100);

  world->setFG(50, 199, "dirt");
  world->setFG(50, 200, "flower_bulb");
  const Light* bulb = chunkAt(50, 200)->lights->find("bX2Y0");
  ASSERT_NE(bulb, nullptr);
  EXPECT_EQ(bulb->lightSourceSize, 6);
  EXPECT_EQ(bulb->lightSourceColor, 0x99FFFF);

  world->setFG(60, 199, "stone");
  EXPECT_TRUE(world->setFG(60, 200, "flower_bulb"));
  EXPECT_EQ(id(60, 200), "flower_bulb");
  EXPECT_FALSE(chunkAt(60, 200)->lights);
}

// Dirt written over a torch removes it as a mine would, clearing its orientation data and its
// light, but leaves no drop.
TEST_F(WorldBlocksTest, ReplacingABlockMinesItWithoutADrop) {
  world->setFG(9, 200, "stone");
  world->setFG(10, 200, "torch");
  world->setFG(10, 200, "dirt");
  EXPECT_EQ(id(10, 200), "dirt");
  EXPECT_TRUE(world->getDataFG(10, 200, "orientation").isNull());
  EXPECT_FALSE(chunkAt(10, 200)->lights->find("bX2Y0"));
  EXPECT_TRUE(world->drops.asMap().empty());
}

// grass_short adds local update cell (3, 1). Stone over it removes that cell, and so does lava
// followed by mineFG, so update cells follow the block that is in the cell after each write.
TEST_F(WorldBlocksTest, UpdateCellsFollowThePlacedKind) {
  world->setFG(3, 201, "grass_short");
  ASSERT_EQ(chunkAt(3, 201)->updateBlocks.size(), 1u);
  EXPECT_EQ(chunkAt(3, 201)->updateBlocks.front(), (WorldChunk::UpdateBlock{3, 1}));
  world->setFG(3, 201, "stone");
  EXPECT_FALSE(chunkAt(3, 201)->updateBlocks.has(3, 1));
  world->setFG(3, 201, "lava");
  world->mineFG(3, 201);
  EXPECT_FALSE(chunkAt(3, 201)->updateBlocks.has(3, 1));
}

// With all nine chunks drawn: x 15 (local 7, the right edge) redraws its chunk and the one to its
// right; x 11 (local 3) redraws only its own; (8, 200), local (0, 0), redraws its chunk plus the
// left and row-24 neighbours.
TEST_F(WorldBlocksTest, ABlockOnAChunkBorderRedrawsTheChunksItBorders) {
  drawAround(1, 25);
  world->setFG(15, 203, "dirt");
  EXPECT_FALSE(drawn(1, 25));
  EXPECT_FALSE(drawn(2, 25));
  EXPECT_TRUE(drawn(0, 25));
  EXPECT_TRUE(drawn(1, 24));
  EXPECT_TRUE(drawn(1, 26));

  drawAround(1, 25);
  world->setFG(11, 203, "dirt");
  EXPECT_FALSE(drawn(1, 25));
  EXPECT_TRUE(drawn(0, 25));
  EXPECT_TRUE(drawn(2, 25));

  drawAround(1, 25);
  world->setFG(8, 200, "dirt");
  EXPECT_FALSE(drawn(1, 25));
  EXPECT_FALSE(drawn(0, 25));
  EXPECT_FALSE(drawn(1, 24));
  EXPECT_TRUE(drawn(2, 25));
  EXPECT_TRUE(drawn(1, 26));

  // Without refresh nothing is redrawn.
  drawAround(1, 25);
  // The fourth argument false turns refresh off, so the chunk stays drawn.
  world->setFG(8, 200, "stone", false);
  EXPECT_TRUE(drawn(1, 25));
}

// grass_short leaves settled lighting alone. Stone marks its own chunk with 0 and chunk (2, 27),
// two away on both axes, with 12, written as 2 * 2 * 2 + 2 * 2. Foreground water and background
// stone also mark the chunk 0.
TEST_F(WorldBlocksTest, SolidAndLightingKindsAskForRelighting) {
  world->createChunk(0, 25);
  settleLighting();
  world->setFG(3, 200, "grass_short");
  EXPECT_EQ(chunkAt(3, 200)->staleLighting, -1);
  world->setFG(3, 201, "stone");
  EXPECT_EQ(chunkAt(3, 200)->staleLighting, 0);
  EXPECT_EQ(world->findChunk(2, 27)->staleLighting, 2 * 2 * 2 + 2 * 2);
  settleLighting();
  world->setFG(4, 201, "water");
  EXPECT_EQ(chunkAt(3, 200)->staleLighting, 0);
  settleLighting();
  world->setBG(4, 202, "stone");
  EXPECT_EQ(chunkAt(3, 200)->staleLighting, 0);
}

// setDataFG on an empty cell returns false but still queues the chunk. With no key or value it
// sets orientation "left" on the spikes and requests a redraw. Writing the same value again
// returns true with no redraw, and a new value with refresh false also leaves the chunk drawn.
TEST_F(WorldBlocksTest, DataSettersNeedACellAndSkipEqualValues) {
  EXPECT_FALSE(world->setDataFG(3, 200, "orientation", "left"));
  EXPECT_TRUE(world->savingChunks.has("X0Y25"));
  world->setFG(3, 200, "spikes");
  drawAround(0, 25);
  EXPECT_TRUE(world->setDataFG(3, 200));
  EXPECT_EQ(world->getDataFG(3, 200, "orientation"), Value("left"));
  EXPECT_FALSE(drawn(0, 25));
  drawAround(0, 25);
  EXPECT_TRUE(world->setDataFG(3, 200, "orientation", "left"));
  EXPECT_TRUE(drawn(0, 25));
  EXPECT_TRUE(world->setDataFG(3, 200, "orientation", "ceiling", false));
  EXPECT_TRUE(drawn(0, 25));
  EXPECT_EQ(world->getDataFG(3, 200, "orientation"), Value("ceiling"));

  // Background data is kept apart from foreground data; a missing key, or a cell with no block,
  // reads as null.
  EXPECT_TRUE(world->setDataBG(3, 200, "type", "red"));
  EXPECT_EQ(world->getDataBG(3, 200, "type"), Value("red"));
  EXPECT_TRUE(world->getDataBG(3, 200, "other").isNull());
  EXPECT_TRUE(world->getDataBG(4, 200, "type").isNull());
}

// mineFG with the drop flag clears the torch's cell and its light and marks its chunk 0. It leaves
// one torch drop with no data field, even though the torch held an orientation.
TEST_F(WorldBlocksTest, MiningTakesTheBlockWithItsLightAndDrops) {
  world->setFG(9, 200, "stone");
  world->setFG(10, 200, "torch");
  settleLighting();
  EXPECT_TRUE(world->mineFG(10, 200, true));
  EXPECT_EQ(id(10, 200), "air");
  EXPECT_FALSE(chunkAt(10, 200)->lights->find("bX2Y0"));
  EXPECT_EQ(chunkAt(10, 200)->staleLighting, 0);
  ASSERT_EQ(world->drops.asMap().size(), 1u);
  Value torch = world->drops.asMap().begin()->second;
  EXPECT_EQ(torch.get("type").asString(), "torch");
  EXPECT_FALSE(torch.has("data"));

  // Wool's data goes into its drop, placed at the cell centre (20.5, 200.5). The drop is found by
  // type because its key is not fixed.
  world->setFG(20, 200, "wool");
  world->setDataFG(20, 200, "type", "red");
  world->mineFG(20, 200, true);
  Value wool;
  for (const auto& [key, drop] : world->drops.asMap()) {
    if (drop.get("type").asString() == "wool") wool = drop;
  }
  ASSERT_TRUE(wool.isMap());
  EXPECT_EQ(wool.get("data"), Value::map({{"type", "red"}}));
  EXPECT_EQ(wool.get("x").toNumber(), 20.5);
  EXPECT_EQ(wool.get("y").toNumber(), 200.5);

  world->setBG(30, 200, "wool");
  world->setDataBG(30, 200, "type", "blue");
  // Mining background wool adds a third drop, next to the torch and the foreground wool.
  world->mineBG(30, 200, true);
  EXPECT_EQ(bgId(30, 200), "air");
  EXPECT_EQ(world->drops.asMap().size(), 3u);
}

// Mining an empty cell on either layer still returns true and queues the chunk, but makes no cell
// and no drop.
TEST_F(WorldBlocksTest, MiningNothingOnlyQueuesTheChunk) {
  EXPECT_TRUE(world->mineFG(3, 200, true));
  EXPECT_TRUE(world->mineBG(3, 200, true));
  EXPECT_TRUE(world->savingChunks.has("X0Y25"));
  EXPECT_EQ(world->createChunk(0, 25)->getBlock(3, 0), nullptr);
  EXPECT_TRUE(world->drops.asMap().empty());
}

// getFGHeight returns one more than the highest row holding a block, scanning rows 499 down to 1,
// so a block only at row 0 or row 500 is not seen. getFGHeight2 passes over the grass_short at 499
// and returns 201 from the stone.
TEST_F(WorldBlocksTest, ColumnHeightsScanRowsFourHundredNinetyNineToOne) {
  EXPECT_FALSE(world->getFGHeight(7));
  world->setFG(7, 0, "stone");
  EXPECT_FALSE(world->getFGHeight(7));
  world->setFG(7, 200, "stone");
  EXPECT_EQ(world->getFGHeight(7), 201);
  world->setFG(7, 499, "grass_short");
  EXPECT_EQ(world->getFGHeight(7), 500);
  EXPECT_EQ(world->getFGHeight2(7), 201);
  world->setFG(7, 500, "stone");
  EXPECT_EQ(world->getFGHeight(7), 500);
  EXPECT_FALSE(world->getBGHeight(7));
  world->setBG(7, 1, "stone");
  EXPECT_EQ(world->getBGHeight(7), 2);
}

// With no flag, blockNextToFG counts only solid kinds, so the ladder is not enough but stone at
// (10, 199) is; with false, any block counts. blockNextToBG takes the same flag and sees only
// background blocks.
TEST_F(WorldBlocksTest, NeighbourTestsCountSolidKindsOrAnyBlock) {
  world->setFG(11, 200, "ladder_wood");
  EXPECT_FALSE(world->blockNextToFG(10, 200));
  EXPECT_TRUE(world->blockNextToFG(10, 200, false));
  world->setFG(10, 199, "stone");
  EXPECT_TRUE(world->blockNextToFG(10, 200));
  EXPECT_FALSE(world->blockNextToBG(10, 200, false));
  world->setBG(9, 200, "ladder_wood");
  EXPECT_TRUE(world->blockNextToBG(10, 200, false));
  EXPECT_FALSE(world->blockNextToBG(10, 200, true));
}

// A chest at (20, 200) makes foreground writes there fail and leave air; the next column and the
// background layer still accept blocks.
TEST_F(WorldBlocksTest, PlacedObjectsKeepTheirCellsFree) {
  ASSERT_TRUE(world->addObject("chest", 20, 200).isMap());
  EXPECT_FALSE(world->setFG(20, 200, "stone"));
  EXPECT_EQ(id(20, 200), "air");
  EXPECT_TRUE(world->setFG(21, 200, "stone"));
  EXPECT_TRUE(world->setBG(20, 200, "stone"));
}

// An id the game does not know is stored and read back as given.
TEST_F(WorldBlocksTest, UnknownIdsArePlacedAndReadBack) {
  EXPECT_TRUE(world->setFG(3, 200, "block_from_a_later_version"));
  EXPECT_EQ(id(3, 200), "block_from_a_later_version");
}

// In creative mode a mine with the drop flag adds no drop.
TEST_F(WorldBlocksTest, CreativeMiningDropsNothing) {
  world->gameMode = "creative";
  world->setFG(3, 200, "stone");
  world->mineFG(3, 200, true);
  EXPECT_TRUE(world->drops.asMap().empty());
}
