#include "orvane/platform/WorkerPool.h"

#include <algorithm>
#include <exception>

#include "orvane/Log.h"
#include "orvane/platform/MainThreadQueue.h"

namespace orvane::platform {
namespace {

void deliver(std::function<void()> done) {
  if (done) MainThreadQueue::instance().post(std::move(done));
}

}  // namespace

WorkerPool& WorkerPool::instance() {
  // The queue must outlive the pool: workers still finishing at exit post into it.
  MainThreadQueue::instance();
  static WorkerPool pool(std::clamp(std::thread::hardware_concurrency() / 2, 1u, 4u));
  return pool;
}

WorkerPool::WorkerPool(unsigned threads) {
  threads_.reserve(threads);
  for (unsigned i = 0; i < threads; ++i) threads_.emplace_back([this] { workerLoop(); });
}

WorkerPool::~WorkerPool() { shutdown(); }

void WorkerPool::run(Work work, Work done) {
  {
    std::lock_guard lock(mutex_);
    if (!stopping_) {
      tasks_.push_back({std::move(work), std::move(done)});
      wake_.notify_one();
      return;
    }
  }
  if (work) work();
  deliver(std::move(done));
}

void WorkerPool::shutdown() {
  {
    std::lock_guard lock(mutex_);
    if (stopping_ && threads_.empty()) return;
    stopping_ = true;
  }
  wake_.notify_all();
  for (auto& thread : threads_) {
    if (thread.joinable()) thread.join();
  }
  threads_.clear();
}

void WorkerPool::workerLoop() {
  for (;;) {
    Task task;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !tasks_.empty(); });
      if (tasks_.empty()) return;
      task = std::move(tasks_.front());
      tasks_.pop_front();
    }
    try {
      if (task.work) task.work();
    } catch (const std::exception& error) {
      // Work is meant to catch its own errors; one that escapes must not take
      // the process down from a background thread.
      ORVANE_LOG(std::string("Background work failed: ") + error.what());
    } catch (...) {
      ORVANE_LOG("Background work failed");
    }
    deliver(std::move(task.done));
  }
}

}  // namespace orvane::platform
