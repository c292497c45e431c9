// Ores and stone varieties: 300 veins, each a short chain of discs drifting
// through the region's plain stone.

#include <cmath>

#include "generation/GenerationWorld.h"
#include "generation/WorldGenerator.h"
#include "generation/WrapInt.h"
#include "world/Region.h"
#include "world/World.h"

void WorldGenerator::scatterVeins(Region& region, World& world) {
  static const BlockId stone("stone");
  const std::int32_t rx = region.x;
  const std::int32_t left = rx * regionWidth;
  const std::int32_t seed = world.seed;
  GenerationWorld gen(world);

  // The counter starts at a number drawn from the seed, so two worlds differ
  // in every vein even where their regions share a biome.
  const std::int32_t salt = regionSalt(rx);
  const std::int32_t startX = WrapInt::add(WrapInt::add(WrapInt::add(seed, 1), WrapInt::mul(152, rx)), salt);
  const std::int32_t r0 = randomNumberSeed(static_cast<double>(startX), 1, 1000000, seed);
  Rolls rolls(seed, rx, WrapInt::mul(WrapInt::add(WrapInt::mul(152, rx), seed), r0));

  const std::int32_t veins = static_cast<std::int32_t>(std::floor(worldHeight * 150 / 100.0));
  for (std::int32_t vein = 0; vein < veins; ++vein) {
    const std::string& kind = veinKindOfRoll(rolls.roll(0, 900));
    const BlockId block(kind);
    const VeinAttributes& shape = veinOf(kind);
    double d = shape.size;
    const std::int32_t discs = rolls.roll(1, static_cast<std::int32_t>(std::floor(shape.count)));
    const std::int32_t margin = static_cast<std::int32_t>(std::floor(shape.size + 0.5));
    double x = left + rolls.roll(margin, 150 - margin);
    // The row of the column's highest foreground block (−1 for none).
    const std::int32_t surface = gen.fgTop(static_cast<std::int32_t>(x)) - 1;
    double y = rolls.roll(static_cast<std::int32_t>(std::floor(shape.low * surface)),
                          static_cast<std::int32_t>(std::floor(shape.high * surface)));
    double sx = rolls.roll(-5, 5) * 0.5;
    const double sy = rolls.roll(-5, 5) * 0.5;

    for (std::int32_t n = 0; n < discs; ++n) {
      d = d + rolls.roll(-5, 5) * 0.5;
      if (d < shape.size * 0.5) d = shape.size * 0.5;
      if (d > shape.size * 1.5) d = shape.size * 1.5;
      // Only the horizontal drift bounces off the region's edges.
      const double q = d * 0.5;
      if (left + q > x + sx) {
        sx = std::floor(std::fabs(sx));
      } else if (x + sx > left + 150 - q) {
        sx = -std::floor(std::fabs(sx));
      }
      x = x + std::floor(sx * 0.5);
      y = y + std::floor(sy * 0.5);
      const std::int32_t low = static_cast<std::int32_t>(std::floor(-d * 0.5 + 0.5));
      const std::int32_t high = static_cast<std::int32_t>(std::floor(d * 0.5 + 0.5));
      const double reach = d * d * 0.25;
      for (std::int32_t ox = low; ox <= high; ++ox) {
        for (std::int32_t oy = low; oy <= high; ++oy) {
          if (x + ox < left || x + ox >= left + regionWidth) continue;
          if (static_cast<double>(ox * ox + oy * oy) > reach) continue;
          const double px = x + ox;
          const double py = y + oy;
          wrapped("Error at ore generation: ", [&] {
            // Only plain stone: soil, water, caves and earlier veins stay.
            if (gen.getFG(px, py) == stone) gen.setFG(px, py, block);
          });
        }
      }
    }
  }
}
