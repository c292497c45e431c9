/*
 * Joins fixed folder names with a world's name or a region's x into store paths, and reads a
 * region's x back from a file name.
 */
#include "world/SavePaths.h"

#include "world/SaveReader.h"

std::string SavePaths::gameFolder() { return "Stonewick2"; }

std::string SavePaths::settingsName() { return "Settings"; }

std::string SavePaths::savesFolder() { return "/" + gameFolder() + "/saves"; }

std::string SavePaths::worldFolder(const std::string& name) { return savesFolder() + "/" + name; }

std::string SavePaths::dataFile(const std::string& name) { return worldFolder(name) + "/data"; }

std::string SavePaths::regionFile(const std::string& name, std::int32_t x) {
  return worldFolder(name) + "/" + std::to_string(x);
}

// Goes through SaveReader::wholeNumberText, which also turns away numbers past the 32-bit range.
std::optional<std::int32_t> SavePaths::regionX(std::string_view fileName) {
  return SaveReader::wholeNumberText(fileName);
}
