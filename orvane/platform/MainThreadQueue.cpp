/*
 * Collects jobs from any thread under one mutex and runs them on the thread that drains: immediate
 * jobs in arrival order, timed jobs in a deque sorted by due time. Jobs run outside the lock, so a
 * job may post without deadlock.
 */
#include "orvane/platform/MainThreadQueue.h"

#include <algorithm>
#include <vector>

#include "orvane/platform/Clock.h"

namespace orvane::platform {

MainThreadQueue& MainThreadQueue::instance() {
  static MainThreadQueue queue;
  return queue;
}

void MainThreadQueue::post(Job job) {
  {
    std::lock_guard lock(mutex_);
    jobs_.push_back(std::move(job));
  }
  arrived_.notify_all();
}

void MainThreadQueue::postAt(std::int32_t dueMilliseconds, Job job) {
  std::lock_guard lock(mutex_);
  Timed timed{dueMilliseconds, nextOrder_++, std::move(job)};
  // Ordering on (due, order) puts a new job after all jobs with the same due time, since its order
  // is the largest yet.
  auto at = std::upper_bound(timed_.begin(), timed_.end(), timed, [](const Timed& a, const Timed& b) {
    return a.due < b.due || (a.due == b.due && a.order < b.order);
  });
  timed_.insert(at, std::move(timed));
}

int MainThreadQueue::drain() {
  std::vector<Job> run;
  std::int32_t now = Clock::milliseconds();
  {
    std::lock_guard lock(mutex_);
    run.reserve(jobs_.size());
    for (auto& job : jobs_) run.push_back(std::move(job));
    jobs_.clear();
    while (!timed_.empty() && timed_.front().due <= now) {
      run.push_back(std::move(timed_.front().job));
      timed_.pop_front();
    }
  }
  for (std::size_t i = 0; i < run.size(); ++i) {
    try {
      run[i]();
    } catch (...) {
      // The error goes out to the loop; the jobs not yet run stay first in
      // line for the next drain instead of being lost.
      std::lock_guard lock(mutex_);
      // Pushing from the last job back to i + 1 keeps their order: if job 1 of five throws, jobs
      // 2, 3 and 4 lead the next drain.
      for (std::size_t j = run.size(); j-- > i + 1;) jobs_.push_front(std::move(run[j]));
      throw;
    }
  }
  return static_cast<int>(run.size());
}

int MainThreadQueue::drainWaiting(std::chrono::milliseconds timeout) {
  {
    std::unique_lock lock(mutex_);
    // Only post notifies, so a timed job coming due never ends the wait early.
    arrived_.wait_for(lock, timeout, [this] { return !jobs_.empty(); });
  }
  return drain();
}

std::size_t MainThreadQueue::pending() const {
  std::lock_guard lock(mutex_);
  return jobs_.size() + timed_.size();
}

}  // namespace orvane::platform
