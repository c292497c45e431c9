#include "generation/WorldGenerator.h"

#include <cmath>
#include <exception>
#include <string>

#include "orvane/Log.h"
#include "orvane/Mathz.h"
#include "world/Region.h"
#include "world/World.h"

using orvane::Mathz;

const std::vector<WorldGenerator::VeinAttributes> WorldGenerator::veinAttributes = {
    {"gravel", 0, 1, 5.5, 8},         {"dirt", 0, 1, 5.5, 9},         {"coal_ore", 0, 1, 2.8, 6},
    {"iron_ore", 0, 1, 2.3, 3},       {"copper_ore", 0, 0.7, 2.1, 3}, {"gold_ore", 0, 0.3, 1.9, 3},
    {"diamond_ore", 0, 0.25, 1.8, 2}, {"stone_slate", 0, 1, 5.5, 5},  {"stone_syenite", 0, 1, 5.2, 4},
    {"stone_gneiss", 0, 1, 5.8, 3},
};

const WorldGenerator::BlockSet WorldGenerator::appropriateStonewick = {
    "stone", "stone_slate", "stone_syenite", "stone_gneiss", "coal_ore", "gold_ore", "diamond_ore", "iron_ore"};
const WorldGenerator::BlockSet WorldGenerator::vineBlocks = {"dirt", "dirt_gravel"};
const WorldGenerator::BlockSet WorldGenerator::rareVineBlocks = {
    "leaves_pine", "leaves_birch", "leaves_orange", "leaves_orange_flower", "sand_gravel", "stone"};
const WorldGenerator::BlockSet WorldGenerator::cobwebBlocks = {"stone", "leaves_pine", "leaves_birch", "dirt_gravel"};

const std::vector<WorldGenerator::BonusChestItem> WorldGenerator::bonusChestItems = {
    {"wood_pine", 10, 80},   {"wood_birch", 10, 80}, {"wood_orange", 3, 8},  {"dirt", 10, 30},
    {"gravel", 10, 30},      {"flower_bulb", 1, 5},  {"charcoal", 5, 20},    {"string", 2, 10},
    {"iron_ingot", 5, 25},   {"gold_ingot", 2, 4},   {"diamond", 1, 2},      {"vine", 5, 10},
    {"vines", 5, 10},        {"mushrooms", 5, 10},   {"coin_copper", 5, 15}, {"coin_gold", 5, 15},
    {"copper_ingot", 5, 15}, {"cotton", 10, 20},     {"rock", 10, 30},
};

WorldGenerator::BlockSet::BlockSet(std::initializer_list<const char*> ids) {
  for (const char* id : ids) {
    const BlockId& member = ids_.emplace_back(id);
    if (members_.size() <= member.handle()) members_.resize(member.handle() + 1u, false);
    members_[member.handle()] = true;
  }
}

bool WorldGenerator::BlockSet::contains(BlockId id) const noexcept {
  return id.handle() < members_.size() && members_[id.handle()];
}

bool WorldGenerator::BlockSet::contains(std::string_view id) const {
  auto known = BlockId::lookup(id);
  return known && contains(*known);
}

const WorldGenerator::VeinAttributes& WorldGenerator::veinOf(std::string_view kind) {
  for (const VeinAttributes& vein : veinAttributes) {
    if (vein.kind == kind) return vein;
  }
  return veinAttributes.front();
}

const std::string& WorldGenerator::veinKindOfRoll(std::int32_t k) {
  struct Bound {
    std::int32_t below;
    std::string kind;
  };
  static const std::vector<Bound> bounds = {
      {100, "stone_slate"}, {200, "stone_syenite"}, {300, "stone_gneiss"}, {440, "dirt"},     {530, "gravel"},
      {680, "coal_ore"},    {780, "iron_ore"},      {860, "copper_ore"},   {885, "gold_ore"}, {900, "diamond_ore"},
  };
  static const std::string coal = "coal_ore";
  for (const Bound& bound : bounds) {
    if (k < bound.below) return bound.kind;
  }
  return coal;
}

WorldGenerator::BiomePair WorldGenerator::getBiomeByNumber(std::int32_t n) {
  if (n <= 15) return {"forest", "orange forest"};
  if (n <= 60) return {"forest", "birch forest"};
  if (n <= 200) return {"forest", "pine forest"};
  if (n <= 220) return {"plain", "red plains"};
  if (n <= 240) return {"plain", "mushroom plains"};
  if (n <= 260) return {"plain", "cotton field"};
  if (n <= 300) return {"plain", "grassy plain"};
  if (n <= 350) return {"beach", "beach"};
  if (n <= 450) return {"desert", "desert"};
  if (n <= 550) return {"hills", "hills"};
  if (n <= 600) return {"mountain", "mountain"};
  ORVANE_LOG("Warning: defaulting to mountain");
  return {"mountain", "mountain"};
}

// --- steps ------------------------------------------------------------------

double WorldGenerator::tenth(double genStage) { return Mathz::modulus(genStage, 1); }

double WorldGenerator::nextTenth(double genStage) { return std::floor(genStage * 10 + 1) / 10; }

WorldGenerator::Span WorldGenerator::fillColumns(double genStage, std::int32_t rx) {
  double f = tenth(genStage);
  std::int32_t left = rx * regionWidth;
  return {left + static_cast<std::int32_t>(std::floor(f * 150)),
          left + static_cast<std::int32_t>(std::floor((f + 0.1) * 150 + 1))};
}

WorldGenerator::Span WorldGenerator::soilColumns(double genStage, std::int32_t rx) {
  double f = tenth(genStage);
  // The end adds the region's first column before rounding down, so it may
  // differ by one column between regions.
  double left = static_cast<double>(rx) * 150;
  return {rx * regionWidth + static_cast<std::int32_t>(std::floor(f * 150)),
          static_cast<std::int32_t>(std::floor(left + (f + 0.1) * 150 + 1))};
}

WorldGenerator::Span WorldGenerator::mineNumbers(double genStage) {
  double f = tenth(genStage);
  return {static_cast<std::int32_t>(std::floor(f * 75)), static_cast<std::int32_t>(std::floor((f + 0.1) * 75 + 1))};
}

WorldGenerator::Span WorldGenerator::vineColumns(double genStage, std::int32_t rx) {
  double f = tenth(genStage);
  std::int32_t left = rx * regionWidth;
  return {left + static_cast<std::int32_t>(std::floor(f * 150)),
          left + static_cast<std::int32_t>(std::floor((f + 0.2) * 150))};
}

std::int32_t WorldGenerator::reliefSaltStart(double genStage) {
  return static_cast<std::int32_t>(std::floor(tenth(genStage) * 1234));
}

std::int32_t WorldGenerator::soilSaltStart(double genStage) {
  return static_cast<std::int32_t>(std::floor(tenth(genStage) * 100));
}

// --- the driver -------------------------------------------------------------

void WorldGenerator::generate(Region& region, World& world) {
  if (region.generated) return;
  // Stages read and write the columns next to their region's edges, so both
  // neighbours must be in memory; all three are looked up every time, which
  // starts loading the ones the world lacks.
  bool ready = true;
  for (std::int32_t n : {region.x - 1, region.x, region.x + 1}) {
    Region* r = world.getRegion(static_cast<double>(n) * 150);
    if (!r || !r->isLoaded) ready = false;
  }
  if (!ready) return;

  const double g = region.genStage;
  // A stage number outside 1 to 15 (not-a-number included) finishes.
  const std::int32_t stage = g >= 1 && g < 16 ? static_cast<std::int32_t>(std::floor(g)) : 0;
  using Step = void (*)(Region&, World&);
  struct Stage {
    Step step;
    bool inTenths;
  };
  static const Stage stages[16] = {
      {nullptr, false},      {fillStone, true},      {smoothBiomeSpot, false}, {raiseRelief, true},
      {fillWater, false},    {digMines, true},       {digCaverns, false},      {laySoil, true},
      {laySoilBehind, true}, {scatterVeins, false},  {dressSurface, false},    {plantTrees, false},
      {hangVines, false},    {decorateCaves, false}, {layBedrock, false},      {placeBonusChests, false},
  };
  // The progress is part of the region's file: a step that wrote no block
  // must still be saved, or a reload would repeat it (and a region finished
  // by such a step would never be stored as finished).
  region.needsSave = true;
  // Only a region's own generation writes into its columns, so before its
  // first step they hold nothing: what a try before left there (its own
  // file cut short by a kill, its neighbour's file written after it) goes.
  if (g == 1.0) world.clearColumns(region.x * regionWidth, region.x * regionWidth + regionWidth - 1);
  if (stage == 0) {
    region.genStage = 100;
    region.generated = true;
    world.toGenerate.remove(region.x);
    return;
  }
  const Stage& s = stages[stage];
  s.step(region, world);
  region.genStage = s.inTenths ? nextTenth(g) : stage + 1.0;
  // The mine stage's walks are of no use past it.
  if (region.genStage >= 6) region.mineWalks.reset();
}

void WorldGenerator::reportFailure(std::string_view prefix) {
  std::string text = "null";
  try {
    throw;
  } catch (const std::exception& e) {
    text = e.what();
  } catch (...) {
  }
  ORVANE_LOG(std::string(prefix) + text);
}
