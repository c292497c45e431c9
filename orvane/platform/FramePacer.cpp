/*
 * Turns a running deadline, advanced one period per call, into the wait before each frame.
 */
#include "orvane/platform/FramePacer.h"

namespace orvane::platform {

double FramePacer::delayBefore(double now, double framesPerSecond) {
  if (!(framesPerSecond > 0)) {
    next_ = -1;
    return 0;
  }
  double period = 1.0 / framesPerSecond;
  // At 60 fps, 20 ms behind the deadline: start again from now, wait 0.
  if (next_ < 0 || now - next_ > period || next_ - now > period) next_ = now;
  double wait = next_ - now;
  next_ += period;
  return wait > 0 ? wait : 0;
}

}  // namespace orvane::platform
