/*
 * Writes and reads the byte record of one block cell. serializeInto turns both ids into one-byte
 * palette indices, adding unseen ids to the shared palette, and appends each layer's map as
 * length-prefixed JSON. deserialize walks the same layout through RecordReader, which checks every
 * length against the bytes left and throws RecordError on any mismatch. A record reads back
 * correctly only against the palette it was written with, in the same order.
 */
#include "content/BlockData.h"

#include <algorithm>
#include <limits>
#include <nlohmann/json.hpp>

#include "orvane/Helpers.h"

using orvane::Value;
using Json = nlohmann::ordered_json;

namespace {

// Data maps are flat in practice; the cap keeps a hostile record from
// exhausting the stack when the parsed text is turned into maps.
constexpr int kMaxDepth = 64;

void appendInt32(orvane::Bytes& out, std::int32_t n) {
  auto u = static_cast<std::uint32_t>(n);
  // Little-endian, low byte first: 300 gives 2C 01 00 00, and -1 gives FF FF FF FF.
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<std::uint8_t>(u >> shift));
}

void writeMap(orvane::Bytes& out, const Value& map) {
  // An "h" entry is never stored.
  if (const Value* h = map.asMap().find(std::string_view("h")); h && !h->isNull()) map.remove("h");
  std::string text =
      orvane::Helpers::objectifyObjectsInMap<Json>(map).dump(-1, ' ', false, Json::error_handler_t::replace);
  // The length must fit the signed 32-bit prefix that deserialize reads back.
  if (text.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
    throw std::length_error("Block data is too large to store");
  }
  appendInt32(out, static_cast<std::int32_t>(text.size()));
  out.insert(out.end(), text.begin(), text.end());
}

std::size_t paletteIndex(std::vector<BlockId>& palette, BlockId id) {
  // An id's index is its position in the palette, found by linear search.
  auto found = std::find(palette.begin(), palette.end(), id);
  if (found != palette.end()) return static_cast<std::size_t>(found - palette.begin());
  // An index is one byte; a chunk's 64 cells never need more than 128 ids.
  if (palette.size() >= 256) throw std::length_error("A block palette holds at most 256 ids");
  palette.push_back(id);
  return palette.size() - 1;
}

class RecordReader {
 public:
  RecordReader(std::span<const std::uint8_t> bytes, std::size_t start) : bytes_(bytes), at_(start) {}

  bool atEnd() const { return at_ >= bytes_.size(); }

  std::int32_t length(const char* layer) {
    // Called only while bytes remain, so the subtraction cannot wrap.
    if (bytes_.size() - at_ < 4) {
      fail("ends inside the " + std::string(layer) + " data length at offset " + std::to_string(at_));
    }
    std::uint32_t u = 0;
    for (int i = 0; i < 4; ++i) u |= static_cast<std::uint32_t>(bytes_[at_ + i]) << (8 * i);
    at_ += 4;
    return static_cast<std::int32_t>(u);
  }

  Value map(std::int32_t size, const char* layer) {
    std::size_t start = at_;
    // Here a -1 is an error, since only the foreground length may use it; the reported offset
    // points at the length field.
    if (size < 0) {
      fail("has a negative " + std::string(layer) + " data length " + std::to_string(size) + " at offset " +
           std::to_string(start - 4));
    }
    // Compared against the bytes left rather than adding to at_, so a huge size cannot overflow.
    if (static_cast<std::size_t>(size) > bytes_.size() - at_) {
      fail("is too short for " + std::to_string(size) + " bytes of " + layer + " data at offset " +
           std::to_string(start));
    }
    at_ += static_cast<std::size_t>(size);
    const char* text = reinterpret_cast<const char*>(bytes_.data() + start);
    bool tooDeep = false;
    Json json = Json::parse(
        text, text + size,
        [&tooDeep](int depth, Json::parse_event_t, Json&) {
          // Once too deep, every later callback also answers false, discarding the elements.
          if (depth > kMaxDepth) tooDeep = true;
          return !tooDeep;
        },
        false);
    // Depth is checked before validity, so the error names the nesting and not invalid JSON.
    if (tooDeep) fail("holds " + std::string(layer) + " data nested too deeply");
    if (json.is_discarded()) fail("holds " + std::string(layer) + " data that is not valid JSON");
    // Arrays, strings and numbers are rejected, so every data layer read back is a map.
    if (!json.is_object()) fail("holds " + std::string(layer) + " data that is not a JSON object");
    return orvane::Helpers::mappifyObjectsInMap(json);
  }

  [[noreturn]] void fail(const std::string& what) const {
    throw BlockData::RecordError("Block record of " + std::to_string(bytes_.size()) + " bytes " + what);
  }

 private:
  std::span<const std::uint8_t> bytes_;
  std::size_t at_;
};

BlockId paletteEntry(const RecordReader& reader, std::uint8_t index, const std::vector<BlockId>& palette,
                     const char* layer) {
  // An index written against a longer palette fails here rather than reading past the vector.
  if (index >= palette.size()) {
    reader.fail("names palette index " + std::to_string(index) + " for the " + layer + ", but the palette has " +
                std::to_string(palette.size()) + " entries");
  }
  return palette[index];
}

}  // namespace

void BlockData::resetFG() {
  fg = BlockId::air();
  dataFG = Value();
}

void BlockData::resetBG() {
  bg = BlockId::air();
  dataBG = Value();
}

orvane::Bytes BlockData::serialize(std::vector<BlockId>& palette) {
  orvane::Bytes out;
  serializeInto(out, palette);
  return out;
}

void BlockData::serializeInto(orvane::Bytes& out, std::vector<BlockId>& palette) {
  // The foreground enters the palette first, so an id new to both layers
  // enters once.
  std::size_t fgIndex = paletteIndex(palette, fg);
  // Because the foreground id is added first, an id new to both layers is added once and both
  // indices are equal.
  std::size_t bgIndex = paletteIndex(palette, bg);
  out.push_back(static_cast<std::uint8_t>(fgIndex));
  out.push_back(static_cast<std::uint8_t>(bgIndex));

  bool hasFG = dataFG.isMap();
  bool hasBG = dataBG.isMap();
  // With no map on either layer the record is just the two indices.
  if (!hasFG && !hasBG) return;
  if (hasFG) {
    writeMap(out, dataFG);
  } else {
    // The -1 marker keeps the background map when the foreground has none.
    appendInt32(out, -1);
  }
  if (hasBG) writeMap(out, dataBG);
}

BlockData BlockData::deserialize(std::span<const std::uint8_t> record, const std::vector<BlockId>& palette) {
  RecordReader reader(record, 2);
  // The reader is built first only so that fail can report; no byte is read before this size
  // check.
  if (record.size() < 2) reader.fail("is too short: a record has at least the two palette indices");
  BlockData cell;
  cell.fg = paletteEntry(reader, record[0], palette, "foreground");
  cell.bg = paletteEntry(reader, record[1], palette, "background");
  // A 2-byte record carries no data maps.
  if (reader.atEnd()) return cell;

  std::int32_t fgLength = reader.length("foreground");
  // For example, [fg][bg][FF FF FF FF][N2][bg JSON] reads as a background map only.
  if (fgLength == -1) {
    // Background data without foreground data.
    cell.dataBG = reader.map(reader.length("background"), "background");
    return cell;
  }
  cell.dataFG = reader.map(fgLength, "foreground");
  if (reader.atEnd()) return cell;
  // Anything after the background block is ignored, as it always was.
  cell.dataBG = reader.map(reader.length("background"), "background");
  return cell;
}
