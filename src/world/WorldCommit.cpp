#include "world/WorldCommit.h"

#include <algorithm>
#include <exception>

#include "orvane/LocalStorage.h"
#include "orvane/Log.h"
#include "orvane/platform/FileSystem.h"
#include "orvane/platform/FileWriteQueue.h"
#include "world/Region.h"
#include "world/SavePaths.h"
#include "world/World.h"

using orvane::platform::FileSystem;
using orvane::platform::FileWriteQueue;

WorldCommit::WorldCommit(World& world) : world_(world), self_(std::make_shared<WorldCommit*>(this)) {}

WorldCommit::~WorldCommit() { *self_ = nullptr; }

bool WorldCommit::holds(const Region& region) { return region.landed_ && !region.needsSave; }

void WorldCommit::finishInterrupted(const std::string& saveName) {
  const std::string folder = orvane::LocalStorage::validatePath(SavePaths::worldFolder(saveName));
  const std::string record = folder + "/" + kRecordName;
  try {
    const std::vector<std::string> moved = FileSystem::finishTogether(record);
    if (!moved.empty()) {
      ORVANE_LOG("World " + saveName + ": the save a stop interrupted is finished (" + std::to_string(moved.size()) +
                 " files put in place)");
    }
  } catch (const orvane::platform::UnreadableFile& unreadable) {
    // Not a record the game wrote: kept as it stood, and the world opens
    // from its files as they are.
    const std::string kept = FileSystem::moveAside(record);
    ORVANE_LOG("Warning! The save record of world " + saveName + " is none the game wrote (" + unreadable.reason() +
               "); it is kept as " + kept);
  }
  // What a commit killed before its record left: temporary files of the
  // record itself (those of the world's files go as their stores open).
  FileSystem::removeTemporaries(record);
}

std::optional<std::string> WorldCommit::commit(const std::vector<Region*>& forced) {
  World& world = world_;
  if (world.inMemoryOnly) return std::nullopt;
  auto failed = [](const std::string& what, const std::string& why) {
    ORVANE_LOG("Error: " + what + " could not be saved: " + why);
    return why;
  };
  std::vector<Region*> regions;
  for (auto& [rx, held] : world.loadedRegions) {
    Region* region = held.get();
    if (region->waitsForItsFile() && region->needsSave) {
      // What came into it while it waits (an entity that moved there, a
      // timer set there) left another region's map, and is in no file until
      // this one reads: nothing may land before.
      return failed("region " + std::to_string(region->x),
                    "its file cannot be read now, and what came into it waits for it");
    }
    if (!region->isLoaded || !region->storage) continue;
    const bool isForced = std::find(forced.begin(), forced.end(), region) != forced.end();
    if (isForced || !holds(*region)) regions.push_back(region);
  }
  std::vector<FileSystem::FileText> files;
  for (Region* region : regions) {
    const std::string what = "region " + std::to_string(region->x);
    try {
      // Deleting the world walks the data file's list of region files.
      world.recordSavedRegion(*region);
      region->fillFile();
      FileSystem::FileText& file = files.emplace_back();
      file.path = region->storage->fullPath;
      // A folder at its place is never replaced: said here, naming the
      // region that holds the save back.
      if (FileSystem::isDirectory(file.path)) {
        throw orvane::platform::FileError("Cannot replace " + file.path + ": Is a directory");
      }
      if (!FileSystem::writingAtOnce()) file.make = region->storage->textLater();
      if (!file.make) region->storage->textToWrite(file.content);
    } catch (const std::exception& error) {
      // Without that region's file none of the others may land: what moved
      // between them would be lost or doubled. Every one stays as it is.
      return failed(what, error.what());
    }
  }
  std::optional<std::string> failure;
  if (world.saveFile) {
    if (world.placeDataFile()) {
      world.fillWorldInfo();
      FileSystem::FileText& file = files.emplace_back();
      file.path = world.saveFile->fullPath;
      try {
        world.saveFile->textToWrite(file.content);
      } catch (const std::exception& error) {
        return failed("world " + world.saveName, error.what());
      }
    } else {
      // Told by placeDataFile. The regions still land: the player that file
      // would hold is no longer on disk anyway.
      failure = "Cannot save world " + world.saveName + ": " + world.dataFileBlocked();
    }
  }
  if (files.empty()) return failure;
  const std::string& first = files.front().path;
  const std::string record = first.substr(0, first.find_last_of('/') + 1) + kRecordName;
  const std::uint64_t number = ++made_;
  const std::uint64_t since = FileWriteQueue::queuedSoFar();
  try {
    FileSystem::writeTogetherInBackground(record, std::move(files));
  } catch (const std::exception& error) {
    return failed("world " + world.saveName, error.what());
  }
  for (Region* region : regions) {
    region->committedIn_ = number;
    region->landed_ = false;
    region->needsSave = false;
  }
  if (FileSystem::writingAtOnce()) {
    landed(number, true);
  } else {
    FileWriteQueue::afterQueued(since, [self = std::weak_ptr<WorldCommit*>(self_), number](bool ok) {
      if (std::shared_ptr<WorldCommit*> held = self.lock(); held && *held) (*held)->landed(number, ok);
    });
  }
  return failure;
}

void WorldCommit::landed(std::uint64_t number, bool ok) {
  World& world = world_;
  for (std::int32_t rx : world.loadedRegions.keys()) {
    auto* held = world.loadedRegions.find(rx);
    if (!held) continue;
    Region& region = **held;
    // A later commit holds it now, and that one's outcome counts.
    if (region.committedIn_ != number) continue;
    if (!ok) {
      // Written again by the next commit; the failure was logged as it
      // happened.
      region.needsSave = true;
      if (region.leaving) {
        region.leaving = false;
        ORVANE_LOG("Region " + std::to_string(rx) + " stays in memory: its file could not be written.");
      }
      continue;
    }
    region.landed_ = true;
    // Touched meanwhile (and in use again), or changed since: it stays.
    if (!region.leaving || region.needsSave || region.unloadTimeout > 0 || world.isClosed()) continue;
    region.takeOutOfWorld();
    world.dropRegion(rx);
  }
}
