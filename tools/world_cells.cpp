// Prints the blocks of a saved world, one line per cell that is not air on
// both layers: "x y foreground background". Every region file in the world's
// folder is read; nothing is written.
//
//   world_cells <storage folder> <world>
//
// The storage folder is the game's (…/Quenbrook/Stonewick 2). Two listings
// of one world, taken at different moments, differ where blocks changed.

#include <algorithm>
#include <cstdint>
#include <exception>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/SaveManager.h"
#include "orvane/LocalStorage.h"
#include "orvane/Log.h"
#include "orvane/platform/FileSystem.h"
#include "world/World.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: " << argv[0] << " <storage folder> <world>\n";
    return 2;
  }
  orvane::platform::FileSystem::overrideStorageFolder(std::optional<std::string>(argv[1]));
  // The game's own notes on loading go to standard error, away from the
  // listing.
  orvane::Log::setSink([](const std::string& line) { std::cerr << line << "\n"; });
  std::shared_ptr<World> world;
  World::fromSave(argv[2], [&](std::shared_ptr<World> opened) { world = std::move(opened); }, [] {});
  if (!world) {
    std::cerr << argv[2] << ": no world to read\n";
    return 1;
  }
  std::vector<std::int32_t> regions;
  const std::string folder = std::string(argv[1]) + "/Stonewick2/saves/" + argv[2];
  for (const std::string& name : orvane::platform::FileSystem::list(folder)) {
    if (SaveManager::isRegionName(name)) regions.push_back(std::stoi(name));
  }
  std::sort(regions.begin(), regions.end());
  for (std::int32_t rx : regions) {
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
