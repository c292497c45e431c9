#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace orvane::platform {

// The thread behind FileSystem::writeAtomicInBackground: one thread of its
// own runs the queued writes (each the whole atomic write of one file: the
// temporary file, its sync, the rename, the folder's sync), one after another
// in the order they were queued. Waiting for the disk is what a save spends
// most of its time on, and a file made while another is being synced can
// wait for that sync too; here neither holds the frame.
//
// Anything else that touches a file must first wait for the writes queued
// for it (waitFor); the process's exit waits for all of them (waitForAll,
// and the queue's own end). A forked child starts with an empty queue of its
// own: the parent's writes stay the parent's.
class FileWriteQueue {
 public:
  // Writes one file; what it throws is the write's failure.
  using Write = std::function<void()>;

  // Writes waiting beyond this make the next one wait: a save loop faster
  // than the disk would otherwise pile up texts in memory.
  static constexpr std::size_t kMaxQueued = 32;

  // Queues the write of the file at path; waits first while many writes are
  // still queued, so that a writer faster than the disk cannot pile up
  // texts in memory.
  static void push(const std::string& path, Write write);
  // One write that replaces several files (FileSystem::writeTogether): the
  // waits for any of them wait for it.
  static void push(const std::vector<std::string>& paths, Write write);
  // Returns once no write of the path is queued or running.
  static void waitFor(const std::string& path);
  static void waitForAll();
  // Why the last queued write of the path failed, if it did; the failure is
  // forgotten once asked for.
  static std::optional<std::string> takeFailure(const std::string& path);

  // How many writes have been queued so far: taken before a batch of writes,
  // it names them for afterQueued.
  static std::uint64_t queuedSoFar();
  // Runs `then` on the main thread (its queue's next drain) once every write
  // queued so far has finished, with whether each of those queued since
  // `since` (a queuedSoFar taken before them) landed. The waits for writes
  // (waitFor aside) wait for it to be handed over too.
  static void afterQueued(std::uint64_t since, std::function<void(bool landed)> then);

  // How long the calling thread has been held up by the writer's thread so
  // far: a push into a full queue, waitFor, waitForAll and the queue's lock
  // while the writer holds it. A wait that keeps the frame from the disk as
  // surely as a sync on the main thread does, for a measure of what holds a
  // frame (FileSystem::syncsOnThisThread counts the syncs themselves).
  static std::chrono::nanoseconds waitedOnThisThread();
  // How many threads are held up by the writer's thread at this moment: a
  // test keeps the writer busy until a thread is.
  static std::size_t waitingNow();
};

}  // namespace orvane::platform
