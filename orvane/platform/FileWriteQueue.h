#pragma once

#include <functional>
#include <optional>
#include <string>

namespace orvane::platform {

// The second half of FileSystem::writeAtomicInBackground: a temporary file
// already holds the whole content, and one thread of its own syncs it,
// renames it over its target and syncs the folder, one file after another in
// the order they were queued. Waiting for a disk's sync is what a save spends
// most of its time on; here it does not hold the frame.
//
// Anything else that touches a file must first wait for the writes queued
// for it (waitFor); the process's exit waits for all of them (waitForAll,
// and the queue's own end). A forked child starts with an empty queue of its
// own: the parent's writes stay the parent's.
class FileWriteQueue {
 public:
  struct Job {
    // Open on the temporary file, which holds the whole content.
    int fd = -1;
    std::string temporary;
    std::string target;
    std::string folder;
  };
  // Runs on the queue's thread with the temporary path right before the
  // rename (FileSystem's before-replace hook).
  using BeforeReplace = std::function<void(const std::string& temporary)>;

  // Takes the job; waits first while many writes are still queued, so that a
  // writer faster than the disk cannot pile up temporary files.
  static void push(Job job, BeforeReplace beforeReplace);
  // Returns once no write of the path is queued or running.
  static void waitFor(const std::string& path);
  static void waitForAll();
  // Why the last queued write of the path failed, if it did; the failure is
  // forgotten once asked for.
  static std::optional<std::string> takeFailure(const std::string& path);
};

}  // namespace orvane::platform
