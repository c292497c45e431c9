#pragma once

#include <chrono>
#include <string>
#include <thread>

#include "orvane/platform/FileSystem.h"

// A disk that takes its time: every atomic write (on the background writer's
// thread, for writes made in the background) pauses before it replaces its
// target. It chooses no moment: whatever looks at a file after a save must
// wait for the write itself, and passes however long the pause is; without
// that wait, it looks before the file has landed on any machine.
class SlowDisk {
 public:
  explicit SlowDisk(std::chrono::milliseconds pause = std::chrono::milliseconds(40)) {
    orvane::platform::FileSystem::setBeforeReplaceHook(
        [pause](const std::string&) { std::this_thread::sleep_for(pause); });
  }
  ~SlowDisk() {
    orvane::platform::FileSystem::waitForBackgroundWrites();
    orvane::platform::FileSystem::setBeforeReplaceHook(nullptr);
  }
  SlowDisk(const SlowDisk&) = delete;
  SlowDisk& operator=(const SlowDisk&) = delete;
};
