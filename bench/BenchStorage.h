#pragma once

#include <stdlib.h>

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>

#include "orvane/Log.h"
#include "orvane/platform/Application.h"
#include "orvane/platform/FileSystem.h"

// What every benchmark that saves needs: a storage folder of its own under
// the temporary folder (removed when the run ends), the game's application
// names, and a quiet log, so the figures are not those of the console.
class BenchStorage {
 public:
  // The one of the whole run, made on first use. Made before a benchmark's
  // own setting, it outlives it, so that setting may still save on its way
  // out.
  static BenchStorage& get() {
    static BenchStorage storage;
    return storage;
  }

  ~BenchStorage() {
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }

 private:
  BenchStorage() {
    orvane::Log::setSink([](const std::string&) {});
    std::string pattern = (std::filesystem::temp_directory_path() / "stonewick-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("no temporary folder");
    root_ = pattern;
    setenv("XDG_DATA_HOME", root_.c_str(), 1);
    orvane::platform::FileSystem::overrideStorageFolder(std::nullopt);
    app_.setMeta("company", "Quenbrook");
    app_.setMeta("file", "Stonewick 2");
    // Pinned for the run: the storage folder follows the running
    // application, and a benchmark's game root, gone at its end, leaves none
    // running, so later stores would land in the working folder.
    orvane::platform::FileSystem::overrideStorageFolder(orvane::platform::FileSystem::storageFolder());
  }

  orvane::platform::Application app_;
  std::string root_;
};
