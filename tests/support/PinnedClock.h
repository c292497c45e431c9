#pragma once

#include <cstdint>

#include "orvane/platform/Clock.h"

namespace orvane::test {

// The platform clock held at `now` (milliseconds) for as long as this lives;
// a test moves it on by hand.
class PinnedClock {
 public:
  PinnedClock() : previous_(platform::Clock::setSource([this] { return now; })) {}
  ~PinnedClock() { platform::Clock::setSource(previous_); }
  PinnedClock(const PinnedClock&) = delete;
  PinnedClock& operator=(const PinnedClock&) = delete;

  std::int32_t now = 0;

 private:
  platform::Clock::Source previous_;
};

}  // namespace orvane::test
