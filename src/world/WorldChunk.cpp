/*
 * Makes chunks and files them with their region. It gives access to the 64-slot cell grid through
 * a presence bitmask, keeps the update cells in the order they were added, and hands out fixed
 * text keys for cells. The cell grid, the update list and the keys all index a cell as x * 8 + y,
 * with x and y in 0 to 7. For example, (2, 5) is slot 21.
 */
#include "world/WorldChunk.h"

#include <algorithm>

#include "world/Region.h"
#include "world/World.h"

std::int32_t WorldChunk::lightingKeyIndex = 0;

std::shared_ptr<WorldChunk> WorldChunk::make(std::int32_t chunkX, std::int32_t chunkY, Region* region) {
  auto chunk = std::make_shared<WorldChunk>(chunkX, chunkY, region);
  // The chunk is built before the region files it.
  if (region) region->addWorldChunk(chunk);
  return chunk;
}

WorldChunk::WorldChunk(std::int32_t chunkX, std::int32_t chunkY, Region* region)
    : chunkX(chunkX),
      chunkY(chunkY),
      region(region),
      id("X" + std::to_string(chunkX) + "Y" + std::to_string(chunkY)) {}

WorldChunk::~WorldChunk() = default;

BlockData* WorldChunk::getBlock(std::int32_t x, std::int32_t y, bool create) {
  if (x < 0 || x > 7 || y < 0 || y > 7) return nullptr;
  // For example, (2, 5) gives bit 21.
  std::uint64_t bit = std::uint64_t{1} << (x * 8 + y);
  if (!blocks) {
    if (!create) return nullptr;
    // The grid is made lazily on the first create.
    blocks = std::make_unique<Cells>();
  }
  BlockData& cell = blocks->cells[static_cast<std::size_t>(x * 8 + y)];
  if ((blocks->present & bit) == 0) {
    if (!create) return nullptr;
    // A slot that is not marked present is reset before use, so a newly made cell is always empty.
    cell = BlockData();
    blocks->present |= bit;
  }
  return &cell;
}

const BlockData* WorldChunk::getBlock(std::int32_t x, std::int32_t y) const {
  if (x < 0 || x > 7 || y < 0 || y > 7 || !blocks) return nullptr;
  if ((blocks->present & (std::uint64_t{1} << (x * 8 + y))) == 0) return nullptr;
  return &blocks->cells[static_cast<std::size_t>(x * 8 + y)];
}

void WorldChunk::UpdateBlocks::set(std::int32_t x, std::int32_t y) {
  if (has(x, y)) return;
  // has blocks duplicates, so count_ stays at most 64.
  order_[count_++] = static_cast<std::uint8_t>(bit(x, y));
  mask_ |= std::uint64_t{1} << bit(x, y);
}

bool WorldChunk::UpdateBlocks::remove(std::int32_t x, std::int32_t y) {
  if (!has(x, y)) return false;
  const auto at = static_cast<std::uint8_t>(bit(x, y));
  mask_ &= ~(std::uint64_t{1} << at);
  auto* end = order_.data() + count_;
  // Shifts the later entries left by one, so the order of the rest is kept.
  std::copy(std::find(order_.data(), end, at) + 1, end, std::find(order_.data(), end, at));
  --count_;
  return true;
}

const std::string& WorldChunk::cellKey(std::int32_t x, std::int32_t y) {
  // The 64 keys are built on the first call and shared after that.
  static const std::array<std::string, 64> keys = [] {
    std::array<std::string, 64> k;
    for (int i = 0; i < 8; ++i) {
      for (int j = 0; j < 8; ++j) k[static_cast<std::size_t>(i * 8 + j)] = "bX" + std::to_string(i) + "Y" + std::to_string(j);
    }
    return k;
  }();
  // Both coordinates wrap with & 7. For example, (-1, 9) gives "bX7Y1".
  return keys[static_cast<std::size_t>((x & 7) * 8 + (y & 7))];
}
