#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "orvane/Value.h"

class Region;
class WorldChunk;

// How a region's file gives the region's structure: its block registry,
// which chunks it holds and which of its records the game could have
// written, and what stands in for the rest, the region as a new world of
// the seed makes it.
//
// One rule judges a chunk's record (WorldChunk::deserialize): a record the
// game could not have written leaves its chunk untouched and is told once.
// In a region marked made, such a chunk, and every chunk the file lacks, is
// made as generation makes it from the world's seed, so that no chunk stands
// in play as air the player falls through. A region whose file existed but
// held no region the game wrote is made so whole, at once.
//
// The reading state lives while the file is read (Region::load); the regions
// made from the seed are made by the world's SeedRegions.
class RegionStructure {
 public:
  explicit RegionStructure(Region& region);
  ~RegionStructure();
  RegionStructure(const RegionStructure&) = delete;
  RegionStructure& operator=(const RegionStructure&) = delete;

  // Puts the region's data map in the place of a file that could not be
  // read: the region as a new world of the seed makes it, its entities under
  // ids of the world's own. Returns the map.
  orvane::Value makeAnew();
  // Takes the file's block registry: an entry that names no id a kind has
  // reads as air and is written back as such, and no chunk may name it.
  void readRegistry(orvane::Value list);
  // Makes every chunk the file's chunk list holds, each filled from its
  // record; a key given more than once gives its first record that can be
  // read. What is not one of the region's own is left out.
  void loadChunks(const orvane::Value& data);
  // Fills a newly made chunk from the record the file holds for it, if
  // there is one; an unreadable record leaves the chunk as it was.
  void loadChunk(WorldChunk& chunk, std::int32_t cx, std::int32_t cy);
  // Fills the chunks a made region's file lacks or could not give as
  // generation makes them from the world's seed.
  void makeMissingChunks();
  // Forgets what the reading of the file knew.
  void doneReading();

  // Which records of a region's data giveOwnIds gives ids of their own.
  enum class Ids {
    // A region made from the seed: every object and drop, whose ids are
    // the other world's.
    Made,
    // A file read: each record under an id that another region's record
    // holds already (a copy made by hand), which would take that record's
    // place in the world's map; each is told as a warning.
    Taken,
  };
  // Gives records of the region's data (its "objects", "timers", "mobs" and
  // "drops") ids that neither the world nor the data holds. A campfire's
  // timer follows its object, and the chunk records of the data (and those
  // the file's reading holds aside) list each record under its new id.
  void giveOwnIds(const orvane::Value& data, Ids which);

 private:
  // Whether the region holds the chunk as its file had it.
  bool holdsChunk(std::int32_t cx, std::int32_t cy) const;
  // Fills the chunk from the record, when the game could have written it.
  bool readRecord(WorldChunk& chunk, const orvane::Value& record);
  // Whether a record that could not be read names a registry entry that a
  // warning of the registry tells of already.
  bool registryTells(const orvane::Value& record);
  // Repeated columns of the chunk list merged key by key, and every
  // repeated chunk's later records kept aside.
  void settleRepeats(const orvane::Value& chunks);
  // What becomes of a chunk whose record cannot be read.
  std::string fate() const;
  // The text of the region's file as a new world of the seed leaves it.
  std::string madeFile();

  Region& region_;
  // The chunks whose records could not be read.
  std::set<std::uint64_t> unread_;
  // Their entity lists, where a record gives one: the chunk made in its
  // place lists the file's own entities.
  std::unordered_map<std::uint64_t, orvane::Value> unreadEntities_;
  // A repeated chunk's records after its first, in the file's order.
  std::unordered_map<std::uint64_t, std::vector<orvane::Value>> laterRecords_;
  // The repeated chunks told of one by one (not in a repeated column).
  std::unordered_set<std::uint64_t> toTell_;
  // The repeated column keys, told of as the column is read.
  std::set<std::string> repeatedColumns_;
  // The registry was no list: a chunk naming ids cannot be read, and one
  // warning tells of all.
  bool registryLacking_ = false;
  bool registryTold_ = false;
};
