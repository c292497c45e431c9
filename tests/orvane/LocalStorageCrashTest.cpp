/*
 * Kills a child process at a random moment inside LocalStorage::save, 50 times, and checks what a
 * new store then loads. The child rewrites a record rebuilt from a counter n in an endless loop,
 * continuing from the n on disk. After each kill, the saved file must be absent (allowed only
 * before any round has found a file) or hold a whole record whose n never goes back. Temporary
 * files left in the store's folder are counted as kills that hit a write, and opening the store
 * must remove them.
 */
#include <signal.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>

#include "orvane/LocalStorage.h"
#include "support/SavingChild.h"
#include "support/StorageTestFolder.h"

using orvane::LocalStorage;
using orvane::Value;
using testsupport::SaveReport;
using testsupport::SavingChild;

namespace {

// Used by the writing child and the checking parent alike.
const char* const kStorePath = "/Stonewick2/saves/crash/0";

// A record whose every part follows from n, so that a mix of two saves shows.
void fill(const Value& data, int n) {
  // Length, letter and the 400 chunks all follow from n, so a file mixing two saves fails the
  // comparison in consistent.
  data.set("n", n);
  data.set("payload", std::string(static_cast<std::size_t>(150000 + n % 977), static_cast<char>('a' + n % 26)));
  Value chunks = Value::map();
  for (int i = 0; i < 400; ++i) chunks.set("c" + std::to_string(i), Value::array({n, i, n * 7 + i}));
  data.set("chunks", chunks);
}

bool consistent(const Value& data) {
  int n = data.get("n").toInt(-1);
  // A record without n reads as −1 and fails.
  if (n < 0) return false;
  Value expected = Value::map();
  fill(expected, n);
  return data == expected;
}

[[noreturn]] void saveForever(SaveReport& report) {
  try {
    LocalStorage store(kStorePath, "/");
    store.removeSaveOnExitListener();
    int n = store.data.get("n").toInt(-1) + 1;
    for (;; ++n) {
      fill(store.data, n);
      report.begin();
      store.save();
      report.end();
    }
  } catch (...) {
  }
  // Any exception ends the child with status 1, which the parent reports as the writer stopping by
  // itself; _exit skips destructors and exit handlers.
  _exit(1);
}

TEST(LocalStorageCrash, AKilledSaveLeavesTheOldOrTheNewFile) {
  StorageTestFolder storage;
  // A fixed seed, so the kill moments repeat between runs.
  std::mt19937 random(7);
  int lastN = -1;
  int interruptedWrites = 0;
  for (int round = 0; round < 50; ++round) {
    SavingChild child(saveForever);
    ASSERT_GE(child.pid(), 0);
    ASSERT_TRUE(child.waitForAMomentInsideASave(random)) << "round " << round;
    ASSERT_EQ(kill(child.pid(), SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(waitpid(child.pid(), &status, 0), child.pid());
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself in round " << round;

    // A temporary file left behind shows that the kill landed inside a
    // write; counted before the store is opened, which removes it.
    const std::filesystem::path folder =
        std::filesystem::path(LocalStorage::validatePath(std::string("/") + "/" + kStorePath)).parent_path();
    auto leftovers = [&folder] {
      int found = 0;
      if (!std::filesystem::exists(folder)) return found;
      for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().filename().string().find(".tmp-") != std::string::npos) ++found;
      }
      return found;
    };
    interruptedWrites += leftovers();

    LocalStorage check(kStorePath, "/");
    check.removeSaveOnExitListener();
    ASSERT_EQ(leftovers(), 0) << "opening the store left what the killed save wrote, round " << round;
    ASSERT_NE(check.lastLoad(), LocalStorage::LoadResult::MovedAside) << "torn file in round " << round;
    // No file is accepted only while no earlier round has found one.
    if (check.lastLoad() == LocalStorage::LoadResult::NoFile) {
      ASSERT_EQ(lastN, -1) << "the file vanished in round " << round;
      continue;
    }
    ASSERT_TRUE(consistent(check.data)) << "mixed content in round " << round;
    int n = check.data.get("n").toInt();
    // The counter only grows, so an older n means a previous file came back.
    ASSERT_GE(n, lastN) << "older content came back in round " << round;
    lastN = n;
  }
  EXPECT_GT(lastN, 0) << "the writer never finished a save";
  RecordProperty("interruptedWrites", interruptedWrites);
  RecordProperty("saves", lastN + 1);
  std::printf("%d saves, %d kills inside a write\n", lastN + 1, interruptedWrites);
}

}  // namespace
