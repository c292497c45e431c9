#pragma once

#include <array>
#include <cstdint>

#include "content/BlockData.h"
#include "content/BlockId.h"
#include "world/WorldChunk.h"

class World;

// Reads the cells around one place many times over, as light rays and chunk
// drawing do: each chunk is fetched once through World::createChunk and kept
// in a small table, so a read costs a shift and an index instead of a region
// and chunk lookup. Reading through it has the same effects as World::getFG
// and getBG (a chunk is made and loaded on first touch).
//
// Live for one pass only: the chunks it remembers may leave memory between
// frames.
class WorldBlockReader {
 public:
  explicit WorldBlockReader(World& world) : world_(world) {}
  WorldBlockReader(const WorldBlockReader&) = delete;
  WorldBlockReader& operator=(const WorldBlockReader&) = delete;

  // The cell at block (x, y), or null for a cell never made or a chunk whose
  // region is not in memory.
  const BlockData* cell(std::int32_t x, std::int32_t y) {
    const WorldChunk* c = chunk(x >> 3, y >> 3);
    if (!c || !c->blocks) return nullptr;
    // The chunk's own cell table, read as WorldChunk::getBlock reads it.
    const auto slot = static_cast<unsigned>((x & 7) * 8 + (y & 7));
    if (((c->blocks->present >> slot) & 1u) == 0) return nullptr;
    return &c->blocks->cells[slot];
  }
  BlockId fg(std::int32_t x, std::int32_t y) {
    const BlockData* c = cell(x, y);
    return c ? c->fg : BlockId::air();
  }
  BlockId bg(std::int32_t x, std::int32_t y) {
    const BlockData* c = cell(x, y);
    return c ? c->bg : BlockId::air();
  }
  // The chunk at chunk coordinates as World::createChunk gives it.
  WorldChunk* chunk(std::int32_t cx, std::int32_t cy) {
    Entry& e = entries_[static_cast<std::size_t>(((cx & 7) << 3) | (cy & 7))];
    if (e.filled && e.cx == cx && e.cy == cy) return e.chunk;
    return fetch(e, cx, cy);
  }
  World& world() { return world_; }

 private:
  struct Entry {
    std::int32_t cx = 0;
    std::int32_t cy = 0;
    WorldChunk* chunk = nullptr;
    bool filled = false;
  };
  WorldChunk* fetch(Entry& entry, std::int32_t cx, std::int32_t cy);

  World& world_;
  // Direct-mapped on the low bits of both chunk coordinates.
  std::array<Entry, 64> entries_{};
};
