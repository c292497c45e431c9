#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace orvane::platform {

// A few background threads for slow work (decoding images, reading a chosen
// file). The work runs on a worker; its completion runs on the main thread,
// through the main-thread queue, at the next drain.
class WorkerPool {
 public:
  using Work = std::function<void()>;

  // The shared pool, started on first use.
  static WorkerPool& instance();

  explicit WorkerPool(unsigned threads);
  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  // Runs `work` on a worker, then posts `done` to the main thread. An
  // exception thrown by `work` is the work's own business: catch it there and
  // hand the error to `done`.
  void run(Work work, Work done = {});

  // Lets the queued work finish and joins the threads; later `run` calls do
  // the work on the calling thread.
  void shutdown();

 private:
  struct Task {
    Work work;
    Work done;
  };
  void workerLoop();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Task> tasks_;
  std::vector<std::thread> threads_;
  bool stopping_ = false;
};

}  // namespace orvane::platform
