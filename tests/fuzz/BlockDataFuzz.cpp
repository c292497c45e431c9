// Block cell records come from save files, which may be torn or edited. The
// reader must either give a cell or a RecordError, never read past the
// record; a cell it gives must write and read back to the same cell.
//
// Input: the first byte is the size of the palette the record is read
// against, the rest is the record.

#include <cstdint>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "content/BlockData.h"

namespace {

const std::vector<BlockId>& ids() {
  static const std::vector<BlockId> all = [] {
    std::vector<BlockId> v = {BlockId("air"), BlockId("stone"), BlockId("dirt"), BlockId("wool")};
    while (v.size() < 256) v.emplace_back("fuzz_id_" + std::to_string(v.size()));
    return v;
  }();
  return all;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  std::vector<BlockId> palette(ids().begin(), ids().begin() + data[0]);
  BlockData cell;
  try {
    cell = BlockData::deserialize(std::span<const std::uint8_t>(data + 1, size - 1), palette);
  } catch (const BlockData::RecordError&) {
    return 0;
  }

  std::vector<BlockId> written;
  orvane::Bytes bytes = cell.serialize(written);
  BlockData again = BlockData::deserialize(bytes, written);
  if (!fuzz::sameCell(again, cell)) fuzz::fault("a cell read back differently");
  return 0;
}
