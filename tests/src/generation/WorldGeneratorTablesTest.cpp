/*
 * Pins the generator's fixed tables: column windows for each tenth of the fill, soil and vine
 * stages, mine-number ranges, salt starts per tenth, region salts, vein kinds with their
 * attributes, and the block sets and bonus-chest items. `tenthsOf` builds a stage's ten stored
 * values by repeated nextTenth, and `offsets` turns half-open spans into inclusive column offsets
 * within a region, so the expected tables read as first and last column.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "generation/WorldGenerator.h"

namespace {

using Span = WorldGenerator::Span;

// The ten steps of a stage cut into tenths, as `generate` stores them.
std::vector<double> tenthsOf(int stage) {
  std::vector<double> steps;
  double g = stage;
  for (int i = 0; i < 10; ++i) {
    steps.push_back(g);
    g = WorldGenerator::nextTenth(g);
  }
  // Ten nextTenth steps must land exactly on the next whole stage, with no floating drift left
  // over.
  EXPECT_EQ(g, stage + 1.0);
  return steps;
}

// Inclusive column offsets within region rx.
std::vector<std::pair<int, int>> offsets(const std::vector<Span>& spans, int rx) {
  std::vector<std::pair<int, int>> result;
  // Spans are half-open: region 0's {0, 16} becomes {0, 15}, and region 1's {150, 166} gives the
  // same pair.
  for (const Span& s : spans) result.emplace_back(s.first - rx * 150, s.end - 1 - rx * 150);
  return result;
}

}  // namespace

TEST(WorldGeneratorTables, TenthWindowsOfTheFirstRegion) {
  std::vector<Span> fill, soil7, soil8;
  for (double g : tenthsOf(1)) fill.push_back(WorldGenerator::fillColumns(g, 0));
  for (double g : tenthsOf(7)) soil7.push_back(WorldGenerator::soilColumns(g, 0));
  // The soil windows of stages 7 and 8 differ (the third tenth is 30–45 in one and 29–44 in the
  // other), so the window depends on the stage value, not only the tenth's index; soil's last
  // window reaches offset 150, one column past the region.
  for (double g : tenthsOf(8)) soil8.push_back(WorldGenerator::soilColumns(g, 0));
  using P = std::vector<std::pair<int, int>>;
  EXPECT_EQ(
      offsets(fill, 0),
      (P{{0, 15}, {15, 30}, {29, 44}, {45, 60}, {59, 74}, {75, 90}, {90, 105}, {105, 119}, {120, 135}, {135, 149}}));
  EXPECT_EQ(
      offsets(soil7, 0),
      (P{{0, 15}, {14, 29}, {30, 45}, {44, 59}, {60, 75}, {75, 90}, {89, 104}, {105, 120}, {119, 134}, {135, 150}}));
  EXPECT_EQ(
      offsets(soil8, 0),
      (P{{0, 15}, {14, 29}, {29, 44}, {45, 60}, {60, 75}, {75, 90}, {89, 104}, {104, 119}, {120, 135}, {135, 150}}));
  // Stone fill covers every column of any region, offset 15 twice.
  for (int rx : {-7, -2, -1, 0, 1, 5}) {
    // Counts how many of the ten windows touch each column, including negative regions, to show no
    // column is skipped.
    std::vector<int> covered(150);
    for (double g : tenthsOf(1)) {
      Span s = WorldGenerator::fillColumns(g, rx);
      for (int x = s.first; x < s.end; ++x) ++covered[x - rx * 150];
    }
    for (int i = 0; i < 150; ++i) EXPECT_GE(covered[i], 1) << rx << " " << i;
    // Offset 15 ends the first window and starts the second ({0, 15}, {15, 30}), so it is filled
    // twice.
    EXPECT_EQ(covered[15], 2);
  }
}

TEST(WorldGeneratorTables, MineNumbersAndSaltStarts) {
  std::vector<std::pair<int, int>> mines;
  std::vector<int> relief, soil;
  for (double g : tenthsOf(5)) {
    Span s = WorldGenerator::mineNumbers(g);
    // Stored as inclusive pairs, so adjacent tenths either meet, as 7 does in {0, 7} and {7, 14},
    // or overlap.
    mines.emplace_back(s.first, s.end - 1);
  }
  for (double g : tenthsOf(3)) relief.push_back(WorldGenerator::reliefSaltStart(g));
  for (double g : tenthsOf(7)) soil.push_back(WorldGenerator::soilSaltStart(g));
  EXPECT_EQ(mines,
            (std::vector<std::pair<int, int>>{
                {0, 7}, {7, 14}, {15, 22}, {22, 29}, {30, 37}, {37, 45}, {44, 52}, {52, 60}, {59, 67}, {67, 75}}));
  // Relief starts climb by about 123 per tenth and soil starts by about 10, each rounded down or
  // up to a whole number.
  EXPECT_EQ(relief, (std::vector<int>{0, 123, 246, 370, 493, 617, 740, 863, 987, 1110}));
  EXPECT_EQ(soil, (std::vector<int>{0, 9, 20, 29, 40, 50, 59, 70, 79, 90}));
  // The vine stage, entered at 12.0, covers the first thirty columns.
  EXPECT_EQ(WorldGenerator::vineColumns(12.0, 2), (Span{300, 330}));
}

// The salt is |3·rx − 1|: rx 3 gives 8 and rx −2 gives |−7| = 7, so the positive regions get 2, 5,
// 8 and the others 1, 4, 7.
TEST(WorldGeneratorTables, RegionSalts) {
  // Regions 1, 2, 3 give 2, 5, 8; region 0 and the negative ones 1, 4, 7.
  EXPECT_EQ(WorldGenerator::regionSalt(1), 2);
  EXPECT_EQ(WorldGenerator::regionSalt(2), 5);
  EXPECT_EQ(WorldGenerator::regionSalt(3), 8);
  EXPECT_EQ(WorldGenerator::regionSalt(0), 1);
  EXPECT_EQ(WorldGenerator::regionSalt(-1), 4);
  EXPECT_EQ(WorldGenerator::regionSalt(-2), 7);
}

TEST(WorldGeneratorTables, VeinKindsByRoll) {
  struct Case {
    int k;
    const char* kind;
  } cases[] = {{0, "stone_slate"}, {99, "stone_slate"},  {100, "stone_syenite"}, {299, "stone_gneiss"},
               {300, "dirt"},      {439, "dirt"},        {440, "gravel"},        {530, "coal_ore"},
               {679, "coal_ore"},  {680, "iron_ore"},    {780, "copper_ore"},    {860, "gold_ore"},
               {884, "gold_ore"},  {885, "diamond_ore"}, {899, "diamond_ore"},   {900, "coal_ore"}};
  // The cases sit on both sides of each boundary; 900, past diamond's last roll 899, gives
  // coal_ore again.
  for (const auto& c : cases) EXPECT_EQ(WorldGenerator::veinKindOfRoll(c.k), c.kind) << c.k;

  // Ten kinds have attributes, and gold, diamond and gneiss are pinned by their height limit or
  // size.
  ASSERT_EQ(WorldGenerator::veinAttributes.size(), 10u);
  const auto& gold = WorldGenerator::veinOf("gold_ore");
  EXPECT_EQ(gold.high, 0.3);
  EXPECT_EQ(gold.size, 1.9);
  EXPECT_EQ(WorldGenerator::veinOf("diamond_ore").high, 0.25);
  EXPECT_EQ(WorldGenerator::veinOf("stone_gneiss").size, 5.8);
  // Every kind the roll can give has attributes.
  for (int k = 0; k <= 900; ++k) {
    // veinOf is looked up by name, so getting the same kind back shows that every roll from 0 to
    // 900 names a kind the attribute table holds.
    EXPECT_EQ(WorldGenerator::veinOf(WorldGenerator::veinKindOfRoll(k)).kind, WorldGenerator::veinKindOfRoll(k));
  }
}

TEST(WorldGeneratorTables, BlockSetsAndChestItems) {
  EXPECT_TRUE(WorldGenerator::appropriateStonewick.contains("iron_ore"));
  EXPECT_FALSE(WorldGenerator::appropriateStonewick.contains("copper_ore"));
  EXPECT_FALSE(WorldGenerator::appropriateStonewick.contains("air"));
  // The stonewick set holds exactly eight ids, among them iron_ore but not copper_ore or air.
  EXPECT_EQ(WorldGenerator::appropriateStonewick.ids().size(), 8u);
  EXPECT_TRUE(WorldGenerator::vineBlocks.contains("dirt_gravel"));
  EXPECT_FALSE(WorldGenerator::vineBlocks.contains("dirt_grass"));
  EXPECT_TRUE(WorldGenerator::rareVineBlocks.contains("sand_gravel"));
  EXPECT_TRUE(WorldGenerator::cobwebBlocks.contains("leaves_birch"));
  EXPECT_FALSE(WorldGenerator::cobwebBlocks.contains("leaves_orange"));
  // An id that matches no block gives false rather than failing.
  EXPECT_FALSE(WorldGenerator::cobwebBlocks.contains("a kind nobody has"));

  // Nineteen chest items; the first, the eleventh (at most 2 diamonds) and the last (at least 10
  // rocks) are pinned by type and count.
  ASSERT_EQ(WorldGenerator::bonusChestItems.size(), 19u);
  EXPECT_EQ(WorldGenerator::bonusChestItems[0].type, "wood_pine");
  EXPECT_EQ(WorldGenerator::bonusChestItems[10].type, "diamond");
  EXPECT_EQ(WorldGenerator::bonusChestItems[10].max, 2);
  EXPECT_EQ(WorldGenerator::bonusChestItems[18].type, "rock");
  EXPECT_EQ(WorldGenerator::bonusChestItems[18].min, 10);
}
