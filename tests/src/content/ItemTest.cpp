/*
 * Checks Item: its empty defaults, how damage wears tools and empties a used-up stack, and the
 * conversion between an Item and its stored map. Each test loads the English tables first. Tool
 * wear sits in the data map under damage, and the cases pin where a stack is emptied for given
 * tool types and total wear.
 */
#include "content/Item.h"

#include <gtest/gtest.h>

#include "content/BlockInfo.h"
#include "src/app/LanguageFixture.h"

using orvane::Value;

namespace {

class ItemTest : public ::testing::Test {
 protected:
  void SetUp() override { fixture::loadEnglish(); }
};

}  // namespace

TEST_F(ItemTest, DefaultsAndEmpty) {
  Item item;
  EXPECT_EQ(item.type, "air");
  EXPECT_EQ(item.count, 0);
  EXPECT_TRUE(item.data.isNull());

  Item stone("stone", 12, Value::map({{"x", 1}}));
  // empty() resets type and count but leaves data as an empty map rather than null, unlike a
  // default Item.
  stone.empty();
  EXPECT_EQ(stone.type, "air");
  EXPECT_EQ(stone.count, 0);
  ASSERT_TRUE(stone.data.isMap());
  EXPECT_TRUE(stone.data.asMap().empty());
}

TEST_F(ItemTest, OnlyToolsWear) {
  Item stone("stone", 5);
  // Stone is not a tool, so damage leaves its data null and its count unchanged.
  stone.damage(10);
  EXPECT_TRUE(stone.data.isNull());
  EXPECT_EQ(stone.count, 5);

  Item pick("pickaxe_wood", 1);
  pick.damage(1);
  EXPECT_EQ(pick.data, Value::map({{"damage", 1}}));
  EXPECT_EQ(pick.getDamage(), 1);

  // An unknown type takes no wear and is not emptied, even by a large amount.
  Item stranger("no_such_kind", 1);
  stranger.damage(1000);
  EXPECT_EQ(stranger.type, "no_such_kind");
  EXPECT_TRUE(stranger.data.isNull());

  Item marked("stone", 1, Value::map({{"damage", 40}}));
  // getDamage reports 0 for a non-tool even when a damage key is stored.
  EXPECT_EQ(marked.getDamage(), 0);
}

TEST_F(ItemTest, WearAtOrPastDurabilityEmptiesTheWholeStack) {
  // usedUp marks the cases where stored wear plus the new amount reaches the tool's limit.
  struct Case {
    const char* tool;
    int wear, amount;
    bool usedUp;
  } cases[] = {
      {"pickaxe_wood", 99, 0, false}, {"pickaxe_wood", 99, 1, true},     {"pickaxe_wood", 98, 5, true},
      {"sword_iron", 498, 1, false},  {"sword_iron", 499, 1, true},      {"axe_diamond", 0, 1500, true},
      {"shovel_stone", 0, 199, false},
  };
  // A wooden pickaxe empties at 99+1 but not at 99+0, and an iron sword empties at 499+1 but not
  // at 498+1. The whole count of 3 is cleared, not one item.
  for (const auto& c : cases) {
    Item tool(c.tool, 3, Value::map({{"damage", c.wear}}));
    tool.damage(c.amount);
    if (c.usedUp) {
      EXPECT_EQ(tool.type, "air") << c.tool << " " << c.wear << "+" << c.amount;
      EXPECT_EQ(tool.count, 0);
      EXPECT_TRUE(tool.data.isMap() && tool.data.asMap().empty());
    } else {
      EXPECT_EQ(tool.type, c.tool);
      EXPECT_EQ(tool.count, 3);
      EXPECT_EQ(tool.getDamage(), c.wear + c.amount);
    }
  }
}

TEST_F(ItemTest, StoredFormHasExactlyThreeKeys) {
  Value stored = Item("dirt", 7).serialize();
  // Keys come out in the order type, count, data, and data is present even when it is null.
  EXPECT_EQ(stored.asMap().keys(), (std::vector<std::string>{"type", "count", "data"}));
  EXPECT_TRUE(stored.has("data"));
  EXPECT_TRUE(stored.get("data").isNull());
  Item back = Item::deserialize(stored);
  EXPECT_EQ(back.type, "dirt");
  EXPECT_EQ(back.count, 7);
  EXPECT_TRUE(back.data.isNull());

  Value nested = Value::map({{"k", "v"}});
  Item wool("wool", 2, Value::map({{"type", "red"}, {"nested", nested}}));
  stored = wool.serialize();
  // The stored data is a new map, but the values inside it, such as nested, are the same objects,
  // so serialize copies one level deep.
  EXPECT_FALSE(stored.get("data").same(wool.data));
  EXPECT_TRUE(stored.get("data").get("nested").same(nested));
}

TEST_F(ItemTest, UnusableStoredValuesFallBackToDefaults) {
  struct Case {
    const char* what;
    Value stored;
    const char* type;
    int count;
    bool hasData;
  } cases[] = {
      {"empty map", Value::map(), "air", 0, false},
      {"null type and count", Value::map({{"type", Value()}, {"count", Value()}, {"data", Value()}}), "air", 0, false},
      {"data not a map", Value::map({{"type", "sand"}, {"count", 4}, {"data", "text"}}), "sand", 4, false},
      {"fractional count", Value::map({{"type", "sand"}, {"count", 4.7}}), "sand", 4, false},
      {"full", Value::map({{"type", "wool"}, {"count", 1}, {"data", Value::map({{"type", "red"}})}}), "wool", 1, true},
  };
  // Each stored value is read twice: by deserialize into a new Item, and by fromObject into a used
  // Item whose old type, count and data must all be replaced. A count of 4.7 truncates to 4, and
  // data that is not a map becomes no data.
  for (const auto& c : cases) {
    Item item = Item::deserialize(c.stored);
    EXPECT_EQ(item.type, c.type) << c.what;
    EXPECT_EQ(item.count, c.count) << c.what;
    EXPECT_EQ(item.data.isMap(), c.hasData) << c.what;
    Item target("stone", 99, Value::map());
    // fromObject returns the Item it was called on.
    EXPECT_EQ(&target.fromObject(c.stored), &target);
    EXPECT_EQ(target.type, c.type) << c.what;
    EXPECT_EQ(target.count, c.count) << c.what;
    EXPECT_EQ(target.data.isMap(), c.hasData) << c.what;
  }
  // The data map read is the stored one itself, not a copy.
  Value data = Value::map({{"type", "red"}});
  EXPECT_TRUE(Item::deserialize(Value::map({{"type", "wool"}, {"data", data}})).data.same(data));
}

TEST_F(ItemTest, CloneOwnsItsDataMap) {
  Item original("pickaxe_iron", 1, Value::map({{"damage", 12}}));
  Item copy = original.clone();
  // Changing the copy's damage leaves the original at 12, so clone copies the data map.
  copy.data.set("damage", 50);
  EXPECT_EQ(original.data.get("damage"), Value(12));
  EXPECT_EQ(copy.type, "pickaxe_iron");
  EXPECT_EQ(copy.count, 1);
  EXPECT_TRUE(Item().clone().data.isNull());
  // getBlockInfo gives the very table entry that BlockInfo::get returns for the type.
  EXPECT_TRUE(Item("stick", 1).getBlockInfo().same(BlockInfo::get("stick")));
}
