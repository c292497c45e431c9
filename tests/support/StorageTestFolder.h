#pragma once

#include <stdlib.h>

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>

#include "orvane/platform/Application.h"
#include "orvane/platform/FileSystem.h"

// A storage folder of its own for one test: XDG_DATA_HOME points into a new
// temporary folder while the object lives, and an application named like the
// game exists, so stores land in <temp>/Quenbrook/Stonewick 2/, which is
// pinned as the storage folder (overrideStorageFolder) while the object
// lives; a test that pins another puts this one back with
// overrideStorageFolder(folder()).
class StorageTestFolder {
 public:
  StorageTestFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "stonewick-store-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("Cannot create a temporary folder");
    root_ = pattern;
    if (const char* old = getenv("XDG_DATA_HOME")) previous_ = old;
    setenv("XDG_DATA_HOME", root_.c_str(), 1);
    app.setMeta("company", "Quenbrook");
    app.setMeta("file", "Stonewick 2");
    // Pinned: a test may make a game root of its own, which names no folder
    // and becomes the running application; its stores belong here all the
    // same (without a folder there would be none).
    std::filesystem::create_directories(folder());
    orvane::platform::FileSystem::overrideStorageFolder(std::optional<std::string>(folder()));
  }
  ~StorageTestFolder() {
    if (previous_) {
      setenv("XDG_DATA_HOME", previous_->c_str(), 1);
    } else {
      unsetenv("XDG_DATA_HOME");
    }
    orvane::platform::FileSystem::overrideStorageFolder(std::nullopt);
    // A write still queued would land in (or fail for) a folder that is gone.
    orvane::platform::FileSystem::waitForBackgroundWrites();
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }
  StorageTestFolder(const StorageTestFolder&) = delete;
  StorageTestFolder& operator=(const StorageTestFolder&) = delete;

  const std::string& root() const { return root_; }
  // The storage folder as the stores see it.
  std::string folder() const { return root_ + "/Quenbrook/Stonewick 2"; }

  orvane::platform::Application app;

 private:
  std::string root_;
  std::optional<std::string> previous_;
};
