/*
 * Builds one record per block or item kind from fixed row tables and hands them out in a set
 * order. buildTable creates records from the identity and item rows, where a repeated id throws.
 * It then layers the placing rows and the smaller property tables onto records that must already
 * exist, where an unknown id throws, and checks the record count against buildOrder. build walks
 * buildOrder, adds each display name through Language::get and returns the rows; nameKeys returns
 * the keys untranslated.
 */
#include "content/BlockKinds.h"

#include <limits>
#include <optional>
#include <stdexcept>
#include <unordered_map>

#include "app/Language.h"

using orvane::Value;

namespace {

// A cell of a kind table: left out, true or false.
enum Tri : std::uint8_t { O, T, F };

// Stored as the iChance of drop rows whose amount is 0, such as water, lava, air and the plants
// that drop themselves.
constexpr double kNever = std::numeric_limits<double>::infinity();
// The largest int32 value; bedrock, water and lava take it as their damageValue.
constexpr std::int32_t kMaxInt = 2147483647;

// Which held items obtain a block's drop.
enum class Pickaxes { None, Any, StoneUp, IronUp, DiamondOnly };

// One tool type and its factor. A row's list becomes the affectedBy map keyed by tool type, so a
// later pair for the same tool would replace the earlier one.
struct Factor {
  const char* tool;
  double factor;
};

// Creates a record. An empty optional or O leaves the field out: air has no stackSize, and
// bedrock, water, lava and air have no mineable field. An empty affectedBy list and Pickaxes::None
// add no field either.
struct IdentityRow {
  const char* id;
  const char* nameKey;
  std::optional<std::int32_t> stackSize;
  Tri inCreativeInventory;
  std::optional<std::int32_t> damageValue;
  Tri mineable;
  std::vector<Factor> affectedBy;
  // Turned by pickaxes() into a dropInclusion set of pickaxe ids.
  Pickaxes dropInclusion;
};

// Fills a record that an identity row made earlier. buildTable runs each placing table after its
// identity table because at() throws for an id without a record.
struct PlacingRow {
  const char* id;
  Tri placeable, placeableBG, solid, isTransparent, hasBlockBorder, replace, liquidReplace;
  // Written even when it is 0. BlockInfo's UniqueUpdate flag tests only presence, so rock's 0
  // still sets it.
  std::optional<double> uniqueUpdate;
};

// Creates a record for a material, tool or object. Every row sets stackSize and
// inCreativeInventory true, and sets itemTexture only when the pointer is not null.
struct ItemRow {
  const char* id;
  const char* nameKey;
  std::int32_t stackSize;
  Tri placeSpecial;
  const char* itemTexture;
};

// Adds to a record made by an item row. The tier values rise together; iron, for example, gives
// strength 4 and damageValue 500.
struct ToolRow {
  const char* id;
  const char* toolType;
  std::int32_t strength;
  std::int32_t damageValue;
};

// One entry of a kind's dropDifferent array, stored as a map of type, amount and iChance.
struct Drop {
  const char* type;
  std::int32_t amount;
  double iChance;
  // The one data condition a row may have: the key and the text it must hold.
  const char* conditionKey = nullptr;
  const char* conditionValue = nullptr;
};

// Becomes one smelt map holding speed, amount and the id the source turns into.
struct Cook {
  const char* id;
  const char* into;
  std::int32_t speed, amount;
};

// Becomes one fuel map of speed and amount.
struct Burn {
  const char* id;
  std::int32_t speed, amount;
};

// Becomes one climb map of speed and dampening.
struct Climb {
  const char* id;
  double speed, dampening;
};

// One id with a single value, for the tables that set one field each: slippery, hurt and
// itemTexture.
template <class N>
struct Number {
  const char* id;
  N value;
};

// Terrain, stone, ores and liquids.
const std::vector<IdentityRow>& terrainIdentity() {
  // The five stone variants share the STONE name key, so they show one display name, and the
  // stable creative sort keeps them in build order.
  static const std::vector<IdentityRow> rows = {
      {"dirt", "DIRT", 100, T, 1500, T, {{"shovel", 1}, {"pickaxe", 0.5}}, Pickaxes::None},
      {"dirt_grass", "DIRT_GRASS", 100, T, 1500, T, {{"shovel", 1}, {"pickaxe", 0.5}}, Pickaxes::None},
      {"snow_block", "SNOW", 100, O, 1500, T, {{"shovel", 1}}, Pickaxes::None},
      {"obsidian", "OBSIDIAN", 100, T, 50000, T, {{"pickaxe", 1}}, Pickaxes::DiamondOnly},
      {"dirt_gravel", "PEBBLED_DIRT", 100, T, 1500, T, {{"shovel", 1}, {"pickaxe", 0.5}}, Pickaxes::None},
      {"sand_gravel", "PEBBLED_SAND", 100, T, 1500, T, {{"shovel", 1}}, Pickaxes::None},
      {"rock", "STONE_ROCK", 100, T, 250, T, {{"pickaxe", 1}}, Pickaxes::None},
      {"spikes", "SPIKES", 100, O, 250, T, {{"pickaxe", 1}}, Pickaxes::None},
      {"bedrock", "BEDROCK", 100, O, kMaxInt, O, {}, Pickaxes::None},
      {"cobblestone", "COBBLESTONE", 100, T, 3000, T, {{"pickaxe", 1}}, Pickaxes::Any},
      {"cobblestone_moss", "MOSSY_COBBLESTONE", 100, T, 3000, T, {{"pickaxe", 1}}, Pickaxes::Any},
      {"sand", "SAND", 100, T, 1500, T, {{"shovel", 1}}, Pickaxes::None},
      {"water", "WATER", 100, T, kMaxInt, O, {}, Pickaxes::None},
      {"lava", "LAVA", 100, T, kMaxInt, O, {}, Pickaxes::None},
      {"stone", "STONE", 100, T, 3000, T, {{"pickaxe", 1}}, Pickaxes::Any},
      {"stone_slate", "STONE", 100, T, 3000, T, {{"pickaxe", 1}}, Pickaxes::Any},
      {"stone_syenite", "STONE", 100, T, 3000, T, {{"pickaxe", 1}}, Pickaxes::Any},
      {"stone_gneiss", "STONE", 100, T, 3000, T, {{"pickaxe", 1}}, Pickaxes::Any},
      {"stone_basalt_column", "STONE", 100, T, 3000, T, {{"pickaxe", 1}}, Pickaxes::Any},
      {"gravel", "GRAVEL", 100, T, 1500, T, {{"shovel", 1}}, Pickaxes::None},
      {"gold_ore", "GOLD_ORE", 100, T, 6000, T, {{"pickaxe", 1}}, Pickaxes::IronUp},
      {"coal_ore", "COAL_ORE", 100, T, 5000, T, {{"pickaxe", 1}}, Pickaxes::Any},
      {"copper_ore", "COPPER_ORE", 100, T, 5000, T, {{"pickaxe", 1}}, Pickaxes::StoneUp},
      {"diamond_ore", "DIAMOND_ORE", 100, T, 6000, T, {{"pickaxe", 1}}, Pickaxes::IronUp},
      {"iron_ore", "IRON_ORE", 100, T, 5500, T, {{"pickaxe", 1}}, Pickaxes::StoneUp},
      {"sandstone", "SANDSTONE", 100, T, 2500, T, {{"pickaxe", 1}}, Pickaxes::Any},
      {"air", "NOTHING", std::nullopt, O, -1, O, {}, Pickaxes::None},
  };
  return rows;
}

const std::vector<PlacingRow>& terrainPlacing() {
  // Every id here must already have a record from terrainIdentity. Air gets isTransparent, replace
  // and liquidReplace, the only flags it carries.
  static const std::vector<PlacingRow> rows = {
      // id, placeable, placeableBG, solid, isTransparent, hasBlockBorder, replace, liquidReplace, uniqueUpdate
      {"dirt", T, T, T, O, T, O, O, 0.4},
      {"dirt_grass", T, O, T, O, T, O, O, 0.4},
      {"snow_block", T, O, T, O, O, O, O, std::nullopt},
      {"obsidian", T, T, T, O, O, O, O, std::nullopt},
      {"dirt_gravel", T, T, T, O, T, O, O, std::nullopt},
      {"sand_gravel", T, O, T, O, T, O, O, 0.1},
      {"rock", T, O, O, T, O, O, O, 0},
      {"spikes", T, O, O, T, O, O, O, 0},
      {"bedrock", F, O, T, O, O, O, O, std::nullopt},
      {"cobblestone", T, T, T, O, T, O, O, std::nullopt},
      {"cobblestone_moss", T, T, T, O, T, O, O, std::nullopt},
      {"sand", T, O, T, O, T, O, O, 0.1},
      {"water", T, O, O, T, T, T, O, 0.2},
      {"lava", T, O, O, T, T, T, O, 1},
      {"stone", T, T, T, O, T, O, O, std::nullopt},
      {"stone_slate", T, T, T, O, T, O, O, std::nullopt},
      {"stone_syenite", T, T, T, O, T, O, O, std::nullopt},
      {"stone_gneiss", T, T, T, O, T, O, O, std::nullopt},
      {"stone_basalt_column", T, T, T, O, O, O, O, std::nullopt},
      {"gravel", T, O, T, O, T, O, O, 0.1},
      {"gold_ore", T, O, T, O, T, O, O, std::nullopt},
      {"coal_ore", T, O, T, O, T, O, O, std::nullopt},
      {"copper_ore", T, O, T, O, T, O, O, std::nullopt},
      {"diamond_ore", T, O, T, O, T, O, O, std::nullopt},
      {"iron_ore", T, O, T, O, T, O, O, std::nullopt},
      {"sandstone", T, T, T, O, T, O, O, std::nullopt},
      {"air", O, O, O, T, O, T, T, std::nullopt},
  };
  return rows;
}

// Plants, wood and building blocks.
const std::vector<IdentityRow>& plantIdentity() {
  // No id here may also appear in terrainIdentity, because add() throws on an id listed twice.
  static const std::vector<IdentityRow> rows = {
      {"cotton", "COTTON", 100, T, 200, T, {}, Pickaxes::None},
      {"torch", "TORCH", 100, T, 250, T, {}, Pickaxes::None},
      {"sapling_pine", "SAPLING", 100, T, 250, T, {{"sword", 1}, {"axe", 1}}, Pickaxes::None},
      {"sapling_birch", "SAPLING", 100, T, 250, T, {{"sword", 1}, {"axe", 1}}, Pickaxes::None},
      {"sapling_orange", "SAPLING", 100, T, 250, T, {{"sword", 1}, {"axe", 1}}, Pickaxes::None},
      {"planks_pine", "WOOD_PLANKS", 100, T, 2500, T, {{"axe", 1}}, Pickaxes::None},
      {"planks_birch", "WOOD_PLANKS", 100, T, 2500, T, {{"axe", 1}}, Pickaxes::None},
      {"planks_orange", "WOOD_PLANKS", 100, T, 2500, T, {{"axe", 1}}, Pickaxes::None},
      {"stone_bricks", "STONE_BRICKS", 100, T, 3000, T, {{"pickaxe", 1}}, Pickaxes::Any},
      {"stone_bricks_x", "STONE_BRICKS", 100, T, 3000, T, {{"pickaxe", 1}}, Pickaxes::Any},
      {"stone_bricks_moss", "MOSSY_STONE_BRICKS", 100, T, 3000, T, {{"pickaxe", 1}}, Pickaxes::Any},
      {"leaves_pine", "LEAVES_PINE", 100, T, 1000, T, {{"axe", 1}, {"sword", 1}}, Pickaxes::None},
      {"leaves_birch", "LEAVES_BIRCH", 100, T, 1000, T, {{"axe", 1}, {"sword", 1}}, Pickaxes::None},
      {"leaves_orange", "LEAVES_ORANGE", 100, T, 1000, T, {{"axe", 1}, {"sword", 1}}, Pickaxes::None},
      {"leaves_orange_flower", "LEAVES_ORANGE", 100, T, 1000, T, {{"axe", 1}, {"sword", 1}}, Pickaxes::None},
      {"vines_orange", "LEAVES_ORANGE_CORD", 100, T, 750, T, {{"sword", 1}}, Pickaxes::None},
      {"grass_short", "GRASS", 100, T, 150, T, {{"sword", 1}}, Pickaxes::None},
      {"grass_medium", "GRASS", 100, T, 175, T, {{"sword", 1}}, Pickaxes::None},
      {"grass_tall", "GRASS", 100, T, 200, T, {{"sword", 1}}, Pickaxes::None},
      {"bush", "BUSH", 100, T, 250, T, {{"sword", 1}}, Pickaxes::None},
      {"bush_desert", "BUSH_DESERT", 100, T, 200, T, {{"sword", 1}}, Pickaxes::None},
      {"flower_patch_yellow", "FLOWERS_YELLOW", 100, T, 200, T, {{"sword", 1}}, Pickaxes::None},
      {"flower_patch_red", "FLOWERS_RED", 100, T, 200, T, {{"sword", 1}}, Pickaxes::None},
      {"flower_bulb", "BULB_FLOWER", 100, T, 250, T, {{"sword", 1}}, Pickaxes::None},
      {"mushrooms", "MUSHROOMS", 100, T, 200, T, {{"sword", 1}}, Pickaxes::None},
      {"wood_pine", "WOOD_PINE", 100, T, 2500, T, {{"axe", 1}}, Pickaxes::None},
      {"wood_birch", "WOOD_BIRCH", 100, T, 2500, T, {{"axe", 1}}, Pickaxes::None},
      {"wood_orange", "WOOD_ORANGE", 100, T, 2500, T, {{"axe", 1}}, Pickaxes::None},
      {"cactus", "CACTUS", 100, T, 1500, T, {{"axe", 1}}, Pickaxes::None},
      {"vine", "VINE", 100, T, 750, T, {{"sword", 1}, {"axe", 1}}, Pickaxes::None},
      {"vines", "VINES", 100, T, 750, T, {{"sword", 1}, {"axe", 1}}, Pickaxes::None},
      {"roots_plant", "VINES", 100, T, 500, T, {{"sword", 1}, {"axe", 1}}, Pickaxes::None},
      {"iron_block", "IRON_BLOCK", 100, T, 6000, T, {{"pickaxe", 1}}, Pickaxes::IronUp},
      {"gold_block", "GOLD_BLOCK", 100, T, 6000, T, {{"pickaxe", 1}}, Pickaxes::IronUp},
      {"copper_block", "COPPER_BLOCK", 100, T, 6000, T, {{"pickaxe", 1}}, Pickaxes::IronUp},
      {"wool", "WOOL", 100, T, 1000, T, {}, Pickaxes::None},
      {"ladder_wood", "LADDER", 50, T, 1500, T, {{"axe", 1}}, Pickaxes::None},
  };
  return rows;
}

const std::vector<PlacingRow>& plantPlacing() {
  // F writes false instead of leaving the field out. So flower_bulb has replace present but false,
  // and ladder_wood has solid set to false.
  static const std::vector<PlacingRow> rows = {
      // id, placeable, placeableBG, solid, isTransparent, hasBlockBorder, replace, liquidReplace, uniqueUpdate
      {"cotton", T, O, O, T, O, T, T, 0},
      {"torch", T, O, O, T, O, O, T, 0},
      {"sapling_pine", T, O, O, T, O, O, O, 0},
      {"sapling_birch", T, O, O, T, O, O, O, 0},
      {"sapling_orange", T, O, O, T, O, O, O, 0},
      {"planks_pine", T, T, T, O, O, O, O, std::nullopt},
      {"planks_birch", T, T, T, O, O, O, O, std::nullopt},
      {"planks_orange", T, T, T, O, O, O, O, std::nullopt},
      {"stone_bricks", T, T, T, O, O, O, O, std::nullopt},
      {"stone_bricks_x", T, T, T, O, O, O, O, std::nullopt},
      {"stone_bricks_moss", T, T, T, O, O, O, O, std::nullopt},
      {"leaves_pine", T, O, O, T, T, O, O, 0.4},
      {"leaves_birch", T, O, O, T, T, O, O, 0.4},
      {"leaves_orange", T, O, O, T, T, O, O, 0.4},
      {"leaves_orange_flower", T, O, O, T, T, O, O, 0.4},
      {"vines_orange", T, O, O, T, O, O, O, 0},
      {"grass_short", T, O, O, T, O, T, T, 0},
      {"grass_medium", T, O, O, T, O, T, T, 0},
      {"grass_tall", T, O, O, T, O, T, T, 0},
      {"bush", T, O, O, T, O, T, T, 0},
      {"bush_desert", T, O, O, T, O, T, T, 0},
      {"flower_patch_yellow", T, O, O, T, O, T, T, 0},
      {"flower_patch_red", T, O, O, T, O, T, T, 0},
      {"flower_bulb", T, O, O, T, O, F, T, 0},
      {"mushrooms", T, O, O, T, O, T, T, 0},
      {"wood_pine", T, T, O, T, O, O, O, std::nullopt},
      {"wood_birch", T, T, O, T, O, O, O, std::nullopt},
      {"wood_orange", T, T, O, T, O, O, O, std::nullopt},
      {"cactus", T, O, O, T, O, O, O, 0},
      {"vine", T, O, O, T, O, T, T, 0},
      {"vines", T, O, O, T, O, T, T, 0},
      {"roots_plant", T, O, O, T, O, T, T, 0},
      {"iron_block", T, T, T, O, O, O, O, std::nullopt},
      {"gold_block", T, T, T, O, O, O, O, std::nullopt},
      {"copper_block", T, T, T, O, O, O, O, std::nullopt},
      {"wool", T, T, T, O, O, O, O, std::nullopt},
      {"ladder_wood", T, O, F, T, O, O, O, std::nullopt},
  };
  return rows;
}

// Materials, tools and the kinds placed by rules of their own. All of them are
// offered in the creative inventory.
const std::vector<ItemRow>& itemKinds() {
  // The tools table adds to these rows by id, so its ids must be added here before buildTable
  // reaches it.
  static const std::vector<ItemRow> rows = {
      {"stick", "STICK", 200, O, nullptr},
      {"chest", "CHEST", 50, T, nullptr},
      {"chest_battered", "CHEST_BATTERED", 50, T, nullptr},
      {"campfire", "CAMPFIRE", 1, T, "campfire_drop"},
      {"door_wood_pine", "DOOR_WOOD_PINE", 50, T, "door_wood_pine_drop"},
      {"door_wood_birch", "DOOR_WOOD_BIRCH", 50, T, "door_wood_birch_drop"},
      {"door_wood_orange", "DOOR_WOOD_ORANGE", 50, T, "door_wood_orange_drop"},
      {"coal", "COAL", 100, O, nullptr},
      {"diamond", "DIAMOND", 100, O, nullptr},
      {"charcoal", "CHARCOAL", 100, O, nullptr},
      {"string", "STRING", 100, O, nullptr},
      {"iron_ingot", "IRON", 100, O, nullptr},
      {"gold_ingot", "GOLD", 100, O, nullptr},
      {"copper_ingot", "COPPER", 100, O, nullptr},
      {"coin_copper", "COIN_COPPER", 500, O, nullptr},
      {"coin_gold", "COIN_GOLD", 500, O, nullptr},
      {"flower_orange_tree", "ORANGE_TREE_FLOWER", 100, O, nullptr},
      {"pickaxe_wood", "WOOD_PICKAXE", 1, O, nullptr},
      {"pickaxe_stone", "STONE_PICKAXE", 1, O, nullptr},
      {"pickaxe_iron", "IRON_PICKAXE", 1, O, nullptr},
      {"pickaxe_diamond", "DIAMOND_PICKAXE", 1, O, nullptr},
      {"shovel_wood", "WOOD_SHOVEL", 1, O, nullptr},
      {"shovel_stone", "STONE_SHOVEL", 1, O, nullptr},
      {"shovel_iron", "IRON_SHOVEL", 1, O, nullptr},
      {"shovel_diamond", "DIAMOND_SHOVEL", 1, O, nullptr},
      {"axe_wood", "WOOD_AXE", 1, O, nullptr},
      {"axe_stone", "STONE_AXE", 1, O, nullptr},
      {"axe_iron", "IRON_AXE", 1, O, nullptr},
      {"axe_diamond", "DIAMOND_AXE", 1, O, nullptr},
      {"sword_wood", "WOOD_SWORD", 1, O, nullptr},
      {"sword_stone", "STONE_SWORD", 1, O, nullptr},
      {"sword_iron", "IRON_SWORD", 1, O, nullptr},
      {"sword_diamond", "DIAMOND_SWORD", 1, O, nullptr},
      {"cactus_flower", "CACTUS_FLOWER", 100, O, nullptr},
      {"bucket_empty", "BUCKET_EMPTY", 25, T, nullptr},
      {"bucket_water", "BUCKET_WATER", 1, T, nullptr},
      {"bucket_lava", "BUCKET_LAVA", 1, T, nullptr},
      {"bed", "BED", 1, T, "bed_drop"},
  };
  return rows;
}

const std::vector<ToolRow>& tools() {
  // Each id here must come from itemKinds. Item rows set no damageValue, so the one given here is
  // the only one a tool has.
  static const std::vector<ToolRow> rows = {
      {"pickaxe_wood", "pickaxe", 1, 100},  {"pickaxe_stone", "pickaxe", 2, 200},
      {"pickaxe_iron", "pickaxe", 4, 500},  {"pickaxe_diamond", "pickaxe", 6, 1500},
      {"shovel_wood", "shovel", 1, 100},    {"shovel_stone", "shovel", 2, 200},
      {"shovel_iron", "shovel", 4, 500},    {"shovel_diamond", "shovel", 6, 1500},
      {"axe_wood", "axe", 1, 100},          {"axe_stone", "axe", 2, 200},
      {"axe_iron", "axe", 4, 500},          {"axe_diamond", "axe", 6, 1500},
      {"sword_wood", "sword", 1, 100},      {"sword_stone", "sword", 2, 200},
      {"sword_iron", "sword", 4, 500},      {"sword_diamond", "sword", 6, 1500},
  };
  return rows;
}

const std::vector<std::pair<const char*, std::vector<Drop>>>& drops() {
  // An id may list several drops. dirt_gravel gives dirt with amount 1 and iChance 1, and rock
  // with amount 2 and iChance 2.
  static const std::vector<std::pair<const char*, std::vector<Drop>>> rows = {
      {"dirt_grass", {{"dirt", 1, 1}}},
      {"dirt_gravel", {{"dirt", 1, 1}, {"rock", 2, 2}}},
      {"sand_gravel", {{"sand", 1, 1}, {"rock", 2, 2}}},
      {"water", {{"water", 0, kNever}}},
      {"lava", {{"lava", 0, kNever}}},
      {"stone", {{"cobblestone", 1, 1}}},
      {"stone_basalt_column", {{"cobblestone", 1, 1}}},
      {"coal_ore", {{"coal", 1, 1}}},
      {"air", {{"", 0, kNever}}},
      {"leaves_pine", {{"sapling_pine", 1, 7}}},
      {"leaves_birch", {{"sapling_birch", 1, 7}}},
      {"leaves_orange", {{"sapling_orange", 1, 7}}},
      {"leaves_orange_flower", {{"sapling_orange", 1, 7}, {"flower_orange_tree", 1, 1}}},
      {"grass_short", {{"grass_short", 0, kNever}}},
      {"grass_medium", {{"grass_medium", 0, kNever}}},
      {"grass_tall", {{"grass_tall", 0, kNever}}},
      {"bush", {{"bush", 0, kNever}}},
      {"bush_desert", {{"bush_desert", 0, kNever}}},
      {"flower_patch_yellow", {{"flower_patch_yellow", 0, kNever}}},
      {"flower_patch_red", {{"flower_patch_red", 0, kNever}}},
      {"cactus", {{"cactus", 1, 1}, {"cactus_flower", 1, 1, "flowered", "true"}}},
  };
  return rows;
}

const std::vector<Cook>& cooking() {
  // Each source id must already have a record. The three woods share charcoal as their result.
  static const std::vector<Cook> rows = {
      {"cobblestone", "stone", 1, 100},
      {"gold_ore", "gold_ingot", 1, 400},
      {"copper_ore", "copper_ingot", 1, 300},
      {"diamond_ore", "diamond", 1, 450},
      {"iron_ore", "iron_ingot", 1, 350},
      {"wood_pine", "charcoal", 1, 150},
      {"wood_birch", "charcoal", 1, 150},
      {"wood_orange", "charcoal", 1, 150},
  };
  return rows;
}

const std::vector<Burn>& fuel() {
  // Each row sets the fuel field on its own record, so the grouping and order of the rows do not
  // change the result.
  static const std::vector<Burn> rows = {
      // plants and wood
      {"cotton", 1, 100},
      {"sapling_pine", 1, 25},
      {"sapling_birch", 1, 25},
      {"sapling_orange", 1, 25},
      {"planks_pine", 1, 75},
      {"planks_birch", 1, 75},
      {"planks_orange", 1, 75},
      {"leaves_pine", 1, 25},
      {"leaves_birch", 1, 25},
      {"leaves_orange", 1, 25},
      {"leaves_orange_flower", 1, 25},
      {"vines_orange", 1, 10},
      {"wood_pine", 1, 300},
      {"wood_birch", 1, 300},
      {"wood_orange", 1, 300},
      {"vine", 1, 30},
      {"vines", 1, 30},
      {"roots_plant", 1, 20},
      {"wool", 1, 100},
      {"ladder_wood", 1, 150},
      // materials, wooden tools and placed objects
      {"stick", 1, 15},
      {"chest", 1, 50},
      {"chest_battered", 1, 50},
      {"door_wood_pine", 1, 50},
      {"door_wood_birch", 1, 50},
      {"door_wood_orange", 1, 50},
      {"coal", 2, 300},
      {"charcoal", 2, 300},
      {"pickaxe_wood", 1, 50},
      {"shovel_wood", 1, 50},
      {"axe_wood", 1, 50},
      {"sword_wood", 1, 50},
      {"bucket_lava", 3, 300},
      {"bed", 1, 50},
  };
  return rows;
}

const std::vector<Number<double>>& slippery() {
  // The number is stored as the slippery field, while BlockInfo's Slippery flag and slippery group
  // use only its presence.
  static const std::vector<Number<double>> rows = {
      {"cobblestone_moss", 1.1}, {"water", 0.8}, {"lava", 0.7},
      {"stone_bricks_moss", 1.1}, {"vine", 0.8}, {"vines", 0.8}, {"ladder_wood", 0.7},
  };
  return rows;
}

const std::vector<Climb>& climbing() {
  // Each pair becomes a climb map. BlockInfo derives the Climb flag and the climb group from the
  // field's presence alone.
  static const std::vector<Climb> rows = {
      {"water", 0.3, 0.8},  {"lava", 0.3, 0.8},  {"vine", 0.15, 0.9},
      {"vines", 0.15, 0.9}, {"ladder_wood", 0.15, 0.9},
  };
  return rows;
}

const std::vector<Number<std::int32_t>>& hurt() {
  // Becomes the integer hurt field; the Hurt flag tests only whether the field is present.
  static const std::vector<Number<std::int32_t>> rows = {{"spikes", 10}, {"lava", 20}, {"cactus", 5}};
  return rows;
}

const std::vector<Number<const char*>>& blockItemTextures() {
  // These are block kinds that the item rows do not cover, so this is the only itemTexture they
  // get.
  static const std::vector<Number<const char*>> rows = {
      {"rock", "rock_drop"}, {"spikes", "spikes_floor"}, {"cotton", "cotton_drop"}, {"roots_plant", "roots_plant1"}};
  return rows;
}

const std::vector<std::pair<const char*, std::vector<const char*>>>& groups() {
  // Each list becomes a groups array, which redesignateBlockGroups turns into group bits. A kind
  // may name several groups, as the doors do.
  static const std::vector<std::pair<const char*, std::vector<const char*>>> rows = {
      {"planks_pine", {"planks"}},
      {"planks_birch", {"planks"}},
      {"planks_orange", {"planks"}},
      {"leaves_pine", {"leaves"}},
      {"leaves_birch", {"leaves"}},
      {"leaves_orange", {"leaves"}},
      {"leaves_orange_flower", {"leaves"}},
      {"wood_pine", {"wood"}},
      {"wood_birch", {"wood"}},
      {"wood_orange", {"wood"}},
      {"vine", {"lightBounce_green"}},
      {"vines", {"lightBounce_green"}},
      {"door_wood_pine", {"door", "door_wood"}},
      {"door_wood_birch", {"door", "door_wood"}},
      {"door_wood_orange", {"door", "door_wood"}},
      {"coal", {"coal"}},
      {"charcoal", {"coal"}},
  };
  return rows;
}

// The order in which the table stores the kinds; air comes last.
const std::vector<const char*>& buildOrder() {
  // buildTable requires this list to match the record count, and build() throws on an entry that
  // has no record. So a new kind must be listed here as well as in its rows.
  static const std::vector<const char*> order = {
      "stick", "chest", "chest_battered", "campfire", "door_wood_pine", "door_wood_birch", "door_wood_orange",
      "coal", "diamond", "charcoal", "cotton", "string", "iron_ingot", "gold_ingot", "copper_ingot",
      "coin_copper", "coin_gold", "flower_orange_tree", "pickaxe_wood", "pickaxe_stone", "pickaxe_iron",
      "pickaxe_diamond", "shovel_wood", "shovel_stone", "shovel_iron", "shovel_diamond", "axe_wood",
      "axe_stone", "axe_iron", "axe_diamond", "sword_wood", "sword_stone", "sword_iron", "sword_diamond",
      "dirt", "dirt_grass", "torch", "sapling_pine", "sapling_birch", "sapling_orange", "planks_pine",
      "planks_birch", "planks_orange", "snow_block", "obsidian", "stone_bricks", "stone_bricks_x",
      "stone_bricks_moss", "leaves_pine", "leaves_birch", "leaves_orange", "leaves_orange_flower",
      "vines_orange", "dirt_gravel", "sand_gravel", "rock", "spikes", "grass_short", "grass_medium",
      "grass_tall", "bush", "bush_desert", "flower_patch_yellow", "flower_patch_red", "flower_bulb",
      "mushrooms", "bedrock", "cobblestone", "cobblestone_moss", "wood_pine", "wood_birch", "wood_orange",
      "sand", "water", "lava", "cactus", "cactus_flower", "stone", "stone_slate", "stone_syenite",
      "stone_gneiss", "stone_basalt_column", "gravel", "vine", "vines", "roots_plant", "gold_ore", "coal_ore",
      "copper_ore", "diamond_ore", "iron_ore", "iron_block", "gold_block", "copper_block", "sandstone", "wool",
      "ladder_wood", "bucket_empty", "bucket_water", "bucket_lava", "bed", "air",
  };
  return order;
}

// The tiers are a suffix of the list. IronUp starts at index 2, which gives a set of pickaxe_iron
// and pickaxe_diamond. None gives an empty Value, though addIdentity never passes it.
Value pickaxes(Pickaxes which) {
  static const char* const all[] = {"pickaxe_wood", "pickaxe_stone", "pickaxe_iron", "pickaxe_diamond"};
  std::size_t from = 0;
  switch (which) {
    case Pickaxes::None: return Value();
    case Pickaxes::Any: from = 0; break;
    case Pickaxes::StoneUp: from = 1; break;
    case Pickaxes::IronUp: from = 2; break;
    case Pickaxes::DiamondOnly: from = 3; break;
  }
  Value set = Value::map();
  // Copies the ids from the tier's index to the end, so a higher tier gives a smaller set.
  for (std::size_t i = from; i < 4; ++i) set.set(all[i], true);
  return set;
}

// O leaves the field out, while T and F write true and false. BlockInfo's presence flags tell an
// explicit false apart from absence.
void setTri(const Value& record, const char* field, Tri value) {
  if (value != O) record.set(field, value == T);
}

// The records of every kind by id, with the language key of each name.
struct Table {
  // One record per id. This map's order is not the build order; buildOrder supplies that.
  std::unordered_map<std::string, Value> records;
  // Kept apart from the records so that only build() turns the keys into display text.
  std::unordered_map<std::string, std::string> nameKeys;

  // A repeated id throws before anything is stored. Otherwise it returns the new empty map for the
  // caller to fill.
  Value& add(const char* id, const char* nameKey) {
    if (records.count(id)) throw std::logic_error(std::string("Block kind listed twice: ") + id);
    nameKeys[id] = nameKey;
    return records[id] = Value::map();
  }
  // Every later table reaches its record through this call, so a misspelt id in any of them throws
  // here with the id in the message.
  const Value& at(const char* id) const {
    auto found = records.find(id);
    if (found == records.end()) throw std::logic_error(std::string("Block kind without a row: ") + id);
    return found->second;
  }
};

void addIdentity(Table& table, const std::vector<IdentityRow>& rows) {
  for (const auto& row : rows) {
    // Creates the record; each setter below writes into it through this reference.
    const Value& r = table.add(row.id, row.nameKey);
    if (row.stackSize) r.set("stackSize", *row.stackSize);
    setTri(r, "inCreativeInventory", row.inCreativeInventory);
    if (row.damageValue) r.set("damageValue", *row.damageValue);
    setTri(r, "mineable", row.mineable);
    // A kind whose list is empty, such as cotton or bedrock, gets no factor map.
    if (!row.affectedBy.empty()) {
      Value factors = Value::map();
      for (const auto& f : row.affectedBy) factors.set(f.tool, f.factor);
      r.set("affectedBy", factors);
    }
    if (row.dropInclusion != Pickaxes::None) r.set("dropInclusion", pickaxes(row.dropInclusion));
  }
}

void addPlacing(const Table& table, const std::vector<PlacingRow>& rows) {
  for (const auto& row : rows) {
    const Value& r = table.at(row.id);
    setTri(r, "placeable", row.placeable);
    setTri(r, "placeableBG", row.placeableBG);
    setTri(r, "solid", row.solid);
    setTri(r, "isTransparent", row.isTransparent);
    setTri(r, "hasBlockBorder", row.hasBlockBorder);
    setTri(r, "replace", row.replace);
    setTri(r, "liquidReplace", row.liquidReplace);
    if (row.uniqueUpdate) r.set("uniqueUpdate", *row.uniqueUpdate);
  }
}

Table buildTable() {
  Table table;
  // Terrain runs before plants. Each placing table must follow its identity table because at()
  // needs the record to exist.
  addIdentity(table, terrainIdentity());
  addPlacing(table, terrainPlacing());
  addIdentity(table, plantIdentity());
  addPlacing(table, plantPlacing());

  // Item rows are added after all block rows and before the tools loop, which looks them up.
  for (const auto& row : itemKinds()) {
    const Value& r = table.add(row.id, row.nameKey);
    // Every item row writes stackSize, so no item kind lacks one the way air does.
    r.set("stackSize", row.stackSize);
    r.set("inCreativeInventory", true);
    setTri(r, "placeSpecial", row.placeSpecial);
    if (row.itemTexture) r.set("itemTexture", row.itemTexture);
  }
  for (const auto& row : tools()) {
    const Value& r = table.at(row.id);
    r.set("tool", true);
    r.set("toolType", row.toolType);
    r.set("strength", row.strength);
    // Item rows write no damageValue, so this replaces nothing.
    r.set("damageValue", row.damageValue);
  }

  for (const auto& [id, list] : drops()) {
    Value rows = Value::array();
    for (const auto& drop : list) {
      // Amount and iChance are stored as given, including the infinite iChance.
      Value d = Value::map({{"type", drop.type}, {"amount", drop.amount}, {"iChance", drop.iChance}});
      if (drop.conditionKey) d.set("dataConditions", Value::map({{drop.conditionKey, drop.conditionValue}}));
      rows.push(d);
    }
    // A kind listed twice in drops would keep only its later array.
    table.at(id).set("dropDifferent", rows);
  }
  for (const auto& c : cooking()) {
    table.at(c.id).set("smelt", Value::map({{"speed", c.speed}, {"amount", c.amount}, {"into", c.into}}));
  }
  for (const auto& f : fuel()) table.at(f.id).set("fuel", Value::map({{"speed", f.speed}, {"amount", f.amount}}));
  // These two are the only kinds given the liquid field.
  for (const char* id : {"water", "lava"}) table.at(id).set("liquid", true);
  // Water, vine and vines are the only kinds given affectsLighting.
  for (const char* id : {"water", "vine", "vines"}) table.at(id).set("affectsLighting", true);
  for (const auto& s : slippery()) table.at(s.id).set("slippery", s.value);
  for (const auto& c : climbing()) {
    table.at(c.id).set("climb", Value::map({{"speed", c.speed}, {"dampening", c.dampening}}));
  }
  for (const auto& h : hurt()) table.at(h.id).set("hurt", h.value);
  for (const auto& t : blockItemTextures()) table.at(t.id).set("itemTexture", t.value);
  // The three woods get isTreeTrunk, which BlockInfo reads into the TreeTrunk flag.
  for (const char* id : {"wood_pine", "wood_birch", "wood_orange"}) table.at(id).set("isTreeTrunk", true);
  for (const auto& [id, names] : groups()) {
    Value list = Value::array();
    for (const char* name : names) list.push(name);
    table.at(id).set("groups", list);
  }
  // Fourteen type names. redesignateBlockGroups makes one creative item per name, and they stay in
  // this order among the wool entries.
  table.at("wool").set("creativeTypes",
                       Value::array({"white", "grey", "green", "black", "cyan", "blue", "light green", "pink", "red",
                                     "orange", "yellow", "violet", "purple", "brown"}));

  // Catches a kind added to the rows but not to buildOrder, or the reverse, before any caller sees
  // the table.
  if (table.records.size() != buildOrder().size()) {
    throw std::logic_error("The block kind rows and the build order disagree");
  }
  return table;
}

}  // namespace

// Each call builds a fresh table, so the names follow whatever language is loaded at that moment.
// Rows come out in buildOrder, with air last.
std::vector<BlockKinds::Row> BlockKinds::build() {
  Table table = buildTable();
  std::vector<Row> rows;
  rows.reserve(buildOrder().size());
  for (const char* id : buildOrder()) {
    const Value& record = table.at(id);
    // Language::get is given the key, and the record stores the returned text under "name".
    record.set("name", Language::get(table.nameKeys.at(id)));
    rows.emplace_back(id, record);
  }
  return rows;
}

// Builds the whole table so that the same row checks run, but keeps only the keys and makes no
// language lookup.
std::vector<std::pair<std::string, std::string>> BlockKinds::nameKeys() {
  Table table = buildTable();
  std::vector<std::pair<std::string, std::string>> keys;
  for (const char* id : buildOrder()) {
    // Called for its check alone. An entry with no record throws the same logic_error as in
    // build(), instead of the map's out_of_range.
    table.at(id);
    keys.emplace_back(id, table.nameKeys.at(id));
  }
  return keys;
}
