#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "content/BlockData.h"
#include "content/BlockId.h"
#include "orvane/Value.h"
#include "world/Light.h"
#include "world/WorldKeyedMap.h"

class Region;
class World;
namespace orvane {
class QuadPoolEntity;
}

// An 8 by 8 square of blocks at chunk coordinates (chunkX, chunkY): the cells
// of both layers, the palette its record is stored with, its light sources,
// the cells that need per-frame block updates, the entities standing in it,
// the two quad pools that draw it and its place in the lighting atlas.
//
// Cells are addressed by local coordinates 0 to 7 (block x mod 8, block y mod
// 8). Every field is public: the world, its region, lighting, the chunk record
// and the game scene read and write them directly.
class WorldChunk : public std::enable_shared_from_this<WorldChunk> {
 public:
  // How a chunk lists an entity standing in it: the entity's key in its world
  // map and its kind ("mob", "drop" or "object").
  struct EntityRef {
    std::string id;
    std::string type;
    friend bool operator==(const EntityRef&, const EntityRef&) = default;
  };
  // A cell whose foreground kind asks for per-frame block updates.
  struct UpdateBlock {
    std::int32_t x = 0;
    std::int32_t y = 0;
    friend bool operator==(const UpdateBlock&, const UpdateBlock&) = default;
  };
  // The cells with per-frame block updates, in the order they were added. A
  // cell's key is cellKey(x, y).
  class UpdateBlocks {
   public:
    std::size_t size() const { return order_.size(); }
    bool empty() const { return order_.empty(); }
    auto begin() const { return order_.begin(); }
    auto end() const { return order_.end(); }
    const UpdateBlock& front() const { return order_.front(); }
    bool has(std::int32_t x, std::int32_t y) const { return (mask_ >> bit(x, y)) & 1u; }
    // Adds the cell at the end, or leaves it where it is.
    void set(std::int32_t x, std::int32_t y);
    bool remove(std::int32_t x, std::int32_t y);
    // A copy to walk while the block rules add and remove cells.
    std::vector<UpdateBlock> snapshot() const { return order_; }

   private:
    static unsigned bit(std::int32_t x, std::int32_t y) { return static_cast<unsigned>((x & 7) * 8 + (y & 7)); }
    std::vector<UpdateBlock> order_;
    std::uint64_t mask_ = 0;
  };
  // The cells of a chunk that has any: 64 slots indexed x * 8 + y, and which
  // of them hold a cell.
  struct Cells {
    std::array<BlockData, 64> cells;
    std::uint64_t present = 0;
  };

  // Builds the chunk and files it with its region (when it has one).
  static std::shared_ptr<WorldChunk> make(std::int32_t chunkX, std::int32_t chunkY, Region* region);
  WorldChunk(std::int32_t chunkX, std::int32_t chunkY, Region* region);
  ~WorldChunk();
  WorldChunk(const WorldChunk&) = delete;
  WorldChunk& operator=(const WorldChunk&) = delete;

  std::int32_t chunkX;
  std::int32_t chunkY;
  // The region that holds the chunk; it outlives the chunk's place in the
  // world (a region frees its chunks when it unloads).
  Region* region;
  // "X" + chunkX + "Y" + chunkY, for example X-3Y25.
  std::string id;
  // The palette the cells were last stored with; rebuilt by every serialize.
  std::vector<BlockId> blockRegistry;
  // Null until the first cell is made (or a record with cells is read).
  std::unique_ptr<Cells> blocks;
  std::optional<LightMap> lights;
  UpdateBlocks updateBlocks;
  std::optional<WorldKeyedMap<std::string, EntityRef>> entities;
  bool isLoaded = false;
  bool isRenderable = false;
  // The background and foreground pools, made by the chunk's first drawing
  // and kept for its life.
  std::shared_ptr<orvane::QuadPoolEntity> imageDataBG;
  std::shared_ptr<orvane::QuadPoolEntity> imageDataFG;
  std::int32_t lightingIndex = -1;
  std::int32_t lightingKey = -1;
  // Drawn frames to wait before the light map is baked again; -1: none due.
  std::int32_t staleLighting = -1;

  // The last lighting key handed out; keys are never reused in a run.
  static std::int32_t lightingKeyIndex;

  // The cell at local (x, y), or null. With create, a missing cell is made
  // first (empty on both layers). Coordinates outside 0..7 give null.
  BlockData* getBlock(std::int32_t x, std::int32_t y, bool create = false);
  const BlockData* getBlock(std::int32_t x, std::int32_t y) const;

  // Refills the drawing of the chunk from its cells and files it among the
  // world's drawn chunks; with relight the light map is baked last.
  void render(World& world, bool relight = true);
  // Empties both quad pools, background first.
  void clearPools();

  // The chunk record {"r", "b", "l", "e"}: rebuilds the palette from the
  // cells and may add ids to the region's registry.
  orvane::Value serialize();
  // Fills a newly made chunk from its record. Parts that cannot be read are
  // logged and left out; the rest is kept.
  void deserialize(const orvane::Value& record);

  // "bX" + x + "Y" + y for local coordinates 0 to 7.
  static const std::string& cellKey(std::int32_t x, std::int32_t y);
};

using EntityRef = WorldChunk::EntityRef;
