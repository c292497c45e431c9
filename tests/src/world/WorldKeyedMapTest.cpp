/*
 * Checks that the world's keyed map walks its entries in the order each key was first set: setting
 * a key again changes only its value, while a key removed and then set again goes to the end. A
 * table of 2000 keys, two in three of them removed, checks that lookups and order hold while holes
 * pile up. Integer keys and the chunk's set of update cells follow the same rules.
 */
#include "world/WorldKeyedMap.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "world/WorldChunk.h"

namespace {

// Each entry becomes "key=value" in walking order, so one vector compare checks both the order and
// the values.
template <class Map>
std::vector<std::string> walk(const Map& map) {
  std::vector<std::string> seen;
  for (const auto& [key, value] : map) seen.push_back(key + "=" + std::to_string(value));
  return seen;
}

}  // namespace

TEST(WorldKeyedMap, KeepsTheOrderKeysWereFirstPutIn) {
  WorldKeyedMap<std::string, int> map;
  map.set("b", 1);
  map.set("a", 2);
  map.set("c", 3);
  // "a" keeps its second place; only its value becomes 4.
  map.set("a", 4);
  EXPECT_EQ(walk(map), (std::vector<std::string>{"b=1", "a=4", "c=3"}));
  EXPECT_TRUE(map.remove("b"));
  EXPECT_FALSE(map.remove("b"));
  // Set again after its removal, "b" goes to the end: a=4, c=3, b=5.
  map.set("b", 5);
  EXPECT_EQ(walk(map), (std::vector<std::string>{"a=4", "c=3", "b=5"}));
  EXPECT_EQ(map.front().first, "a");
  EXPECT_EQ(map.size(), 3u);
}

TEST(WorldKeyedMap, LargeTablesStayInOrderThroughManyRemovals) {
  WorldKeyedMap<std::string, int> map;
  std::vector<std::string> expected;
  for (int i = 0; i < 2000; ++i) map.set("X" + std::to_string(i), i);
  for (int i = 0; i < 2000; ++i) {
    // Only keys with i divisible by 3 stay (X0, X3 … X1998), which is 667 keys.
    if (i % 3 != 0) {
      EXPECT_TRUE(map.remove("X" + std::to_string(i)));
    } else {
      expected.push_back("X" + std::to_string(i) + "=" + std::to_string(i));
    }
    // Lookups stay right while holes come and go.
    if (i % 97 == 0) {
      ASSERT_EQ(map.has("X" + std::to_string(i)), i % 3 == 0) << i;
      ASSERT_TRUE(map.has("X1998"));
    }
  }
  EXPECT_EQ(walk(map), expected);
  EXPECT_EQ(map.size(), expected.size());
  EXPECT_EQ(*map.find("X999"), 999);
  // 1000 % 3 is 1, so X1000 was removed; X999 above was kept.
  EXPECT_EQ(map.find("X1000"), nullptr);
  for (const std::string& key : map.keys()) map.remove(key);
  EXPECT_TRUE(map.empty());
  EXPECT_EQ(map.begin(), map.end());
}

TEST(WorldKeyedMap, IntegerKeys) {
  WorldKeyedMap<std::int32_t, int> map;
  map.set(-2, 1);
  map.set(0, 2);
  map.remove(-2);
  map.set(-2, 3);
  // -2 was removed and set again after 0, so it now comes second.
  EXPECT_EQ(map.keys(), (std::vector<std::int32_t>{0, -2}));
}

TEST(WorldChunkUpdateBlocks, AddedCellsKeepTheirPlace) {
  WorldChunk::UpdateBlocks cells;
  cells.set(3, 1);
  cells.set(0, 7);
  // A repeated cell adds no second entry and keeps its first place.
  cells.set(3, 1);
  cells.set(5, 5);
  EXPECT_TRUE(cells.remove(0, 7));
  EXPECT_FALSE(cells.remove(0, 7));
  cells.set(0, 7);
  EXPECT_EQ(cells.snapshot(), (std::vector<WorldChunk::UpdateBlock>{{3, 1}, {5, 5}, {0, 7}}));
  EXPECT_TRUE(cells.has(5, 5));
  EXPECT_FALSE(cells.has(5, 4));
}
