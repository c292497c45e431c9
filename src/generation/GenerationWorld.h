#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <unordered_map>

#include "app/FloorInt.h"
#include "content/BlockData.h"
#include "content/BlockId.h"
#include "world/World.h"
#include "world/WorldChunk.h"

// The world as one generation step sees it. Writes go to the world's own
// block operations, every optional flag false. Reads find the cell the way
// `World.getFG` does (the chunk through `World.createChunk`, then the cell),
// but keep the chunks they have found, because a step reads hundreds of
// thousands of cells and the world looks each chunk up afresh. The three
// column-height queries scan the same rows as the world's (499 down to 1,
// through the same chunks), skip the chunks that hold no cells, and are
// cached; every write made through this object keeps the cache exact.
//
// Lives for one step only: anything may change the world between steps.
class GenerationWorld {
 public:
  explicit GenerationWorld(World& world) : world_(world) {}

  World& world() const { return world_; }

  BlockId getFG(double x, double y) {
    const BlockData* cell = cellAt(x, y);
    BlockId id = cell ? cell->fg : BlockId::air();
    if (verify) [[unlikely]] check(id, true, x, y);
    return id;
  }
  BlockId getBG(double x, double y) {
    const BlockData* cell = cellAt(x, y);
    BlockId id = cell ? cell->bg : BlockId::air();
    if (verify) [[unlikely]] check(id, false, x, y);
    return id;
  }
  bool setFG(double x, double y, BlockId id);
  bool setBG(double x, double y, BlockId id);
  void mineFG(double x, double y);
  void mineBG(double x, double y);

  // `World.getFGHeight`, `getFGHeight2` and `getBGHeight`: the row above the
  // highest (solid) block among rows 499 to 1, null for none.
  std::optional<std::int32_t> fgHeight(std::int32_t x) { return answer(AnyFG, x); }
  std::optional<std::int32_t> fgSolidHeight(std::int32_t x) { return answer(SolidFG, x); }
  std::optional<std::int32_t> bgHeight(std::int32_t x) { return answer(AnyBG, x); }
  // The same with null read as 0, as most stages read them.
  std::int32_t fgTop(std::int32_t x) { return fgHeight(x).value_or(0); }
  std::int32_t fgSolidTop(std::int32_t x) { return fgSolidHeight(x).value_or(0); }
  std::int32_t bgTop(std::int32_t x) { return bgHeight(x).value_or(0); }

  // Tests set this: every read and every height is then checked against the
  // world's own answer, and a difference throws std::logic_error.
  static bool verify;

 private:
  enum Query { AnyFG, SolidFG, AnyBG, QueryCount };
  struct Slot {
    std::uint64_t key = 0;
    WorldChunk* chunk = nullptr;
    bool used = false;
  };

  // Inline, as a step's reads are most of its work.
  const BlockData* cellAt(double x, double y) {
    const std::int32_t column = floorInt(x);
    const std::int32_t row = floorInt(y);
    // floor(v / 8) is the whole part's, shifted; the world's way for any
    // coordinate a region can hold.
    WorldChunk* chunk = std::abs(column) < (1 << 28) && std::abs(row) < (1 << 28)
                            ? chunkAt(column >> 3, row >> 3)
                            : chunkAt(floorInt(x * 0.125), floorInt(y * 0.125));
    if (!chunk || !chunk->blocks) return nullptr;
    const auto index = static_cast<std::uint32_t>((column & 7) * 8 + (row & 7));
    if ((chunk->blocks->present & (std::uint64_t{1} << index)) == 0) return nullptr;
    return &chunk->blocks->cells[index];
  }
  WorldChunk* chunkAt(std::int32_t cx, std::int32_t cy) {
    const std::uint64_t key = World::chunkKey(cx, cy);
    Slot& slot = chunks_[(static_cast<std::uint32_t>(cx) * 67u + static_cast<std::uint32_t>(cy)) % chunks_.size()];
    if (!slot.used || slot.key != key) [[unlikely]] findChunk(slot, cx, cy, key);
    return slot.chunk;
  }
  // Fills a slot of the chunk table from the world.
  void findChunk(Slot& slot, std::int32_t cx, std::int32_t cy, std::uint64_t key);
  // Throws when the world's own read of the cell differs from `id`.
  void check(BlockId id, bool foreground, double x, double y) const;
  std::optional<std::int32_t> answer(Query query, std::int32_t x);
  std::int32_t scan(Query query, std::int32_t x);
  std::optional<std::int32_t> ask(Query query, std::int32_t x) const;
  // Keeps a cached height exact after the cell (x, y) changed; `counts` says
  // whether the cell's new block is one the query looks for.
  void changed(Query query, double x, double y, bool counts);
  void forget(double x);

  World& world_;
  // A small direct-mapped table of the chunks found so far.
  std::array<Slot, 512> chunks_{};
  // Column to height, 0 standing for none (a found block gives at least 2).
  std::unordered_map<std::int32_t, std::int32_t> heights_[QueryCount];
};
