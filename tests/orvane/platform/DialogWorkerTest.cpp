#include "orvane/platform/DialogWorker.h"

#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "orvane/platform/MainThreadQueue.h"

namespace {

using orvane::platform::DialogWorker;
using orvane::platform::MainThreadQueue;

// Drains the main-thread queue, as the frame loop does, until every dialog
// started so far has delivered; errors raised by deliveries are counted. The
// minute is for a sanitizer build on a busy machine; only a fault needs it.
int waitForAll() {
  int errors = 0;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (DialogWorker::outstanding() > 0 && std::chrono::steady_clock::now() < deadline) {
    try {
      MainThreadQueue::instance().drainWaiting(std::chrono::milliseconds(100));
    } catch (const std::runtime_error&) {
      ++errors;
    }
  }
  return errors;
}

TEST(DialogWorker, ResultsRunOnlyOnTheMainThreadsDrain) {
  const auto main = std::this_thread::get_id();
  std::vector<std::string> delivered;
  std::thread::id deliveredOn;
  DialogWorker::start([&]() -> DialogWorker::Delivery {
    EXPECT_NE(std::this_thread::get_id(), main);
    return [&] {
      delivered.push_back("done");
      deliveredOn = std::this_thread::get_id();
    };
  });
  EXPECT_EQ(DialogWorker::outstanding(), 1u);
  EXPECT_TRUE(delivered.empty());
  EXPECT_EQ(waitForAll(), 0);
  EXPECT_EQ(delivered, std::vector<std::string>{"done"});
  EXPECT_EQ(deliveredOn, main);
  EXPECT_EQ(DialogWorker::outstanding(), 0u);
}

TEST(DialogWorker, AJobThatThrowsRaisesOnTheMainThreadAndLosesNothingElse) {
  int after = 0;
  DialogWorker::start([]() -> DialogWorker::Delivery { throw std::runtime_error("dialog broke"); });
  DialogWorker::start([&]() -> DialogWorker::Delivery { return [&] { ++after; }; });
  EXPECT_EQ(waitForAll(), 1);
  EXPECT_EQ(after, 1);
  EXPECT_EQ(DialogWorker::outstanding(), 0u);
}

}  // namespace
