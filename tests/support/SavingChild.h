#pragma once

#include <sys/types.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <random>

namespace testsupport {

// The child's side of the pipe: its save loop calls begin() right before a
// save and end() right after it. A child that does one thing (takes a lock)
// signals with end() that it has.
class SaveReport {
 public:
  explicit SaveReport(int fd) : fd_(fd) {}
  void begin();
  void end();

 private:
  void send(char kind, std::int64_t nanoseconds);

  int fd_;
  std::chrono::steady_clock::time_point begun_;
};

// A forked child that saves in a loop until killed, and says through a pipe
// when each save begins and ends. A kill test chooses its moment by these
// messages, not by the clock, so the kill lands inside a save on a machine of
// any speed and under any load.
class SavingChild {
 public:
  // The child runs saveForever, which must never return.
  explicit SavingChild(const std::function<void(SaveReport&)>& saveForever);
  // Kills and reaps the child if a failed assertion left it running.
  ~SavingChild();
  SavingChild(const SavingChild&) = delete;
  SavingChild& operator=(const SavingChild&) = delete;

  // Negative when fork failed.
  pid_t pid() const { return pid_; }

  // Returns once the child has finished one save and begun a later one, and
  // then a random share of the length of the save before it has passed.
  // Fails when the child ends, or when it finishes no save within minutes.
  testing::AssertionResult waitForAMomentInsideASave(std::mt19937& random);
  // Returns once the child has given its first signal, end(): the end of
  // its first save, or, for a child that takes something (a lock), that it
  // has taken it. Fails when the child ends first, or after minutes.
  testing::AssertionResult waitForItsSignal();

 private:
  // Reads the next message: 'b' with the steady clock's time when a save
  // begins, 'e' with its length when it ends. Fails past the deadline.
  testing::AssertionResult next(char& kind, std::int64_t& nanoseconds,
                                std::chrono::steady_clock::time_point deadline);

  pid_t pid_ = -1;
  int fd_ = -1;
};

}  // namespace testsupport
