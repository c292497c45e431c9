#include "world/Region.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <unordered_map>

#include "app/SW2Helpers.h"
#include "generation/WorldGenerator.h"
#include "orvane/LocalStorage.h"
#include "orvane/Log.h"
#include "world/RegionFile.h"
#include "world/SaveReader.h"
#include "world/SavedRecords.h"
#include "world/SavePaths.h"
#include "world/World.h"
#include "world/WorldChunk.h"

using orvane::Value;

namespace {

// The entity and timer kinds a region file keeps, in the order they are read
// and written, with the region's and the world's map of each, how a record
// of the kind is read, and the kind's name, which starts a new id of it.
// Objects come before timers: a campfire's timer shares its object's id.
struct Kind {
  const char* key;
  Value Region::*mine;
  Value World::*all;
  bool (*read)(SaveReader&, const std::string&, const Value&, std::int32_t);
  const char* name;
};
const Kind kKinds[] = {{"objects", &Region::objects, &World::objects, &SavedRecords::mendObject, "object"},
                       {"timers", &Region::timers, &World::timers, &SavedRecords::mendTimer, "timer"},
                       {"mobs", &Region::mobs, &World::mobs, &SavedRecords::mendMob, "mob"},
                       {"drops", &Region::drops, &World::drops, &SavedRecords::mendDrop, "drop"}};

// Only the plain decimal form a chunk key is written in; anything else is not
// a key this game wrote.
bool parseKey(const std::string& key, std::int32_t& out) {
  const char* end = key.data() + key.size();
  auto [ptr, error] = std::from_chars(key.data(), end, out);
  return error == std::errc() && ptr == end && std::to_string(out) == key;
}

}  // namespace

namespace {
std::uint64_t nextSerial = 0;
}

Region::Region(World* world, std::int32_t x) : world(world), x(x), serial(++nextSerial) {}

const std::int32_t Region::kTopChunkRow = World::kHighestRow >> 3;

std::pair<std::int32_t, std::int32_t> Region::chunkColumns(std::int32_t rx) {
  const std::int64_t left = std::int64_t{rx} * WorldGenerator::regionWidth;
  return {static_cast<std::int32_t>((left + 7) >> 3),
          static_cast<std::int32_t>((left + WorldGenerator::regionWidth - 1) >> 3)};
}

Region::~Region() { closeStorage(); }

std::string Region::fileName() const { return SavePaths::regionFile(world->saveName, x); }

void Region::init() {
  if (world->inMemoryOnly) {
    load();
    return;
  }
  const std::string name = fileName();
  try {
    storage = openStorage(name);
    if (storage->lastLoad() == orvane::LocalStorage::LoadResult::MovedAside) {
      ORVANE_LOG("Region " + std::to_string(x) + " could not be read and will be made anew; the old file is " +
                 storage->movedAsidePath());
    }
  } catch (const std::exception& error) {
    ORVANE_LOG("Error: region " + std::to_string(x) + " could not be opened: " + error.what());
    // Out of the way with it, so that nothing written later replaces it, and
    // start afresh; when even that fails the region lives in memory only.
    try {
      std::string moved = orvane::LocalStorage::moveAside(name, "/");
      if (!moved.empty()) ORVANE_LOG("Region file moved to " + moved);
      storage = openStorage(name);
    } catch (const std::exception& again) {
      storage.reset();
      ORVANE_LOG("Error: region " + std::to_string(x) + " will not be saved: " + again.what());
    }
  }
  if (storage) adoptStorage();
  load();
}

std::unique_ptr<orvane::LocalStorage> Region::openStorage(const std::string& name) {
  return std::make_unique<orvane::LocalStorage>(name, "/", nullptr, [this](std::string_view text) {
    auto stored = std::make_unique<RegionFile::Stored>();
    Value data = RegionFile::read(text, *stored);
    stored_ = std::move(stored);
    return data;
  });
}

void Region::settleStoredRecords() {
  if (!stored_) return;
  Value chunks = data().get("worldChunks");
  if (chunks.isMap()) {
    for (auto& [cxKey, column] : chunks.asMap()) {
      if (!column.isMap()) continue;
      for (auto& [cyKey, record] : column.asMap()) {
        if (const WorldChunk::StoredRecord* stored = stored_->find(record)) {
          record = RegionFile::recordValue(*stored, stored_->strings);
        }
      }
    }
  }
  stored_.reset();
}

void Region::adoptStorage() {
  storage->writeInBackground = true;
  storage->textWriter = [this](std::string& out) { RegionFile::write(*this, out); };
}

const Value& Region::chunkInMemory() {
  static const Value marker = Value::map();
  return marker;
}

Value* Region::storedRecord(std::int32_t cx, std::int32_t cy) const {
  Value stored = data().get("worldChunks");
  if (!stored.isMap()) return nullptr;
  Value* column = stored.asMap().find(std::to_string(cx));
  if (!column || !column->isMap()) return nullptr;
  return column->asMap().find(std::to_string(cy));
}

Value Region::data() const { return storage ? storage->data : orphanData_; }

void Region::warnRead(const std::string& line) {
  ORVANE_LOG(line);
  if (reader_) reader_->countOne();
}

void Region::load() {
  SaveReader reader;
  reader_ = &reader;
  loadData();
  settleStoredRecords();
  reader_ = nullptr;
  if (reader.warnings() == 0) return;
  // What was put right is written at the next save, and the edit it put
  // right stays at hand beside it.
  needsSave = true;
  if (storage) SaveReader::keepAsItStood(*storage);
}

void Region::setAsideWithoutFlags() {
  try {
    const std::string moved = storage->moveAside();
    ORVANE_LOG("Warning! Region " + std::to_string(x) +
               " has no generation flag: it is no region the game wrote, and it is made anew; its file is kept as " +
               moved);
  } catch (const std::exception& error) {
    // Never written over: the region lives in memory only.
    ORVANE_LOG("Error: region " + std::to_string(x) + " has no generation flag and cannot be set aside (" +
               error.what() + "); it will not be saved.");
    storage->removeSaveOnExitListener();
    storage.reset();
  }
  if (storage) storage->data = Value::map();
  stored_.reset();
}

void Region::loadData() {
  Value d = data();
  if (!d.isMap() || d.get("generated").isNull()) {
    if (storage && d.isMap() && d.size() > 0) setAsideWithoutFlags();
    isLoaded = true;
    return;
  }
  useRegistry(d.get("registry"));

  Value stage = d.get("genStage");
  genStage = stage.toNumber(0);
  if (!std::isfinite(genStage) || genStage < 0 || genStage > 100) {
    warnRead("Warning! Region " + std::to_string(x) + " has the generation stage " + stage.toString() +
             "; taken as 0.");
    genStage = 0;
  }
  // The generator marks a region made as it finishes.
  SaveReader::Record region(*reader_, d, "region " + std::to_string(x) + "'s");
  generated = region.flag("generated", genStage >= 100);
  Value b = d.get("biome");
  biome = b.isArray() ? b : Value();

  // The generator's cached values come from the seed: a value out of its
  // range is forgotten and worked out again.
  Value height = d.get("startHeight");
  startHeight = height.toInt(0);
  if (!height.isNull() && (!height.isNumber() || startHeight < -1 || startHeight > World::kHighestRow)) {
    warnRead("Warning! Region " + std::to_string(x) + " has the start height " + height.toString() +
             "; it will be worked out again.");
    startHeight = -1;
  }
  Value spot = d.get("biomeSpot");
  biomeSpot = spot.toInt(0);
  const double first = x * 150.0;
  // A missing spot reads as 0, in any region, and so the game writes 0 back:
  // a spot of 0 is one it writes.
  if (!spot.isNull() &&
      (!spot.isNumber() || (biomeSpot != -1 && biomeSpot != 0 && (biomeSpot < first || biomeSpot > first + 149)))) {
    warnRead("Warning! Region " + std::to_string(x) + " has the biome spot " + spot.toString() +
             "; it will be worked out again.");
    biomeSpot = -1;
  }

  loadEntities(d);
  isLoaded = true;
  loadChunks(d);
  if (generated) makeMissingChunks();
  unreadChunks_.clear();
  listEntitiesWhereTheyStand();
}

const Region::MadeRegion& Region::madeFromSeed(std::int32_t seed, std::int32_t rx) {
  // The last one made is kept: a world closed or killed before the region
  // it filled was saved asks for the same one when it is opened again.
  static MadeRegion last;
  if (last.made && last.seed == seed && last.x == rx) return last;
  // The region as generation makes it from the seed, in a world of its own.
  World made;
  made.inMemoryOnly = true;
  made.seed = seed;
  Region* fresh = made.getRegion(rx * 150.0);
  fresh->generateWhole();
  last = MadeRegion{true, seed, rx, {}, {}};
  for (const auto& [cx, column] : fresh->worldChunks) {
    for (const auto& [cy, chunk] : column) last.chunks.emplace_back(std::make_pair(cx, cy), chunk->serialize());
  }
  // Taken last: serializing a chunk adds its ids to the registry.
  last.registry = fresh->registryIds;
  return last;
}

bool Region::holdsChunk(std::int32_t cx, std::int32_t cy) const {
  const auto column = worldChunks.find(cx);
  return column != worldChunks.end() && column->second.count(cy) > 0 &&
         unreadChunks_.count(World::chunkKey(cx, cy)) == 0;
}

void Region::makeMissingChunks() {
  // Generation leaves every chunk of the region's columns from row 0 up to
  // the top of the column scans, which look through each of them: short of
  // any, the file lacks chunks (its chunk list or a part of it lost, edited,
  // or another region's file in its place), and they would stand in play as
  // empty air that the player falls through.
  const auto [firstColumn, lastColumn] = chunkColumns(x);
  bool lacking = false;
  for (std::int64_t cx = firstColumn; cx <= lastColumn && !lacking; ++cx) {
    for (std::int32_t cy = 0; cy <= kTopChunkRow && !lacking; ++cy) {
      lacking = !holdsChunk(static_cast<std::int32_t>(cx), cy);
    }
  }
  if (!lacking) return;
  // The chunks this one lacks, and only those, as generation makes them.
  const MadeRegion& made = madeFromSeed(world->seed, x);
  std::size_t filled = 0;
  for (const auto& [at, record] : made.chunks) {
    const auto [cx, cy] = at;
    if (holdsChunk(cx, cy)) continue;
    // Its palette in this region's registry; its entities are the other
    // world's, and this region's own records are listed where they stand.
    Value palette = Value::array();
    for (const Value& index : record.get("r").asArray()) {
      const auto i = static_cast<std::size_t>(index.toInt(0));
      palette.push(registryIndex(i < made.registry.size() ? made.registry[i] : BlockId::air()));
    }
    storedColumn(cx).set(std::to_string(cy), Value::map({{"r", palette},
                                                         {"b", record.get("b").clone()},
                                                         {"l", record.get("l").clone()},
                                                         {"e", Value()}}));
    if (WorldChunk* held = world->findChunk(cx, cy); held && held->region == this) {
      // Left out as unreadable: filled now from the record made.
      loadWorldChunk(*held, cx, cy);
    } else {
      world->createChunk(cx, cy);
    }
    ++filled;
  }
  if (filled == 0) return;
  warnRead("Warning! Region " + std::to_string(x) + " lacks " + std::to_string(filled) +
           " of its chunks; they are made as generation makes them from the world's seed.");
}

void Region::useRegistry(Value list) {
  if (!list.isArray()) {
    if (!list.isNull()) warnRead("Warning! Region " + std::to_string(x) + " has no readable block registry.");
    list = Value::array();
  }
  blockRegistry = list;
  registryIds.clear();
  registryIndexByHandle_.clear();
  for (const Value& entry : list.asArray()) {
    BlockId id;
    if (entry.isString()) {
      try {
        id = BlockId(entry.asString());
      } catch (const std::exception& error) {
        warnRead(std::string("Warning! Block id not kept: ") + error.what());
      }
      std::size_t h = id.handle();
      if (registryIndexByHandle_.size() <= h) registryIndexByHandle_.resize(h + 1, -1);
      if (registryIndexByHandle_[h] < 0) registryIndexByHandle_[h] = static_cast<std::int32_t>(registryIds.size());
    }
    // Anything but an id reads as air and is never matched when indexing.
    registryIds.push_back(id);
  }
}

std::int32_t Region::registryIndex(BlockId id) {
  std::size_t h = id.handle();
  if (h < registryIndexByHandle_.size() && registryIndexByHandle_[h] >= 0) return registryIndexByHandle_[h];
  auto index = static_cast<std::int32_t>(registryIds.size());
  blockRegistry.push(id.name());
  registryIds.push_back(id);
  if (registryIndexByHandle_.size() <= h) registryIndexByHandle_.resize(h + 1, -1);
  registryIndexByHandle_[h] = index;
  return index;
}

BlockId Region::registryId(double index) const {
  if (!(index >= 0) || index >= static_cast<double>(registryIds.size())) return BlockId::air();
  return registryIds[static_cast<std::size_t>(index)];
}

namespace {

// The records of one kind that the file holds, each read as the game could
// have written it, those it can use kept in the stored map itself; null when
// the file holds none of the kind.
Value readRecords(Region& region, SaveReader& reader, const Kind& kind, const Value& d) {
  const std::string where = std::to_string(region.x);
  if (!d.has(kind.key)) return Value();
  Value stored = d.get(kind.key);
  if (!stored.isMap()) {
    if (!stored.isNull()) region.warnRead("Warning! Region " + where + " has unreadable " + kind.key + "; left out.");
    // Gone from the file at its next save, and kept in the copy as it stood:
    // written back, it would be left out again at every opening.
    d.remove(kind.key);
    return Value();
  }
  for (const std::string& key : stored.asMap().keys()) {
    const Value record = stored.get(key);
    if (!record.isMap()) {
      region.warnRead("Warning! " + key + " in region " + where + " is unreadable; removed.");
      stored.remove(key);
    } else if (kind.mine == &Region::mobs && key == "char") {
      // The player lives in the world's data file; a copy here would
      // replace the real one.
      region.warnRead("Warning! The player was stored in region " + where + "; removed.");
      stored.remove(key);
    } else if (!kind.read(reader, key, record, region.x)) {
      stored.remove(key);
    }
  }
  return stored;
}

// Ids are unique in the world: a record under an id that another region's
// record holds already (a copy made by hand) would take its place in the
// world's map, and one of the two would be lost. It gets an id of its own; a
// campfire's timer follows its object (renamedObjects, old id to new).
void giveOwnIds(Region& region, SaveReader& reader, const Kind& kind, const Value& stored,
                std::unordered_map<std::string, std::string>& renamedObjects) {
  World& world = *region.world;
  const Value& all = world.*kind.all;
  for (const std::string& key : stored.asMap().keys()) {
    const Value record = stored.get(key);
    std::string fresh;
    const auto followed = renamedObjects.find(key);
    if (kind.mine == &Region::timers && followed != renamedObjects.end()) {
      fresh = followed->second;
    } else if (const Value* held = all.asMap().find(key); !held || held->same(record)) {
      continue;
    }
    while (fresh.empty() || all.has(fresh) || stored.has(fresh)) fresh = kind.name + world.newEntityId();
    reader.note("region " + std::to_string(region.x) + " " + kind.name + " " + key + "'s", "id",
                "is held by another region's record as well; read as \"" + fresh + "\"");
    if (kind.mine == &Region::objects) renamedObjects[key] = fresh;
    stored.remove(key);
    stored.set(fresh, record);
    if (record.has("id")) record.set("id", fresh);
  }
}

}  // namespace

void Region::loadEntities(const Value& d) {
  std::unordered_map<std::string, std::string> renamedObjects;
  for (const Kind& kind : kKinds) {
    const Value stored = readRecords(*this, *reader_, kind, d);
    if (stored.isNull()) continue;
    giveOwnIds(*this, *reader_, kind, stored, renamedObjects);
    // The stored map itself becomes the region's map, so that what the region
    // holds and what its file lists never differ.
    this->*kind.mine = stored;
    for (const auto& [key, record] : stored.asMap()) (world->*kind.all).set(key, record);
  }
}

void Region::listEntitiesWhereTheyStand() {
  for (const char* type : {"object", "mob", "drop"}) {
    const Value mine = entityObject(type);
    if (!mine.isMap()) continue;
    for (const std::string& key : mine.asMap().keys()) {
      const Value record = mine.get(key);
      auto lists = [&](std::int32_t cx, std::int32_t cy) {
        const WorldChunk* chunk = world->findChunk(cx, cy);
        return chunk && chunk->entities && chunk->entities->has(key);
      };
      const Value last = record.get("lastInChunk");
      if (lists(last.get("x").toInt(), last.get("y").toInt())) continue;
      const double ex = record.get("x").toNumber(), ey = record.get("y").toNumber();
      const std::int32_t cx = World::floorToInt(ex * 0.125), cy = World::floorToInt(ey * 0.125);
      // One standing in another region's strip stays as the file has it.
      if (lists(cx, cy) || World::floorToInt(cx * 8.0 / 150) != x) continue;
      warnRead(std::string("Warning! The ") + type + " " + key + " of region " + std::to_string(x) +
               " is listed in no chunk; it is listed where it stands.");
      // Listed elsewhere, it would be stepped and drawn twice.
      for (auto& [columnX, column] : worldChunks) {
        for (auto& [rowY, other] : column) {
          if (other->entities) other->entities->remove(key);
        }
      }
      world->linkEntityToChunk(key, type, ex, ey);
    }
  }
}

void Region::loadChunks(const Value& d) {
  Value stored = d.get("worldChunks");
  if (!stored.isMap()) {
    if (!stored.isNull()) warnRead("Warning! Region " + std::to_string(x) + " has no readable chunk list.");
    d.remove("worldChunks");
    return;
  }
  // The world's table grows once rather than step by step.
  std::size_t count = 0;
  for (const auto& [cxKey, column] : stored.asMap()) count += column.isMap() ? column.asMap().size() : 0;
  world->worldChunks.reserve(world->worldChunks.size() + std::min<std::size_t>(count, 1 << 16));
  for (const std::string& cxKey : stored.asMap().keys()) {
    std::int32_t cx = 0;
    Value column = stored.get(cxKey);
    // What is left out goes from the file at its next save, and stays in
    // the copy kept as it stood.
    if (!parseKey(cxKey, cx) || !column.isMap() || static_cast<std::int32_t>(std::floor(cx * 8.0 / 150)) != x) {
      warnRead("Warning! Region " + std::to_string(x) + " holds chunk column " + cxKey +
               ", which is not one of its own; left out.");
      stored.remove(cxKey);
      continue;
    }
    for (const std::string& cyKey : column.asMap().keys()) {
      std::int32_t cy = 0;
      if (!parseKey(cyKey, cy)) {
        warnRead("Warning! Region " + std::to_string(x) + " holds chunk " + cxKey + "/" + cyKey +
                 ", which is no chunk; left out.");
        column.remove(cyKey);
        continue;
      }
      world->createChunk(cx, cy);
    }
  }
}

Value Region::entityObject(std::string_view type) const {
  if (type == "drop") return drops;
  if (type == "mob") return mobs;
  if (type == "object") return objects;
  return Value::map();
}

void Region::addWorldChunk(const std::shared_ptr<WorldChunk>& chunk) {
  allMarked_ = false;
  std::shared_ptr<WorldChunk>& slot = worldChunks[chunk->chunkX][chunk->chunkY];
  if (slot && slot != chunk) {
    // The chunk it replaces may be its own record: the record is made now,
    // or it would go with that chunk.
    Value* record = storedRecord(chunk->chunkX, chunk->chunkY);
    if (record && record->same(chunkInMemory())) *record = slot->serialize();
  }
  slot = chunk;
}

bool Region::readableRecord(const Value& record, const WorldChunk::StoredRecord* stored) const {
  // Every palette entry names an id of the registry (the game adds each id
  // it writes), and the cells are a list of lists: anything else reads as
  // air, which no chunk of a region the game made holds.
  const auto known = [this](double index) {
    return index >= 0 && index < static_cast<double>(registryIds.size()) && index == std::trunc(index);
  };
  if (stored) return std::all_of(stored->palette.begin(), stored->palette.end(), known);
  if (!record.isMap()) return false;
  const Value palette = record.get("r");
  if (!palette.isArray()) return false;
  for (const Value& index : palette.asArray()) {
    if (!index.isNumber() || !known(index.toNumber())) return false;
  }
  const Value cells = record.get("b");
  if (cells.isNull()) return true;
  if (!cells.isArray()) return false;
  for (const Value& column : cells.asArray()) {
    if (!column.isNull() && !column.isArray()) return false;
    if (!column.isArray()) continue;
    for (const Value& cell : column.asArray()) {
      if (!cell.isNull() && !cell.isString()) return false;
    }
  }
  return true;
}

void Region::loadWorldChunk(WorldChunk& chunk, std::int32_t cx, std::int32_t cy) {
  Value* record = storedRecord(cx, cy);
  const WorldChunk::StoredRecord* stored = stored_ && record ? stored_->find(*record) : nullptr;
  if (record && !record->isNull() && !record->same(chunkInMemory())) {
    if (readableRecord(*record, stored)) {
      if (stored) {
        chunk.deserialize(*stored, stored_->strings, stored_->pairs);
      } else {
        chunk.deserialize(*record);
      }
      // From now on the chunk is the record: the map's copy of its cells
      // goes.
      auto column = worldChunks.find(cx);
      if (column != worldChunks.end()) {
        auto held = column->second.find(cy);
        if (held != column->second.end() && held->second.get() == &chunk) {
          *record = chunkInMemory();
        } else if (stored) {
          *record = RegionFile::recordValue(*stored, stored_->strings);
        }
      } else if (stored) {
        *record = RegionFile::recordValue(*stored, stored_->strings);
      }
    } else {
      warnRead("Warning! Chunk " + chunk.id + " of region " + std::to_string(x) + " is unreadable; left out.");
      unreadChunks_.insert(World::chunkKey(cx, cy));
      // Written as it stands in play from now on.
      *record = chunkInMemory();
    }
  }
  chunk.isLoaded = true;
}

Value Region::storedColumn(std::int32_t cx) {
  Value d = data();
  Value stored = d.get("worldChunks");
  if (!stored.isMap()) {
    stored = Value::map();
    d.set("worldChunks", stored);
  }
  std::string cxKey = std::to_string(cx);
  Value column = stored.get(cxKey);
  if (!column.isMap()) {
    column = Value::map();
    stored.set(cxKey, column);
  }
  return column;
}

void Region::saveChunk(WorldChunk& chunk) {
  WorldChunk* held = nullptr;
  if (auto c = worldChunks.find(chunk.chunkX); c != worldChunks.end()) {
    if (auto found = c->second.find(chunk.chunkY); found != c->second.end()) held = found->second.get();
  }
  Value column = storedColumn(chunk.chunkX);
  if (!held) {
    // Not a chunk of this region's: its record is made now.
    column.set(std::to_string(chunk.chunkY), chunk.serialize());
  } else {
    // The palette is rebuilt and the registry grows now, in the order the
    // save queue writes chunks, as when the record itself was made here.
    WorldChunk::RecordCells cells;
    std::vector<std::int32_t> indices;
    held->recordCells(cells);
    held->recordRegistryIndices(indices);
    column.set(std::to_string(chunk.chunkY), chunkInMemory());
  }
  needsSave = true;
}

bool Region::save(bool saveChunks) {
  nextSave = SW2Helpers::randomNumber(15, 30);
  if (!needsSave) return true;

  Value d = data();
  d.set("version", 1);
  d.set("registry", blockRegistry);
  d.set("generated", generated);
  d.set("genStage", Value::rawDouble(genStage));
  d.set("biome", biome);
  d.set("startHeight", startHeight);
  d.set("biomeSpot", biomeSpot);
  for (const Kind& kind : kKinds) {
    const Value& mine = this->*kind.mine;
    // The region's own map: the file lists what the region holds now, so a
    // picked-up drop or an entity that moved on does not come back.
    if (!mine.isNull()) d.set(kind.key, mine);
  }
  bool chunksSaved = false;
  if (saveChunks) {
    // Every chunk becomes its own record; the file is written from them.
    for (auto& [cx, column] : worldChunks) {
      if (column.empty()) continue;
      chunksSaved = true;
      if (allMarked_) continue;
      Value stored = storedColumn(cx);
      for (auto& [cy, chunk] : column) stored.set(std::to_string(cy), chunkInMemory());
    }
    allMarked_ = true;
  }
  if (!storage) {
    needsSave = chunksSaved;
    return true;
  }
  try {
    storage->save();
  } catch (const std::exception& error) {
    // Still to be written: the next save, or the next attempt to unload,
    // tries again.
    ORVANE_LOG("Error: region " + std::to_string(x) + " could not be saved: " + error.what());
    needsSave = true;
    return false;
  }
  // Writing the chunks' records marks the region changed again, as it always
  // has: a loaded region is written at every timed save.
  needsSave = chunksSaved;
  return true;
}

bool Region::unload() {
  if (!save(true)) return false;
  takeOutOfWorld();
  return true;
}

void Region::takeOutOfWorld() {
  leaving = 0;
  for (const Kind& kind : kKinds) {
    const Value& mine = this->*kind.mine;
    Value& all = world->*kind.all;
    if (!mine.isMap()) continue;
    for (const auto& [key, record] : mine.asMap()) {
      // Only this region's record: another region may have put its own under
      // the same key.
      if (const Value* held = all.asMap().find(key); held && held->same(record)) all.remove(key);
    }
  }
  world->forgetChunksOf(*this);
  worldChunks.clear();
  allMarked_ = false;
  closeStorage();
}

std::optional<std::string> Region::openStoreAgain() {
  if (storage) return std::nullopt;
  const std::string name = fileName();
  try {
    const std::string moved = orvane::LocalStorage::moveAside(name, "/");
    if (!moved.empty()) ORVANE_LOG("Region file moved to " + moved);
    storage = openStorage(name);
  } catch (const std::exception& error) {
    storage.reset();
    return std::string(error.what());
  }
  // What the region held in memory is what its file is to hold.
  storage->data = orphanData_;
  adoptStorage();
  needsSave = true;
  return std::nullopt;
}

void Region::generateWhole() {
  // Each call is one stage or a tenth of one; no region needs more than a
  // few hundred.
  constexpr int kGenerationCalls = 10000;
  for (int call = 0; call < kGenerationCalls && isLoaded && !generated; ++call) generate();
}

void Region::generate() {
  if (!isLoaded) return;
  const bool wasGenerated = generated;
  WorldGenerator::generate(*this, *world);
  // Generation writes without drawing: chunks in view show what stood there
  // before (nothing, for a region made anew under the player, in play or
  // for a respawn) until they are drawn again.
  if (!wasGenerated && generated) world->resetChunksOfRegion(x);
}

void Region::closeStorage() {
  if (storage) storage->removeSaveOnExitListener();
}
