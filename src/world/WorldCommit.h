#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class Region;
class World;

// What a world's files hold lands together.
//
// The rule: every save of a world is one commit, and a commit writes as one
// (platform::FileSystem::writeTogether) the data file and every region in
// memory whose file may not hold what the region holds: each region changed
// since its last commit, each whose last commit has not landed yet, and the
// regions the save is for. Commits land in the order they are made. A kill
// at any moment therefore leaves every file of the world as one commit left
// it, a snapshot of one moment of play: whatever moved between the player
// and a region, or between two regions (a mined block and its drop in the
// inventory, a placed block, a stack put into a chest, a drop or a mob
// crossing a border, the cells a region's generation writes into its
// neighbour's chunks), is in exactly one file. The player's hands (the
// stack on the pointer, those in the crafting area) are saved with the 40
// slots in the data file.
//
// A region leaves memory only once a commit that holds it as it stands has
// landed and nothing changed it since. A commit that fails leaves every
// region it held marked changed, so that the next commit writes it again,
// and lets none of them leave. A region whose file cannot be written at all
// holds back the whole commit, and every save names it; so does a region
// waiting for its file that something moved into meanwhile.
//
// Nothing else writes a world's files: the world's stores never write
// themselves at exit (the world's own exit save commits), and at opening a
// commit a kill interrupted is finished before any file is read.
class WorldCommit {
 public:
  explicit WorldCommit(World& world);
  ~WorldCommit();
  WorldCommit(const WorldCommit&) = delete;
  WorldCommit& operator=(const WorldCommit&) = delete;

  // The name of the record a commit writes in the world's folder while its
  // files move into place.
  static constexpr const char* kRecordName = "saving";

  // At opening, before any file of the world is read: completes the moves of
  // a commit a kill interrupted after its record was written, and removes
  // what commits that never reached their record left. A record the game
  // could not have written is moved aside with a warning. Throws
  // platform::FileError when a move cannot be made: the world must not open
  // from half a commit.
  static void finishInterrupted(const std::string& saveName);

  // Writes the data file and the regions that need it, the `forced` regions
  // among them whatever their state (they are leaving memory, or their own
  // save was asked for). In the background, unless a FileSystem::WritesAtOnce
  // lives. Returns why it failed, when that is known here (at once: the
  // whole outcome); a background write's failure is told when it lands.
  std::optional<std::string> commit(const std::vector<Region*>& forced);

  // Whether the region's file holds it as it stands: its last commit
  // landed, and nothing changed it since.
  static bool holds(const Region& region);

 private:
  // Told on the main thread once commit `number` landed or failed.
  void landed(std::uint64_t number, bool ok);

  World& world_;
  std::uint64_t made_ = 0;
  // What a background write's callback reaches, cleared when the world
  // goes: a write may land after it.
  std::shared_ptr<WorldCommit*> self_;
};
