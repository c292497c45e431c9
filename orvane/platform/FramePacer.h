#pragma once

namespace orvane::platform {

// Spaces frames evenly at a frame rate. Deadlines advance by whole periods, so
// an early or late frame does not shift the ones after it; a loop that falls
// behind by more than a frame starts afresh instead of rushing to catch up.
class FramePacer {
 public:
  // The seconds to wait, at time `now` (seconds), before the next frame
  // starts; 0 when the rate is 0 or less (no pacing).
  double delayBefore(double now, double framesPerSecond);

 private:
  double next_ = -1;
};

}  // namespace orvane::platform
