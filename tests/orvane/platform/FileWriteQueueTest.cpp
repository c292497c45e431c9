// Writes in the background: they land in order, whatever touches a file
// waits for its writes, a failure is told on the main thread and by the next
// write of the file, and the program's way out waits for all of them.

#include "orvane/platform/FileWriteQueue.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "orvane/Log.h"
#include "orvane/platform/FileSystem.h"
#include "orvane/platform/MainThreadQueue.h"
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
  for (int n = 0; n < 20; ++n) FileSystem::writeAtomicInBackground(path("a"), "text " + std::to_string(n));
  FileSystem::writeAtomicInBackground(path("b"), "other");
  EXPECT_TRUE(FileSystem::exists(path("a")));
  EXPECT_EQ(FileSystem::readText(path("a")), "text 19");
  EXPECT_EQ(FileSystem::readText(path("b")), "other");
  FileSystem::waitForBackgroundWrites();
  EXPECT_EQ(replaced, 21);
  // A plain write after background ones lands last.
  FileSystem::writeAtomicInBackground(path("a"), "queued");
  FileSystem::writeAtomic(path("a"), "plain");
  EXPECT_EQ(plainRead(path("a")), "plain");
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

TEST_F(FileWriteQueueTest, AFolderInTheFilesPlaceIsRefusedAtOnce) {
  std::filesystem::create_directories(path("folder"));
  EXPECT_THROW(FileSystem::writeAtomicInBackground(path("folder"), "x"), FileError);
}

TEST_F(FileWriteQueueTest, TheWayOutWaitsForEveryWrite) {
  for (int n = 0; n < 12; ++n) FileSystem::writeAtomicInBackground(path("f" + std::to_string(n)), std::to_string(n));
  FileSystem::waitForBackgroundWrites();
  for (int n = 0; n < 12; ++n) EXPECT_EQ(plainRead(path("f" + std::to_string(n))), std::to_string(n));
}

}  // namespace
