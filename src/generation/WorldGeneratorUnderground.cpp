// Mines and caverns: walkers that wander through the rock and carve a disc
// of the foreground at every move.

#include <array>
#include <cmath>
#include <memory>

#include "app/FloorInt.h"
#include "generation/GenerationWorld.h"
#include "generation/WorldGenerator.h"
#include "world/Region.h"
#include "world/World.h"

namespace {

struct Ids {
  BlockId water{"water"};
  BlockId lava{"lava"};
  BlockId stone{"stone"};
  BlockId gravel{"gravel"};
  BlockId sand{"sand"};
  BlockId sandstone{"sandstone"};
};

const Ids& ids() {
  static const Ids table;
  return table;
}

double clampTo(double value, double low, double high) {
  if (value < low) value = low;
  if (value > high) value = high;
  return value;
}

// A walker's position, speed and size during one call.
struct Walker {
  double x = 0;
  double y = 0;
  double vx = 0;
  double vy = 0;
  std::int32_t dir = 1;
  double r = 0;

  // Turns back before the next move would bring the disc within r/2 of
  // either edge of the region.
  void keepInside(std::int32_t left) {
    if (left + r / 2 > x + vx) {
      vx = std::fabs(vx);
    } else if (x + vx > left + 150 - r / 2) {
      vx = -std::fabs(vx);
    }
  }

  void move() {
    x = x + vx;
    y = y + dir * vy;
  }

  // Calls cell(X, Y, j) for every cell of the disc of radius r/2 whose
  // column offset in the region lies in [first, last].
  template <class Cell>
  void carve(std::int32_t left, std::int32_t first, std::int32_t last, Cell&& cell) const {
    const std::int32_t low = static_cast<std::int32_t>(std::floor(0.5 - r / 2));
    const std::int32_t high = static_cast<std::int32_t>(std::floor(r / 2 + 0.5));
    const double reach = (r / 2) * (r / 2);
    for (std::int32_t i = low; i <= high; ++i) {
      for (std::int32_t j = low; j <= high; ++j) {
        const double offset = std::floor(x + i - left);
        if (offset < first || offset > last) continue;
        if (!(static_cast<double>(i * i + j * j) <= reach)) continue;
        cell(floorInt(x + i), floorInt(y + j), j);
      }
    }
  }
};

}  // namespace

void WorldGenerator::digMines(Region& region, World& world) {
  const Ids& k = ids();
  const std::int32_t rx = region.x;
  const std::int32_t left = rx * regionWidth;
  const Span mines = mineNumbers(region.genStage);
  // Every tenth starts its rolls afresh: the region gets the first eight or
  // nine walks of its sequence, most of them many times over.
  GenerationWorld gen(world);
  Rolls rolls(world.seed, rx);
  auto stamp = [&world, rx] {
    std::array<std::uint64_t, 6> now{};
    for (std::int32_t n = 0; n < 3; ++n) {
      if (const Region* r = world.getRegion((rx - 1 + n) * 150.0, true)) {
        now[static_cast<std::size_t>(2 * n)] = r->serial;
        now[static_cast<std::size_t>(2 * n + 1)] = r->blockWrites;
      }
    }
    return now;
  };
  if (!region.mineWalks) region.mineWalks = std::make_unique<MineWalks>();
  MineWalks& walks = *region.mineWalks;
  if (walks.stamp != stamp()) walks.tops.clear();
  for (std::int32_t mine = mines.first; mine < mines.end; ++mine) {
    const auto walk = static_cast<std::size_t>(mine - mines.first);
    Walker w;
    const std::int32_t steps = rolls.roll(static_cast<std::int32_t>(std::floor(worldHeight * 0.25)), worldHeight * 2);
    w.r = rolls.roll(9, 19) * 0.25;
    w.x =
        left + rolls.roll(static_cast<std::int32_t>(std::floor(w.r)), static_cast<std::int32_t>(std::floor(150 - w.r)));
    const std::int32_t top = gen.fgTop(floorInt(w.x));
    w.y = rolls.roll(30, top - 31);
    w.vx = rolls.roll(-14, 14);
    w.vy = rolls.roll(-3, 5);
    w.dir = 2 * rolls.roll(0, 1) - 1;
    if (walk < walks.tops.size() && walks.tops[walk] == top) {
      // Carved before, from the same height: five rolls a step.
      for (std::int32_t roll = 0; roll < 5 * steps; ++roll) rolls.skip();
      continue;
    }
    if (walks.tops.size() <= walk) walks.tops.resize(walk + 1, -1);
    walks.tops[walk] = top;

    for (std::int32_t step = 0; step < steps; ++step) {
      if (rolls.roll(0, 3) == 0) {
        w.vy = w.vy * 0.8;
        w.vx = w.vx * 1.2;
      }
      w.vx = clampTo(w.vx + rolls.roll(-4, 4) / 3.0, -w.r / 2, w.r / 2);
      w.vy = clampTo(w.vy + rolls.roll(-3, 5) / 5.0, -w.r / 3, w.r / 3);
      w.r = clampTo(w.r + rolls.roll(-4, 4) * 0.5, 2.25, 4.75);
      if (rolls.roll(1, 20) == 5) w.vx = -w.vx;
      w.keepInside(left);
      w.move();
      w.carve(left, 0, regionWidth - 1, [&](std::int32_t X, std::int32_t Y, std::int32_t) {
        wrapped("Error at mine generation: ", [&] {
          if (!appropriateStonewick.contains(gen.getFG(X, Y))) return;
          // Never open a cell that water stands over, straight or diagonally.
          for (std::int32_t up = 1; up <= 4; ++up) {
            if (gen.getFG(X, Y + up) == k.water) return;
          }
          if (gen.getFG(X + 1, Y + 1) == k.water || gen.getFG(X - 1, Y + 1) == k.water) return;
          gen.mineFG(X, Y);
        });
      });
    }
  }
  walks.stamp = stamp();
}

void WorldGenerator::digCaverns(Region& region, World& world) {
  const Ids& k = ids();
  const std::int32_t rx = region.x;
  const std::int32_t left = rx * regionWidth;
  const BlockId liquids[2] = {k.water, k.lava};
  GenerationWorld gen(world);
  Rolls rolls(world.seed, rx);
  for (int cavern = 0; cavern < 15; ++cavern) {
    const BlockId liquid = liquids[rolls.roll(0, 1) == 1 ? 1 : 0];
    Walker w;
    const std::int32_t steps = rolls.roll(5, 10);
    w.r = rolls.roll(15, 26) * 0.25;
    w.x = left + rolls.roll(static_cast<std::int32_t>(std::floor(w.r * 0.5)),
                            static_cast<std::int32_t>(std::floor(150 - w.r * 0.5)));
    const std::int32_t top = gen.fgTop(floorInt(w.x));
    w.y = rolls.roll(30, top - 31);
    // Carved cells at or below the start row hold the liquid.
    const double level = std::floor(w.y);
    w.vx = rolls.roll(-14, 14);
    w.vy = rolls.roll(-2, 2);
    w.dir = 2 * rolls.roll(0, 1) - 1;

    for (std::int32_t step = 0; step < steps; ++step) {
      w.vx = clampTo(w.vx + rolls.roll(-4, 4) / 3.0, -w.r / 2, w.r / 2);
      w.vy = clampTo(w.vy + rolls.roll(-2, 2) / 5.0, -w.r / 6, w.r / 6);
      w.r = clampTo(w.r + rolls.roll(-4, 4) * 0.5, 3.75, 6.5);
      w.keepInside(left);
      w.move();
      // Offsets 1 to 148 only, so the sealing of a filled cell stays inside
      // the region.
      w.carve(left, 1, regionWidth - 2, [&](std::int32_t X, std::int32_t Y, std::int32_t j) {
        wrapped("Error at cavern generation: ", [&] {
          if (!appropriateStonewick.contains(gen.getFG(X, Y))) return;
          gen.mineFG(X, Y);
          if (!(w.y + j <= level)) return;
          gen.setFG(X, Y, liquid);
          const std::int32_t around[3][2] = {{X - 1, Y}, {X + 1, Y}, {X, Y - 1}};
          for (const auto& cell : around) {
            BlockId id = gen.getFG(cell[0], cell[1]);
            if (id.isAir() || id == k.gravel) {
              gen.setFG(cell[0], cell[1], k.stone);
            } else if (id == k.sand) {
              gen.setFG(cell[0], cell[1], k.sandstone);
            }
          }
        });
      });
    }
  }
}
