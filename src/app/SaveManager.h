#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace orvane {
class LocalStorage;
}

// Renames and deletes saved worlds, whose files lie as SavePaths lays them
// out: a folder per world with its data store and its region stores.
class SaveManager {
 public:
  SaveManager() = delete;

  using Callback = std::function<void()>;
  struct Counter {
    int value = 0;
  };

  // Sets the shown name and saves the world list; the storage name, folder
  // and files stay. An unknown name changes nothing.
  static void editWorld(const std::string& name, const std::string& visibleName);
  // Deletes the world's region stores, its data store and then its whole
  // folder (leftover files included), takes every store of it off the exit
  // save, removes its list entry and saves the list; the callback runs then.
  // Returns whether the world is gone; on failure (a name that is not a
  // storage name, a folder that cannot be removed) the failure is logged,
  // the list entry stays and the callback does not run.
  static bool deleteWorld(const std::string& name, Callback callback);
  // Removes a world that failed to load: deleteWorld for a storage name. Any
  // other name (a hand-edited list) is no path of the game's, so only its
  // list entry goes, the list is saved and the callback runs; no file is
  // touched.
  static bool deleteFailedWorld(const std::string& name, Callback callback);
  // Deletes the store of region x of world name, one of those its
  // "savedRegions" lists; the last one finishes the deletion.
  static bool deleteSaveRegion(const std::shared_ptr<orvane::LocalStorage>& dataStore, const std::string& name,
                               std::int32_t x, Counter& counter, const Callback& callback);
  static bool finishDeleteWorld(const std::shared_ptr<orvane::LocalStorage>& dataStore, const std::string& name,
                                const Callback& callback);
  // Takes the entry off the world list, saves the list and runs the callback.
  static void forgetWorld(const std::string& name, const Callback& callback);
};
