// The developer tool that lists a saved world's cells, run as the end-to-end
// scripts run it: beside a game that may be writing the world.
#include <gtest/gtest.h>

#include <stdio.h>

#include <algorithm>
#include <map>
#include <string>

#include "orvane/platform/FileSystem.h"
#include "src/world/WorldFixture.h"

namespace {

using orvane::platform::FileSystem;

using WorldCellsTest = WorldTestBase;

// Every file of a folder with its content.
std::map<std::string, std::string> folderContents(const std::string& folder) {
  std::map<std::string, std::string> contents;
  for (const std::string& name : FileSystem::list(folder)) contents[name] = FileSystem::readText(folder + "/" + name);
  return contents;
}

// The tool's standard output.
std::string run(const std::string& storage, const std::string& world) {
  const std::string command = "'" + std::string(STONEWICK_BINARY_DIR) + "/world_cells' '" + storage + "' '" + world + "'";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return "";
  std::string out;
  char buffer[4096];
  for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
  EXPECT_EQ(pclose(pipe), 0) << command;
  return out;
}

TEST_F(WorldCellsTest, ListsTheCellsAndLeavesTheFilesOfAGameWritingTheWorldAlone) {
  ASSERT_TRUE(world->setFG(3, 200, "gold_block"));
  world->saveAll();
  world->close();
  const std::string folder = storage.folder() + "/Stonewick2/saves/test";
  ASSERT_TRUE(FileSystem::exists(folder + "/0"));
  // Half-written files of a game replacing the region's and the data file.
  const char* const writing[] = {"0.tmp-Ab12Cd", "data.tmp-Ab12Cd"};
  for (const char* name : writing) FileSystem::writeAtomic(folder + "/" + name, "half");
  const std::map<std::string, std::string> before = folderContents(folder);

  const std::string cells = run(storage.folder(), "test");
  EXPECT_NE(cells.find("3 200 gold_block "), std::string::npos) << cells;
  for (const char* name : writing) EXPECT_TRUE(FileSystem::exists(folder + "/" + name)) << name;
  EXPECT_TRUE(folderContents(folder) == before) << "nothing else in the folder changed";
}

}  // namespace
