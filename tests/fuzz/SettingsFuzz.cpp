// The settings store is outside input: it can be edited or shared. The input
// is written as the store's file and the settings load as at start. Loading
// must never crash and must leave only settings the game offers and world
// names that can be folder names; saving what was loaded and loading it again
// must give the same settings and world list.

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <string>

#include "FuzzSupport.h"
#include "app/GlobalSave.h"
#include "app/Language.h"
#include "app/Textures.h"
#include "orvane/LocalStorage.h"
#include "orvane/Serializer.h"
#include "world/World.h"

namespace {

fuzz::Storage& storage() {
  static fuzz::Storage folder;
  return folder;
}

bool oneOf(std::int32_t value, std::initializer_list<std::int32_t> allowed) {
  return std::find(allowed.begin(), allowed.end(), value) != allowed.end();
}

// What the game took from the store.
std::string loaded() {
  if (!oneOf(GlobalSave::pixelLightingFactor, {1, 4, 8, 16}) || GlobalSave::particleQuality < 1 ||
      GlobalSave::particleQuality > 10 || !oneOf(GlobalSave::mouseBlockBehavior, {1, 2, 3}) ||
      GlobalSave::fpsLimit < 0 || GlobalSave::fpsLimit > 1000) {
    fuzz::fault("a setting out of range was kept");
  }
  std::string text = std::to_string(GlobalSave::pixelLightingFactor) + " " + std::to_string(GlobalSave::blockBorders) +
                     " " + std::to_string(GlobalSave::particleQuality) + " " +
                     std::to_string(GlobalSave::mouseBlockBehavior) + " " + GlobalSave::selectedLanguage + " " +
                     std::to_string(GlobalSave::fpsLimit);
  for (const auto& [name, meta] : GlobalSave::saveList) {
    if (!World::isSafeSaveName(name)) fuzz::fault("a world name that is no folder name was kept:", name);
    text += " " + name + "=" + orvane::Serializer::write(meta->serialize());
  }
  for (const std::string& name : GlobalSave::organizedSaveList) text += " " + name;
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::quietLog();
  storage();
  // The codes a stored language is looked up in, as at start (the language
  // files themselves are not part of this target).
  Language::initLanguage();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  storage().place("Stonewick2/Settings", data, size);
  GlobalSave::reset();
  GlobalSave::loadSettings();
  if (!GlobalSave::localStorage) fuzz::fault("a settings file that is a file could not be opened");
  const std::string first = loaded();

  GlobalSave::saveSettings();
  GlobalSave::saveSaveList();
  GlobalSave::reset();
  GlobalSave::loadSettings();
  if (!GlobalSave::localStorage ||
      GlobalSave::localStorage->lastLoad() != orvane::LocalStorage::LoadResult::Loaded) {
    fuzz::fault("saved settings do not read back");
  }
  const std::string again = loaded();
  if (again != first) fuzz::fault("settings read back differently:", first + "\n  became " + again);

  GlobalSave::reset();
  // A stored pack is decoded into the source images of the atlas.
  Textures::inputTextures.clear();
  return 0;
}
