/*
 * Starts each dialog job on a detached thread and posts its delivery, or a rethrow of its
 * exception, to the main-thread queue. A shared atomic counts jobs from start until their delivery
 * runs.
 */
#include "orvane/platform/DialogWorker.h"

#include <atomic>
#include <exception>
#include <thread>

#include "orvane/platform/MainThreadQueue.h"

namespace orvane::platform {
namespace {

std::atomic<std::size_t> outstandingJobs{0};

}  // namespace

void DialogWorker::start(Job job) {
  ++outstandingJobs;
  try {
    std::thread([job = std::move(job)] {
      Delivery delivery;
      try {
        delivery = job();
      } catch (...) {
        // The error belongs to the main thread, like the result would.
        delivery = [error = std::current_exception()] { std::rethrow_exception(error); };
      }
      MainThreadQueue::instance().post([delivery = std::move(delivery)] {
        --outstandingJobs;
        if (delivery) delivery();
      });
    }).detach();
  } catch (...) {
    // If the thread cannot be created, the count taken above is given back before the error
    // propagates, so outstanding() does not stay raised.
    --outstandingJobs;
    throw;
  }
}

std::size_t DialogWorker::outstanding() { return outstandingJobs.load(); }

}  // namespace orvane::platform
