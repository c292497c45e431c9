#include "app/SaveManager.h"

#include <exception>
#include <optional>
#include <vector>

#include "app/GlobalSave.h"
#include "orvane/LocalStorage.h"
#include "orvane/Log.h"
#include "orvane/platform/FileSystem.h"
#include "world/SavePaths.h"
#include "world/World.h"

using orvane::LocalStorage;
using orvane::Value;
using orvane::platform::FileSystem;

void SaveManager::editWorld(const std::string& name, const std::string& visibleName) {
  std::shared_ptr<SaveFileMeta> meta = GlobalSave::saveList.find(name);
  if (!meta) {
    ORVANE_LOG("Cannot rename an unknown world: " + name);
    return;
  }
  meta->visibleName = visibleName;
  GlobalSave::saveSaveList();
}

bool SaveManager::deleteWorld(const std::string& name, Callback callback) {
  if (!World::isSafeSaveName(name)) {
    ORVANE_LOG("Cannot delete the world \"" + name + "\": not a storage name");
    return false;
  }
  // A world still held in memory (the one last played) must not write
  // itself back at exit.
  if (World::currentGame && World::currentGame->saveName == name) World::currentGame->close();

  std::shared_ptr<LocalStorage> dataStore;
  try {
    dataStore = std::make_shared<LocalStorage>(SavePaths::dataFile(name), "/");
  } catch (const std::exception& error) {
    // Unreadable data: there is no region list to walk, but the folder still
    // goes as a whole.
    ORVANE_LOG("The data of world " + name + " cannot be read: " + error.what());
  }
  Value regions = dataStore ? dataStore->data.get("savedRegions") : Value();
  std::vector<std::int32_t> regionXs;
  if (regions.isMap()) {
    for (const auto& [key, value] : regions.asMap()) {
      std::string region = value.isString() ? value.asString() : value.toString();
      std::optional<std::int32_t> x = SavePaths::regionX(region);
      if (!x) {
        ORVANE_LOG("World " + name + " lists a region that is not a region x: \"" + region + "\"");
        continue;
      }
      regionXs.push_back(*x);
    }
  }
  // Count them all first, so that the count reaches 0 only after the last.
  Counter counter;
  counter.value = static_cast<int>(regionXs.size());
  if (counter.value > 0) {
    bool done = false;
    for (std::int32_t x : regionXs) done = deleteSaveRegion(dataStore, name, x, counter, callback);
    return done;
  }
  return finishDeleteWorld(dataStore, name, callback);
}

bool SaveManager::deleteSaveRegion(const std::shared_ptr<LocalStorage>& dataStore, const std::string& name,
                                   std::int32_t x, Counter& counter, const Callback& callback) {
  try {
    std::string path = LocalStorage::validatePath(SavePaths::regionFile(name, x));
    if (FileSystem::exists(path) && !FileSystem::isDirectory(path)) FileSystem::remove(path);
  } catch (const std::exception& error) {
    // The folder removal at the end still takes it.
    ORVANE_LOG("Cannot delete region " + name + "/" + std::to_string(x) + ": " + error.what());
  }
  counter.value -= 1;
  if (counter.value == 0) return finishDeleteWorld(dataStore, name, callback);
  return false;
}

bool SaveManager::finishDeleteWorld(const std::shared_ptr<LocalStorage>& dataStore, const std::string& name,
                                    const Callback& callback) {
  try {
    if (dataStore) dataStore->destroy();
    // Region files the data store no longer lists, stores moved aside as
    // unreadable, the folder itself: nothing of the world may stay.
    std::string folder = LocalStorage::validatePath(SavePaths::worldFolder(name));
    FileSystem::removeTree(folder);
    if (FileSystem::exists(folder)) throw std::runtime_error("the folder is still there");
  } catch (const std::exception& error) {
    ORVANE_LOG("Cannot delete world " + name + ": " + error.what());
    return false;
  }
  forgetWorld(name, callback);
  return true;
}

bool SaveManager::deleteFailedWorld(const std::string& name, Callback callback) {
  if (World::isSafeSaveName(name)) return deleteWorld(name, std::move(callback));
  ORVANE_LOG("World list entry \"" + name + "\" removed; not a storage name, so no file was touched");
  forgetWorld(name, callback);
  return true;
}

void SaveManager::forgetWorld(const std::string& name, const Callback& callback) {
  GlobalSave::saveList.remove(name);
  GlobalSave::saveSaveList();
  if (callback) callback();
}
