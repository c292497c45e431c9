#include "world/RegionStructure.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <memory>
#include <optional>

#include "content/BlockInfo.h"
#include "orvane/LocalStorage.h"
#include "orvane/Unserializer.h"
#include "world/Region.h"
#include "world/RegionFile.h"
#include "world/SaveReader.h"
#include "world/SeedRegions.h"
#include "world/World.h"
#include "world/WorldChunk.h"

using orvane::Value;

namespace {

// Only the plain decimal form a chunk key is written in; anything else is not
// a key this game wrote.
bool parseKey(const std::string& key, std::int32_t& out) {
  const char* end = key.data() + key.size();
  auto [ptr, error] = std::from_chars(key.data(), end, out);
  return error == std::errc() && ptr == end && std::to_string(out) == key;
}

}  // namespace

RegionStructure::RegionStructure(Region& region) : region_(region) {}

RegionStructure::~RegionStructure() = default;

std::string RegionStructure::madeFile() {
  World& world = *region_.world;
  if (!world.seedRegions || world.seedRegions->seed() != world.seed) {
    world.seedRegions = std::make_shared<SeedRegions>(world.seed);
  }
  return world.seedRegions->fileOf(region_.x);
}

Value RegionStructure::makeAnew() {
  auto stored = std::make_unique<RegionFile::Stored>();
  Value made = RegionFile::read(madeFile(), *stored);
  region_.stored_ = std::move(stored);
  giveOwnIds(made, Ids::Made);
  if (region_.storage) {
    region_.storage->data = made;
  } else {
    region_.orphanData_ = made;
  }
  return made;
}

namespace {

// The entity and timer maps of a region's data, with the world's map of each
// and the name a new id of the kind starts with. Objects come before
// timers: a campfire's timer shares its object's id.
struct IdKind {
  const char* key;
  Value World::*all;
  const char* name;
};
const IdKind kIdKinds[] = {{"objects", &World::objects, "object"},
                           {"timers", &World::timers, "timer"},
                           {"mobs", &World::mobs, "mob"},
                           {"drops", &World::drops, "drop"}};

bool isTimers(const IdKind& kind) { return kind.all == &World::timers; }

}  // namespace

void RegionStructure::giveOwnIds(const Value& data, Ids which) {
  World& world = *region_.world;
  // Old id to new, by kind name.
  std::unordered_map<std::string, std::unordered_map<std::string, std::string>> renamed;
  for (const IdKind& kind : kIdKinds) {
    const Value held = data.get(kind.key);
    if (!held.isMap()) continue;
    const Value& all = world.*kind.all;
    const bool objects = kind.all == &World::objects;
    const auto objectIds = renamed.find("object");
    const auto* renamedObjects = objectIds == renamed.end() ? nullptr : &objectIds->second;
    // A campfire's timer goes by its object's id.
    const auto follows = [&](const std::string& key) -> const std::string* {
      if (!isTimers(kind) || !renamedObjects) return nullptr;
      const auto found = renamedObjects->find(key);
      return found == renamedObjects->end() ? nullptr : &found->second;
    };
    const auto ownIdWanted = [&](const std::string& key, const Value& record) {
      if (which == Ids::Made) return objects || kind.all == &World::drops;
      const Value* other = all.asMap().find(key);
      return other && !other->same(record);
    };
    Value fresh = Value::map();
    // Free in the world and in the data alike; an object's in the timers
    // too, where its timer is to follow it.
    const auto taken = [&](const std::string& id) {
      return all.has(id) || held.has(id) || fresh.has(id) ||
             (objects && (world.timers.has(id) || data.get("timers").has(id)));
    };
    bool any = false;
    for (const auto& [key, record] : held.asMap()) {
      std::string id = key;
      if (const std::string* object = follows(key)) {
        id = *object;
      } else if (ownIdWanted(key, record)) {
        do id = kind.name + world.newEntityId();
        while (taken(id));
      }
      fresh.set(id, record);
      if (id == key) continue;
      any = true;
      renamed[kind.name][key] = id;
      if (record.has("id")) record.set("id", id);
      if (which == Ids::Taken && region_.reading()) {
        region_.reading()->note("region " + std::to_string(region_.x) + " " + kind.name + " " + key + "'s", "id",
                                "is held by another region's record as well; read as \"" + id + "\"");
      }
    }
    if (any) data.set(kind.key, fresh);
  }
  if (renamed.empty()) return;
  // The chunks list their entities by id and kind.
  const auto follow = [&renamed](const Value& entries) {
    if (!entries.isMap()) return entries;
    Value fresh = Value::map();
    for (const auto& [key, entry] : entries.asMap()) {
      const Value type = entry.isMap() ? entry.get("type") : Value();
      const auto kind = type.isString() ? renamed.find(type.asString()) : renamed.end();
      if (kind == renamed.end()) {
        fresh.set(key, entry);
        continue;
      }
      const auto rename = [&kind](const std::string& id) {
        const auto found = kind->second.find(id);
        return found == kind->second.end() ? id : found->second;
      };
      if (entry.get("id").isString()) entry.set("id", rename(entry.get("id").asString()));
      fresh.set(rename(key), entry);
    }
    return fresh;
  };
  RegionFile::Stored* stored = region_.stored_.get();
  // A record the file gave in the game's shape is held aside (a
  // placeholder stands for it), its entities with it.
  const auto followIn = [&follow](const Value& record) {
    if (record.isMap() && record.has("e")) record.set("e", follow(record.get("e")));
  };
  if (stored) {
    for (auto& [placeholder, record] : stored->records) record.entities = follow(record.entities);
    // The copies of a key the file gives more than once, the first of which
    // may yet be read.
    for (const RegionFile::Stored::Repeated& repeated : stored->repeated) {
      for (const Value& copy : repeated.copies) {
        if (!repeated.y.empty()) {
          followIn(copy);
        } else if (copy.isMap()) {
          for (const auto& [cyKey, record] : copy.asMap()) followIn(record);
        }
      }
    }
  }
  const Value chunks = data.get("worldChunks");
  if (!chunks.isMap()) return;
  for (const auto& [cxKey, column] : chunks.asMap()) {
    if (!column.isMap()) continue;
    for (const auto& [cyKey, record] : column.asMap()) followIn(record);
  }
}

void RegionStructure::readRegistry(Value list) {
  Region& r = region_;
  const std::string where = std::to_string(r.x);
  registryLacking_ = !list.isArray();
  if (registryLacking_) {
    registryTold_ = !list.isNull();
    if (registryTold_) r.warnRead("Warning! Region " + where + " has no readable block registry.");
    list = Value::array();
  }
  r.blockRegistry = list;
  r.registryIds.clear();
  r.registryIndexByHandle_.clear();
  r.unknownIds_.assign(list.size(), false);
  auto& entries = list.asArray();
  for (std::size_t i = 0; i < entries.size(); ++i) {
    // Looked up, never added: an id no kind has stays out of the game's
    // table of ids.
    const std::optional<BlockId> id = entries[i].isString() ? BlockId::lookup(entries[i].asString()) : std::nullopt;
    if (!id || !BlockInfo::has(*id, BlockInfo::Known)) {
      r.warnRead("Warning! Region " + where + "'s block registry names " + SaveReader::shown(entries[i]) +
                 ", which no block has; it is read as air, and a chunk that uses it " + fate());
      // Written back as air, its index kept: the other entries stay where
      // the chunks' records name them.
      entries[i] = Value("air");
      r.unknownIds_[i] = true;
      r.registryIds.push_back(BlockId::air());
      continue;
    }
    const std::size_t h = id->handle();
    if (r.registryIndexByHandle_.size() <= h) r.registryIndexByHandle_.resize(h + 1, -1);
    if (r.registryIndexByHandle_[h] < 0) r.registryIndexByHandle_[h] = static_cast<std::int32_t>(r.registryIds.size());
    r.registryIds.push_back(*id);
  }
}

std::string RegionStructure::fate() const {
  return region_.generated ? "is made as generation makes it from the world's seed." : "is left out.";
}

void RegionStructure::settleRepeats(const Value& chunks) {
  if (!region_.stored_) return;
  for (const RegionFile::Stored::Repeated& repeated : region_.stored_->repeated) {
    if (!repeated.y.empty()) continue;
    // Every chunk of every copy, each from its first record.
    Value merged = Value::map();
    for (const Value& copy : repeated.copies) {
      if (!copy.isMap()) continue;
      for (const auto& [cyKey, record] : copy.asMap()) {
        if (!merged.has(cyKey)) merged.set(cyKey, record);
      }
    }
    if (merged.size() > 0) chunks.set(repeated.x, merged);
    repeatedColumns_.insert(repeated.x);
  }
  for (const RegionFile::Stored::Repeated& repeated : region_.stored_->repeated) {
    std::int32_t cx = 0, cy = 0;
    if (repeated.y.empty() || !parseKey(repeated.x, cx) || !parseKey(repeated.y, cy)) continue;
    const Value column = chunks.get(repeated.x);
    if (!column.isMap()) continue;
    column.set(repeated.y, repeated.copies.front());
    const std::uint64_t key = World::chunkKey(cx, cy);
    laterRecords_[key].assign(repeated.copies.begin() + 1, repeated.copies.end());
    if (!repeatedColumns_.count(repeated.x)) toTell_.insert(key);
  }
}

void RegionStructure::loadChunks(const Value& d) {
  Region& r = region_;
  World& world = *r.world;
  const std::string where = std::to_string(r.x);
  Value stored = d.get("worldChunks");
  if (!stored.isMap()) {
    if (!stored.isNull()) r.warnRead("Warning! Region " + where + " has no readable chunk list.");
    d.remove("worldChunks");
    return;
  }
  settleRepeats(stored);
  // The world's table grows once rather than step by step.
  std::size_t count = 0;
  for (const auto& [cxKey, column] : stored.asMap()) count += column.isMap() ? column.asMap().size() : 0;
  world.worldChunks.reserve(world.worldChunks.size() + std::min<std::size_t>(count, 1 << 16));
  for (const std::string& cxKey : stored.asMap().keys()) {
    std::int32_t cx = 0;
    Value column = stored.get(cxKey);
    // What is left out goes from the file at its next save, and stays in
    // the copy kept as it stood.
    if (!parseKey(cxKey, cx) || !column.isMap() || static_cast<std::int32_t>(std::floor(cx * 8.0 / 150)) != r.x) {
      r.warnRead("Warning! Region " + where + " holds chunk column " + cxKey +
                 ", which is not one of its own; left out.");
      stored.remove(cxKey);
      continue;
    }
    if (repeatedColumns_.count(cxKey)) {
      r.warnRead("Warning! Region " + where + " holds chunk column " + cxKey +
                 " more than once; each of its chunks is read from its first record that can be read.");
    }
    for (const std::string& cyKey : column.asMap().keys()) {
      std::int32_t cy = 0;
      if (!parseKey(cyKey, cy)) {
        r.warnRead("Warning! Region " + where + " holds chunk " + cxKey + "/" + cyKey +
                   ", which is no chunk; left out.");
        column.remove(cyKey);
        continue;
      }
      world.createChunk(cx, cy);
    }
  }
}

bool RegionStructure::readRecord(WorldChunk& chunk, const Value& record) {
  RegionFile::Stored* stored = region_.stored_.get();
  if (const WorldChunk::StoredRecord* held = stored ? stored->find(record) : nullptr) {
    return chunk.deserialize(*held, stored->strings, stored->pairs);
  }
  return record.isMap() && chunk.deserialize(record);
}

bool RegionStructure::registryTells(const Value& record) {
  std::vector<double> palette;
  const RegionFile::Stored* stored = region_.stored_.get();
  if (const WorldChunk::StoredRecord* held = stored ? stored->find(record) : nullptr) {
    palette.assign(held->palette.begin(), held->palette.end());
  } else if (record.isMap() && record.get("r").isArray()) {
    for (const Value& index : record.get("r").asArray()) palette.push_back(index.toNumber(-1));
  }
  if (registryLacking_ && !palette.empty()) {
    if (!registryTold_) {
      region_.warnRead("Warning! Region " + std::to_string(region_.x) +
                       " has no block registry; a chunk that names ids " + fate());
      registryTold_ = true;
    }
    return true;
  }
  const std::vector<bool>& unknown = region_.unknownIds_;
  return std::any_of(palette.begin(), palette.end(), [&unknown](double index) {
    return index >= 0 && index < static_cast<double>(unknown.size()) && index == std::floor(index) &&
           unknown[static_cast<std::size_t>(index)];
  });
}

void RegionStructure::loadChunk(WorldChunk& chunk, std::int32_t cx, std::int32_t cy) {
  Region& r = region_;
  Value* record = r.storedRecord(cx, cy);
  if (!record || record->same(Region::chunkInMemory())) return;
  const std::uint64_t key = World::chunkKey(cx, cy);
  // The chunk is filled from the first of the file's records under its key
  // that can be read; nearly always the one record there is.
  std::vector<Value> later;
  if (auto found = laterRecords_.find(key); found != laterRecords_.end()) {
    later = std::move(found->second);
    laterRecords_.erase(found);
  }
  const Value first = *record;
  const Value* used = readRecord(chunk, first) ? &first : nullptr;
  for (auto each = later.begin(); !used && each != later.end(); ++each) {
    if (readRecord(chunk, *each)) used = &*each;
  }
  if (toTell_.erase(key) > 0) {
    r.warnRead("Warning! Region " + std::to_string(r.x) + " holds chunk " + chunk.id + " " +
               std::to_string(1 + later.size()) + " times; " +
               (used ? "its first record that can be read is used." : "none of them can be read, and it " + fate()));
  } else if (!used && !registryTells(first)) {
    r.warnRead("Warning! Chunk " + chunk.id + " of region " + std::to_string(r.x) +
               " holds a record the game could not have written; it " + fate());
  }
  const RegionFile::Stored* stored = r.stored_.get();
  if (!used) {
    unread_.insert(key);
    later.insert(later.begin(), first);
    for (const Value& each : later) {
      const WorldChunk::StoredRecord* held = stored ? stored->find(each) : nullptr;
      const Value entities = held ? held->entities : each.isMap() ? each.get("e") : Value();
      if (entities.isMap()) {
        unreadEntities_[key] = entities;
        break;
      }
    }
    // Written as it stands in play from now on.
    *record = Region::chunkInMemory();
    return;
  }
  // From now on the chunk is the record: the map's copy of its cells goes.
  const auto column = r.worldChunks.find(cx);
  if (column != r.worldChunks.end()) {
    if (auto found = column->second.find(cy); found != column->second.end() && found->second.get() == &chunk) {
      *record = Region::chunkInMemory();
      return;
    }
  }
  const WorldChunk::StoredRecord* held = stored ? stored->find(*used) : nullptr;
  *record = held ? RegionFile::recordValue(*held, stored->strings) : *used;
}

bool RegionStructure::holdsChunk(std::int32_t cx, std::int32_t cy) const {
  const auto column = region_.worldChunks.find(cx);
  return column != region_.worldChunks.end() && column->second.count(cy) > 0 &&
         unread_.count(World::chunkKey(cx, cy)) == 0;
}

void RegionStructure::makeMissingChunks() {
  Region& r = region_;
  World& world = *r.world;
  // Generation leaves every chunk of the region's columns from row 0 up to
  // the top of the column scans, which look through each of them: short of
  // any, the file lacks chunks (its chunk list or a part of it lost, edited,
  // or another region's file in its place), and they would stand in play as
  // empty air that the player falls through.
  const auto [firstColumn, lastColumn] = Region::chunkColumns(r.x);
  bool lacking = !unread_.empty();
  for (std::int64_t cx = firstColumn; cx <= lastColumn && !lacking; ++cx) {
    for (std::int32_t cy = 0; cy <= Region::kTopChunkRow && !lacking; ++cy) {
      lacking = !holdsChunk(static_cast<std::int32_t>(cx), cy);
    }
  }
  if (!lacking) return;
  // The chunks this one lacks, and only those, as generation makes them.
  const Value made = orvane::Unserializer::read(madeFile());
  std::vector<BlockId> registry;
  for (const Value& id : made.get("registry").asArray()) registry.push_back(BlockId(id.asString()));
  std::size_t absent = 0;
  for (const auto& [cxKey, column] : made.get("worldChunks").asMap()) {
    for (const auto& [cyKey, record] : column.asMap()) {
      std::int32_t cx = 0, cy = 0;
      // Below row 0 generation leaves only empty chunks its scans made.
      if (!parseKey(cxKey, cx) || !parseKey(cyKey, cy) || cy < 0 || holdsChunk(cx, cy)) continue;
      // Its palette in this region's registry. Its entities are the other
      // world's: those of the file's own record, if it gives a list, are
      // listed, and this region's others where they stand.
      Value palette = Value::array();
      for (const Value& index : record.get("r").asArray()) {
        const auto i = static_cast<std::size_t>(index.toInt(0));
        palette.push(r.registryIndex(i < registry.size() ? registry[i] : BlockId::air()));
      }
      const auto entities = unreadEntities_.find(World::chunkKey(cx, cy));
      r.storedColumn(cx).set(cyKey, Value::map({{"r", palette},
                                                {"b", record.get("b")},
                                                {"l", record.get("l")},
                                                {"e", entities == unreadEntities_.end() ? Value() : entities->second}}));
      if (WorldChunk* held = world.findChunk(cx, cy); held && held->region == &r) {
        // Its record could not be read: filled now from the record made.
        unread_.erase(World::chunkKey(cx, cy));
        r.loadWorldChunk(*held, cx, cy);
      } else {
        ++absent;
        world.createChunk(cx, cy);
      }
    }
  }
  if (absent == 0) return;
  r.warnRead("Warning! Region " + std::to_string(r.x) + " lacks " + std::to_string(absent) +
             " of its chunks; they are made as generation makes them from the world's seed.");
}

void RegionStructure::doneReading() {
  unread_.clear();
  unreadEntities_.clear();
  laterRecords_.clear();
  toTell_.clear();
  repeatedColumns_.clear();
  registryLacking_ = false;
  registryTold_ = false;
}
