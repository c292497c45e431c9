#include "orvane/platform/DialogWorker.h"

#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

using orvane::platform::DialogWorker;

void waitForAll() {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (DialogWorker::outstanding() > 0 && std::chrono::steady_clock::now() < deadline) {
    DialogWorker::waitForResults(std::chrono::milliseconds(100));
    try {
      DialogWorker::deliverResults();
    } catch (...) {
    }
  }
}

TEST(DialogWorker, ResultsRunOnlyWhenTheMainThreadDeliversThem) {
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
  ASSERT_TRUE(DialogWorker::waitForResults(std::chrono::seconds(10)));
  EXPECT_TRUE(delivered.empty());
  EXPECT_EQ(DialogWorker::deliverResults(), 1u);
  EXPECT_EQ(delivered, std::vector<std::string>{"done"});
  EXPECT_EQ(deliveredOn, main);
  EXPECT_EQ(DialogWorker::outstanding(), 0u);
  EXPECT_EQ(DialogWorker::deliverResults(), 0u);
}

TEST(DialogWorker, AJobThatThrowsRaisesOnTheMainThread) {
  int after = 0;
  DialogWorker::start([]() -> DialogWorker::Delivery { throw std::runtime_error("dialog broke"); });
  ASSERT_TRUE(DialogWorker::waitForResults(std::chrono::seconds(10)));
  DialogWorker::start([&]() -> DialogWorker::Delivery { return [&] { ++after; }; });
  // The second result may or may not be in yet; the first raises either way
  // and what follows it waits for the next round.
  EXPECT_THROW(DialogWorker::deliverResults(), std::runtime_error);
  waitForAll();
  EXPECT_EQ(after, 1);
  EXPECT_EQ(DialogWorker::outstanding(), 0u);
}

}  // namespace
