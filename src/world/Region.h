#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include "content/BlockId.h"
#include "orvane/Value.h"
#include "world/RegionFile.h"

class RegionStructure;
class SaveReader;
class World;
class WorldChunk;
struct MineWalks;
namespace orvane {
class LocalStorage;
}

// A strip of the world 150 columns wide (region x = floor(column / 150)),
// unbounded in height, with its own save file: its block-id registry, the
// chunks that belong to it (a chunk belongs to the region of its leftmost
// column), the mobs, drops, objects and timers standing in it, its generation
// state, and its countdowns to the next save and to unloading.
//
// The region file is one store whose map lives as long as the region: chunk
// records are written into it as the save queue drains, and the entity and
// timer maps are the region's own maps, so the file always lists exactly the
// entities the region holds.
//
// A chunk the region holds in memory is its own record: the map keeps only a
// marker under its keys (chunkInMemory), and the region's file is written
// from the chunks (RegionFile). Reading a chunk's record from the file puts
// the marker in its place, so a loaded region holds its cells once, in its
// chunks. The file itself is written in the background (its sync and rename
// do not hold the frame).
class Region {
 public:
  Region(World* world, std::int32_t x);
  ~Region();
  Region(const Region&) = delete;
  Region& operator=(const Region&) = delete;

  // Null until init has read the file, and when the file could not be opened
  // at all (the region then lives in memory only).
  std::unique_ptr<orvane::LocalStorage> storage;
  World* world;
  std::int32_t x;
  bool needsSave = false;
  // Whole seconds of play until the next timed save.
  std::int32_t nextSave = 0;
  // Whole seconds of play without a touch until the region unloads.
  std::int32_t unloadTimeout = 30;
  // Its unload countdown ran out and the commit that holds it is on its way
  // to the disk: it stays in memory, whole, until that has landed, and
  // leaves then only if nothing touched or changed it meanwhile
  // (WorldCommit).
  bool leaving = false;
  // The log has said that the region, which has no file, stays in memory
  // when the player leaves it.
  bool toldStaying = false;
  bool isLoaded = false;
  // The registry of block ids that chunk records refer to by index: the list
  // the store holds under "registry" (one object), with its ids interned.
  orvane::Value blockRegistry = orvane::Value::array();
  std::vector<BlockId> registryIds;
  // Chunk x, then chunk y.
  std::map<std::int32_t, std::map<std::int32_t, std::shared_ptr<WorldChunk>>> worldChunks;
  // Id to record, or null while the region has none of the kind. The same
  // record objects stand in the world's maps.
  orvane::Value objects;
  orvane::Value mobs;
  orvane::Value drops;
  orvane::Value timers;
  bool generated = false;
  double genStage = 1.0;
  // The generator's biome pair, or null.
  orvane::Value biome;
  std::int32_t startHeight = -1;
  std::int32_t biomeSpot = -1;
  // Different for every region object made in a run, so that a region made
  // anew for the same x is told from the one before.
  const std::uint64_t serial;
  // Block writes into the region's cells so far (the world counts them), for
  // a step of generation to know whether anything but itself wrote there.
  std::uint64_t blockWrites = 0;
  // What the mine stage knows of the walks it has carved in this region,
  // while it lasts (WorldGenerator); nothing is saved of it.
  std::unique_ptr<MineWalks> mineWalks;

  // The chunk columns of region rx, first and last: a chunk belongs to the
  // region of its leftmost column.
  static std::pair<std::int32_t, std::int32_t> chunkColumns(std::int32_t rx);
  // The highest chunk row generation leaves in every region it makes: the
  // column scans look through every chunk of a column up to it. A region
  // marked made holds each of its chunk columns from row 0 up to it.
  static const std::int32_t kTopChunkRow;
  // Calls of generate that make any region whole: each is one stage or a
  // tenth of one, and no region needs more than a few hundred.
  static constexpr int kGenerationCalls = 10000;

  // The region's store path, SavePaths::regionFile of the world's name and x.
  std::string fileName() const;
  // Opens the region file and loads it. A file that cannot be read for the
  // program's or the system's own reason (no file handles left) is neither
  // moved aside nor made anew: the region waits for it, unloaded
  // (waitsForItsFile), and is never written meanwhile.
  void init();
  // Whether the region waits for a file it could not read for the program's
  // own reason; isLoaded is false meanwhile.
  bool waitsForItsFile() const { return waitingForFile_; }
  // Reads the file of a region that waits for it again, once kReadAgainAfter
  // milliseconds have passed since the last try (now: a clock in
  // milliseconds; the first call only starts the count). The region loads
  // as init would have loaded it, and plays normally from then on.
  void readAgain(double now);
  static constexpr double kReadAgainAfter = 1000;
  // Reads the store's map into the region and the world.
  void load();
  // Restarts the unload countdown.
  void boop() { unloadTimeout = 30; }
  // One step of generation, while the region is loaded.
  void generate();
  // Generation to its end, at once.
  void generateWhole();
  // The region's map of an entity kind ("drop", "mob", "object"), possibly
  // null; any other kind gives a new empty map that nothing keeps.
  orvane::Value entityObject(std::string_view type = "mob") const;
  void addWorldChunk(const std::shared_ptr<WorldChunk>& chunk);
  // Fills a newly made chunk from its stored record, if there is one, and
  // marks it loaded.
  void loadWorldChunk(WorldChunk& chunk, std::int32_t cx, std::int32_t cy);
  // Writes the chunk's record into the region's data.
  void saveChunk(WorldChunk& chunk);
  // Restarts the save countdown and, when the region's file may not hold it
  // as it stands, commits it (WorldCommit: with the data file and every
  // other region that needs it). Its file is always written from its
  // chunks, every one as it stands. False when the commit failed; the
  // region then still needs saving.
  bool save(bool saveChunks = false);
  // Saves the region at once and takes its entities, timers and chunks out
  // of the world; the caller then drops the region. When the save fails
  // nothing is taken out and false is returned, so the caller keeps the
  // region.
  bool unload();
  // Brings the store's map up to date for a write: the region's fields,
  // its entity and timer maps, and every chunk marked as its own record
  // (RegionFile writes them from the chunks).
  void fillFile();
  // The second half of unload, once the region's file is written.
  void takeOutOfWorld();
  // Gives a region that has no store one after all: what stands at its
  // file's place (which could not be read) is moved aside first, never
  // written over. The system's words when it still cannot.
  std::optional<std::string> openStoreAgain();

  // The index of the id in the registry, appended when missing.
  std::int32_t registryIndex(BlockId id);
  // The id at a registry index; air outside the registry.
  BlockId registryId(double index) const;
  // The id a chunk's palette entry names by its registry index, when the
  // game could have written the entry: a whole number within the registry,
  // naming an id that a kind has.
  std::optional<BlockId> namedId(double index) const;
  // Takes the store off the exit notification: a region that has left
  // memory, or a world that was closed, must not write itself at exit.
  void closeStorage();

  // Logs a warning of reading the region's file (its chunks' records
  // included), counted while the file is read: a file that reading put
  // right is kept as it stood.
  void warnRead(const std::string& line);
  // While the file is read: what puts its records right; null otherwise.
  SaveReader* reading() const { return reader_; }

  // What the store's map holds for a chunk that is its own record: one empty
  // map, the same object everywhere.
  static const orvane::Value& chunkInMemory();

  // A record of the file that stands in another region's strip (its home):
  // an edit moved it, or copied another region's file over this one's.
  struct Stray {
    // Its kind, as an index into the kinds a region file keeps.
    std::size_t kind;
    std::string key;
    orvane::Value record;
    std::int32_t home;
  };
  // While the file is read: keeps a stray aside, to be settled once the
  // file is read (settleStrays).
  void takeStray(Stray stray);
  // While the file is read: whether the entity of the kind ("object",
  // "mob", "drop") is one of its strays, which its chunks' lists may name
  // though the region does not hold it; they are not to list it.
  bool strayOfFile(const std::string& type, const std::string& id) const;

 private:
  friend class RegionFile;
  friend class RegionStructure;
  // The stored map of the chunks of column cx, made when missing.
  orvane::Value storedColumn(std::int32_t cx);
  // The stored record slot of a chunk, or null.
  orvane::Value* storedRecord(std::int32_t cx, std::int32_t cy) const;
  // Writes through this region: chunks from memory, in the background.
  void adoptStorage();
  // The work of init; false when the file could not be read now, and the
  // region waits for it.
  bool openAndLoad();
  // Opens the store, reading chunk records without their cell lists.
  std::unique_ptr<orvane::LocalStorage> openStorage(const std::string& name);
  void loadData();
  // Turns the stored records no chunk was filled from back into records.
  void settleStoredRecords();
  void loadEntities(const orvane::Value& data);
  // A record stands in the world once, kept by the region where it stands.
  // Each stray of the file (taken out as it was read) is settled by its
  // home as the home's own file has it, that region read first when it is
  // not in memory: a home that holds a record of the same kind under the
  // same key holds this one (the stray is a copy, or a record the game had
  // moved there before a kill came between the two files' writes), and the
  // stray is left out; otherwise the stray is the only one there is, and
  // moves to its home. Either way with one warning, and the file that held
  // it no longer does; a home that holds it is not changed.
  void settleStrays();
  // Lists each of the region's mobs, drops and objects in the chunk where it
  // stands, where the chunk records do not (a record given a new id, or one
  // an edit left out of its chunk).
  void listEntitiesWhereTheyStand();
  // A region file with content but no generation flag is no region file the
  // game wrote: it goes aside, never overwritten, and the region is made
  // anew.
  void setAsideWithoutFlags();
  // The region file's map (a map of its own when there is no file).
  orvane::Value data() const;

  friend class WorldCommit;
  // The last commit that held the region as it stood (0: none since it was
  // read), and whether that commit has landed: until it has, every commit
  // holds the region again, so that one that fails is made good by the next.
  std::uint64_t committedIn_ = 0;
  bool landed_ = true;
  // Every chunk in worldChunks is marked in the store's map as its own
  // record (a timed save then has nothing to mark); false once a chunk is
  // added.
  bool allMarked_ = false;
  // The chunk records read from the file without their cell lists, while
  // the chunks are being filled from them.
  std::unique_ptr<RegionFile::Stored> stored_;
  // Registry index by id handle (-1: not in the registry).
  std::vector<std::int32_t> registryIndexByHandle_;
  // The registry entries that name no id a kind has (read as air), by
  // index; no palette may name them.
  std::vector<bool> unknownIds_;
  orvane::Value orphanData_ = orvane::Value::map();
  // While the file is read: what puts its records right.
  SaveReader* reader_ = nullptr;
  // The file existed but held no region the game wrote: the region is made
  // as a new world of its seed makes it.
  bool madeAnew_ = false;
  // The file could not be read for the program's own reason: the region
  // is not loaded, and tries again (readAgain) from lastReadTry_ on.
  bool waitingForFile_ = false;
  std::optional<double> lastReadTry_;
  // How the file gives the region's chunks.
  std::unique_ptr<RegionStructure> structure_;
  // While the file is read: its records that stand in other regions' strips.
  std::vector<Stray> strays_;
  // Their kinds and keys, as "<type> <key>".
  std::unordered_set<std::string> strayKeys_;
};
