#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "orvane/SerializationLeftOut.h"
#include "orvane/Value.h"
#include "world/WorldChunk.h"

class Region;

// The text of a region's file, written straight from the region. The
// region's store keeps no record for a chunk the region holds in memory, only
// a marker (Region::chunkInMemory) under the chunk's keys: the chunk is its
// own record. This writes the store's map item by item, and each marked
// chunk's record from the chunk itself, giving the text Serializer::write
// gives for the map with every record in place, byte for byte (key order and
// string table included), without building those records.
//
// Before writing, it rebuilds the palette of every marked chunk and adds the
// ids they use to the region's registry, in the order of the region's chunk
// map, as serializing each chunk would.
class RegionFile {
 public:
  RegionFile() = delete;

  // Appends the text to out. Throws std::logic_error when the map marks a
  // chunk the region no longer holds (the record would be lost), and what
  // serializing a chunk or writing a value throws.
  static void write(Region& region, std::string& out);

  // What the text is written from, taken from the region at one moment: the
  // marked chunks' palettes, registry indices, lights and entities, and the
  // region's map, its chunk list as a list. Taken `apart`, every value is a
  // copy, so the text can be written on another thread while the region
  // changes on; otherwise the values are the region's own, and the text
  // must be written before the region changes. Throws std::logic_error when
  // the map marks a chunk the region no longer holds.
  struct Snapshot {
    struct Chunk {
      bool grid = false;
      WorldChunk::RecordCells cells;
      // Where its "r" lies in the registry indices of all of them.
      std::size_t registryFrom = 0;
      std::size_t registryTo = 0;
      orvane::Value lights;
      orvane::Value entities;
    };
    // An entry of a column of the chunk list: a chunk taken (its index in
    // chunks), or the record the map holds.
    struct Record {
      std::string y;
      std::optional<std::size_t> chunk;
      orvane::Value record;
    };
    // A column of the chunk list: its records, or the value of another kind
    // the map holds there.
    struct Column {
      std::string x;
      std::optional<orvane::Value> other;
      std::vector<Record> records;
    };
    // The region's map; under "worldChunks", when that is a map, chunkList
    // is written instead.
    orvane::Value data;
    std::optional<std::vector<Column>> chunkList;
    std::vector<Chunk> chunks;
    std::vector<std::int32_t> registry;
  };
  static std::shared_ptr<const Snapshot> snapshot(Region& region, bool apart);
  static void write(const Snapshot& snapshot, std::string& out);

  // Chunk records read without their cell lists, until the region's chunks
  // are filled from them: the map holds a placeholder (a list of the
  // record's index, this very object) in each one's place.
  struct Stored {
    std::vector<orvane::Value> strings;
    // The cell bytes of each string, found once (WorldChunk::deserialize).
    std::vector<std::int32_t> pairs;
    std::vector<std::pair<orvane::Value, WorldChunk::StoredRecord>> records;
    // A key the chunk list gives more than once, which the game never
    // writes: a chunk column (y empty) or a chunk, with every value the text
    // gives under it, in the text's order, across every copy of its column.
    // The map holds the last, as the plain reader leaves it.
    struct Repeated {
      std::string x;
      std::string y;
      std::vector<orvane::Value> copies;
    };
    std::vector<Repeated> repeated;
    // The stored record a value of the map stands for, or null.
    const WorldChunk::StoredRecord* find(const orvane::Value& placeholder) const;
  };
  // Reads a region file's text as Unserializer::read does with the same
  // leftOut (the same map, the same errors, the same values left out),
  // except that the records of the chunks, when they have the shape this
  // game writes, go to `stored` instead, and the keys of the chunk list the
  // text repeats are told there.
  static orvane::Value read(std::string_view text, Stored& stored, orvane::SerializationLeftOut* leftOut = nullptr);
  // The record a stored one stands for, as Unserializer::read would have
  // given it.
  static orvane::Value recordValue(const WorldChunk::StoredRecord& record, const std::vector<orvane::Value>& strings);
};
