#include "orvane/platform/DialogWorker.h"

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

namespace orvane::platform {
namespace {

// Shared with every worker thread, which keeps it alive while a dialog is
// still open when the program ends.
struct Queue {
  std::mutex mutex;
  std::condition_variable ready;
  std::deque<DialogWorker::Delivery> deliveries;
  std::size_t outstanding = 0;
};

const std::shared_ptr<Queue>& queue() {
  static const std::shared_ptr<Queue> shared = std::make_shared<Queue>();
  return shared;
}

}  // namespace

void DialogWorker::start(Job job) {
  std::shared_ptr<Queue> q = queue();
  {
    std::lock_guard lock(q->mutex);
    ++q->outstanding;
  }
  try {
    std::thread([q, job = std::move(job)] {
      Delivery delivery;
      try {
        delivery = job();
      } catch (...) {
        // The error belongs to the main thread, like the result would.
        delivery = [error = std::current_exception()] { std::rethrow_exception(error); };
      }
      std::lock_guard lock(q->mutex);
      q->deliveries.push_back(delivery ? std::move(delivery) : Delivery([] {}));
      q->ready.notify_all();
    }).detach();
  } catch (...) {
    std::lock_guard lock(q->mutex);
    --q->outstanding;
    throw;
  }
}

std::size_t DialogWorker::deliverResults() {
  const std::shared_ptr<Queue>& q = queue();
  std::size_t count = 0;
  for (;;) {
    Delivery delivery;
    {
      std::lock_guard lock(q->mutex);
      if (q->deliveries.empty()) return count;
      delivery = std::move(q->deliveries.front());
      q->deliveries.pop_front();
      --q->outstanding;
    }
    ++count;
    delivery();
  }
}

std::size_t DialogWorker::outstanding() {
  const std::shared_ptr<Queue>& q = queue();
  std::lock_guard lock(q->mutex);
  return q->outstanding;
}

bool DialogWorker::waitForResults(std::chrono::milliseconds timeout) {
  const std::shared_ptr<Queue>& q = queue();
  std::unique_lock lock(q->mutex);
  return q->ready.wait_for(lock, timeout, [&] { return !q->deliveries.empty(); });
}

}  // namespace orvane::platform
