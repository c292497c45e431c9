// The chunk record: how a chunk is stored inside its region's data.
//
//   "r"  chunk palette index -> region registry index
//   "b"  cells by local x, then local y: each a cell byte record in standard
//        Base64, null where there is no cell; lists end at their last cell
//   "l"  light records by cell key, or null
//   "e"  {"type", "id"} by entity id, or null

#include <cmath>
#include <optional>
#include <string>

#include "BlockInfo.h"
#include "Region.h"
#include "WorldChunk.h"
#include "orvane/Log.h"

using orvane::Value;

namespace {

// Standard Base64 alphabet: a digit's value is its position here, and base64Digit computes that in
// reverse.
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Encodes whole three-byte groups as four digits and the tail with = padding. Example: the single
// byte 0x4D (77) gives n >> 18 = 19, which is 'T', and (n >> 12) & 63 = 16, which is 'Q', so the
// output is "TQ==".
void encodeBase64(const orvane::Bytes& bytes, std::string& out) {
  out.clear();
  // Four digits for each started group of three bytes.
  out.reserve((bytes.size() + 2) / 3 * 4);
  std::size_t i = 0;
  for (; i + 3 <= bytes.size(); i += 3) {
    std::uint32_t n = (std::uint32_t{bytes[i]} << 16) | (std::uint32_t{bytes[i + 1]} << 8) | bytes[i + 2];
    out += kAlphabet[(n >> 18) & 63];
    out += kAlphabet[(n >> 12) & 63];
    out += kAlphabet[(n >> 6) & 63];
    out += kAlphabet[n & 63];
  }
  std::size_t rest = bytes.size() - i;
  if (rest == 1) {
    std::uint32_t n = std::uint32_t{bytes[i]} << 16;
    out += kAlphabet[(n >> 18) & 63];
    out += kAlphabet[(n >> 12) & 63];
    out += "==";
  } else if (rest == 2) {
    std::uint32_t n = (std::uint32_t{bytes[i]} << 16) | (std::uint32_t{bytes[i + 1]} << 8);
    out += kAlphabet[(n >> 18) & 63];
    out += kAlphabet[(n >> 12) & 63];
    out += kAlphabet[(n >> 6) & 63];
    out += '=';
  }
}

// Returns -1 for any character outside the alphabet, including '='.
int base64Digit(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

// Strict: whole groups of four, padding only at the end.
bool decodeBase64(const std::string& text, orvane::Bytes& out) {
  out.clear();
  // The empty string passes this check and yields no bytes.
  if (text.size() % 4 != 0) return false;
  out.reserve(text.size() / 4 * 3);
  for (std::size_t i = 0; i < text.size(); i += 4) {
    bool last = i + 4 == text.size();
    int d[4];
    int pad = 0;
    for (int k = 0; k < 4; ++k) {
      char c = text[i + static_cast<std::size_t>(k)];
      // '=' counts as padding only in the last group and only in its third or fourth place;
      // anywhere else it fails as a non-digit.
      if (c == '=' && last && k >= 2) {
        d[k] = 0;
        ++pad;
        continue;
      }
      // A digit after padding, as in "TQ=A", is rejected.
      if (pad > 0) return false;
      d[k] = base64Digit(c);
      if (d[k] < 0) return false;
    }
    std::uint32_t n = (static_cast<std::uint32_t>(d[0]) << 18) | (static_cast<std::uint32_t>(d[1]) << 12) |
                      (static_cast<std::uint32_t>(d[2]) << 6) | static_cast<std::uint32_t>(d[3]);
    out.push_back(static_cast<std::uint8_t>(n >> 16));
    // One pad drops the group's last byte and two pads drop its last two, so "TQ==" yields one
    // byte.
    if (pad < 2) out.push_back(static_cast<std::uint8_t>(n >> 8));
    if (pad < 1) out.push_back(static_cast<std::uint8_t>(n));
  }
  return true;
}

// Entity type and id may be stored as non-strings, and those are read through toString.
std::string textOf(const Value& v) { return v.isString() ? v.asString() : v.toString(); }

}  // namespace

Value WorldChunk::serialize() {
  Value b;
  if (blocks) {
    // The palette is rebuilt from the cells as they are written, so "r" can only be assembled
    // after "b".
    blockRegistry.clear();
    b = Value::array();
    auto& columns = b.asArray();
    orvane::Bytes bytes;
    std::string text;
    for (std::int32_t x = 0; x < 8; ++x) {
      for (std::int32_t y = 0; y < 8; ++y) {
        BlockData* cell = getBlock(x, y);
        if (!cell) continue;
        // Columns before x that hold no cell stay null. This keeps each column at its index x.
        if (columns.size() <= static_cast<std::size_t>(x)) columns.resize(static_cast<std::size_t>(x) + 1);
        if (!columns[static_cast<std::size_t>(x)].isArray()) columns[static_cast<std::size_t>(x)] = Value::array();
        auto& column = columns[static_cast<std::size_t>(x)].asArray();
        // y only grows within a column, so this pads the gap since the last cell with nulls, and
        // each list ends at its last cell.
        column.resize(static_cast<std::size_t>(y));
        bytes.clear();
        cell->serializeInto(bytes, blockRegistry);
        encodeBase64(bytes, text);
        column.emplace_back(text);
      }
    }
  }

  Value l;
  if (lights) {
    l = Value::map();
    for (const auto& [key, light] : *lights) l.set(key, light.serialize());
  }

  Value e;
  if (entities) {
    e = Value::map();
    for (const auto& [key, ref] : *entities) e.set(key, Value::map({{"type", ref.type}, {"id", ref.id}}));
  }

  Value r = Value::array();
  if (region) {
    // Each chunk palette entry is mapped to the region's registry index; without a region, "r" is
    // empty.
    for (BlockId id : blockRegistry) r.push(region->registryIndex(id));
  }

  return Value::map({{"r", r}, {"b", b}, {"l", l}, {"e", e}});
}

void WorldChunk::deserialize(const Value& record) {
  // Used only in warnings, and 0 when there is no region.
  const std::int32_t regionX = region ? region->x : 0;

  Value l = record.get("l");
  if (l.isMap()) {
    // Each part below that fails to read is logged and skipped on its own; a null part is simply
    // absent.
    lights.emplace();
    for (const auto& [key, light] : l.asMap()) lights->set(key, Light::deserialize(light));
  } else if (!l.isNull()) {
    ORVANE_LOG("Warning! Unreadable lights of chunk " + id + " in region " + std::to_string(regionX) + ", left out.");
  }

  Value e = record.get("e");
  if (e.isMap()) {
    entities.emplace();
    for (const auto& [key, entry] : e.asMap()) {
      std::string type = textOf(entry.get("type"));
      std::string entityId = textOf(entry.get("id"));
      // An entity reference survives only when the region lists its id under its type, so without
      // a region every one is dropped.
      Value kind = region ? region->entityObject(type) : Value();
      if (kind.isMap() && kind.has(entityId)) {
        entities->set(key, EntityRef{entityId, type});
      } else {
        ORVANE_LOG("Warning! " + type + " " + entityId + " not found in region " + std::to_string(regionX) +
                   ". Removing from chunk.");
      }
    }
  } else if (!e.isNull()) {
    ORVANE_LOG("Warning! Unreadable entity list of chunk " + id + " in region " + std::to_string(regionX) +
               ", left out.");
  }

  // The palette must be read before the cells, which resolve their kinds through blockRegistry.
  Value r = record.get("r");
  if (r.isArray()) {
    for (const Value& index : r.asArray()) {
      // A non-number, a negative or fractional index, or a missing region all become air. Example:
      // 2.5 maps to air, while 3 maps to the region's entry 3.
      double i = index.isNumber() ? index.toNumber() : -1;
      blockRegistry.push_back(region && i >= 0 && i == std::floor(i) ? region->registryId(i)
                                                                      : BlockId::air());
    }
  } else if (!r.isNull()) {
    ORVANE_LOG("Warning! Unreadable palette of chunk " + id + " in region " + std::to_string(regionX) + ".");
  }

  Value b = record.get("b");
  if (b.isNull()) return;
  if (!b.isArray()) {
    ORVANE_LOG("Warning! Unreadable cells of chunk " + id + " in region " + std::to_string(regionX) + ", left out.");
    return;
  }
  // Cells are allocated as soon as "b" is an array, even if every column in it is empty.
  blocks = std::make_unique<Cells>();
  const auto& columns = b.asArray();
  orvane::Bytes bytes;
  // Only the 8 by 8 grid is read, so entries past the eighth in any list are ignored.
  for (std::int32_t x = 0; x < 8 && static_cast<std::size_t>(x) < columns.size(); ++x) {
    const Value& column = columns[static_cast<std::size_t>(x)];
    if (column.isNull()) continue;
    if (!column.isArray()) {
      ORVANE_LOG("Warning! Unreadable column " + std::to_string(x) + " of chunk " + id + " in region " +
                 std::to_string(regionX) + ", left out.");
      continue;
    }
    const auto& texts = column.asArray();
    for (std::int32_t y = 0; y < 8 && static_cast<std::size_t>(y) < texts.size(); ++y) {
      const Value& text = texts[static_cast<std::size_t>(y)];
      if (text.isNull()) continue;
      if (!text.isString() || !decodeBase64(text.asString(), bytes)) {
        ORVANE_LOG("Warning! Unreadable cell " + cellKey(x, y) + " of chunk " + id + " in region " +
                   std::to_string(regionX) + ", left out.");
        continue;
      }
      // A cell whose bytes don't deserialize is logged and left out, and the other cells still
      // load.
      try {
        BlockData cell = BlockData::deserialize(bytes, blockRegistry);
        BlockData* slot = getBlock(x, y, true);
        *slot = std::move(cell);
        // Cells whose foreground kind needs unique updates are queued in updateBlocks.
        if (BlockInfo::has(slot->fg, BlockInfo::UniqueUpdate)) updateBlocks.set(x, y);
      } catch (const std::exception& error) {
        ORVANE_LOG("Warning! Cell " + cellKey(x, y) + " of chunk " + id + " in region " + std::to_string(regionX) +
                   " left out: " + error.what());
      }
    }
  }
}
