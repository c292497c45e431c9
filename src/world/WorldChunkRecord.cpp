// The chunk record: how a chunk is stored inside its region's data.
//
//   "r"  chunk palette index -> region registry index
//   "b"  cells by local x, then local y: each a cell byte record in standard
//        Base64, null where there is no cell; lists end at their last cell
//   "l"  light records by cell key, or null
//   "e"  {"type", "id"} by entity id, or null

#include <array>
#include <cmath>
#include <optional>
#include <span>
#include <string>

#include "app/Base64.h"
#include "content/BlockInfo.h"
#include "orvane/Log.h"
#include "world/Region.h"
#include "world/SaveReader.h"
#include "world/SavedRecords.h"
#include "world/WorldChunk.h"

using orvane::Value;

namespace {

std::string textOf(const Value& v) { return v.isString() ? v.asString() : v.toString(); }

// The two bytes of a cell without data, from the four characters that
// standard Base64 gives them ("AAE="), read as Base64::decode reads them;
// false for any other text.
bool decodePair(const std::string& text, std::uint8_t (&pair)[2]) {
  if (text.size() != 4 || text[3] != '=' || text[2] == '=') return false;
  auto value = [](char c) -> int {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
  };
  const int a = value(text[0]), b = value(text[1]), c = value(text[2]);
  if (a < 0 || b < 0 || c < 0) return false;
  const std::uint32_t n = (static_cast<std::uint32_t>(a) << 18) | (static_cast<std::uint32_t>(b) << 12) |
                          (static_cast<std::uint32_t>(c) << 6);
  pair[0] = static_cast<std::uint8_t>(n >> 16);
  pair[1] = static_cast<std::uint8_t>(n >> 8);
  return true;
}

std::vector<std::int16_t>& paletteScratch() {
  static std::vector<std::int16_t> scratch;
  return scratch;
}

}  // namespace

void WorldChunk::warnRead(const std::string& line) const {
  if (region) {
    region->warnRead(line);
  } else {
    ORVANE_LOG(line);
  }
}

bool WorldChunk::recordCells(RecordCells& out) {
  out.present = 0;
  out.withData.clear();
  if (!blocks) return false;
  blockRegistry.clear();
  // Palette index by id handle, so that a cell without data, the most of
  // them, is written without searching the palette.
  std::vector<std::int16_t>& indexOf = paletteScratch();
  if (indexOf.size() < BlockId::count()) indexOf.resize(BlockId::count(), -1);
  struct Reset {
    std::vector<std::int16_t>& table;
    const std::vector<BlockId>& used;
    ~Reset() {
      for (BlockId id : used) table[id.handle()] = -1;
    }
  } reset{indexOf, blockRegistry};
  auto paletteIndex = [&](BlockId id) {
    std::int16_t& at = indexOf[id.handle()];
    if (at < 0) {
      at = static_cast<std::int16_t>(blockRegistry.size());
      blockRegistry.push_back(id);
    }
    return static_cast<std::uint8_t>(at);
  };
  out.present = blocks->present;
  for (std::uint64_t left = out.present; left != 0; left &= left - 1) {
    const auto i = static_cast<std::size_t>(__builtin_ctzll(left));
    BlockData& cell = blocks->cells[i];
    // The foreground enters the palette before the background.
    out.indices[2 * i] = paletteIndex(cell.fg);
    out.indices[2 * i + 1] = paletteIndex(cell.bg);
    if (cell.dataFG.isMap() || cell.dataBG.isMap()) {
      orvane::Bytes bytes;
      cell.serializeInto(bytes, blockRegistry);
      out.withData.emplace_back(static_cast<std::uint8_t>(i), std::move(bytes));
    }
  }
  return true;
}

bool WorldChunk::cachedRecordCells(RecordCells& out) {
  if (blocks && recordCache_ && recordCache_->cellWrites == cellWrites) {
    // The palette too is as that time left it.
    out = recordCache_->cells;
    return true;
  }
  const bool grid = recordCells(out);
  if (grid && out.withData.empty()) {
    if (!recordCache_) recordCache_ = std::make_unique<RecordCache>();
    recordCache_->cellWrites = cellWrites;
    recordCache_->cells = out;
  } else {
    recordCache_.reset();
  }
  return grid;
}

void WorldChunk::recordRegistryIndices(std::vector<std::int32_t>& out) const {
  if (!region) return;
  for (BlockId id : blockRegistry) out.push_back(region->registryIndex(id));
}

Value WorldChunk::recordLights() const {
  if (!lights) return Value();
  Value l = Value::map();
  for (const auto& [key, light] : *lights) l.set(key, light.serialize());
  return l;
}

Value WorldChunk::recordEntities() const {
  if (!entities) return Value();
  Value e = Value::map();
  for (const auto& [key, ref] : *entities) e.set(key, Value::map({{"type", ref.type}, {"id", ref.id}}));
  return e;
}

Value WorldChunk::serialize() {
  Value b;
  RecordCells cells;
  if (recordCells(cells)) {
    b = Value::array();
    auto& columns = b.asArray();
    columns.reserve(8);
    auto data = cells.withData.begin();
    orvane::Bytes pair(2);
    for (std::uint64_t left = cells.present; left != 0; left &= left - 1) {
      const auto i = static_cast<std::size_t>(__builtin_ctzll(left));
      const std::size_t x = i / 8, y = i % 8;
      if (columns.size() <= x) columns.resize(x + 1);
      if (!columns[x].isArray()) {
        columns[x] = Value::array();
        columns[x].asArray().reserve(8);
      }
      auto& column = columns[x].asArray();
      column.resize(y);
      if (data != cells.withData.end() && data->first == i) {
        column.emplace_back(Base64::encode((data++)->second));
      } else {
        pair[0] = cells.indices[2 * i];
        pair[1] = cells.indices[2 * i + 1];
        column.emplace_back(Base64::encode(pair));
      }
    }
  }
  std::vector<std::int32_t> indices;
  recordRegistryIndices(indices);
  Value r = Value::array();
  for (std::int32_t index : indices) r.push(index);
  return Value::map({{"r", r}, {"b", b}, {"l", recordLights()}, {"e", recordEntities()}});
}

std::int32_t WorldChunk::regionX() const { return region ? region->x : 0; }

void WorldChunk::readLights(const Value& l) {
  if (l.isMap()) {
    lights.emplace();
    const double left = chunkX * 8.0;
    const double bottom = chunkY * 8.0;
    SaveReader alone;
    SaveReader& reader = region && region->reading() ? *region->reading() : alone;
    for (const auto& [key, stored] : l.asMap()) {
      Light light = Light::deserialize(stored);
      // A light sits in a cell of its chunk. Every light pass traces a light
      // from where it stands up to its size: one standing millions of blocks
      // away with a size of millions held the game for minutes.
      if (!stored.isMap() ||
          !(light.x >= left && light.x <= left + 8 && light.y >= bottom && light.y <= bottom + 8)) {
        warnRead("Warning! Light " + key + " of chunk " + id + " in region " + std::to_string(regionX()) +
                   " stands outside the chunk; left out.");
        continue;
      }
      const std::string whose = "region " + std::to_string(regionX()) + " chunk " + id + " light " + key + "'s";
      if (!SavedRecords::mendLight(reader, whose, stored)) continue;
      light = Light::deserialize(stored);
      lights->set(key, std::move(light));
    }
  } else if (!l.isNull()) {
    warnRead("Warning! Unreadable lights of chunk " + id + " in region " + std::to_string(regionX()) +
               ", left out.");
  }
}

void WorldChunk::readEntities(const Value& e) {
  if (e.isMap()) {
    entities.emplace();
    for (const auto& [key, entry] : e.asMap()) {
      std::string type = textOf(entry.get("type"));
      std::string entityId = textOf(entry.get("id"));
      Value kind = region ? region->entityObject(type) : Value();
      if (kind.isMap() && kind.has(entityId)) {
        entities->set(key, EntityRef{entityId, type});
      } else {
        warnRead("Warning! " + type + " " + entityId + " not found in region " + std::to_string(regionX()) +
                   ". Removing from chunk.");
      }
    }
  } else if (!e.isNull()) {
    warnRead("Warning! Unreadable entity list of chunk " + id + " in region " + std::to_string(regionX()) +
               ", left out.");
  }
}

void WorldChunk::readPalette(std::size_t entries, const std::function<double(std::size_t)>& indexAt) {
  // A cell names its ids by one byte. More entries can never be named, yet a
  // null run of millions costs a dozen characters and would be written back
  // whole with a chunk without cells.
  constexpr std::size_t kNameable = 256;
  if (entries > kNameable) {
    warnRead("Warning! Palette of chunk " + id + " in region " + std::to_string(regionX()) + " has " +
               std::to_string(entries) + " entries; only the first 256 are kept.");
  }
  for (std::size_t n = 0; n < entries && n < kNameable; ++n) {
    const double i = indexAt(n);
    blockRegistry.push_back(region && i >= 0 && i == std::floor(i) ? region->registryId(i) : BlockId::air());
  }
}

void WorldChunk::readCell(std::int32_t x, std::int32_t y, const Value& text) {
  std::uint8_t pair[2];
  std::optional<orvane::Bytes> decoded;
  std::span<const std::uint8_t> bytes;
  if (text.isString() && decodePair(text.asString(), pair)) {
    bytes = pair;
  } else {
    if (text.isString()) decoded = Base64::decode(text.asString());
    if (!decoded) {
      warnRead("Warning! Unreadable cell " + cellKey(x, y) + " of chunk " + id + " in region " +
                 std::to_string(regionX()) + ", left out.");
      return;
    }
    bytes = *decoded;
  }
  try {
    BlockData* slot = nullptr;
    if (bytes.size() == 2 && bytes[0] < blockRegistry.size() && bytes[1] < blockRegistry.size()) {
      // Two palette indices and no data: most cells. The grid is new, so the
      // cell is still the empty one getBlock would make.
      const auto i = static_cast<std::size_t>(x * 8 + y);
      blocks->present |= std::uint64_t{1} << i;
      slot = &blocks->cells[i];
      slot->fg = blockRegistry[bytes[0]];
      slot->bg = blockRegistry[bytes[1]];
    } else {
      BlockData cell = BlockData::deserialize(bytes, blockRegistry);
      slot = getBlock(x, y, true);
      *slot = std::move(cell);
    }
    if (BlockInfo::has(slot->fg, BlockInfo::UniqueUpdate)) updateBlocks.set(x, y);
  } catch (const std::exception& error) {
    warnRead("Warning! Cell " + cellKey(x, y) + " of chunk " + id + " in region " + std::to_string(regionX()) +
               " left out: " + error.what());
  }
}

void WorldChunk::deserialize(const Value& record) {
  readLights(record.get("l"));
  readEntities(record.get("e"));

  Value r = record.get("r");
  if (r.isArray()) {
    const auto& indices = r.asArray();
    readPalette(indices.size(), [&indices](std::size_t n) {
      const Value& index = indices[n];
      return index.isNumber() ? index.toNumber() : -1.0;
    });
  } else if (!r.isNull()) {
    warnRead("Warning! Unreadable palette of chunk " + id + " in region " + std::to_string(regionX()) + ".");
  }

  Value b = record.get("b");
  if (b.isNull()) return;
  if (!b.isArray()) {
    warnRead("Warning! Unreadable cells of chunk " + id + " in region " + std::to_string(regionX()) +
               ", left out.");
    return;
  }
  blocks = std::make_unique<Cells>();
  const auto& columns = b.asArray();
  for (std::int32_t x = 0; x < 8 && static_cast<std::size_t>(x) < columns.size(); ++x) {
    const Value& column = columns[static_cast<std::size_t>(x)];
    if (column.isNull()) continue;
    if (!column.isArray()) {
      warnRead("Warning! Unreadable column " + std::to_string(x) + " of chunk " + id + " in region " +
                 std::to_string(regionX()) + ", left out.");
      continue;
    }
    const auto& texts = column.asArray();
    for (std::int32_t y = 0; y < 8 && static_cast<std::size_t>(y) < texts.size(); ++y) {
      const Value& text = texts[static_cast<std::size_t>(y)];
      if (!text.isNull()) readCell(x, y, text);
    }
  }
}

void WorldChunk::deserialize(const StoredRecord& record, const std::vector<Value>& strings,
                             std::vector<std::int32_t>& pairs) {
  readLights(record.lights);
  readEntities(record.entities);
  readPalette(record.palette.size(), [&record](std::size_t n) { return static_cast<double>(record.palette[n]); });
  if (!record.grid) return;
  blocks = std::make_unique<Cells>();
  if (pairs.size() < strings.size()) pairs.resize(strings.size(), -2);
  const std::size_t known = blockRegistry.size();
  for (std::uint64_t left = record.present; left != 0; left &= left - 1) {
    const auto i = static_cast<std::size_t>(__builtin_ctzll(left));
    const std::uint32_t text = record.cells[i];
    std::int32_t& pair = pairs[text];
    if (pair == -2) {
      std::uint8_t bytes[2];
      pair = strings[text].isString() && decodePair(strings[text].asString(), bytes) ? bytes[0] * 256 + bytes[1] : -1;
    }
    const auto fg = static_cast<std::size_t>(pair >> 8);
    const auto bg = static_cast<std::size_t>(pair & 0xFF);
    if (pair < 0 || fg >= known || bg >= known) {
      readCell(static_cast<std::int32_t>(i / 8), static_cast<std::int32_t>(i % 8), strings[text]);
      continue;
    }
    // What readCell does with two palette indices and no data.
    blocks->present |= std::uint64_t{1} << i;
    BlockData& cell = blocks->cells[i];
    cell.fg = blockRegistry[fg];
    cell.bg = blockRegistry[bg];
    if (BlockInfo::has(cell.fg, BlockInfo::UniqueUpdate)) {
      updateBlocks.set(static_cast<std::int32_t>(i / 8), static_cast<std::int32_t>(i % 8));
    }
  }
}
