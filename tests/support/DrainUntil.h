#pragma once

#include <chrono>
#include <functional>

#include "orvane/platform/MainThreadQueue.h"

namespace testsupport {

// Runs main-thread jobs, as the frame loop does, until `done` holds; returns
// whether it does. Work on other threads takes as long as the machine makes
// it take: a sanitizer build beside other jobs can be many times slower, so
// only a fault outlasts the minute.
inline bool drainUntil(const std::function<bool()>& done, std::chrono::seconds patience = std::chrono::seconds(60)) {
  const auto deadline = std::chrono::steady_clock::now() + patience;
  while (!done()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    orvane::platform::MainThreadQueue::instance().drainWaiting(std::chrono::milliseconds(50));
  }
  return true;
}

}  // namespace testsupport
