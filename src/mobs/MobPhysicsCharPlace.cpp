// Finding room for the body. The data file keeps the player's place from
// every region save while a changed cell waits up to 20 seconds in the chunk
// save queue, so a world left by a kill can hold the player in a tunnel whose
// cells were never written: inside rock, where no key moves it.
#include <algorithm>
#include <array>
#include <cstdlib>
#include <limits>
#include <vector>

#include "app/FloorInt.h"
#include "content/BlockInfo.h"
#include "mobs/MobPhysicsChar.h"
#include "world/World.h"

namespace mobs {

namespace {

// Standing on the ground, the feet rest a sixteenth deep in the top block.
constexpr double kRestingSink = 0.0625;

// How many rows deep a pool may be to break a fall: a body set down in a
// shallow one sinks to its bottom, from where a jump or a few strokes bring
// the head out; in a deep one it drowns unless it swims the whole time.
constexpr std::int32_t kDeepestWater = 3;

struct Offset {
  std::int32_t dc = 0;
  std::int32_t dr = 0;
};

// The cells within the radius around the body's own, nearest first; of
// equally near ones the same column, then upward, then leftward first.
const std::vector<Offset>& searchOrder() {
  static const std::vector<Offset> order = [] {
    constexpr std::int32_t r = MobPhysicsChar::kPlaceSearchRadius;
    std::vector<Offset> cells;
    for (std::int32_t dc = -r; dc <= r; ++dc) {
      for (std::int32_t dr = -r; dr <= r; ++dr) {
        if (dc * dc + dr * dr <= r * r) cells.push_back({dc, dr});
      }
    }
    std::sort(cells.begin(), cells.end(), [](const Offset& a, const Offset& b) {
      const std::int32_t da = a.dc * a.dc + a.dr * a.dr, db = b.dc * b.dc + b.dr * b.dr;
      if (da != db) return da < db;
      if (std::abs(a.dc) != std::abs(b.dc)) return std::abs(a.dc) < std::abs(b.dc);
      if (a.dr != b.dr) return a.dr > b.dr;
      return a.dc < b.dc;
    });
    return cells;
  }();
  return order;
}

bool inCellRange(std::int64_t n) {
  return n >= std::numeric_limits<std::int32_t>::min() && n <= std::numeric_limits<std::int32_t>::max();
}

// Whether the foreground block at (c, r) has the flag; nothing lies past the
// grid's ends.
bool cellHas(World& world, std::int64_t c, std::int64_t r, std::uint32_t flag) {
  if (!inCellRange(c) || !inCellRange(r)) return false;
  return BlockInfo::has(world.getFG(static_cast<std::int32_t>(c), static_cast<std::int32_t>(r)), flag);
}

// Something that hurts under the feet, in the body, beside it or right
// above the head of the body standing in column c above row r - 1: lava
// beside or above flows onto the place, and a lava column aside is no room.
bool hurtsAround(World& world, std::int64_t c, std::int64_t r) {
  for (std::int64_t row = r - 1; row <= r + 2; ++row) {
    if (cellHas(world, c, row, BlockInfo::Hurt)) return true;
  }
  for (std::int64_t row = r; row <= r + 1; ++row) {
    if (cellHas(world, c - 1, row, BlockInfo::Hurt) || cellHas(world, c + 1, row, BlockInfo::Hurt)) return true;
  }
  return false;
}

// The body standing in column c above row r - 1, and its head, which
// breathes in the body's upper cell, are out of any liquid. Water under the
// feet is no floor: the body sinks into it.
bool dryAt(World& world, std::int64_t c, std::int64_t r) {
  for (std::int64_t row = r - 1; row <= r + 1; ++row) {
    if (cellHas(world, c, row, BlockInfo::Liquid)) return false;
  }
  return true;
}

}  // namespace

orvane::Rectangle MobPhysicsChar::bodyBox(double x, double y) {
  // As wide as the feet, not the whole body: the side probes stop a walk
  // only once they touch a wall, so a player walking against one, or saved
  // in the middle of that step, overlaps it by a little and is not stuck.
  return orvane::Rectangle(x - 0.21875, y + 0.25, 0.4375, 1.4375);
}

bool MobPhysicsChar::cellsKnownAround(const World& world, double x) {
  // The reach spans less than a region, so its two end columns name every
  // region in it.
  static_assert(2 * kPlaceSearchRadius + 1 < 150);
  const std::int64_t column = floorInt(x);
  const std::int64_t lo = std::max<std::int64_t>(column - kPlaceSearchRadius, std::numeric_limits<std::int32_t>::min());
  const std::int64_t hi = std::min<std::int64_t>(column + kPlaceSearchRadius, std::numeric_limits<std::int32_t>::max());
  return world.generatedAt(static_cast<std::int32_t>(lo)) && world.generatedAt(static_cast<std::int32_t>(hi));
}

bool MobPhysicsChar::standsAt(World& world, double x, double y) {
  if (onGround(world, x, y)) return true;
  // Water breaks a fall only where it lies on ground: over a drop it runs
  // off and lets the body fall, over lava it lets the body sink in.
  const std::int32_t column = floorInt(x), under = floorInt(y - 1 + 0.5);
  if (!cellHas(world, column, under, BlockInfo::Liquid)) return false;
  // The body sinks to the bottom of the whole pool: the water it stands in
  // counts as well as the water under its feet.
  std::int32_t depth = 0;
  for (std::int64_t r = under + 1; depth <= kDeepestWater && cellHas(world, column, r, BlockInfo::Liquid); ++r) {
    ++depth;
  }
  for (std::int64_t r = under; depth <= kDeepestWater; --r) {
    if (cellHas(world, column, r, BlockInfo::Hurt)) return false;
    if (!cellHas(world, column, r, BlockInfo::Liquid)) return cellHas(world, column, r, BlockInfo::Solid);
    ++depth;
  }
  return false;
}

std::optional<orvane::Point> MobPhysicsChar::placeToFit(World& world, double x, double y) {
  auto clear = [&world](double px, double py) {
    const orvane::Rectangle box = bodyBox(px, py);
    return !blocked(world, box.x, box.y, box.get_width(), box.get_height());
  };
  // Only what keeps the player from walking out makes it stuck: a closed
  // door's slab in the doorway it stands in, or a wall it brushes, does not.
  if (clear(x, y) || !wallAt(world, x, y, -1) || !wallAt(world, x, y, 1)) return orvane::Point(x, y);
  // The body's own cell: its column, and the row whose resting height is
  // nearest to the feet.
  const std::int64_t column = floorInt(x);
  const std::int64_t row = floorInt(y + kRestingSink + 0.5);
  // The body standing in column c with the feet at the resting height above
  // row r - 1.
  auto fits = [&](std::int64_t c, std::int64_t r) {
    if (!inCellRange(c) || r < 0 || r > std::numeric_limits<std::int32_t>::max()) return false;
    if (!world.generatedAt(static_cast<std::int32_t>(c))) return false;
    return clear(static_cast<double>(c) + 0.5, static_cast<double>(r) - kRestingSink);
  };
  // A place in the air may lie over a cave or beside a cliff, and the fall
  // from it can kill: standing comes first, however far within reach. Of
  // standing places a dry one comes first: with the head in water the
  // player drowns, and a flooded chamber may be sealed. A place where the
  // body fits may still be a sealed pocket, as stuck as the rock. What stops
  // a walk is the body's room one column aside (the side probes span the
  // body's two rows), so a place with that room on either side comes before
  // a pocket. Last comes a place where something hurts the body there or
  // flows onto it.
  enum Rank {
    kDryStandsWithRoom,
    kDryStandsInPocket,
    kWetStandsWithRoom,
    kWetStandsInPocket,
    kAirWithRoom,
    kAirInPocket,
    kHurts,
    kRanks
  };
  std::array<std::optional<orvane::Point>, kRanks> nearest;
  for (const Offset& offset : searchOrder()) {
    const std::int64_t c = column + offset.dc, r = row + offset.dr;
    if (!fits(c, r)) continue;
    const orvane::Point place(static_cast<double>(c) + 0.5, static_cast<double>(r) - kRestingSink);
    int rank = kHurts;
    if (!hurtsAround(world, c, r)) {
      // Once nothing hurts beside the body, a column aside that fits is room.
      const bool room = fits(c - 1, r) || fits(c + 1, r);
      const int standing = dryAt(world, c, r) ? kDryStandsWithRoom : kWetStandsWithRoom;
      rank = (standsAt(world, place.x, place.y) ? standing : kAirWithRoom) + (room ? 0 : 1);
    }
    if (rank == kDryStandsWithRoom) return place;
    if (!nearest[rank]) nearest[rank] = place;
  }
  for (const std::optional<orvane::Point>& place : nearest) {
    if (place) return place;
  }
  return std::nullopt;
}

}  // namespace mobs
