/*
 * Checks the crafting recipe book that CraftingRecipes::initRecipes builds against a fixed list,
 * then checks how one recipe alternative decides whether a stack satisfies it. Each test loads the
 * English tables and then builds the book. describe flattens a recipe into one line of text, so
 * the whole book compares as ordered strings. The cases expect an id starting with a tilde to
 * accept a group of item types rather than a single type.
 */
#include "content/CraftingRecipes.h"

#include <gtest/gtest.h>

#include "src/app/LanguageFixture.h"

using orvane::Value;

namespace {

class CraftingRecipesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fixture::loadEnglish();
    // Runs after the English tables load, so every test starts from a book built in that state.
    CraftingRecipes::initRecipes();
  }
};

// A recipe written as the recipe book writes it: slots joined by "; ",
// alternatives by " or ", each as type x count.
std::string describe(const CraftingRecipes::Recipe& r) {
  std::string text;
  for (const auto& slot : r.input) {
    // The separator goes before every slot but the first, so "sand x1; rock x2" has no leading or
    // trailing "; ".
    if (!text.empty()) text += "; ";
    for (size_t i = 0; i < slot.size(); ++i) {
      if (i) text += " or ";
      // Counts print as plain integers through std::to_string, so twelve rocks read "rock x12".
      text += slot[i].type + " x" + std::to_string(slot[i].count);
    }
  }
  // The output is always one stack, written after " => ".
  return text + " => " + r.output.type + " x" + std::to_string(r.output.count);
}

}  // namespace

TEST_F(CraftingRecipesTest, TheRecipeBook) {
  // Order matters: entry i must be recipe i of the book, and the torch at index 9 is reused by the
  // alternatives test below.
  const char* expected[] = {
      "wood_pine x1 => planks_pine x4",
      "wood_birch x1 => planks_birch x4",
      "wood_orange x1 => planks_orange x4",
      "~planks x1 => stick x4",
      "~planks x10 => chest x1",
      "sand x1; rock x2 => sand_gravel x1",
      "dirt x1; rock x2 => dirt_gravel x1",
      "rock x4 => cobblestone x1",
      "cobblestone x1 => rock x4",
      "~coal x1 or flower_bulb x1; stick x1 => torch x2",
      "~planks x4; stick x4 => pickaxe_wood x1",
      "rock x8; stick x4 => pickaxe_stone x1",
      "iron_ingot x6; stick x4 => pickaxe_iron x1",
      "diamond x5; stick x4 => pickaxe_diamond x1",
      "~planks x4; stick x4 => shovel_wood x1",
      "rock x8; stick x4 => shovel_stone x1",
      "iron_ingot x6; stick x4 => shovel_iron x1",
      "diamond x5; stick x4 => shovel_diamond x1",
      "~planks x4; stick x4 => axe_wood x1",
      "rock x8; stick x4 => axe_stone x1",
      "iron_ingot x6; stick x4 => axe_iron x1",
      "diamond x5; stick x4 => axe_diamond x1",
      "~planks x4; stick x4 => sword_wood x1",
      "rock x8; stick x4 => sword_stone x1",
      "iron_ingot x6; stick x4 => sword_iron x1",
      "diamond x5; stick x4 => sword_diamond x1",
      "string x10 or cotton x5 => wool x1",
      "rock x12; ~wood x4 or ~planks x16 => campfire x1",
      "iron_ingot x10 => iron_block x1",
      "gold_ingot x10 => gold_block x1",
      "copper_ingot x10 => copper_block x1",
      "iron_block x1 => iron_ingot x10",
      "gold_block x1 => gold_ingot x10",
      "copper_block x1 => copper_ingot x10",
      "copper_ingot x1 => coin_copper x5",
      "gold_ingot x1 => coin_gold x5",
      "stick x5 => ladder_wood x1",
      "stone x1 => stone_bricks x1",
      "stone x1 => stone_bricks_x x1",
      "iron_ingot x4 => bucket_empty x1",
      "planks_pine x10 => door_wood_pine x1",
      "planks_birch x10 => door_wood_birch x1",
      "planks_orange x10 => door_wood_orange x1",
      "~planks x5; wool x3 => bed x1",
  };
  // Built again, the book is the same: nothing is appended twice.
  CraftingRecipes::initRecipes();
  // ASSERT stops the test on a size mismatch, so the loop never indexes past the end of the book.
  ASSERT_EQ(CraftingRecipes::recipes.size(), std::size(expected));
  for (size_t i = 0; i < std::size(expected); ++i) {
    // The failure message counts from 1, so recipe 10 is the torch.
    EXPECT_EQ(describe(CraftingRecipes::recipes[i]), expected[i]) << "recipe " << i + 1;
    const Item& out = CraftingRecipes::recipes[i].output;
    // Wool is the only output carrying data, a map with type white; every other output must have
    // null data.
    if (out.type == "wool") {
      EXPECT_EQ(out.data, Value::map({{"type", "white"}}));
    } else {
      EXPECT_TRUE(out.data.isNull()) << out.type;
    }
  }
}

TEST_F(CraftingRecipesTest, AlternativesMatchIdsAndGroups) {
  using Alt = CraftingRecipes::Alternative;
  // Each case pairs one alternative with a stack offered for it and whether that stack should meet
  // it.
  struct Case {
    Alt alternative;
    Item stack;
    bool met;
  } cases[] = {
      {{"~planks", 4}, Item("planks_birch", 4), true},
      {{"~planks", 4}, Item("planks_birch", 3), false},
      {{"~planks", 1}, Item("wood_birch", 9), false},
      {{"~coal", 1}, Item("charcoal", 1), true},
      {{"~coal", 1}, Item("coal", 1), true},
      {{"flower_bulb", 1}, Item("flower_bulb", 1), true},
      {{"~wood", 4}, Item("wood_orange", 4), true},
      {{"stone", 1}, Item("stone_slate", 1), false},
      {{"~no_group", 1}, Item("stone", 5), false},
  };
  // A group id accepts any member once the count suffices (4 birch planks meet ~planks x4, 3 do
  // not). A plain id wants the exact type, so stone_slate fails stone, and an unknown group
  // matches nothing.
  for (const auto& c : cases) {
    EXPECT_EQ(c.alternative.metBy(c.stack), c.met) << c.alternative.type << " by " << c.stack.type << " x"
                                                   << c.stack.count;
  }
  // The torch's first slot holds ~coal and then flower_bulb, so charcoal meets alternative 0 and a
  // bulb meets alternative 1.
  const auto& torch = CraftingRecipes::recipes[9];
  EXPECT_TRUE(torch.input[0][0].metBy(Item("charcoal", 1)));
  EXPECT_TRUE(torch.input[0][1].metBy(Item("flower_bulb", 1)));
}
