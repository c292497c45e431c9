#pragma once

#include <string>

#include "orvane/platform/FileSystem.h"

// A disk where every atomic write fails as a full one does, once its
// temporary file is made, while the object lives: in the background as in
// the foreground. Its failure names the temporary file and ends in the
// system's words, "No space left on device".
class FullDisk {
 public:
  FullDisk() {
    orvane::platform::FileSystem::setBeforeReplaceHook([](const std::string& temporary) {
      throw orvane::platform::FileError("Cannot write " + temporary + ": No space left on device");
    });
  }
  ~FullDisk() {
    // A write queued meanwhile meets the full disk too.
    orvane::platform::FileSystem::waitForBackgroundWrites();
    orvane::platform::FileSystem::setBeforeReplaceHook(nullptr);
  }
  FullDisk(const FullDisk&) = delete;
  FullDisk& operator=(const FullDisk&) = delete;
};
