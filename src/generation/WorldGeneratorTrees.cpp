// Trees and cacti: the two builders (also used when a sapling grows) and the
// stage that walks a region and plants them.

#include <algorithm>
#include <cmath>

#include "app/SW2Helpers.h"
#include "generation/GenerationWorld.h"
#include "generation/WorldGenerator.h"
#include "generation/WrapInt.h"
#include "world/Region.h"
#include "world/World.h"

namespace {

struct Ids {
  BlockId woodPine{"wood_pine"};
  BlockId leavesPine{"leaves_pine"};
  BlockId woodOrange{"wood_orange"};
  BlockId leavesOrange{"leaves_orange"};
  BlockId leavesOrangeFlower{"leaves_orange_flower"};
  BlockId vinesOrange{"vines_orange"};
  BlockId woodBirch{"wood_birch"};
  BlockId leavesBirch{"leaves_birch"};
  BlockId cactus{"cactus"};
  BlockId dirtGrass{"dirt_grass"};
  BlockId sand{"sand"};
};

const Ids& ids() {
  static const Ids table;
  return table;
}

// The draws of one builder call, on its own copy of the salt it was given:
// seeded while there is a salt, unseeded otherwise.
class Draws {
 public:
  Draws(std::optional<std::int32_t> salt, const World& world) : salt_(salt), seed_(world.seed) {}

  std::int32_t draw(std::int32_t min, std::int32_t max) {
    if (!salt_) return SW2Helpers::randomNumber(min, max);
    return seeded(min, max);
  }
  // Always seeded: a missing salt counts as 0 and is one from here on.
  std::int32_t seeded(std::int32_t min, std::int32_t max) {
    salt_ = WrapInt::add(salt_.value_or(0), 1);
    return WorldGenerator::randomNumberSeed(static_cast<double>(*salt_), min, max, seed_);
  }
  std::optional<std::int32_t> salt() const { return salt_; }

 private:
  std::optional<std::int32_t> salt_;
  std::int32_t seed_;
};

// Half the width of a cone-shaped leaf row.
std::int32_t leafHalf(std::int32_t height, std::int32_t k, std::int32_t r) {
  const std::int32_t w = height + 2 - k + r;
  return static_cast<std::int32_t>(std::floor(std::max(w, 0) / 2.5 + 0.5));
}

bool pine(std::int32_t x, std::int32_t y, Draws& draws, World& world) {
  const Ids& ids_ = ids();
  const std::int32_t height = draws.draw(5, 8);
  for (std::int32_t i = 0; i <= height + 1; ++i) {
    if (i <= height && !world.setFG(x, y + i, ids_.woodPine, false)) return false;
    const std::int32_t k = i + 1;
    if (!(k >= height / 2.5)) continue;
    const std::int32_t half = leafHalf(height, k, draws.draw(-1, 1));
    for (std::int32_t ox = -half; ox <= half; ++ox) {
      WorldGenerator::wrapped("Error at pine tree generation: ", [&] {
        if (world.getFG(x + ox, y + k).isAir()) world.setFG(x + ox, y + k, ids_.leavesPine, false);
      });
    }
  }
  return true;
}

bool orange(std::int32_t x, std::int32_t y, Draws& draws, World& world) {
  const Ids& ids_ = ids();
  const std::int32_t height = draws.draw(7, 9);
  for (std::int32_t i = 0; i <= height + 1; ++i) {
    if (i <= height && !world.setFG(x, y + i, ids_.woodOrange, false)) return false;
    const std::int32_t k = i + 1;
    if (!(k >= height / 2.5)) continue;
    const std::int32_t row = y + k;
    const std::int32_t half = leafHalf(height, k, draws.draw(-1, 1));
    for (std::int32_t ox = -half; ox <= half; ++ox) {
      const std::int32_t px = x + ox;
      WorldGenerator::wrapped("Error at unknown tree generation: ", [&] {
        if (world.getFG(px, row).isAir()) {
          BlockId leaf = draws.draw(0, 3) == 1 ? ids_.leavesOrangeFlower : ids_.leavesOrange;
          world.setFG(px, row, leaf, false);
        }
        // Vines hang from under the leaf row, one or two blocks long.
        if (draws.seeded(0, 5) != 1 && world.getFG(px, row - 1).isAir()) {
          world.setFG(px, row - 1, ids_.vinesOrange, false);
          if (draws.seeded(0, 2) != 1 && world.getFG(px, row - 2).isAir()) {
            world.setFG(px, row - 2, ids_.vinesOrange, false);
          }
        }
      });
    }
  }
  return true;
}

bool birch(std::int32_t x, std::int32_t y, Draws& draws, World& world) {
  const Ids& ids_ = ids();
  const std::int32_t height = draws.draw(6, 7);
  const double h = height;
  for (std::int32_t i = 0; i <= height + 1; ++i) {
    if (i <= height && !world.setFG(x, y + i, ids_.woodBirch, false)) return false;
    const std::int32_t k = i + 1;
    if (!(k >= h / 1.6)) continue;
    // A blob around (x, y + k), written on the left and mirrored to the right
    // without a test.
    const std::int32_t oxLow = static_cast<std::int32_t>(std::floor(-h * 0.25 + 0.5));
    const std::int32_t oxHigh = static_cast<std::int32_t>(std::floor(h * 0.25));
    const std::int32_t oyLow = static_cast<std::int32_t>(std::floor(-h / 2.7 + 0.5));
    const std::int32_t oyHigh = static_cast<std::int32_t>(std::floor(h / 2.7));
    for (std::int32_t ox = oxLow; ox <= oxHigh; ++ox) {
      for (std::int32_t oy = oyLow; oy <= oyHigh; ++oy) {
        if (!(static_cast<double>(ox * ox + oy * oy) <= h * h / 10)) continue;
        WorldGenerator::wrapped("Error at birch tree generation: ", [&] {
          if (world.getFG(x + ox, y + k + oy).isAir()) {
            world.setFG(x + ox, y + k + oy, ids_.leavesBirch, false);
            world.setFG(x - ox, y + k + oy, ids_.leavesBirch, false);
          }
        });
      }
    }
  }
  return true;
}

}  // namespace

bool WorldGenerator::makeTree(std::int32_t x, std::int32_t y, std::string_view kind, std::optional<std::int32_t> salt,
                              World& world) {
  Draws draws(salt, world);
  if (kind == "pine") return pine(x, y, draws, world);
  if (kind == "orange") return orange(x, y, draws, world);
  if (kind == "birch") return birch(x, y, draws, world);
  return true;
}

void WorldGenerator::makeCactus(std::int32_t x, std::int32_t y, std::optional<std::int32_t> salt, World& world,
                                std::int32_t size) {
  const Ids& k = ids();
  Draws draws(salt, world);
  const std::int32_t height = draws.draw(2, static_cast<std::int32_t>(std::floor(std::max(6 - size, 2))));
  auto isAir = [&](std::int32_t cx, std::int32_t cy) { return world.getFG(cx, cy).isAir(); };
  // Built from the top block down; a branch is a smaller cactus beside a
  // block, on its own copy of the salt as it stands after the branch's draw.
  for (std::int32_t i = height - 1; i >= 0; --i) {
    const std::int32_t row = y + i;
    if (!isAir(x, row)) continue;
    world.setFG(x, row, k.cactus, false);
    for (std::int32_t side : {-1, 1}) {
      const std::int32_t r = draws.draw(1, 30);
      const std::int32_t bx = x + side;
      if (r < size * size && i != 0 && i < height - 1 && isAir(bx, row - 1) && isAir(bx, row) && isAir(bx, row + 1)) {
        makeCactus(bx, row, draws.salt(), world, size - 1);
        // The branch's lowest block points back towards its parent.
        world.setDataFG(bx, row, "orientation", side < 0 ? "right" : "left");
      }
    }
  }
}

void WorldGenerator::plantTrees(Region& region, World& world) {
  const Ids& k = ids();
  const std::int32_t rx = region.x;
  Rolls rolls(world.seed, rx);
  std::int32_t offset = 5;
  do {
    const std::int32_t x = rx * regionWidth + offset;
    const std::string biome = getBiomeAtX(x, world);
    const std::string specific = getSpecificBiomeAtX(x, world);
    // Afresh for every column: the builders write straight to the world.
    GenerationWorld gen(world);
    const std::int32_t g = gen.fgSolidTop(x);
    const BlockId top = gen.getFG(x, g - 1);
    if (top == k.dirtGrass) {
      if (biome == "forest") {
        if (rolls.roll(1, 3) != 1) {
          const char* kind = specific == "orange forest" ? "orange" : specific == "birch forest" ? "birch" : "pine";
          makeTree(x, g, kind, rolls.nextSalt(), world);
        }
      } else if (biome == "hills") {
        if (rolls.roll(1, 10) == 1) makeTree(x, g, "pine", rolls.nextSalt(), world);
      } else if (biome == "plain") {
        if (rolls.roll(1, 20) == 1) makeTree(x, g, "pine", rolls.nextSalt(), world);
      }
    } else if (top == k.sand && biome == "desert") {
      if (rolls.roll(1, 5) == 1) makeCactus(x, g, rolls.nextSalt(), world);
    }
    offset = offset + rolls.roll(2, 3);
  } while (offset < 145);
}
