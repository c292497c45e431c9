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
#include <string>

#include "app/Base64.h"
#include "content/BlockInfo.h"
#include "orvane/Log.h"
#include "world/Region.h"
#include "world/WorldChunk.h"

using orvane::Value;

namespace {

std::string textOf(const Value& v) { return v.isString() ? v.asString() : v.toString(); }

std::vector<std::int16_t>& paletteScratch() {
  static std::vector<std::int16_t> scratch;
  return scratch;
}

}  // namespace

Value WorldChunk::serialize() {
  Value b;
  if (blocks) {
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
    b = Value::array();
    auto& columns = b.asArray();
    columns.reserve(8);
    orvane::Bytes bytes;
    for (std::int32_t x = 0; x < 8; ++x) {
      for (std::int32_t y = 0; y < 8; ++y) {
        BlockData* cell = getBlock(x, y);
        if (!cell) continue;
        if (columns.size() <= static_cast<std::size_t>(x)) columns.resize(static_cast<std::size_t>(x) + 1);
        if (!columns[static_cast<std::size_t>(x)].isArray()) {
          columns[static_cast<std::size_t>(x)] = Value::array();
          columns[static_cast<std::size_t>(x)].asArray().reserve(8);
        }
        auto& column = columns[static_cast<std::size_t>(x)].asArray();
        column.resize(static_cast<std::size_t>(y));
        // The foreground enters the palette before the background.
        std::uint8_t fg = paletteIndex(cell->fg);
        std::uint8_t bg = paletteIndex(cell->bg);
        bytes.clear();
        if (cell->dataFG.isMap() || cell->dataBG.isMap()) {
          cell->serializeInto(bytes, blockRegistry);
        } else {
          bytes.push_back(fg);
          bytes.push_back(bg);
        }
        column.emplace_back(Base64::encode(bytes));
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
    for (BlockId id : blockRegistry) r.push(region->registryIndex(id));
  }

  return Value::map({{"r", r}, {"b", b}, {"l", l}, {"e", e}});
}

void WorldChunk::deserialize(const Value& record) {
  const std::int32_t regionX = region ? region->x : 0;

  Value l = record.get("l");
  if (l.isMap()) {
    lights.emplace();
    const double left = chunkX * 8.0;
    const double bottom = chunkY * 8.0;
    for (const auto& [key, stored] : l.asMap()) {
      Light light = Light::deserialize(stored);
      // A light sits in a cell of its chunk. Every light pass traces a light
      // from where it stands up to its size: one standing millions of blocks
      // away with a size of millions held the game for minutes.
      if (!(light.x >= left && light.x <= left + 8 && light.y >= bottom && light.y <= bottom + 8)) {
        ORVANE_LOG("Warning! Light " + key + " of chunk " + id + " in region " + std::to_string(regionX) +
                   " stands outside the chunk; left out.");
        continue;
      }
      lights->set(key, std::move(light));
    }
  } else if (!l.isNull()) {
    ORVANE_LOG("Warning! Unreadable lights of chunk " + id + " in region " + std::to_string(regionX) + ", left out.");
  }

  Value e = record.get("e");
  if (e.isMap()) {
    entities.emplace();
    for (const auto& [key, entry] : e.asMap()) {
      std::string type = textOf(entry.get("type"));
      std::string entityId = textOf(entry.get("id"));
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

  Value r = record.get("r");
  if (r.isArray()) {
    const auto& indices = r.asArray();
    // A cell names its ids by one byte. More entries can never be named, yet
    // a null run of millions costs a dozen characters and would be written
    // back whole with a chunk without cells.
    constexpr std::size_t kNameable = 256;
    if (indices.size() > kNameable) {
      ORVANE_LOG("Warning! Palette of chunk " + id + " in region " + std::to_string(regionX) + " has " +
                 std::to_string(indices.size()) + " entries; only the first 256 are kept.");
    }
    for (std::size_t n = 0; n < indices.size() && n < kNameable; ++n) {
      const Value& index = indices[n];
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
  blocks = std::make_unique<Cells>();
  const auto& columns = b.asArray();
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
      std::optional<orvane::Bytes> decoded;
      if (text.isString()) decoded = Base64::decode(text.asString());
      if (!decoded) {
        ORVANE_LOG("Warning! Unreadable cell " + cellKey(x, y) + " of chunk " + id + " in region " +
                   std::to_string(regionX) + ", left out.");
        continue;
      }
      const orvane::Bytes& bytes = *decoded;
      try {
        BlockData* slot = nullptr;
        if (bytes.size() == 2 && bytes[0] < blockRegistry.size() && bytes[1] < blockRegistry.size()) {
          // Two palette indices and no data: most cells.
          slot = getBlock(x, y, true);
          slot->fg = blockRegistry[bytes[0]];
          slot->bg = blockRegistry[bytes[1]];
        } else {
          BlockData cell = BlockData::deserialize(bytes, blockRegistry);
          slot = getBlock(x, y, true);
          *slot = std::move(cell);
        }
        if (BlockInfo::has(slot->fg, BlockInfo::UniqueUpdate)) updateBlocks.set(x, y);
      } catch (const std::exception& error) {
        ORVANE_LOG("Warning! Cell " + cellKey(x, y) + " of chunk " + id + " in region " + std::to_string(regionX) +
                   " left out: " + error.what());
      }
    }
  }
}
