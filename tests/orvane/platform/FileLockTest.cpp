#include "orvane/platform/FileLock.h"

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <utility>

#include "app/ApplicationMain.h"
#include "orvane/platform/Application.h"
#include "orvane/platform/FileSystem.h"
#include "support/SavingChild.h"

namespace orvane::platform {
// So that a failed comparison names the states.
void PrintTo(FileLock::State state, std::ostream* out) {
  constexpr const char* kNames[] = {"Held", "Busy", "Unusable"};
  *out << kNames[static_cast<int>(state)];
}
}  // namespace orvane::platform

using orvane::platform::FileLock;
using orvane::platform::FileSystem;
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

// What a FileLock on path found in a child process, as a copy of the program
// started beside this one would.
struct Found {
  FileLock::State state = FileLock::State::Unusable;
  // The held lock's file is open for writing, which a lock over NFS needs.
  bool writable = false;
  // reason() names the path, for an unusable lock.
  bool reasonNamesPath = false;
};

// A child that never comes back from the lock fails the wait by its
// deadline, not by a time taken. asAnotherUser: the child runs as a user who
// may not write a file it does not own (nobody, when the test runs as root).
Found lockInAChild(const std::string& path, bool asAnotherUser = false) {
  SavingChild child([&](SaveReport& report) {
    if (asAnotherUser && geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(100);
    FileLock lock(path);
    report.end();
    int code = static_cast<int>(lock.state());
    if (lock.state() == FileLock::State::Unusable && lock.reason().find(path) != std::string::npos) code |= 8;
    if (lock.state() == FileLock::State::Held) {
      const std::filesystem::path file = std::filesystem::canonical(path);
      for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        std::error_code error;
        const int fd = std::stoi(entry.path().filename().string());
        if (std::filesystem::read_symlink(entry.path(), error) == file && (fcntl(fd, F_GETFL) & O_ACCMODE) == O_RDWR) {
          code |= 4;
        }
      }
    }
    _exit(code);
  });
  Found found;
  if (child.pid() <= 0) {
    ADD_FAILURE() << "no child";
    return found;
  }
  const testing::AssertionResult returned = child.waitForItsSignal();
  if (!returned) {
    ADD_FAILURE() << "the lock on " << path << " did not return: " << returned.message();
    return found;
  }
  int status = 0;
  if (waitpid(child.pid(), &status, 0) != child.pid() || !WIFEXITED(status) || WEXITSTATUS(status) >= 16) {
    ADD_FAILURE() << "the child did not run to its end";
    return found;
  }
  found.state = static_cast<FileLock::State>(WEXITSTATUS(status) & 3);
  found.writable = (WEXITSTATUS(status) & 4) != 0;
  found.reasonNamesPath = (WEXITSTATUS(status) & 8) != 0;
  return found;
}

FileLock::State stateInAnotherProcess(const std::string& path) { return lockInAChild(path).state; }

// Whatever sits at the lock's path, the start goes on: a regular file is
// locked, anything else is reported and never waited on, followed or
// created through.
TEST_F(FileLockTest, WhatTheLockFileMayBe) {
  const std::string path = file("running.lock");
  const std::string target = file("elsewhere");
  struct Case {
    const char* what;
    std::function<void()> make;
    FileLock::State state;
    bool writable;
    bool asAnotherUser = false;
  } cases[] = {
      {"missing", [] {}, FileLock::State::Held, true},
      {"a regular file", [&] { std::ofstream(path) << "kept"; }, FileLock::State::Held, true},
      {"a regular file its user may not write",
       [&] {
         std::ofstream(path) << "kept";
         std::filesystem::permissions(path, static_cast<std::filesystem::perms>(0444));
         std::filesystem::permissions(root_, static_cast<std::filesystem::perms>(0755));
       },
       FileLock::State::Held, false, true},
      {"a FIFO", [&] { ASSERT_EQ(mkfifo(path.c_str(), 0644), 0); }, FileLock::State::Unusable, false},
      {"a symbolic link to a regular file",
       [&] {
         std::ofstream(target) << "kept";
         std::filesystem::create_symlink(target, path);
       },
       FileLock::State::Unusable, false},
      {"a symbolic link to nothing", [&] { std::filesystem::create_symlink(target, path); }, FileLock::State::Unusable,
       false},
      {"a folder", [&] { std::filesystem::create_directory(path); }, FileLock::State::Unusable, false},
  };
  for (const Case& c : cases) {
    std::filesystem::remove_all(root_);
    std::filesystem::create_directory(root_);
    c.make();
    const bool targetWasThere = std::filesystem::exists(target);
    const Found found = lockInAChild(path, c.asAnotherUser);
    EXPECT_EQ(found.state, c.state) << c.what;
    EXPECT_EQ(found.writable, c.writable) << c.what;
    EXPECT_EQ(found.reasonNamesPath, c.state == FileLock::State::Unusable) << c.what;
    if (c.state == FileLock::State::Held) {
      EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(path))) << c.what;
      std::ifstream in(path);
      const std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      EXPECT_TRUE(content.empty() || content == "kept") << c.what << ": the lock file is never written";
    }
    EXPECT_EQ(std::filesystem::exists(target), targetWasThere) << c.what << ": nothing is made where a link points";
  }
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

// --- the game's run under the lock ----------------------------------------------

// A game object that writes as it goes, in the background as a world's
// stores do, and looks whether the folder is still locked then.
class GameThatWritesAsItGoes : public orvane::platform::Application {
 public:
  GameThatWritesAsItGoes(std::string lock, std::string save, bool& heldAsItWent)
      : lock_(std::move(lock)), save_(std::move(save)), heldAsItWent_(heldAsItWent) {}
  ~GameThatWritesAsItGoes() override {
    heldAsItWent_ = FileLock(lock_).state() == FileLock::State::Busy;
    FileSystem::writeAtomicInBackground(save_, "the last save");
  }

 private:
  std::string lock_;
  std::string save_;
  bool& heldAsItWent_;
};

// Another copy that takes the folder while this one is still writing its
// files could find them half old, half new, or write over them.
TEST_F(FileLockTest, TheGameKeepsTheFolderLockedUntilItsLastWriteHasLanded) {
  const std::string path = file("running.lock");
  const std::string save = file("Settings");
  FileSystem::overrideStorageFolder(std::optional<std::string>(root_.string()));
  std::atomic<bool> heldAsItLanded = false;
  FileSystem::setBeforeReplaceHook(
      [&](const std::string&) { heldAsItLanded = FileLock(path).state() == FileLock::State::Busy; });
  for (const bool fails : {false, true}) {
    const char* how = fails ? "ended by an error" : "ended by the player";
    bool heldAsItWent = false;
    heldAsItLanded = false;
    std::filesystem::remove(save);
    auto run = [&](orvane::platform::Application&) -> int {
      EXPECT_EQ(stateInAnotherProcess(path), FileLock::State::Busy) << how;
      if (fails) throw std::runtime_error("the frame failed");
      return 0;
    };
    auto makeGame = [&] { return std::make_unique<GameThatWritesAsItGoes>(path, save, heldAsItWent); };
    if (fails) {
      EXPECT_THROW(ApplicationMain::runLocked(makeGame, run), std::runtime_error);
    } else {
      EXPECT_EQ(ApplicationMain::runLocked(makeGame, run), 0);
    }
    FileSystem::waitForBackgroundWrites();
    EXPECT_TRUE(heldAsItWent) << how << ": the game object went after the lock";
    EXPECT_TRUE(heldAsItLanded) << how << ": its last write landed after the lock was let go";
    EXPECT_EQ(FileSystem::readText(save), "the last save") << how;
    EXPECT_EQ(stateInAnotherProcess(path), FileLock::State::Held) << how << ": the lock is let go at the end";
  }
  FileSystem::setBeforeReplaceHook(nullptr);
  FileSystem::overrideStorageFolder(std::nullopt);
}

}  // namespace
