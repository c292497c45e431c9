#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The layout of the game's files in the storage folder, as the store paths
// orvane::LocalStorage takes. Everything lies in the game's folder
// "Stonewick2": the settings store "Settings", and one folder per world,
// "/Stonewick2/saves/<name>", holding the world's data store "data" and one
// region store per saved region, named by the region's x. Existing saves use
// these names, so they never change.
class SavePaths {
 public:
  SavePaths() = delete;

  static std::string gameFolder();
  // The settings store is LocalStorage(settingsName(), gameFolder()).
  static std::string settingsName();

  // The folder holding one folder per world.
  static std::string savesFolder();
  // World paths take the world's storage name as World::isSafeSaveName has
  // let it through: these functions only join strings.
  static std::string worldFolder(const std::string& name);
  static std::string dataFile(const std::string& name);
  static std::string regionFile(const std::string& name, std::int32_t x);
  // The region x a file name in a world's folder names, only in the form
  // regionFile writes it ("-1", never "-01" or "+1"); nullopt for any other
  // name.
  static std::optional<std::int32_t> regionX(std::string_view fileName);
};
