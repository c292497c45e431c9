/*
 * Tests Sort::insert, which puts one item into an already ordered vector using a three-way
 * comparison that returns a negative, zero or positive number. With stable set, the item lands
 * after every equal element; without it, the cases show it landing between two equal 5s or after a
 * single 7. With no comparison given, plain signed and unsigned numbers stay ascending.
 */
#include "orvane/Sort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

using orvane::Sort;

TEST(Sort, StableInsertGoesAfterEveryEqualElement) {
  struct Case {
    std::vector<int> array;
    int item;
    bool stable;
    std::size_t position;
  };
  // Worked cases: a stable 5 into 1,5,5,9 lands at 3, past both 5s, and an unstable one at 2,
  // between them. An empty vector gives 0, and an item larger than all lands at the end.
  const Case cases[] = {
      {{1, 5, 5, 9}, 5, true, 3},  {{1, 5, 5, 9}, 5, false, 2}, {{}, 5, false, 0},
      {{5, 5, 5, 5}, 5, true, 4},  {{1, 2, 3}, 0, true, 0},     {{1, 2, 3}, 4, true, 3},
      {{1, 2, 3}, 4, false, 3},    {{7}, 7, true, 1},           {{7}, 7, false, 1},
  };
  for (const Case& c : cases) {
    // Tag the new item so its landing place can be found among equals.
    std::vector<std::pair<int, bool>> tagged;
    for (int v : c.array) tagged.emplace_back(v, false);
    // Subtracting the first fields serves as the three-way comparison; the tag plays no part, so
    // ties are real ties.
    Sort::insert(
        tagged, {c.item, true}, [](const auto& x, const auto& y) { return x.first - y.first; }, c.stable);
    auto at = std::find_if(tagged.begin(), tagged.end(), [](const auto& e) { return e.second; });
    EXPECT_EQ(static_cast<std::size_t>(at - tagged.begin()), c.position)
        << "item " << c.item << (c.stable ? " stable" : " unstable") << " into " << c.array.size() << " elements";
    EXPECT_EQ(tagged.size(), c.array.size() + 1);
  }
}

TEST(Sort, DefaultComparisonKeepsNumbersAscending) {
  // A fixed seed makes the 300 inserts reproducible, and full-range unsigned values check the
  // default comparison across the whole 32-bit range.
  std::mt19937 random(7);
  std::vector<int> ints;
  std::vector<std::uint32_t> unsignedInts;
  for (int i = 0; i < 300; ++i) {
    Sort::insert(ints, static_cast<int>(random() % 50) - 25);
    Sort::insert(unsignedInts, static_cast<std::uint32_t>(random()));
  }
  EXPECT_TRUE(std::is_sorted(ints.begin(), ints.end()));
  EXPECT_TRUE(std::is_sorted(unsignedInts.begin(), unsignedInts.end()));
  EXPECT_EQ(ints.size(), 300u);
}

TEST(Sort, StableInsertKeepsInsertionOrderWithinARank) {
  struct Item {
    int rank;
    std::string name;
  };
  auto byRank = [](const Item& a, const Item& b) { return a.rank - b.rank; };
  std::vector<Item> queue;
  const Item inserted[] = {{2, "a"}, {1, "b"}, {2, "c"}, {0, "d"}, {1, "e"}, {2, "f"}, {1, "g"}};
  for (const Item& item : inserted) Sort::insert(queue, item, byRank, true);
  std::string order;
  for (const Item& item : queue) order += item.name;
  // Stable inserts keep arrival order within a rank: d at rank 0, then b, e, g at rank 1, then a,
  // c, f at rank 2.
  EXPECT_EQ(order, "dbegacf");
}
