/*
 * Checks one chunk's storage record against a region that has no file: how WorldChunk::make files
 * the chunk, how getBlock makes cells on request, and how serialize and deserialize convert the
 * grid to and from a record. The record holds the palette "r", cell columns "b", lights "l" and
 * entity references "e". The chunk palette holds BlockIds, while "r" stores their indices in the
 * region's blockRegistry, which grows across all of the region's chunks and keeps every id. A
 * record that serialize could not have written is refused whole with false, leaving the chunk as
 * it was. Entity references and lights that fail their own checks are dropped one by one with a
 * log line.
 */
#include "world/WorldChunk.h"

#include <gtest/gtest.h>

#include <cmath>

#include "orvane/Log.h"
#include "orvane/Serializer.h"
#include "orvane/Unserializer.h"
#include "src/app/LanguageFixture.h"
#include "app/Base64.h"
#include "world/Region.h"
#include "world/RegionFile.h"
#include "world/World.h"

using orvane::Value;

namespace {

// A chunk of a region that has no file: what the chunk record needs of its
// region is the registry and the entity maps.
class WorldChunkTest : public ::testing::Test {
 protected:
  void SetUp() override { fixture::loadEnglish(); }

  // Defaults to chunk (0, 25); each call makes a new chunk in the fixture's one region, so chunks
  // in a test share its registry.
  std::shared_ptr<WorldChunk> chunk(std::int32_t cx = 0, std::int32_t cy = 25) {
    return WorldChunk::make(cx, cy, &region);
  }
  // Writes both layers of local cell (x, y) directly, making the cell if needed and skipping
  // World's placement rules, so any id, known or not, can go in.
  static void place(WorldChunk& c, int x, int y, const char* fg, const char* bg = "air") {
    BlockData* cell = c.getBlock(x, y, true);
    cell->fg = BlockId(fg);
    cell->bg = BlockId(bg);
  }
  // Lists the region registry's names in index order, for comparing with "r" indices.
  std::vector<std::string> registry() const {
    std::vector<std::string> ids;
    for (const Value& id : region.blockRegistry.asArray()) ids.push_back(id.asString());
    return ids;
  }

  // world is declared before region, so it is built first and outlives region, which holds a
  // pointer to it. Region number 0 appears in the log lines.
  World world;
  Region region{&world, 0};
};

std::vector<std::string> names(const std::vector<BlockId>& ids) {
  std::vector<std::string> out;
  for (BlockId id : ids) out.push_back(id.name());
  return out;
}

}  // namespace

// The id is "X", cx, "Y", cy, with the sign kept. A new chunk has no palette, grid, lights or
// entities; its lighting fields are -1, it is neither loaded nor renderable, and it is reachable
// as region.worldChunks[cx][cy].
TEST_F(WorldChunkTest, NewChunkIsEmptyAndFiledWithItsRegion) {
  auto c = chunk(-1, 0);
  EXPECT_EQ(c->id, "X-1Y0");
  EXPECT_EQ(chunk(-3, 25)->id, "X-3Y25");
  EXPECT_TRUE(c->blockRegistry.empty());
  EXPECT_TRUE(c->updateBlocks.empty());
  EXPECT_FALSE(c->blocks);
  EXPECT_FALSE(c->lights);
  EXPECT_FALSE(c->entities);
  EXPECT_EQ(c->lightingIndex, -1);
  EXPECT_EQ(c->lightingKey, -1);
  EXPECT_EQ(c->staleLighting, -1);
  EXPECT_FALSE(c->isLoaded);
  EXPECT_FALSE(c->isRenderable);
  EXPECT_EQ(region.worldChunks.at(-1).at(0), c);
}

// A read-only getBlock on a missing cell returns null and builds no grid; with true it makes an
// all-air cell once and returns that same cell afterwards. Making (5, 0) does not make (2, 0), and
// coordinates outside 0 to 7 give null even with true.
TEST_F(WorldChunkTest, GetBlockReadsWithoutMakingAndMakesOnRequest) {
  auto c = chunk();
  EXPECT_EQ(c->getBlock(3, 4), nullptr);
  EXPECT_FALSE(c->blocks);
  BlockData* made = c->getBlock(3, 4, true);
  ASSERT_NE(made, nullptr);
  EXPECT_TRUE(made->fg.isAir());
  EXPECT_TRUE(made->bg.isAir());
  EXPECT_TRUE(made->dataFG.isNull());
  EXPECT_EQ(c->getBlock(3, 4, true), made);
  EXPECT_EQ(c->getBlock(3, 4), made);
  c->getBlock(5, 0, true);
  EXPECT_EQ(c->getBlock(2, 0), nullptr);
  EXPECT_EQ(c->getBlock(8, 0, true), nullptr);
  EXPECT_EQ(c->getBlock(0, -1, true), nullptr);
}

// The palette follows first use during writing: (0, 0) gives stone then air, and (3, 5) adds dirt;
// the empty region registry takes the same order. "b" runs to the last column holding a cell, with
// columns 1 and 2 null, and column 3 runs to row 5.
TEST_F(WorldChunkTest, RecordGoldenForm) {
  auto c = chunk();
  place(*c, 0, 0, "stone");
  place(*c, 3, 5, "dirt", "stone");
  c->getBlock(3, 5)->dataFG = Value::map({{"orientation", "left"}});
  Value record = c->serialize();

  // Keys come out in this fixed order, and "l" and "e" are present even with no lights or
  // entities.
  EXPECT_EQ(record.asMap().keys(), (std::vector<std::string>{"r", "b", "l", "e"}));
  EXPECT_EQ(names(c->blockRegistry), (std::vector<std::string>{"stone", "air", "dirt"}));
  EXPECT_EQ(registry(), (std::vector<std::string>{"stone", "air", "dirt"}));
  Value b = record.get("b");
  ASSERT_EQ(b.size(), 4u);
  EXPECT_EQ(b.at(0), Value::array({"AAE="}));
  EXPECT_TRUE(b.at(1).isNull());
  EXPECT_TRUE(b.at(2).isNull());
  EXPECT_EQ(b.at(3), Value::array({nullptr, nullptr, nullptr, nullptr, nullptr,
                                   "AgAWAAAAeyJvcmllbnRhdGlvbiI6ImxlZnQifQ=="}));
  // Compares the serializer's whole text, so any change in key order, palette order or cell
  // encoding fails here.
  EXPECT_EQ(orvane::Serializer::write(record),
            "by1:razi1i2hy1:baay6:AAE%3Dhu2au5y44:AgAWAAAAeyJvcmllbnRhdGlvbiI6ImxlZnQifQ%3D%3Dhhy1:lny1:enh");

  // Reading into a different chunk, (1, 25), gives back the same cells and data and writes a
  // record equal to the first.
  auto back = chunk(1, 25);
  back->deserialize(record);
  EXPECT_EQ(back->getBlock(0, 0)->fg.name(), "stone");
  EXPECT_TRUE(back->getBlock(0, 0)->bg.isAir());
  EXPECT_EQ(back->getBlock(3, 5)->fg.name(), "dirt");
  EXPECT_EQ(back->getBlock(3, 5)->bg.name(), "stone");
  EXPECT_EQ(back->getBlock(3, 5)->dataFG, Value::map({{"orientation", "left"}}));
  EXPECT_EQ(back->serialize(), record);
}

// Trailing nulls are left out but leading ones are written: a lone cell at (3, 5) gives four
// columns, the first three null, and a six-entry column whose first five entries are null.
TEST_F(WorldChunkTest, RecordOfAChunkWithOneCellAtThreeFive) {
  auto c = chunk();
  place(*c, 3, 5, "stone");
  Value b = c->serialize().get("b");
  ASSERT_EQ(b.size(), 4u);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(b.at(static_cast<std::size_t>(i)).isNull());
  ASSERT_EQ(b.at(3).size(), 6u);
  for (int i = 0; i < 5; ++i) EXPECT_TRUE(b.at(3).at(static_cast<std::size_t>(i)).isNull());
}

// With no grid, "b" is null but "r" is still written from the palette; here dirt is region index
// 0.
TEST_F(WorldChunkTest, GridWithoutCellsAndNoGridAtAll) {
  auto none = chunk();
  none->blockRegistry = {BlockId("dirt")};
  Value record = none->serialize();
  EXPECT_TRUE(record.get("b").isNull());
  EXPECT_EQ(record.get("r"), Value::array({0}));
  EXPECT_EQ(names(none->blockRegistry), (std::vector<std::string>{"dirt"}));

  // Empty "r" and "b" arrays read as an empty grid, not a missing one, and write back as empty
  // arrays.
  auto empty = chunk(1, 25);
  empty->deserialize(Value::map({{"r", Value::array()}, {"b", Value::array()}}));
  ASSERT_TRUE(empty->blocks);
  record = empty->serialize();
  EXPECT_EQ(record.get("b"), Value::array());
  EXPECT_EQ(record.get("r"), Value::array());
}

// serialize rebuilds the palette from the cells present, so once dirt is cleared the palette drops
// it and "r" is [0, 1]; the region registry keeps dirt at 2.
TEST_F(WorldChunkTest, PaletteForgetsClearedIdsButRegistryKeepsThem) {
  auto c = chunk();
  place(*c, 0, 0, "stone");
  place(*c, 1, 0, "dirt");
  c->serialize();
  c->getBlock(1, 0)->resetFG();
  Value record = c->serialize();
  EXPECT_EQ(names(c->blockRegistry), (std::vector<std::string>{"stone", "air"}));
  EXPECT_EQ(registry(), (std::vector<std::string>{"stone", "air", "dirt"}));
  EXPECT_EQ(record.get("r"), Value::array({0, 1}));
}

// The first chunk registers dirt at 0 and stone at 1, so the second chunk's palette (stone, then
// dirt) writes as [1, 0].
TEST_F(WorldChunkTest, ChunksOfARegionShareRegistryIndices) {
  auto a = chunk(0, 25);
  place(*a, 0, 0, "dirt", "stone");
  auto b = chunk(1, 25);
  place(*b, 0, 0, "stone", "dirt");
  EXPECT_EQ(a->serialize().get("r"), Value::array({0, 1}));
  EXPECT_EQ(b->serialize().get("r"), Value::array({1, 0}));
}

// Each "r" entry maps through the region registry: 2 is dirt and 0 is air, and the one cell is
// expected to read as dirt over air.
TEST_F(WorldChunkTest, ReadingMapsPaletteThroughTheRegionRegistry) {
  region.registryIndex(BlockId("air"));
  region.registryIndex(BlockId("stone"));
  region.registryIndex(BlockId("dirt"));
  auto c = chunk();
  c->deserialize(Value::map({{"r", Value::array({2, 0})}, {"b", Value::array({Value::array({"AAE="})})}}));
  EXPECT_EQ(names(c->blockRegistry), (std::vector<std::string>{"dirt", "air"}));
  EXPECT_EQ(c->getBlock(0, 0)->fg.name(), "dirt");
  EXPECT_TRUE(c->getBlock(0, 0)->bg.isAir());
}

// The cell sits in column 4, row 7; lava is registry 0 and is the kind expected to ask for
// updates, so reading adds update cell (4, 7).
TEST_F(WorldChunkTest, ReadingAddsUpdateCellsForKindsThatAskForThem) {
  region.registryIndex(BlockId("lava"));
  region.registryIndex(BlockId("air"));
  Value column = Value::array({nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, "AAE="});
  auto c = chunk();
  c->deserialize(Value::map(
      {{"r", Value::array({0, 1})},
       {"b", Value::array({nullptr, nullptr, nullptr, nullptr, column})}}));
  ASSERT_EQ(c->updateBlocks.size(), 1u);
  EXPECT_EQ(c->updateBlocks.front(), (WorldChunk::UpdateBlock{4, 7}));
  EXPECT_TRUE(c->updateBlocks.has(4, 7));
}

// A reference is kept only if the region's map for its type holds a record with its id: drop5 is
// in region.drops, d7 and m1 have no record, and "odd" is not a map, so its type and id log as
// null. Each dropped reference logs one warning.
TEST_F(WorldChunkTest, EntityReferencesWithoutTheirRecordAreDroppedWithAWarning) {
  region.drops = Value::map({{"drop5", Value::map({{"type", "dirt"}})}});
  orvane::LogCapture log;
  auto c = chunk();
  c->deserialize(Value::map({{"r", Value::array()},
                             {"e", Value::map({{"drop5", Value::map({{"type", "drop"}, {"id", "drop5"}})},
                                               {"d7", Value::map({{"type", "drop"}, {"id", "d7"}})},
                                               {"m1", Value::map({{"type", "mob"}, {"id", "m1"}})},
                                               {"odd", 3}})}}));
  ASSERT_TRUE(c->entities);
  EXPECT_EQ(c->entities->keys(), (std::vector<std::string>{"drop5"}));
  EXPECT_EQ(*c->entities->find("drop5"), (EntityRef{"drop5", "drop"}));
  EXPECT_TRUE(log.contains("Warning! drop d7 not found in region 0. Removing from chunk."));
  EXPECT_TRUE(log.contains("Warning! mob m1 not found in region 0. Removing from chunk."));
  EXPECT_TRUE(log.contains("Warning! null null not found in region 0. Removing from chunk."));
}

TEST_F(WorldChunkTest, LightsAndEntitiesComeBackAsTheyWere) {
  region.objects = Value::map({{"object9", Value::map()}});
  auto c = chunk();
  c->lights.emplace();
  Light torch;
  torch.lightSourceType = "radial";
  torch.x = 3.5;
  torch.y = 200.5;
  torch.origin = Light::Origin{"block", 3, 200, "torch"};
  torch.lightSourceSize = 9;
  torch.lightSourceColor = 0xFFBB77;
  c->lights->set("bX3Y0", torch);
  c->entities.emplace();
  c->entities->set("object9", EntityRef{"object9", "object"});
  Value record = c->serialize();
  EXPECT_EQ(record.get("e"), Value::map({{"object9", Value::map({{"type", "object"}, {"id", "object9"}})}}));

  auto back = chunk();  // where it was written: a light stands in its own chunk
  back->deserialize(record);
  ASSERT_TRUE(back->lights);
  EXPECT_EQ(*back->lights->find("bX3Y0"), torch);
  ASSERT_TRUE(back->entities);
  EXPECT_EQ(*back->entities->find("object9"), (EntityRef{"object9", "object"}));
  EXPECT_FALSE(back->blocks);
}

// A light is kept only when its x and y lie within the chunk's bounds, ends included. Positions
// far off, negative, past the bottom or NaN are dropped, one log line each, and the light map
// still exists, empty.
TEST_F(WorldChunkTest, ALightStandingOutsideItsChunkIsLeftOut) {
  // Chunk (0, 25) covers columns 0 to 8 and rows 200 to 208.
  struct Case {
    double x, y;
    bool kept;
  } cases[] = {
      {3.5, 200.5, true},        {0, 200, true},   {8, 208, true},
      {3.5 + 1e7, 200.5, false}, {-0.5, 204, false}, {3.5, 208.5, false},
      {std::nan(""), 200.5, false},
  };
  for (const Case& c : cases) {
    Value light = Value::map({{"x", c.x}, {"y", c.y}, {"type", "radial"}, {"size", 2000000000},
                              {"origin", Value::map({{"type", "block"}, {"x", 3}, {"y", 200}, {"id", "torch"}})}});
    orvane::LogCapture log;
    auto back = chunk();
    back->deserialize(Value::map({{"r", Value::array()}, {"l", Value::map({{"bX3Y0", light}})}}));
    ASSERT_TRUE(back->lights);
    EXPECT_EQ(back->lights->size(), c.kept ? 1u : 0u) << c.x << "," << c.y;
    EXPECT_EQ(log.contains("Light bX3Y0 of chunk X0Y25 in region 0 stands outside the chunk; left out."), !c.kept)
        << c.x << "," << c.y;
  }
}

// One rule judges a record: one the game could not have written changes
// nothing of the chunk, its lights and entities included, whether the region
// file's reader took it apart or read it as a value. Its reader tells once
// and makes the chunk otherwise.
TEST_F(WorldChunkTest, ARecordTheGameCouldNotHaveWrittenChangesNothing) {
  // The registry holds stone at 0 and air at 1, and object9 exists, so each record's light and
  // entity reference would pass on their own; only the bad palette or grid causes the refusal.
  region.registryIndex(BlockId("stone"));
  region.registryIndex(BlockId("air"));
  region.objects = Value::map({{"object9", Value::map()}});
  const Value column = Value::array({"AAE="});
  const Value nine = Value::array({"AAE=", "AAE=", "AAE=", "AAE=", "AAE=", "AAE=", "AAE=", "AAE=", "AAE="});
  Value longPalette = Value::array();
  // 257 entries: the case the label calls more entries than a cell can name.
  for (int i = 0; i < 257; ++i) longPalette.push(0);
  struct Case {
    const char* what;
    Value r;
    Value b;
  } cases[] = {
      {"no palette", Value(), Value::array({column})},
      {"a palette that is a text", "x", Value::array({column})},
      {"a palette entry that is a text", Value::array({0, "x"}), Value::array({column})},
      {"a palette entry that is not whole", Value::array({0, 0.5}), Value::array({column})},
      {"a palette entry below 0", Value::array({0, -1}), Value::array({column})},
      {"a palette entry past the registry", Value::array({0, 2}), Value::array({column})},
      {"a palette of more entries than a cell can name", longPalette, Value::array({column})},
      {"cells that are a text", Value::array({0, 1}), "cells"},
      {"nine columns", Value::array({0, 1}), Value::array({column, column, column, column, column, column, column,
                                                           column, column})},
      {"a column that is a text", Value::array({0, 1}), Value::array({column, "column"})},
      {"a null past the eighth column", Value::array({0, 1}),
       Value::array({column, column, column, column, column, column, column, column, Value()})},
      {"nine cells in a column", Value::array({0, 1}), Value::array({nine})},
      {"a null past the eighth cell", Value::array({0, 1}),
       Value::array({Value::array({"AAE=", "AAE=", "AAE=", "AAE=", "AAE=", "AAE=", "AAE=", "AAE=", Value()})})},
      {"a cell that is a number", Value::array({0, 1}), Value::array({Value::array({"AAE=", 5})})},
      {"a cell that is a list", Value::array({0, 1}), Value::array({Value::array({Value::array({0, 1})})})},
      {"a cell that is no Base64", Value::array({0, 1}), Value::array({Value::array({"AAE=", "not base64!"})})},
      {"a cell naming a palette index past the palette", Value::array({0, 1}), Value::array({Value::array({"AAk="})})},
      {"a cell record cut inside its data length", Value::array({0, 1}),
       Value::array({Value::array({Base64::encode(orvane::Bytes{0, 1, 4, 0})})})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Value record = Value::map({{"r", c.r},
                               {"b", c.b},
                               {"l", Value::map({{"bX3Y0", Value::map({{"x", 3.5},
                                                                       {"y", 200.5},
                                                                       {"origin", Value()},
                                                                       {"type", "radial"},
                                                                       {"size", 3},
                                                                       {"color", 255}})}})},
                               {"e", Value::map({{"object9", Value::map({{"type", "object"}, {"id", "object9"}})}})}});
    // The "no palette" case needs the "r" key absent, not present holding null.
    if (c.r.isNull()) record.remove("r");
    // A refused record must leave the chunk as new: no grid, palette, lights, entities or update
    // cells.
    auto untouched = [](const WorldChunk& chunk) {
      return !chunk.blocks && chunk.blockRegistry.empty() && !chunk.lights && !chunk.entities &&
             chunk.updateBlocks.empty();
    };
    orvane::LogCapture log;
    auto read = chunk();
    EXPECT_FALSE(read->deserialize(record));
    EXPECT_TRUE(untouched(*read));
    // As the region file's reader takes it apart, where it has that shape.
    const std::string text = orvane::Serializer::write(
        Value::map({{"worldChunks", Value::map({{"0", Value::map({{"25", record}})}})}}));
    RegionFile::Stored stored;
    // RegionFile::read records in stored the chunk records it took apart into strings and pairs.
    // find yields one only where the record had a shape the reader could take apart, so some cases
    // test only the value path.
    const Value data = RegionFile::read(text, stored);
    if (const WorldChunk::StoredRecord* held = stored.find(data.get("worldChunks").get("0").get("25"))) {
      auto apart = chunk();
      EXPECT_FALSE(apart->deserialize(*held, stored.strings, stored.pairs));
      EXPECT_TRUE(untouched(*apart));
    }
    // Neither path may log "Warning!", so a refused record's entity reference is not also dropped
    // with a warning of its own.
    EXPECT_FALSE(log.contains("Warning!")) << "told by its reader: " << log.text();
  }
}

// Data on both layers, an unknown id and background stone survive a full trip through serializer
// text and the unserializer.
TEST_F(WorldChunkTest, CellsWithDataOnBothLayersRoundTrip) {
  auto c = chunk();
  place(*c, 7, 7, "wool", "wool");
  c->getBlock(7, 7)->dataFG = Value::map({{"type", "red"}});
  c->getBlock(7, 7)->dataBG = Value::map({{"type", "blue"}, {"player", true}});
  place(*c, 6, 0, "mystery_block_from_the_future", "stone");
  Value record = c->serialize();
  auto back = chunk(1, 25);
  back->deserialize(orvane::Unserializer::read(orvane::Serializer::write(record)));
  EXPECT_EQ(back->getBlock(7, 7)->dataFG, Value::map({{"type", "red"}}));
  EXPECT_EQ(back->getBlock(7, 7)->dataBG, Value::map({{"type", "blue"}, {"player", true}}));
  EXPECT_EQ(back->getBlock(6, 0)->fg.name(), "mystery_block_from_the_future");
}
