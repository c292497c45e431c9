/*
 * Builds the static recipe list from a local table and decides whether a stack can stand in for
 * one alternative of an input slot. `initRecipes` turns each row's output id and count into an
 * Item, giving wool a white colour in its data, and replaces whatever list was there.
 * `Alternative::accepts` reads a leading "~" as a block group name and asks BlockInfo about
 * membership, so one alternative such as "~planks" matches any kind in that group. Other ids must
 * match exactly.
 */
#include "content/CraftingRecipes.h"

#include "content/BlockInfo.h"

using orvane::Value;

std::vector<CraftingRecipes::Recipe> CraftingRecipes::recipes;

bool CraftingRecipes::Alternative::accepts(const Item& stack) const {
  // The emptiness test comes first so that type[0] is never read on an empty string, which instead
  // falls through to the exact comparison. For "~planks" the tilde is dropped and BlockInfo is
  // asked whether the stack's id is in the group "planks".
  if (!type.empty() && type[0] == '~') return BlockInfo::inBlockGroup(std::string_view(type).substr(1), stack.type);
  return type == stack.type;
}

void CraftingRecipes::initRecipes() {
  struct Row {
    std::vector<Slot> input;
    const char* output;
    std::int32_t count;
  };
  // These are the shared slots of the tool recipes. Each tier pairs one material slot with the
  // same four-stick handle slot, so a tier's pickaxe, shovel, axe and sword all cost the same, for
  // example 8 rock and 4 sticks for stone.
  const Slot woodTool = {{"~planks", 4}};
  const Slot stoneTool = {{"rock", 8}};
  const Slot ironTool = {{"iron_ingot", 6}};
  const Slot diamondTool = {{"diamond", 5}};
  const Slot handle = {{"stick", 4}};

  // A row's first member is its list of slots, and each slot is a list of alternatives. So
  // {{{"wood_pine", 1}}} is one slot holding one alternative. The torch row has two slots: one met
  // by either a coal-group stack or a flower_bulb, and one met by a stick. Rows with equal inputs
  // all stay, for example one stone making either brick kind.
  const std::vector<Row> rows = {
      {{{{"wood_pine", 1}}}, "planks_pine", 4},
      {{{{"wood_birch", 1}}}, "planks_birch", 4},
      {{{{"wood_orange", 1}}}, "planks_orange", 4},
      {{{{"~planks", 1}}}, "stick", 4},
      {{{{"~planks", 10}}}, "chest", 1},
      {{{{"sand", 1}}, {{"rock", 2}}}, "sand_gravel", 1},
      {{{{"dirt", 1}}, {{"rock", 2}}}, "dirt_gravel", 1},
      {{{{"rock", 4}}}, "cobblestone", 1},
      {{{{"cobblestone", 1}}}, "rock", 4},
      {{{{"~coal", 1}, {"flower_bulb", 1}}, {{"stick", 1}}}, "torch", 2},
      {{woodTool, handle}, "pickaxe_wood", 1},
      {{stoneTool, handle}, "pickaxe_stone", 1},
      {{ironTool, handle}, "pickaxe_iron", 1},
      {{diamondTool, handle}, "pickaxe_diamond", 1},
      {{woodTool, handle}, "shovel_wood", 1},
      {{stoneTool, handle}, "shovel_stone", 1},
      {{ironTool, handle}, "shovel_iron", 1},
      {{diamondTool, handle}, "shovel_diamond", 1},
      {{woodTool, handle}, "axe_wood", 1},
      {{stoneTool, handle}, "axe_stone", 1},
      {{ironTool, handle}, "axe_iron", 1},
      {{diamondTool, handle}, "axe_diamond", 1},
      {{woodTool, handle}, "sword_wood", 1},
      {{stoneTool, handle}, "sword_stone", 1},
      {{ironTool, handle}, "sword_iron", 1},
      {{diamondTool, handle}, "sword_diamond", 1},
      {{{{"string", 10}, {"cotton", 5}}}, "wool", 1},
      {{{{"rock", 12}}, {{"~wood", 4}, {"~planks", 16}}}, "campfire", 1},
      {{{{"iron_ingot", 10}}}, "iron_block", 1},
      {{{{"gold_ingot", 10}}}, "gold_block", 1},
      {{{{"copper_ingot", 10}}}, "copper_block", 1},
      {{{{"iron_block", 1}}}, "iron_ingot", 10},
      {{{{"gold_block", 1}}}, "gold_ingot", 10},
      {{{{"copper_block", 1}}}, "copper_ingot", 10},
      {{{{"copper_ingot", 1}}}, "coin_copper", 5},
      {{{{"gold_ingot", 1}}}, "coin_gold", 5},
      {{{{"stick", 5}}}, "ladder_wood", 1},
      {{{{"stone", 1}}}, "stone_bricks", 1},
      {{{{"stone", 1}}}, "stone_bricks_x", 1},
      {{{{"iron_ingot", 4}}}, "bucket_empty", 1},
      {{{{"planks_pine", 10}}}, "door_wood_pine", 1},
      {{{{"planks_birch", 10}}}, "door_wood_birch", 1},
      {{{{"planks_orange", 10}}}, "door_wood_orange", 1},
      {{{{"~planks", 5}}, {{"wool", 3}}}, "bed", 1},
  };

  // The list is cleared first, so a second call replaces it instead of appending a copy of every
  // recipe.
  recipes.clear();
  for (const Row& row : rows) {
    Value data;
    // Crafted wool comes out white.
    if (std::string_view(row.output) == "wool") data = Value::map({{"type", "white"}});
    // The row's slots become the recipe's input as they stand. Every output other than wool
    // carries null data.
    recipes.push_back({row.input, Item(row.output, row.count, data)});
  }
}
