/*
 * Checks the main-thread queue against a pinned clock. Plain posts run at the next drain in
 * posting order, and posts made during a drain wait for the following one. Timed posts run once
 * the clock reaches their time, ordered by time and then by posting. Timers and worker completions
 * come back through the same queue. The fixture drains with the clock far ahead in both setup and
 * teardown, so no test sees jobs left by another.
 */
#include "orvane/platform/MainThreadQueue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

#include "orvane/Log.h"
#include "orvane/platform/Clock.h"
#include "orvane/platform/OneShotTimer.h"
#include "orvane/platform/WorkerPool.h"
#include "support/DrainUntil.h"

using namespace orvane::platform;

namespace {

// Pins the platform clock for a test and drops whatever a test left queued.
class MainThreadQueueTest : public testing::Test {
 protected:
  void SetUp() override {
    // What earlier tests left is due on the real clock, which may be far
    // past this test's pinned one: run it all before the clock is set.
    previous = Clock::setSource([this] { return now; });
    now = 1 << 30;
    queue().drain();
    now = 1000;
  }
  void TearDown() override {
    // Runs everything this test left, including timers not yet due, before the real clock is put
    // back.
    now = 1 << 30;
    queue().drain();
    Clock::setSource(previous);
  }
  static MainThreadQueue& queue() { return MainThreadQueue::instance(); }

  // Read by the pinned clock source; tests move it to make timed jobs due.
  std::int32_t now = 1000;
  Clock::Source previous;
  std::string journal;
};

TEST_F(MainThreadQueueTest, JobsRunAtTheDrainInPostingOrderAndLaterPostsWait) {
  queue().post([&] { journal += "a"; });
  queue().post([&] {
    journal += "b";
    queue().post([&] { journal += "c"; });  // posted while draining
  });
  EXPECT_EQ(journal, "");
  // Counts only "a" and "b": "c" was posted during this drain, so it waits for the next one.
  EXPECT_EQ(queue().drain(), 2);
  EXPECT_EQ(journal, "ab");
  EXPECT_EQ(queue().drain(), 1);
  EXPECT_EQ(journal, "abc");
}

TEST_F(MainThreadQueueTest, TimedJobsRunOnceDueInDueOrder) {
  queue().postAt(1020, [&] { journal += "late"; });
  queue().postAt(1010, [&] { journal += "early,"; });
  // Due at the same time as "early,", so posting order decides and it runs second.
  queue().postAt(1010, [&] { journal += "tie,"; });
  queue().drain();
  EXPECT_EQ(journal, "");
  now = 1010;
  queue().drain();
  EXPECT_EQ(journal, "early,tie,");
  now = 5000;
  queue().drain();
  EXPECT_EQ(journal, "early,tie,late");
  EXPECT_EQ(queue().pending(), 0u);
}

TEST_F(MainThreadQueueTest, AZeroDelayTimerFiresAtTheNextDrainOnlyOnce) {
  // Given no delay, the timer is due at once but still waits for a drain; the second drain shows
  // it fires only once.
  auto timer = OneShotTimer::delay([&] { journal += "fired"; });
  EXPECT_TRUE(timer->pending());
  EXPECT_EQ(journal, "");
  queue().drain();
  queue().drain();
  EXPECT_EQ(journal, "fired");
  EXPECT_FALSE(timer->pending());
}

TEST_F(MainThreadQueueTest, ATimerWaitsItsDelayFiresWithoutItsHandleAndCanBeStopped) {
  // Due at 1000 + 50 = 1050, so the drain at 1049 runs nothing and the one at 1050 runs only the
  // timer that was not stopped.
  OneShotTimer::delay([&] { journal += "kept,"; }, 50);  // handle dropped at once
  auto stopped = OneShotTimer::delay([&] { journal += "stopped,"; }, 50);
  stopped->stop();
  now = 1049;
  queue().drain();
  EXPECT_EQ(journal, "");
  now = 1050;
  queue().drain();
  EXPECT_EQ(journal, "kept,");
}

TEST_F(MainThreadQueueTest, WorkRunsOnAWorkerAndItsCompletionOnTheMainThread) {
  WorkerPool pool(2);
  std::thread::id mainThread = std::this_thread::get_id();
  std::atomic<bool> workedElsewhere = false;
  bool doneHere = false;
  pool.run([&] { workedElsewhere = std::this_thread::get_id() != mainThread; },
           [&] { doneHere = std::this_thread::get_id() == mainThread; });
  // The completion is posted to the main queue, so it only runs while this thread drains.
  testsupport::drainUntil([&] { return doneHere; });
  EXPECT_TRUE(workedElsewhere);
  EXPECT_TRUE(doneHere);
}

TEST_F(MainThreadQueueTest, AnEscapingErrorIsLoggedAndTheCompletionStillRuns) {
  orvane::LogCapture log;
  bool done = false;
  {
    WorkerPool pool(1);
    pool.run([] { throw std::runtime_error("disk on fire"); }, [&] { done = true; });
    pool.shutdown();  // lets the queued work finish
  }
  // The completion was queued even though the work threw, and runs here on the main thread.
  queue().drain();
  EXPECT_TRUE(done);
  EXPECT_TRUE(log.contains("Background work failed: disk on fire"));
}

TEST_F(MainThreadQueueTest, AfterShutdownWorkRunsOnTheCaller) {
  WorkerPool pool(1);
  pool.shutdown();
  std::thread::id worker;
  bool done = false;
  // After shutdown the work runs synchronously in this call.
  pool.run([&] { worker = std::this_thread::get_id(); }, [&] { done = true; });
  EXPECT_EQ(worker, std::this_thread::get_id());
  EXPECT_FALSE(done);  // still delivered through the queue
  queue().drain();
  EXPECT_TRUE(done);
}

}  // namespace
