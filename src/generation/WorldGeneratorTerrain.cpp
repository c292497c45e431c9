// The rock body and its water: stone fill, the ramp at the biome spot, hills
// and hollows by biome, and the sea.

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "generation/GenerationWorld.h"
#include "generation/WorldGenerator.h"
#include "world/Region.h"
#include "world/World.h"

namespace {

struct Ids {
  BlockId stone{"stone"};
  BlockId water{"water"};
};

const Ids& ids() {
  static const Ids table;
  return table;
}

// Hills and hollows of a biome: how many per half of a tenth, how tall (the
// flatness A) and one hollow in how many (B).
struct Relief {
  std::int32_t features;
  std::int32_t flatness;
  std::int32_t hollowOdds;
};

Relief reliefOf(const std::string& biome) {
  // The feature counts are floor(factor + 1) − 1 of the factors 0.5, 3, 3,
  // 4.5, 3 and 1.5.
  if (biome == "plain" || biome == "desert") return {0, 0, 0};
  if (biome == "hills") return {3, 50, 20};
  if (biome == "forest") return {3, 80, 10};
  if (biome == "mountain") return {4, 20, 30};
  if (biome == "beach") return {3, 50, 3};
  return {1, 90, 10};
}

}  // namespace

void WorldGenerator::fillStone(Region& region, World& world) {
  const BlockId stone = ids().stone;
  Span columns = fillColumns(region.genStage, region.x);
  // Only a damaged stage (a region file edited by hand) could reach past the
  // region's own columns.
  const std::int32_t left = region.x * regionWidth;
  columns.first = std::max(columns.first, left);
  columns.end = std::min(columns.end, left + regionWidth);
  for (std::int32_t x = columns.first; x < columns.end; ++x) {
    std::int32_t height = getHeightOfChunkAtX(x, world);
    for (std::int32_t y = 0; y <= height; ++y) {
      world.setFG(x, y, stone, false);
      world.setBG(x, y, stone, false);
    }
  }
}

void WorldGenerator::smoothBiomeSpot(Region& region, World& world) {
  const BlockId stone = ids().stone;
  const std::int32_t rx = region.x;
  const std::int32_t previous = getHeightOfChunk(rx - 1, world);
  const std::int32_t current = getHeightOfChunk(rx, world);
  const std::int32_t spot = getBiomeSpot(rx, world);
  GenerationWorld gen(world);
  Rolls rolls(world.seed, rx);

  auto raise = [&](std::int32_t x, std::int32_t kind) {
    gen.setFG(x, gen.fgTop(x), stone);
    if (kind != 5) gen.setBG(x, gen.bgTop(x), stone);
  };
  if (previous > current) {
    // The left side is higher: the ramp runs down to the right of the spot.
    for (std::int32_t n = 0; n < previous - current; ++n) {
      std::int32_t length = rolls.roll(2, 50);
      std::int32_t kind = rolls.roll(0, 8);
      for (std::int32_t i = 0; i <= length; ++i) {
        std::int32_t x = spot + i;
        if (x >= (rx + 1) * regionWidth) continue;
        raise(x, kind);
      }
    }
  } else if (current > previous) {
    // The right side is higher: the ramp runs down to the left, and never
    // raises the region's first column.
    for (std::int32_t n = 0; n < current - previous; ++n) {
      std::int32_t length = rolls.roll(2, 50);
      std::int32_t kind = rolls.roll(0, 8);
      for (std::int32_t i = 1; i <= length; ++i) {
        std::int32_t x = spot - i;
        if (x <= rx * regionWidth) continue;
        raise(x, kind);
      }
    }
  }
}

void WorldGenerator::raiseRelief(Region& region, World& world) {
  const BlockId stone = ids().stone;
  const std::int32_t rx = region.x;
  const std::int32_t left = rx * regionWidth;
  const std::int32_t spotOffset = getBiomeSpot(rx, world) - left;
  GenerationWorld gen(world);
  Rolls rolls(world.seed, rx, reliefSaltStart(region.genStage));

  for (int half = 0; half < 2; ++half) {
    const bool first = half == 0;
    const Relief relief = reliefOf(getBiomeOfChunk(first ? rx - 1 : rx, world).at(0).asString());
    for (std::int32_t feature = 0; feature < relief.features; ++feature) {
      const std::int32_t radius = first ? rolls.roll(10, 27) : rolls.roll(10, 20);
      const std::int32_t centre =
          first ? rolls.roll(radius + 5, spotOffset - radius - 5) : rolls.roll(spotOffset + radius + 5, 145 - radius);
      const bool hollow = rolls.roll(1, relief.hollowOdds) == 1;
      const double h = hollow ? -relief.flatness : relief.flatness;
      bool background = true;
      const double s = radius / std::fabs(h);
      const std::int32_t layers = static_cast<std::int32_t>(std::floor(s + 1));
      for (std::int32_t level = 0; level < layers; ++level) {
        if ((hollow ? rolls.roll(0, 4) : rolls.roll(0, 10)) == 2) background = false;
        for (std::int32_t dx = -radius; dx <= radius; ++dx) {
          // Each half stops at its own edge of the region; its rolls keep it
          // off the other, whatever the spot.
          const std::int32_t offset = centre + dx;
          if (first ? offset < 0 : offset >= regionWidth) continue;
          const double lev = level;
          const double r = radius;
          const double d = dx;
          if (!(d * d / (r * r) + lev * lev / (s * s) <= 1)) continue;
          const std::int32_t x = left + offset;
          if (hollow) {
            gen.mineFG(x, gen.fgTop(x) - 1);
            if (background) gen.mineBG(x, gen.bgTop(x) - 1);
          } else {
            gen.setFG(x, gen.fgTop(x), stone);
            if (background) gen.setBG(x, gen.bgTop(x), stone);
          }
        }
      }
    }
  }
}

void WorldGenerator::fillWater(Region& region, World& world) {
  const BlockId water = ids().water;
  const std::int32_t left = region.x * regionWidth;
  GenerationWorld gen(world);
  for (std::int32_t x = left; x < left + regionWidth; ++x) {
    std::optional<std::int32_t> top = gen.fgHeight(x);
    if (!top || *top > worldHeight) continue;
    // From sea level down to the first block: air under an overhang stays dry.
    for (std::int32_t y = worldHeight; y > worldHeight * 0.5; --y) {
      if (!gen.getFG(x, y).isAir()) break;
      gen.setFG(x, y, water);
    }
  }
}
