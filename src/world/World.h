#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "app/FloorInt.h"
#include "content/BlockId.h"
#include "content/Item.h"
#include "orvane/Point.h"
#include "orvane/Rectangle.h"
#include "orvane/Value.h"
#include "world/Light.h"
#include "world/WeatherAndTime.h"
#include "world/WorldKeyedMap.h"

class Region;
class SaveReader;
class SeedRegions;
class WorldCommit;
class WorldChunk;
namespace orvane {
class LocalStorage;
}

// The world being played: its identity and mode, the player's inventory, the
// entity and timer tables, the clocks, the spawn point, and the regions and
// chunks in memory. All block access, collision, entities, timers, light
// requests and persistence go through it.
//
// Coordinates are blocks, y upward; rows below 0 do not exist. A chunk is 8 by
// 8 blocks (chunk x = floor(x / 8)); a region is a strip 150 columns wide
// (region x = floor(x / 150)), and a chunk belongs to the region of its
// leftmost column, so a chunk that straddles a region border belongs to the
// region on the left.
//
// Fields are public: the game scene, lighting, generation and the menus read
// and write them, as the world's own parts do.
class World {
 public:
  // What `collision` hit: "object" and the object's id, or "block" and the
  // block id.
  struct CollisionObject {
    std::string type;
    std::string id;
    friend bool operator==(const CollisionObject&, const CollisionObject&) = default;
  };
  // A chunk waiting to be written into its region's data, and the whole
  // seconds of play left until it is.
  struct SaveEntry {
    std::shared_ptr<WorldChunk> chunk;
    std::int32_t timeout = 0;
  };

  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // The world being played or generated.
  static std::shared_ptr<World> currentGame;

  std::string saveName;
  std::shared_ptr<orvane::LocalStorage> saveFile;
  // A world that neither reads nor writes a file: its regions live in
  // memory only. Such a world makes a region from the seed alone, to stand
  // in for chunks a region's file lacks.
  bool inMemoryOnly = false;
  // The regions of this world's seed as a new world makes them, made when a
  // region's file lacks chunks or could not be read (RegionStructure). It
  // lives with the world, holding only what its next regions need.
  std::shared_ptr<SeedRegions> seedRegions;
  std::string gameMode = "survival";
  std::vector<Item> inventory;
  // Id to record (string-keyed maps of string-keyed maps). The player is the
  // mob "char".
  orvane::Value mobs = orvane::Value::map();
  orvane::Value objects = orvane::Value::map();
  orvane::Value timers = orvane::Value::map();
  orvane::Value drops = orvane::Value::map();
  // Seconds of play.
  double gameTime = 0;
  std::int32_t seed = 0;
  WeatherAndTime weatherAndTime;
  double gameStartTimer = 0;
  std::int32_t selectedInventoryItem = 0;
  // 1 foreground, 2 background.
  std::int32_t editLayer = 1;
  orvane::Point spawnSpot;
  // The spawn spot of a world that has none yet: a new one until it is
  // entered, which a save while its first regions are made writes, and one
  // whose spot is still to be worked out (respawnSpot). Read back, it is
  // worked out as such a world's. A new world's player saved before the
  // world was entered stands there, and is read as not placed yet.
  static orvane::Point unmadeSpawnSpot();
  // Sets the spawn spot (entering a world, which places the player).
  void setSpawnSpot(const orvane::Point& spot);
  // Told as a region's generation ends: region 0 made works out a spawn
  // spot that waited for it, and places a player not placed yet.
  void regionGenerated(std::int32_t rx);
  // Whether the player is not placed yet: a new world's saved before it was
  // entered, read while region 0 is not made.
  bool playerUnplaced() const { return playerUnplaced_; }
  // Where a respawn goes without a bed: the spawn spot. One that the data
  // file held as no place reads as a new world's, on top of column 0, and is
  // worked out here (its region brought in and made first when it is not)
  // if no save has done it yet.
  orvane::Point respawnSpot();
  // Told of each cell that changes in play, when set. Only changes made with
  // a refresh count: generation writes without one and draws its region
  // once it is done.
  std::function<void(std::int32_t x, std::int32_t y, bool foreground, BlockId now)> cellWatcher;
  // Regions waiting for generation, in the order they were queued.
  orvane::ValueIntMap toGenerate;
  // The stacks the player holds outside the 40 slots (on the pointer, in
  // the crafting area), asked for at every save: they are saved with the
  // inventory, so that a kill with the screen open loses none of them.
  // Set by the game scene while it plays the world.
  std::function<std::vector<Item>()> inHand;
  WorldKeyedMap<std::int32_t, std::shared_ptr<Region>> loadedRegions;
  // The chunk save queue by chunk id.
  WorldKeyedMap<std::string, SaveEntry> savingChunks;
  // Every chunk in memory, by chunk x and chunk y (see chunkKey).
  std::unordered_map<std::uint64_t, std::shared_ptr<WorldChunk>> worldChunks;
  // The chunks whose drawing is current, by chunk id.
  WorldKeyedMap<std::string, std::shared_ptr<WorldChunk>> loadedChunks;
  CollisionObject collisionObject;

  // ---- regions and chunks ----
  // The region of column x; it is created and loaded when missing unless
  // dontCreate is set. Every lookup restarts the region's unload countdown.
  Region* getRegion(double x, bool dontCreate = false);
  // Takes a region out of memory (after it unloaded, or took itself out
  // of the world).
  void dropRegion(std::int32_t rx);
  // Whether the region of column x is in memory, loaded and generated.
  bool generatedAt(std::int32_t x) const;
  // Reads again the files of the regions that wait for theirs
  // (Region::readAgain), each once a second of now (milliseconds).
  void readWaitingRegions(double now);
  // The chunk at chunk coordinates, made and filled from its region on first
  // use; null when its region is not loaded.
  WorldChunk* createChunk(std::int32_t cx, std::int32_t cy);
  // The chunk if it is in memory; makes nothing and touches no region.
  WorldChunk* findChunk(std::int32_t cx, std::int32_t cy) const;
  static std::uint64_t chunkKey(std::int32_t cx, std::int32_t cy) {
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(cx)) << 32) | static_cast<std::uint32_t>(cy);
  }
  // Has a chunk drawn again; resetGraphics also empties its pools and relights
  // it.
  void unloadChunk(std::int32_t cx, std::int32_t cy, bool resetGraphics = true);
  void unloadChunksAround(std::int32_t cx, std::int32_t cy, std::int32_t r);
  void resetChunks();
  // Has the chunks drawn over region rx drawn again, with those within two
  // chunks of it, whose light reaches in: what the region holds was written
  // without drawing while it was made.
  void resetChunksOfRegion(std::int32_t rx);
  // Takes an unloading region's chunks out of the world's tables. They are
  // freed a few at a time over the next frames (releaseRetiredChunks): a
  // region's thousand chunks, each with its drawing, take milliseconds to
  // free, and no one reaches them any more.
  void forgetChunksOf(const Region& region);
  // Frees up to `count` chunks of regions that left memory.
  void releaseRetiredChunks(std::size_t count);
  // Makes again the record cells of up to `count` chunks changed since
  // theirs were made: a few a frame, so that a commit finds most of a
  // freshly made region's thousand chunks ready and holds the frame for
  // little more than copying them.
  void remakeRecords(std::size_t count);

  // ---- blocks ----
  BlockId getFG(double x, double y);
  BlockId getBG(double x, double y);
  // The entry under key in the cell's data map; null when there is none.
  orvane::Value getDataFG(std::int32_t x, std::int32_t y, std::string_view key);
  orvane::Value getDataBG(std::int32_t x, std::int32_t y, std::string_view key);
  // Places "stone".
  bool setFG(double x, double y) { return setFG(x, y, stone(), true); }
  bool setFG(double x, double y, std::string_view id, bool refresh = true) { return setFG(x, y, BlockId(id), refresh); }
  bool setFG(double x, double y, BlockId id, bool refresh = true);
  bool setBG(double x, double y) { return setBG(x, y, stone(), true); }
  bool setBG(double x, double y, std::string_view id, bool refresh = true) { return setBG(x, y, BlockId(id), refresh); }
  bool setBG(double x, double y, BlockId id, bool refresh = true);
  bool setDataFG(double x, double y, const std::string& key = "orientation", const orvane::Value& value = "left",
                 bool refresh = true, bool relight = false);
  bool setDataBG(double x, double y, const std::string& key = "orientation", const orvane::Value& value = "left",
                 bool refresh = true, bool relight = false);
  bool mineFG(double x, double y, bool dropItem = false, bool refresh = true);
  bool mineBG(double x, double y, bool dropItem = false, bool refresh = true);
  // The row above the highest block of the column among rows kHighestRow down to 1.
  std::optional<std::int32_t> getFGHeight(std::int32_t x);
  std::optional<std::int32_t> getBGHeight(std::int32_t x);
  // The same, counting only solid foreground kinds.
  std::optional<std::int32_t> getFGHeight2(std::int32_t x);
  // Takes away everything that stands in the columns first to last, in the
  // chunks in memory: cells, lights, update cells, entities and timers.
  // Generation clears its region's columns before its first step, since
  // only it writes there: a region made again after a kill starts from
  // what a new world holds, whatever the files kept of the try before.
  void clearColumns(std::int32_t first, std::int32_t last);
  bool blockNextToFG(std::int32_t x, std::int32_t y, bool solid = true);
  bool blockNextToBG(std::int32_t x, std::int32_t y, bool solid = true);

  // ---- collision ----
  // Placed objects' collision boxes, then foreground blocks of the group; the
  // result is the world's one `collisionObject`, or null.
  CollisionObject* collision(const orvane::Rectangle& rect, std::string_view group = "solid");
  // The first placed object whose bounding box meets rect.
  std::optional<CollisionObject> entityCollision(const orvane::Rectangle& rect);
  std::optional<CollisionObject> blockEntityCollision(std::int32_t x, std::int32_t y);

  // ---- entities ----
  orvane::Value newMob(const std::string& id, const std::string& type = "zombie",
                       const std::string& graphicsType = "zombie", double x = 0, double y = 0, double health = 100);
  void addDrop(bool fromBlock = false, const std::string& type = "bedrock", double x = 0, double y = 0,
               std::int32_t count = 1, const orvane::Value& data = {}, const orvane::Value& blockData = {});
  void addDropEntity(const std::string& type, std::int32_t count, double x, double y, double xSpeed, double ySpeed,
                     double r1, const std::optional<std::string>& id = std::nullopt,
                     const orvane::Value& data = {});
  // A drop thrown as every drop is, in any mode: it draws its spin, then its
  // sideways speed; its id is drawn after both, when the entity is made.
  void throwDrop(const std::string& type, std::int32_t count, double x, double y, const orvane::Value& data = {});
  // The new object record, or null when another object stands in the way.
  orvane::Value addObject(const std::string& type, double x, double y, const orvane::Value& data = {},
                          const std::string& id = "");
  void dropInventory();
  // A new drop's or object's id text: a random whole number below 2^31.
  std::string newEntityId();
  // prefix and a new id that neither held nor alsoHeld has as a key.
  std::string freshKey(const std::string& prefix, const orvane::Value& held, const orvane::Value* alsoHeld = nullptr);
  // The world's map of an entity kind; any other kind gives a new empty map.
  orvane::Value entityObject(std::string_view type = "mob") const;
  bool linkEntityToChunk(const std::string& id, const std::string& type = "mob", double x = 0, double y = 0);
  void relinkEntityToChunk(const std::string& id = "zombie1", const std::string& type = "", std::int32_t lastX = 0,
                           std::int32_t lastY = 0, double x = 0, double y = 0);

  // ---- timers ----
  void addTimer(const std::string& id, const std::string& type, double x, double y, double tickTime,
                const orvane::Value& data = {});
  void removeTimer(const std::string& id, std::int32_t regionX);
  // Whether the timer is held by a region on its way out of memory: it waits
  // while the region's file is written, as all else of the region does, so
  // that nothing it changes is lost with the region.
  bool timerWaits(const std::string& id) const;
  // A growing plant's timer: it carries the plant's cell and its chance.
  static bool isPlantTimer(std::string_view type);

  // ---- light requests ----
  void setLight(std::int32_t x, std::int32_t y, const std::string& type = "radial", std::int32_t size = 8,
                std::int32_t color = 0xFFFFFF, const std::optional<Light::Origin>& origin = std::nullopt);
  void reloadLightingAround(WorldChunk* chunk, std::int32_t r, bool progressive = true);
  void resetLighting();

  // ---- persistence ----
  // What the world list knows of a world, which its data file may not:
  // where the file cannot tell them, the world is opened with these.
  struct Listing {
    std::int32_t seed = 0;
    std::string gameMode = "survival";
  };
  static std::shared_ptr<World> fromNew(const std::string& saveName, std::shared_ptr<orvane::LocalStorage> saveFile,
                                        std::int32_t seed, const std::string& gameMode);
  // Calls exactly one of the two before it returns. A data file that holds
  // no world (none, unreadable and moved aside, or empty) beside region
  // files still opens: the listing gives the seed and the mode, and a new
  // player starts at the spawn place. A world with neither fails. So does
  // one whose data file cannot be read now for the program's or the
  // system's own reason (no file handles left): the file may well be good,
  // and nothing of the world is touched. onFailed is given that reason,
  // and nothing (an empty text) for every other failure.
  static void fromSave(const std::string& saveName, const std::function<void(std::shared_ptr<World>)>& onLoaded,
                       const std::function<void(const std::string& why)>& onFailed, const Listing& listed);
  static void fromSave(const std::string& saveName, const std::function<void(std::shared_ptr<World>)>& onLoaded,
                       const std::function<void()>& onFailed, const Listing& listed) {
    fromSave(saveName, onLoaded, [onFailed](const std::string&) { onFailed(); }, listed);
  }
  static void fromSave(const std::string& saveName, const std::function<void(std::shared_ptr<World>)>& onLoaded,
                       const std::function<void()>& onFailed) {
    fromSave(saveName, onLoaded, onFailed, Listing{});
  }
  // A seed that is no number reads as the listing's.
  bool load(const Listing& listed);
  bool load() { return load(Listing{}); }
  // Writes the data file, with every region that needs it (a commit,
  // WorldCommit). False when the commit failed.
  bool saveWorldInfo();
  // One commit (WorldCommit::commit): the data file and every region whose
  // file may not hold it, the forced ones whatever their state. Why it
  // failed, when that is known here.
  std::optional<std::string> commit(const std::vector<Region*>& forced);
  // Queues a changed chunk, and marks its region changed: the next commit
  // writes it.
  void appendSavingChunk(WorldChunk* chunk);
  // Once per whole second of play: drains the chunk save queue and runs the
  // regions' save and unload countdowns. timeDelta is the frame's time, which
  // a frame that is not paused has already added to gameTime. Nothing here
  // waits for the disk: a region whose unload countdown runs out has its
  // file written in the background and leaves memory at a later frame, once
  // the file has landed, if nothing touched it meanwhile; when the write
  // fails, it stays, and tries again.
  void runSaveCheck(double timeDelta);
  // The full save: every queued chunk and every loaded region written (and
  // unloaded), then the data file, as one commit made at once (on entering a
  // world, on leaving it and at exit), so that its outcome is known when it
  // returns. When frames are reported, the log says "World saved: NAME, its
  // files on disk" once it has landed, at the next frame; a save of which
  // anything failed says nothing of the kind. Returns why the save failed,
  // in the words of the first fault met; nothing when no file failed. A
  // region whose commit failed stays in memory, all it holds with it, for
  // the next save. A region that has no file (one that could be neither
  // opened nor moved aside) is given one if it now can be; if not, it stays
  // in memory and the save fails, naming the region.
  std::optional<std::string> saveAll();
  // A fault's words are "what failed, on which file: why": the why alone, the
  // system's own words ("Operation not permitted"), for the player.
  static std::string reasonOf(const std::string& failure);
  // Leaves the world: no store of it writes itself at exit any more, and
  // its writes still queued have landed when it returns. The destructor
  // closes too.
  void close();
  // Whether close has run: the world has been left.
  bool isClosed() const { return closed_; }
  // From fromNew and fromSave until close: at exit, before the stores write
  // their maps, the whole world is saved, so that the chunks still waiting in
  // the save queue reach their region's data first.
  void saveAllAtExit();

  // A world name that may become a folder name: a plain storage name of
  // ASCII letters, digits and "_", not empty. The one rule for every name
  // read from the settings, a world's files or the menus.
  static bool isSafeSaveName(std::string_view name);
  // The mode a world whose data map is data is played in.
  static std::string gameModeOf(const orvane::Value& data);
  // Whether a world's data map is one the game wrote: anything in it (a
  // player of another shape, or none, reads as a new player's). The one
  // test for opening a world and for finding one on disk.
  static bool holdsWorld(const orvane::Value& data);

  // The highest row the column scans look at, down to row 1: the top of the
  // world as generation, the spawn spot and a region's stored heights know
  // it.
  static constexpr std::int32_t kHighestRow = 499;

  // floor(v) as a 32-bit integer, saturating (not-a-number gives 0).
  static std::int32_t floorToInt(double v) { return floorInt(v); }

 private:
  static BlockId stone();
  // Has the loaded chunks that overlap these columns drawn again.
  void resetChunksBetween(std::int64_t leftColumn, std::int64_t rightColumn);
  static std::int32_t localOf(double v);
  // Counts a write into a cell of the chunk's region (Region::blockWrites).
  static void countWrite(WorldChunk* chunk);
  // Calls hit(ref) for the first box of the named list of a placed object
  // listed in the chunks around rect that meets rect (WorldCollision.cpp).
  template <class Hit>
  bool scanObjects(const orvane::Rectangle& rect, std::string_view list, Hit hit);

  // The chunks the last object scan found without a placed object in them
  // (all in memory), and their regions: a scan within them finds nothing,
  // touches the same regions and makes no chunk. Valid while objectStamp_
  // is unchanged: it moves whenever a chunk is made, lists an entity or
  // leaves memory.
  struct ObjectFreeChunks {
    std::int32_t x0 = 0, x1 = -1, y0 = 0, y1 = -1;
    Region* regions[2] = {nullptr, nullptr};
    std::uint64_t stamp = 0;
  };
  ObjectFreeChunks objectFree_;
  std::uint64_t objectStamp_ = 1;
  // Redraws the cell's chunk and the neighbours the cell borders.
  void redrawAround(double x, double y, WorldChunk* chunk, bool resetGraphics);
  void relight(WorldChunk* chunk) { reloadLightingAround(chunk, 2, true); }
  WorldChunk* ensureChunk(std::int32_t cx, std::int32_t cy, Region* region);
  void recordSavedRegion(const Region& region);
  void recordSavedRegion(std::int32_t rx);
  // Opens a world whose data file holds no world, beside the files of these
  // regions: the file is made anew (fromSave).
  void openWithoutData(const Listing& listed, const std::vector<std::int32_t>& regions);
  // Moves aside what stood at the data file's place when the world opened
  // and could be neither read nor moved then; false while it still cannot
  // be (logged). True at once for a data file that was read.
  bool placeDataFile();
  // Puts what the data file holds into the store's map (saveWorldInfo
  // writes it), and gives that map.
  orvane::Value fillWorldInfo();
  std::string dataFileBlocked() const;
  // The 40 slots of the data file's inventory list, each read as the game
  // could have written it; what found no slot, to be dropped.
  std::vector<Item> readInventory(SaveReader& reader, const orvane::Value& data);
  void readSpawnSpot(SaveReader& reader, const orvane::Value& data);
  // The data file's numbers: the mode, the seed, the day, the clock, the
  // layer and the hotbar slot.
  void readNumbers(SaveReader& reader, const orvane::Value& data, const Listing& listed);
  // The player's record, after the spawn spot: one that is no record reads
  // as a new player's.
  void readPlayer(SaveReader& reader, const orvane::Value& data);
  // Places a player read as not placed yet on the spawn spot, once that is
  // worked out.
  void placeUnplacedPlayer();
  // Works out a spawn spot read as a new world's, once region 0 is in
  // memory and made (brought in and made here when generate is set).
  void resolveSpawnSpot(bool generate);
  // Regions whose unload countdown ran out: they are committed in the
  // background, and each leaves memory once that commit has landed
  // (WorldCommit), so that the frame never waits for the disk. A region
  // without a file stays.
  bool startUnload(Region& region);
  friend class WorldCommit;

  // The last region looked up, and the chunks looked up lately by where
  // they lie, to spare the tables on runs of reads and on the neighbourhood
  // scans of every block written; cleared whenever a region or its chunks
  // leave memory.
  struct ChunkSlot {
    std::uint64_t key = 0;
    WorldChunk* chunk = nullptr;
  };
  Region* lastRegion_ = nullptr;
  std::int32_t lastRegionX_ = 0;
  // The chunk last found in the save queue, and the queue's removal count
  // then: runs of writes land in one chunk, and it stays queued until
  // something leaves the queue.
  const WorldChunk* lastQueued_ = nullptr;
  std::uint64_t lastQueuedRemovals_ = 0;
  std::array<ChunkSlot, 256> recentChunks_{};
  std::vector<std::shared_ptr<WorldChunk>> retiredChunks_;
  std::deque<std::weak_ptr<WorldChunk>> recordsToRemake_;
  bool closed_ = false;
  // The spawn spot read is no place, and a new world's is not worked out
  // yet: spawnSpot does not hold it.
  bool spawnPending_ = false;
  // The player is not placed yet: a new world's before it is entered,
  // where fromNew made it, or one read so, waiting on the pending spawn
  // spot until region 0 is made. It is saved as not placed.
  bool playerUnplaced_ = false;
  // The whole second of gameTime the save schedule last acted on.
  double lastSaveSecond_ = 0;
  // The regions the data file lists as it was last written (or read).
  // Why what stands at the data file's place can be neither read nor moved
  // aside; empty when the data file is the world's to write.
  std::string dataBlocked_;
  std::unique_ptr<WorldCommit> commits_;
};
