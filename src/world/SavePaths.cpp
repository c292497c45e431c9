#include "world/SavePaths.h"

#include <charconv>

std::string SavePaths::gameFolder() { return "Stonewick2"; }

std::string SavePaths::settingsName() { return "Settings"; }

std::string SavePaths::savesFolder() { return "/" + gameFolder() + "/saves"; }

std::string SavePaths::worldFolder(const std::string& name) { return savesFolder() + "/" + name; }

std::string SavePaths::dataFile(const std::string& name) { return worldFolder(name) + "/data"; }

std::string SavePaths::regionFile(const std::string& name, std::int32_t x) {
  return worldFolder(name) + "/" + std::to_string(x);
}

std::optional<std::int32_t> SavePaths::regionX(std::string_view fileName) {
  std::int32_t x = 0;
  const char* end = fileName.data() + fileName.size();
  auto [stop, error] = std::from_chars(fileName.data(), end, x);
  if (fileName.empty() || error != std::errc() || stop != end || std::to_string(x) != fileName) return std::nullopt;
  return x;
}
