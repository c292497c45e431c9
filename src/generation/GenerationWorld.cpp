/*
 * Wraps a World for terrain generation. Writes go through to the world, and three column-height
 * queries are answered from per-query caches that each write keeps current. `answer` fills a
 * missing entry by scanning chunks from the top down with `scan`. `changed` raises or drops an
 * entry after a write, and `forget` drops a whole column after a refused write. With `verify` set,
 * every answer is compared with the world's own height query, and a mismatch throws.
 */
#include "generation/GenerationWorld.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "content/BlockData.h"
#include "content/BlockInfo.h"
#include "world/World.h"
#include "world/WorldChunk.h"

bool GenerationWorld::verify = false;

namespace {

// The rows the height queries scan.
constexpr std::int32_t kLowestRow = 1;
constexpr std::int32_t kHighestRow = World::kHighestRow;

bool isSolid(BlockId id) { return BlockInfo::has(id, BlockInfo::Solid); }

}  // namespace

void GenerationWorld::findChunk(Slot& slot, std::int32_t cx, std::int32_t cy, std::uint64_t key) {
  slot.chunk = world_.createChunk(cx, cy);
  slot.key = key;
  // A region that is not loaded gives no chunk; ask again next time.
  slot.used = slot.chunk != nullptr;
}

void GenerationWorld::check(BlockId mine, bool foreground, double x, double y) const {
  const BlockId world = foreground ? world_.getFG(x, y) : world_.getBG(x, y);
  if (mine != world) {
    // The message carries both block names and the coordinates, so the cell where generation and
    // world diverge can be found.
    throw std::logic_error("Generation read " + mine.name() + " at " + std::to_string(x) + ", " + std::to_string(y) +
                           " where the world has " + world.name());
  }
}

bool GenerationWorld::setFG(double x, double y, BlockId id) {
  if (!world_.setFG(x, y, id, false)) {
    // A refused write changes nothing, but nothing is lost by asking again.
    forget(x);
    return false;
  }
  // Both foreground caches follow the write. A non-air block that is not solid raises the AnyFG
  // height but, if it replaces the top solid block, drops the SolidFG entry.
  changed(AnyFG, x, y, !id.isAir());
  changed(SolidFG, x, y, isSolid(id));
  return true;
}

bool GenerationWorld::setBG(double x, double y, BlockId id) {
  if (!world_.setBG(x, y, id, false)) {
    forget(x);
    return false;
  }
  changed(AnyBG, x, y, !id.isAir());
  return true;
}

void GenerationWorld::mineFG(double x, double y) {
  // Mining's result is not checked. Both foreground caches treat the cell as empty afterwards.
  world_.mineFG(x, y, false, false);
  changed(AnyFG, x, y, false);
  changed(SolidFG, x, y, false);
}

void GenerationWorld::mineBG(double x, double y) {
  world_.mineBG(x, y, false, false);
  changed(AnyBG, x, y, false);
}

std::optional<std::int32_t> GenerationWorld::ask(Query query, std::int32_t x) const {
  switch (query) {
    case AnyFG:
      return world_.getFGHeight(x);
    case SolidFG:
      return world_.getFGHeight2(x);
    default:
      return world_.getBGHeight(x);
  }
}

std::int32_t GenerationWorld::scan(Query query, std::int32_t x) {
  // Chunks are 8 by 8, so x * 0.125 floored gives the chunk column and x & 7 the column inside it.
  // For x = -3, cx is -1 and lx is 5, and -8 + 5 gives back -3.
  const std::int32_t cx = floorInt(x * 0.125);
  const std::int32_t lx = x & 7;
  // The same chunks, top down, as the world's row-by-row scan visits.
  for (std::int32_t cy = kHighestRow >> 3; cy >= 0; --cy) {
    const WorldChunk* chunk = chunkAt(cx, cy);
    if (!chunk || !chunk->blocks) continue;
    // Only rows 1 to kHighestRow are scanned, so row 0 never counts, and the top chunk is cut off
    // at kHighestRow.
    const std::int32_t top = std::min(kHighestRow, cy * 8 + 7);
    const std::int32_t bottom = std::max(kLowestRow, cy * 8);
    for (std::int32_t y = top; y >= bottom; --y) {
      const BlockData* cell = chunk->getBlock(lx, y & 7);
      if (!cell) continue;
      const BlockId id = query == AnyBG ? cell->bg : cell->fg;
      // A height is one past the top matching row. A column with no match anywhere gives 0, which
      // `answer` turns into no height.
      if (query == SolidFG ? isSolid(id) : !id.isAir()) return y + 1;
    }
  }
  return 0;
}

std::optional<std::int32_t> GenerationWorld::answer(Query query, std::int32_t x) {
  auto& heights = heights_[query];
  auto found = heights.find(x);
  std::int32_t height;
  if (found != heights.end()) {
    height = found->second;
  } else {
    height = scan(query, x);
    // Only a miss scans. The stored entry then stays until a write through `changed` or a call to
    // `forget` drops it.
    heights.emplace(x, height);
  }
  // Hits are checked too, so a cache left stale by a write that bypassed `changed` shows up at its
  // next read.
  if (verify) {
    std::int32_t actual = ask(query, x).value_or(0);
    if (actual != height) {
      throw std::logic_error("Column height " + std::to_string(height) + " of column " + std::to_string(x) +
                             " differs from the world's " + std::to_string(actual));
    }
  }
  if (height == 0) return std::nullopt;
  return height;
}

void GenerationWorld::changed(Query query, double x, double y, bool counts) {
  auto& heights = heights_[query];
  auto found = heights.find(floorInt(x));
  if (found == heights.end()) return;
  std::int32_t row = floorInt(y);
  // Rows outside the scanned range never change a cached height.
  if (row < kLowestRow || row > kHighestRow) return;
  if (counts) {
    // Example: a cached height of 10 means the top block is at row 9. A block written at row 14
    // raises it to 15, while one at row 5 leaves it at 10.
    if (row + 1 > found->second) found->second = row + 1;
  } else if (row + 1 == found->second) {
    // The highest block went away: the next one down is unknown here.
    heights.erase(found);
  }
}

void GenerationWorld::forget(double x) {
  std::int32_t column = floorInt(x);
  // The column leaves all three caches, so the next answer for it scans again.
  for (auto& heights : heights_) heights.erase(column);
}
