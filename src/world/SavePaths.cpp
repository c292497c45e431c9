#include "world/SavePaths.h"

std::string SavePaths::gameFolder() { return "Stonewick2"; }

std::string SavePaths::settingsName() { return "Settings"; }

std::string SavePaths::worldFolder(const std::string& name) { return "/" + gameFolder() + "/saves/" + name; }

std::string SavePaths::dataFile(const std::string& name) { return worldFolder(name) + "/data"; }

std::string SavePaths::regionFile(const std::string& name, std::int32_t x) {
  return worldFolder(name) + "/" + std::to_string(x);
}
