#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>

namespace orvane::platform {

// Work handed to the main thread: results of worker threads and timer
// callbacks. Any thread may post; only the main thread drains, once per frame
// from the event loop (and tests drain it themselves).
class MainThreadQueue {
 public:
  using Job = std::function<void()>;

  static MainThreadQueue& instance();

  // Runs `job` at the next drain.
  void post(Job job);
  // Runs `job` at the first drain at which the platform clock reads at least
  // `dueMilliseconds`.
  void postAt(std::int32_t dueMilliseconds, Job job);

  // Runs every job that is due, in the order posted (timed jobs by due time).
  // Jobs posted while draining wait for the next drain, so a job that posts
  // itself again cannot hold the frame. Returns how many ran.
  int drain();
  // For tests: waits up to `timeout` for an immediate job to arrive, then
  // drains. Returns how many ran.
  int drainWaiting(std::chrono::milliseconds timeout);

  // Immediate and timed jobs not yet run.
  std::size_t pending() const;

 private:
  MainThreadQueue() = default;

  struct Timed {
    std::int32_t due;
    std::uint64_t order;
    Job job;
  };

  mutable std::mutex mutex_;
  std::condition_variable arrived_;
  std::deque<Job> jobs_;
  std::deque<Timed> timed_;
  std::uint64_t nextOrder_ = 0;
};

}  // namespace orvane::platform
