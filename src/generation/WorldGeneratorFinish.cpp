// The last stages: vines, cave decorations, bedrock and bonus chests.

#include <algorithm>

#include "content/Inventory.h"
#include "generation/GenerationWorld.h"
#include "generation/WorldGenerator.h"
#include "generation/WrapInt.h"
#include "world/Region.h"
#include "world/World.h"

using orvane::Value;

namespace {

// Block ids the last stages share, built once on the first call of ids() and kept in a
// function-local static.
struct Ids {
  BlockId vines{"vines"};
  BlockId vine{"vine"};
  BlockId mushrooms{"mushrooms"};
  BlockId spikes{"spikes"};
  BlockId roots{"roots_plant"};
  BlockId bedrock{"bedrock"};
  BlockId stone{"stone"};
};

const Ids& ids() {
  static const Ids table;
  return table;
}

}  // namespace

void WorldGenerator::hangVines(Region& region, World& world) {
  const Ids& k = ids();
  // The columns stepped through come from the stage fraction; see the existing clamp below for
  // their range.
  Span columns = vineColumns(region.genStage, region.x);
  // Entered at 12.0 this is the region's first thirty columns; only a damaged
  // stage could name columns past the region.
  const std::int32_t left = region.x * regionWidth;
  columns.first = std::max(columns.first, left);
  columns.end = std::min(columns.end, left + regionWidth);
  GenerationWorld gen(world);
  Rolls rolls(world.seed, region.x);
  for (std::int32_t x = columns.first; x < columns.end; ++x) {
    const std::int32_t h = gen.fgTop(x);
    // Each of the 100 rows from the column top down draws the kind and the first hang roll before
    // the block is tested, so every row costs at least two rolls of the sequence.
    for (std::int32_t j = 0; j < 100; ++j) {
      const BlockId b = gen.getFG(x, h - j);
      const BlockId kind = rolls.roll(1, 2) == 1 ? k.vines : k.vine;
      // Common vine blocks hang with odds 1 in 2, rare ones 1 in 10; the third roll is drawn only
      // when the first fails, e.g. dirt with a first roll of 2 still draws the 1-in-10 roll but
      // cannot hang, since dirt is not in rareVineBlocks.
      bool hang = rolls.roll(1, 2) == 1 && vineBlocks.contains(b);
      if (!hang) hang = rolls.roll(1, 10) == 1 && rareVineBlocks.contains(b);
      if (!hang) continue;
      // Down from the underside of the block to the first cell that is not air.
      for (std::int32_t length = rolls.roll(1, 15); length >= 1 && gen.getFG(x, h - j - 1).isAir(); --length) {
        gen.setFG(x, h - j - 1, kind);
        // Moving j past each placed vine makes the row loop resume below the hanging run instead
        // of testing the vine cells it just wrote.
        ++j;
      }
    }
  }
}

void WorldGenerator::decorateCaves(Region& region, World& world) {
  const Ids& k = ids();
  const std::int32_t rx = region.x;
  GenerationWorld gen(world);
  Rolls rolls(world.seed, rx);

  for (std::int32_t i = 0; i < regionWidth; ++i) {
    const std::int32_t x = rx * regionWidth + i;
    // Built afresh for every column.
    const BlockSet mushroomSupport = {"dirt", "dirt_grass", "dirt_gravel", "stone", "coal_ore", "iron_ore"};
    const BlockSet spikeSupport = {"stone", "coal_ore", "iron_ore"};
    const BlockSet rootSupport = {"stone",      "leaves_pine", "leaves_birch", "dirt",
                                  "dirt_grass", "dirt_gravel", "coal_ore",     "iron_ore"};
    auto fg = [&](std::int32_t cx, std::int32_t cy) { return gen.getFG(cx, cy); };
    auto place = [&](std::int32_t y, BlockId block, const char* orientation) {
      gen.setFG(x, y, block);
      if (orientation) world.setDataFG(x, y, "orientation", orientation, false);
    };

    const std::int32_t h = gen.fgTop(x);
    // The step down is rolled from 1 to 10 each pass, and d stays below h - 1, so only rows h down
    // to 2 are visited.
    for (std::int32_t d = 0; d < h - 1; d = d + rolls.roll(1, 10)) {
      const std::int32_t y = h - d;
      if (!fg(x, y).isAir()) continue;
      // Both rolls are drawn for every air cell: a == 1 (1 in 4) tries mushrooms, otherwise b == 1
      // tries spikes, otherwise a cobweb or roots.
      const std::int32_t a = rolls.roll(1, 4);
      const std::int32_t b = rolls.roll(1, 3);
      if (a == 1) {
        // A mushroom prefers a supporting block on its right (when b is 1), then on its left on a
        // coin flip, then one below it, with no orientation stored.
        if (b == 1 && mushroomSupport.contains(fg(x + 1, y))) {
          place(y, k.mushrooms, "right");
        } else if (rolls.roll(1, 2) == 1 && mushroomSupport.contains(fg(x - 1, y))) {
          place(y, k.mushrooms, "left");
        } else if (mushroomSupport.contains(fg(x, y - 1))) {
          place(y, k.mushrooms, nullptr);
        }
      } else if (b == 1) {
        if (rolls.roll(1, 2) == 1 && spikeSupport.contains(fg(x, y - 1))) {
          place(y, k.spikes, "floor");
        } else if (spikeSupport.contains(fg(x, y + 1))) {
          place(y, k.spikes, "ceiling");
        }
      } else {
        const std::int32_t c = rolls.roll(1, 3);
        // The counter moves on once more whatever c is; the cobweb's roll
        // takes that x without moving it again.
        rolls.skip();
        if (c == 1) {
          // This roll goes straight to randomNumberSeed at the x that skip() raised; e == 1 starts
          // the search at variant 1, anything else at variant 2.
          const std::int32_t e = randomNumberSeed(static_cast<double>(rolls.currentX()), 1, 2, world);
          struct Variant {
            const char* kind;
            std::int32_t support[3][2];
            std::int32_t freeCell[2];
            std::int32_t at[2];
          };
          const Variant variants[4] = {
              {"cobweb1", {{x, y - 1}, {x - 1, y}, {x - 1, y + 1}}, {x, y + 1}, {x, y}},
              {"cobweb2", {{x, y - 1}, {x + 1, y}, {x + 1, y + 1}}, {x, y + 1}, {x, y}},
              {"cobweb3", {{x, y + 1}, {x - 1, y}, {x - 1, y - 1}}, {x, y - 1}, {x, y - 1}},
              {"cobweb4", {{x, y + 1}, {x + 1, y}, {x + 1, y - 1}}, {x, y - 1}, {x, y - 1}},
          };
          for (std::int32_t n = e == 1 ? 1 : 2; n <= 4; ++n) {
            const Variant& v = variants[n - 1];
            bool supported = true;
            for (const auto& cell : v.support) supported = supported && cobwebBlocks.contains(fg(cell[0], cell[1]));
            if (!supported) continue;
            // A supported variant without its free cell ends the attempt.
            if (fg(v.freeCell[0], v.freeCell[1]).isAir()) {
              // The orientation stored is the variant number; variants 3 and 4 hang from above and
              // sit one row lower, at y - 1.
              world.addObject(v.kind, v.at[0], v.at[1], Value::map({{"orientation", n}}), "");
            }
            break;
          }
        } else if (rootSupport.contains(fg(x, y + 1))) {
          place(y, k.roots, nullptr);
        }
      }
    }
  }
}

void WorldGenerator::layBedrock(Region& region, World& world) {
  const BlockId bedrock = ids().bedrock;
  const std::int32_t salt = regionSalt(region.x);
  for (std::int32_t i = 0; i < regionWidth; ++i) {
    const std::int32_t x = region.x * regionWidth + i;
    // WrapInt::add keeps i + 1 + salt in 32-bit wrapping arithmetic; a roll of 2 gives n = 3, so
    // rows 0, 1 and 2 turn to bedrock, and n is always 3 to 6.
    const std::int32_t n = randomNumberSeed(static_cast<double>(WrapInt::add(i + 1, salt)), 2, 5, world) + 1;
    for (std::int32_t y = 0; y < n; ++y) world.setFG(x, y, bedrock, false);
  }
}

Value WorldGenerator::chestItems(std::vector<std::optional<Item>> drawn, std::size_t slots) {
  // The panel shows positions 0 to 19; a stack drawn for a position past
  // them could never be taken out, so it moves to the first empty one.
  std::vector<Item> held;
  std::vector<Item> late;
  // The drawn index is the slot: within slots it is kept, a hole becoming an empty item; past them
  // only filled entries survive, in the late list.
  for (std::size_t position = 0; position < drawn.size(); ++position) {
    if (position < slots) {
      held.push_back(drawn[position] ? std::move(*drawn[position]) : Inventory::emptyItem());
    } else if (drawn[position]) {
      late.push_back(std::move(*drawn[position]));
    }
  }
  Inventory::fitLateStacks(held, std::move(late));
  // Holes are empty items, so every slot can be read and dropped by its type.
  return Inventory::containerList(held);
}

void WorldGenerator::placeBonusChests(Region& region, World& world) {
  const BlockId stone = ids().stone;
  const std::int32_t rx = region.x;
  GenerationWorld gen(world);
  Rolls rolls(world.seed, rx);
  std::int32_t i = 0;
  do {
    const std::int32_t x = rx * regionWidth + i;
    const std::int32_t h = gen.fgTop(x);
    // For a top at h = 100 rows 5 to 78 are tried; with h at 25 or lower top is 4 and no chest is
    // tried in the column.
    const std::int32_t top = std::max(h - 20, 5) - 1;
    for (std::int32_t y = 5; y < top; y = y + rolls.roll(1, 40)) {
      if (!(gen.getFG(x, y).isAir() && gen.getFG(x, y - 1) == stone)) continue;
      std::vector<std::optional<Item>> drawn;
      for (int stack = 0; stack < 5; ++stack) {
        // Five stacks per chest, each drawing kind, position 0 to 20 and count; a later stack at
        // the same position replaces the earlier one, and position 20 lies past a 20-slot chest,
        // so chestItems moves it.
        const std::int32_t kind = rolls.roll(0, static_cast<std::int32_t>(bonusChestItems.size()) - 1);
        const std::int32_t position = rolls.roll(0, 20);
        const BonusChestItem& entry = bonusChestItems[static_cast<std::size_t>(kind)];
        const std::int32_t count = rolls.roll(entry.min, entry.max);
        if (drawn.size() <= static_cast<std::size_t>(position)) drawn.resize(static_cast<std::size_t>(position) + 1);
        drawn[static_cast<std::size_t>(position)] = Item(entry.type, count);
      }
      world.addObject("chest", x, y, Value::map({{"items", chestItems(std::move(drawn))}, {"chestType", "battered"}}),
                      "");
    }
    // Columns advance by 1 to 5; the do-while means column 0 of the region is always tried.
    i = i + rolls.roll(1, 5);
  } while (i < regionWidth);
}
