#pragma once

#include <cstddef>
#include <functional>

namespace orvane::platform {

// Runs a blocking dialog off the main thread and hands its outcome back to
// the main thread, so a dialog left open never stalls the frame loop.
//
// Each job gets a thread of its own (a dialog may stay open for minutes, so
// it must not hold a worker of the shared pool) and returns the work to do
// with its result; that work runs on the main thread at the next drain of the
// main-thread queue. An error thrown by the job is raised there too.
class DialogWorker {
 public:
  using Delivery = std::function<void()>;
  using Job = std::function<Delivery()>;

  static void start(Job job);
  // Jobs started whose delivery has not yet run.
  static std::size_t outstanding();
};

}  // namespace orvane::platform
