#include "orvane/platform/FileLock.h"

#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>

#include "support/SavingChild.h"

namespace orvane::platform {
// So that a failed comparison names the states.
void PrintTo(FileLock::State state, std::ostream* out) {
  constexpr const char* kNames[] = {"Held", "Busy", "Unusable"};
  *out << kNames[static_cast<int>(state)];
}
}  // namespace orvane::platform

using orvane::platform::FileLock;
using testsupport::SaveReport;
using testsupport::SavingChild;

namespace {

// A folder of its own for each test, gone afterwards.
class FileLockTest : public testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "stonewick-lock-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
  }
  void TearDown() override {
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }
  std::string file(const std::string& name) const { return (root_ / name).string(); }

  std::filesystem::path root_;
};

// What a FileLock on path finds in a process of its own, as a copy of the
// program started beside this one would.
FileLock::State stateInAnotherProcess(const std::string& path) {
  pid_t child = fork();
  if (child == 0) {
    FileLock lock(path);
    _exit(static_cast<int>(lock.state()));
  }
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status)) {
    ADD_FAILURE() << "the child did not run to its end";
    return FileLock::State::Unusable;
  }
  return static_cast<FileLock::State>(WEXITSTATUS(status));
}

TEST_F(FileLockTest, AnotherProcessFindsTheLockBusyUntilTheHolderLetsGo) {
  const std::string path = file("running.lock");
  {
    FileLock lock(path);
    ASSERT_EQ(lock.state(), FileLock::State::Held) << lock.reason();
    EXPECT_EQ(stateInAnotherProcess(path), FileLock::State::Busy);
    EXPECT_EQ(stateInAnotherProcess(path), FileLock::State::Busy);
  }
  EXPECT_EQ(stateInAnotherProcess(path), FileLock::State::Held);
}

TEST_F(FileLockTest, AKilledHolderLeavesNoStaleLock) {
  const std::string path = file("running.lock");
  SavingChild holder([&path](SaveReport& report) {
    report.begin();
    FileLock lock(path);
    if (lock.state() != FileLock::State::Held) _exit(2);
    report.end();
    for (;;) pause();
  });
  ASSERT_GT(holder.pid(), 0);
  ASSERT_TRUE(holder.waitForItsSignal());
  EXPECT_EQ(FileLock(path).state(), FileLock::State::Busy);

  ASSERT_EQ(kill(holder.pid(), SIGKILL), 0);
  int status = 0;
  ASSERT_EQ(waitpid(holder.pid(), &status, 0), holder.pid());
  ASSERT_TRUE(WIFSIGNALED(status));
  FileLock again(path);
  EXPECT_EQ(again.state(), FileLock::State::Held) << again.reason();
}

TEST_F(FileLockTest, LocksInSeparateFoldersDoNotMeet) {
  std::filesystem::create_directory(root_ / "one");
  std::filesystem::create_directory(root_ / "two");
  FileLock one(file("one/running.lock"));
  ASSERT_EQ(one.state(), FileLock::State::Held) << one.reason();
  EXPECT_EQ(stateInAnotherProcess(file("two/running.lock")), FileLock::State::Held);
}

// A folder where no lock can be had tells why, and is not mistaken for a copy
// that runs there.
TEST_F(FileLockTest, AFolderThatCannotHoldTheFileIsUnusableNotBusy) {
  const std::string path = file("missing/running.lock");
  FileLock lock(path);
  EXPECT_EQ(lock.state(), FileLock::State::Unusable);
  EXPECT_NE(lock.reason().find(path), std::string::npos) << lock.reason();
  EXPECT_FALSE(std::filesystem::exists(root_ / "missing"));
}

}  // namespace
