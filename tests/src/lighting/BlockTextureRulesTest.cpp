/*
 * Checks the rules that pick a texture name for a block: foreground variants chosen by a block's
 * data entries, its neighbours, its position or the time; background variants for basalt columns;
 * and the leaves overlay drawn over a trunk. Each case writes its blocks into chunk cells through
 * put, then asks the rule through a WorldBlockReader over the world. ForegroundRules wipes a
 * case's cells again before the next case, so cases cannot see each other's blocks.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lighting/BlockTextureRules.h"
#include "lighting/WorldBlockReader.h"
#include "src/world/WorldFixture.h"

namespace {

// A block for a case: position, foreground id and, optionally, one data
// entry of its foreground.
struct Put {
  // Block coordinates; put splits them into chunk x >> 3 and cell x & 7, so x = -1 lands in chunk
  // -1, cell 7.
  int x, y;
  std::string fg;
  // When this is left empty, no data is written and the cell's foreground data is left as it was.
  std::string key = "";
  // Holds a string or a bool: the flowered cases check that both "true" and true count.
  orvane::Value value = {};
};

// One foreground query: the blocks to place, the cell to ask about, the expected texture and, for
// animated liquids, the time in milliseconds.
struct Case {
  const char* name;
  std::vector<Put> blocks;
  int x, y;
  std::string expected;
  double timeMs = 0;
};

class BlockTextureRulesTest : public WorldTestBase {
 protected:
  // Writes cells directly, so that no placement rule gets in the way.
  void put(const Put& p) {
    BlockData* cell = world->createChunk(p.x >> 3, p.y >> 3)->getBlock(p.x & 7, p.y & 7, true);
    cell->fg = BlockId(p.fg);
    if (!p.key.empty()) cell->dataFG = orvane::Value::map({{p.key, p.value}});
  }
  void putBG(int x, int y, const std::string& id) {
    world->createChunk(x >> 3, y >> 3)->getBlock(x & 7, y & 7, true)->bg = BlockId(id);
  }
  // Resets every cell a case touched to a default BlockData. Without this, a block left by one
  // case would be a neighbour in the next, since many cases reuse the cells around (20, 100).
  void clear(const std::vector<Put>& blocks) {
    for (const Put& p : blocks) *world->createChunk(p.x >> 3, p.y >> 3)->getBlock(p.x & 7, p.y & 7, true) = BlockData();
  }
};

}  // namespace

// Row y grows upward: sand at y 99 lies under the cactus at 100, and a cactus with no cactus above
// it is a cap. Root variants depend on position alone, and water and lava frames on timeMs, each
// liquid with its own timing. The chunk-border grass case asks about column 24, the first of chunk
// 3, whose left neighbour, column 23, lies in chunk 2.
TEST_F(BlockTextureRulesTest, ForegroundRules) {
  // x and y of the block asked about are (20, 100) unless a case says
  // otherwise; sand stands for any solid block.
  // clang-format off
  const std::vector<Case> cases = {
      {"plain id", {{20, 100, "stone"}}, 20, 100, "stone"},
      {"lone cactus on sand", {{20, 99, "sand"}, {20, 100, "cactus"}}, 20, 100, "cactus_cap"},
      {"flowered cap", {{20, 99, "sand"}, {20, 100, "cactus", "flowered", "true"}}, 20, 100, "cactus_cap_flower"},
      {"flowered as a boolean", {{20, 99, "sand"}, {20, 100, "cactus", "flowered", true}}, 20, 100,
       "cactus_cap_flower"},
      {"two high: trunk", {{20, 99, "sand"}, {20, 100, "cactus"}, {20, 101, "cactus"}}, 20, 100, "cactus"},
      {"two high: cap", {{20, 99, "sand"}, {20, 100, "cactus"}, {20, 101, "cactus"}}, 20, 101, "cactus_cap"},
      {"trunk with an arm on the left",
       {{20, 99, "sand"}, {20, 100, "cactus"}, {20, 101, "cactus"}, {19, 100, "cactus", "orientation", "right"},
        {19, 101, "cactus"}},
       20, 100, "cactus_branches_left"},
      {"that arm", {{20, 99, "sand"}, {20, 100, "cactus"}, {20, 101, "cactus"}, {19, 100, "cactus", "orientation", "right"},
        {19, 101, "cactus"}},
       19, 100, "cactus_connects_right"},
      {"trunk with arms both sides",
       {{20, 99, "sand"}, {20, 100, "cactus"}, {20, 101, "cactus"}, {19, 100, "cactus", "orientation", "right"},
        {19, 101, "cactus"}, {21, 100, "cactus", "orientation", "left"}, {21, 101, "cactus"}},
       20, 100, "cactus_branches_left_and_right"},
      {"the right arm", {{20, 99, "sand"}, {20, 100, "cactus"}, {20, 101, "cactus"}, {21, 100, "cactus", "orientation", "left"},
        {21, 101, "cactus"}},
       21, 100, "cactus_connects_left"},
      {"arm beside a trunk on its left",
       {{19, 99, "sand"}, {19, 100, "cactus"}, {19, 101, "cactus"}, {20, 100, "cactus"}, {20, 101, "cactus"}}, 20, 100,
       "cactus_connects_left"},
      {"arm reaching a cactus on its right", {{21, 100, "cactus"}, {20, 100, "cactus"}, {20, 101, "cactus"}}, 20, 100,
       "cactus_connects_right"},
      {"arm alone", {{20, 100, "cactus"}, {20, 101, "cactus"}}, 20, 100, "cactus"},
      {"air below and nothing above is a cap", {{20, 100, "cactus"}}, 20, 100, "cactus_cap"},
      {"trunk whose right neighbour is an arm turned right",
       {{20, 99, "sand"}, {20, 100, "cactus"}, {20, 101, "cactus"}, {21, 100, "cactus", "orientation", "right"}}, 20,
       100, "cactus"},
      {"left neighbour turned left is no branch",
       {{20, 99, "sand"}, {20, 100, "cactus"}, {20, 101, "cactus"}, {19, 100, "cactus", "orientation", "left"}}, 20,
       100, "cactus"},
      {"unturned left neighbour that belongs to a trunk further left",
       {{20, 99, "sand"}, {20, 100, "cactus"}, {20, 101, "cactus"}, {19, 100, "cactus"}, {18, 101, "cactus"},
        {18, 99, "sand"}},
       20, 100, "cactus"},
      {"roots at (0, 0)", {{0, 0, "roots_plant"}}, 0, 0, "roots_plant1"},
      {"roots at (-1, 0)", {{-1, 0, "roots_plant"}}, -1, 0, "roots_plant2"},
      {"roots at (3, 4)", {{3, 4, "roots_plant"}}, 3, 4, "roots_plant2"},
      {"torch", {{20, 100, "torch"}}, 20, 100, "torch"},
      {"torch left", {{20, 100, "torch", "orientation", "left"}}, 20, 100, "torch1"},
      {"torch right", {{20, 100, "torch", "orientation", "right"}}, 20, 100, "torch2"},
      {"mushrooms right", {{20, 100, "mushrooms", "orientation", "right"}}, 20, 100, "mushrooms2"},
      {"water at 750 ms", {{20, 100, "water"}}, 20, 100, "water2", 750},
      {"lava at 750 ms", {{20, 100, "lava"}}, 20, 100, "lava1", 750},
      {"water at 2500 ms", {{20, 100, "water"}}, 20, 100, "water2", 2500},
      {"lava at 2500 ms", {{20, 100, "lava"}}, 20, 100, "lava3", 2500},
      {"water at 3999 ms", {{20, 100, "water"}}, 20, 100, "water4", 3999},
      {"lava at 3999 ms", {{20, 100, "lava"}}, 20, 100, "lava4", 3999},
      {"water at 0 ms", {{20, 100, "water"}}, 20, 100, "water1", 0},
      {"basalt top", {{20, 100, "stone_basalt_column"}}, 20, 100, "stone_basalt_column_top"},
      {"basalt under basalt", {{20, 100, "stone_basalt_column"}, {20, 101, "stone_basalt_column"}}, 20, 100,
       "stone_basalt_column"},
      {"vine end", {{20, 100, "vines_orange"}}, 20, 100, "vines_orange_bottom"},
      {"vine over vine", {{20, 100, "vines_orange"}, {20, 99, "vines_orange"}}, 20, 100, "vines_orange"},
      {"spikes", {{20, 100, "spikes"}}, 20, 100, "spikes_floor"},
      {"spikes on the ceiling", {{20, 100, "spikes", "orientation", "ceiling"}}, 20, 100, "spikes_ceiling"},
      {"grass, ledge to the left", {{20, 100, "dirt_grass"}, {21, 100, "dirt"}}, 20, 100, "dirt_grass21"},
      {"grass, ledge to the right", {{20, 100, "dirt_grass"}, {19, 100, "dirt"}}, 20, 100, "dirt_grass22"},
      {"grass between solids", {{20, 100, "dirt_grass"}, {19, 100, "dirt"}, {21, 100, "dirt"}}, 20, 100, "dirt_grass"},
      {"grass alone", {{20, 100, "dirt_grass"}}, 20, 100, "dirt_grass"},
      {"grass at a chunk border", {{24, 100, "dirt_grass"}, {25, 100, "stone"}}, 24, 100, "dirt_grass21"},
  };
  // clang-format on
  for (const Case& c : cases) {
    for (const Put& p : c.blocks) put(p);
    // A fresh reader for each case, made once the case's blocks are in place.
    WorldBlockReader blocks(*world);
    // The rule takes the block's own id as an argument, so that id is read first through the same
    // reader.
    BlockId fg = blocks.fg(c.x, c.y);
    EXPECT_EQ(BlockTextureRules::foreground(blocks, c.x, c.y, fg, c.timeMs), c.expected) << c.name;
    clear(c.blocks);
  }
}

// A background basalt column is the top piece only where the background above it is not basalt:
// (20, 101) has no basalt above it, while (20, 100) has (20, 101) above. Other ids come back
// unchanged.
TEST_F(BlockTextureRulesTest, BackgroundOnlyVariesForBasaltColumns) {
  putBG(20, 100, "stone_basalt_column");
  putBG(20, 101, "stone_basalt_column");
  putBG(21, 100, "dirt");
  WorldBlockReader blocks(*world);
  EXPECT_EQ(BlockTextureRules::background(blocks, 20, 101, BlockId("stone_basalt_column")), "stone_basalt_column_top");
  EXPECT_EQ(BlockTextureRules::background(blocks, 20, 100, BlockId("stone_basalt_column")), "stone_basalt_column");
  EXPECT_EQ(BlockTextureRules::background(blocks, 21, 100, BlockId("dirt")), "dirt");
  // A foreground column does not count for the background rule.
  put({20, 102, "stone_basalt_column"});
  EXPECT_EQ(BlockTextureRules::background(blocks, 20, 101, BlockId("stone_basalt_column")), "stone_basalt_column_top");
}

// With leaves of the trunk's kind on both sides, the overlay is that kind's plain leaves id, and a
// flowered variant on either side still gives the plain id. Mismatched leaves, air, or a block
// that is not a trunk give an empty string.
TEST_F(BlockTextureRulesTest, LeavesOverTrunks) {
  struct Overlay {
    const char* left;
    const char* trunk;
    const char* right;
    std::string expected;
  };
  const Overlay cases[] = {
      {"leaves_orange", "wood_orange", "leaves_orange_flower", "leaves_orange"},
      {"leaves_orange_flower", "wood_orange", "leaves_orange", "leaves_orange"},
      {"leaves_pine", "wood_pine", "leaves_pine", "leaves_pine"},
      {"leaves_pine", "wood_pine", "leaves_birch", ""},
      {"leaves_pine", "wood_pine", "air", ""},
      {"leaves_pine", "planks_pine", "leaves_pine", ""},
  };
  // No clearing is needed between cases: every case writes the same three cells, overwriting the
  // previous case.
  for (const Overlay& c : cases) {
    put({19, 100, c.left});
    put({20, 100, c.trunk});
    put({21, 100, c.right});
    WorldBlockReader blocks(*world);
    EXPECT_EQ(BlockTextureRules::leavesOverlay(blocks, 20, 100, BlockId(c.trunk)), c.expected)
        << c.left << " " << c.trunk << " " << c.right;
  }
}
