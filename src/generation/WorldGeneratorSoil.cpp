// Dirt and sand: under every column a short chain of discs turns the stone
// below the surface into soil, first in the foreground (giving plain stone
// behind it the same soil), then in the background alone.

#include <cmath>

#include "generation/GenerationWorld.h"
#include "generation/WorldGenerator.h"
#include "world/Region.h"
#include "world/World.h"

namespace {

struct Ids {
  BlockId stone{"stone"};
  BlockId water{"water"};
  BlockId sand{"sand"};
  BlockId sandGravel{"sand_gravel"};
  BlockId sandstone{"sandstone"};
  BlockId dirt{"dirt"};
  BlockId dirtGravel{"dirt_gravel"};
};

const Ids& ids() {
  static const Ids table;
  return table;
}

// The soil of a column: an upper kind near the surface, a lower one deeper,
// and the depth of the upper band.
struct Soil {
  BlockId upper;
  BlockId lower;
  std::int32_t depth;
};

Soil soilOf(std::int32_t x, GenerationWorld& gen) {
  const Ids& k = ids();
  const Soil sand{k.sand, k.sandstone, 2};
  std::string biome = WorldGenerator::getBiomeAtX(x, gen.world());
  if (biome == "desert" || biome == "beach") return sand;
  // Shores are sandy too: the foreground top block is water.
  if (gen.getFG(x, gen.fgTop(x) - 1) == k.water) return sand;
  return {k.dirt, k.dirtGravel, 3};
}

// One layer of the soil pass: which layer the discs read and write, and how
// big they are.
struct Pass {
  bool background;
  std::int32_t radiusLow, radiusHigh;
  std::int32_t discsHigh;
  const char* failure;
};

void laySoilPass(Region& region, World& world, const Pass& pass, std::int32_t saltStart) {
  const Ids& k = ids();
  const std::int32_t rx = region.x;
  const std::int32_t left = rx * WorldGenerator::regionWidth;
  const WorldGenerator::Span columns = WorldGenerator::soilColumns(region.genStage, rx);
  GenerationWorld gen(world);
  WorldGenerator::Rolls rolls(world.seed, rx, saltStart);

  auto layerAt = [&](double x, double y) { return pass.background ? gen.getBG(x, y) : gen.getFG(x, y); };
  auto surface = [&](std::int32_t x) { return pass.background ? gen.bgTop(x) : gen.fgSolidTop(x); };

  for (std::int32_t x = columns.first; x < columns.end; ++x) {
    const Soil soil = soilOf(x, gen);
    const std::int32_t g = surface(x) + 1;
    if (g > WorldGenerator::worldHeight + 100) continue;
    double radius = rolls.roll(pass.radiusLow, pass.radiusHigh) * 0.5;
    const std::int32_t discs = rolls.roll(1, pass.discsHigh);
    const std::int32_t a = rolls.roll(3, 6);
    const std::int32_t b = rolls.roll(0, 1);
    const double dx = (2 * b - 1) * a;
    const double dy = -rolls.roll(3, 6);

    std::int32_t cx = x;
    std::int32_t cy = g;
    for (std::int32_t n = 0; n < discs; ++n) {
      cx = cx + static_cast<std::int32_t>(std::floor(dx * 0.25));
      cy = cy + static_cast<std::int32_t>(std::floor(dy * 0.25));
      const std::int32_t low = static_cast<std::int32_t>(std::floor(-radius * 0.5 + 0.5));
      const std::int32_t high = static_cast<std::int32_t>(std::floor(radius * 0.5 + 0.5));
      const double reach = radius * radius * 0.25;
      for (std::int32_t ox = low; ox <= high; ++ox) {
        for (std::int32_t oy = low; oy <= high; ++oy) {
          if (!(static_cast<double>(ox * ox + oy * oy) <= reach)) continue;
          const std::int32_t px = cx + ox;
          const std::int32_t py = cy + oy;
          // Discs may start in the next region's first column, but only
          // this region's cells are ever written.
          if (px < left || px >= left + WorldGenerator::regionWidth) continue;
          WorldGenerator::wrapped(pass.failure, [&] {
            if (!WorldGenerator::appropriateStonewick.contains(layerAt(px, py))) return;
            bool upper = false;
            if (!layerAt(px, py - 1).isAir()) {
              const std::int32_t r = rolls.roll(-1, 1);
              upper = py >= surface(px) - soil.depth + r - 1;
            }
            // An overhang, a cell with air below it, always gets the lower kind.
            BlockId block = soil.lower;
            BlockId behind = soil.lower;
            if (upper) {
              block = soil.upper;
              behind = soil.upper;
              if (soil.upper == k.sand && rolls.roll(1, 10) == 1) block = k.sandGravel;
            }
            if (pass.background) {
              gen.setBG(px, py, block);
            } else {
              gen.setFG(px, py, block);
              if (gen.getBG(px, py) == k.stone) gen.setBG(px, py, behind);
            }
          });
        }
      }
      radius = radius - 1;
    }
  }
}

}  // namespace

void WorldGenerator::laySoil(Region& region, World& world) {
  laySoilPass(region, world, {false, 14, 23, 3, "Error at dirt and sand generation: "}, soilSaltStart(region.genStage));
}

void WorldGenerator::laySoilBehind(Region& region, World& world) {
  // The background pass starts its counter at floor(f), which is 0.
  laySoilPass(region, world, {true, 9, 15, 4, "Error at dirt and sand generation phase 2: "},
              static_cast<std::int32_t>(std::floor(tenth(region.genStage))));
}
