// Writes in the background: they land in order, whatever touches a file
// waits for its writes, a failure is told on the main thread and by the next
// write of the file, and the program's way out waits for all of them; the
// time a thread is held up by the writer is counted.

#include "orvane/platform/FileWriteQueue.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "orvane/Log.h"
#include "orvane/platform/FileSystem.h"
#include "orvane/platform/MainThreadQueue.h"
#include "support/DrainUntil.h"
#include "support/HeldDisk.h"
#include "support/SlowDisk.h"
#include "support/StorageTestFolder.h"

namespace {

using orvane::platform::FileError;
using orvane::platform::FileSystem;

std::string plainRead(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class FileWriteQueueTest : public ::testing::Test {
 protected:
  void TearDown() override {
    FileSystem::waitForBackgroundWrites();
    FileSystem::setBeforeReplaceHook(nullptr);
  }
  std::string path(const std::string& name) const { return storage.root() + "/" + name; }
  StorageTestFolder storage;
};

TEST_F(FileWriteQueueTest, WritesOfAFileLandInOrderAndItsReadsWaitForThem) {
  int replaced = 0;
  FileSystem::setBeforeReplaceHook([&replaced](const std::string&) { ++replaced; });
  const std::uint64_t syncs = FileSystem::syncsOnThisThread();
  for (int n = 0; n < 20; ++n) FileSystem::writeAtomicInBackground(path("a"), "text " + std::to_string(n));
  FileSystem::writeAtomicInBackground(path("b"), "other");
  EXPECT_TRUE(FileSystem::exists(path("a")));
  EXPECT_EQ(FileSystem::readText(path("a")), "text 19");
  EXPECT_EQ(FileSystem::readText(path("b")), "other");
  FileSystem::waitForBackgroundWrites();
  EXPECT_EQ(replaced, 21);
  EXPECT_EQ(FileSystem::syncsOnThisThread(), syncs) << "the writer's thread waits for the disk, not this one";
  // A plain write after background ones lands last.
  FileSystem::writeAtomicInBackground(path("a"), "queued");
  FileSystem::writeAtomic(path("a"), "plain");
  EXPECT_EQ(plainRead(path("a")), "plain");
  EXPECT_EQ(FileSystem::syncsOnThisThread(), syncs + 2) << "the file's and its folder's";
  for (const auto& entry : std::filesystem::directory_iterator(storage.root())) {
    EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos) << entry.path();
  }
}

TEST_F(FileWriteQueueTest, AFailedWriteIsToldOnTheMainThreadAndByTheNextWriteOfTheFile) {
  const std::string lost = path("missing-folder/file");
  orvane::LogCapture log;
  FileSystem::writeAtomicInBackground(lost, "never");
  FileSystem::waitForBackgroundWrites();
  orvane::platform::MainThreadQueue::instance().drain();
  EXPECT_TRUE(log.contains("Cannot create " + lost)) << log.text();
  EXPECT_THROW(FileSystem::writeAtomicInBackground(lost, "again"), FileError);
  // Told once: the next write of the file is tried again.
  std::filesystem::create_directories(path("missing-folder"));
  FileSystem::writeAtomicInBackground(lost, "now");
  EXPECT_EQ(FileSystem::readText(lost), "now");
}

// A batch of writes is told of once all of them have finished, and whether
// each landed; a failure of a write queued before the batch is not the
// batch's.
TEST_F(FileWriteQueueTest, AfterQueuedWaitsForTheWritesAndTellsWhetherTheBatchLanded) {
  using orvane::platform::FileWriteQueue;
  struct Case {
    const char* name;
    bool failureBefore;
    bool failureInBatch;
    bool landed;
  };
  const std::vector<Case> cases = {
      {"every write landed", false, false, true},
      {"a failure before the batch", true, false, true},
      {"a failure in the batch", false, true, false},
  };
  orvane::LogCapture log;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string folder = path(c.name);
    std::filesystem::create_directories(folder);
    std::optional<bool> told;
    {
      HeldDisk disk;
      if (c.failureBefore) FileSystem::writeAtomicInBackground(folder + "/missing/before", "never");
      const std::uint64_t since = FileWriteQueue::queuedSoFar();
      FileSystem::writeAtomicInBackground(folder + "/a", "a");
      if (c.failureInBatch) FileSystem::writeAtomicInBackground(folder + "/missing/in", "never");
      FileSystem::writeAtomicInBackground(folder + "/b", "b");
      FileWriteQueue::afterQueued(since, [&told](bool landed) { told = landed; });
      orvane::platform::MainThreadQueue::instance().drain();
      EXPECT_FALSE(told.has_value()) << "told while the writes were held";
      disk.release();
      ASSERT_TRUE(testsupport::drainUntil([&told] { return told.has_value(); }));
    }
    EXPECT_EQ(*told, c.landed);
    EXPECT_EQ(plainRead(folder + "/a"), "a");
    EXPECT_EQ(plainRead(folder + "/b"), "b");
  }
}

// Under WritesAtOnce a write in the background is made in the call: it lands
// after the writes still queued for its file, its own failure goes out of
// it, and a failure of an earlier write of the file is no longer told.
TEST_F(FileWriteQueueTest, WritesAtOnceLandOrFailInTheCallAndReplaceAnEarlierFailure) {
  orvane::LogCapture log;
  {
    SlowDisk disk;
    FileSystem::writeAtomicInBackground(path("a"), "queued");
    FileSystem::WritesAtOnce now;
    FileSystem::writeAtomicInBackground(path("a"), "at once");
    EXPECT_EQ(plainRead(path("a")), "at once") << "landed in the call, after the queued write";
  }

  const std::string file = path("missing-folder/file");
  FileSystem::writeAtomicInBackground(file, "lost");
  FileSystem::waitForBackgroundWrites();
  {
    FileSystem::WritesAtOnce now;
    try {
      FileSystem::writeAtomicInBackground(file, "again");
      ADD_FAILURE() << "a write at once into a missing folder went through";
    } catch (const FileError& error) {
      EXPECT_NE(std::string(error.what()).find("Cannot create " + file), std::string::npos) << error.what();
    }
    std::filesystem::create_directories(path("missing-folder"));
    FileSystem::writeAtomicInBackground(file, "now");
    EXPECT_EQ(plainRead(file), "now");
  }
  // Back in the background, no older failure of the file goes out.
  EXPECT_NO_THROW(FileSystem::writeAtomicInBackground(file, "later"));
  EXPECT_EQ(FileSystem::readText(file), "later");
  orvane::platform::MainThreadQueue::instance().drain();
}

TEST_F(FileWriteQueueTest, AFolderInTheFilesPlaceIsRefusedAtOnce) {
  std::filesystem::create_directories(path("folder"));
  EXPECT_THROW(FileSystem::writeAtomicInBackground(path("folder"), "x"), FileError);
}

TEST_F(FileWriteQueueTest, TheWayOutWaitsForEveryWrite) {
  for (int n = 0; n < 12; ++n) FileSystem::writeAtomicInBackground(path("f" + std::to_string(n)), std::to_string(n));
  FileSystem::waitForBackgroundWrites();
  for (int n = 0; n < 12; ++n) EXPECT_EQ(plainRead(path("f" + std::to_string(n))), std::to_string(n));
}

// Each way the game looks at or removes a file or its folder, right after a
// write of the file was queued on a slow disk: it meets the written file (or
// removes it for good), never the moment before the write landed. Whether a
// folder stands there is asked at once: no write makes or removes one.
TEST_F(FileWriteQueueTest, WhatTouchesAFileOrItsFolderWaitsForItsQueuedWrite) {
  struct Case {
    const char* name;
    std::function<void(const std::string& folder, const std::string& file)> act;
    bool fileStays;
  };
  const std::vector<Case> cases = {
      {"exists", [](const std::string&, const std::string& file) { EXPECT_TRUE(FileSystem::exists(file)); }, true},
      {"readText",
       [](const std::string&, const std::string& file) { EXPECT_EQ(FileSystem::readText(file), "landed"); }, true},
      {"list",
       [](const std::string& folder, const std::string&) {
         EXPECT_EQ(FileSystem::list(folder), std::vector<std::string>{"file"});
       },
       true},
      {"remove", [](const std::string&, const std::string& file) { FileSystem::remove(file); }, false},
      {"moveAside",
       [](const std::string&, const std::string& file) {
         EXPECT_EQ(plainRead(FileSystem::moveAside(file)), "landed");
       },
       false},
      {"removeTree", [](const std::string& folder, const std::string&) { FileSystem::removeTree(folder); }, false},
  };
  SlowDisk disk;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string folder = path(c.name);
    const std::string file = folder + "/file";
    std::filesystem::create_directories(folder);
    FileSystem::writeAtomicInBackground(file, "landed");
    c.act(folder, file);
    EXPECT_EQ(std::filesystem::exists(file), c.fileStays);
    if (c.fileStays) {
      EXPECT_EQ(plainRead(file), "landed");
    }
    FileSystem::waitForBackgroundWrites();
    EXPECT_EQ(std::filesystem::exists(file), c.fileStays) << "nothing lands after it";
  }
}

// A writer held in its first write until a thread is known to wait for it:
// what that thread was held up for is then a wait on the writer, whatever
// the machine's speed. Past a minute with no one waiting it lets go anyway,
// and the test fails on what was counted rather than hanging.
class HeldWriter {
 public:
  HeldWriter() {
    FileSystem::setBeforeReplaceHook([this](const std::string&) {
      std::unique_lock lock(mutex_);
      held_ = true;
      changed_.notify_all();
      changed_.wait(lock, [this] { return open_; });
    });
  }
  ~HeldWriter() {
    release();
    if (releaser_.joinable()) releaser_.join();
    FileSystem::waitForBackgroundWrites();
    FileSystem::setBeforeReplaceHook(nullptr);
  }
  HeldWriter(const HeldWriter&) = delete;
  HeldWriter& operator=(const HeldWriter&) = delete;

  bool waitUntilHeld() {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, kPatience, [this] { return held_; });
  }
  void releaseOnceWaitedFor() {
    releaser_ = std::thread([this] {
      const auto deadline = std::chrono::steady_clock::now() + kPatience;
      while (orvane::platform::FileWriteQueue::waitingNow() == 0 && !released() &&
             std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
      release();
    });
  }
  void release() {
    {
      std::lock_guard lock(mutex_);
      open_ = true;
    }
    changed_.notify_all();
  }

 private:
  static constexpr std::chrono::seconds kPatience{60};
  bool released() {
    std::lock_guard lock(mutex_);
    return open_;
  }
  std::mutex mutex_;
  std::condition_variable changed_;
  bool held_ = false;
  bool open_ = false;
  std::thread releaser_;
};

// Every way a thread can be held up by the writer adds the time to that
// thread's count, and a call that finds nothing to wait for adds none, even
// while the writer is busy: the walk's count of a frame's waits is 0 only
// when the frame never waited.
TEST_F(FileWriteQueueTest, TheTimeAThreadWaitsForTheWriterIsCounted) {
  using orvane::platform::FileWriteQueue;
  auto fill = [](const std::string& folder) {
    for (std::size_t n = 0; n < FileWriteQueue::kMaxQueued; ++n) {
      FileSystem::writeAtomicInBackground(folder + "/queued" + std::to_string(n), "queued");
    }
  };
  struct Case {
    const char* name;
    bool fullQueue;
    std::function<void(const std::string& folder)> act;
    bool waits;
  };
  const std::vector<Case> cases = {
      {"a look at the file being written", false,
       [](const std::string& folder) { EXPECT_TRUE(FileSystem::exists(folder + "/first")); }, true},
      {"a look at a file with no write queued", false,
       [](const std::string& folder) { EXPECT_FALSE(FileSystem::exists(folder + "/other")); }, false},
      {"the way out", false, [](const std::string&) { FileSystem::waitForBackgroundWrites(); }, true},
      {"a write into a full queue", true,
       [](const std::string& folder) { FileSystem::writeAtomicInBackground(folder + "/last", "last"); }, true},
      {"a batch's end into a full queue", true,
       [](const std::string&) { FileWriteQueue::afterQueued(FileWriteQueue::queuedSoFar(), [](bool) {}); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string folder = path(c.name);
    std::filesystem::create_directories(folder);
    std::chrono::nanoseconds counted{};
    std::chrono::nanoseconds took{};
    {
      HeldWriter writer;
      FileSystem::writeAtomicInBackground(folder + "/first", "first");
      ASSERT_TRUE(writer.waitUntilHeld());
      if (c.fullQueue) fill(folder);
      if (c.waits) writer.releaseOnceWaitedFor();
      const std::chrono::nanoseconds before = FileWriteQueue::waitedOnThisThread();
      const auto start = std::chrono::steady_clock::now();
      c.act(folder);
      took = std::chrono::steady_clock::now() - start;
      counted = FileWriteQueue::waitedOnThisThread() - before;
    }
    if (c.waits) {
      EXPECT_GT(counted.count(), 0);
      EXPECT_LE(counted, took) << "only the time spent in the call";
    } else {
      EXPECT_EQ(counted.count(), 0);
    }
    orvane::platform::MainThreadQueue::instance().drain();
  }
}

}  // namespace
