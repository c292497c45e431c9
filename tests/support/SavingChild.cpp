/*
 * Runs a save loop in a forked child that writes fixed-size messages into a pipe: 'b' with the
 * absolute monotonic time a save began, 'e' with how long it took. The parent reads them through
 * next, which polls against one deadline per wait and gathers partial reads into a whole message.
 * waitForAMomentInsideASave skips to the first finished save, then to the next begin, and sleeps
 * to a random point within the last measured length; waitForItsSignal waits for the first 'e'.
 */
#include "support/SavingChild.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <thread>

namespace testsupport {

namespace {

using Clock = std::chrono::steady_clock;

// A sanitizer build on a shared machine can take this long for a first save;
// only a child that is stuck takes longer.
constexpr std::chrono::seconds kPatience(300);

// One message; far below PIPE_BUF, so each write arrives whole.
constexpr std::size_t kMessageSize = 1 + sizeof(std::int64_t);

}  // namespace

void SaveReport::begin() {
  begun_ = Clock::now();
  // The steady clock is the system's monotonic clock, the same in both processes.
  send('b', std::chrono::duration_cast<std::chrono::nanoseconds>(begun_.time_since_epoch()).count());
}

// Without an earlier begin(), begun_ holds the clock's epoch and the length means nothing;
// waitForItsSignal reads only the kind.
void SaveReport::end() {
  send('e', std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - begun_).count());
}

void SaveReport::send(char kind, std::int64_t nanoseconds) {
  char message[kMessageSize];
  message[0] = kind;
  std::memcpy(message + 1, &nanoseconds, sizeof nanoseconds);
  ssize_t written;
  do {
    written = ::write(fd_, message, sizeof message);
  } while (written < 0 && errno == EINTR);
  // Nobody listens any more: nothing left to do.
  if (written != static_cast<ssize_t>(sizeof message)) _exit(1);
}

SavingChild::SavingChild(const std::function<void(SaveReport&)>& saveForever) {
  int ends[2];
  // On failure pid_ and fd_ stay -1, so both waits report "no child".
  if (::pipe2(ends, O_CLOEXEC) != 0) return;
  pid_ = ::fork();
  if (pid_ == 0) {
    ::close(ends[0]);
    SaveReport report(ends[1]);
    saveForever(report);
    // _exit keeps a returning saveForever from running the test runner's atexit handlers and
    // static destructors in the child.
    _exit(1);
  }
  ::close(ends[1]);
  // The parent's write end is already closed, so the child's death shows up in next as end of
  // file.
  if (pid_ < 0) {
    ::close(ends[0]);
  } else {
    fd_ = ends[0];
  }
}

SavingChild::~SavingChild() {
  // WNOHANG returns 0 only while the child still runs; a child that already exited is reaped here
  // and not signalled.
  if (pid_ > 0 && ::waitpid(pid_, nullptr, WNOHANG) == 0) {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
  if (fd_ >= 0) ::close(fd_);
}

testing::AssertionResult SavingChild::next(char& kind, std::int64_t& nanoseconds, Clock::time_point deadline) {
  char message[kMessageSize];
  std::size_t have = 0;
  while (have < sizeof message) {
    // Recomputed on every pass so that interruptions and partial reads never stretch the wait past
    // the one deadline.
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) return testing::AssertionFailure() << "no word from the child within " << kPatience.count() << " s";
    pollfd watched{fd_, POLLIN, 0};
    int ready = ::poll(&watched, 1, static_cast<int>(left));
    if (ready < 0 && errno != EINTR) return testing::AssertionFailure() << "poll: " << std::strerror(errno);
    if (ready <= 0) continue;
    ssize_t got = ::read(fd_, message + have, sizeof message - have);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return testing::AssertionFailure() << "read: " << std::strerror(errno);
    if (got == 0) return testing::AssertionFailure() << "the child stopped by itself";
    have += static_cast<std::size_t>(got);
  }
  kind = message[0];
  std::memcpy(&nanoseconds, message + 1, sizeof nanoseconds);
  return testing::AssertionSuccess();
}

testing::AssertionResult SavingChild::waitForAMomentInsideASave(std::mt19937& random) {
  if (fd_ < 0) return testing::AssertionFailure() << "no child";
  const Clock::time_point deadline = Clock::now() + kPatience;
  char kind = 0;
  std::int64_t value = 0;
  std::int64_t lastLength = -1;
  while (lastLength < 0) {
    // Messages are dropped until an 'e', so lastLength holds a real save length and not -1.
    if (auto read = next(kind, value, deadline); !read) return read << " (waiting for a first finished save)";
    if (kind == 'e') lastLength = value;
  }
  // Every 'e' before the next 'b' updates the length; on exit, value is that 'b' save's start
  // time.
  do {
    if (auto read = next(kind, value, deadline); !read) return read << " (waiting for a later save)";
    if (kind == 'e') lastLength = value;
  } while (kind != 'b');
  // Counted from the save's own start, so a late reader still aims inside it.
  const Clock::time_point begun(std::chrono::duration_cast<Clock::duration>(std::chrono::nanoseconds(value)));
  std::uniform_real_distribution<double> share(0.0, 1.0);
  // With a last length of 80 ms and a share of 0.25, this sleeps until 20 ms after the save began;
  // a moment already past returns at once.
  auto delay = std::chrono::nanoseconds(static_cast<std::int64_t>(share(random) * static_cast<double>(lastLength)));
  std::this_thread::sleep_until(begun + delay);
  return testing::AssertionSuccess();
}

testing::AssertionResult SavingChild::waitForItsSignal() {
  if (fd_ < 0) return testing::AssertionFailure() << "no child";
  const Clock::time_point deadline = Clock::now() + kPatience;
  char kind = 0;
  std::int64_t value = 0;
  do {
    if (auto read = next(kind, value, deadline); !read) return read << " (waiting for its signal)";
  } while (kind != 'e');
  return testing::AssertionSuccess();
}

}  // namespace testsupport
