#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iterator>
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
  // cell's key is cellKey(x, y). Held in the chunk itself, a byte a cell: a
  // loaded region has thousands of them.
  class UpdateBlocks {
   public:
    class Iterator {
     public:
      using value_type = UpdateBlock;
      using reference = UpdateBlock;
      using difference_type = std::ptrdiff_t;
      using iterator_category = std::forward_iterator_tag;
      Iterator() = default;
      explicit Iterator(const std::uint8_t* at) : at_(at) {}
      UpdateBlock operator*() const { return cell(*at_); }
      Iterator& operator++() {
        ++at_;
        return *this;
      }
      Iterator operator++(int) {
        Iterator before = *this;
        ++at_;
        return before;
      }
      bool operator==(const Iterator& other) const { return at_ == other.at_; }

     private:
      const std::uint8_t* at_ = nullptr;
    };

    std::size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    Iterator begin() const { return Iterator(order_.data()); }
    Iterator end() const { return Iterator(order_.data() + count_); }
    UpdateBlock front() const { return cell(order_[0]); }
    bool has(std::int32_t x, std::int32_t y) const { return (mask_ >> bit(x, y)) & 1u; }
    // Adds the cell at the end, or leaves it where it is.
    void set(std::int32_t x, std::int32_t y);
    bool remove(std::int32_t x, std::int32_t y);
    // A copy to walk while the block rules add and remove cells.
    std::vector<UpdateBlock> snapshot() const { return std::vector<UpdateBlock>(begin(), end()); }

   private:
    static unsigned bit(std::int32_t x, std::int32_t y) { return static_cast<unsigned>((x & 7) * 8 + (y & 7)); }
    static UpdateBlock cell(std::uint8_t at) { return UpdateBlock{at >> 3, at & 7}; }
    std::uint64_t mask_ = 0;
    std::array<std::uint8_t, 64> order_{};
    std::uint8_t count_ = 0;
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

  // The pieces of the record, for a writer that writes it without building
  // it (the region file):
  // The cells' byte records against a palette rebuilt from the cells, as
  // serialize makes them: a cell without data is its two palette indices.
  struct RecordCells {
    // The cells there are, bit x * 8 + y; record order is x, then y.
    std::uint64_t present = 0;
    // Foreground and background palette index of every cell there is.
    std::array<std::uint8_t, 128> indices{};
    // The byte records of the cells with data, in record order.
    std::vector<std::pair<std::uint8_t, orvane::Bytes>> withData;
  };
  // Rebuilds the palette; false (and nothing changed) without a cell grid.
  bool recordCells(RecordCells& out);
  // The same, kept from the last time while no cell was written since
  // (cellWrites) and no cell has data (a data map can change in the hands
  // of whoever holds it): most chunks of a region are the same from one
  // save to the next, and reading all their cells again is most of a save.
  bool cachedRecordCells(RecordCells& out);
  // Writes into the chunk's cells so far (World counts them).
  std::uint32_t cellWrites = 0;
  // Waiting in the world's list of records to make again (World::remakeRecords).
  bool recordRemakeQueued = false;
  // "r": the region registry's index of every palette id, appending those
  // it lacks; appended to out.
  void recordRegistryIndices(std::vector<std::int32_t>& out) const;
  // "l" and "e": null without a light map or an entity map.
  orvane::Value recordLights() const;
  orvane::Value recordEntities() const;
  // Fills a newly made chunk from its record, when the game could have
  // written the record: "r" a list of at most 256 registry indices, each
  // naming an id a kind has (Region::namedId), and "b" null or at most 8
  // columns of at most 8 cells, each null or the Base64 text of a cell
  // record whose indices the palette holds. For any other record nothing of
  // the chunk changes and false comes back: its reader tells once and makes
  // the chunk otherwise. A light or an entity reference that cannot be used
  // is left out with a warning, the rest kept.
  bool deserialize(const orvane::Value& record);
  // A record as a region file holds it, read without its cell lists
  // (RegionFile): "l" and "e" as read, "r" as numbers, and for every cell
  // there is the index of its text in the file's string table, with the
  // lengths of the lists as the file gave them.
  struct StoredRecord {
    orvane::Value lights;
    orvane::Value entities;
    std::vector<std::int32_t> palette;
    bool grid = false;
    std::size_t columns = 0;
    // The columns that are lists (the others are null), and their lengths.
    std::uint8_t lists = 0;
    std::array<std::size_t, 8> rows{};
    std::uint64_t present = 0;
    std::array<std::uint32_t, 64> cells{};
  };
  // The same as deserialize of the record the stored one stands for. pairs
  // caches, by string index, the two bytes of a cell text without data
  // (first byte * 256 + second; -1 for another text, -2 not yet known).
  bool deserialize(const StoredRecord& record, const std::vector<orvane::Value>& strings,
                   std::vector<std::int32_t>& pairs);

  // "bX" + x + "Y" + y for local coordinates 0 to 7.
  static const std::string& cellKey(std::int32_t x, std::int32_t y);

 private:
  struct RecordCache {
    std::uint32_t cellWrites = 0;
    RecordCells cells;
  };
  // Made by the first save that finds the chunk without data cells.
  std::unique_ptr<RecordCache> recordCache_;
  // The x of the chunk's region, for messages; 0 without one.
  std::int32_t regionX() const;
  // A warning of reading the chunk's record, told as its region's (which
  // counts it while its file is read).
  void warnRead(const std::string& line) const;
  // The parts of deserialize.
  struct ReadCells;
  void readLights(const orvane::Value& l);
  void readEntities(const orvane::Value& e);
  // The palette as the record names it; false when it names an entry the
  // game could not have written.
  bool readPalette(std::size_t entries, const std::function<double(std::size_t)>& indexAt, ReadCells& read) const;
  static bool readCell(std::int32_t x, std::int32_t y, const orvane::Value& text, ReadCells& read);
  // Takes what the record gave: its lights and entities, its palette and
  // its cells.
  void commit(const orvane::Value& l, const orvane::Value& e, ReadCells& read);
};

using EntityRef = WorldChunk::EntityRef;
