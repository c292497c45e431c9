#include "world/Region.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "app/SW2Helpers.h"
#include "generation/WorldGenerator.h"
#include "orvane/LocalStorage.h"
#include "orvane/Log.h"
#include "orvane/platform/FileSystem.h"
#include "world/RegionFile.h"
#include "world/RegionStructure.h"
#include "world/SaveReader.h"
#include "world/SavedRecords.h"
#include "world/SavePaths.h"
#include "world/World.h"
#include "world/WorldCommit.h"
#include "world/WorldChunk.h"

using orvane::Value;

namespace {

// The entity and timer kinds a region file keeps, in the order they are read
// and written, with the region's and the world's map of each, and how a
// record of the kind is read.
struct Kind {
  const char* key;
  // The kind as a chunk lists it and a warning names it.
  const char* type;
  Value Region::*mine;
  Value World::*all;
  bool (*read)(SaveReader&, const std::string&, const Value&, std::int32_t);
};
const Kind kKinds[] = {{"objects", "object", &Region::objects, &World::objects, &SavedRecords::mendObject},
                       {"timers", "timer", &Region::timers, &World::timers, &SavedRecords::mendTimer},
                       {"mobs", "mob", &Region::mobs, &World::mobs, &SavedRecords::mendMob},
                       {"drops", "drop", &Region::drops, &World::drops, &SavedRecords::mendDrop}};

// The region a record standing at a sound place belongs to: that of the
// chunk under it (a chunk belongs to the region of its leftmost column).
std::int32_t regionOfPlace(const Value& record) {
  const std::int32_t cx = World::floorToInt(record.get("x").toNumber() * 0.125);
  return World::floorToInt(cx * 8.0 / 150);
}

}  // namespace

namespace {
std::uint64_t nextSerial = 0;
}

Region::Region(World* world, std::int32_t x)
    : world(world), x(x), serial(++nextSerial), structure_(std::make_unique<RegionStructure>(*this)) {}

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
  openAndLoad();
}

bool Region::openAndLoad() {
  try {
    storage = openStorage(fileName());
    if (storage->lastLoad() == orvane::LocalStorage::LoadResult::MovedAside) {
      ORVANE_LOG("Warning! Region " + std::to_string(x) + " could not be read (" + storage->loadProblem() +
                 ") and is made anew; its file is kept as " + storage->movedAsidePath());
      madeAnew_ = true;
    }
  } catch (const orvane::platform::CannotReadNow& error) {
    // Out of file handles or memory, a good file cannot be told from a bad
    // one: made anew, the region would replace what the player built there
    // at its next save. It stays unloaded instead, which holds the player
    // as loading does, and nothing writes its file until it reads.
    storage.reset();
    if (!waitingForFile_) {
      ORVANE_LOG("Error: region " + std::to_string(x) + "'s file cannot be read now (" + error.reason() +
                 "); the region waits, and its file is read again every second.");
    }
    waitingForFile_ = true;
    return false;
  } catch (const std::exception& error) {
    // What stands at the file's place could not even be moved out of the
    // way: nothing may be written over it, and the region lives in memory
    // only, made anew, until a full save can move it (openStoreAgain).
    storage.reset();
    madeAnew_ = true;
    ORVANE_LOG("Error: region " + std::to_string(x) +
               " will not be saved until its file can be moved aside; it stays in memory: " + error.what());
  }
  if (storage) adoptStorage();
  load();
  return true;
}

void Region::readAgain(double now) {
  if (!waitingForFile_) return;
  if (!lastReadTry_ || now - *lastReadTry_ < kReadAgainAfter) {
    if (!lastReadTry_) lastReadTry_ = now;
    return;
  }
  lastReadTry_ = now;
  // What came into the region's strip while it waited (an entity that
  // moved there, a timer set there) is in the world's maps and the
  // region's, and stays the region's beside what its file holds.
  Value came[std::size(kKinds)];
  for (std::size_t k = 0; k < std::size(kKinds); ++k) came[k] = this->*kKinds[k].mine;
  if (!openAndLoad()) return;
  waitingForFile_ = false;
  lastReadTry_.reset();
  ORVANE_LOG("Region " + std::to_string(x) + "'s file could be read at last.");
  for (std::size_t k = 0; k < std::size(kKinds); ++k) {
    if (!came[k].isMap() || came[k].size() == 0) continue;
    Value& mine = this->*kKinds[k].mine;
    if (!mine.isMap()) mine = Value::map();
    for (const auto& [key, record] : came[k].asMap()) {
      if (!mine.has(key)) mine.set(key, record);
    }
    needsSave = true;
  }
}

std::unique_ptr<orvane::LocalStorage> Region::openStorage(const std::string& name) {
  return std::make_unique<orvane::LocalStorage>(
      name, "/", nullptr, [this](std::string_view text, orvane::SerializationLeftOut& leftOut) {
        auto stored = std::make_unique<RegionFile::Stored>();
        Value data = RegionFile::read(text, *stored, &leftOut);
        stored_ = std::move(stored);
        return data;
      },
      orvane::LocalStorage::Telling::ByOwner);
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
  // Only a commit writes it, with the files it must land with.
  storage->removeSaveOnExitListener();
  storage->writeInBackground = true;
  storage->textWriter = [this](std::string& out) { RegionFile::write(*this, out); };
  // A commit in the background makes the text on the writing thread: a
  // region's text is a few milliseconds of the frame.
  storage->textSnapshot = [this] {
    return [snapshot = RegionFile::snapshot(*this, true)](std::string& out) { RegionFile::write(*snapshot, out); };
  };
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
  structure_->doneReading();
  settleStrays();
  reader_ = nullptr;
  // What its containers held past their slots, beside them, now that the
  // region is in the world and lists what stands in it.
  SavedRecords::dropSpilled(*world, reader.takeSpilled());
  // A region made anew is written at the next save; its file is aside. So
  // is one whose file held a value nested too deep, told and kept as it
  // stood as it was read, or text after its value: read again, either would
  // be told, and kept, again.
  if (madeAnew_ || (storage && (storage->leftOut().count > 0 || storage->leftOut().textAfter))) needsSave = true;
  if (reader.warnings() == 0) return;
  // What was put right is written at the next save, and the edit it put
  // right stays at hand beside it.
  needsSave = true;
  if (storage && !madeAnew_) SaveReader::keepAsItStood(*storage);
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
               error.what() + "); it will not be saved until it can be; it stays in memory.");
    storage->removeSaveOnExitListener();
    storage.reset();
  }
  if (storage) storage->data = Value::map();
  stored_.reset();
}

void Region::loadData() {
  Value d = data();
  if (!madeAnew_ && storage && d.isMap() && d.size() > 0 && d.get("generated").isNull()) {
    setAsideWithoutFlags();
    madeAnew_ = true;
  }
  // Not left for generation in place: its neighbours are made already, and
  // the cells generation leaves in them at its edges would stay air.
  if (madeAnew_) d = structure_->makeAnew();
  if (!d.isMap() || d.get("generated").isNull()) {
    isLoaded = true;
    return;
  }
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

  structure_->readRegistry(d.get("registry"));
  loadEntities(d);
  isLoaded = true;
  structure_->loadChunks(d);
  if (generated) structure_->makeMissingChunks();
  listEntitiesWhereTheyStand();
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

std::optional<BlockId> Region::namedId(double index) const {
  if (!(index >= 0) || index >= static_cast<double>(registryIds.size()) || index != std::floor(index)) {
    return std::nullopt;
  }
  const auto i = static_cast<std::size_t>(index);
  if (i < unknownIds_.size() && unknownIds_[i]) return std::nullopt;
  return registryIds[i];
}

namespace {

// The records of one kind that the file holds, each read as the game could
// have written it, those it can use kept in the stored map itself; null when
// the file holds none of the kind. One that stands in another region's strip
// is taken out, to be settled once the file is read (Region::settleStrays).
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
  // Each record is read once, in the file's order; those it cannot use go
  // in one pass.
  stored.asMap().removeIf([&](const std::string& key, const Value& record) {
    if (!record.isMap()) {
      region.warnRead("Warning! " + key + " in region " + where + " is unreadable; removed.");
      return true;
    }
    if (kind.mine == &Region::mobs && key == "char") {
      // The player lives in the world's data file; a copy here would
      // replace the real one.
      region.warnRead("Warning! The player was stored in region " + where + "; removed.");
      return true;
    }
    if (SavedRecords::unsoundPlace(record, "x", "y").empty() && regionOfPlace(record) != region.x) {
      region.takeStray({static_cast<std::size_t>(&kind - kKinds), key, record, regionOfPlace(record)});
      return true;
    }
    return !kind.read(reader, key, record, region.x);
  });
  return stored;
}

}  // namespace

void Region::loadEntities(const Value& d) {
  for (const Kind& kind : kKinds) readRecords(*this, *reader_, kind, d);
  // Ids are unique in the world: a record under an id that another region's
  // record holds already (a copy made by hand) would take its place in the
  // world's map, and one of the two would be lost.
  structure_->giveOwnIds(d, RegionStructure::Ids::Taken);
  for (const Kind& kind : kKinds) {
    const Value stored = d.get(kind.key);
    if (!stored.isMap()) continue;
    // The stored map itself becomes the region's map, so that what the region
    // holds and what its file lists never differ.
    this->*kind.mine = stored;
    for (const auto& [key, record] : stored.asMap()) (world->*kind.all).set(key, record);
  }
}

void Region::takeStray(Stray stray) {
  strayKeys_.insert(kKinds[stray.kind].type + (" " + stray.key));
  strays_.push_back(std::move(stray));
}

bool Region::strayOfFile(const std::string& type, const std::string& id) const {
  return strayKeys_.count(type + " " + id) > 0;
}

void Region::settleStrays() {
  std::vector<Stray> strays = std::exchange(strays_, {});
  // The chunks read from the file list none of them (strayOfFile).
  strayKeys_.clear();
  if (strays.empty()) return;
  // By the region each moves to, in the order met.
  std::vector<std::pair<std::int32_t, Value>> moving;
  for (const Stray& stray : strays) {
    const Kind& kind = kKinds[stray.kind];
    // Its own region as its file has it, read now if it is not in memory.
    Region* own = world->getRegion(stray.home * 150.0);
    const Value theirs = own ? own->*kind.mine : Value();
    const std::string told = std::string("Warning! The region ") + std::to_string(x) + " " + kind.type + " " +
                             stray.key + " stands in region " + std::to_string(stray.home);
    if (theirs.isMap() && theirs.has(stray.key)) {
      warnRead(told + ", which holds it as well; this copy is left out.");
      continue;
    }
    // Read as its home's own; one it cannot use is left out, told so.
    if (!kind.read(*reader_, stray.key, stray.record, stray.home)) continue;
    warnRead(told + "; it is moved there.");
    auto to = std::find_if(moving.begin(), moving.end(), [&](const auto& m) { return m.first == stray.home; });
    if (to == moving.end()) to = moving.insert(moving.end(), {stray.home, Value::map()});
    if (!to->second.has(kind.key)) to->second.set(kind.key, Value::map());
    to->second.get(kind.key).set(stray.key, stray.record);
  }
  for (auto& [home, records] : moving) {
    // Under an id the world's maps do not hold already: another region's
    // record there would be put out of its place.
    structure_->giveOwnIds(records, RegionStructure::Ids::Taken);
    for (const Kind& kind : kKinds) {
      const Value held = records.get(kind.key);
      if (!held.isMap()) continue;
      for (const auto& [key, record] : held.asMap()) {
        (world->*kind.all).set(key, record);
        if (kind.mine != &Region::timers) {
          world->linkEntityToChunk(key, kind.type, record.get("x").toNumber(), record.get("y").toNumber());
          continue;
        }
        Region* own = world->getRegion(home * 150.0);
        if (!own->timers.isMap()) own->timers = Value::map();
        own->timers.set(key, record);
        own->needsSave = true;
      }
    }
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
      // Each stands in this region's strip: the others were taken out as
      // the file was read (settleStrays).
      if (lists(World::floorToInt(ex * 0.125), World::floorToInt(ey * 0.125))) continue;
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

void Region::loadWorldChunk(WorldChunk& chunk, std::int32_t cx, std::int32_t cy) {
  structure_->loadChunk(chunk, cx, cy);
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
  const std::string cyKey = std::to_string(chunk.chunkY);
  if (!held) {
    // Not a chunk of this region's: its record is made now.
    column.set(cyKey, chunk.serialize());
    needsSave = true;
    return;
  }
  // The palette is rebuilt and the registry grows now, in the order the
  // save queue writes chunks, as when the record itself was made here.
  const std::size_t known = registryIds.size();
  WorldChunk::RecordCells cells;
  std::vector<std::int32_t> indices;
  held->cachedRecordCells(cells);
  held->recordRegistryIndices(indices);
  const Value* entry = column.asMap().find(cyKey);
  const bool marked = entry && entry->same(chunkInMemory());
  if (!marked) column.set(cyKey, chunkInMemory());
  // The change that queued the chunk marked the region then; a commit since
  // holds it. Only what changes here asks for another.
  if (!marked || registryIds.size() != known) needsSave = true;
}

bool Region::save(bool) {
  nextSave = SW2Helpers::randomNumber(15, 30);
  if (!needsSave && WorldCommit::holds(*this)) return true;
  return !world->commit({this});
}

void Region::fillFile() {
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
  // Files of earlier versions kept a digest of the neighbour's cells here;
  // a commit holds both files of one moment instead.
  d.remove("borrowed");
  // Every chunk becomes its own record; the file is written from them.
  for (auto& [cx, column] : worldChunks) {
    if (column.empty() || allMarked_) continue;
    Value stored = storedColumn(cx);
    for (auto& [cy, chunk] : column) stored.set(std::to_string(cy), chunkInMemory());
  }
  allMarked_ = true;
}

bool Region::unload() {
  // Without a file, what it holds is nowhere else: it stays.
  if (!storage && !world->inMemoryOnly) return false;
  if (storage) {
    // Written at once: it leaves memory only once its file holds it.
    orvane::platform::FileSystem::WritesAtOnce now;
    if (world->commit({this})) return false;
  }
  takeOutOfWorld();
  return true;
}

void Region::takeOutOfWorld() {
  leaving = false;
  for (const Kind& kind : kKinds) {
    const Value& mine = this->*kind.mine;
    Value& all = world->*kind.all;
    if (!mine.isMap() || !all.isMap()) continue;
    // Only this region's record: another region may have put its own under
    // the same key.
    all.asMap().removeIf([&mine](const std::string& key, const Value& held) {
      const Value* record = mine.asMap().find(key);
      return record && held.same(*record);
    });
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
    // Whatever stands there now goes aside, even a file that reads: the
    // region was made anew, and what it holds is what its file is to hold.
    const std::string moved = orvane::LocalStorage::moveAside(name, "/");
    if (!moved.empty()) {
      ORVANE_LOG("Warning! Region " + std::to_string(x) +
                 "'s file could be moved aside at last: it is kept as " + moved +
                 ", and the region is written as it stands in the game");
    }
    storage = openStorage(name);
  } catch (const std::exception& error) {
    storage.reset();
    return std::string(error.what());
  }
  // Put there meanwhile and moved aside in its turn.
  if (storage->lastLoad() == orvane::LocalStorage::LoadResult::MovedAside) {
    ORVANE_LOG("Warning! Region " + std::to_string(x) + "'s file could not be read (" + storage->loadProblem() +
               "); it is kept as " + storage->movedAsidePath() +
               ", and the region is written as it stands in the game");
  }
  // What the region held in memory is what its file is to hold.
  storage->data = orphanData_;
  adoptStorage();
  needsSave = true;
  return std::nullopt;
}

void Region::generateWhole() {
  for (int call = 0; call < kGenerationCalls && isLoaded && !generated; ++call) generate();
}

void Region::generate() {
  if (!isLoaded) return;
  const bool wasGenerated = generated;
  WorldGenerator::generate(*this, *world);
  // Generation writes without drawing: chunks in view show what stood there
  // before (nothing, for a region made anew under the player, in play or
  // for a respawn) until they are drawn again.
  if (!wasGenerated && generated) {
    world->resetChunksOfRegion(x);
    world->regionGenerated(x);
  }
}

void Region::closeStorage() {
  if (storage) storage->removeSaveOnExitListener();
}
