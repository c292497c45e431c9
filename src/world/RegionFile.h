#pragma once

#include <string>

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
};
