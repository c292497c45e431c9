/*
 * Supplies fixed item names in English and German for tests, and a loader that merges a map of
 * texts into the language table and runs the registered table rebuilds. The English names are
 * derived from the key list: each key is lower-cased with underscores turned into spaces, unless
 * an exception gives its name. The block and object rebuild hooks are registered on a load only
 * when no hook is registered yet.
 */
#pragma once

// Small stand-ins for the language files: the names of the item keys in
// English (by the English file's rule: the key's words in lower case, with
// its listed exceptions) and in German.

#include <algorithm>
#include <cctype>
#include <map>
#include <string>
#include <vector>

#include "app/Language.h"
#include "content/BlockInfo.h"
#include "content/ObjectInfo.h"

namespace fixture {

// A function-local static, built on the first call and shared afterwards; English names are
// derived from it.
inline const std::vector<std::string>& itemKeys() {
  static const std::vector<std::string> keys = {
      "BED", "BEDROCK", "BOULDER", "BUCKET_EMPTY", "BUCKET_LAVA", "BUCKET_WATER", "BULB_FLOWER", "BUSH",
      "BUSH_DESERT", "CACTUS", "CACTUS_FLOWER", "CHEST", "CHEST_BATTERED", "COAL_ORE", "COAL", "CHARCOAL",
      "COBWEB", "COBBLESTONE", "COIN_COPPER", "COIN_GOLD", "COTTON", "COPPER_ORE", "COPPER_BLOCK", "COPPER",
      "DIAMOND", "DIAMOND_ORE", "DIRT", "DIRT_GRASS", "DOOR", "DOOR_WOOD_BIRCH", "DOOR_WOOD_ORANGE",
      "DOOR_WOOD_PINE", "CAMPFIRE", "FLOWER_TALL_1", "FLOWER_TALL_2", "FLOWERS_RED", "FLOWERS_YELLOW", "GOLD",
      "GOLD_BLOCK", "GOLD_ORE", "GRASS", "GRAVEL", "IRON", "IRON_BLOCK", "IRON_ORE", "LADDER", "LAVA",
      "LEAVES_BIRCH", "LEAVES_PINE", "LEAVES_ORANGE", "LEAVES_ORANGE_CORD", "MOSSY_COBBLESTONE",
      "MOSSY_STONE_BRICKS", "MUSHROOMS", "NOTHING", "OBSIDIAN", "ORANGE_TREE_FLOWER", "PEBBLED_DIRT",
      "PEBBLED_SAND", "SAND", "SANDSTONE", "SAPLING", "SNOW", "SPIKES", "STICK", "STRING", "STONE",
      "STONE_BRICKS", "STONE_ROCK", "TORCH", "VINE", "VINES", "WATER", "WOOD_BIRCH", "WOOD_ORANGE", "WOOD_PINE",
      "WOOD_PLANKS", "WOOL", "WOOD_PICKAXE", "STONE_PICKAXE", "IRON_PICKAXE", "DIAMOND_PICKAXE", "WOOD_SHOVEL",
      "STONE_SHOVEL", "IRON_SHOVEL", "DIAMOND_SHOVEL", "WOOD_AXE", "STONE_AXE", "IRON_AXE", "DIAMOND_AXE",
      "WOOD_SWORD", "STONE_SWORD", "IRON_SWORD", "DIAMOND_SWORD",
  };
  return keys;
}

// Built anew on each call and returned by value, so a caller may change the map freely.
inline std::map<std::string, std::string> english() {
  // Keys whose English name is not their own words in lower case; STONE is named rock while
  // STONE_ROCK is named stone.
  static const std::map<std::string, std::string> exceptions = {
      {"BUCKET_EMPTY", "bucket"},
      {"BUCKET_LAVA", "lava bucket"},
      {"BUCKET_WATER", "water bucket"},
      {"BUSH_DESERT", "dead bush"},
      {"CHEST_BATTERED", "battered chest"},
      {"COIN_COPPER", "copper coin"},
      {"COIN_GOLD", "gold coin"},
      {"COPPER_BLOCK", "copper bricks"},
      {"DIRT_GRASS", "dirt"},
      {"DOOR_WOOD_BIRCH", "birch wood door"},
      {"DOOR_WOOD_ORANGE", "unknown wood door"},
      {"DOOR_WOOD_PINE", "pine wood door"},
      {"FLOWER_TALL_1", "flower"},
      {"FLOWER_TALL_2", "flower"},
      {"FLOWERS_RED", "red flowers"},
      {"FLOWERS_YELLOW", "yellow flowers"},
      {"GOLD_BLOCK", "gold bricks"},
      {"IRON_BLOCK", "iron bricks"},
      {"LEAVES_BIRCH", "leaves"},
      {"LEAVES_PINE", "leaves"},
      {"LEAVES_ORANGE", "leaves"},
      {"LEAVES_ORANGE_CORD", "tree cord"},
      {"ORANGE_TREE_FLOWER", "blue flower"},
      {"STONE", "rock"},
      {"STONE_ROCK", "stone"},
      {"WOOD_BIRCH", "birch wood"},
      {"WOOD_ORANGE", "unknown wood"},
      {"WOOD_PINE", "pine wood"},
  };
  std::map<std::string, std::string> names;
  // An exception wins over the derived name; every other key gets its words in lower case.
  for (const auto& key : itemKeys()) {
    auto found = exceptions.find(key);
    if (found != exceptions.end()) {
      names[key] = found->second;
      continue;
    }
    std::string text = key;
    // DIAMOND_PICKAXE becomes "diamond pickaxe". The lambda takes unsigned char so tolower is
    // never given a negative value.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) {
      return c == '_' ? ' ' : static_cast<char>(std::tolower(c));
    });
    names[key] = text;
  }
  // std::map returns the names sorted by key, not in the order of itemKeys.
  return names;
}

// German names for the same keys, written out in full rather than derived.
inline std::map<std::string, std::string> german() {
  return {
      {"BED", "Bett"},
      {"BEDROCK", "Grundgestein"},
      {"BOULDER", "Felsbrocken"},
      {"BUCKET_EMPTY", "Eimer"},
      {"BUCKET_LAVA", "Lavaeimer"},
      {"BUCKET_WATER", "Wassereimer"},
      {"BULB_FLOWER", "Knollenblume"},
      {"BUSH", "Busch"},
      {"BUSH_DESERT", "toter Busch"},
      {"CACTUS", "Kaktus"},
      {"CACTUS_FLOWER", "Kaktusblüte"},
      {"CHEST", "Truhe"},
      {"CHEST_BATTERED", "ramponierte Truhe"},
      {"COAL_ORE", "Kohleerz"},
      {"COAL", "Kohle"},
      {"CHARCOAL", "Holzkohle"},
      {"COBWEB", "Spinnennetz"},
      {"COBBLESTONE", "Pflasterstein"},
      {"COIN_COPPER", "Kupfermünze"},
      {"COIN_GOLD", "Goldmünze"},
      {"COTTON", "Baumwolle"},
      {"COPPER_ORE", "Kupfererz"},
      {"COPPER_BLOCK", "Kupferziegel"},
      {"COPPER", "Kupfer"},
      {"DIAMOND", "Diamant"},
      {"DIAMOND_ORE", "Diamanterz"},
      {"DIRT", "Erde"},
      {"DIRT_GRASS", "Erde"},
      {"DOOR", "Tür"},
      {"DOOR_WOOD_BIRCH", "Birkenholztür"},
      {"DOOR_WOOD_ORANGE", "unbekannte Holztür"},
      {"DOOR_WOOD_PINE", "Kiefernholztür"},
      {"CAMPFIRE", "Lagerfeuer"},
      {"FLOWER_TALL_1", "Blume"},
      {"FLOWER_TALL_2", "Blume"},
      {"FLOWERS_RED", "rote Blumen"},
      {"FLOWERS_YELLOW", "gelbe Blumen"},
      {"GOLD", "Gold"},
      {"GOLD_BLOCK", "Goldziegel"},
      {"GOLD_ORE", "Golderz"},
      {"GRASS", "Gras"},
      {"GRAVEL", "Kies"},
      {"IRON", "Eisen"},
      {"IRON_BLOCK", "Eisenziegel"},
      {"IRON_ORE", "Eisenerz"},
      {"LADDER", "Leiter"},
      {"LAVA", "Lava"},
      {"LEAVES_BIRCH", "Laub"},
      {"LEAVES_PINE", "Laub"},
      {"LEAVES_ORANGE", "Laub"},
      {"LEAVES_ORANGE_CORD", "Baumschnur"},
      {"MOSSY_COBBLESTONE", "bemooster Pflasterstein"},
      {"MOSSY_STONE_BRICKS", "bemooste Steinziegel"},
      {"MUSHROOMS", "Pilze"},
      {"NOTHING", "nichts"},
      {"OBSIDIAN", "Obsidian"},
      {"ORANGE_TREE_FLOWER", "blaue Blume"},
      {"PEBBLED_DIRT", "kiesige Erde"},
      {"PEBBLED_SAND", "kiesiger Sand"},
      {"SAND", "Sand"},
      {"SANDSTONE", "Sandstein"},
      {"SAPLING", "Setzling"},
      {"SNOW", "Schnee"},
      {"SPIKES", "Stacheln"},
      {"STICK", "Stock"},
      {"STRING", "Faden"},
      {"STONE", "Fels"},
      {"STONE_BRICKS", "Steinziegel"},
      {"STONE_ROCK", "Stein"},
      {"TORCH", "Fackel"},
      {"VINE", "Ranke"},
      {"VINES", "Ranken"},
      {"WATER", "Wasser"},
      {"WOOD_BIRCH", "Birkenholz"},
      {"WOOD_ORANGE", "unbekanntes Holz"},
      {"WOOD_PINE", "Kiefernholz"},
      {"WOOD_PLANKS", "Holzbretter"},
      {"WOOL", "Wolle"},
      {"WOOD_PICKAXE", "Holzspitzhacke"},
      {"STONE_PICKAXE", "Steinspitzhacke"},
      {"IRON_PICKAXE", "Eisenspitzhacke"},
      {"DIAMOND_PICKAXE", "Diamantspitzhacke"},
      {"WOOD_SHOVEL", "Holzschaufel"},
      {"STONE_SHOVEL", "Steinschaufel"},
      {"IRON_SHOVEL", "Eisenschaufel"},
      {"DIAMOND_SHOVEL", "Diamantschaufel"},
      {"WOOD_AXE", "Holzaxt"},
      {"STONE_AXE", "Steinaxt"},
      {"IRON_AXE", "Eisenaxt"},
      {"DIAMOND_AXE", "Diamantaxt"},
      {"WOOD_SWORD", "Holzschwert"},
      {"STONE_SWORD", "Steinschwert"},
      {"IRON_SWORD", "Eisenschwert"},
      {"DIAMOND_SWORD", "Diamantschwert"},
  };
}

// Merges a language's texts (later texts win, as loading does) and rebuilds
// the content tables through the language's hook.
inline void loadLanguage(const std::map<std::string, std::string>& texts) {
  // Assignment by key overwrites earlier texts, so a later load replaces shared keys while keys
  // only an earlier load had stay.
  for (const auto& [key, text] : texts) Language::strings[key] = text;
  // The block hook is added before the object hook, and both are added only when nothing is
  // registered, so repeated loads do not add them twice. If a test has already registered a hook
  // of its own, these two are not added.
  if (Language::tableRebuilds.empty()) {
    Language::addTableRebuild(BlockInfo::initBlockData);
    Language::addTableRebuild(ObjectInfo::initObjectData);
  }
  // Rebuilds run once after all texts are merged, so the tables read the new names.
  Language::rebuildTables();
}

// Loads the derived English names through the same merge and rebuild.
inline void loadEnglish() { loadLanguage(english()); }

}  // namespace fixture
