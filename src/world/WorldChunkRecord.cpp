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
#include <memory>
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
      } else if (region && region->strayOfFile(type, entityId)) {
        // Told as it is settled, and listed where it stands.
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

// What a record gives the chunk, read apart from it: the chunk takes it only
// once the whole record has been read.
struct WorldChunk::ReadCells {
  std::vector<BlockId> palette;
  std::unique_ptr<Cells> cells;
  UpdateBlocks updates;

  // A cell read from its byte record.
  void set(std::int32_t x, std::int32_t y, BlockId fg, BlockId bg) {
    const auto i = static_cast<std::size_t>(x * 8 + y);
    cells->present |= std::uint64_t{1} << i;
    BlockData& cell = cells->cells[i];
    cell.fg = fg;
    cell.bg = bg;
    if (BlockInfo::has(fg, BlockInfo::UniqueUpdate)) updates.set(x, y);
  }
};

namespace {

// A cell names its ids by one byte: a longer palette is none the game
// writes (64 cells never need more than 128 ids).
constexpr std::size_t kNameable = 256;
// A chunk is 8 cells wide and high.
constexpr std::size_t kSide = 8;

}  // namespace

bool WorldChunk::readPalette(std::size_t entries, const std::function<double(std::size_t)>& indexAt,
                             ReadCells& read) const {
  if (entries > kNameable) return false;
  read.palette.reserve(entries);
  for (std::size_t n = 0; n < entries; ++n) {
    const double i = indexAt(n);
    if (!region) {
      // Nothing to name ids by: every entry reads as air.
      if (!(i >= 0) || i != std::floor(i)) return false;
      read.palette.push_back(BlockId::air());
      continue;
    }
    const std::optional<BlockId> id = region->namedId(i);
    if (!id) return false;
    read.palette.push_back(*id);
  }
  return true;
}

bool WorldChunk::readCell(std::int32_t x, std::int32_t y, const Value& text, ReadCells& read) {
  if (!text.isString()) return false;
  std::uint8_t pair[2];
  if (decodePair(text.asString(), pair) && pair[0] < read.palette.size() && pair[1] < read.palette.size()) {
    // Two palette indices and no data: most cells.
    read.set(x, y, read.palette[pair[0]], read.palette[pair[1]]);
    return true;
  }
  const std::optional<orvane::Bytes> bytes = Base64::decode(text.asString());
  if (!bytes) return false;
  try {
    BlockData cell = BlockData::deserialize(*bytes, read.palette);
    read.set(x, y, cell.fg, cell.bg);
    BlockData& held = read.cells->cells[static_cast<std::size_t>(x * 8 + y)];
    held.dataFG = std::move(cell.dataFG);
    held.dataBG = std::move(cell.dataBG);
  } catch (const std::exception&) {
    return false;
  }
  return true;
}

void WorldChunk::commit(const Value& l, const Value& e, ReadCells& read) {
  readLights(l);
  readEntities(e);
  if (blockRegistry.empty()) {
    blockRegistry = std::move(read.palette);
  } else {
    blockRegistry.insert(blockRegistry.end(), read.palette.begin(), read.palette.end());
  }
  if (!read.cells) return;
  blocks = std::move(read.cells);
  for (UpdateBlock cell : read.updates) updateBlocks.set(cell.x, cell.y);
}

bool WorldChunk::deserialize(const Value& record) {
  ReadCells read;
  const Value r = record.get("r");
  if (!r.isArray()) return false;
  const auto& indices = r.asArray();
  const bool named = readPalette(indices.size(), [&indices](std::size_t n) {
    const Value& index = indices[n];
    return index.isNumber() ? index.toNumber() : -1.0;
  }, read);
  if (!named) return false;

  const Value b = record.get("b");
  if (!b.isNull()) {
    if (!b.isArray() || b.size() > kSide) return false;
    read.cells = std::make_unique<Cells>();
    const auto& columns = b.asArray();
    for (std::size_t x = 0; x < columns.size(); ++x) {
      const Value& column = columns[x];
      if (column.isNull()) continue;
      if (!column.isArray() || column.size() > kSide) return false;
      const auto& texts = column.asArray();
      for (std::size_t y = 0; y < texts.size(); ++y) {
        if (texts[y].isNull()) continue;
        if (!readCell(static_cast<std::int32_t>(x), static_cast<std::int32_t>(y), texts[y], read)) return false;
      }
    }
  }
  commit(record.get("l"), record.get("e"), read);
  return true;
}

bool WorldChunk::deserialize(const StoredRecord& record, const std::vector<Value>& strings,
                             std::vector<std::int32_t>& pairs) {
  ReadCells read;
  if (!readPalette(record.palette.size(), [&record](std::size_t n) { return static_cast<double>(record.palette[n]); },
                   read)) {
    return false;
  }
  if (record.grid) {
    if (record.columns > kSide) return false;
    for (std::size_t x = 0; x < record.columns; ++x) {
      if (record.rows[x] > kSide) return false;
    }
    read.cells = std::make_unique<Cells>();
    if (pairs.size() < strings.size()) pairs.resize(strings.size(), -2);
    const std::size_t known = read.palette.size();
    for (std::uint64_t left = record.present; left != 0; left &= left - 1) {
      const auto i = static_cast<std::size_t>(__builtin_ctzll(left));
      const auto x = static_cast<std::int32_t>(i / 8), y = static_cast<std::int32_t>(i % 8);
      const std::uint32_t text = record.cells[i];
      std::int32_t& pair = pairs[text];
      if (pair == -2) {
        std::uint8_t bytes[2];
        pair = strings[text].isString() && decodePair(strings[text].asString(), bytes) ? bytes[0] * 256 + bytes[1] : -1;
      }
      const auto fg = static_cast<std::size_t>(pair >> 8);
      const auto bg = static_cast<std::size_t>(pair & 0xFF);
      if (pair >= 0 && fg < known && bg < known) {
        read.set(x, y, read.palette[fg], read.palette[bg]);
      } else if (!readCell(x, y, strings[text], read)) {
        return false;
      }
    }
  }
  commit(record.lights, record.entities, read);
  return true;
}
