/*
 * Tests BlockInfo's kind table as built from BlockKinds and the loaded language. It covers the
 * blockData record map, field reads on BlockDefinition, block groups, the flag words and group
 * bitsets, and the creative inventory sorted by translated name. SetUp loads the English fixture
 * before each test, which rebuilds the tables, so tests that switch languages or edit
 * Language::strings do not affect the next test. The helpers read a group's members as map keys
 * and take a slice of the creative inventory by position.
 */
#include "content/BlockInfo.h"

#include <gtest/gtest.h>

#include <fstream>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "content/BlockKinds.h"
#include "orvane/Log.h"
#include "src/app/LanguageFixture.h"

using orvane::Value;

namespace {

class BlockInfoTest : public ::testing::Test {
 protected:
  void SetUp() override { fixture::loadEnglish(); }
};

// Returns the group's keys in stored order, or an empty list when the group is absent or not a
// map.
std::vector<std::string> members(const std::string& group) {
  std::vector<std::string> ids;
  Value set = BlockInfo::blockGroups.get(group);
  if (set.isMap()) ids = set.asMap().keys();
  return ids;
}

// The bound on the inventory size means a short inventory gives fewer types instead of reading
// past the end.
std::vector<std::string> creativeTypes(size_t from, size_t count) {
  std::vector<std::string> types;
  for (size_t i = from; i < from + count && i < BlockInfo::creativeInventory.size(); ++i) {
    types.push_back(BlockInfo::creativeInventory[i].type);
  }
  return types;
}

}  // namespace

// The 103 keys include both "" and "air". After erasing "", the 102 left count "air" once. Keys
// are in build order, not sorted: "stick" first, "sword_diamond" at 33, "dirt" at 34, and the two
// air keys after "bed".
TEST_F(BlockInfoTest, HoldsTheKindsInBuildOrderWithAirUnderTwoKeys) {
  auto keys = BlockInfo::blockData.asMap().keys();
  ASSERT_EQ(keys.size(), 103u);
  std::set<std::string> kinds(keys.begin(), keys.end());
  kinds.erase("");
  EXPECT_EQ(kinds.size(), 102u);
  EXPECT_EQ(keys.front(), "stick");
  EXPECT_EQ(keys[33], "sword_diamond");
  EXPECT_EQ(keys[34], "dirt");
  EXPECT_EQ(keys[100], "bed");
  EXPECT_EQ(keys[101], "");
  EXPECT_EQ(keys[102], "air");
  // same() tests whether two definitions refer to one record, so both air keys, and a default
  // BlockId, reach the same record.
  EXPECT_TRUE(BlockInfo::get("").same(BlockInfo::get("air")));
  EXPECT_TRUE(BlockInfo::get(BlockId()).same(BlockInfo::get("air")));
}

// Each name key BlockKinds lists must be among the fixture's 94 item keys; otherwise a kind would
// get its raw key as its name, as the missing-key test below shows.
TEST_F(BlockInfoTest, EveryNameKeyIsAnItemKeyOfTheLanguage) {
  std::set<std::string> known(fixture::itemKeys().begin(), fixture::itemKeys().end());
  EXPECT_EQ(fixture::itemKeys().size(), 94u);
  for (const auto& [id, key] : BlockKinds::nameKeys()) EXPECT_TRUE(known.count(key)) << id << " " << key;
}

// Air's record has the name "nothing", damageValue -1, no stackSize, three true flags, and one
// drop row. That row's iChance is read as a number and compared with positive infinity, the same
// shape DropRows expects for grasses, water and lava.
TEST_F(BlockInfoTest, AirAndUnknownIds) {
  const BlockDefinition& air = BlockInfo::get("air");
  EXPECT_EQ(air.name(), "nothing");
  EXPECT_EQ(air.get("damageValue"), Value(-1));
  EXPECT_FALSE(air.has("stackSize"));
  EXPECT_TRUE(air.isTrue("isTransparent"));
  EXPECT_TRUE(air.isTrue("replace"));
  EXPECT_TRUE(air.isTrue("liquidReplace"));
  Value drops = air.get("dropDifferent");
  ASSERT_EQ(drops.size(), 1u);
  EXPECT_EQ(drops.at(0).get("type"), Value(""));
  EXPECT_EQ(drops.at(0).get("amount"), Value(0));
  EXPECT_EQ(drops.at(0).get("iChance").toNumber(), std::numeric_limits<double>::infinity());

  // Unknown ids, interned or not, read the shared empty record.
  BlockId stranger("modded_block_from_a_save");
  for (const BlockDefinition* def : {&BlockInfo::get("no_such_kind"), &BlockInfo::get(stranger)}) {
    EXPECT_TRUE(def->same(BlockInfo::emptyBlockInfoData));
    EXPECT_TRUE(def->record().asMap().empty());
  }
  EXPECT_EQ(BlockInfo::flags(stranger), 0u);
  EXPECT_FALSE(BlockInfo::inBlockGroup("solid", stranger));
  // get by string does not intern an unknown name.
  EXPECT_FALSE(BlockId::lookup("no_such_kind").has_value());
}

// A field present with the value false is not the same as an absent field: has() is true and
// isTrue() is false. The flags keep both facts: ReplaceSet and PlaceableSet follow presence, while
// Replace and Placeable follow the value.
TEST_F(BlockInfoTest, PresentFalseIsNotAbsent) {
  struct Case {
    const char* id;
    const char* field;
  } cases[] = {{"ladder_wood", "solid"}, {"flower_bulb", "replace"}, {"bedrock", "placeable"}};
  for (const auto& c : cases) {
    const BlockDefinition& def = BlockInfo::get(c.id);
    EXPECT_TRUE(def.has(c.field)) << c.id;
    EXPECT_FALSE(def.isTrue(c.field)) << c.id;
    EXPECT_EQ(def.get(c.field).type(), Value::Type::Bool) << c.id;
  }
  EXPECT_TRUE(BlockInfo::has(BlockId("flower_bulb"), BlockInfo::ReplaceSet));
  EXPECT_FALSE(BlockInfo::has(BlockId("flower_bulb"), BlockInfo::Replace));
  EXPECT_TRUE(BlockInfo::has(BlockId("bedrock"), BlockInfo::PlaceableSet));
  EXPECT_FALSE(BlockInfo::has(BlockId("bedrock"), BlockInfo::Placeable));
  EXPECT_FALSE(BlockInfo::get("bedrock").has("mineable"));
  EXPECT_FALSE(BlockInfo::get("bedrock").has("inCreativeInventory"));
  EXPECT_FALSE(BlockInfo::get("stone").has("replace"));
}

// A null expected value means the field must be absent. The names show that the name comes from
// the language and not the id: "stone_slate" is named "rock" and "rock" is named "stone". bedrock
// and water both carry damageValue 2147483647.
TEST_F(BlockInfoTest, FieldsOfSelectedKinds) {
  struct Case {
    const char* id;
    const char* field;
    Value expected;  // null: the field is absent
  } cases[] = {
      {"dirt", "uniqueUpdate", 0.4},
      {"dirt", "stackSize", 100},
      {"dirt_grass", "placeableBG", Value()},
      {"obsidian", "damageValue", 50000},
      {"bedrock", "damageValue", 2147483647},
      {"water", "damageValue", 2147483647},
      {"lava", "hurt", 20},
      {"lava", "uniqueUpdate", 1},
      {"water", "affectsLighting", true},
      {"lava", "affectsLighting", Value()},
      {"water", "slippery", 0.8},
      {"cobblestone_moss", "slippery", 1.1},
      {"rock", "itemTexture", "rock_drop"},
      {"spikes", "itemTexture", "spikes_floor"},
      {"spikes", "hurt", 10},
      {"cactus", "hurt", 5},
      {"stone_basalt_column", "hasBlockBorder", Value()},
      {"iron_block", "hasBlockBorder", Value()},
      {"ladder_wood", "stackSize", 50},
      {"ladder_wood", "slippery", 0.7},
      {"torch", "replace", Value()},
      {"torch", "liquidReplace", true},
      {"wood_pine", "isTreeTrunk", true},
      {"wood_pine", "solid", Value()},
      {"wood_pine", "isTransparent", true},
      {"wool", "affectedBy", Value()},
      {"cotton", "itemTexture", "cotton_drop"},
      {"roots_plant", "itemTexture", "roots_plant1"},
      {"roots_plant", "name", "vines"},
      {"stick", "stackSize", 200},
      {"coin_gold", "stackSize", 500},
      {"bucket_empty", "stackSize", 25},
      {"bucket_water", "placeSpecial", true},
      {"campfire", "itemTexture", "campfire_drop"},
      {"bed", "itemTexture", "bed_drop"},
      {"coal", "placeSpecial", Value()},
      {"pickaxe_iron", "mineable", Value()},
      {"pickaxe_iron", "placeable", Value()},
      {"stone_slate", "name", "rock"},
      {"rock", "name", "stone"},
  };
  for (const auto& c : cases) {
    const BlockDefinition& def = BlockInfo::get(c.id);
    if (c.expected.isNull()) {
      EXPECT_FALSE(def.has(c.field)) << c.id << "." << c.field;
    } else {
      // toString prints the actual value, so a failure shows what the field held.
      EXPECT_EQ(def.get(c.field), c.expected) << c.id << "." << c.field << " = " << def.get(c.field).toString();
    }
  }
  // Map fields are compared whole, so an extra or missing key fails. fuel is checked as present on
  // wood, coal and lava buckets and absent on a stone pickaxe.
  EXPECT_EQ(BlockInfo::get("dirt").get("affectedBy"), Value::map({{"shovel", 1}, {"pickaxe", 0.5}}));
  EXPECT_EQ(BlockInfo::get("water").get("climb"), Value::map({{"speed", 0.3}, {"dampening", 0.8}}));
  EXPECT_EQ(BlockInfo::get("vine").get("climb"), Value::map({{"speed", 0.15}, {"dampening", 0.9}}));
  EXPECT_EQ(BlockInfo::get("iron_ore").get("smelt"),
            Value::map({{"speed", 1}, {"amount", 350}, {"into", "iron_ingot"}}));
  EXPECT_EQ(BlockInfo::get("wood_orange").get("smelt"),
            Value::map({{"speed", 1}, {"amount", 150}, {"into", "charcoal"}}));
  EXPECT_EQ(BlockInfo::get("bucket_lava").get("fuel"), Value::map({{"speed", 3}, {"amount", 300}}));
  EXPECT_EQ(BlockInfo::get("coal").get("fuel"), Value::map({{"speed", 2}, {"amount", 300}}));
  EXPECT_EQ(BlockInfo::get("wood_birch").get("fuel"), Value::map({{"speed", 1}, {"amount", 300}}));
  EXPECT_FALSE(BlockInfo::get("pickaxe_stone").has("fuel"));
}

// Four types times four materials makes sixteen tools. Each has tool set, a toolType equal to its
// prefix, strength and damageValue set by material, stackSize 1, and fuel only for the wooden
// ones.
TEST_F(BlockInfoTest, ToolsShareStrengthAndDurabilityByMaterial) {
  struct Material {
    const char* name;
    int strength, durability;
  } materials[] = {{"wood", 1, 100}, {"stone", 2, 200}, {"iron", 4, 500}, {"diamond", 6, 1500}};
  for (const char* type : {"pickaxe", "shovel", "axe", "sword"}) {
    for (const auto& m : materials) {
      std::string id = std::string(type) + "_" + m.name;
      const BlockDefinition& def = BlockInfo::get(id);
      EXPECT_TRUE(def.isTrue("tool")) << id;
      EXPECT_EQ(def.get("toolType"), Value(type)) << id;
      EXPECT_EQ(def.integer("strength"), m.strength) << id;
      EXPECT_EQ(def.integer("damageValue"), m.durability) << id;
      EXPECT_EQ(def.integer("stackSize"), 1) << id;
      EXPECT_EQ(def.has("fuel"), std::string(m.name) == "wood") << id;
    }
  }
}

TEST_F(BlockInfoTest, DropInclusionByPickaxe) {
  // Lists, in the given order, which tools have the value true in the block's dropInclusion map.
  // shovel_iron is in the list but appears in none of the expected results.
  auto obtains = [](const char* block) {
    std::vector<std::string> held;
    Value set = BlockInfo::get(block).get("dropInclusion");
    for (const char* p : {"pickaxe_wood", "pickaxe_stone", "pickaxe_iron", "pickaxe_diamond", "shovel_iron"}) {
      if (set.isMap() && set.get(p) == Value(true)) held.push_back(p);
    }
    return held;
  };
  using V = std::vector<std::string>;
  const V any = {"pickaxe_wood", "pickaxe_stone", "pickaxe_iron", "pickaxe_diamond"};
  const V stoneUp = {"pickaxe_stone", "pickaxe_iron", "pickaxe_diamond"};
  const V ironUp = {"pickaxe_iron", "pickaxe_diamond"};
  EXPECT_EQ(obtains("copper_ore"), stoneUp);
  EXPECT_EQ(obtains("iron_ore"), stoneUp);
  EXPECT_EQ(obtains("gold_ore"), ironUp);
  EXPECT_EQ(obtains("diamond_ore"), ironUp);
  EXPECT_EQ(obtains("iron_block"), ironUp);
  EXPECT_EQ(obtains("obsidian"), V{"pickaxe_diamond"});
  for (const char* block : {"coal_ore", "cobblestone", "sandstone", "stone", "stone_gneiss", "stone_bricks_x"}) {
    EXPECT_EQ(obtains(block), any) << block;
  }
  // dirt has no dropInclusion map at all, unlike the stones and ores above.
  EXPECT_FALSE(BlockInfo::get("dirt").has("dropInclusion"));
}

// Nine kinds have a single row naming themselves, with amount 0 and infinite iChance; twelve
// others have no dropDifferent. Rows are compared whole, so the order of rows matters. The second
// cactus row also carries dataConditions with the string "true", not a bool.
TEST_F(BlockInfoTest, DropRows) {
  auto rows = [](const char* id) { return BlockInfo::get(id).get("dropDifferent"); };
  const double never = std::numeric_limits<double>::infinity();
  for (const char* id : {"grass_short", "grass_medium", "grass_tall", "bush", "bush_desert", "flower_patch_yellow",
                         "flower_patch_red", "water", "lava"}) {
    Value r = rows(id);
    ASSERT_EQ(r.size(), 1u) << id;
    EXPECT_EQ(r.at(0).get("type"), Value(id));
    EXPECT_EQ(r.at(0).get("amount"), Value(0));
    EXPECT_EQ(r.at(0).get("iChance").toNumber(), never) << id;
  }
  for (const char* id : {"flower_bulb", "mushrooms", "sapling_pine", "torch", "cotton", "vines_orange", "vine",
                         "vines", "roots_plant", "stone_slate", "stone_syenite", "stone_gneiss"}) {
    EXPECT_FALSE(BlockInfo::get(id).has("dropDifferent")) << id;
  }
  EXPECT_EQ(rows("dirt_gravel"), Value::array({Value::map({{"type", "dirt"}, {"amount", 1}, {"iChance", 1}}),
                                               Value::map({{"type", "rock"}, {"amount", 2}, {"iChance", 2}})}));
  EXPECT_EQ(rows("stone_basalt_column"),
            Value::array({Value::map({{"type", "cobblestone"}, {"amount", 1}, {"iChance", 1}})}));
  EXPECT_EQ(rows("leaves_orange_flower"),
            Value::array({Value::map({{"type", "sapling_orange"}, {"amount", 1}, {"iChance", 7}}),
                          Value::map({{"type", "flower_orange_tree"}, {"amount", 1}, {"iChance", 1}})}));
  EXPECT_EQ(rows("cactus"),
            Value::array({Value::map({{"type", "cactus"}, {"amount", 1}, {"iChance", 1}}),
                          Value::map({{"type", "cactus_flower"},
                                      {"amount", 1},
                                      {"iChance", 1},
                                      {"dataConditions", Value::map({{"flowered", "true"}})}})}));
}

// Members come back in insertion order, and there are ten groups in total. inBlockGroup returns
// false for a group name that does not exist.
TEST_F(BlockInfoTest, GroupsHoldExactlyTheirMembers) {
  using V = std::vector<std::string>;
  EXPECT_EQ(members("climb"), (V{"water", "lava", "vine", "vines", "ladder_wood"}));
  EXPECT_EQ(members("slippery"),
            (V{"stone_bricks_moss", "cobblestone_moss", "water", "lava", "vine", "vines", "ladder_wood"}));
  EXPECT_EQ(members("door"), (V{"door_wood_pine", "door_wood_birch", "door_wood_orange"}));
  EXPECT_EQ(members("door_wood"), (V{"door_wood_pine", "door_wood_birch", "door_wood_orange"}));
  EXPECT_EQ(members("coal"), (V{"coal", "charcoal"}));
  EXPECT_EQ(members("planks"), (V{"planks_pine", "planks_birch", "planks_orange"}));
  EXPECT_EQ(members("leaves"), (V{"leaves_pine", "leaves_birch", "leaves_orange", "leaves_orange_flower"}));
  EXPECT_EQ(members("wood"), (V{"wood_pine", "wood_birch", "wood_orange"}));
  EXPECT_EQ(members("lightBounce_green"), (V{"vine", "vines"}));
  EXPECT_EQ(BlockInfo::blockGroups.asMap().size(), 10u);

  // The 32 solid members include none of the listed non-solid kinds, neither air key among them.
  V solid = members("solid");
  EXPECT_EQ(solid.size(), 32u);
  const std::set<std::string> notSolid = {"ladder_wood", "wood_pine", "water", "air", "", "leaves_pine", "rock"};
  for (const auto& id : solid) EXPECT_FALSE(notSolid.count(id)) << id;

  EXPECT_FALSE(BlockInfo::inBlockGroup("planks", "stone"));
  EXPECT_FALSE(BlockInfo::inBlockGroup("no_such_group", "stone"));
  EXPECT_TRUE(BlockInfo::inBlockGroup("planks", "planks_birch"));
  EXPECT_TRUE(BlockInfo::inBlockGroup("climb", "ladder_wood"));
  EXPECT_FALSE(BlockInfo::inBlockGroup("solid", "ladder_wood"));
}

// The flag words and group bitsets answer exactly what the records and the
// group maps say, for every kind and every group.
TEST_F(BlockInfoTest, FlagsAndBitsetsAgreeWithTheRecords) {
  // presence true means the flag tracks has(field), so lava's hurt of 20 sets Hurt. presence false
  // means the flag tracks isTrue(field). ReplaceSet and Replace read the same field in the two
  // ways.
  struct FlagField {
    BlockInfo::Flag flag;
    const char* field;
    bool presence;
  } fields[] = {
      {BlockInfo::Solid, "solid", false},          {BlockInfo::Transparent, "isTransparent", false},
      {BlockInfo::Liquid, "liquid", false},        {BlockInfo::AffectsLighting, "affectsLighting", false},
      {BlockInfo::HasBlockBorder, "hasBlockBorder", false}, {BlockInfo::Replace, "replace", false},
      {BlockInfo::ReplaceSet, "replace", true},    {BlockInfo::LiquidReplace, "liquidReplace", false},
      {BlockInfo::Mineable, "mineable", false},    {BlockInfo::MineableSet, "mineable", true},
      {BlockInfo::Placeable, "placeable", false},  {BlockInfo::PlaceableSet, "placeable", true},
      {BlockInfo::PlaceableBG, "placeableBG", false}, {BlockInfo::PlaceSpecial, "placeSpecial", false},
      {BlockInfo::TreeTrunk, "isTreeTrunk", false}, {BlockInfo::Tool, "tool", false},
      {BlockInfo::UniqueUpdate, "uniqueUpdate", true}, {BlockInfo::Climb, "climb", true},
      {BlockInfo::Slippery, "slippery", true},     {BlockInfo::Hurt, "hurt", true},
  };
  // Every key, "" included, must report Known. Each group is checked both by groupIndex with a
  // handle and by group name with an id string.
  int solid = 0;
  for (const auto& id : BlockInfo::blockData.asMap().keys()) {
    BlockId handle(id);
    const BlockDefinition& def = BlockInfo::get(id);
    EXPECT_TRUE(BlockInfo::has(handle, BlockInfo::Known)) << id;
    for (const auto& f : fields) {
      bool expected = f.presence ? def.has(f.field) : def.isTrue(f.field);
      EXPECT_EQ(BlockInfo::has(handle, f.flag), expected) << id << " " << f.field;
    }
    for (const auto& group : BlockInfo::blockGroups.asMap().keys()) {
      bool listed = BlockInfo::blockGroups.get(group).get(id) == Value(true);
      EXPECT_EQ(BlockInfo::inBlockGroup(BlockInfo::groupIndex(group), handle), listed) << group << " " << id;
      EXPECT_EQ(BlockInfo::inBlockGroup(group, id), listed) << group << " " << id;
    }
    // "" is skipped so that, if the shared air record were solid, it would not be counted under
    // both keys; the count must match the 32 members of the solid group.
    if (!id.empty() && BlockInfo::has(handle, BlockInfo::Solid)) ++solid;
  }
  EXPECT_EQ(solid, 32);
}

// 111 entries, each with count 1. Only wool carries data, so the 97 other entries are distinct
// kinds and wool adds one, giving 98. Snow, spikes, bedrock and both air keys are absent.
TEST_F(BlockInfoTest, CreativeInventoryHoldsEveryOfferedItem) {
  const auto& items = BlockInfo::creativeInventory;
  ASSERT_EQ(items.size(), 111u);
  std::set<std::string> kinds;
  size_t firstWool = items.size();
  for (size_t i = 0; i < items.size(); ++i) {
    kinds.insert(items[i].type);
    EXPECT_EQ(items[i].count, 1);
    if (items[i].type == "wool") {
      firstWool = std::min(firstWool, i);
    } else {
      EXPECT_TRUE(items[i].data.isNull()) << items[i].type;
    }
  }
  EXPECT_EQ(kinds.size(), 98u);
  for (const char* absent : {"snow_block", "spikes", "bedrock", "air", ""}) EXPECT_FALSE(kinds.count(absent));

  const char* colours[] = {"white", "grey", "green",  "black",  "cyan",   "blue",   "light green",
                           "pink",  "red",  "orange", "yellow", "violet", "purple", "brown"};
  // Guards the loop below from indexing past the end when fewer than 14 entries follow the first
  // wool.
  ASSERT_LE(firstWool + 14, items.size());
  // The 14 wool entries must be consecutive and carry the colours in exactly the listed order.
  for (size_t i = 0; i < 14; ++i) {
    const Item& wool = items[firstWool + i];
    EXPECT_EQ(wool.type, "wool");
    EXPECT_EQ(wool.data, Value::map({{"type", colours[i]}}));
  }
}

// The inventory is sorted by translated name, so switching language reorders it. In English,
// chest_battered comes first.
TEST_F(BlockInfoTest, CreativeOrderFollowsTheLanguage) {
  using V = std::vector<std::string>;
  EXPECT_EQ(creativeTypes(0, 12), (V{"chest_battered", "bed", "wood_birch", "door_wood_birch", "flower_orange_tree",
                                     "bucket_empty", "flower_bulb", "bush", "cactus", "cactus_flower", "campfire",
                                     "charcoal"}));
  EXPECT_EQ(BlockInfo::get("stick").name(), "stick");

  // German names start with capitals, which sort before every lower-case
  // name; byte order puts "Birkenholz" before "Birkenholztür".
  fixture::loadLanguage(fixture::german());
  EXPECT_EQ(BlockInfo::get("stick").name(), "Stock");
  // fixture::loadLanguage rebuilds the table, so this reads the German order.
  EXPECT_EQ(creativeTypes(0, 8), (V{"vines_orange", "cotton", "bed", "wood_birch", "door_wood_birch", "bush",
                                    "diamond", "axe_diamond"}));
  std::vector<std::string> tail;
  for (size_t i = 100; i < 111; ++i) tail.push_back(BlockInfo::get(BlockInfo::creativeInventory[i].type).name());
  EXPECT_EQ(tail, (V{"bemooste Steinziegel", "bemooster Pflasterstein", "blaue Blume", "gelbe Blumen",
                     "kiesige Erde", "kiesiger Sand", "ramponierte Truhe", "rote Blumen", "toter Busch",
                     "unbekannte Holztür", "unbekanntes Holz"}));
  // Switching language reorders the entries but does not change their number.
  EXPECT_EQ(BlockInfo::creativeInventory.size(), 111u);

  // Back to English: the table is rebuilt with new records.
  const BlockDefinition oldStick = BlockInfo::get("stick");
  fixture::loadEnglish();
  EXPECT_FALSE(BlockInfo::get("stick").same(oldStick));
  EXPECT_EQ(oldStick.name(), "Stock");
  EXPECT_EQ(creativeTypes(0, 1), V{"chest_battered"});
  EXPECT_EQ(BlockInfo::blockData.asMap().size(), 103u);
}

// The comparison returns -1, 0 or 1 from the names. Two wools with different data compare equal,
// so data does not affect the order. After renaming WOOL to "Zebra" and rebuilding with
// initBlockData, wool sorts before bed, which shows the comparison reads the rebuilt names and not
// the ids.
TEST_F(BlockInfoTest, SortComparesNamesByCharacterCode) {
  Item a("wool", 1, Value::map({{"type", "red"}}));
  Item b("wool", 1, Value::map({{"type", "blue"}}));
  EXPECT_EQ(BlockInfo::sortCreativeInventory(a, b), 0);
  EXPECT_EQ(BlockInfo::sortCreativeInventory(Item("bed", 1), Item("wool", 1)), -1);
  EXPECT_EQ(BlockInfo::sortCreativeInventory(Item("wool", 1), Item("bed", 1)), 1);
  // Names are taken when the table is built, so initBlockData must run before the new text is
  // seen.
  Language::strings["WOOL"] = "Zebra";
  BlockInfo::initBlockData();
  EXPECT_EQ(BlockInfo::sortCreativeInventory(Item("wool", 1), Item("bed", 1)), -1);
}

// When a key is missing, the key itself becomes the name, and the error is logged while the
// capture is active.
TEST_F(BlockInfoTest, MissingLanguageKeysBecomeTheNames) {
  Language::strings.erase("STICK");
  orvane::LogCapture log;
  BlockInfo::initBlockData();
  EXPECT_EQ(BlockInfo::get("stick").name(), "STICK");
  EXPECT_TRUE(log.contains("Error: Language string not found: STICK"));
}

// The same checks against the language files the game ships.
TEST_F(BlockInfoTest, WithTheShippedLanguageFiles) {
  // Flattens every section under "strings" into one key-to-text map before loading it. Returns
  // false when the file cannot be opened, which skips the test if the English file is missing; the
  // German file is then required.
  auto load = [](const char* code) {
    std::ifstream file(std::string(STONEWICK_SOURCE_DIR) + "/assets/languages/" + code + ".json");
    if (!file) return false;
    auto json = nlohmann::json::parse(file);
    std::map<std::string, std::string> texts;
    for (const auto& section : json.at("strings").items()) {
      for (const auto& entry : section.value().items()) texts[entry.key()] = entry.value().get<std::string>();
    }
    fixture::loadLanguage(texts);
    return true;
  };
  orvane::LogCapture log;
  if (!load("en-US")) GTEST_SKIP() << "no language files";
  EXPECT_FALSE(log.contains("Language string not found")) << log.text();
  EXPECT_EQ(creativeTypes(0, 12),
            (std::vector<std::string>{"chest_battered", "bed", "wood_birch", "door_wood_birch", "flower_orange_tree",
                                      "bucket_empty", "flower_bulb", "bush", "cactus", "cactus_flower", "campfire",
                                      "charcoal"}));

  ASSERT_TRUE(load("de"));
  EXPECT_FALSE(log.contains("Language string not found")) << log.text();
  EXPECT_EQ(BlockInfo::get("stick").name(), "Stock");
  const auto& items = BlockInfo::creativeInventory;
  ASSERT_EQ(items.size(), 111u);
  // Adjacent German names must not decrease; equal names next to each other would pass.
  for (size_t i = 1; i < items.size(); ++i) {
    EXPECT_LE(BlockInfo::get(items[i - 1].type).name(), BlockInfo::get(items[i].type).name()) << i;
  }
}
