#include "world/RegionFile.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "app/Base64.h"
#include "orvane/SerializationReader.h"
#include "orvane/SerializationWriter.h"
#include "world/Region.h"
#include "world/World.h"
#include "world/WorldChunk.h"

using orvane::SerializationReader;
using orvane::SerializationWriter;
using orvane::Value;

namespace {

// The standard Base64 text of a cell without data, its two palette indices
// ("AAE="), for every pair: made whole before first use, as texts are
// written on the main thread and on the writing thread at once.
std::string_view pairText(std::uint16_t pair) {
  static const std::unique_ptr<char[]> table = [] {
    static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    auto made = std::make_unique<char[]>(65536 * 4);
    for (std::size_t p = 0; p < 65536; ++p) {
      char* text = made.get() + p * 4;
      text[0] = kAlphabet[p >> 10];
      text[1] = kAlphabet[(p >> 4) & 63];
      text[2] = kAlphabet[(p & 15) << 2];
      text[3] = '=';
    }
    return made;
  }();
  return std::string_view(table.get() + std::size_t{pair} * 4, 4);
}

bool parseKey(const std::string& key, std::int32_t& out) {
  const char* end = key.data() + key.size();
  auto [ptr, error] = std::from_chars(key.data(), end, out);
  return error == std::errc() && ptr == end;
}

// Writes the records of the marked chunks.
class ChunkRecords {
 public:
  explicit ChunkRecords(SerializationWriter& out) : out_(out) {
    // Which pair texts this text has given an index, by a stamp per text.
    if (++stamp_ == 0) {
      memo_.assign(memo_.size(), Memo{});
      stamp_ = 1;
    }
    memo_.resize(65536);
  }

  void write(const RegionFile::Snapshot::Chunk& chunk, const std::vector<std::int32_t>& registry) {
    out_.beginMap(4);
    key(keys_[0], "r");
    out_.beginArray(chunk.registryTo - chunk.registryFrom);
    for (std::size_t i = chunk.registryFrom; i < chunk.registryTo; ++i) out_.integer(registry[i]);
    out_.endArray();
    key(keys_[1], "b");
    if (chunk.grid) {
      cells(chunk.cells);
    } else {
      out_.null();
    }
    key(keys_[2], "l");
    out_.value(chunk.lights);
    key(keys_[3], "e");
    out_.value(chunk.entities);
    out_.endMap();
  }

 private:
  struct Memo {
    std::uint32_t stamp = 0;
    std::uint32_t index = 0;
  };

  void key(std::optional<std::uint32_t>& index, std::string_view name) {
    if (index) {
      out_.stringReference(*index);
    } else {
      index = out_.string(name);
    }
  }

  // "b": by local x the column's cells by local y, each list ending at its
  // last cell, with null for every gap.
  void cells(const WorldChunk::RecordCells& cells) {
    if (cells.present == 0) {
      out_.beginArray(0);
      out_.endArray();
      return;
    }
    const int columns = (63 - __builtin_clzll(cells.present)) / 8 + 1;
    auto data = cells.withData.begin();
    out_.beginArray(static_cast<std::size_t>(columns));
    std::size_t emptyColumns = 0;
    for (int x = 0; x < columns; ++x) {
      const auto bits = static_cast<std::uint32_t>((cells.present >> (x * 8)) & 0xFF);
      if (bits == 0) {
        ++emptyColumns;
        continue;
      }
      out_.nulls(emptyColumns);
      emptyColumns = 0;
      const int rows = 32 - __builtin_clz(bits);
      out_.beginArray(static_cast<std::size_t>(rows));
      std::size_t gaps = 0;
      for (int y = 0; y < rows; ++y) {
        if (((bits >> y) & 1u) == 0) {
          ++gaps;
          continue;
        }
        out_.nulls(gaps);
        gaps = 0;
        const auto i = static_cast<std::size_t>(x * 8 + y);
        if (data != cells.withData.end() && data->first == i) {
          out_.string(dataTexts_.emplace_back(Base64::encode((data++)->second)));
          continue;
        }
        const std::uint8_t fg = cells.indices[2 * i], bg = cells.indices[2 * i + 1];
        const auto pair = static_cast<std::uint16_t>((fg << 8) | bg);
        // Palettes are short: their pairs take a small table that stays in
        // the cache, the rest the large one.
        Memo& memo = fg < 16 && bg < 16 ? small_[fg * 16 + bg] : memo_[pair];
        if (memo.stamp == stamp_) {
          out_.stringReference(memo.index);
        } else {
          memo = Memo{stamp_, out_.string(pairText(pair))};
        }
      }
      out_.endArray();
    }
    out_.endArray();
  }

  SerializationWriter& out_;
  std::optional<std::uint32_t> keys_[4];
  // The texts of cells with data, alive as long as the writer may refer to
  // them.
  std::deque<std::string> dataTexts_;
  std::array<Memo, 256> small_{};
  static thread_local std::vector<Memo> memo_;
  static thread_local std::uint32_t stamp_;
};

thread_local std::vector<ChunkRecords::Memo> ChunkRecords::memo_;
thread_local std::uint32_t ChunkRecords::stamp_ = 0;

}  // namespace

std::shared_ptr<const RegionFile::Snapshot> RegionFile::snapshot(Region& region, bool apart) {
  auto taken = std::make_shared<Snapshot>();
  Snapshot& snapshot = *taken;
  const Value data = region.data();
  const Value& marker = Region::chunkInMemory();
  const Value stored = data.get("worldChunks");

  // The palettes and the registry first: the registry is written before the
  // chunks.
  std::unordered_map<std::uint64_t, std::size_t> byPlace;
  if (stored.isMap()) {
    std::size_t chunks = 0;
    for (const auto& [cx, column] : region.worldChunks) chunks += column.size();
    snapshot.chunks.reserve(chunks);
    byPlace.reserve(chunks);
    snapshot.registry.reserve(chunks * 8);
    for (auto& [cx, column] : region.worldChunks) {
      const Value* storedColumn = region.allMarked_ ? nullptr : stored.asMap().find(std::to_string(cx));
      if (!region.allMarked_ && (!storedColumn || !storedColumn->isMap())) continue;
      for (auto& [cy, chunk] : column) {
        if (!region.allMarked_) {
          const Value* entry = storedColumn->asMap().find(std::to_string(cy));
          if (!entry || !entry->same(marker)) continue;
        }
        Snapshot::Chunk& ready = snapshot.chunks.emplace_back();
        ready.grid = chunk->cachedRecordCells(ready.cells);
        ready.registryFrom = snapshot.registry.size();
        chunk->recordRegistryIndices(snapshot.registry);
        ready.registryTo = snapshot.registry.size();
        ready.lights = chunk->recordLights();
        ready.entities = chunk->recordEntities();
        byPlace.emplace(World::chunkKey(cx, cy), snapshot.chunks.size() - 1);
      }
    }
  }

  // Then the map, taken after the chunks: they add to the registry. Its
  // chunk list is taken as a list, each marked chunk by its place among
  // the chunks taken.
  if (!data.isMap()) {
    snapshot.data = apart ? data.clone() : data;
    return taken;
  }
  snapshot.data = apart ? Value::map() : data;
  for (const auto& [key, value] : data.asMap()) {
    if (key != "worldChunks" || !value.isMap()) {
      if (apart) snapshot.data.set(key, value.clone());
      continue;
    }
    if (apart) snapshot.data.set(key, Value());
    std::vector<Snapshot::Column>& columns = snapshot.chunkList.emplace();
    columns.reserve(value.asMap().size());
    for (const auto& [cxKey, column] : value.asMap()) {
      Snapshot::Column& taking = columns.emplace_back();
      taking.x = cxKey;
      if (!column.isMap()) {
        taking.other = apart ? column.clone() : column;
        continue;
      }
      taking.records.reserve(column.asMap().size());
      for (const auto& [cyKey, record] : column.asMap()) {
        Snapshot::Record& entry = taking.records.emplace_back();
        entry.y = cyKey;
        if (!record.same(marker)) {
          entry.record = apart ? record.clone() : record;
          continue;
        }
        std::int32_t cx = 0, cy = 0;
        auto found = parseKey(cxKey, cx) && parseKey(cyKey, cy) ? byPlace.find(World::chunkKey(cx, cy)) : byPlace.end();
        if (found == byPlace.end()) {
          throw std::logic_error("Chunk " + cxKey + "/" + cyKey + " of region " + std::to_string(region.x) +
                                 " is no longer in memory; its record is lost");
        }
        entry.chunk = found->second;
      }
    }
  }
  return taken;
}

void RegionFile::write(Region& region, std::string& out) { write(*snapshot(region, false), out); }

void RegionFile::write(const Snapshot& snapshot, std::string& out) {
  const Value& data = snapshot.data;
  SerializationWriter writer(out);
  if (!data.isMap()) {
    writer.value(data);
    return;
  }
  ChunkRecords records(writer);
  writer.beginMap(data.asMap().size());
  for (const auto& [key, value] : data.asMap()) {
    writer.string(key);
    if (key != "worldChunks" || !snapshot.chunkList) {
      writer.value(value);
      continue;
    }
    writer.beginMap(snapshot.chunkList->size());
    for (const Snapshot::Column& column : *snapshot.chunkList) {
      writer.string(column.x);
      if (column.other) {
        writer.value(*column.other);
        continue;
      }
      writer.beginMap(column.records.size());
      for (const Snapshot::Record& entry : column.records) {
        writer.string(entry.y);
        if (entry.chunk) {
          records.write(snapshot.chunks[*entry.chunk], snapshot.registry);
        } else {
          writer.value(entry.record);
        }
      }
      writer.endMap();
    }
    writer.endMap();
  }
  writer.endMap();
}

namespace {

using StoredRecord = WorldChunk::StoredRecord;

// A key string of the record, the one expected.
bool recordKey(SerializationReader& in, std::string_view name) {
  std::uint32_t index = 0;
  return in.count(1) && in.string(index) && in.stringAt(index).isString() && in.stringAt(index).asString() == name;
}

// "l" or "e": null, or a map read as any value is.
bool recordMap(SerializationReader& in, Value& out) {
  if (in.null()) return true;
  if (in.peek() != 'b') return false;
  out = in.value();
  return true;
}

// One record of the shape the game writes: "r" a list of integers, "b" null
// or lists of cell texts (nulls between), "l" and "e" null or maps, in that
// order. False at anything else, with the reader left wherever it got.
bool readRecord(SerializationReader& in, StoredRecord& record) {
  if (!in.beginMap()) return false;
  if (!recordKey(in, "r") || !in.beginArray()) return false;
  while (!in.end()) {
    std::int32_t index = 0;
    if (!in.count(1) || !in.integer(index)) return false;
    record.palette.push_back(index);
  }
  if (!recordKey(in, "b")) return false;
  if (!in.null()) {
    if (!in.beginArray()) return false;
    record.grid = true;
    std::size_t x = 0;
    while (!in.end()) {
      std::size_t run = 0;
      if (in.nulls(run)) {
        if (!in.count(run)) return false;
        x += run;
        continue;
      }
      if (x >= 8 || !in.count(1) || !in.beginArray()) return false;
      std::size_t y = 0;
      while (!in.end()) {
        if (in.nulls(run)) {
          if (!in.count(run)) return false;
          y += run;
          continue;
        }
        std::uint32_t text = 0;
        if (y >= 8 || !in.count(1) || !in.string(text)) return false;
        record.present |= std::uint64_t{1} << (x * 8 + y);
        record.cells[x * 8 + y] = text;
        ++y;
      }
      record.rows[x] = y;
      record.lists |= static_cast<std::uint8_t>(1u << x);
      ++x;
    }
    record.columns = x;
  }
  if (!recordKey(in, "l") || !recordMap(in, record.lights)) return false;
  if (!recordKey(in, "e") || !recordMap(in, record.entities)) return false;
  return in.end();
}

using Overwritten = SerializationReader::Overwritten;

// The chunk map, its records of the usual shape set aside.
Value readChunks(SerializationReader& in, RegionFile::Stored& stored, std::vector<Overwritten>& overwritten) {
  Value chunks = Value::map();
  if (!in.beginMap()) return in.value();
  while (!in.end()) {
    if (!in.count(1)) return Value();
    std::string cxKey = in.key();
    if (in.peek() != 'b') {
      SerializationReader::setKey(chunks, std::move(cxKey), in.value(), &overwritten);
      continue;
    }
    Value column = Value::map();
    if (!in.beginMap()) return Value();
    while (!in.end()) {
      if (!in.count(1)) return Value();
      std::string cyKey = in.key();
      const SerializationReader::Mark before = in.mark();
      StoredRecord record;
      if (readRecord(in, record)) {
        Value placeholder = Value::array({static_cast<std::int32_t>(stored.records.size())});
        stored.records.emplace_back(placeholder, std::move(record));
        SerializationReader::setKey(column, std::move(cyKey), placeholder, &overwritten);
      } else {
        in.reset(before);
        SerializationReader::setKey(column, std::move(cyKey), in.value(), &overwritten);
      }
    }
    SerializationReader::setKey(chunks, std::move(cxKey), column, &overwritten);
  }
  return chunks;
}

// The keys of the chunk list that the text repeats, from what the reading
// overwrote: each with its values in the text's order, a chunk's across the
// copies of its column.
void gatherRepeats(const Value& data, const std::vector<Overwritten>& overwritten, RegionFile::Stored& stored) {
  const Value chunks = data.isMap() ? data.get("worldChunks") : Value();
  if (overwritten.empty() || !chunks.isMap()) return;
  // Every copy of each column, in the text's order.
  std::vector<std::pair<std::string, std::vector<Value>>> columns;
  for (const std::string& cxKey : chunks.asMap().keys()) columns.push_back({cxKey, {}});
  for (const Overwritten& o : overwritten) {
    if (!o.map.same(chunks)) continue;
    for (auto& [cxKey, copies] : columns) {
      if (cxKey == o.key) copies.push_back(o.earlier);
    }
  }
  for (auto& [cxKey, copies] : columns) {
    copies.push_back(chunks.get(cxKey));
    if (copies.size() > 1) stored.repeated.push_back({cxKey, "", copies});
  }
  for (const auto& column : columns) {
    const std::vector<Value>& copies = column.second;
    const bool rowsRepeat = std::any_of(overwritten.begin(), overwritten.end(), [&copies](const Overwritten& o) {
      return std::any_of(copies.begin(), copies.end(), [&o](const Value& copy) { return o.map.same(copy); });
    });
    if (copies.size() == 1 && !rowsRepeat) continue;
    std::vector<std::pair<std::string, std::vector<Value>>> rows;
    for (const Value& copy : copies) {
      if (!copy.isMap()) continue;
      for (const auto& entry : copy.asMap()) {
        const std::string& cyKey = entry.first;
        const Value& record = entry.second;
        auto row = std::find_if(rows.begin(), rows.end(), [&cyKey](const auto& r) { return r.first == cyKey; });
        if (row == rows.end()) row = rows.insert(rows.end(), {cyKey, {}});
        for (const Overwritten& o : overwritten) {
          if (o.map.same(copy) && o.key == cyKey) row->second.push_back(o.earlier);
        }
        row->second.push_back(record);
      }
    }
    for (auto& [cyKey, records] : rows) {
      if (records.size() > 1) stored.repeated.push_back({column.first, cyKey, std::move(records)});
    }
  }
}

}  // namespace

const WorldChunk::StoredRecord* RegionFile::Stored::find(const Value& placeholder) const {
  if (!placeholder.isArray() || placeholder.size() != 1) return nullptr;
  const std::int32_t index = placeholder.at(0).toInt(-1);
  if (index < 0 || static_cast<std::size_t>(index) >= records.size()) return nullptr;
  const auto& [held, record] = records[static_cast<std::size_t>(index)];
  return held.same(placeholder) ? &record : nullptr;
}

Value RegionFile::read(std::string_view text, Stored& stored, orvane::SerializationLeftOut* leftOut) {
  SerializationReader in(text);
  // Reading as it goes, the reader names a place from where it was asked
  // for a value, deep in the file: a file with anything left out is read
  // again the plain way, which names it from the top.
  orvane::SerializationLeftOut seen;
  in.tellLeftOut(leftOut ? &seen : nullptr);
  // A record takes some 280 characters of a region file, and a region holds
  // some 1,200 chunks.
  stored.records.reserve(std::min<std::size_t>(text.size() / 256, 2048));
  const SerializationReader::Mark start = in.mark();
  std::vector<Overwritten> overwritten;
  Value data = Value::map();
  bool usual = in.beginMap();
  while (usual && !in.end()) {
    if (!in.count(1)) {
      usual = false;
      break;
    }
    std::string key = in.key();
    if (key != "worldChunks" || in.peek() != 'b') {
      data.asMap().set(std::move(key), in.value());
      continue;
    }
    Value chunks = readChunks(in, stored, overwritten);
    if (chunks.isNull()) {
      // Past a limit: the plain reader says which.
      usual = false;
      break;
    }
    data.asMap().set(std::move(key), chunks);
  }
  if (seen.count > 0) usual = false;
  if (!usual) {
    // Anything out of the ordinary: read the whole text the plain way, which
    // accepts or refuses it as it always has.
    stored.records.clear();
    in.reset(start);
    overwritten.clear();
    in.tellOverwritten(&overwritten);
    in.tellLeftOut(leftOut);
    Value plain = in.value();
    if (leftOut) leftOut->textAfter = in.textAfter();
    stored.strings = in.takeStrings();
    gatherRepeats(plain, overwritten, stored);
    return plain;
  }
  if (leftOut) leftOut->textAfter = in.textAfter();
  stored.strings = in.takeStrings();
  gatherRepeats(data, overwritten, stored);
  return data;
}

Value RegionFile::recordValue(const StoredRecord& record, const std::vector<Value>& strings) {
  Value r = Value::array();
  for (std::int32_t index : record.palette) r.push(index);
  Value b;
  if (record.grid) {
    orvane::ValueArray columns(record.columns);
    for (std::size_t x = 0; x < record.columns && x < 8; ++x) {
      const auto bits = (record.present >> (x * 8)) & 0xFF;
      if (((record.lists >> x) & 1u) == 0) continue;
      orvane::ValueArray texts(record.rows[x]);
      for (std::size_t y = 0; y < 8 && y < record.rows[x]; ++y) {
        if ((bits >> y) & 1u) texts[y] = strings[record.cells[x * 8 + y]];
      }
      columns[x] = Value::array(std::move(texts));
    }
    b = Value::array(std::move(columns));
  }
  return Value::map({{"r", r}, {"b", b}, {"l", record.lights}, {"e", record.entities}});
}
