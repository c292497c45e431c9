/*
 * Chunk drawing is checked here on top of the lighting fixture. The set-up parses the texture pack
 * JSON from the source tree and lays out the atlas entries, and the tear-down empties those tables
 * again. Each test writes blocks with fill or direct cell writes, calls render on a chunk, and
 * reads back the background and foreground quad pools: quad counts, clip rectangles and per-quad
 * attributes. box returns the atlas rectangle of an id, so the expected clips and masks come from
 * the same layout the renderer used.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "app/GlobalSave.h"
#include "app/Textures.h"
#include "content/BlockInfo.h"
#include "orvane/Log.h"
#include "orvane/QuadPoolEntity.h"
#include "src/lighting/LightingFixture.h"

namespace {

// Chunk drawing without GL: the built-in atlas's entries laid out (nothing
// drawn into it) and the pools' vertex data read back.
class WorldChunkRenderTest : public LightingTestBase {
 protected:
  // The base set-up runs first so the world and the lighting atlas exist; placeTextures is called
  // only after texturePackJson holds the parsed file, because it lays out the entries read from
  // it.
  void SetUp() override {
    LightingTestBase::SetUp();
    std::ifstream in(std::string(STONEWICK_SOURCE_DIR) + "/assets/images/textures.json");
    Textures::texturePackJson = nlohmann::ordered_json::parse(in);
    Textures::placeTextures();
  }
  // The texture tables are emptied before the base tear-down, so no layout from this fixture is
  // still there for a later test.
  void TearDown() override {
    Textures::blockTextureMap.clear();
    Textures::texturesUnoccupied.clear();
    Textures::texturePackJson = nullptr;
    LightingTestBase::TearDown();
  }
  // The four values of a quad's attribute (its first vertex).
  static std::vector<double> attribute(orvane::QuadPoolEntity& pool, const std::string& name, int quad) {
    const auto& values = *pool.getAttrib(name)->value;
    // Each quad takes 24 values in an attribute array, so quad 1 starts at index 24; the clip
    // array has the same stride, which is checked below as 33 quads giving 33 * 24 values.
    auto at = values.begin() + quad * 24;
    return std::vector<double>(at, at + 4);
  }
  // The result is in x, y, width, height order, the same order as the first four clip values and a
  // maskClip attribute.
  static std::vector<double> box(const std::string& id) {
    const orvane::Rectangle& r = *Textures::get(id);
    return {r.x, r.y, r.get_width(), r.get_height()};
  }
};

}  // namespace

// The background pool sits on layer 10, under the foreground on 12. Both pools exist even with
// nothing to draw, and the drawn chunk is listed in loadedChunks under its X2Y20 key.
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
  // The dirt rows are 160 to 163 of the chunk's columns 16 to 23, so 4 * 8 = 32 front quads. Only
  // row 163 has air above, so its 8 walls are drawn, plus the 3 stone walls at row 164.
  EXPECT_EQ(bg->numQuads, 8 + 3);
  EXPECT_TRUE(Lighting::hasValidLightMap(*chunk)) << "relight bakes the light map last";

  // A block change has the chunk drawn again into the same pools.
  world->setFG(20, 164, "dirt");
  // setFG with its default last argument only marks the chunk. The chunk stops being renderable,
  // leaves loadedChunks and gets a relight count of 0, so the next relightIfDue bakes it.
  EXPECT_FALSE(chunk->isRenderable);
  EXPECT_EQ(chunk->staleLighting, 0);
  EXPECT_FALSE(world->loadedChunks.has("X2Y20"));
  chunk->render(*world, false);
  // The redraw refills the pool objects it already had, so the shared pointers match those taken
  // before. Dirt at (20, 164) covers the air above the wall of (20, 163), which is why one wall
  // drops out: 8 - 1 + 3.
  EXPECT_EQ(chunk->imageDataBG, bg);
  EXPECT_EQ(chunk->imageDataFG, fg);
  EXPECT_EQ(fg->numQuads, 33);
  EXPECT_EQ(fg->size, 33) << "emptying drops every quad";
  EXPECT_EQ(bg->numQuads, 8 - 1 + 3);
  // Every quad holds 24 clip values, so the clip array is exactly 33 quads long after the refill.
  EXPECT_EQ(fg->clip->size(), 33u * 24u);
}

// The stone wall at (16, 160) and the dirt at (17, 160) each stand alone. The wall is drawn at
// half shade, 0.5 on each colour channel with full alpha, while the front block is drawn at full
// shade. Both get the mask entry W15.
TEST_F(WorldChunkRenderTest, QuadsCarryTheirTextureShadeAndMask) {
  fill(16, 160, 16, 160, "air", "stone");
  fill(17, 160, 17, 160, "dirt", "air");
  WorldChunk* chunk = world->createChunk(2, 20);
  chunk->render(*world, false);
  orvane::QuadPoolEntity& bg = *chunk->imageDataBG;
  orvane::QuadPoolEntity& fg = *chunk->imageDataFG;
  ASSERT_EQ(bg.numQuads, 1);
  ASSERT_EQ(fg.numQuads, 1);
  EXPECT_EQ(std::vector<double>(bg.clip->begin(), bg.clip->begin() + 4), box("stone"));
  EXPECT_EQ(attribute(bg, "color", 0), (std::vector<double>{0.5, 0.5, 0.5, 1}));
  EXPECT_EQ(attribute(bg, "maskClip", 0), box("W15"));
  EXPECT_EQ(std::vector<double>(fg.clip->begin(), fg.clip->begin() + 4), box("dirt"));
  EXPECT_EQ(attribute(fg, "color", 0), (std::vector<double>{1, 1, 1, 1}));
  EXPECT_EQ(attribute(fg, "maskClip", 0), box("W15"));
  // The quads stand at their cells, 16 pixels square.
  const auto& corners = *fg.mesh->vertices->value;
  // Vertices are x, y, z triples in chunk pixels. Column 17 is local column 1, so x is 16. Row 160
  // is local row 0 and spans y 112 to 128, that is (7 - 0) * 16 counted down from the chunk's top.
  EXPECT_EQ(std::vector<double>(corners.begin(), corners.begin() + 6), (std::vector<double>{16, 112, 0, 16, 128, 0}));
}

TEST_F(WorldChunkRenderTest, TheBuiltInAtlasHasATextureForEveryPlacedKind) {
  // Plain kinds and those whose texture is a variant: each once in front
  // and, where it may be, once behind.
  // clang-format off
  const char* kinds[] = {"stone", "dirt", "dirt_grass", "sand", "gravel", "water", "lava", "cactus", "torch",
                         "mushrooms", "spikes", "roots_plant", "stone_basalt_column", "vines_orange", "wood_pine",
                         "leaves_pine", "leaves_orange_flower", "planks_birch", "wool", "coal_ore", "bedrock"};
  // clang-format on
  int x = 16;
  for (const char* kind : kinds) {
    // The cell is written directly, one kind per column from x 16 on. That puts the 21 kinds in
    // columns 16 to 36 of row 161, across chunks 2 to 4 of chunk row 20.
    BlockData* cell = world->createChunk(x >> 3, 161 >> 3)->getBlock(x & 7, 161 & 7, true);
    cell->fg = BlockId(kind);
    // Only kinds flagged PlaceableBG get a wall copy, so the background pool only sees kinds that
    // may stand behind.
    if (BlockInfo::has(cell->fg, BlockInfo::PlaceableBG)) cell->bg = cell->fg;
    ++x;
  }
  orvane::LogCapture log;
  // 21 / 8 is 2 in integer division, so chunks 2, 3 and 4 are drawn, which covers every column
  // written above.
  for (int cx = 2; cx <= 2 + static_cast<int>(std::size(kinds)) / 8; ++cx)
    world->createChunk(cx, 20)->render(*world, false);
  // A kind without an atlas entry would show up in the log as Bad texture; the whole log is
  // printed if this fails.
  EXPECT_FALSE(log.contains("Bad texture")) << log.text();
}

TEST_F(WorldChunkRenderTest, ARedrawPicksUpANewAtlas) {
  // render binds both pools to whatever Textures::textures holds when it runs. Replacing the
  // pointer and rendering again must rebind the pools.
  Textures::textures = std::make_shared<orvane::Image>(16, 16);
  WorldChunk* chunk = world->createChunk(2, 20);
  chunk->render(*world, false);
  EXPECT_EQ(chunk->imageDataFG->get_texture(), Textures::textures);
  // A texture pack chosen in the meantime built the atlas anew.
  Textures::textures = std::make_shared<orvane::Image>(16, 16);
  chunk->render(*world, false);
  EXPECT_EQ(chunk->imageDataBG->get_texture(), Textures::textures);
  EXPECT_EQ(chunk->imageDataFG->get_texture(), Textures::textures);
  // The pointer is reset so that later tests do not find this image as the atlas.
  Textures::textures.reset();
}

TEST_F(WorldChunkRenderTest, TheSettingsAndThePaletteShapeThePicture) {
  fill(16, 160, 16, 160, "air", "wool");
  fill(17, 160, 17, 160, "wool", "air");
  WorldChunk* chunk = world->createChunk(2, 20);
  chunk->getBlock(0, 0)->dataBG = orvane::Value::map({{"type", "red"}});
  chunk->getBlock(1, 0)->dataFG = orvane::Value::map({{"type", "light green"}});
  chunk->render(*world, false);
  // The wall's palette colour goes through the same 0.5 wall shade seen above, giving 0.5, 0, 0
  // for red. The front block keeps light green at full shade. The front wool borders the wall, and
  // its mask is W0 rather than the W15 of a lone block.
  EXPECT_EQ(attribute(*chunk->imageDataBG, "color", 0), (std::vector<double>{0.5, 0, 0, 1}));
  EXPECT_EQ(attribute(*chunk->imageDataFG, "color", 0), (std::vector<double>{0.5, 1, 0.5, 1}));
  EXPECT_EQ(attribute(*chunk->imageDataFG, "maskClip", 0), box("W0"));

  // Without borders no quad carries a mask.
  GlobalSave::blockBorders = false;
  // resetChunks makes the next render draw again with borders off. The setting is put back to true
  // before the checks run, so later tests see it on.
  world->resetChunks();
  chunk->render(*world, false);
  GlobalSave::blockBorders = true;
  EXPECT_EQ(attribute(*chunk->imageDataBG, "maskClip", 0), (std::vector<double>{0, 0, 0, 0}));
  EXPECT_EQ(attribute(*chunk->imageDataFG, "maskClip", 0), (std::vector<double>{0, 0, 0, 0}));
}

TEST_F(WorldChunkRenderTest, TheLightingSettingSetsTheLightMapsPixelSize) {
  // The cases fit blockiness = 16 / factor: 4 gives 4 and 8 gives 2. A factor of 0 acts as 1, and
  // 64 gives 1 rather than 0.25.
  const std::pair<std::int32_t, double> cases[] = {{1, 16}, {4, 4}, {8, 2}, {16, 1}, {0, 16}, {64, 1}};
  for (auto [factor, blockiness] : cases) {
    GlobalSave::pixelLightingFactor = factor;
    // resetLighting carries the new setting into the lighting entity's blockiness uniform, which
    // is read straight after.
    world->resetLighting();
    EXPECT_EQ(*Lighting::entity->uniforms.find("blockiness"), std::vector<double>{blockiness}) << factor;
  }
  GlobalSave::pixelLightingFactor = 1;
}
