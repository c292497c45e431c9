/*
 * Picks the atlas texture id of a placed block. `foreground` checks the block id against the table
 * from `ids` and hands cactus to the private `cactus` rule. Most other special blocks are settled
 * in place from one neighbour, a data entry or the clock. `Neighbours` bundles the world reads the
 * cactus and grass rules repeat, and `dataIs` does every text comparison of a cell's foreground
 * data.
 */
#include "lighting/BlockTextureRules.h"

#include <array>
#include <cmath>

#include "content/BlockInfo.h"
#include "lighting/WorldBlockReader.h"
#include "orvane/Mathz.h"

namespace {

struct Ids {
  BlockId cactus{"cactus"};
  BlockId rootsPlant{"roots_plant"};
  BlockId torch{"torch"};
  BlockId mushrooms{"mushrooms"};
  BlockId water{"water"};
  BlockId lava{"lava"};
  BlockId basaltColumn{"stone_basalt_column"};
  BlockId vinesOrange{"vines_orange"};
  BlockId spikes{"spikes"};
  BlockId dirtGrass{"dirt_grass"};
  int wood = BlockInfo::groupIndex("wood");
  int leaves = BlockInfo::groupIndex("leaves");
};

// A function-local static, so the ids and group indices are looked up once, on the first call, and
// shared by every later call.
const Ids& ids() {
  static const Ids table;
  return table;
}

constexpr std::array<std::string_view, 4> kWater{"water1", "water2", "water3", "water4"};
constexpr std::array<std::string_view, 4> kLava{"lava1", "lava2", "lava3", "lava4"};

// A text entry of a cell's foreground data compared as text; a missing entry
// (or a missing cell) matches nothing.
bool dataIs(const BlockData* cell, std::string_view key, std::string_view value) {
  if (!cell || !cell->dataFG.isMap()) return false;
  orvane::Value entry = cell->dataFG.get(key);
  if (entry.isNull()) return false;
  // A non-string entry is compared by its `toString` text.
  return entry.isString() ? entry.asString() == value : entry.toString() == value;
}

// The reads of the cactus and grass rules.
struct Neighbours {
  WorldBlockReader& blocks;
  bool isCactus(std::int32_t x, std::int32_t y) { return blocks.fg(x, y) == ids().cactus; }
  bool solid(std::int32_t x, std::int32_t y) { return BlockInfo::has(blocks.fg(x, y), BlockInfo::Solid); }
  // Support for a segment: a solid block or another cactus.
  bool holds(std::int32_t x, std::int32_t y) { return solid(x, y) || isCactus(x, y); }
  bool orientation(std::int32_t x, std::int32_t y, std::string_view value) {
    return dataIs(blocks.cell(x, y), "orientation", value);
  }
};

}  // namespace

std::int32_t BlockTextureRules::waterFrame(double timeMs) {
  // Seconds modulo 2, scaled to four steps: 1300 ms gives 1.3, then 2.6, floor 2, frame 3.
  return static_cast<std::int32_t>(std::floor(orvane::Mathz::modulus(timeMs / 1000, 2) * 0.5 * 4)) + 1;
}

std::int32_t BlockTextureRules::lavaFrame(double timeMs) {
  // Seconds modulo 4, one step a second: 6500 ms gives 2.5, floor 2, frame 3.
  return static_cast<std::int32_t>(std::floor(orvane::Mathz::modulus(timeMs / 1000, 4) * 0.25 * 4)) + 1;
}

std::string_view BlockTextureRules::background(WorldBlockReader& blocks, std::int32_t x, std::int32_t y, BlockId bg) {
  // Y grows upward, so y + 1 is the cell above; a column with no basalt above shows its top.
  if (bg == ids().basaltColumn && blocks.bg(x, y + 1) != ids().basaltColumn) return "stone_basalt_column_top";
  return bg.name();
}

std::string_view BlockTextureRules::foreground(WorldBlockReader& blocks, std::int32_t x, std::int32_t y, BlockId fg,
                                               double timeMs) {
  const Ids& k = ids();
  if (fg == k.cactus) return cactus(blocks, x, y);
  if (fg == k.rootsPlant) {
    // A checkerboard: x + y even gives the first texture, odd the second.
    return orvane::Mathz::modulus(static_cast<double>(x) + y, 2) == 0 ? "roots_plant1" : "roots_plant2";
  }
  if (fg == k.torch || fg == k.mushrooms) {
    const BlockData* cell = blocks.cell(x, y);
    if (dataIs(cell, "orientation", "left")) return fg == k.torch ? "torch1" : "mushrooms1";
    if (dataIs(cell, "orientation", "right")) return fg == k.torch ? "torch2" : "mushrooms2";
    return fg.name();
  }
  // The mask keeps the index within the four entries of the array.
  if (fg == k.water) return kWater[static_cast<std::size_t>(waterFrame(timeMs) - 1) & 3];
  if (fg == k.lava) return kLava[static_cast<std::size_t>(lavaFrame(timeMs) - 1) & 3];
  if (fg == k.basaltColumn && blocks.fg(x, y + 1) != k.basaltColumn) return "stone_basalt_column_top";
  // Vines hang downward; the lowest cell, with no vines below it at y - 1, shows the bottom
  // texture.
  if (fg == k.vinesOrange && blocks.fg(x, y - 1) != k.vinesOrange) return "vines_orange_bottom";
  if (fg == k.spikes) return dataIs(blocks.cell(x, y), "orientation", "ceiling") ? "spikes_ceiling" : "spikes_floor";
  // Solid ground on one side only picks an edge variant; both sides or neither fall through to the
  // plain name.
  if (fg == k.dirtGrass) {
    Neighbours n{blocks};
    const bool left = n.solid(x - 1, y);
    const bool right = n.solid(x + 1, y);
    if (!left && right) return "dirt_grass21";
    if (left && !right) return "dirt_grass22";
  }
  return fg.name();
}

std::string_view BlockTextureRules::cactus(WorldBlockReader& blocks, std::int32_t x, std::int32_t y) {
  Neighbours n{blocks};
  // Cap: nothing grows above.
  if (!n.isCactus(x, y + 1)) {
    return dataIs(blocks.cell(x, y), "flowered", "true") ? "cactus_cap_flower" : "cactus_cap";
  }
  // Arm: the segment hangs beside a trunk.
  if (!n.holds(x, y - 1)) {
    if (n.orientation(x, y, "left")) return "cactus_connects_left";
    if (n.orientation(x, y, "right")) return "cactus_connects_right";
    // With no orientation stored, the arm connects left when the cactus to its left has cactus
    // above and stands on support, which makes that neighbour a trunk.
    if (n.isCactus(x - 1, y) && n.isCactus(x - 1, y + 1) && n.holds(x - 1, y - 1)) return "cactus_connects_left";
    if (n.isCactus(x + 1, y)) return "cactus_connects_right";
    return "cactus";
  }
  // Trunk: standing on something, with an arm on either side or none.
  const bool left = n.isCactus(x - 1, y) && !n.holds(x - 1, y - 1) &&
                    (n.orientation(x - 1, y, "right") ||
                     (!n.orientation(x - 1, y, "left") && (!n.isCactus(x - 2, y + 1) || !n.holds(x - 2, y - 1))));
  // An unsupported cactus to the right is a branch unless it is marked as connecting further
  // right.
  const bool right = n.isCactus(x + 1, y) && !n.holds(x + 1, y - 1) && !n.orientation(x + 1, y, "right");
  if (left && right) return "cactus_branches_left_and_right";
  if (left) return "cactus_branches_left";
  if (right) return "cactus_branches_right";
  return "cactus";
}

std::string_view BlockTextureRules::leavesOverlay(WorldBlockReader& blocks, std::int32_t x, std::int32_t y,
                                                  BlockId fg) {
  const Ids& k = ids();
  // An empty view means no overlay; only wood takes one.
  if (!BlockInfo::inBlockGroup(k.wood, fg)) return {};
  const BlockId left = blocks.fg(x - 1, y);
  const BlockId right = blocks.fg(x + 1, y);
  if (!BlockInfo::inBlockGroup(k.leaves, left) || !BlockInfo::inBlockGroup(k.leaves, right)) return {};
  std::string_view l = left.name();
  std::string_view r = right.name();
  // If the first n characters match, the shorter id starts the longer one and is the result:
  // "leaves_orange" (13) against "leaves_orange_flower" compares 13 characters and returns
  // "leaves_orange". Two equal ids return the whole id.
  const std::size_t n = std::min(l.size(), r.size());
  if (l.substr(0, n) != r.substr(0, n)) return {};
  return l.substr(0, n);
}
