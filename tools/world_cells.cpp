// Prints the blocks of a saved world, one line per cell that is not air on
// both layers: "x y foreground background". Every region file in the world's
// folder is read; nothing in the storage folder is written or removed.
//
//   world_cells <storage folder> <world>
//
// The storage folder is the game's (…/Quenbrook/Stonewick 2). Two listings
// of one world, taken at different moments, differ where blocks changed.

#include <stdlib.h>

#include <algorithm>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "app/Language.h"
#include "content/BlockInfo.h"
#include "orvane/Log.h"
#include "orvane/platform/FileSystem.h"
#include "world/SavePaths.h"
#include "world/World.h"

namespace {

namespace fs = std::filesystem;

// The world's files copied into a storage folder of the tool's own, which the
// game's loader then opens. The loader tidies what it opens: it removes the
// temporary files beside a store and moves an unreadable one aside, and the
// world's own folder may belong to a game writing it at this moment. Each
// file is copied whole from whichever version its name leads to, as the
// game's writes replace a file by renaming a finished one over it.
class PrivateCopy {
 public:
  PrivateCopy() {
    std::string pattern = (fs::temp_directory_path() / "world_cells-XXXXXX").string();
    if (mkdtemp(pattern.data())) root_ = pattern;
  }
  ~PrivateCopy() {
    std::error_code ignored;
    if (!root_.empty()) fs::remove_all(root_, ignored);
  }
  PrivateCopy(const PrivateCopy&) = delete;
  PrivateCopy& operator=(const PrivateCopy&) = delete;

  // The storage folder of the copy; empty when none could be made.
  const std::string& root() const { return root_; }

  // Copies the data file and the region files of the world, and returns the
  // x of every region copied; a message on standard error and nullopt when a
  // file cannot be copied.
  std::optional<std::vector<std::int32_t>> copyWorld(const std::string& storage, const std::string& name) const {
    const std::string from = storage + SavePaths::worldFolder(name), to = root_ + SavePaths::worldFolder(name);
    std::error_code error;
    fs::create_directories(to, error);
    if (error) {
      std::cerr << to << ": " << error.message() << "\n";
      return std::nullopt;
    }
    const std::string dataName = SavePaths::dataFile(name).substr(SavePaths::worldFolder(name).size() + 1);
    std::vector<std::int32_t> regions;
    std::vector<std::string> files;
    try {
      files = orvane::platform::FileSystem::list(from);
    } catch (const std::exception& listing) {
      std::cerr << listing.what() << "\n";
      return std::nullopt;
    }
    for (const std::string& file : files) {
      const std::optional<std::int32_t> region = SavePaths::regionX(file);
      if (!region && file != dataName) continue;
      fs::copy_file(from + "/" + file, to + "/" + file, error);
      if (error) {
        std::cerr << from << "/" << file << ": " << error.message() << "\n";
        return std::nullopt;
      }
      if (region) regions.push_back(*region);
    }
    std::sort(regions.begin(), regions.end());
    return regions;
  }

 private:
  std::string root_;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: " << argv[0] << " <storage folder> <world>\n";
    return 2;
  }
  const std::string storage = argv[1], name = argv[2];
  // The name becomes a path; the game's own names are plain.
  if (!World::isSafeSaveName(name)) {
    std::cerr << name << ": not a world name\n";
    return 2;
  }
  PrivateCopy copy;
  if (copy.root().empty()) {
    std::cerr << "no temporary folder for a copy of the world\n";
    return 1;
  }
  const std::optional<std::vector<std::int32_t>> regions = copy.copyWorld(storage, name);
  if (!regions) return 1;
  orvane::platform::FileSystem::overrideStorageFolder(std::optional<std::string>(copy.root()));
  // The game's own notes on loading go to standard error, away from the
  // listing.
  orvane::Log::setSink([](const std::string& line) { std::cerr << line << "\n"; });
  // Read as the game reads it: a region's ids are judged by the kind table.
  Language::loadEnglish();
  BlockInfo::initBlockData();
  std::shared_ptr<World> world;
  World::fromSave(name, [&](std::shared_ptr<World> opened) { world = std::move(opened); }, [] {});
  if (!world) {
    std::cerr << name << ": no world to read\n";
    return 1;
  }
  for (std::int32_t rx : *regions) {
    for (std::int32_t x = rx * 150; x < rx * 150 + 150; ++x) {
      for (std::int32_t y = 0; y < 500; ++y) {
        BlockId fg = world->getFG(x, y), bg = world->getBG(x, y);
        if (fg.isAir() && bg.isAir()) continue;
        std::cout << x << " " << y << " " << fg.name() << " " << bg.name() << "\n";
      }
    }
  }
  world->close();
  return 0;
}
