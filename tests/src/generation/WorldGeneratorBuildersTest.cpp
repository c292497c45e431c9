// The tree and cactus builders, and the bonus chest's item list.

#include <cmath>
#include <optional>

#include "content/Inventory.h"
#include "src/generation/GenerationFixture.h"

using orvane::Value;

namespace {

class WorldGeneratorBuildersTest : public GenerationTest {
 protected:
  void SetUp() override {
    GenerationTest::SetUp();
    makeWorld(4242);
    for (int x = -20; x < 40; ++x) world->setFG(x, 9, "dirt_grass", false);
  }

  // The first salt whose first draw in [min, max] gives `value`.
  std::int32_t saltFor(std::int32_t min, std::int32_t max, std::int32_t value) {
    for (std::int32_t salt = 0;; ++salt) {
      if (WorldGenerator::randomNumberSeed(salt + 1, min, max, *world) == value) return salt;
    }
  }
  std::int32_t draw(std::int32_t x, std::int32_t min, std::int32_t max) {
    return WorldGenerator::randomNumberSeed(x, min, max, *world);
  }
};

}  // namespace

TEST_F(WorldGeneratorBuildersTest, UnknownKindsBuildNothing) {
  for (const char* kind : {"", "oak", "Pine"}) {
    EXPECT_TRUE(WorldGenerator::makeTree(5, 10, kind, 3, *world)) << kind;
    EXPECT_EQ(fg(5, 10), "air") << kind;
  }
}

// A pine of height 8 draws its height and then one offset per leaf row, the
// rows k = 4 to 10: eight draws at salt + 1 to salt + 8.
TEST_F(WorldGeneratorBuildersTest, PineDrawsInItsWrittenOrder) {
  const std::int32_t salt = saltFor(5, 8, 8);
  const int x = 10, y = 10;
  ASSERT_TRUE(WorldGenerator::makeTree(x, y, "pine", salt, *world));
  for (int i = 0; i <= 8; ++i) EXPECT_EQ(fg(x, y + i), "wood_pine") << i;
  for (int k = 4; k <= 10; ++k) {
    const int r = draw(salt + 2 + (k - 4), -1, 1);
    const int half = static_cast<int>(std::floor(std::max(10 - k + r, 0) / 2.5 + 0.5));
    for (int ox = -4; ox <= 4; ++ox) {
      std::string expected = std::abs(ox) <= half ? "leaves_pine" : "air";
      if (ox == 0 && k <= 8) expected = "wood_pine";
      EXPECT_EQ(fg(x + ox, y + k), expected) << "row " << k << " offset " << ox;
    }
  }
  EXPECT_EQ(fg(x, y + 11), "air");
}

TEST_F(WorldGeneratorBuildersTest, ATrunkMeetingAnObjectStopsTheTree) {
  const int x = 10, y = 10;
  ASSERT_TRUE(world->addObject("chest", x, y + 3, Value::map({{"items", Value::array()}})).isMap());
  EXPECT_FALSE(WorldGenerator::makeTree(x, y, "pine", 99, *world));
  for (int i = 0; i < 3; ++i) EXPECT_EQ(fg(x, y + i), "wood_pine");
  EXPECT_EQ(fg(x, y + 3), "air");
}

TEST_F(WorldGeneratorBuildersTest, BirchMirrorWritesReplaceWhatStandsThere) {
  const std::int32_t salt = saltFor(6, 7, 7);
  const int x = 10, y = 10;
  // The mirror of offset -2 is +2, written without a test.
  world->setFG(x + 2, y + 5, "wood_pine", false);
  ASSERT_TRUE(WorldGenerator::makeTree(x, y, "birch", salt, *world));
  EXPECT_EQ(fg(x + 2, y + 5), "leaves_birch");
  EXPECT_EQ(fg(x - 2, y + 5), "leaves_birch");
  for (int i = 0; i <= 7; ++i) EXPECT_EQ(fg(x, y + i), "wood_birch") << i;
  // Crown from the level above 7 / 1.6 up to four rows over the trunk.
  EXPECT_EQ(fg(x, y + 11), "leaves_birch");
  EXPECT_EQ(fg(x, y + 12), "air");
  EXPECT_EQ(fg(x + 3, y + 6), "air");
}

// A tree grown from a sapling has no salt: its draws come from the unseeded
// source, except an orange tree's, which are seeded from its first vine draw.
TEST_F(WorldGeneratorBuildersTest, UnseededTreesAndTheOrangeTreesVines) {
  // The world draws from the same source when it first queues a chunk for
  // saving: queue every chunk the trees will touch beforehand.
  for (int x = -8; x < 40; x += 8) {
    for (int y = 8; y < 32; y += 8) world->setBG(x, y, "air", false);
  }
  const std::size_t start = random.drawn();
  ASSERT_TRUE(WorldGenerator::makeTree(0, 10, "pine", std::nullopt, *world));
  const std::size_t pine = random.drawn() - start;
  int trunk = 0;
  while (fg(0, 10 + trunk) == "wood_pine") ++trunk;
  // The height H, then one offset per leaf row k, from the first k of at
  // least H / 2.5 to H + 2.
  const int height = trunk - 1;
  EXPECT_EQ(pine, static_cast<std::size_t>(1 + (height + 2) - static_cast<int>(std::ceil(height / 2.5)) + 1));

  const std::size_t before = random.drawn();
  ASSERT_TRUE(WorldGenerator::makeTree(25, 10, "orange", std::nullopt, *world));
  // Height, the first leaf row's offset and its first cell's flower draw.
  EXPECT_EQ(random.drawn() - before, 3u);
  int vines = 0;
  for (int x = 20; x <= 30; ++x) {
    for (int y = 10; y < 25; ++y) {
      if (fg(x, y) != "vines_orange") continue;
      ++vines;
      // Hanging from a leaf, or from a vine that hangs from one.
      std::string above = fg(x, y + 1);
      EXPECT_TRUE(above.rfind("leaves_orange", 0) == 0 || above == "vines_orange") << x << "," << y;
    }
  }
  EXPECT_GT(vines, 0);
}

TEST_F(WorldGeneratorBuildersTest, CactiAndTheirBranches) {
  int branched = 0;
  for (std::int32_t salt = 0; salt < 300; ++salt) {
    makeWorld(4242);
    for (int x = -5; x <= 5; ++x) world->setFG(x, 9, "sand", false);
    WorldGenerator::makeCactus(0, 10, salt, *world);
    int height = 0;
    while (fg(0, 10 + height) == "cactus") ++height;
    ASSERT_TRUE(height == 2 || height == 3) << salt;
    for (int side : {-1, 1}) {
      EXPECT_EQ(fg(side, 10), "air") << salt;
      if (fg(side, 11) != "cactus") continue;
      // Only from the middle of a three-high column, pointing back.
      ++branched;
      EXPECT_EQ(height, 3) << salt;
      EXPECT_EQ(world->getDataFG(side, 11, "orientation").asString(), side < 0 ? "right" : "left") << salt;
    }
  }
  EXPECT_GT(branched, 5);
}

TEST(WorldGeneratorChest, HolesAreEmptyItemsAndNothingLiesPastTheLastSlot) {
  auto stack = [](const char* type, int count) { return std::optional<Item>(Item(type, count)); };
  auto typeAt = [](const Value& items, std::size_t i) { return items.at(i).get("type").asString(); };

  std::vector<std::optional<Item>> drawn(21);
  drawn[3] = stack("dirt", 12);
  drawn[20] = stack("diamond", 2);
  Value items = WorldGenerator::chestItems(drawn);
  ASSERT_EQ(items.size(), 4u);
  EXPECT_EQ(typeAt(items, 0), "diamond");
  EXPECT_EQ(items.at(0).get("count").toInt(), 2);
  EXPECT_EQ(items.at(1), Inventory::emptyItem().serialize());
  EXPECT_EQ(items.at(1).get("count").toInt(), 0);
  EXPECT_EQ(typeAt(items, 2), "air");
  EXPECT_EQ(typeAt(items, 3), "dirt");

  // With the first slots taken it goes to the first hole.
  drawn.assign(21, std::nullopt);
  for (int i : {0, 1, 2, 19}) drawn[i] = stack("rock", 10 + i);
  drawn[20] = stack("coin_gold", 7);
  items = WorldGenerator::chestItems(drawn);
  ASSERT_EQ(items.size(), 20u);
  EXPECT_EQ(typeAt(items, 3), "coin_gold");
  EXPECT_EQ(typeAt(items, 19), "rock");

  // Drawn within the panel: kept where drawn, the list as long as the last.
  drawn.assign(8, std::nullopt);
  drawn[7] = stack("string", 3);
  items = WorldGenerator::chestItems(drawn);
  ASSERT_EQ(items.size(), 8u);
  EXPECT_EQ(typeAt(items, 7), "string");
  for (std::size_t i = 0; i < 7; ++i) EXPECT_EQ(typeAt(items, i), "air");
}
