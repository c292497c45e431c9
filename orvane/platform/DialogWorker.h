#pragma once

#include <chrono>
#include <cstddef>
#include <functional>

namespace orvane::platform {

// Runs a blocking dialog off the main thread and hands its outcome back to
// the main thread, so a dialog left open never stalls the frame loop.
//
// A job runs on a thread of its own and returns the work to do with its
// result; that work waits in a queue until the main thread delivers it
// between frames. The frame loop calls `deliverResults` once per frame.
class DialogWorker {
 public:
  using Delivery = std::function<void()>;
  using Job = std::function<Delivery()>;

  static void start(Job job);
  // Main thread: runs every delivery queued so far, in the order the jobs
  // finished; returns how many ran. A delivery that throws stops the round
  // and the error goes out to the caller (the rest stay queued).
  static std::size_t deliverResults();
  // Jobs started whose delivery has not yet run.
  static std::size_t outstanding();
  // Blocks until at least one delivery is queued or the time is up; true when
  // one is queued. For tests and for an orderly shutdown.
  static bool waitForResults(std::chrono::milliseconds timeout);
};

}  // namespace orvane::platform
