#pragma once

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "content/BlockId.h"
#include "orvane/Value.h"

// The cell of one block position: the foreground and background block ids and
// an optional data map per layer (a placed block's orientation, the colour of
// wool, the "player" mark on a background the player placed).
//
// A chunk stores each cell as a byte record whose ids are one-byte indices
// into a palette of ids kept beside the cells (little-endian, no version):
//
//   [fg index][bg index]                                    2 bytes: no data
//   [fg index][bg index][N1][fg JSON]                       6 + N1: fg data
//   [fg index][bg index][N1][fg JSON][N2][bg JSON]          10 + N1 + N2: both
//   [fg index][bg index][-1][N2][bg JSON]                   10 + N2: bg data only
//
// N1 and N2 are 32-bit signed byte counts of compact UTF-8 JSON. The last
// shape marks the missing foreground map with the length -1, which no other
// record uses; without it the background data of such a cell was lost.
class BlockData {
 public:
  // A malformed byte record: too short for what it announces, a negative
  // length, a palette index outside the palette, or data that is not a JSON
  // object. The cell is not made; the caller decides what to do.
  class RecordError : public std::runtime_error {
   public:
    using std::runtime_error::runtime_error;
  };

  // Air on both layers reads the same whether it was set or never set.
  BlockId fg;
  BlockId bg;
  // A string-keyed map, or null when the block carries no data.
  orvane::Value dataFG;
  orvane::Value dataBG;

  BlockId get_fg() const noexcept { return fg; }
  BlockId get_bg() const noexcept { return bg; }
  void resetFG();
  void resetBG();

  // The byte record of this cell against the palette, which gains the ids it
  // lacks (foreground first). Removes a non-null "h" entry from the cell's own
  // data maps before writing them. Throws std::length_error when an id would
  // need a palette index past 255.
  orvane::Bytes serialize(std::vector<BlockId>& palette);
  // The same, appended to `out`.
  void serializeInto(orvane::Bytes& out, std::vector<BlockId>& palette);
  // Reads a byte record written against the palette; never changes the
  // palette and never reads past the record. Throws RecordError.
  static BlockData deserialize(std::span<const std::uint8_t> record, const std::vector<BlockId>& palette);
};
