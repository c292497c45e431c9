#pragma once

#include <condition_variable>
#include <mutex>
#include <string>

#include "orvane/platform/FileSystem.h"

// A disk that holds every atomic write just before it replaces its target,
// until the test lets go: what may come only once writes have landed can be
// looked for while none has. While it holds, the test must not touch the
// files through FileSystem, which waits for their writes.
class HeldDisk {
 public:
  HeldDisk() {
    orvane::platform::FileSystem::setBeforeReplaceHook([this](const std::string&) {
      std::unique_lock lock(mutex_);
      released_.wait(lock, [this] { return open_; });
    });
  }
  ~HeldDisk() {
    release();
    orvane::platform::FileSystem::waitForBackgroundWrites();
    orvane::platform::FileSystem::setBeforeReplaceHook(nullptr);
  }
  HeldDisk(const HeldDisk&) = delete;
  HeldDisk& operator=(const HeldDisk&) = delete;

  void release() {
    {
      std::lock_guard lock(mutex_);
      open_ = true;
    }
    released_.notify_all();
  }

 private:
  std::mutex mutex_;
  std::condition_variable released_;
  bool open_ = false;
};
